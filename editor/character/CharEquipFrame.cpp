/*
 * Builds the character editor's equipment page and registers it with CharPages under kEquip during
 * static initialisation. The left list (mFromList) shows what the character owns, filtered by the
 * item type in mCombo1 and, for weapons, by the range in mCombo2 and the use in mHands. The right
 * list (mToList) shows what is equipped: offense groups with their entries when IsAttackType()
 * holds, worn armor and shields, or worn magic items. Each edit goes to DCharacter or DHandBook,
 * then the page runs FillToList, UpdateFromListStates (which greys rows that CanEquipIn rejects
 * for the group in mGroup) and UpdateButtons. The shared state in mItemType, mSubType, mHandsFlags
 * and mUseFilter must be set before the lists are filled.
 */
#include "editor/character/CharEquipFrame.h"
#include "editor/common/FormParts.h"

#include "editor/character/CharPages.h"
#include "core/character/DCharacter.h"
#include "core/character/DChosenItem.h"
#include "editor/common/ContentColumns.h"
#include "editor/common/Details.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/EntryWidths.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/records/DAttackInfo.h"
#include "core/records/DOffenseGroup.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DWeaponInfo.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHelp.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>

#include <climits>
#include <vector>

namespace {

// The factory CharPages calls to create this page. It is registered through the initialiser of
// gEquipRegistered below, before any page is asked for.
CharFrame* MakeEquipPage(QWidget* parent) { return new CharEquipFrame(parent); }
const bool gEquipRegistered = CharPages::Register(CharPages::kEquip, &MakeEquipPage);

// Flag bits that EquipSelected, FillToList and ToggleMonk OR into or test on DOffenseItem flags.
// They sit beside the named DOffenseItem flags.
constexpr unsigned kOffenseLight = 2048;
constexpr unsigned kOffenseFlurry = 8192;
constexpr unsigned kOffenseDouble = 4;
// Tested with HasItemFlag in FillFromList, where it keeps an item out of the weapon list when no
// range is chosen.
constexpr unsigned kItemThrownCopy = 256;
// Marks the first and last entry rows of an offense group. UpdateButtons reads these marks to
// disable Up on the first entry and Down on the last. A group with one entry gets both.
constexpr unsigned kRowFirst = 1;
constexpr unsigned kRowLast = 2;
// Handed unchanged to the Details dialog in ShowDetails.
constexpr int kDialogFlags = 432;

// Formats with up to six significant digits, so 2.5 becomes "2.5 lb." and 10.0 becomes "10 lb.".
QString WeightText(float weight) { return QString::number(double(weight), 'g', 6) + QStringLiteral(" lb."); }

// Uses the selection rather than the current item. It returns the first selected row, or null when
// nothing is selected.
QTreeWidgetItem* EquipSelectedRow(QTreeWidget* view)
{
    const QList<QTreeWidgetItem*> selected = view->selectedItems();
    return selected.isEmpty() ? nullptr : selected.constFirst();
}

// Rows that are not UIItemBase count as unusable. Otherwise a row is usable unless its state
// carries StateUnusable.
bool Usable(QTreeWidgetItem* row)
{
    auto* base = dynamic_cast<UIItemBase*>(row);
    return base != nullptr && (base->GetItemState() & UIItemBase::StateUnusable) == 0;
}

// Returns -1 for rows that are not UIItemBase. That value never equals the 1 that FillFromList and
// FillToList give to the rows that can be acted on.
int DataOf(QTreeWidgetItem* row)
{
    auto* base = dynamic_cast<UIItemBase*>(row);
    return base != nullptr ? base->GetData() : -1;
}

// A shield other than a buckler takes the hand it is strapped to.
bool ShieldTakesAHand(const DChosenItem* item)
{
    const DItemInfo* base = item != nullptr ? const_cast<DChosenItem*>(item)->GetBaseItemInfo() : nullptr;
    return base != nullptr && base->GetItemType() == kItemShield && base->GetItemGuid() != kShieldBuckler;
}

// Checks slots 1 and 2. An empty slot passes null to ShieldTakesAHand, which then returns false,
// so a character with no shields gives false.
bool WearsShieldInHand(const DCharacter* character)
{
    // Slots 1 and 2 hold the shields.
    for (int slot = 1; slot <= 2; ++slot)
        if (ShieldTakesAHand(character->GetEquipment(slot)))
            return true;
    return false;
}

// A weapon held in both hands, or a double weapon, in any attack group.
bool HoldsWeaponInBothHands(DCharacter* character)
{
    // Scans every entry of every non-null group. It stops at the first weapon entry carrying
    // either flag, so one such entry in any group is enough.
    FCPointerArray<DOffenseGroup>& groups = character->GetOffenseGroupArray();
    for (int g = 0; g < groups.GetSize(); ++g) {
        DOffenseGroup* group = groups.GetAt(g);
        if (group == nullptr)
            continue;
        FCArray<DOffenseItem>& entries = group->GetOffenseItemArray();
        for (int e = 0; e < entries.GetSize(); ++e)
            if (entries.GetAt(e).GetOffenseType() == DOffenseItem::kOffenseWeapon &&
                entries.GetAt(e).HasOffenseFlag(DOffenseItem::kFlagTwoHands | DOffenseItem::kFlagDouble))
                return true;
    }
    return false;
}

// Only when SetItemState reports a change is the viewport repainted and the new state copied down
// to the row's child rows. Unchanged rows cost nothing.
void SetState(QTreeWidget* view, UIListViewItem* row, bool usable)
{
    if (row->SetItemState(usable ? 0 : UIItemBase::StateUnusable)) {
        view->viewport()->update();
        Util::SetChildItemStates(view, row, row->GetItemState());
    }
}

} // namespace

