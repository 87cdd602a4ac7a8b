/*
 * The race editor's speed page. It registers itself as the speed slot's page and fills the type
 * and manoeuvre combo boxes from database tables. It shows the race's chosen speeds as rows of
 * type, manoeuvre and feet. A type the race already holds is marked in the type combo's list with
 * item state 1 and disabled, so it cannot be chosen again; UpdateSpeedTypeStates recomputes these
 * marks from the race. The Add, Remove and Clear All buttons reach PerformAction as ids 0, 1 and
 * 2. PerformAction changes the race directly, refreshes the buttons and emits dataChanged.
 */
#include "editor/race/RaceSpeedFrame.h"

#include "System/UIListItems.h"
#include "core/character/DChosenSpeed.h"
#include "core/character/DRace.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "editor/race/RaceWindowFrame.h"
#include "core/records/DSpeedModTypeInfo.h"
#include "core/records/DSpeedTypeInfo.h"
#include "core/rules/DHelp.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <climits>

namespace {

RaceFrame* MakeSpeedPage(QWidget* parent) { return new RaceSpeedFrame(parent); }

// Initialising this flag puts the factory into the RacePages table, so the window frame can build
// the page without naming this class; Register returns false only for a slot outside the table.
const bool gSpeedRegistered = RacePages::Register(RacePages::kSpeed, &MakeSpeedPage);

// The manoeuvre combo's row data that UpdateManeuverState selects whenever the chosen type is not
// flying, so non-flying speeds are stored with this manoeuvre id.
constexpr int kNoManeuver = 1;

// An unusable type can be neither clicked nor stepped to in the combo box's list.
void SetTypeState(QListWidgetItem* item, int state)
{
    // Rows that are not UIListBoxItem carry no state and are left untouched.
    auto* row = dynamic_cast<UIListBoxItem*>(item);
    if (row == nullptr)
        return;
    row->SetItemState(state);
    Qt::ItemFlags flags = row->flags();
    // Only state 0 stays enabled; any other state makes the row unselectable.
    flags.setFlag(Qt::ItemIsEnabled, state == 0);
    row->setFlags(flags);
}

int TypeState(QListWidgetItem* item)
{
    const auto* row = dynamic_cast<const UIListBoxItem*>(item);
    // A row that is not a UIListBoxItem reads as state 0, meaning usable.
    return row != nullptr ? row->GetItemState() : 0;
}

} // namespace

RaceSpeedFrame::RaceSpeedFrame(QWidget* parent, const char* name, Qt::WindowFlags flags) : RaceSpeedFrameBase(parent, name, flags)
{
    Q_UNUSED(gSpeedRegistered);
    connect(mActionButtonGroup, &QButtonGroup::idClicked, this, &RaceSpeedFrame::PerformAction);
    // itemSelectionChanged carries no item, so the current item is read here and passed on.
    connect(mToList, &QTreeWidget::itemSelectionChanged, this, [this] { ToItemSelected(mToList->currentItem()); });
    // activated fires only on a user's choice, not on programmatic index changes, so refilling the
    // combo in SetRace does not call this slot.
    connect(mSpeedType, qOverload<int>(&QComboBox::activated), this, &RaceSpeedFrame::SpeedTypeChanged);
}

void RaceSpeedFrame::SetRace(DRace* race)
{
    RaceFrame::SetRace(race);
    // The combos and list are rebuilt only when the base class flags the page as stale, and only
    // for a real race.
    if (NeedsUpdate() && race != nullptr) {
        Util::FillComboWithTable(mSpeedType, kTableInfoSpeed, 0, INT_MAX, FCString("ID"), FCString());
        Util::FillComboWithTable(mSpeedMod, kTableTypesSpeed, 0, INT_MAX, FCString("ID"), FCString());
        mSpeedValue->setRange(0, 999);
        mSpeedValue->setValue(20);
        FillSpeedList();
        // Type states and the manoeuvre state both depend on the freshly filled combos, so they
        // follow the fills.
        UpdateSpeedTypeStates();
        UpdateManeuverState();
        SetNeedsUpdate(false);
    }
    // Runs on every call, even when nothing was refilled, so the buttons match the list and the
    // combo.
    UpdateActionButtons();
}

int RaceSpeedFrame::GetHelpId() { return DHelp::GetFrameHelpId(27); }

void RaceSpeedFrame::FillSpeedList()
{
    mToList->clear();
    if (mRace == nullptr)
        return;
    // Each row goes after the previous one, in the race's array order; null entries in the array
    // are skipped.
    QTreeWidgetItem* after = nullptr;
    FCPointerArray<DChosenSpeed>& speeds = mRace->GetSpeedArray();
    for (int i = 0; i < speeds.GetSize(); ++i)
        if (DChosenSpeed* speed = speeds.GetAt(i))
            after = AddSpeedRow(speed, after);
}

