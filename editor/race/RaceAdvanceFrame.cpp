/*
 * Builds the advancement page of the race window, which is registered with RacePages when the
 * file's statics initialise. It edits the race's advancement rows and the class the race advances
 * in. SetRace refills the widgets only while the page needs an update. The button group's ids 0, 1
 * and 2 add, remove and clear rows. Each of those actions ends in UpdateAdvanceList, which closes
 * gaps between rows, refills the list and sets the next From. Every action, and every class
 * change, emits dataChanged.
 */
#include "editor/race/RaceAdvanceFrame.h"

#include "System/UIListItems.h"
#include "core/character/DRace.h"
#include "core/character/DRaceAdvance.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "editor/race/RaceWindowFrame.h"
#include "core/rules/DHelp.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <climits>
#include <cmath>

namespace {

RaceFrame* MakeAdvancePage(QWidget* parent) { return new RaceAdvanceFrame(parent); }

const bool gRegistered = RacePages::Register(RacePages::kAdvancement, &MakeAdvancePage);

// Classes a monster advances in.
constexpr int kAdvanceClassType = 6;

} // namespace

RaceAdvanceFrame::RaceAdvanceFrame(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : RaceAdvanceFrameBase(parent, name, flags)
{
    // Refers to the registration flag so that it counts as used.
    Q_UNUSED(gRegistered);
    mToList->setSortingEnabled(false);
    mToList->setAllColumnsShowFocus(true);
    connect(mActionButtonGroup, &QButtonGroup::idClicked, this, &RaceAdvanceFrame::PerformAction);
    connect(mToList, &QTreeWidget::itemSelectionChanged, this, [this] { ToItemSelected(mToList->currentItem()); });
    connect(mAdvanceClass, qOverload<int>(&QComboBox::activated), this, &RaceAdvanceFrame::AdvanceClassChanged);
}

void RaceAdvanceFrame::SetRace(DRace* race)
{
    RaceFrame::SetRace(race);
    if (NeedsUpdate() && race != nullptr) {
        // Refills the size combo from the size table, with each item's data taken from its ID
        // column.
        Util::FillComboWithTable(mNewSize, kTableInfoSize, 0, INT_MAX, FCString("ID"), FCString());
        // A creature usually grows as it advances: one size above its own.
        if (Util::SetCurrentItemWithData(mNewSize, race->GetSizeId() + 1) < 0)
            Util::SetCurrentItemWithData(mNewSize, race->GetSizeId());
        UpdateAdvanceList();
        FillAdvanceClasses();
        // This has to come after FillAdvanceClasses, so that the race's class already has an item
        // to select.
        Util::SetCurrentItemWithGuid(mAdvanceClass, race->GetAdvanceClass());
        SetNeedsUpdate(false);
    }
    UpdateButtons();
}

int RaceAdvanceFrame::GetHelpId() { return DHelp::GetFrameHelpId(34); }

void RaceAdvanceFrame::FillAdvanceClasses()
{
    const FCString query = FCString(QStringLiteral("SELECT [Guid],[Name] FROM %1 WHERE ([ClassType]=%2)%3 ORDER BY [Name]")
                                        .arg(QString(DDatabase::GetTableName(kTableInfoClass)))
                                        .arg(kAdvanceClassType)
                                        .arg(QString(DDatabase::MakeSourceFilter(kTableInfoClass, false, FCString()))));
    mAdvanceClass->clear();
    Util::FillComboBoxWithGuidQuery(mAdvanceClass, query, true, FCString("Name"), FCString("Guid"));
    // When the query gives no item with a null guid, a "None" item is put first and selected.
    // SetRace then moves the selection to the race's own class if one is set.
    if (Util::GetIndexOfItemWithGuid(mAdvanceClass, QUuid()) < 0) {
        auto* none = new UIListBoxGuidItem(tr("None"));
        none->SetGuid(QUuid());
        Util::ListBox(mAdvanceClass)->insertItem(0, none);
        mAdvanceClass->setCurrentIndex(0);
    }
}

void RaceAdvanceFrame::UpdateAdvanceList()
{
    if (mRace == nullptr)
        return;
    // Each row after the first starts one above the previous row's maximum, and its maximum is
    // raised to at least that start. The first row's minimum is left alone. Example: rows 1–3, 2–2
    // and 7–9 become 1–3, 4–4 and 5–9, highest ends at 9, and the next From is 10.
    int highest = -1;
    FCPointerArray<DRaceAdvance>& rows = mRace->GetAdvanceArray();
    for (int i = 0; i < rows.GetSize(); ++i) {
        DRaceAdvance* row = rows.GetAt(i);
        if (row == nullptr)
            continue;
        if (highest >= 0)
            row->SetMinHitDie(highest + 1);
        if (row->GetMaxHitDie() < highest + 1)
            row->SetMaxHitDie(highest + 1);
        highest = row->GetMaxHitDie();
    }
    Util::FillAdvancementList(mRace, mToList);
    // With no rows, the next row follows the race's whole hit dice. A count of 2.5 truncates to 2,
    // so the next From is 3. Any count below 1 gives 0, so the next From is 1.
    if (highest < 0) {
        const float hitDice = mRace->GetHitDieCount();
        highest = hitDice >= 1.0f ? int(std::trunc(double(hitDice))) : 0;
    }
    SetNextFrom(highest);
}

void RaceAdvanceFrame::SetNextFrom(int highest)
{
    mNewFrom->setText(QString::number(highest + 1));
    // The range keeps To at or above From, and 9999 matches the spin box maximum set in the form.
    mNewTo->setRange(highest + 1, 9999);
    if (mNewTo->value() < highest + 1)
        mNewTo->setValue(highest + 1);
}

void RaceAdvanceFrame::UpdateButtons()
{
    // Add stays enabled even with no race. PerformAction then does nothing to data, but it still
    // emits dataChanged.
    mAddButton->setEnabled(true);
    mRemoveButton->setEnabled(!mToList->selectedItems().isEmpty());
    mClearAllButton->setEnabled(mToList->topLevelItemCount() > 0);
}

void RaceAdvanceFrame::PerformAction(int id)
{
    if (mRace != nullptr) {
        if (id == 0) {
            // A number being typed counts.
            mNewTo->interpretText();
            const int from = mNewFrom->text().toInt();
            const int to = mNewTo->value();
            // -1 is passed as the size when no size item is selected.
            const int size = mNewSize->currentIndex() >= 0 ? Util::GetCurrentItemData(mNewSize) : -1;
            FCRef<DRaceAdvance> row(new DRaceAdvance(from, to, size));
            mRace->AddAdvance(row.get());
            UpdateAdvanceList();
        } else if (id == 1) {
            const QList<QTreeWidgetItem*> selected = mToList->selectedItems();
            auto* row = selected.isEmpty() ? nullptr : dynamic_cast<UIListViewItem*>(selected.first());
            if (row != nullptr) {
                // The list row's position is used as the index into the advance array. Sorting is
                // turned off in the constructor, so header clicks cannot reorder the rows away
                // from that index.
                const int index = Util::GetIndexOfItem(mToList, row);
                if (index >= 0 && index < mRace->GetAdvanceArray().GetSize())
                    mRace->RemoveAdvance(index);
                UpdateAdvanceList();
            }
        } else if (id == 2) {
            mToList->clear();
            mRace->RemoveAllAdvances();
            UpdateAdvanceList();
        }
    }
    // Runs after every action, and also when there is no race.
    UpdateButtons();
    emit dataChanged();
}

void RaceAdvanceFrame::ToItemSelected(QTreeWidgetItem*) { UpdateButtons(); }

void RaceAdvanceFrame::AdvanceClassChanged(int)
{
    if (mRace == nullptr)
        return;
    mRace->SetAdvanceClass(Util::GetCurrentItemGuid(mAdvanceClass));
    emit dataChanged();
}
