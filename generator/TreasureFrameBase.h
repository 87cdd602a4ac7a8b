#pragma once

#include "generator/generator_export.h"
#include "generator/GeneratorForm.h"
#include "System/UIDocFrame.h"

#include <QObject>
#include <QSize>

class QCheckBox;
class QLabel;
class QSpinBox;
class QTreeWidget;

// The form of the treasure generator: the encounter level, Generate and Append, the grouped
// list with its value on page 0; the shared stat-block page and buttons.
class VALTOR_GENERATOR_EXPORT TreasureFrameBase : public UIDocFrame, public GeneratorForm
{
    Q_OBJECT

public:
    explicit TreasureFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QLabel* TextEL = nullptr;
    QSpinBox* mLevel = nullptr;
    QPushButton* mGenerateButton = nullptr;
    QCheckBox* mAppendBox = nullptr;
    QLabel* TextValue = nullptr;
    QLabel* mValue = nullptr;
    QTreeWidget* mList = nullptr;

protected:
    // Back to the first size, tall enough for a hoard of 40 lines, after placing the window.
    void ShowFirstSize();

private:
    QSize mFirstSize;
};