CharEquipFrame::CharEquipFrame(QWidget* parent, const char* name, Qt::WindowFlags flags) : CharEquipFrameBase(parent, name, flags)
{
    // Refers to the registration flag, which this file uses nowhere else.
    Q_UNUSED(gEquipRegistered);
    // Whole item names; the other columns take only what their texts need. The equipped list
    // shows every column of its rows (hands, range, attack, damage, ...) without scrolling.
    ContentColumns::NamesFirst(mFromList);
    ContentColumns::NamesFirstWhole(mToList);
    // Keeps each filter combo as wide as its longest entry.
    for (QComboBox* combo : {mCombo1, mCombo2, mHands})
        KeepWidthToEntries(combo);
    connect(mCombo1, &QComboBox::activated, this, &CharEquipFrame::ItemTypeChanged);
    connect(mCombo2, &QComboBox::activated, this, &CharEquipFrame::ItemSubTypeChanged);
    // Both the current-item and the selection signals go to FromItemSelected. The buttons and help
    // follow either a keyboard move or a mouse selection, even when one of the two signals does
    // not fire.
    connect(mFromList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { FromItemSelected(current); });
    connect(mFromList, &QTreeWidget::itemSelectionChanged, this, [this] { FromItemSelected(EquipSelectedRow(mFromList)); });
    connect(mActionButtonGroup, &QButtonGroup::idClicked, this, &CharEquipFrame::PerformAction);
    connect(mToList, &QTreeWidget::itemSelectionChanged, this, [this] { ToItemSelected(EquipSelectedRow(mToList)); });
    connect(mHands, &QComboBox::activated, this, &CharEquipFrame::HandsChanged);
    connect(mGroup, &QSpinBox::valueChanged, this, &CharEquipFrame::GroupChanged);
    connect(mDetailsButton, &QPushButton::clicked, this, &CharEquipFrame::ShowDetails);
    connect(mUpGroup, &QToolButton::clicked, this, &CharEquipFrame::MoveItemUp);
    connect(mDownGroup, &QToolButton::clicked, this, &CharEquipFrame::MoveItemDown);
    // Clicks call the help functions directly. Clicking a row that is already selected, which
    // sends no selection signal, still shows its help.
    connect(mFromList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) { FromItemHelp(row); });
    connect(mToList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) { ToItemHelp(row); });
    connect(mUseAsMonk, &QCheckBox::toggled, this, &CharEquipFrame::ToggleMonk);

    // These header alignments match the cell alignments FillFromList gives each row: cost and
    // weight right, size centred.
    mFromList->setHeaderLabels({tr("Name"), tr("Cost"), tr("Weight"), tr("Size")});
    mFromList->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    mFromList->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    mFromList->headerItem()->setTextAlignment(3, Qt::AlignHCenter | Qt::AlignVCenter);
    mFromList->setRootIsDecorated(true);
    mToList->setAllColumnsShowFocus(true);
    mUseAsMonk->setText(tr("Flurry of &Blows"));
}

CharEquipFrame::~CharEquipFrame() = default;

int CharEquipFrame::GetHelpId() { return ItemPageHelp::Topic(mCharacter, 8, 50); }

void CharEquipFrame::ClearHelpText() { mItemHelp.Refresh(mHelpBrowser); }

// Rebuilds the combos and resets the group spin box only when the page is marked stale, such as
// after a kChangeEverything. Otherwise only the lists and buttons are refreshed, so the user's
// filter choices survive. Either way the Flurry box is cleared and disabled until ToItemHelp finds
// an unarmed strike.
void CharEquipFrame::SetCharacter(DCharacter* character)
{
    CharFrame::SetCharacter(character);
    if (mCharacter == nullptr)
        return;
    if (NeedsUpdate()) {
        FillItemTypeCombo();
        FillSubTypeCombo();
        FillFromList();
        UpdateFromListStates();
        FillToList();
        {
            // The block keeps setValue from running GroupChanged before FillToList and
            // UpdateGroupControls have set up the new character's groups.
            const QSignalBlocker block(mGroup);
            mGroup->setValue(1);
        }
        UpdateGroupControls();
        // Copies the hands combo's current use into mHandsFlags and mUseFilter, then refreshes the
        // row states and buttons.
        HandsChanged(mHands->currentIndex());
        SetNeedsUpdate(false);
    } else {
        FillFromList();
        UpdateFromListStates();
        FillToList();
        UpdateButtons();
    }
    {
        const QSignalBlocker block(mUseAsMonk);
        mUseAsMonk->setChecked(false);
    }
    mUseAsMonk->setEnabled(false);
    ClearHelpText();
}

void CharEquipFrame::HandleChanges()
{
    const DCharacter::Changes flags = GetChangeFlags();
    if (flags.testAnyFlag(DCharacter::kChangeEverything)) {
        // The groups and items may be others now: rebuild before anything is used.
        ClearChangeFlags();
        SetNeedsUpdate(true);
        if (!isHidden() && mCharacter != nullptr)
            SetCharacter(mCharacter);
        return;
    }
    // Strength, dexterity and feats feed attack and damage values. Only in attack view are
    // encumbrance recomputed and the attack and damage cells rewritten, without rebuilding the
    // tree, so the selection is kept.
    if (mCharacter != nullptr &&
        flags.testAnyFlags(DCharacter::kChangeStrength | DCharacter::kChangeDexterity | DCharacter::kChangeFeats) &&
        IsAttackType()) {
        DHandBook::ComputeAndSetCharacterEncumberance(mCharacter);
        RefreshAttackCells();
    }
    ClearChangeFlags();
}

// ---- Filters ----

void CharEquipFrame::FillItemTypeCombo()
{
    // Reselects the stored mItemType after the refill, so rebuilding the combo does not change the
    // filter.
    Util::FillComboWithTable(mCombo1, kTableTypesEquipItem, 0, INT_MAX, FCString("ItemType"), FCString());
    Util::SetCurrentItemWithData(mCombo1, mItemType);
}

