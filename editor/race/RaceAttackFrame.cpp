/*
 * Builds the race's natural attacks page. Attacks sit in offense groups, shown as a tree with one
 * top-level row per group and a child row per attack. mGroupRows maps each group index to its tree
 * row, and FillAttackList rebuilds both the tree and the map from the race. Add builds a
 * DAttackInfo from the inputs and puts it in the chosen group. Remove takes the selected attack
 * out of its group and, if the race still has it, out of the race. Clear All empties the groups
 * and the attacks. After every action, the group spin box range and the buttons are updated and
 * dataChanged is emitted.
 */
#include "editor/race/RaceAttackFrame.h"

#include "core/character/DRace.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/Util.h"
#include "core/database/DDatabaseTables.h"
#include "editor/race/RaceWindowFrame.h"
#include "core/records/DAttackInfo.h"
#include "core/records/DOffenseGroup.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHelp.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <climits>

namespace {

RaceFrame* MakeAttackPage(QWidget* parent) { return new RaceAttackFrame(parent); }

// Registers the page's factory with RacePages while this file's statics initialise.
const bool gAttackRegistered = RacePages::Register(RacePages::kNaturalAttacks, &MakeAttackPage);

// The highest group number the group spin box offers.
constexpr int kMaxGroups = 8;
// A natural attack, and the first natural attack of its group.
constexpr unsigned kNewAttackFlags = 1025;
constexpr int kDefaultDie = 6;

} // namespace

