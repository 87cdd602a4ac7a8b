/*
 * Builds the equipment bonus dialog's widgets and layout, with no data and no connections. It
 * makes a caption and field for modify type, bonus, bonus type, ability, skill, variable and
 * required class, plus Add and Remove buttons, a four-column bonus list, Cancel and OK.
 * EquipmentBonus derives from it, fills the boxes and decides which target fields are enabled.
 */
#include "Customize/EquipmentBonusBase.h"

#include "editor/common/EntryWidths.h"

#include "Customize/BonusForm.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

using namespace BonusForm;

EquipmentBonusBase::EquipmentBonusBase(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : BonusDialog(parent, name, modal, flags)
{
    // A caller-given name is kept; only an unnamed dialog gets the class name.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("EquipmentBonusBase"));
    setWindowTitle(tr("Bonuses for item: "));
    resize(590, 240);
    // At least 590 by 240, and what its fields and list need.
    KeepLeastSize(this, QSize(590, 240));

    lblModifyType = Label(tr("Modify Type"), "lblModifyType", this);
    lblModifyType->setMinimumSize(61, 20);
    mModifyType = Combo("mModifyType", this);
    lblBonus = Label(tr("Bonus"), "lblBonus", this);
    mBonusSpin = BonusForm::BonusSpin(this);
    lblBonusType = Label(tr("Bonus Type"), "lblBonusType", this);
    mBonusType = Combo("mBonusType", this);
    lblAbility = Label(tr("Ability"), "lblAbility", this, false);
    mAbilityType = Combo("mAbilityType", this, false);
    lblSkill = Label(tr("Skill"), "lblSkill", this, false);
    mSkillId = Combo("mSkillId", this, false);
    lblVariable = Label(tr("Variable"), "lblVariable", this, false);
    mVariable = Combo("mVariable", this, false);
    lblClass = Label(tr("Required Class"), "lblClass", this);
    mClass = Combo("mClass", this);

    mBonusAddButton = Button(tr("A&dd"), "mBonusAddButton", this, 80, 25);
    mBonusDeleteButton = Button(tr("R&emove"), "mBonusDeleteButton", this, 80, 25);
    // Remove starts disabled; nothing in this constructor enables it.
    mBonusDeleteButton->setEnabled(false);
    mBonusList = BonusForm::BonusList(this, {tr("Modifies"), tr("Bonus"), tr("Type"), tr("Restriction")});
    mCancelButton = Button(tr("&Cancel"), "mCancelButton", this, 82, 25);
    mOkButton = Button(tr("&OK"), "mOkButton", this, 82, 25);
    // OK is the default button, so Enter in the dialog presses it.
    mOkButton->setDefault(true);

    // The caption and field pairs are listed in the same order as the tab chain that follows.
    BonusForm::LayOut(this, {"Layout4",
                             "EquipmentBonusBaseLayout",
                             {{lblModifyType, mModifyType},
                              {lblBonus, mBonusSpin},
                              {lblBonusType, mBonusType},
                              {lblAbility, mAbilityType},
                              {lblSkill, mSkillId},
                              {lblVariable, mVariable},
                              {lblClass, mClass}},
                             1,
                             mBonusAddButton,
                             mBonusDeleteButton,
                             mBonusList,
                             mCancelButton,
                             mOkButton});

    // Each call places its second widget right after its first. Tab goes down the fields in the
    // order of the pairs, then Add, the list, Remove, OK and finally Cancel, even though Cancel
    // was created before OK.
    setTabOrder(mModifyType, mBonusSpin);
    setTabOrder(mBonusSpin, mBonusType);
    setTabOrder(mBonusType, mAbilityType);
    setTabOrder(mAbilityType, mSkillId);
    setTabOrder(mSkillId, mVariable);
    setTabOrder(mVariable, mClass);
    setTabOrder(mClass, mBonusAddButton);
    setTabOrder(mBonusAddButton, mBonusList);
    setTabOrder(mBonusList, mBonusDeleteButton);
    setTabOrder(mBonusDeleteButton, mOkButton);
    setTabOrder(mOkButton, mCancelButton);
}

EquipmentBonusBase::~EquipmentBonusBase() = default;