// Range and hands filters apply only to weapons, so both combos are hidden for other types.
// mCombo2 is filled only the first time, while it is empty, and it keeps its choice afterwards.
// mSubType is read even when the combo is hidden.
void CharEquipFrame::FillSubTypeCombo()
{
    if (mItemType == kItemWeapon) {
        if (mCombo2->count() == 0)
            Util::FillComboWithTable(mCombo2, kTableTypesWeaponRangeItem, 0, INT_MAX, FCString("RangeFlags"), FCString());
        mCombo2->show();
        FillHandsCombo();
        mHands->show();
    } else {
        mCombo2->hide();
        mHands->hide();
    }
    mSubType = Util::GetCurrentItemData(mCombo2);
}

void CharEquipFrame::FillHandsCombo()
{
    // The previous use is read before the refill. It is restored only when it was positive, so a
    // refill keeps the user's choice.
    const int current = Util::GetCurrentItemData(mHands);
    Util::FillComboWithTable(mHands, kTableTypesWeaponUseItem, 1, 4, FCString("ID"), FCString());
    if (current > 0)
        Util::SetCurrentItemWithData(mHands, current);
}

void CharEquipFrame::ItemTypeChanged(int)
{
    // Acts only when the data really changes, because every step below rebuilds a whole list. The
    // order matters: the sub-type and hands state must be set before FillFromList and CanEquipIn
    // read them.
    const int type = Util::GetCurrentItemData(mCombo1);
    if (type == mItemType)
        return;
    mItemType = type;
    FillSubTypeCombo();
    FillFromList();
    UpdateFromListStates();
    FillToList();
    UpdateGroupControls();
    HandsChanged(mHands->currentIndex());
}

void CharEquipFrame::ItemSubTypeChanged(int)
{
    // The range filter affects only which owned weapons are listed, so the equipped list is left
    // alone.
    const int type = Util::GetCurrentItemData(mCombo2);
    if (type == mSubType)
        return;
    mSubType = type;
    FillFromList();
    UpdateFromListStates();
}

// Does nothing for non-weapon views except update the buttons. A non-positive use leaves the last
// stored flags in place.
void CharEquipFrame::HandsChanged(int)
{
    if (mItemType == kItemWeapon) {
        const int use = Util::GetCurrentItemData(mHands);
        if (use > 0) {
            // mHandsFlags becomes the offense flags of the next weapon equipped. mUseFilter is the
            // mask CanEquipIn tests against the character's allowed uses. Both come from the same
            // combo data, so the two always agree.
            mHandsFlags = unsigned(use);
            mUseFilter = unsigned(use);
        }
        UpdateFromListStates();
    }
    UpdateButtons();
}

// The chosen group changes which rows CanEquipIn rejects for being in that group already.
void CharEquipFrame::GroupChanged(int)
{
    UpdateFromListStates();
    UpdateButtons();
}

// ---- What the character owns ----

void CharEquipFrame::FillFromList()
{
    // Cleared first, so a null character leaves an empty list.
    mFromList->clear();
    if (mCharacter == nullptr)
        return;
    if (mItemType == kItemAttack) {
        // Attack view lists every DAttackInfo that GetNextAttack yields. Objects of any other type
        // are skipped.
        FCPointerMap<int, DAttackInfo>& attacks = mCharacter->GetAttackMap();
        Q_UNUSED(attacks);
        FCObject* object = nullptr;
        while (mCharacter->GetNextAttack(&object)) {
            auto* attack = dynamic_cast<DAttackInfo*>(object);
            if (attack == nullptr)
                continue;
            auto* row = new AttackItem(mFromList);
            // Data 1 marks a row that can be equipped. UpdateButtons enables Add only for usable
            // rows that carry it.
            row->SetData(1);
            row->SetAttackInfo(attack);
            row->setText(0, attack->GetAttackDescription());
        }
        return;
    }
    // The items are collected before any row is built. The filtering below and the calls that add
    // child rows then run after the walk of the item map has finished.
    std::vector<DChosenItem*> items;
    mCharacter->GetItemMap();
    DChosenItem* item = nullptr;
    while (mCharacter->GetNextItem(&item))
        if (item != nullptr && item->GetItemInfo() != nullptr)
            items.push_back(item);
    for (DChosenItem* each : items) {
        bool listed = false;
        switch (mItemType) {
        case kItemWeapon:
            if (each->GetIsBaseWeapon()) {
                auto* weapon = dynamic_cast<DWeaponInfo*>(each->GetBaseItemInfo());
                const int range = weapon != nullptr ? weapon->GetRangeType() : -1;
                // With sub-type 1 only weapons of range type 0 are listed, and with sub-type 2
                // only range type 1. Any other sub-type lists every weapon without the thrown-copy
                // flag, and the unarmed weapon always.
                if (mSubType == 1)
                    listed = range == 0;
                else if (mSubType == 2)
                    listed = range == 1;
                else
                    listed = !each->HasItemFlag(kItemThrownCopy) ||
                             (weapon != nullptr && weapon->GetItemGuid() == kWeaponUnarmed);
            }
            break;
        case kItemArmor: listed = each->GetIsBaseArmorOrShield(); break;
        case kItemMagic: listed = each->GetIsBaseMagic(); break;
        default: break;
        }
        if (!listed)
            continue;
        auto* row = new InventoryItem(mFromList);
        row->SetData(1);
        row->SetItem(each);
        row->setText(0, each->GetItemDescription());
        row->setText(1, each->GetCostDescription());
        row->setText(2, each->GetWeightDescription());
        auto* weapon = dynamic_cast<DWeaponInfo*>(each->GetBaseItemInfo());
        // Under the revised weapon-size rule the Size column shows the size of wielder the weapon
        // is made for. Otherwise it shows the item's own size description.
        row->setText(3, each->GetIsBaseWeapon() && weapon != nullptr && DDatabase::bUseRevisedWeaponSize
                            ? QString(DHandBook::BuildSizeTypeString(weapon->GetWielderSize()))
                            : QString(each->GetSizeDescription()));
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        row->setTextAlignment(3, Qt::AlignHCenter | Qt::AlignVCenter);
        // Adds child rows under the item. UpdateFromListStates copies each top-level row's state
        // down to them through SetState.
        each->AddSubItems(row, false);
        each->AddMagicSubItems(row, false);
    }
}