RaceAttackFrame::RaceAttackFrame(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : RaceAttackFrameBase(parent, name, flags)
{
    Q_UNUSED(gAttackRegistered);
    mToList->setSortingEnabled(false);
    mToList->setAllColumnsShowFocus(true);
    // Root decoration shows expand arrows on the group rows.
    mToList->setRootIsDecorated(true);
    connect(mActionButtonGroup, &QButtonGroup::idClicked, this, &RaceAttackFrame::PerformAction);
    connect(mToList, &QTreeWidget::itemSelectionChanged, this, [this] { ToItemSelected(mToList->currentItem()); });
}

void RaceAttackFrame::SetRace(DRace* race)
{
    RaceFrame::SetRace(race);
    if (NeedsUpdate() && race != nullptr) {
        mAttackCount->setRange(1, 100);
        mAttackCount->setValue(1);
        Util::FillComboBoxWithGuidTable(mAttackType, kTableTypesRaceAttack, true);
        Util::FillComboWithTable(mAttackRangeType, kTableTypesWeaponRange, 0, INT_MAX, FCString("ID"), FCString());
        mDamageDieCount->setValue(1);
        Util::FillComboWithTable(mDamageDieType, kTableTypesDice, 1, 12, FCString("ID"), FCString());
        Util::SetCurrentItemWithData(mDamageDieType, kDefaultDie);
        FillAttackList();
        // The range comes from the group count FillAttackList has just loaded, and it is set
        // before the spin box value.
        UpdateGroupRange();
        mGroup->setValue(1);
        SetNeedsUpdate(false);
    }
    UpdateButtons();
}

int RaceAttackFrame::GetHelpId() { return DHelp::GetFrameHelpId(35); }

void RaceAttackFrame::FillAttackList()
{
    mToList->clear();
    mGroupRows.clear();
    if (mRace == nullptr)
        return;
    FCPointerArray<DOffenseGroup>& groups = mRace->GetOffenseGroupArray();
    // qMax keeps a negative group count from becoming a huge size_t.
    mGroupRows.assign(size_t(qMax(0, groups.GetSize())), nullptr);
    for (int i = 0; i < groups.GetSize(); ++i) {
        // A group row is created before the null check, so every group index gets a row, even when
        // its group is null.
        AttackItem* groupRow = GetGroupRow(i, true);
        DOffenseGroup* group = groups.GetAt(i);
        if (group == nullptr || groupRow == nullptr)
            continue;
        // Each attack row goes in after the one before, which keeps the group's entry order. The
        // first goes in with no predecessor.
        QTreeWidgetItem* after = nullptr;
        for (int j = 0; j < group->GetOffenseItemCount(); ++j)
            if (DOffenseItem* entry = group->GetOffenseItem(j))
                after = AddAttackRow(entry, groupRow, after);
    }
}

AttackItem* RaceAttackFrame::GetGroupRow(int group, bool create)
{
    // Returns null for a negative group. For a group beyond the map it returns null unless create
    // is set, in which case the map grows to hold the group.
    if (group < 0)
        return nullptr;
    if (size_t(group) >= mGroupRows.size()) {
        if (!create)
            return nullptr;
        mGroupRows.resize(size_t(group) + 1, nullptr);
    }
    if (mGroupRows[size_t(group)] == nullptr && create) {
        // After the nearest group row of a lower number, else first.
        AttackItem* before = nullptr;
        for (int i = group - 1; i >= 0 && before == nullptr; --i)
            before = mGroupRows[size_t(i)];
        auto* row = new AttackItem(mToList, before);
        row->SetGroup(group);
        // Groups are stored from 0 but shown from 1. The group spin box is 1-based too, and
        // PerformAction subtracts 1.
        row->setText(0, tr("Group %1").arg(group + 1));
        row->setExpanded(true);
        mGroupRows[size_t(group)] = row;
    }
    return mGroupRows[size_t(group)];
}

AttackItem* RaceAttackFrame::AddAttackRow(DOffenseItem* entry, AttackItem* groupRow, QTreeWidgetItem* after)
{
    // The race can return null here when the entry names an attack it no longer has.
    DAttackInfo* attack = mRace->GetAttack(entry->GetOffenseId());
    auto* row = new AttackItem(groupRow, after);
    row->SetAttackInfo(attack);
    // The row keeps its group so that Remove can take the attack out of the right group.
    row->SetGroup(groupRow->GetGroup());
    // The offense id is stored on the row so that a missing attack can still be removed by id.
    row->SetData(entry->GetOffenseId());
    if (attack != nullptr) {
        row->setText(0, QString(attack->GetAttackDescription()));
        row->setText(1, QString(attack->GetAttackRangeDescription()));
        row->setText(2, QString(DHandBook::BuildDieString(float(attack->GetDamageDieCount()), attack->GetDamageDieId())));
    } else {
        // An entry of a file whose attack is gone: shown, and removable, rather than followed.
        row->setText(0, tr("Missing attack %1").arg(entry->GetOffenseId()));
        QFont font = row->font(0);
        font.setItalic(true);
        row->setFont(0, font);
    }
    row->setText(3, QString(entry->GetOrderDescription()));
    return row;
}

void RaceAttackFrame::UpdateGroupRange()
{
    // The spin box allows one group more than exist, capped at kMaxGroups. For example, 3 groups
    // give 1–4, 8 or more give 1–8, and none gives 1–1.
    const int groups = mRace != nullptr ? mRace->GetOffenseGroupArray().GetSize() : 0;
    const int most = qMin(groups + 1, kMaxGroups);
    mGroup->setRange(1, most);
    if (mGroup->value() > most)
        mGroup->setValue(most);
}

void RaceAttackFrame::UpdateButtons()
{
    const QList<QTreeWidgetItem*> selected = mToList->selectedItems();
    mAddButton->setEnabled(true);
    // Attack rows, not group rows, can be removed.
    mRemoveButton->setEnabled(!selected.isEmpty() && selected.first()->parent() != nullptr);
    mClearAllButton->setEnabled(mToList->topLevelItemCount() > 0);
}

void RaceAttackFrame::PerformAction(int id)
{
    if (mRace != nullptr) {
        if (id == 0) {
            // Combos with no selection pass -1 for the range type and the die.
            FCRef<DAttackInfo> attack(new DAttackInfo);
            attack->SetOffenseCount(mAttackCount->value());
            attack->SetItemGuid(Util::GetCurrentItemGuid(mAttackType));
            attack->SetRangeType(
                DWeaponRangeType(mAttackRangeType->currentIndex() >= 0 ? Util::GetCurrentItemData(mAttackRangeType) : -1));
            attack->SetAttackRangeIsTouch(mTouch->isChecked());
            attack->SetDamageDieCount(mDamageDieCount->value());
            attack->SetDamageDieId(mDamageDieType->currentIndex() >= 0 ? Util::GetCurrentItemData(mDamageDieType) : -1);
            mRace->AddAttack(attack.get(), -1);
            // The attack's item id is read after AddAttack. The new attack joins the zero-based
            // group chosen in the spin box.
            mRace->AddOffenseToGroup(DOffenseItem::kOffenseAttack, attack->GetItemId(), kNewAttackFlags, mGroup->value() - 1);
            FillAttackList();
        } else if (id == 1) {
            const QList<QTreeWidgetItem*> selected = mToList->selectedItems();
            auto* row = selected.isEmpty() ? nullptr : dynamic_cast<AttackItem*>(selected.first());
            if (row != nullptr && row->parent() != nullptr) {
                // Uses the attack's item id when the row has its attack, and otherwise the offense
                // id stored on the row.
                const int attackId = row->GetAttackInfo() != nullptr ? row->GetAttackInfo()->GetItemId() : row->GetData();
                mRace->RemoveAttackFromGroup(attackId, row->GetGroup());
                // RemoveAttack runs only if the race still has the attack.
                if (mRace->GetAttack(attackId) != nullptr)
                    mRace->RemoveAttack(attackId);
                FillAttackList();
            }
        } else if (id == 2) {
            mToList->clear();
            // The map is emptied with the tree, because clear() deletes the rows. Without this,
            // GetGroupRow would return deleted rows.
            mGroupRows.clear();
            mRace->RemoveAllOffenseGroups();
            mRace->RemoveAllAttacks();
        }
    }
    // Runs after every action, so the group spin box follows the group count, for example back to
    // 1–1 after Clear All.
    UpdateGroupRange();
    UpdateButtons();
    emit dataChanged();
}

void RaceAttackFrame::ToItemSelected(QTreeWidgetItem*) { UpdateButtons(); }
