/*
 * Builds or opens the magic item record behind the page and keeps it in step with the controls.
 * SetGenerator picks the record class from the generator's magic id and runs that kind's set-up:
 * level and caster combos for potions and wands, a priced table for rings, rods and staffs, and a
 * quality-filtered table for wondrous items. It then marks the page set up. After that, each slot
 * writes its control into the record, refills the dependent combos, list and spins in a fixed
 * order, and ends in UpdateCost, which prices the record and refreshes the generator's list.
 * Signal blockers keep refills from re-entering the slots, and mTakingCheapest decides when a
 * chosen potion spell moves to its cheapest caster.
 */
#include "editor/common/MagicItemL2.h"

#include "editor/common/ContentColumns.h"
#include "System/FCGuid.h"
#include "System/UIListItems.h"
#include "editor/common/DItemGeneratorValues.h"
#include "editor/common/DPickTargetValues.h"
#include "editor/common/DialogFlags.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/MagicItemGenerator.h"
#include "editor/common/Picker.h"
#include "editor/common/PickerMulti.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/database/DSimpleInfo.h"
#include "core/odbc/Odbc.h"
#include "core/records/DCoinData.h"
#include "core/records/DItem.h"
#include "core/records/DRecordRow.h"
#include "core/records/DPotionInfo.h"
#include "core/records/DRingInfo.h"
#include "core/records/DRodInfo.h"
#include "core/records/DSpellLevelInfo.h"
#include "core/records/DStaffInfo.h"
#include "core/records/DWandInfo.h"
#include "core/records/DWondrousInfo.h"
#include "core/rules/DHandBook.h"

#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// The combo data of the potions of "[info Potions]" in place of a spell level.
constexpr int kNonStandard = 100;
// The settings row of the highest spell level a potion holds, and its value when missing.
constexpr int kPotionLevelsRow = 3;
constexpr int kPotionLevelsDefault = 3;
// Top of the charges spin for wands and staffs; the bottom is always 1.
constexpr int kMaxCharges = 50;

// Runs one query on the shared connection and hands the result set to read while the statement is
// still alive. With no connection it does nothing. A std::exception from the query or from read is
// reported and swallowed, so callers just see fewer rows.
template <class ReadRow> void MagicItemL2RunQuery(const QString& sql, ReadRow&& read)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return;
    try {
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        odbc::ResultSet* rows = statement->executeQuery(sql);
        read(rows);
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
    }
}

// One priced row of a kind's table; the column names are looked up once.
void AddPricedRows(QTreeWidget* view, odbc::ResultSet* rows, int data)
{
    const int guidColumn = rows->findColumn(QStringLiteral("Guid"));
    const int nameColumn = rows->findColumn(QStringLiteral("Name"));
    while (rows->next()) {
        const QUuid guid = rows->getGUID(guidColumn);
        // Rows without a GUID are skipped, so every row in the view can be found again by GUID.
        if (guid.isNull())
            continue;
        DCoinData price;
        price.SetData(rows, false);
        auto* row = new TreasureItem(view);
        row->setText(0, DRecordRow::ShownString(rows, nameColumn));
        row->setText(1, DHandBook::BuildCoinString(price.GetCoinCount(), price.GetCoinType()));
        // The cost column is right-aligned, like its header in SetupListColumns.
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        row->SetGuid(guid);
        row->SetCopperCost(price.GetCopperCost());
        // Only the potions table passes kNonStandard, which marks listed-potion rows; -1 leaves
        // the item's own data untouched.
        if (data >= 0)
            row->SetData(data);
    }
}

} // namespace

MagicItemL2::MagicItemL2(QWidget* parent, const char* name, Qt::WindowFlags flags, int style)
    : MagicItemL2Base(parent, name, flags), mStyle(style)
{
    // Sorts by name from the start, so rows come out in name order whatever order the query
    // returns.
    mFromList->setSortingEnabled(true);
    mFromList->sortByColumn(0, Qt::AscendingOrder);
    // Whole names, the cost as wide as its texts, the list as wide as its columns.
    ContentColumns::NamesFirstWhole(mFromList);
    SetupListColumns();
}

MagicItemL2::~MagicItemL2() = default;

bool MagicItemL2::IsPotion() const { return mItemType == kItemPotion; }