void CharEquipFrame::UpdateFromListStates()
{
    if (mCharacter == nullptr)
        return;
    // The spin box counts from 1, so value 1 reads group 0. The spin box's top value, one past the
    // last group, gives a null group. CanEquipIn then skips the already-in-group test.
    DOffenseGroup* group = mCharacter->GetOffenseGroup(mGroup->value() - 1);
    for (int i = 0; i < mFromList->topLevelItemCount(); ++i)
        if (auto* row = dynamic_cast<UIListViewItem*>(mFromList->topLevelItem(i)))
            SetState(mFromList, row, CanEquipIn(row, group));
    Util::UpdateSelectionStatus(mFromList);
}

// Returns whether the row may be equipped into group, where null means a new, empty group. Rows of
// unexpected types pass, except inventory rows with no DChosenItem. Attack rows pass unless the
// group already holds that attack. The group test applies only to attacks and weapons.
bool CharEquipFrame::CanEquipIn(QTreeWidgetItem* row, DOffenseGroup* group) const
{
    if (mItemType == kItemAttack) {
        auto* attack = dynamic_cast<AttackItem*>(row);
        return attack == nullptr || attack->GetAttackInfo() == nullptr || group == nullptr ||
               !group->HasOffenseItem(attack->GetAttackInfo()->GetItemId(), DOffenseItem::kOffenseAttack);
    }
    auto* inventory = dynamic_cast<InventoryItem*>(row);
    if (inventory == nullptr)
        return true;
    auto* item = dynamic_cast<DChosenItem*>(inventory->GetItem());
    if (item == nullptr)
        return false;
    if (mItemType == kItemWeapon) {
        auto* weapon = dynamic_cast<DWeaponInfo*>(item->GetBaseItemInfo());
        // The use filter must share at least one bit with the uses the handbook allows this
        // character for this weapon. For example, if the filter holds only the two-hands bit and
        // the weapon allows only one-handed use, the row is greyed.
        if (weapon == nullptr || (mUseFilter & DHandBook::GetCharacterWeaponUses(mCharacter, weapon, true)) == 0)
            return false;
        // Both hands on a weapon leave none for a shield (a buckler aside).
        if ((mUseFilter & (DOffenseItem::kFlagTwoHands | DOffenseItem::kFlagDouble)) != 0 && WearsShieldInHand(mCharacter))
            return false;
        return group == nullptr || !group->HasOffenseItem(item->GetItemId(), DOffenseItem::kOffenseWeapon);
    }
    if (mItemType == kItemArmor) {
        // Only items still carried, not ones already worn, can be equipped from here.
        if (item->GetItemLocation() != kLocationCarried)
            return false;
        // Body armor is allowed only while none is worn. A shield is allowed while at most one is
        // worn, so a character can hold two at most.
        if (item->GetBaseItemType() == kItemArmor)
            return mCharacter->GetArmorCount() <= 0;
        if (ShieldTakesAHand(item) && HoldsWeaponInBothHands(mCharacter))
            return false;
        return mCharacter->GetShieldCount() <= 1;
    }
    if (mItemType == kItemMagic)
        return item->GetItemLocation() == kLocationCarried && DHandBook::CanCharacterEquipMagicItem(mCharacter, item);
    return true;
}

// ---- What the character has equipped ----

