/*
 * Builds the widgets of the skill page and lays them out in one column: the record list, a row of
 * New, Remove and Accept buttons, a frame of skill fields, and a tab whose Class page holds a
 * class list, three buttons and a list of classes with their usability. Only construction happens
 * here; filling the lists and connecting the signals is left to the page built on this form. Two
 * local helpers make the fixed-size buttons and the read-only choice boxes. The keyboard order is
 * set last, once every widget exists.
 */
#include "Customize/D_UI/DB_CustomSkillBase.h"

#include "Customize/D_UI/DB_Records.h"
#include "Customize/D_UI/FormWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace formwidgets;

namespace {

// All five record and tab buttons come from here, so they share a 25-pixel height and differ only
// in width: 60 for New and Remove, 80 for the three tab buttons.
QPushButton* SkillBaseButton(const QString& text, QWidget* parent, const char* name, int width)
{
    auto* button = Named(new QPushButton(text, parent), name);
    button->setFixedSize(width, 25);
    return button;
}

// Not editable, so only an entry already in the box can be picked; the width is a minimum, so the
// layout may still widen the box.
QComboBox* ReadOnlyBox(QWidget* parent, const char* name, int width)
{
    auto* box = Named(new QComboBox(parent), name);
    box->setEditable(false);
    box->setMinimumWidth(width);
    return box;
}

} // namespace