bool MagicItemL2::IsWand() const { return mItemType == kItemWand; }

// Null for a record that is not a DSpellBase, and before SetGenerator has taken a record.
DSpellBase* MagicItemL2::SpellPart() const { return dynamic_cast<DSpellBase*>(mItemInfo); }

// Reads the LData of the settings row with that Id. If the row cannot be read, the fallback is
// used, e.g. settings row 3 missing gives 3.
int MagicItemL2::ReadHighestSpellLevel(int settingsRow, int fallback)
{
    DSimpleDataInfo row;
    const QString sql = QStringLiteral("SELECT Id,LData AS Data FROM [Valtor Internal] WHERE (Id=%1)").arg(settingsRow);
    if (!DDatabase::GetInfo(sql, &row))
        return fallback;
    return row.GetInfoData();
}

// ---- Set-up ----

void MagicItemL2::SetGenerator(MagicItemGenerator* generator)
{
    MagicItemLayout::SetGenerator(generator);
    DItemGeneratorValues* values = generator != nullptr ? generator->GetValues() : nullptr;
    // Without a generator item there is nothing to build, and the page stays as it was.
    if (values == nullptr || values->mItem == nullptr)
        return;
    DItem* item = values->mItem;
    DItemInfo* held = item->GetItemInfo();
    // An item with no info gets a new record of the kind; otherwise the held record is cast to
    // that kind.
    const bool created = held == nullptr;
    DMagicItemInfo* record = nullptr;
    switch (values->mMagicId) {
    case kMagicPotion:
        mItemType = kItemPotion;
        record = created ? new DPotionInfo : dynamic_cast<DPotionInfo*>(held);
        break;
    case kMagicRing:
        mItemType = kItemRing;
        record = created ? new DRingInfo : dynamic_cast<DRingInfo*>(held);
        break;
    case kMagicRod:
        mItemType = kItemRod;
        record = created ? new DRodInfo : dynamic_cast<DRodInfo*>(held);
        break;
    case kMagicStaff:
        mItemType = kItemStaff;
        record = created ? new DStaffInfo : dynamic_cast<DStaffInfo*>(held);
        break;
    case kMagicWand:
        mItemType = kItemWand;
        record = created ? new DWandInfo : dynamic_cast<DWandInfo*>(held);
        break;
    case kMagicWondrous:
        mItemType = kItemWondrous;
        record = created ? new DWondrousInfo : dynamic_cast<DWondrousInfo*>(held);
        break;
    default: break;
    }
    if (record == nullptr) {
        // A kind this page does not build, or a record of another kind.
        mItemType = 0;
        setEnabled(false);
        return;
    }
    // A new record is the page's until the item holds it.
    const FCRef<DMagicItemInfo> made(created ? record : nullptr);
    mItemInfo = record;

    // What an opened potion or wand holds; the set-up below would put the base level and the
    // lowest caster level in their place.
    DSpellBase* spell = SpellPart();
    // -1 marks "nothing stored" for records with no spell part.
    const int storedSpellLevel = spell != nullptr ? spell->GetSpellLevel() : -1;
    const int storedCasterLevel = spell != nullptr ? spell->GetCasterLevel() : -1;

    switch (mItemType) {
    case kItemPotion:
        // A potion the user made keeps its caster.
        mCasterChosen = !created;
        SetupSpellItem(kPotionLevelsRow, kPotionLevelsDefault, true);
        break;
    case kItemRing: SetupRing(); break;
    case kItemRod: SetupRod(); break;
    case kItemStaff: SetupStaff(); break;
    case kItemWand: SetupSpellItem(4, 4, false); break;
    case kItemWondrous:
        HideAllControls();
        FillQualityCombo();
        FillWondrousList();
        break;
    default: break;
    }

    // Restores an opened record's levels only when it stored a real level and the combo did not
    // land on Non-standard. The spin's signal is blocked so SpinBox3Changed cannot write midway.
    // The maximum is widened first because setValue clamps to the range; e.g. a class maximum of 3
    // with a stored heightened level of 5 becomes 5..5 before the value is set.
    if (!created && spell != nullptr && storedSpellLevel >= 0 && storedSpellLevel != kNonStandard &&
        Util::GetCurrentItemData(mCombo1) != kNonStandard) {
        spell->SetSpellLevel(storedSpellLevel);
        {
            const QSignalBlocker blocker(mSpinBox3);
            mSpinBox3->setMaximum(std::max(mSpinBox3->maximum(), storedSpellLevel));
            mSpinBox3->setValue(storedSpellLevel);
        }
        // Recomputes the caster range and resets the value to its minimum; the stored caster level
        // is then put back. Because setValue clamps it into that range, the record takes the
        // spin's value, not the raw stored one.
        UpdateCasterLevelSpin();
        if (storedCasterLevel > 0) {
            mSpinBox1->setValue(storedCasterLevel);
            spell->SetCasterLevel(mSpinBox1->value());
        }
    }

    // Set only now, so UpdateCost, SpinBox2Changed and SpinBox3Changed do nothing during set-up,
    // and Combo1Changed keeps mCasterChosen. An opened record therefore keeps its stored price
    // until the user changes something.
    mIsSetUp = true;
    // Only a new record is typed, handed to the item and priced here.
    if (created) {
        record->SetMagicType(DMagicType(values->mMagicId));
        item->SetItemInfo(record);
        UpdateCost();
    }
    // Runs for every kind, so the target button matches the record even when no row was chosen.
    UpdatePickTargetButton();
}