void CharEquipFrame::FillToList()
{
    // Blocked so that clearing and refilling the list does not run ToItemSelected on rows being
    // deleted.
    const QSignalBlocker block(mToList);
    mToList->clear();
    if (mCharacter == nullptr)
        return;
    // The columns differ per view, so they are dropped and rebuilt on every fill.
    Util::RemoveAllColumns(mToList);
    auto setColumns = [this](const QStringList& titles, const QList<Qt::Alignment>& alignments) {
        mToList->setColumnCount(int(titles.size()));
        mToList->setHeaderLabels(titles);
        for (int column = 0; column < titles.size(); ++column)
            mToList->headerItem()->setTextAlignment(column, alignments.value(column) | Qt::AlignVCenter);
    };
    // Copies the header's alignment to each cell of a row. The header alignments must be set by
    // setColumns before rows are aligned.
    auto align = [this](QTreeWidgetItem* row) {
        for (int column = 0; column < mToList->columnCount(); ++column)
            row->setTextAlignment(column, Qt::Alignment(mToList->headerItem()->textAlignment(column)));
    };
    if (IsAttackType()) {
        const QStringList titles = {tr("Name"), tr("Order"),   tr("Use"),    tr("Range"), tr("Attack"), tr("Damage"),
                                    tr("Crit"), tr("Incrmnt"), tr("Weight"), tr("Size"),  tr("Type")};
        QList<Qt::Alignment> alignments;
        for (int column = 0; column < titles.size(); ++column)
            alignments.append(column == 0 ? Qt::AlignLeft : column == 8 ? Qt::AlignRight : Qt::AlignHCenter);
        setColumns(titles, alignments);
        mToList->setRootIsDecorated(true);
        // Sorting stays off so that group and entry rows keep the order of the character's arrays.
        // That order is what Up and Down change.
        mToList->setSortingEnabled(false);
        FCPointerArray<DOffenseGroup>& groups = mCharacter->GetOffenseGroupArray();
        OffenseItem* previousGroup = nullptr;
        for (int g = 0; g < groups.GetSize(); ++g) {
            DOffenseGroup* group = groups.GetAt(g);
            if (group == nullptr)
                continue;
            // Each row is inserted after the previous one so the tree order follows the array.
            // Null groups are skipped, but the label and stored group use the array index g.
            // Groups 0 and 2 with a null group 1 show as "Group 1" and "Group 3".
            auto* groupRow = previousGroup != nullptr ? new OffenseItem(mToList, previousGroup) : new OffenseItem(mToList);
            groupRow->setText(0, tr("Group ") + QString::number(g + 1));
            groupRow->SetGroup(g);
            previousGroup = groupRow;
            FCArray<DOffenseItem>& entries = group->GetOffenseItemArray();
            OffenseItem* previous = nullptr;
            for (int e = 0; e < entries.GetSize(); ++e) {
                DOffenseItem& entry = entries.GetAt(e);
                auto* row = previous != nullptr ? new OffenseItem(groupRow, previous) : new OffenseItem(groupRow);
                previous = row;
                row->SetOffenseItem(entry);
                row->SetGroup(g);
                // Only entry rows get data 1. SelectedEntry, UpdateButtons, UnequipSelected and
                // RefreshAttackCells use it to tell entries from group rows.
                row->SetData(1);
                if (e == 0)
                    row->AddFlags(kRowFirst);
                if (e == entries.GetSize() - 1)
                    row->AddFlags(kRowLast);
                align(row);
                row->setText(1, entry.GetOrderDescription());
                row->setText(4, DHandBook::BuildOffenseAttackString(mCharacter, &entry));
                // Entries that are not attacks refer to an owned item by id. Only an owned base
                // weapon fills the weapon columns. A missing item leaves those cells blank apart
                // from order and attack.
                if (entry.GetOffenseType() != DOffenseItem::kOffenseAttack) {
                    DChosenItem* item = mCharacter->GetItem(entry.GetOffenseId());
                    auto* weapon = item != nullptr ? dynamic_cast<DWeaponInfo*>(item->GetBaseItemInfo()) : nullptr;
                    if (item != nullptr && item->GetIsBaseWeapon() && weapon != nullptr) {
                        row->setText(0, item->GetItemDescription());
                        row->setText(2, entry.GetHandedDescription());
                        row->setText(3, DHandBook::BuildHelperInfoName(4, weapon->GetRangeType()));
                        row->setText(5, DHandBook::BuildOffenseDamageString(mCharacter, &entry));
                        row->setText(
                            6, DHandBook::BuildWeaponCriticalString(mCharacter, item, entry.HasOffenseFlag(kOffenseDouble)));
                        row->setText(7, DHandBook::BuildWeaponRangeString(mCharacter, weapon));
                        row->setText(8, WeightText(item->GetItemInfo() != nullptr ? item->GetItemInfo()->GetWeight() : 0.0f));
                        row->setText(9, DHandBook::BuildSizeTypeString(DDatabase::bUseRevisedWeaponSize ? weapon->GetWielderSize()
                                                                                                        : weapon->GetSizeType()));
                        row->setText(10, DHandBook::BuildHelperInfoName(5, weapon->GetDamageType()));
                        item->AddSubItems(row, false);
                        item->AddMagicSubItems(row, false);
                    }
                } else if (DAttackInfo* attack = mCharacter->GetAttack(entry.GetOffenseId())) {
                    row->setText(0, attack->GetAttackDescription());
                    row->setText(3, attack->GetAttackRangeDescription());
                    row->setText(5, DHandBook::BuildOffenseDamageString(mCharacter, &entry));
                }
            }
            groupRow->setExpanded(true);
        }
    } else if (mItemType == kItemArmor) {
        const QStringList titles = {tr("Name"),  tr("Bonus"),  tr("Max Dex"), tr("Check"), tr("Sp. Fail"),
                                    tr("Speed"), tr("Weight"), tr("Size"),    tr("Type")};
        QList<Qt::Alignment> alignments;
        for (int column = 0; column < titles.size(); ++column)
            alignments.append(column == 0 ? Qt::AlignLeft : column == 6 ? Qt::AlignRight : Qt::AlignHCenter);
        setColumns(titles, alignments);
        mToList->setRootIsDecorated(false);
        // Lists equipment slots 0 to 2 and skips empty ones.
        for (int slot = 0; slot < 3; ++slot) {
            DChosenItem* item = mCharacter->GetEquipment(slot);
            if (item == nullptr)
                continue;
            auto* row = new InventoryItem(mToList);
            row->SetData(1);
            row->SetItem(item);
            align(row);
            row->setText(0, item->GetItemDescription());
            DArmorShieldValues values;
            DHandBook::GetArmorShieldValues(item, values);
            DItemInfo* base = item->GetBaseItemInfo();
            // Body armor shows its bonus together with damage reduction, plus speed and weight
            // category. Other pieces show the plain sum of armor and magic bonus and "-" for speed
            // and type. Their max Dex shows "-" when negative.
            if (base != nullptr && base->GetItemType() == kItemArmor) {
                row->setText(1, DHandBook::GetArmorBonusWithDrAsString(values.armorBonus, values.magicBonus));
                row->setText(2, QString::number(values.maxDex));
                row->setText(5,
                             QString::number(DHandBook::ComputeBaseArmorSpeed(mCharacter, DWeightType(base->GetWeightType()))) +
                                 tr(" ft."));
                row->setText(8, DHandBook::BuildHelperInfoName(6, base->GetWeightType()));
            } else {
                row->setText(1, QString::number(values.armorBonus + values.magicBonus));
                row->setText(2, values.maxDex >= 0 ? QString::number(values.maxDex) : QStringLiteral("-"));
                row->setText(5, QStringLiteral("-"));
                row->setText(8, QStringLiteral("-"));
            }
            row->setText(3, QString::number(values.checkPenalty));
            row->setText(4, QString::number(values.spellFailure) + QStringLiteral("%"));
            row->setText(6, item->GetWeightDescription());
            row->setText(7, base != nullptr ? QString(DHandBook::BuildSizeTypeString(base->GetSizeType())) : tr("Unknown"));
            // Passing true here, where the owned list passes false, is the only difference in how
            // the child rows are added.
            item->AddSubItems(row, true);
            item->AddMagicSubItems(row, true);
        }
        // Sorting is turned on only after every row is in place, and rows are ordered by name.
        // Unlike offense entries, armor and magic items have no order to keep.
        mToList->setSortingEnabled(true);
        mToList->sortByColumn(0, Qt::AscendingOrder);
    } else if (mItemType == kItemMagic) {
        setColumns({tr("Name")}, {Qt::AlignLeft});
        mToList->setRootIsDecorated(true);
        std::vector<DChosenItem*> items;
        mCharacter->GetItemMap();
        DChosenItem* item = nullptr;
        // Only worn magic items that are not weapons, armor or shields are listed. Those three
        // show in the other views.
        while (mCharacter->GetNextItem(&item))
            if (item != nullptr && item->GetItemLocation() == kLocationWorn && item->GetIsMagicItem() &&
                item->GetBaseItemType() != kItemWeapon && item->GetBaseItemType() != kItemArmor &&
                item->GetBaseItemType() != kItemShield)
                items.push_back(item);
        for (DChosenItem* each : items) {
            auto* row = new InventoryItem(mToList);
            row->SetData(1);
            row->SetItem(each);
            row->setText(0, each->GetItemDescription());
            each->AddSubItems(row, true);
            each->AddMagicSubItems(row, true);
        }
        mToList->setSortingEnabled(true);
        mToList->sortByColumn(0, Qt::AscendingOrder);
    }
}

