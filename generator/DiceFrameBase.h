#pragma once

#include "generator/generator_export.h"
#include "generator/GeneratorForm.h"
#include "System/UIDocFrame.h"

#include <QObject>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QTreeWidget;

// The form of the die roller: dice, die, modifier and times with Roll and Append, the nine
// quick-roll buttons and the roll list on page 0; the shared stat-block page and Close.
class VALTOR_GENERATOR_EXPORT DiceFrameBase : public UIDocFrame, public GeneratorForm
{
    Q_OBJECT

public:
    static constexpr int kQuickCount = 9;

    explicit DiceFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QSpinBox* mNumber = nullptr;
    QComboBox* mDieCombo = nullptr;
    QLabel* TextLabel1 = nullptr;
    QSpinBox* mModifier = nullptr;
    QLabel* TextLabel1_2 = nullptr;
    QSpinBox* mSets = nullptr;
    QPushButton* mRollButton = nullptr;
    QCheckBox* mAppendCheck = nullptr;
    QButtonGroup* ButtonGroup = nullptr;
    // mQuick1 .. mQuick9, under the ids 1 .. 9 of ButtonGroup.
    QPushButton* mQuick[kQuickCount] = {};
    QTreeWidget* mList = nullptr;
};
