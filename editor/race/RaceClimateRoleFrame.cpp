/*
 * Edits two lists on a race, climates and roles, with one shared code path. Each half bundles a
 * table id, a from list, a to list and three buttons, and the table id alone decides whether the
 * race's climate or role calls are used. SetRace fills both from lists with every row of their
 * table, fills the to lists from the race, and marks each from row state 1 when the race already
 * has it. Button clicks go through PerformAction, which changes the race, the to list and the row
 * states together, then refreshes that half's buttons and emits dataChanged. Selection changes in
 * any list only refresh the buttons of their own half.
 */
#include "editor/race/RaceClimateRoleFrame.h"

#include "System/UIListItems.h"
#include "core/character/DRace.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "editor/race/RacePageRows.h"
#include "editor/race/RaceWindowFrame.h"
#include "core/database/DSimpleInfo.h"
#include "core/rules/DHelp.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

using namespace RacePageRows;

namespace {

QString ClimateRoleTr(const char* text) { return QCoreApplication::translate("RaceClimateRoleFrameBase", text); }

RaceFrame* MakeClimateRolePage(QWidget* parent) { return new RaceClimateRoleFrame(parent); }

const bool gClimateRoleRegistered = RacePages::Register(RacePages::kClimateRole, &MakeClimateRolePage);

// A flat one-column list with a sunken frame; rows have no expand decoration.
QTreeWidget* List(QWidget* parent, const char* name, const QString& column)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setHeaderLabels({column});
    list->setRootIsDecorated(false);
    list->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    return list;
}

// Every button is 75 by 26 at x 0 of its strip; only y differs, so Clear All sits apart from Add
// and Remove.
QPushButton* ClimateRoleButton(QWidget* parent, const char* name, const QString& text, int y)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(0, y, 75, 26);
    return button;
}

} // namespace

// A two-by-three grid: each row holds a from list, a group box of buttons and a to list, with
// climates on top and roles below.
RaceClimateRoleFrameBase::RaceClimateRoleFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : RaceFrame(parent, name, flags)
{
    if (name == nullptr)
        setObjectName(QStringLiteral("RaceClimateRoleFrameBase"));
    resize(595, 365);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    mFromListClimate = List(this, "mFromListClimate", ClimateRoleTr("Climate"));
    auto* climateBox = new QGroupBox(ClimateRoleTr("Climate"), this);
    climateBox->setMinimumSize(95, 160);
    // The buttons sit at fixed positions inside a plain widget in the group box; the box's minimum
    // size keeps them visible in the grid.
    auto* climateButtons = new QWidget(climateBox);
    climateButtons->setGeometry(10, 20, 75, 130);
    mAddButtonClimate = ClimateRoleButton(climateButtons, "mAddButtonClimate", ClimateRoleTr("&Add"), 0);
    mRemoveButtonClimate = ClimateRoleButton(climateButtons, "mRemoveButtonClimate", ClimateRoleTr("&Remove"), 30);
    mClearButtonClimate = ClimateRoleButton(climateButtons, "mClearButtonClimate", ClimateRoleTr("&Clear All"), 100);
    // Ids 0, 1 and 2 are the action ids PerformAction compares against.
    mActionButtonGroupClimate = new QButtonGroup(this);
    mActionButtonGroupClimate->setObjectName(QStringLiteral("mActionButtonGroupClimate"));
    mActionButtonGroupClimate->addButton(mAddButtonClimate, 0);
    mActionButtonGroupClimate->addButton(mRemoveButtonClimate, 1);
    mActionButtonGroupClimate->addButton(mClearButtonClimate, 2);
    mToListClimate = List(this, "mToListClimate", ClimateRoleTr("Climate"));

    mFromListRole = List(this, "mFromListRole", ClimateRoleTr("Role"));
    auto* roleBox = new QGroupBox(ClimateRoleTr("Role"), this);
    roleBox->setMinimumSize(95, 165);
    auto* roleButtons = new QWidget(roleBox);
    roleButtons->setGeometry(10, 20, 75, 135);
    mAddButtonRole = ClimateRoleButton(roleButtons, "mAddButtonRole", ClimateRoleTr("A&dd"), 0);
    mRemoveButtonRole = ClimateRoleButton(roleButtons, "mRemoveButtonRole", ClimateRoleTr("R&emove"), 30);
    mClearButtonRole = ClimateRoleButton(roleButtons, "mClearButtonRole", ClimateRoleTr("C&lear All"), 105);
    mActionButtonGroupRole = new QButtonGroup(this);
    mActionButtonGroupRole->setObjectName(QStringLiteral("mActionButtonGroupRole"));
    mActionButtonGroupRole->addButton(mAddButtonRole, 0);
    mActionButtonGroupRole->addButton(mRemoveButtonRole, 1);
    mActionButtonGroupRole->addButton(mClearButtonRole, 2);
    mToListRole = List(this, "mToListRole", ClimateRoleTr("Role"));

    layout->addWidget(mFromListClimate, 0, 0);
    layout->addWidget(climateBox, 0, 1);
    layout->addWidget(mToListClimate, 0, 2);
    layout->addWidget(mFromListRole, 1, 0);
    layout->addWidget(roleBox, 1, 1);
    layout->addWidget(mToListRole, 1, 2);

    setTabOrder(mFromListClimate, mAddButtonClimate);
    setTabOrder(mAddButtonClimate, mRemoveButtonClimate);
    setTabOrder(mRemoveButtonClimate, mClearButtonClimate);
    setTabOrder(mClearButtonClimate, mToListClimate);
    setTabOrder(mToListClimate, mFromListRole);
    setTabOrder(mFromListRole, mAddButtonRole);
    setTabOrder(mAddButtonRole, mRemoveButtonRole);
    setTabOrder(mRemoveButtonRole, mClearButtonRole);
    setTabOrder(mClearButtonRole, mToListRole);
}

