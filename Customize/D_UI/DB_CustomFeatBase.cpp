/*
 * Builds the widgets and layouts of the feat page on top of DB_RecordPage and adds no behaviour.
 * The constructor creates the feat list, places the record buttons with an extra Bonus button,
 * then the frame of feat fields, and a tab widget with a prerequisite page and a bonus-class page.
 * Every widget is parented to the page or one of its children, so they are deleted with the page.
 * Nothing here fills a combo or list or connects a signal; the public member pointers leave that
 * to a derived page such as DB_CustomFeat.
 */
#include "Customize/D_UI/DB_CustomFeatBase.h"

#include "Customize/D_UI/DB_Records.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// These small factories give each widget an object name next to its parent, so it can be looked up
// with findChild; the name is read as Latin-1.
QLabel* FeatBaseLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Combos start empty; their items are added elsewhere.
QComboBox* Combo(const char* name, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    return combo;
}

QPushButton* FeatBaseButton(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}
} // namespace

// A null name falls back to the class name, so the page always has an object name.
DB_CustomFeatBase::DB_CustomFeatBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : DB_RecordPage(parent, name != nullptr ? name : "DB_CustomFeatBase", flags)
{
    setWindowTitle(tr("QFrameForm"));
    setMinimumSize(530, 560);
    resize(560, 600);

    // mList is the base page's list; pointing it and mFeatList at the same tree lets the base
    // page's record handling work on the feat list.
    mList = mFeatList = new QTreeWidget(this);
    mFeatList->setObjectName(QStringLiteral("mFeatList"));
    mFeatList->setMinimumSize(520, 160);
    // Six columns, with Name at index 0, the one widened below.
    DB_Records::SetupListView(mFeatList, {tr("Name"), tr("Set"), tr("Type"), tr("Stacking"), tr("Target"), tr("Text")});
    mFeatList->setColumnWidth(0, 170);

    // The button row below places mNewButton, mDeleteButton and mAcceptButton, so this call has to
    // come before it.
    MakeRecordButtons();
    mBonusButton = FeatBaseButton(tr("&Bonus"), "mBonusButton", this);
    mBonusButton->setFixedSize(60, 25);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mNewButton);
    buttons->addWidget(mDeleteButton);
    // The two stretches keep Accept centred between New and Delete on the left and Bonus on the
    // right.
    buttons->addStretch();
    buttons->addWidget(mAcceptButton);
    buttons->addStretch();
    buttons->addWidget(mBonusButton);

    mDataFrame = new QFrame(this);
    mDataFrame->setObjectName(QStringLiteral("mDataFrame"));
    TextName = FeatBaseLabel(tr("Name:"), "TextName", mDataFrame);
    mFeatName = new QLineEdit(mDataFrame);
    mFeatName->setObjectName(QStringLiteral("mFeatName"));
    TextType = FeatBaseLabel(tr("Type:"), "TextType", mDataFrame);
    mFeatType = Combo("mFeatType", mDataFrame);
    TextStacking = FeatBaseLabel(tr("Stacking:"), "TextStacking", mDataFrame);
    mFeatStackType = Combo("mFeatStackType", mDataFrame);
    TextTarget = FeatBaseLabel(tr("Target:"), "TextTarget", mDataFrame);
    mFeatTargetType = Combo("mFeatTargetType", mDataFrame);
    TextText = FeatBaseLabel(tr("Text:"), "TextText", mDataFrame);
    TextText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mFeatHelpText = new QTextEdit(mDataFrame);
    mFeatHelpText->setObjectName(QStringLiteral("mFeatHelpText"));
    // Pasted rich text goes in as plain text.
    mFeatHelpText->setAcceptRichText(false);
    mFeatHelpText->setMinimumHeight(50);
    mFeatHelpText->setMaximumHeight(90);
    // Type, Stacking and Target share row 1 of the grid; stretch 1 on each combo splits spare
    // width evenly among the three.
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(mFeatType, 1);
    kinds->addWidget(TextStacking);
    kinds->addWidget(mFeatStackType, 1);
    kinds->addWidget(TextTarget);
    kinds->addWidget(mFeatTargetType, 1);
    // Column 0 holds the captions and column 1 the fields; zero margins keep the frame flush with
    // the page.
    auto* fields = new QGridLayout(mDataFrame);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addWidget(TextName, 0, 0);
    fields->addWidget(mFeatName, 0, 1);
    fields->addWidget(TextType, 1, 0);
    fields->addLayout(kinds, 1, 1);
    fields->addWidget(TextText, 2, 0, Qt::AlignTop);
    fields->addWidget(mFeatHelpText, 2, 1);

    mAuxTab = new QTabWidget(this);
    mAuxTab->setObjectName(QStringLiteral("mAuxTab"));
    mAuxTab->setMinimumHeight(170);

    mReqPage = new QWidget(mAuxTab);
    mReqPage->setObjectName(QStringLiteral("mReqPage"));
    TextReqType = FeatBaseLabel(tr("Type:"), "TextReqType", mReqPage);
    mReqType = Combo("mReqType", mReqPage);
    mReqType->setMinimumWidth(160);
    TextReqData = FeatBaseLabel(tr("Data:"), "TextReqData", mReqPage);
    mReqDataCombo = Combo("mReqDataCombo", mReqPage);
    mReqDataCombo->setMinimumWidth(160);
    mReqDataCombo2 = Combo("mReqDataCombo2", mReqPage);
    mReqDataCombo2->setMinimumWidth(120);
    // The second data combo starts disabled and nothing in this constructor enables it.
    mReqDataCombo2->setEnabled(false);
    mReqDataSpin = new QSpinBox(mReqPage);
    mReqDataSpin->setObjectName(QStringLiteral("mReqDataSpin"));
    mReqAddButton = FeatBaseButton(tr("A&dd"), "mReqAddButton", mReqPage);
    mReqDeleteButton = FeatBaseButton(tr("R&emove"), "mReqDeleteButton", mReqPage);
    mReqList = new QTreeWidget(mReqPage);
    mReqList->setObjectName(QStringLiteral("mReqList"));
    DB_Records::SetupListView(mReqList, {tr("Type"), tr("Data")});
    mReqList->setColumnWidth(0, 130);
    // The first data combo spans columns 1 and 2; the second combo and the spin box share row 2;
    // stretching row 4 keeps the controls at the top.
    auto* reqFields = new QGridLayout;
    reqFields->addWidget(TextReqType, 0, 0);
    reqFields->addWidget(mReqType, 0, 1, 1, 2);
    reqFields->addWidget(TextReqData, 1, 0);
    reqFields->addWidget(mReqDataCombo, 1, 1, 1, 2);
    reqFields->addWidget(mReqDataCombo2, 2, 1);
    reqFields->addWidget(mReqDataSpin, 2, 2);
    auto* reqButtons = new QHBoxLayout;
    reqButtons->addWidget(mReqAddButton);
    reqButtons->addWidget(mReqDeleteButton);
    reqFields->addLayout(reqButtons, 3, 1, 1, 2);
    reqFields->setRowStretch(4, 1);
    auto* reqLayout = new QHBoxLayout(mReqPage);
    reqLayout->addLayout(reqFields);
    // Stretch 1 gives the requirement list all spare width beside the controls.
    reqLayout->addWidget(mReqList, 1);
    mAuxTab->addTab(mReqPage, tr("Prerequisite"));

    mBonusPage = new QWidget(mAuxTab);
    mBonusPage->setObjectName(QStringLiteral("mBonusPage"));
    TextBonusClass = FeatBaseLabel(tr("Class:"), "TextBonusClass", mBonusPage);
    mBonusClass = Combo("mBonusClass", mBonusPage);
    mBonusClass->setMinimumWidth(160);
    mBonusAddButton = FeatBaseButton(tr("A&dd"), "mBonusAddButton", mBonusPage);
    mBonusDeleteButton = FeatBaseButton(tr("R&emove"), "mBonusDeleteButton", mBonusPage);
    mBonusList = new QTreeWidget(mBonusPage);
    mBonusList->setObjectName(QStringLiteral("mBonusList"));
    DB_Records::SetupListView(mBonusList, {tr("Class")});
    auto* bonusFields = new QGridLayout;
    bonusFields->addWidget(TextBonusClass, 0, 0);
    bonusFields->addWidget(mBonusClass, 0, 1);
    auto* bonusButtons = new QHBoxLayout;
    bonusButtons->addWidget(mBonusAddButton);
    bonusButtons->addWidget(mBonusDeleteButton);
    bonusFields->addLayout(bonusButtons, 1, 1);
    bonusFields->setRowStretch(2, 1);
    auto* bonusLayout = new QHBoxLayout(mBonusPage);
    bonusLayout->addLayout(bonusFields);
    bonusLayout->addWidget(mBonusList, 1);
    mAuxTab->addTab(mBonusPage, tr("Class/Bonus"));

    // The list and the tabs each get stretch 3, so they share the spare height while the button
    // row and field frame keep their natural height.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mFeatList, 3);
    layout->addLayout(buttons);
    layout->addWidget(mDataFrame);
    layout->addWidget(mAuxTab, 3);

    // The chain runs list, New, Delete, the fields top to bottom, then Accept; Bonus and the tab
    // pages are not in it.
    setTabOrder(mFeatList, mNewButton);
    setTabOrder(mNewButton, mDeleteButton);
    setTabOrder(mDeleteButton, mFeatName);
    setTabOrder(mFeatName, mFeatType);
    setTabOrder(mFeatType, mFeatStackType);
    setTabOrder(mFeatStackType, mFeatTargetType);
    setTabOrder(mFeatTargetType, mFeatHelpText);
    setTabOrder(mFeatHelpText, mAcceptButton);
}

// Defaulted: every widget is a child of the page and goes with it.
DB_CustomFeatBase::~DB_CustomFeatBase() = default;
