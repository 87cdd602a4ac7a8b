#pragma once

#include "Customize/customize_export.h"
#include "Customize/BonusDialog.h"

class QComboBox;
class QLabel;

// The form of the feat bonus dialog: a new bonus's value, type and target, Add and Remove,
// and the list of the feat's bonuses.
class VALTOR_CUSTOMIZE_EXPORT FeatBonusBase : public BonusDialog
{
    Q_OBJECT

public:
    FeatBonusBase(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
    ~FeatBonusBase() override;

    QLabel* lblBonus;
    QLabel* lblBonusType;
    QComboBox* mBonusType;
    QLabel* lblAbility;
    QComboBox* mAbilityType;
    QLabel* lblSkill;
    QComboBox* mSkillId;
    QLabel* lblSubSkill;
    QComboBox* mSubSkillId;
    QLabel* lblVariable;
    QComboBox* mVariable;
};
