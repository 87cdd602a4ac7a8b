/*
 * Builds the widgets of the race's language page and lays them out in a two-row grid, automatic
 * languages above and bonus languages below. Each row holds a source list, a group box of action
 * buttons and a target list. The buttons sit at fixed positions inside their boxes, and each box's
 * buttons join a QButtonGroup under numeric ids, so a single slot can tell the actions apart by
 * id. Nothing is loaded into the lists here.
 */
#include "editor/race/RaceLangFrameBase.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QTreeWidget>

namespace {
QString LangBaseTr(const char* text) { return QCoreApplication::translate("RaceLangFrameBase", text); }

// A single column with no root decoration makes the tree read as a flat list; the minimum size
// keeps each list usable when the grid shrinks.
QTreeWidget* LangBaseList(QWidget* parent, const char* name)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setHeaderLabels({LangBaseTr("Language")});
    list->setRootIsDecorated(false);
    list->setMinimumSize(220, 165);
    return list;
}

// The box has no layout, so this absolute geometry alone places a button: x is always 10 and y is
// the caller's, for example 15 for Add and 45 for Remove.
QPushButton* LangBaseButton(QWidget* parent, const char* name, const char* text, int y)
{
    auto* button = new QPushButton(LangBaseTr(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(10, y, 85, 26);
    return button;
}

// The minimum size leaves room for the fixed-position buttons: the lowest, at y 125 and 26 high,
// ends at 151, inside the 160 given here.
QGroupBox* MakeBox(QWidget* parent, const char* name, const char* title)
{
    auto* box = new QGroupBox(LangBaseTr(title), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMinimumSize(105, 160);
    return box;
}
} // namespace

RaceLangFrameBase::RaceLangFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags) : RaceFrame(parent, name, flags)
{
    // Only a frame created without a name takes this default object name.
    if (name == nullptr)
        setObjectName(QStringLiteral("RaceLangFrameBase"));
    resize(595, 365);

    mFromList = LangBaseList(this, "mFromList");
    mAutomaticBox = MakeBox(this, "mAutomaticBox", "Automatic");
    mAddButton = LangBaseButton(mAutomaticBox, "mAddButton", "&Add", 15);
    mRemoveButton = LangBaseButton(mAutomaticBox, "mRemoveButton", "&Remove", 45);
    mClearButton = LangBaseButton(mAutomaticBox, "mClearButton", "&Clear All", 125);
    // A slot given the group's id receives 0 for Add, 1 for Remove and 2 for Clear All.
    mActionButtonGroup = new QButtonGroup(this);
    mActionButtonGroup->setObjectName(QStringLiteral("mActionButtonGroup"));
    mActionButtonGroup->addButton(mAddButton, 0);
    mActionButtonGroup->addButton(mRemoveButton, 1);
    mActionButtonGroup->addButton(mClearButton, 2);
    mToList = LangBaseList(this, "mToList");

    mFromList2 = LangBaseList(this, "mFromList2");
    mBonusBox = MakeBox(this, "mBonusBox", "Bonus");
    mAddButton2 = LangBaseButton(mBonusBox, "mAddButton2", "A&dd", 15);
    mRemoveButton2 = LangBaseButton(mBonusBox, "mRemoveButton2", "Re&move", 45);
    mAddAllButton2 = LangBaseButton(mBonusBox, "mAddAllButton2", "Add A&ll", 95);
    mClearButton2 = LangBaseButton(mBonusBox, "mClearButton2", "Cl&ear All", 125);
    mActionButtonGroup2 = new QButtonGroup(this);
    mActionButtonGroup2->setObjectName(QStringLiteral("mActionButtonGroup2"));
    mActionButtonGroup2->addButton(mAddButton2, 0);
    mActionButtonGroup2->addButton(mRemoveButton2, 1);
    // Add All takes id 3 while Clear All keeps 2, so ids 0 to 2 mean the same action in both
    // groups.
    mActionButtonGroup2->addButton(mAddAllButton2, 3);
    mActionButtonGroup2->addButton(mClearButton2, 2);
    mToList2 = LangBaseList(this, "mToList2");

    // Row 0 is the automatic row and row 1 the bonus row; column 0 holds the source lists, column
    // 1 the button boxes and column 2 the target lists.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(mFromList, 0, 0);
    layout->addWidget(mAutomaticBox, 0, 1);
    layout->addWidget(mToList, 0, 2);
    layout->addWidget(mFromList2, 1, 0);
    layout->addWidget(mBonusBox, 1, 1);
    layout->addWidget(mToList2, 1, 2);

    setTabOrder(mFromList, mAddButton);
    setTabOrder(mAddButton, mRemoveButton);
    setTabOrder(mRemoveButton, mClearButton);
    setTabOrder(mClearButton, mToList);
    setTabOrder(mToList, mFromList2);
    setTabOrder(mFromList2, mAddButton2);
    // In the bonus row, Tab reaches Add All before Remove, even though Remove sits higher in the
    // box (y 45 against 95).
    setTabOrder(mAddButton2, mAddAllButton2);
    setTabOrder(mAddAllButton2, mRemoveButton2);
    setTabOrder(mRemoveButton2, mClearButton2);
    setTabOrder(mClearButton2, mToList2);
}
