#include "EquipmentBonusBase.h"

#include "BonusForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace BonusForm;

EquipmentBonusBase::EquipmentBonusBase(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : BonusDialog(parent, name, modal, flags)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("EquipmentBonusBase"));
    setWindowTitle(tr("Bonuses for item: "));
    resize(590, 240);
    setMinimumSize(590, 240);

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
    mBonusDeleteButton->setEnabled(false);
    mBonusList = BonusForm::BonusList(this, {tr("Modifies"), tr("Bonus"), tr("Type"), tr("Restriction")});
    mCancelButton = Button(tr("&Cancel"), "mCancelButton", this, 82, 25);
    mOkButton = Button(tr("&OK"), "mOkButton", this, 82, 25);
    mOkButton->setDefault(true);

    auto* fields = new QGridLayout;
    fields->setObjectName(QStringLiteral("Layout4"));
    fields->setSpacing(4);
    const QList<QPair<QWidget*, QWidget*>> rows{{lblModifyType, mModifyType}, {lblBonus, mBonusSpin},
                                                {lblBonusType, mBonusType},   {lblAbility, mAbilityType},
                                                {lblSkill, mSkillId},         {lblVariable, mVariable},
                                                {lblClass, mClass}};
    for (int row = 0; row < rows.size(); ++row) {
        fields->addWidget(rows.at(row).first, row, 0);
        fields->addWidget(rows.at(row).second, row, 1, 1, row == 1 ? 1 : 2);
    }
    fields->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    fields->setRowStretch(int(rows.size()), 1);

    auto* buttons = new QVBoxLayout;
    buttons->setObjectName(QStringLiteral("Layout6"));
    buttons->addWidget(mBonusAddButton);
    buttons->addWidget(mBonusDeleteButton);
    buttons->addStretch();

    auto* bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("Layout11"));
    bottom->addStretch();
    bottom->addWidget(mCancelButton);
    bottom->addWidget(mOkButton);

    auto* layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("EquipmentBonusBaseLayout"));
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addLayout(fields, 0, 0);
    layout->addLayout(buttons, 0, 1);
    layout->addWidget(mBonusList, 0, 2);
    layout->setColumnStretch(2, 1);
    layout->addLayout(bottom, 1, 0, 1, 3);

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
