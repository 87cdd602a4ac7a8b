#include "D_UI/DB_CustomDomainBase.h"

#include "D_UI/DB_Records.h"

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

DB_CustomDomainBase::DB_CustomDomainBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : DB_Frame(parent, name != nullptr ? name : "DB_CustomDomainBase", flags)
{
    setWindowTitle(tr("QFrameForm"));
    setMinimumSize(530, 530);
    resize(530, 530);

    mList = new QTreeWidget(this);
    mList->setObjectName(QStringLiteral("mList"));
    mList->setMinimumSize(520, 150);
    DB_Records::SetupListView(mList, {tr("Name"), tr("Set"), tr("Req. Alignment"), tr("Opposing Domain"),
                                      tr("Domain Ability"), tr("Text")});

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
    mDataFrame->setMinimumSize(435, 165);
    TextName = new QLabel(tr("Name:"), mDataFrame);
    TextName->setObjectName(QStringLiteral("TextName"));
    TextName->setFixedSize(40, 20);
    mName = new QLineEdit(mDataFrame);
    mName->setObjectName(QStringLiteral("mName"));
    mName->setMinimumWidth(455);
    TextAbility = new QLabel(tr("Ability:"), mDataFrame);
    TextAbility->setObjectName(QStringLiteral("TextAbility"));
    TextAbility->setFixedSize(40, 20);
    mAbility = new QLineEdit(mDataFrame);
    mAbility->setObjectName(QStringLiteral("mAbility"));
    mAbility->setMinimumWidth(455);
    mAbility->setMaxLength(150);
    TextReqAlign = new QLabel(tr("Req. Alignment:"), mDataFrame);
    TextReqAlign->setObjectName(QStringLiteral("TextReqAlign"));
    TextReqAlign->setFixedSize(80, 20);
    mReqAlignment = new QComboBox(mDataFrame);
    mReqAlignment->setObjectName(QStringLiteral("mReqAlignment"));
    mReqAlignment->setMinimumWidth(140);
    TextOpposing = new QLabel(tr("Opposing Domain:"), mDataFrame);
    TextOpposing->setObjectName(QStringLiteral("TextOpposing"));
    TextOpposing->setFixedSize(90, 20);
    mOpposing = new QComboBox(mDataFrame);
    mOpposing->setObjectName(QStringLiteral("mOpposing"));
    mOpposing->setMinimumWidth(165);
    TextText = new QLabel(tr("Text:"), mDataFrame);
    TextText->setObjectName(QStringLiteral("TextText"));
    TextText->setFixedSize(40, 65);
    TextText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mHelp = new QTextEdit(mDataFrame);
    mHelp->setObjectName(QStringLiteral("mHelp"));
    mHelp->setAcceptRichText(false);
    mHelp->setMinimumSize(455, 65);

    auto* alignmentRow = new QHBoxLayout;
    alignmentRow->addWidget(TextReqAlign);
    alignmentRow->addWidget(mReqAlignment);
    alignmentRow->addWidget(TextOpposing);
    alignmentRow->addWidget(mOpposing);
    alignmentRow->addStretch();
    auto* fields = new QGridLayout(mDataFrame);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addWidget(TextName, 0, 0);
    fields->addWidget(mName, 0, 1);
    fields->addWidget(TextAbility, 1, 0);
    fields->addWidget(mAbility, 1, 1);
    fields->addLayout(alignmentRow, 2, 0, 1, 2);
    fields->addWidget(TextText, 3, 0, Qt::AlignTop);
    fields->addWidget(mHelp, 3, 1);

    mTab = new QTabWidget(this);
    mTab->setObjectName(QStringLiteral("mTab"));
    mTab->setMinimumSize(518, 150);
    mTab->setMaximumHeight(250);
    tab = new QWidget(mTab);
    tab->setObjectName(QStringLiteral("tab"));
    mFromList = new QTreeWidget(tab);
    mFromList->setObjectName(QStringLiteral("mFromList"));
    mFromList->setMinimumSize(255, 115);
    DB_Records::SetupListView(mFromList, {tr("God"), tr("Alignment"), tr("Text")});
    mTabAddButton = new QPushButton(tr("A&dd"), tab);
    mTabAddButton->setObjectName(QStringLiteral("mTabAddButton"));
    mTabAddButton->setFixedSize(80, 25);
    mTabDeleteButton = new QPushButton(tr("R&emove"), tab);
    mTabDeleteButton->setObjectName(QStringLiteral("mTabDeleteButton"));
    mTabDeleteButton->setFixedSize(80, 25);
    mToList = new QTreeWidget(tab);
    mToList->setObjectName(QStringLiteral("mToList"));
    mToList->setMinimumSize(145, 115);
    DB_Records::SetupListView(mToList, {tr("God")});
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(mTabAddButton);
    middle->addWidget(mTabDeleteButton);
    middle->addStretch();
    auto* links = new QHBoxLayout(tab);
    links->addWidget(mFromList, 2);
    links->addLayout(middle);
    links->addWidget(mToList, 1);
    mTab->addTab(tab, tr("Gods"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mList, 3);
    layout->addLayout(buttons);
    layout->addWidget(mDataFrame);
    layout->addWidget(mTab, 2);

    setTabOrder(mList, mNewButton);
    setTabOrder(mNewButton, mDeleteButton);
    setTabOrder(mDeleteButton, mName);
    setTabOrder(mName, mAbility);
    setTabOrder(mAbility, mReqAlignment);
    setTabOrder(mReqAlignment, mOpposing);
    setTabOrder(mOpposing, mHelp);
    setTabOrder(mHelp, mFromList);
    setTabOrder(mFromList, mTabAddButton);
    setTabOrder(mTabAddButton, mToList);
    setTabOrder(mToList, mTabDeleteButton);
    setTabOrder(mTabDeleteButton, mTab);
    setTabOrder(mTab, mAcceptButton);
}

DB_CustomDomainBase::~DB_CustomDomainBase() = default;