void CharEquipFrame::UpdateGroupControls()
{
    const bool attacks = IsAttackType();
    if (attacks && mCharacter != nullptr) {
        // The range runs from 1 to one more than the number of groups. With 2 groups it is 1 to 3,
        // and 3 stands for a new group. The block keeps the range change from running
        // GroupChanged.
        const int maximum = mCharacter->GetOffenseGroupArray().GetSize() + 1;
        const QSignalBlocker block(mGroup);
        mGroup->setRange(1, maximum);
    }
    // The group picker and the Up and Down buttons are shown only in attack view.
    for (QWidget* control : {static_cast<QWidget*>(mGroup), static_cast<QWidget*>(mGroupLabel), static_cast<QWidget*>(mUpGroup),
                             static_cast<QWidget*>(mDownGroup)})
        control->setVisible(attacks);
}

// Returns the selected offense entry row. Group rows and other rows give null.
OffenseItem* CharEquipFrame::SelectedEntry() const
{
    auto* row = dynamic_cast<OffenseItem*>(EquipSelectedRow(mToList));
    return row != nullptr && row->GetData() == 1 ? row : nullptr;
}

// ---- Equipping ----

void CharEquipFrame::PerformAction(int id)
{
    switch (id) {
    case formparts::kActionAdd: EquipSelected(); break;
    case formparts::kActionRemove: UnequipSelected(); break;
    // Puts the current owned row into a new group. The row is checked against a null group, which
    // has no entries to clash with.
    case formparts::kActionClear:
        // A new group is empty: only the chosen use can bar the row.
        if (mCharacter == nullptr || mFromList->currentItem() == nullptr || !CanEquipIn(mFromList->currentItem(), nullptr))
            break;
        // The maximum is raised first so the value one past the last group is accepted. The value
        // change is not blocked, so GroupChanged refreshes the states. EquipSelected then adds to
        // that new index.
        mGroup->setMaximum(mCharacter->GetOffenseGroupArray().GetSize() + 1);
        mGroup->setValue(mCharacter->GetOffenseGroupArray().GetSize() + 1);
        EquipSelected();
        break;
    default: break;
    }
    // Runs after every action, even one that did nothing, so the group range grows when a group is
    // added and the page is marked changed.
    UpdateGroupControls();
    UpdateButtons();
    emit dataChanged();
}

void CharEquipFrame::EquipSelected()
{
    QTreeWidgetItem* selected = mFromList->currentItem();
    if (selected == nullptr || mCharacter == nullptr)
        return;
    // The check is repeated here because Add can be clicked while the row's grey state is out of
    // date.
    const int groupIndex = mGroup->value() - 1;
    if (!CanEquipIn(selected, mCharacter->GetOffenseGroup(groupIndex)))
        return;
    if (mItemType == kItemAttack) {
        auto* row = dynamic_cast<AttackItem*>(selected);
        if (row == nullptr || row->GetAttackInfo() == nullptr)
            return;
        mCharacter->AddOffenseToGroup(DOffenseItem::kOffenseAttack, row->GetAttackInfo()->GetItemId(), 0, groupIndex);
        FillToList();
    } else if (auto* row = dynamic_cast<InventoryItem*>(selected)) {
        auto* item = dynamic_cast<DChosenItem*>(row->GetItem());
        if (item == nullptr)
            return;
        if (mItemType == kItemWeapon) {
            auto* weapon = dynamic_cast<DWeaponInfo*>(item->GetBaseItemInfo());
            // The hands choice becomes the entry's flags. The light bit is added when the handbook
            // counts the weapon as light for this character.
            unsigned flags = mHandsFlags;
            if (weapon != nullptr && DHandBook::IsWeaponLight(mCharacter, weapon))
                flags |= kOffenseLight;
            mCharacter->AddOffenseToGroup(DOffenseItem::kOffenseWeapon, item->GetItemId(), flags, groupIndex);
            // A weapon in a second group is equipped once.
            if (item->GetItemLocation() == kLocationCarried)
                DHandBook::EquipItem(mCharacter, item, true);
            FillToList();
        } else {
            // Armor, shields and magic items are simply equipped. EquipItem changes the counts
            // CanEquipIn reads, so the owned states are refreshed below.
            DHandBook::EquipItem(mCharacter, item, true);
            FillToList();
        }
    }
    UpdateFromListStates();
}

