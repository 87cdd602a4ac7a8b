#include "D_UI/DB_CustomSkillBase.h"

#include "D_UI/DB_Records.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

DB_CustomSkillBase::DB_CustomSkillBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : DB_Frame(parent, name != nullptr ? name : "DB_CustomSkillBase", flags)
{
    setWindowTitle(tr("QFrameForm"));
    setMinimumSize(530, 560);
    resize(560, 600);

    mList = new QTreeWidget(this);
    mList->setObjectName(QStringLiteral("mList"));
    mList->setMinimumSize(520, 170);
    DB_Records::SetupListView(mList, {tr("Name"), tr("Set"), tr("Ability"), tr("Untrained"), tr("AC Penalty"),
                                      tr("Non Prof. Penalty"), tr("Text")});
    mList->setColumnWidth(0, 160);

    mNewButton = new QPushButton(tr("&New"), this);
    mNewButton->setObjectName(QStringLiteral("mNewButton"));
    mNewButton->setFixedSize(60, 25);
    mDeleteButton = new QPushButton(tr("&Remove"), this);
    mDeleteButton->setObjectName(QStringLiteral("mDeleteButton"));
    mDeleteButton->setFixedSize(60, 25);
    mAcceptButton = new QPushButton(tr("&Accept"), this);
    mAcceptButton->setObjectName(QStringLiteral("mAcceptButton"));
    mAcceptButton->setFixedSize(80, 25);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mNewButton);
    buttons->addWidget(mDeleteButton);
    buttons->addStretch();
    buttons->addWidget(mAcceptButton);

    mDataFrame = new QFrame(this);
    mDataFrame->setObjectName(QStringLiteral("mDataFrame"));
    TextName = new QLabel(tr("Name:"), mDataFrame);
    TextName->setObjectName(QStringLiteral("TextName"));
    TextName->setFixedWidth(55);
    mName = new QLineEdit(mDataFrame);
    mName->setObjectName(QStringLiteral("mName"));
    mName->setMinimumWidth(250);
    mSubSkill = new QComboBox(mDataFrame);
    mSubSkill->setObjectName(QStringLiteral("mSubSkill"));
    mSubSkill->setMinimumWidth(150);
    TextAbility = new QLabel(tr("Ability:"), mDataFrame);
    TextAbility->setObjectName(QStringLiteral("TextAbility"));
    TextAbility->setFixedWidth(55);
    mAbility = new QComboBox(mDataFrame);
    mAbility->setObjectName(QStringLiteral("mAbility"));
    mAbility->setMinimumWidth(120);
    mUntrained = new QCheckBox(tr("Use Untrained"), mDataFrame);
    mUntrained->setObjectName(QStringLiteral("mUntrained"));
    mACPenalty = new QCheckBox(tr("Armor Check Penalty"), mDataFrame);
    mACPenalty->setObjectName(QStringLiteral("mACPenalty"));
    mNPPenalty = new QCheckBox(tr("Non Prof. Penalty"), mDataFrame);
    mNPPenalty->setObjectName(QStringLiteral("mNPPenalty"));
    TextText = new QLabel(tr("Text:"), mDataFrame);
    TextText->setObjectName(QStringLiteral("TextText"));
    TextText->setFixedWidth(55);
    TextText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mText = new QTextEdit(mDataFrame);
    mText->setObjectName(QStringLiteral("mText"));
    mText->setAcceptRichText(false);
    mText->setMinimumHeight(50);
    mText->setMaximumHeight(90);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(mName, 1);
    nameRow->addWidget(mSubSkill);
    auto* abilityRow = new QHBoxLayout;
    abilityRow->addWidget(mAbility);
    abilityRow->addWidget(mUntrained);
    abilityRow->addWidget(mACPenalty);
    abilityRow->addWidget(mNPPenalty);
    abilityRow->addStretch();
    auto* fields = new QGridLayout(mDataFrame);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addWidget(TextName, 0, 0);
    fields->addLayout(nameRow, 0, 1);
    fields->addWidget(TextAbility, 1, 0);
    fields->addLayout(abilityRow, 1, 1);
    fields->addWidget(TextText, 2, 0, Qt::AlignTop);
    fields->addWidget(mText, 2, 1);

    mTab = new QTabWidget(this);
    mTab->setObjectName(QStringLiteral("mTab"));
    mTab->setMinimumHeight(150);
    mClassPage = new QWidget(mTab);
    mClassPage->setObjectName(QStringLiteral("mClassPage"));
    mFromList = new QTreeWidget(mClassPage);
    mFromList->setObjectName(QStringLiteral("mFromList"));
    DB_Records::SetupListView(mFromList, {tr("Class")});
    mTabAddClassButton = new QPushButton(tr("&Class Skill"), mClassPage);
    mTabAddClassButton->setObjectName(QStringLiteral("mTabAddClassButton"));
    mTabAddProhibitedButton = new QPushButton(tr("&Prohibited"), mClassPage);
    mTabAddProhibitedButton->setObjectName(QStringLiteral("mTabAddProhibitedButton"));
    mTabDeleteButton = new QPushButton(tr("R&emove"), mClassPage);
    mTabDeleteButton->setObjectName(QStringLiteral("mTabDeleteButton"));
    mToList = new QTreeWidget(mClassPage);
    mToList->setObjectName(QStringLiteral("mToList"));
    DB_Records::SetupListView(mToList, {tr("Class"), tr("Usability")});
    mToList->setColumnWidth(0, 140);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(mTabAddClassButton);
    middle->addWidget(mTabAddProhibitedButton);
    middle->addWidget(mTabDeleteButton);
    middle->addStretch();
    auto* links = new QHBoxLayout(mClassPage);
    links->addWidget(mFromList, 1);
    links->addLayout(middle);
    links->addWidget(mToList, 1);
    mTab->addTab(mClassPage, tr("Class"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mList, 3);
    layout->addLayout(buttons);
    layout->addWidget(mDataFrame);
    layout->addWidget(mTab, 3);

    setTabOrder(mList, mNewButton);
    setTabOrder(mNewButton, mDeleteButton);
    setTabOrder(mDeleteButton, mName);
    setTabOrder(mName, mSubSkill);
    setTabOrder(mSubSkill, mAbility);
    setTabOrder(mAbility, mUntrained);
    setTabOrder(mUntrained, mACPenalty);
    setTabOrder(mACPenalty, mNPPenalty);
    setTabOrder(mNPPenalty, mText);
    setTabOrder(mText, mAcceptButton);
}

DB_CustomSkillBase::~DB_CustomSkillBase() = default;