// A null name falls back to the class name, so a page built on this form can pass its own name
// instead.
DB_CustomSkillBase::DB_CustomSkillBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : DB_RecordPage(parent, name != nullptr ? name : "DB_CustomSkillBase", flags)
{
    formwidgets::RecordPageFrame(this);

    // The seven headers give the list seven columns; only the name column gets a set width of 160
    // pixels.
    mList = Named(new QTreeWidget(this), "mList");
    DB_Records::SetupListView(
        mList, {tr("Name"), tr("Set"), tr("Ability"), tr("Untrained"), tr("AC Penalty"), tr("Non Prof. Penalty"), tr("Text")});
    mList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    mList->setMinimumSize(520, 190);
    mList->setColumnWidth(0, 160);

    mNewButton = SkillBaseButton(tr("&New"), this, "mNewButton", 60);
    mDeleteButton = SkillBaseButton(tr("&Remove"), this, "mDeleteButton", 60);
    // Accept gets a fixed width but only a minimum height, unlike New and Remove, which are fixed
    // both ways.
    mAcceptButton = Named(new QPushButton(tr("&Accept"), this), "mAcceptButton");
    mAcceptButton->setFixedWidth(80);
    mAcceptButton->setMinimumHeight(25);
    mButtonLayout = new QHBoxLayout;
    mButtonLayout->addWidget(mNewButton);
    mButtonLayout->addWidget(mDeleteButton);
    // The 50-pixel gap sets Accept apart from New and Remove; the trailing stretch keeps all three
    // at the left edge.
    mButtonLayout->addSpacing(50);
    mButtonLayout->addWidget(mAcceptButton);
    mButtonLayout->addStretch();

    mDataFrame = Named(new QFrame(this), "mDataFrame");
    mDataFrame->setMinimumSize(520, 130);
    // The fields keep their height; the list takes what is to spare.
    mDataFrame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // The fields below are children of the frame, so they are shown, hidden and deleted along with
    // it.
    QFrame* d = mDataFrame;
    TextName = Caption(tr("Name:"), d, "TextName");
    mName = Named(new QLineEdit(d), "mName");
    mName->setMinimumWidth(320);
    mSubSkill = ReadOnlyBox(d, "mSubSkill", 130);
    TextAbility = Caption(tr("Ability:"), d, "TextAbility");
    mAbility = ReadOnlyBox(d, "mAbility", 110);
    mUntrained = Named(new QCheckBox(tr("&Use Untrained"), d), "mUntrained");
    mACPenalty = Named(new QCheckBox(tr("Armor Chec&k Penalty"), d), "mACPenalty");
    mNPPenalty = Named(new QCheckBox(tr("Non Pr&of. Penalty"), d), "mNPPenalty");
    TextText = Caption(tr("Text:"), d, "TextText");
    mText = Named(new QTextEdit(d), "mText");
    mText->setAcceptRichText(false);
    mText->setMinimumSize(465, 60);
    mText->setMaximumHeight(90);

    // The name spans the ability box and the first two check boxes; the parent box stands
    // over the third.
    mDataFrameLayout = new QGridLayout(d);
    mDataFrameLayout->setContentsMargins(2, 2, 2, 2);
    mDataFrameLayout->setSpacing(4);
    mDataFrameLayout->addWidget(TextName, 0, 0);
    mDataFrameLayout->addWidget(mName, 0, 1, 1, 3);
    mDataFrameLayout->addWidget(mSubSkill, 0, 4);
    mDataFrameLayout->addWidget(TextAbility, 1, 0);
    mDataFrameLayout->addWidget(mAbility, 1, 1);
    mDataFrameLayout->addWidget(mUntrained, 1, 2);
    mDataFrameLayout->addWidget(mACPenalty, 1, 3);
    mDataFrameLayout->addWidget(mNPPenalty, 1, 4);
    mDataFrameLayout->addWidget(TextText, 2, 0);
    mDataFrameLayout->addWidget(mText, 2, 1, 1, 4);

    mTab = Named(new QTabWidget(this), "mTab");
    mTab->setMinimumSize(520, 160);
    mTab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The page holds both lists; each is added with stretch factor 1, so they share spare width
    // equally while the button column keeps its size.
    tab = Named(new QWidget(mTab), "tab");
    mFromList = Named(new QTreeWidget(tab), "mFromList");
    DB_Records::SetupListView(mFromList, {tr("Class")});
    mFromList->setMinimumSize(170, 115);
    mTabAddClassButton = SkillBaseButton(tr("C&lass Skill"), tab, "mTabAddClassButton", 80);
    mTabAddProhibitedButton = SkillBaseButton(tr("&Prohibited"), tab, "mTabAddProhibitedButton", 80);
    mTabDeleteButton = SkillBaseButton(tr("R&emove"), tab, "mTabDeleteButton", 80);
    mToList = Named(new QTreeWidget(tab), "mToList");
    DB_Records::SetupListView(mToList, {tr("Class"), tr("Usability")});
    mToList->setMinimumSize(230, 115);
    mToList->setColumnWidth(0, 140);
    mTabButtonLayout = new QVBoxLayout;
    mTabButtonLayout->addWidget(mTabAddClassButton);
    mTabButtonLayout->addWidget(mTabAddProhibitedButton);
    mTabButtonLayout->addSpacing(20);
    mTabButtonLayout->addWidget(mTabDeleteButton);
    mTabButtonLayout->addStretch();
    tabLayout = new QHBoxLayout(tab);
    tabLayout->setContentsMargins(4, 4, 4, 4);
    tabLayout->setSpacing(4);
    tabLayout->addWidget(mFromList, 1);
    tabLayout->addLayout(mTabButtonLayout);
    tabLayout->addWidget(mToList, 1);
    mTab->addTab(tab, tr("Class"));

    // One column of four rows; only the list and the tab widget expand, so extra height goes to
    // them.
    DB_CustomSkillBaseLayout = new QGridLayout(this);
    DB_CustomSkillBaseLayout->setContentsMargins(4, 4, 4, 4);
    DB_CustomSkillBaseLayout->setSpacing(4);
    DB_CustomSkillBaseLayout->addWidget(mList, 0, 0);
    DB_CustomSkillBaseLayout->addLayout(mButtonLayout, 1, 0);
    DB_CustomSkillBaseLayout->addWidget(mDataFrame, 2, 0);
    DB_CustomSkillBaseLayout->addWidget(mTab, 3, 0);

    // The parent box is left out of this chain on purpose, and the list of chosen classes comes
    // before the Remove button that acts on it.
    QWidget* order[] = {mList,
                        mNewButton,
                        mDeleteButton,
                        mName,
                        mAbility,
                        mUntrained,
                        mACPenalty,
                        mNPPenalty,
                        mText,
                        mTab,
                        mFromList,
                        mTabAddClassButton,
                        mTabAddProhibitedButton,
                        mToList,
                        mTabDeleteButton,
                        mAcceptButton};
    // The chain goes on from the tab widget's bar: ordering after the tab widget itself would
    // take its pages' widgets along with it.
    QWidget* tabBar = mTab->findChild<QTabBar*>();
    // Starting at 1 chains each widget after the one before it; when the pair is the tab widget
    // and the class list, the tab bar stands in for the tab widget if one is found.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1] == mTab && tabBar != nullptr ? tabBar : order[i - 1], order[i]);
    // The parent box, outside that order, comes last rather than somewhere inside the tab.
    setTabOrder(mAcceptButton, mSubSkill);
}

// Defaulted: Qt deletes the child widgets through their parents, and the layouts through the
// widgets or layouts they were added to.
DB_CustomSkillBase::~DB_CustomSkillBase() = default;