void MagicItemL2::SetupSpellItem(int settingsRow, int fallback, bool withNonStandard)
{
    // Fills the level combo from the spell-level table up to the highest level read, with its
    // signal blocked; Combo1Changed runs once, explicitly, after the caster combo and caster level
    // are set.
    const int highest = ReadHighestSpellLevel(settingsRow, fallback);
    {
        const QSignalBlocker blocker(mCombo1);
        Util::FillComboWithTable(mCombo1, kTableTypesSpellLevelSelections, 0, highest, FCString(QStringLiteral("ID")),
                                 FCString());
        QListWidget* list = Util::ListBox(mCombo1);
        if (withNonStandard) {
            auto* nonStandard = new UIListBoxItem(tr("Non-standard"));
            nonStandard->SetData(kNonStandard);
            list->addItem(nonStandard);
        }
        list->sortItems(Qt::AscendingOrder);
    }
    // The entry must be chosen before Combo1Changed reads the combo's data and writes it into the
    // record.
    SelectSpellLevelEntry();
    FillCasterCombo();
    ShowCasterLevel();
    // A potion has no charges, so that spin is hidden; a wand's charges range from 1 to
    // kMaxCharges.
    if (withNonStandard) {
        mSpinBox2Label->hide();
        mSpinBox2->hide();
    } else {
        mSpinBox2->setRange(1, kMaxCharges);
    }
    Combo1Changed(mCombo1->currentIndex());
    UpdateSpellLevelSpin(false);
}

// Picks the combo entry for the record. A potion with a target potion maps to Non-standard.
// Otherwise it uses the spell's level, replaced by the spell's base level for the caster class
// when that row exists, so a heightened level 5 of a level 3 spell selects 3. No matching entry
// falls back to the first.
void MagicItemL2::SelectSpellLevelEntry()
{
    int level = -1;
    auto* potion = dynamic_cast<DPotionInfo*>(mItemInfo);
    DSpellBase* spell = SpellPart();
    if (potion != nullptr && !potion->GetTargetPotion().isNull()) {
        level = kNonStandard;
    } else if (spell != nullptr) {
        level = spell->GetSpellLevel();
        // The spell's own level for its class, not the heightened one.
        DSpellLevelInfo row;
        if (!spell->GetSpellGuid().isNull() &&
            DDatabase::GetSpellLevelInfoWithClass(spell->GetSpellGuid(), spell->GetCasterClassGuid(), &row))
            level = row.GetLevel();
    }
    const int index = Util::GetIndexOfItemWithData(mCombo1, level);
    const QSignalBlocker blocker(mCombo1);
    mCombo1->setCurrentIndex(index >= 0 ? index : 0);
}

