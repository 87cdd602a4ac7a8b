#include "FeatBonusBase.h"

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

FeatBonusBase::FeatBonusBase(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : BonusDialog(parent, name, modal, flags)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FeatBonusBase"));
    setWindowTitle(tr("Bonuses for feat:"));
    resize(600, 245);

    lblBonus = Label(tr("Bonus"), "lblBonus", this);
    mBonusSpin = BonusForm::BonusSpin(this);
    lblBonusType = Label(tr("Bonus Type"), "lblBonusType", this);
    mBonusType = Combo("mBonusType", this);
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
    mBonusDeleteButton->setEnabled(false);
    mBonusList = BonusForm::BonusList(this, {tr("Type"), tr("Bonus"), tr("Target")});
    mCancelButton = Button(tr("&Cancel"), "mCancelButton", this, 82, 25);
    mOkButton = Button(tr("&OK"), "mOkButton", this, 82, 25);
    mOkButton->setDefault(true);

    auto* fields = new QGridLayout;
    fields->setObjectName(QStringLiteral("Layout93"));
    fields->setSpacing(4);
    const QList<QPair<QWidget*, QWidget*>> rows{{lblBonus, mBonusSpin},       {lblBonusType, mBonusType},
                                                {lblAbility, mAbilityType},   {lblSkill, mSkillId},
                                                {lblSubSkill, mSubSkillId},   {lblVariable, mVariable}};
    for (int row = 0; row < rows.size(); ++row) {
        fields->addWidget(rows.at(row).first, row, 0);
        fields->addWidget(rows.at(row).second, row, 1, 1, row == 0 ? 1 : 2);
    }
    fields->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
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
    layout->setObjectName(QStringLiteral("FeatBonusBaseLayout"));
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addLayout(fields, 0, 0);
    layout->addLayout(buttons, 0, 1);
    layout->addWidget(mBonusList, 0, 2);
    layout->setColumnStretch(2, 1);
    layout->addLayout(bottom, 1, 0, 1, 3);
}

FeatBonusBase::~FeatBonusBase() = default;
