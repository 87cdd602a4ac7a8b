#pragma once

#include "generator/generator_export.h"
#include "generator/GeneratorForm.h"
#include "System/UIDocFrame.h"

#include <QObject>

class QLabel;
class QSpinBox;
class QTreeWidget;

// The form of the monster generator: the monster tree and the advancement on page 0, the
// shared stat-block page and buttons.
class VALTOR_GENERATOR_EXPORT MonsterFrameBase : public UIDocFrame, public GeneratorForm
{
    Q_OBJECT

public:
    explicit MonsterFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QTreeWidget* mList = nullptr;
    QLabel* LabelAdvance = nullptr;
    QSpinBox* mAdvance = nullptr;
    QLabel* LabelHD = nullptr;
};