void CharEquipFrame::UnequipSelected()
{
    QTreeWidgetItem* selected = EquipSelectedRow(mToList);
    if (selected == nullptr || mCharacter == nullptr)
        return;
    if (IsAttackType()) {
        auto* row = dynamic_cast<OffenseItem*>(selected);
        if (row == nullptr || row->GetData() != 1)
            return;
        // A copy of the entry, since FillToList below deletes the row and the entry it holds.
        DOffenseItem entry = row->GetOffenseItem();
        mCharacter->RemoveOffenseFromGroup(&entry, row->GetGroup(), true);
        if (entry.GetOffenseType() == DOffenseItem::kOffenseWeapon) {
            DChosenItem* item = mCharacter->GetItem(entry.GetOffenseId());
            // The weapon stays equipped while another entry still holds it.
            if (item != nullptr && !mCharacter->IsWeaponInAnyGroup(entry.GetOffenseId()))
                DHandBook::UnEquipItem(mCharacter, item, true);
        }
        FillToList();
    } else if (auto* row = dynamic_cast<InventoryItem*>(selected)) {
        auto* item = dynamic_cast<DChosenItem*>(row->GetItem());
        if (item == nullptr || row->GetData() != 1)
            return;
        // The row's reference goes with the row.
        item->Retain();
        // The row is deleted by hand rather than by FillToList. With signals blocked, its deletion
        // does not trigger ToItemSelected on a dying row.
        FCRef<DChosenItem> held(item);
        {
            const QSignalBlocker block(mToList);
            delete row;
        }
        // Unequipping after the row is gone leaves the equipped list as it is otherwise, and the
        // owned states are refreshed below.
        DHandBook::UnEquipItem(mCharacter, item, true);
    }
    UpdateFromListStates();
}

void CharEquipFrame::MoveItemUp() { MoveEntry(-1); }
void CharEquipFrame::MoveItemDown() { MoveEntry(1); }

// Moves the selected entry by offset within its group, -1 for up and +1 for down. The entry is
// copied first because FillToList deletes the row it came from.
void CharEquipFrame::MoveEntry(int offset)
{
    OffenseItem* row = SelectedEntry();
    if (row == nullptr || !IsAttackType() || mCharacter == nullptr)
        return;
    DOffenseItem entry = row->GetOffenseItem();
    const int group = row->GetGroup();
    mCharacter->MoveOffenseInGroup(&entry, group, offset);
    FillToList();
    // The moved entry stays selected.
    for (int g = 0; g < mToList->topLevelItemCount(); ++g) {
        auto* groupRow = dynamic_cast<OffenseItem*>(mToList->topLevelItem(g));
        if (groupRow == nullptr || groupRow->GetGroup() != group)
            continue;
        for (int e = 0; e < groupRow->childCount(); ++e) {
            auto* entryRow = dynamic_cast<OffenseItem*>(groupRow->child(e));
            if (entryRow != nullptr && entryRow->GetOffenseItem() == entry) {
                mToList->setCurrentItem(entryRow);
                entryRow->setSelected(true);
            }
        }
    }
    UpdateButtons();
    emit dataChanged();
}

// The rows are gathered first, then only columns 4 and 5 of entry rows are rewritten from the
// character's new values. The tree and its selection stay as they are. Group rows and entries with
// a negative offense type are skipped.
void CharEquipFrame::RefreshAttackCells()
{
    std::vector<QTreeWidgetItem*> rows;
    for (int i = 0; i < mToList->topLevelItemCount(); ++i) {
        rows.push_back(mToList->topLevelItem(i));
        for (int c = 0; c < mToList->topLevelItem(i)->childCount(); ++c)
            rows.push_back(mToList->topLevelItem(i)->child(c));
    }
    for (QTreeWidgetItem* each : rows) {
        auto* row = dynamic_cast<OffenseItem*>(each);
        if (row == nullptr || row->GetData() != 1 || row->GetOffenseItem().GetOffenseType() < 0)
            continue;
        row->setText(4, DHandBook::BuildOffenseBonusString(mCharacter, &row->GetOffenseItem(), nullptr));
        row->setText(5, DHandBook::BuildOffenseDamageString(mCharacter, &row->GetOffenseItem()));
    }
}

// ---- Buttons, details and help ----

void CharEquipFrame::UpdateButtons()
{
    // Add needs a usable row with data 1, so child rows and greyed rows cannot be added.
    // mAddButton_2 needs a top-level row in attack view that an empty group would accept.
    QTreeWidgetItem* from = mFromList->currentItem();
    mAddButton->setEnabled(from != nullptr && Usable(from) && DataOf(from) == 1);
    mAddButton_2->setEnabled(from != nullptr && from->parent() == nullptr && IsAttackType() && CanEquipIn(from, nullptr));
    QTreeWidgetItem* to = EquipSelectedRow(mToList);
    const bool entry = to != nullptr && DataOf(to) == 1;
    if (IsAttackType()) {
        auto* row = dynamic_cast<OffenseItem*>(to);
        mRemoveButton->setEnabled(entry);
        mDetailsButton->setEnabled(entry);
        // Up is off on a group's first entry and Down on its last, using the marks set in
        // FillToList.
        mUpGroup->setEnabled(entry && row != nullptr && !row->HasFlag(kRowFirst));
        mDownGroup->setEnabled(entry && row != nullptr && !row->HasFlag(kRowLast));
    } else {
        mRemoveButton->setEnabled(entry);
        mDetailsButton->setEnabled(false);
    }
}

// Opens a modal Details dialog listing the breakdown of the selected entry's bonus.
// BuildOffenseBonusString writes its lines into the dialog's list.
void CharEquipFrame::ShowDetails()
{
    OffenseItem* row = SelectedEntry();
    if (row == nullptr || mCharacter == nullptr)
        return;
    Details details(this, "Details", true, kDialogFlags, mCharacter->IsMonsterClassOnly() ? 7 : 1);
    DHandBook::BuildOffenseBonusString(mCharacter, &row->GetOffenseItem(), details.mDetailsList);
    details.exec();
}