RaceClimateRoleFrame::RaceClimateRoleFrame(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : RaceClimateRoleFrameBase(parent, name, flags)
{
    Q_UNUSED(gClimateRoleRegistered);
    connect(mActionButtonGroupClimate, &QButtonGroup::idClicked, this, &RaceClimateRoleFrame::Climate_PerformAction);
    // Each lambda reads the list's current selection; the item argument of the slot goes unused.
    connect(mFromListClimate, &QTreeWidget::itemSelectionChanged, this,
            [this] { Climate_FromItemSelected(Selected(mFromListClimate)); });
    connect(mToListClimate, &QTreeWidget::itemSelectionChanged, this,
            [this] { Climate_ToItemSelected(Selected(mToListClimate)); });
    connect(mActionButtonGroupRole, &QButtonGroup::idClicked, this, &RaceClimateRoleFrame::Role_PerformAction);
    connect(mFromListRole, &QTreeWidget::itemSelectionChanged, this, [this] { Role_FromItemSelected(Selected(mFromListRole)); });
    connect(mToListRole, &QTreeWidget::itemSelectionChanged, this, [this] { Role_ToItemSelected(Selected(mToListRole)); });
}

// The table id is what later tells this half from the role half.
RaceClimateRoleFrame::Half RaceClimateRoleFrame::Climates() const
{
    return {kTableTypesClimate, mFromListClimate, mToListClimate, mAddButtonClimate, mRemoveButtonClimate, mClearButtonClimate};
}

RaceClimateRoleFrame::Half RaceClimateRoleFrame::Roles() const
{
    return {kTableTypesRaceRole, mFromListRole, mToListRole, mAddButtonRole, mRemoveButtonRole, mClearButtonRole};
}

// Help topic 32 is the one this page asks DHelp for.
int RaceClimateRoleFrame::GetHelpId() { return DHelp::GetFrameHelpId(32); }

// The to list is filled, then the from list from the whole table, then states, for each half. The
// stale mark is cleared only after both halves are done; buttons are refreshed on every call.
void RaceClimateRoleFrame::SetRace(DRace* race)
{
    RaceFrame::SetRace(race);
    const bool fill = NeedsUpdate() && race != nullptr;
    for (const Half& half : {Climates(), Roles()}) {
        if (fill) {
            FillToList(half);
            Util::FillListViewWithTable(half.from, half.table, 0, 2147483647, FCString("ID"));
            UpdateFromStates(half);
        }
        UpdateButtons(half);
    }
    if (fill)
        SetNeedsUpdate(false);
}

bool RaceClimateRoleFrame::Has(const Half& half, int id) const
{
    // With no race every from row counts as not held and gets state 0.
    if (mRace == nullptr)
        return false;
    return half.table == kTableTypesClimate ? mRace->HasClimate(id) : mRace->HasRole(id);
}

void RaceClimateRoleFrame::FillToList(const Half& half)
{
    half.to->clear();
    if (mRace == nullptr)
        return;
    // Rows follow the order of the race's own array.
    const FCArray<int>& ids = half.table == kTableTypesClimate ? mRace->GetClimateArray() : mRace->GetRoleArray();
    for (int i = 0; i < ids.GetSize(); ++i)
        AddToItem(half, ids.GetAt(i));
}

void RaceClimateRoleFrame::AddToItem(const Half& half, int id)
{
    // The row keeps the table id as its data; Remove and states read it back.
    auto* row = new UIListViewItem(half.to);
    row->SetData(id);
    // An id its table no longer holds keeps an empty text.
    DSimpleInfo info;
    if (DDatabase::GetInfo(half.table, id, &info))
        row->setText(0, QString(info.GetInfoName()));
}

void RaceClimateRoleFrame::UpdateFromStates(const Half& half)
{
    for (int i = 0; i < half.from->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = half.from->topLevelItem(i);
        // State 1 marks an id the race already has; this is what greys a row and disables Add.
        SetState(row, Has(half, Data(row)) ? 1 : 0);
    }
}

void RaceClimateRoleFrame::UpdateButtons(const Half& half)
{
    QTreeWidgetItem* from = Selected(half.from);
    // Add needs a selected from row not already held, Remove needs a selected to row, and Clear
    // All needs a non-empty to list.
    half.add->setEnabled(from != nullptr && State(from) != 1);
    half.remove->setEnabled(Selected(half.to) != nullptr);
    half.clear->setEnabled(half.to->topLevelItemCount() > 0);
}

void RaceClimateRoleFrame::PerformAction(const Half& half, int id)
{
    const bool climate = half.table == kTableTypesClimate;
    // With no race nothing changes, but buttons are still refreshed and dataChanged is still
    // emitted.
    if (mRace != nullptr) {
        if (id == 0) {
            QTreeWidgetItem* from = Selected(half.from);
            // An id the race has is greyed and never added twice.
            if (from != nullptr && State(from) != 1) {
                const int value = Data(from);
                if (climate)
                    mRace->AddClimate(value);
                else
                    mRace->AddRole(value);
                AddToItem(half, value);
                // Only the one row's state changes, so no full state pass is needed after an add.
                SetState(from, 1);
                Util::UpdateSelectionStatus(half.from);
            }
        } else if (id == 1) {
            if (QTreeWidgetItem* row = Selected(half.to)) {
                if (climate)
                    mRace->RemoveClimate(Data(row));
                else
                    mRace->RemoveRole(Data(row));
                // Deleting the item takes it off the to list. The full pass that follows returns
                // the removed id's from row to state 0.
                delete row;
                UpdateFromStates(half);
            }
        } else if (id == 2) {
            // The to list and the race are both emptied, then every from row goes back to state 0.
            half.to->clear();
            if (climate)
                mRace->RemoveAllClimates();
            else
                mRace->RemoveAllRoles();
            UpdateFromStates(half);
        }
    }
    UpdateButtons(half);
    emit dataChanged();
}

// These wrappers bind a slot to its half, so one PerformAction and UpdateButtons serve both sides.
void RaceClimateRoleFrame::Climate_PerformAction(int id) { PerformAction(Climates(), id); }
void RaceClimateRoleFrame::Role_PerformAction(int id) { PerformAction(Roles(), id); }
void RaceClimateRoleFrame::Climate_FromItemSelected(QTreeWidgetItem*) { UpdateButtons(Climates()); }
void RaceClimateRoleFrame::Climate_ToItemSelected(QTreeWidgetItem*) { UpdateButtons(Climates()); }
void RaceClimateRoleFrame::Role_FromItemSelected(QTreeWidgetItem*) { UpdateButtons(Roles()); }
void RaceClimateRoleFrame::Role_ToItemSelected(QTreeWidgetItem*) { UpdateButtons(Roles()); }
