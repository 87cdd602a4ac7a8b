#pragma once

#include "Customize/customize_export.h"
#include "Customize/BonusDialog.h"

class QComboBox;
class QLabel;

// The form of the item bonus dialog: what a new bonus modifies, its value, type, target and
// class, Add and Remove, and the list of the item's bonuses.
class VALTOR_CUSTOMIZE_EXPORT EquipmentBonusBase : public BonusDialog
{
    Q_OBJECT

public:
    EquipmentBonusBase(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
    ~EquipmentBonusBase() override;

    QLabel* lblModifyType;
    QComboBox* mModifyType;
    QLabel* lblBonus;
    QLabel* lblBonusType;
    QComboBox* mBonusType;
    QLabel* lblAbility;
    QComboBox* mAbilityType;
    QLabel* lblSkill;
    QComboBox* mSkillId;
    QLabel* lblVariable;
    QComboBox* mVariable;
    QLabel* lblClass;
    QComboBox* mClass;
};