void MagicItemL2::FillCasterCombo()
{
    DSpellBase* spell = SpellPart();
    // A disabled caster combo (Non-standard potion) or a record without a spell part keeps the
    // combo as it is.
    if (!mCombo2->isEnabled() || spell == nullptr)
        return;
    const QSignalBlocker blocker(mCombo2);
    // A negative level, as in a spell record not yet set, is read as level 0.
    Util::FillComboWithSpellCasters(mCombo2, std::max(spell->GetSpellLevel(), 0));
    const int index = Util::GetIndexOfItemWithGuid(mCombo2, spell->GetCasterClassGuid());
    // Keeps the record's class when the refilled combo lists it, else shows the first class.
    mCombo2->setCurrentIndex(index >= 0 ? index : 0);
}

void MagicItemL2::ShowCasterLevel()
{
    if (DSpellBase* spell = SpellPart())
        mSpinBox1->setValue(spell->GetCasterLevel());
}

// Used by rings, rods, staffs and wondrous items. Staffs show the charges again and wondrous items
// show the first combo again.
void MagicItemL2::HideAllControls()
{
    for (QWidget* widget :
         {static_cast<QWidget*>(mCombo1), static_cast<QWidget*>(mCombo2), static_cast<QWidget*>(mSpinBox1),
          static_cast<QWidget*>(mSpinBox2), static_cast<QWidget*>(mSpinBox3), static_cast<QWidget*>(mSpinBox1Label),
          static_cast<QWidget*>(mSpinBox2Label), static_cast<QWidget*>(mSpinBox3Label)})
        widget->hide();
}

void MagicItemL2::SetupFromTable(int table)
{
    FillFromTable(table);
    // Selects the record's listed item, or the first row when it has none or it is not listed.
    SelectRow(mItemInfo->GetItemGuid());
}

void MagicItemL2::SetupRing()
{
    HideAllControls();
    SetupFromTable(kTableInfoRings);
}

void MagicItemL2::SetupRod()
{
    HideAllControls();
    SetupFromTable(kTableInfoRods);
}

void MagicItemL2::SetupStaff()
{
    HideAllControls();
    mSpinBox2Label->show();
    mSpinBox2->show();
    // The range is set before the value because setValue clamps. During set-up SpinBox2Changed
    // ignores the change, so the record's charges are not rewritten.
    mSpinBox2->setRange(1, kMaxCharges);
    SetupFromTable(kTableInfoStaffs);
    if (auto* staff = dynamic_cast<DStaffInfo*>(mItemInfo))
        mSpinBox2->setValue(staff->GetCharges());
}

// ---- The list ----

void MagicItemL2::FillFromTable(int table)
{
    // Blocked so clearing and refilling send no selection signals; the caller chooses the row
    // afterwards through SelectRow.
    const QSignalBlocker blocker(mFromList);
    mFromList->clear();
    MagicItemL2RunQuery(QStringLiteral("SELECT * FROM %1").arg(DDatabase::GetTableName(table)), [&](odbc::ResultSet* rows) {
        AddPricedRows(mFromList, rows, table == kTableInfoPotions ? kNonStandard : -1);
    });
}

void MagicItemL2::FillQualityCombo()
{
    // Shows the combo again after HideAllControls hid it; its signals stay blocked to the end of
    // the function, so choosing the record's quality does not refill the list early.
    mCombo1->show();
    const QSignalBlocker blocker(mCombo1);
    // The qualities start at Minor, which is 0.
    Util::FillComboWithTable(mCombo1, kTableTypesMagicItemQuality, 0, 2147483647, FCString(QStringLiteral("ID")), FCString());
    // The All entry carries -1, which FillWondrousList reads as "no quality filter".
    auto* all = new UIListBoxItem(tr("All"));
    all->SetData(-1);
    Util::ListBox(mCombo1)->addItem(all);
    const int index = Util::GetIndexOfItemWithData(mCombo1, int(mItemInfo->GetMagicQuality()));
    mCombo1->setCurrentIndex(index >= 0 ? index : 0);
}

