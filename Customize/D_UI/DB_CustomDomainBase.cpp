/*
 * Builds the domain page form on top of DB_LinkedRecordPage, passing "DomainId" and "GodId" as the
 * link columns. The domain's fields (name, ability, required alignment, opposing domain and help
 * text) go into mDataFrame's grid. A "Gods" tab holds the source list of gods, the linked list and
 * their two buttons. The tab is handed to LayOutPage, and the keyboard focus order is then set
 * across all of it. LinkBox and the header's button getters give the base page this tab and its
 * buttons.
 */
#include "Customize/D_UI/DB_CustomDomainBase.h"

#include "Customize/D_UI/DB_Records.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

DB_CustomDomainBase::DB_CustomDomainBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : DB_LinkedRecordPage(parent, name != nullptr ? name : "DB_CustomDomainBase", flags, QStringLiteral("DomainId"),
                          QStringLiteral("GodId"))
{
    mList->setMinimumSize(520, 150);
    // The six column headers match the column keys that DB_CustomDomain::FillList passes.
    DB_Records::SetupListView(
        mList, {tr("Name"), tr("Set"), tr("Req. Alignment"), tr("Opposing Domain"), tr("Domain Ability"), tr("Text")});

    mDataFrame->setMinimumSize(435, 165);
    TextName->setFixedSize(40, 20);
    mName->setMinimumWidth(455);
    TextAbility = new QLabel(tr("Ability:"), mDataFrame);
    TextAbility->setObjectName(QStringLiteral("TextAbility"));
    TextAbility->setFixedSize(40, 20);
    mAbility = new QLineEdit(mDataFrame);
    mAbility->setObjectName(QStringLiteral("mAbility"));
    mAbility->setMinimumWidth(455);
    // The ability field accepts at most 150 characters.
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
    MakeTextCaption(40);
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
    // The grid has no margins, and the alignment and opposing row spans both of its columns. The
    // text caption is top-aligned beside the multi-line help box.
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
    // As high as its lists and tab bar need, which its layout knows.
    mTab->setMinimumWidth(518);
    // The height cap of 250 stops the Gods tab from taking space away from the page above it.
    mTab->setMaximumHeight(250);
    tab = new QWidget(mTab);
    tab->setObjectName(QStringLiteral("tab"));
    // The source list has three columns (God, Alignment, Text), matching FillFromList. The linked
    // list shows only the god.
    mFromList = MakeLinkList(tab, "mFromList", 255, 115, {tr("God"), tr("Alignment"), tr("Text")});
    mTabAddButton = new QPushButton(tr("A&dd"), tab);
    mTabAddButton->setObjectName(QStringLiteral("mTabAddButton"));
    mTabAddButton->setFixedSize(80, 25);
    mTabDeleteButton = new QPushButton(tr("R&emove"), tab);
    mTabDeleteButton->setObjectName(QStringLiteral("mTabDeleteButton"));
    mTabDeleteButton->setFixedSize(80, 25);
    mToList = MakeLinkList(tab, "mToList", 145, 115, {tr("God")});
    LayOutLinks(tab, mTabAddButton, mTabDeleteButton);
    mTab->addTab(tab, tr("Gods"));

    LayOutPage(mTab);
    // Focus runs name, ability, alignment, opposing, help, source list, Add, linked list, Remove,
    // the tab itself, then Accept. Add therefore comes between the two lists.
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

// The "Gods" tab widget is the box that holds the link lists and their buttons.
QWidget* DB_CustomDomainBase::LinkBox() const { return mTab; }