// Returns the weapon entries that use a monk unarmed weapon: the row itself if it is an entry, or
// the entry children of a group row. The list is empty outside weapon view or when the monk level
// is 0. The monk level comes from the handbook when gameStyle is 1 and from a character variable
// otherwise.
QList<OffenseItem*> CharEquipFrame::MonkStrikes(QTreeWidgetItem* row) const
{
    QList<OffenseItem*> strikes;
    if (row == nullptr || mCharacter == nullptr || mItemType != kItemWeapon)
        return strikes;
    const int monkLevel = DDatabase::gameStyle == 1 ? DHandBook::CharacterMonkLevel(mCharacter, DCharacter::kVariableMonkFlurry)
                                                    : mCharacter->GetVariable(DCharacter::kVariableMonkBaseAttack);
    if (monkLevel == 0)
        return strikes;
    QList<QTreeWidgetItem*> entries;
    if (row->parent() != nullptr) {
        entries.append(row);
    } else {
        for (int i = 0; i < row->childCount(); ++i)
            entries.append(row->child(i));
    }
    for (QTreeWidgetItem* each : entries) {
        auto* entry = dynamic_cast<OffenseItem*>(each);
        if (entry == nullptr || entry->GetData() != 1 || entry->GetOffenseItem().GetOffenseType() == DOffenseItem::kOffenseAttack)
            continue;
        DChosenItem* owned = mCharacter->GetItem(entry->GetOffenseItem().GetOffenseId());
        auto* weapon = owned != nullptr ? dynamic_cast<DWeaponInfo*>(owned->GetBaseItemInfo()) : nullptr;
        if (owned != nullptr && owned->GetItemInfo() != nullptr && weapon != nullptr && weapon->GetIsMonkUnarmed())
            strikes.append(entry);
    }
    return strikes;
}

void CharEquipFrame::ToggleMonk(bool checked)
{
    // An entry's row: that entry; a group's row: every unarmed strike of the group.
    OffenseItem* entry = SelectedEntry();
    const QList<OffenseItem*> rows = entry != nullptr ? QList<OffenseItem*>{entry} : MonkStrikes(EquipSelectedRow(mToList));
    // The box is enabled only while ToItemHelp has found strikes for the selection, so a toggle at
    // any other time changes nothing.
    if (!mUseAsMonk->isEnabled() || rows.isEmpty() || mCharacter == nullptr)
        return;
    for (OffenseItem* row : rows) {
        DOffenseGroup* group = mCharacter->GetOffenseGroup(row->GetGroup());
        if (group == nullptr)
            continue;
        FCArray<DOffenseItem>& entries = group->GetOffenseItemArray();
        DOffenseItem& own = row->GetOffenseItem();
        // Finds the group's stored entry matching the row by flags and id, searching from the end
        // and changing only the first match. The row's copy is changed next so both keep the same
        // flags. For example, with flags F, checking sets F plus Flurry on both, and unchecking
        // later still finds the match.
        for (int e = entries.GetSize() - 1; e >= 0; --e) {
            DOffenseItem& entry = entries.GetAt(e);
            if (entry.GetOffenseFlags() == own.GetOffenseFlags() && entry.GetOffenseId() == own.GetOffenseId()) {
                if (checked)
                    entry.AddOffenseFlag(kOffenseFlurry);
                else
                    entry.RemoveOffenseFlag(kOffenseFlurry);
                break;
            }
        }
        if (checked)
            row->AddOffenseFlag(kOffenseFlurry);
        else
            row->RemoveOffenseFlag(kOffenseFlurry);
        // Only the attack text is redrawn, so the row shows the bonus with or without Flurry.
        row->setText(4, DHandBook::BuildOffenseAttackString(mCharacter, &own));
    }
    // The choice is saved with the character.
    emit dataChanged();
}

void CharEquipFrame::FromItemSelected(QTreeWidgetItem* item)
{
    UpdateButtons();
    FromItemHelp(item);
}

void CharEquipFrame::ToItemSelected(QTreeWidgetItem* item)
{
    UpdateButtons();
    ToItemHelp(item);
}

void CharEquipFrame::FromItemHelp(QTreeWidgetItem* item)
{
    auto* row = dynamic_cast<InventoryItem*>(item);
    // Help is shown only for top-level owned items. Child rows and attack view clear the help. A
    // row with a base record shows that record's help, otherwise the owned item's.
    if (row == nullptr || row->parent() != nullptr || mItemType == kItemAttack) {
        mItemHelp.ShowNone(mHelpBrowser);
    } else if (DItemInfo* record = row->GetItemInfo()) {
        mItemHelp.Show(mHelpBrowser, record->GetItemType(), record->GetItemGuid());
    } else if (DItem* owned = row->GetItem()) {
        mItemHelp.ShowOwned(mHelpBrowser, owned);
    } else {
        mItemHelp.ShowNone(mHelpBrowser);
    }
}

void CharEquipFrame::ToItemHelp(QTreeWidgetItem* item)
{
    bool monkStrike = false;
    if (mItemType == kItemAttack || mCharacter == nullptr) {
        mItemHelp.ShowNone(mHelpBrowser);
    } else if (mItemType == kItemWeapon) {
        // The box works on an unarmed strike's row and on the row of a group holding one: checked
        // while every strike it stands for is used with Flurry of Blows.
        const QList<OffenseItem*> strikes = MonkStrikes(item);
        if (!strikes.isEmpty()) {
            monkStrike = true;
            bool flurry = true;
            for (OffenseItem* strike : strikes)
                flurry = flurry && strike->GetOffenseItem().HasOffenseFlag(kOffenseFlurry);
            const QSignalBlocker block(mUseAsMonk);
            mUseAsMonk->setChecked(flurry);
        }
        auto* row = dynamic_cast<OffenseItem*>(item);
        // Only entry rows, which have a parent, point to an owned item. A group row leaves the
        // help as it was.
        DChosenItem* owned =
            row != nullptr && row->parent() != nullptr ? mCharacter->GetItem(row->GetOffenseItem().GetOffenseId()) : nullptr;
        if (owned != nullptr) {
            mItemHelp.ShowOwned(mHelpBrowser, owned);
        }
    } else if (auto* row = dynamic_cast<InventoryItem*>(item);
               row != nullptr && row->parent() == nullptr && row->GetItem() != nullptr) {
        mItemHelp.ShowOwned(mHelpBrowser, row->GetItem());
    }
    // The box is enabled only when the selection stands for at least one unarmed strike. Otherwise
    // it is cleared with signals blocked, so ToggleMonk does not change any entry.
    mUseAsMonk->setEnabled(monkStrike);
    if (!monkStrike) {
        const QSignalBlocker block(mUseAsMonk);
        mUseAsMonk->setChecked(false);
    }
}