void MagicItemL2::FillWondrousList()
{
    {
        const QSignalBlocker blocker(mFromList);
        mFromList->clear();
        const int quality = Util::GetCurrentItemData(mCombo1);
        const QString table = DDatabase::GetTableName(kTableInfoWondrousItems);
        // E.g. quality 2 adds WHERE (QualityType=2), and -1 lists every wondrous item.
        const QString sql =
            quality == -1
                ? QStringLiteral("SELECT Guid, Name, CoinCount, CoinType FROM %1").arg(table)
                : QStringLiteral("SELECT Guid, Name, CoinCount, CoinType FROM %1 WHERE (QualityType=%2)").arg(table).arg(quality);
        MagicItemL2RunQuery(sql, [&](odbc::ResultSet* rows) { AddPricedRows(mFromList, rows, -1); });
    }
    mFromList->scrollToTop();
    // Runs after the blocker is gone; the row is chosen through ItemSelected, so the record is
    // reloaded from the table.
    SelectRow(mItemInfo->GetItemGuid());
}

void MagicItemL2::FillPotionList()
{
    auto* potion = dynamic_cast<DPotionInfo*>(mItemInfo);
    if (potion == nullptr)
        return;
    const int level = Util::GetCurrentItemData(mCombo1);
    // Non-standard switches the list to two columns of listed potions with their costs. A spell
    // level switches it to one column of spells for the chosen class. The columns change only when
    // the count differs, so repeated refills keep the header.
    if (level == kNonStandard) {
        if (mFromList->columnCount() < 2) {
            mFromList->setColumnCount(2);
            mFromList->setHeaderLabels({tr("Name"), tr("Cost")});
            SetupListColumns();
        }
        FillFromTable(kTableInfoPotions);
    } else {
        const QSignalBlocker blocker(mFromList);
        mFromList->clear();
        if (mFromList->columnCount() > 1) {
            mFromList->setColumnCount(1);
            SetupListColumns();
        }
        FillSpellList(Util::GetCurrentItemGuid(mCombo2), level);
    }
    mFromList->scrollToTop();
    // The target matching the list shown is selected, so the choice stays on the record's potion
    // or spell.
    SelectRow(level == kNonStandard ? potion->GetTargetPotion() : potion->GetTargetSpell());
}

void MagicItemL2::FillWandList()
{
    auto* wand = dynamic_cast<DWandInfo*>(mItemInfo);
    if (wand == nullptr)
        return;
    const int level = Util::GetCurrentItemData(mCombo1);
    {
        const QSignalBlocker blocker(mFromList);
        mFromList->clear();
        if (mFromList->columnCount() > 1) {
            mFromList->setColumnCount(1);
            SetupListColumns();
        }
        FillSpellList(Util::GetCurrentItemGuid(mCombo2), level);
    }
    SelectRow(wand->GetSpellGuid());
    // Runs outside the blocker; SpinBox2Changed writes the charges back only once the page is set
    // up.
    mSpinBox2->setValue(wand->GetCharges());
}

void MagicItemL2::FillSpellList(const QUuid& classGuid, int level)
{
    const QSignalBlocker blocker(mFromList);
    Util::FillListViewWithSpells(mFromList, classGuid, level);
    if (!IsPotion())
        return;
    // A potion holds only a spell its drinker is the target of.
    for (int i = mFromList->topLevelItemCount() - 1; i >= 0; --i) {
        auto* row = dynamic_cast<UIListViewGuidItem*>(mFromList->topLevelItem(i));
        if (row != nullptr && !DHandBook::CanSpellBeBrewed(row->GetGuid()))
            delete mFromList->takeTopLevelItem(i);
    }
}

bool MagicItemL2::TakeCheapestCaster(const QUuid& spellGuid)
{
    DSpellBase* spell = SpellPart();
    if (spell == nullptr || spellGuid.isNull())
        return false;
    // Starts from the record's class; GetCheapestPotionCaster writes the cheapest class and its
    // level back into caster and level.
    QUuid caster = spell->GetCasterClassGuid();
    int level = -1;
    int casterLevel = -1;
    if (!DHandBook::GetCheapestPotionCaster(spellGuid, ReadHighestSpellLevel(kPotionLevelsRow, kPotionLevelsDefault), caster,
                                            level, casterLevel))
        return false;
    // Already on the cheapest class and level: nothing moves, and ItemSelected goes on to price
    // the choice itself.
    if (caster == spell->GetCasterClassGuid() && level == spell->GetSpellLevel())
        return false;
    // The level and the class of that potion, its list with the spell chosen in it, and the
    // lowest caster level of the class.
    spell->SetSpellLevel(level);
    spell->SetCasterClassGuid(caster);
    {
        const QSignalBlocker blocker(mCombo1);
        const int index = Util::GetIndexOfItemWithData(mCombo1, level);
        if (index >= 0)
            mCombo1->setCurrentIndex(index);
    }
    // After the level and class are set, the caster combo is refilled for the new level, and the
    // record takes the class the combo actually shows. The potion list is then refilled, and its
    // SelectRow chooses the spell again under mTakingCheapest, so no second move starts. Finally
    // the spins are reset to the new level and the class's lowest caster level.
    FillCasterCombo();
    spell->SetCasterClassGuid(Util::GetCurrentItemGuid(mCombo2));
    FillPotionList();
    UpdateSpellLevelSpin(true);
    UpdateCasterLevelSpin();
    return true;
}

