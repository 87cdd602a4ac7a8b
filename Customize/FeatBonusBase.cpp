/*
 * Builds the feat bonus dialog's widgets: the bonus value, the type, the ability, skill, sub-skill
 * and variable target rows, Add and Remove, the bonus list, and Cancel and OK, laid out through
 * BonusForm. FeatBonus fills the combos and decides which target rows are enabled.
 */
#include "Customize/FeatBonusBase.h"

#include "Customize/BonusForm.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

using namespace BonusForm;

FeatBonusBase::FeatBonusBase(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : BonusDialog(parent, name, modal, flags)
{
    // A name passed to the base constructor is kept. The default applies only when none was set.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FeatBonusBase"));
    setWindowTitle(tr("Bonuses for feat:"));
    resize(600, 245);

    lblBonus = Label(tr("Bonus"), "lblBonus", this);
    mBonusSpin = BonusForm::BonusSpin(this);
    lblBonusType = Label(tr("Bonus Type"), "lblBonusType", this);
    mBonusType = Combo("mBonusType", this);
    // The four target rows are made with a trailing false, unlike bonus and type.
    // FeatBonus::slot_type sets their enabled state.
    lblAbility = Label(tr("Ability"), "lblAbility", this, false);
    mAbilityType = Combo("mAbilityType", this, false);
    lblSkill = Label(tr("Skill"), "lblSkill", this, false);
    mSkillId = Combo("mSkillId", this, false);
    lblSubSkill = Label(tr("Sub Skill"), "lblSubSkill", this, false);
    mSubSkillId = Combo("mSubSkillId", this, false);
    lblVariable = Label(tr("Variable"), "lblVariable", this, false);
    mVariable = Combo("mVariable", this, false);

    mBonusAddButton = Button(tr("A&dd"), "mBonusAddButton", this, 80, 25);
    mBonusDeleteButton = Button(tr("R&emove"), "mBonusDeleteButton", this, 80, 25);
    // Remove starts disabled until a bonus is selected in the list.
    mBonusDeleteButton->setEnabled(false);
    // These three headers match the texts that FeatBonus::RowTexts supplies.
    mBonusList = BonusForm::BonusList(this, {tr("Type"), tr("Bonus"), tr("Target")});
    mCancelButton = Button(tr("&Cancel"), "mCancelButton", this, 82, 25);
    mOkButton = Button(tr("&OK"), "mOkButton", this, 82, 25);
    mOkButton->setDefault(true);

    BonusForm::LayOut(this, {"Layout93",
                             "FeatBonusBaseLayout",
                             {{lblBonus, mBonusSpin},
                              {lblBonusType, mBonusType},
                              {lblAbility, mAbilityType},
                              {lblSkill, mSkillId},
                              {lblSubSkill, mSubSkillId},
                              {lblVariable, mVariable}},
                             0,
                             mBonusAddButton,
                             mBonusDeleteButton,
                             mBonusList,
                             mCancelButton,
                             mOkButton});
}

FeatBonusBase::~FeatBonusBase() = default;
