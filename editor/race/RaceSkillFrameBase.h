#pragma once

#include "editor/editor_export.h"
#include "editor/race/RaceFrame.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;

// The form of the race's skills page: every skill, the race's skills with their racial
// bonuses, the key-ability override and the race's skill points.
class VALTOR_EDITOR_EXPORT RaceSkillFrameBase : public RaceFrame
{
    Q_OBJECT

public:
    RaceSkillFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QTreeWidget* mFromList;
    QTreeWidget* mToList;
    QButtonGroup* mActionButtonGroup;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    QPushButton* mClearButton;
    QSpinBox* mRacialBonus;
    QLabel* mAttributeLabel;
    QComboBox* mSkillAbility;
    QLabel* mBaseSkillPointsLabel;
    QSpinBox* mBaseSkillPoints;
    QLabel* mBonusSkillPointsLabel;
    QSpinBox* mExtraSkillsFirst;
    QSpinBox* mExtraSkillsPer;
};