void MagicItemL2::SetupListColumns()
{
    // The widths follow the texts (ContentColumns); a list of spells alone is its names.
    if (mFromList->columnCount() > 1)
        mFromList->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
}

void MagicItemL2::SelectRow(const QUuid& guid)
{
    // A null GUID, or one not in the list, falls back to the first row; an empty list leaves the
    // selection and the record unchanged.
    QTreeWidgetItem* row = guid.isNull() ? nullptr : Util::GetItemWithGuid(mFromList, guid);
    if (row == nullptr)
        row = mFromList->topLevelItem(0);
    if (row == nullptr)
        return;
    {
        // Making a row current selects it too; the choice is taken below, once.
        const QSignalBlocker blocker(mFromList);
        mFromList->clearSelection();
        mFromList->setCurrentItem(row);
        row->setSelected(true);
    }
    mFromList->scrollToItem(row);
    // A row the page chooses keeps the caster shown; the user's click seeks the cheapest.
    const bool taking = std::exchange(mTakingCheapest, true);
    ItemSelected(row);
    mTakingCheapest = taking;
}

// ---- Levels ----

void MagicItemL2::UpdateSpellLevelSpin(bool levelChanged)
{
    DSpellBase* spell = SpellPart();
    if (spell == nullptr)
        return;
    const int level = Util::GetCurrentItemData(mCombo1);
    // Non-standard potions have no level to heighten, so the spin is only disabled, and its value
    // and range are left.
    if (level == kNonStandard) {
        mSpinBox3->setEnabled(false);
        return;
    }
    // After a level change only the minimum moves. Otherwise the whole range is rebuilt from the
    // chosen level up to the class's highest castable level, and never below the level: a level 2
    // choice with a class maximum of 9 gives 2..9. Either way the value returns to the chosen
    // level.
    if (levelChanged)
        mSpinBox3->setMinimum(level);
    else
        mSpinBox3->setRange(level, std::max(level, DHandBook::GetMaxSpellLevelCanCast(spell->GetCasterClassGuid())));
    mSpinBox3->setValue(level);
    mSpinBox3->setEnabled(true);
}

void MagicItemL2::UpdateCasterLevelSpin()
{
    DSpellBase* spell = SpellPart();
    if (spell == nullptr)
        return;
    if (spell->GetSpellLevel() == kNonStandard) {
        mSpinBox1->setEnabled(false);
        return;
    }
    // A positive minimum allows up to the highest character level; anything else pins the spin to
    // 1..1. E.g. a minimum of 5 gives 5..max with value 5, so the caster level is always reset to
    // its lowest.
    int minimum = DHandBook::GetMinCasterLevel(spell->GetCasterClassGuid(), spell->GetSpellLevel());
    if (minimum > 0) {
        mSpinBox1->setRange(minimum, DDatabase::GetMaxCharacterLevel());
    } else {
        minimum = 1;
        mSpinBox1->setRange(1, 1);
    }
    mSpinBox1->setEnabled(true);
    mSpinBox1->setValue(minimum);
    // An unchanged value sends no signal; the record must hold it all the same (a listed
    // potion chosen before left it at -1).
    spell->SetCasterLevel(mSpinBox1->value());
}

// ---- Slots ----

