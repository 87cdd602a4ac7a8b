#pragma once

#include "generator/generator_export.h"
#include "generator/GeneratorForm.h"
#include "System/UIDocFrame.h"

#include <QObject>

class QCheckBox;
class QTreeWidget;

// The form of the table generator: Generate and Append, the table tree and the result list on
// page 0; the shared stat-block page; Jump, Change Name and Close under the tabs.
class VALTOR_GENERATOR_EXPORT TableFrameBase : public UIDocFrame, public GeneratorForm
{
    Q_OBJECT

public:
    // The result list's name column as the form makes it.
    static constexpr int kNameColumnWidth = 170;
    // The size the panel opens at where the screen has room: long result names show whole.
    static constexpr int kDefaultWidth = 760;
    static constexpr int kDefaultHeight = 520;

    explicit TableFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QPushButton* mGenerateButton = nullptr;
    QCheckBox* mAppendBox = nullptr;
    QTreeWidget* mList = nullptr;
    QTreeWidget* mGenerateList = nullptr;
    QPushButton* mChangeName = nullptr;
};