UIListViewItem* RaceSpeedFrame::AddSpeedRow(DChosenSpeed* speed, QTreeWidgetItem* after)
{
    auto* row = new UIListViewItem(mToList, after);
    // The row keeps the speed's type id, which RemoveSelection hands to the race to remove that
    // speed.
    row->SetData(speed->GetSpeedId());
    DSpeedTypeInfo type;
    // If the database has no record for the id, the column stays blank rather than failing.
    if (DDatabase::GetInfo(kTableInfoSpeed, speed->GetSpeedId(), &type))
        row->setText(0, QString(type.GetSpeedTypeName()));
    DSpeedModTypeInfo maneuver;
    if (DDatabase::GetInfo(kTableTypesSpeed, speed->GetSpeedModId(), &maneuver))
        row->setText(1, QString(maneuver.GetSpeedModTypeName()));
    row->setText(2, QString::number(speed->GetSpeedValue()));
    row->setTextAlignment(2, Qt::AlignCenter);
    return row;
}

void RaceSpeedFrame::UpdateSpeedTypeStates()
{
    if (mRace == nullptr)
        return;
    QListWidget* list = Util::ListBox(mSpeedType);
    bool changed = false;
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        // A row gets state 1 when the race already has a speed of that type. Example: a race
        // holding types 1 and 4 disables those two rows; after type 4 is removed, its row returns
        // to 0.
        const int state = mRace->GetSpeedPointer(Util::GetRowData(item)) != nullptr ? 1 : 0;
        if (TypeState(item) != state) {
            SetTypeState(item, state);
            changed = true;
        }
    }
    // The combo is repainted only when at least one row changed state.
    if (changed)
        mSpeedType->update();
}

void RaceSpeedFrame::UpdateManeuverState()
{
    if (Util::GetCurrentItemData(mSpeedType) == DSpeedTypeInfo::kSpeedFly) {
        mSpeedMod->setEnabled(true);
    } else {
        mSpeedMod->setEnabled(false);
        // Leaving flying resets the manoeuvre to kNoManeuver, so a stale flying manoeuvre is not
        // stored with another type.
        Util::SetCurrentItemWithData(mSpeedMod, kNoManeuver);
    }
}

void RaceSpeedFrame::UpdateActionButtons()
{
    // With no current index the item lookup yields null, and Add stays off.
    QListWidgetItem* current = Util::ListBox(mSpeedType)->item(mSpeedType->currentIndex());
    mAddButton->setEnabled(current != nullptr && TypeState(current) == 0);
    mRemoveButton->setEnabled(!mToList->selectedItems().isEmpty());
    mClearAllButton->setEnabled(mToList->topLevelItemCount() > 0);
}

void RaceSpeedFrame::AddSelection()
{
    QListWidgetItem* type = Util::ListBox(mSpeedType)->item(mSpeedType->currentIndex());
    // A type the race has already is never added twice.
    if (type == nullptr || mSpeedMod->currentIndex() < 0 || mRace == nullptr || TypeState(type) != 0)
        return;
    FCRef<DChosenSpeed> speed(new DChosenSpeed);
    speed->SetSpeedId(Util::GetRowData(type));
    // The type is marked used at once, so the UpdateActionButtons call in PerformAction disables
    // Add for it.
    SetTypeState(type, 1);
    mSpeedType->update();
    speed->SetSpeedModId(Util::GetCurrentItemData(mSpeedMod));
    // A typed value counts even when it was not confirmed.
    mSpeedValue->interpretText();
    speed->SetSpeedValue(mSpeedValue->value());
    mRace->AddSpeed(speed.get());
    // The new row is appended after the list's last row.
    AddSpeedRow(speed.get(), Util::GetLastItem(mToList));
}

void RaceSpeedFrame::RemoveSelection()
{
    const QList<QTreeWidgetItem*> selected = mToList->selectedItems();
    // Only the first selected row is removed.
    auto* row = selected.isEmpty() ? nullptr : dynamic_cast<UIListViewItem*>(selected.first());
    if (row == nullptr || mRace == nullptr)
        return;
    mRace->RemoveSpeed(row->GetData());
    delete row;
    // Recomputing states re-enables the removed type in the type combo.
    UpdateSpeedTypeStates();
}

void RaceSpeedFrame::RemoveAll()
{
    // The list is cleared even without a race; recomputing then re-enables every type the race no
    // longer holds.
    mToList->clear();
    if (mRace != nullptr)
        mRace->RemoveAllSpeeds();
    UpdateSpeedTypeStates();
}

void RaceSpeedFrame::PerformAction(int id)
{
    // The ids are the ones RaceSpeedFrameBase gives the buttons in its button group. dataChanged
    // is emitted for any id, whether or not the action changed the race.
    if (id == 0)
        AddSelection();
    else if (id == 1)
        RemoveSelection();
    else if (id == 2)
        RemoveAll();
    UpdateActionButtons();
    emit dataChanged();
}

void RaceSpeedFrame::ToItemSelected(QTreeWidgetItem*) { UpdateActionButtons(); }

void RaceSpeedFrame::SpeedTypeChanged(int)
{
    UpdateActionButtons();
    UpdateManeuverState();
}