void MagicItemL2::Combo1Changed(int)
{
    if (mItemInfo == nullptr)
        return;
    // Wondrous items only refilter by quality. Rings, rods and staffs return before pricing,
    // because their combo has no meaning for them.
    if (mItemType == kItemWondrous) {
        FillWondrousList();
    } else if (IsPotion() || IsWand()) {
        DSpellBase* spell = SpellPart();
        const int level = Util::GetCurrentItemData(mCombo1);
        // Another level: its spells are made by their cheapest class again.
        if (mIsSetUp)
            mCasterChosen = false;
        // Non-standard disables the caster combo and stores the marker level. A real level stores
        // the level and the class currently shown.
        if (IsPotion() && level == kNonStandard) {
            mCombo2->setEnabled(false);
            spell->SetSpellLevel(kNonStandard);
        } else {
            mCombo2->setEnabled(true);
            spell->SetSpellLevel(level);
            spell->SetCasterClassGuid(Util::GetCurrentItemGuid(mCombo2));
        }
        FillCasterCombo();
        // The class the refilled box shows, which can cast the new level.
        if (mCombo2->isEnabled())
            spell->SetCasterClassGuid(Util::GetCurrentItemGuid(mCombo2));
        // Potions refill the list before the spins; wands reset the spins before the list.
        if (IsPotion()) {
            FillPotionList();
            UpdateSpellLevelSpin(true);
            UpdateCasterLevelSpin();
        } else {
            UpdateSpellLevelSpin(true);
            UpdateCasterLevelSpin();
            FillWandList();
        }
    } else {
        return;
    }
    // An empty list clears the record's choice through ItemSelected with a null row.
    if (mFromList->topLevelItemCount() == 0)
        ItemSelected(nullptr);
    UpdateCost();
}

void MagicItemL2::Combo2Changed(int)
{
    if (!IsPotion() && !IsWand())
        return;
    // The user's own caster makes the potion from now on.
    mCasterChosen = true;
    SpellPart()->SetCasterClassGuid(Util::GetCurrentItemGuid(mCombo2));
    if (IsPotion())
        FillPotionList();
    else
        FillWandList();
    if (mFromList->topLevelItemCount() == 0)
        ItemSelected(nullptr);
    UpdateCasterLevelSpin();
    // The spell level spin's range is rebuilt for the new class's highest castable level.
    UpdateSpellLevelSpin(false);
    UpdateCost();
}

void MagicItemL2::SpinBox1Changed(int value)
{
    // A disabled spin (Non-standard potion) changes nothing in the record.
    if (!mSpinBox1->isEnabled() || (!IsPotion() && !IsWand()))
        return;
    SpellPart()->SetCasterLevel(value);
    UpdateCost();
}

void MagicItemL2::SpinBox2Changed(int value)
{
    if (!mIsSetUp)
        return;
    // Staffs are checked first, then wands; any other kind ignores the spin and is not repriced.
    if (auto* staff = dynamic_cast<DStaffInfo*>(mItemInfo))
        staff->SetCharges(value);
    else if (auto* wand = dynamic_cast<DWandInfo*>(mItemInfo))
        wand->SetCharges(value);
    else
        return;
    UpdateCost();
}

void MagicItemL2::SpinBox3Changed(int value)
{
    if (!mIsSetUp || (!IsPotion() && !IsWand()))
        return;
    // Writes the heightened level, then recomputes and resets the caster level to the minimum for
    // that level.
    SpellPart()->SetSpellLevel(value);
    UpdateCasterLevelSpin();
    UpdateCost();
}

