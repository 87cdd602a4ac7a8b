#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharFrame.h"

class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;

// The form of the Skills page: every skill with the character's values in one list, the
// points and actions in a panel beside it.
class VALTOR_EDITOR_EXPORT CharSkillFrameBase : public CharFrame
{
    Q_OBJECT

public:
    CharSkillFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    enum Column : int {
        kColSkill = 0,
        kColTotal,
        kColType,
        kColAbility,
        kColUntrained,
        kColRanks,
        kColMods,
        kColRacial,
        kColMagic,
        kColMisc,
        kColSet,
    };

    QTreeWidget* mList;
    QFrame* Frame28;
    QLabel* mPointsLabel;
    QLabel* mPoints;
    QCheckBox* chkAllowNegative;
    QButtonGroup* mActionButtonGroup;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    QPushButton* mMaxRanksButton;
    QCheckBox* chkAllowOverMax;
    QPushButton* mPickClassSkillsButton;
    QLabel* mNumClassSkills;
};