void MagicItemL2::ItemSelected(QTreeWidgetItem* item)
{
    if (mItemInfo == nullptr)
        return;
    auto* row = dynamic_cast<UIListViewGuidItem*>(item);
    // A null row, or one without a GUID, stores a null GUID and so clears the choice.
    const QUuid guid = row != nullptr ? row->GetGuid() : QUuid();
    mPickTargetType = kPickTargetNone;
    switch (mItemType) {
    case kItemPotion: {
        // mItemType was set together with the record's class in SetGenerator, so these casts match
        // the record.
        auto* potion = static_cast<DPotionInfo*>(mItemInfo);
        // In Non-standard mode the row is a listed potion, and the spell level takes the marker
        // value.
        if (Util::GetCurrentItemData(mCombo1) == kNonStandard) {
            potion->SetTargetPotion(guid);
            potion->SetSpellLevel(kNonStandard);
        } else {
            potion->SetTargetSpell(guid);
            // A spell the user picks is made by the class that makes it cheapest, unless he chose
            // the class; the refilled list takes the spell again (and prices it).
            if (!mCasterChosen && !mTakingCheapest) {
                mTakingCheapest = true;
                const bool moved = TakeCheapestCaster(guid);
                mTakingCheapest = false;
                // When the caster moved, the refilled list has already chosen the spell again and
                // priced it, so this call stops here.
                if (moved)
                    return;
            }
        }
        break;
    }
    case kItemRing:
    case kItemRod:
    case kItemStaff: mItemInfo->SetItemGuid(guid); break;
    case kItemWand: static_cast<DWandInfo*>(mItemInfo)->SetSpellGuid(guid); break;
    case kItemWondrous:
        // A wondrous row reloads the whole record from its table row; a null GUID leaves the
        // record as it was.
        if (!guid.isNull())
            DDatabase::GetInfo(kTableInfoWondrousItems, guid, mItemInfo);
        break;
    default: break;
    }
    UpdatePickTargetButton();
    UpdateCost();
}

// ---- Targets ----

void MagicItemL2::UpdatePickTargetButton()
{
    // Only wondrous records take targets. For them the record's target type decides, and any other
    // kind has none.
    auto* wondrous = mItemType == kItemWondrous ? dynamic_cast<DWondrousInfo*>(mItemInfo) : nullptr;
    if (wondrous != nullptr) {
        mPickTargetType = wondrous->GetPickTargetType();
        // A wondrous item that takes no target drops any target data stored for one chosen before.
        if (mPickTargetType == kPickTargetNone && wondrous->GetTargetDataArray() != nullptr)
            wondrous->RemoveAllTargetData();
    } else {
        mPickTargetType = kPickTargetNone;
    }
    mPickTargetButton->setVisible(mPickTargetType != kPickTargetNone);
}

void MagicItemL2::PickTarget()
{
    auto* wondrous = dynamic_cast<DWondrousInfo*>(mItemInfo);
    if (wondrous == nullptr || mGenerator == nullptr)
        return;
    DPickTargetValues values;
    values.item = wondrous;
    // One target replaces all stored targets with a clone of the picked one; several targets
    // deep-copy the picker's array. Cancelling either picker leaves the record unchanged, and
    // other target types do nothing.
    if (mPickTargetType == kPickTargetOne) {
        values.pickType = picktype::kOneWondrousTarget;
        Picker picker(this, "Picker", true, DialogFlags::kCloseButtonOnly, mStyle);
        picker.SetupForPickType(values);
        if (picker.exec() != QDialog::Accepted || picker.GetTargetData() == nullptr)
            return;
        FCRef<DTargetData> copy(static_cast<DTargetData*>(picker.GetTargetData()->Clone()));
        wondrous->RemoveAllTargetData();
        wondrous->AddTargetData(copy.get());
        mGenerator->UpdateGeneratedList();
    } else if (mPickTargetType == kPickTargetSeveral) {
        values.pickType = picktype::kWondrousTargets;
        PickerMulti picker(this, "Picker", true, DialogFlags::kCloseButtonOnly, mStyle);
        picker.SetupForPickType(values, nullptr);
        if (picker.exec() != QDialog::Accepted)
            return;
        wondrous->CopyDeepTargetDataArray(picker.GetTargetDataArray());
        mGenerator->UpdateGeneratedList();
    }
}

// ---- Price ----

void MagicItemL2::UpdateCost()
{
    // Does nothing until set-up ends and a generator is set, so the set-up steps never price a
    // half-built record.
    if (!mIsSetUp || mItemInfo == nullptr || mGenerator == nullptr)
        return;
    DCoinData price;
    DHandBook::ComputeMagicItemCost(mItemInfo, &price);
    // The same price goes onto the record and, as market cost, onto the generator's item before
    // its list is refreshed.
    mItemInfo->SetCost(price.GetCoinCount());
    mItemInfo->SetCostCoinType(price.GetCoinType());
    mGenerator->GetValues()->mItem->SetMarketCost(price.GetCoinCount(), price.GetCoinType());
    mGenerator->UpdateGeneratedList();
}
