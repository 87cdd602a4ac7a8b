// Treasure by encounter level: coins, gems and art, items by grade, mundane items, and the
// picking steps the magic items share.
#include "core/documents/DTreasureGenerator.h"

#include "System/FCRandom.h"
#include "core/character/DDieData.h"
#include "core/character/DDieRoller.h"
#include "core/database/DDatabase.h"
#include "core/documents/DTreasure.h"
#include "core/documents/DTreasureQuery.h"
#include "core/odbc/ResultSet.h"
#include "core/records/DArmorInfo.h"
#include "core/records/DCoinData.h"
#include "core/records/DCurrency.h"
#include "core/records/DItem.h"
#include "core/records/DItemInfo.h"
#include "core/records/DShieldInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/rules/DHandBook.h"

#include <cmath>
#include <limits>

using DTreasureQuery::FirstRow;
using DTreasureQuery::Int;
using DTreasureQuery::Name;
using DTreasureQuery::Run;

// One counter of special abilities shared by every caller; the reset, adjust and get helpers of
// the header all work on it.
int DTreasureGenerator::mSpecialAbilityCount = 0;

namespace {

// A count of coins from a wider value, truncated toward zero and kept within int.
int Saturate(double value)
{
    // NaN gives 0. Values at or past the ends of int clamp to those ends before truncation, so the
    // conversion never overflows. Example: 2.9e9 gives 2147483647 and -3.7 gives -3.
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(std::trunc(value));
}

// The record of a goods or gem table by GUID, among the loaded source sets.
bool ReadRecord(int table, const QUuid& guid, DItemInfo* record)
{
    // The source filter limits the match to the loaded source sets; the reader fills record only
    // when a row has the GUID.
    return FirstRow(QStringLiteral("SELECT * FROM %1 WHERE (Guid=?)%2")
                        .arg(Name(table), DDatabase::MakeSourceFilter(table, false, FCString())),
                    {guid}, [record](odbc::ResultSet* row) { record->SetData(row); });
}

// The row of a treasure-by-level table that a d% roll selects at the level; false for none.
bool LevelRow(int table, int level, const DTreasureQuery::RowReader& read)
{
    // One d% roll is bound to both parameters, so the row selected is the band of that level whose
    // Min..Max holds the roll.
    const int roll = DDieRoller::RollDie(100);
    return FirstRow(QStringLiteral("SELECT * FROM %1 WHERE (Level=?) AND (Min<=?) AND (Max>=?)").arg(Name(table)),
                    {level, roll, roll}, read);
}

// How many goods or items of which grade a level's roll gives, count times over: the row's
// dice rolled; 0 without a row or without dice.
int LevelCount(int table, int level, int count, int& grade)
{
    DDieData dice;
    // The row's dice and its TreasureType grade are read together; when no row matches, grade
    // keeps the caller's value and the count is 0.
    if (!LevelRow(table, level, [&](odbc::ResultSet* row) {
            dice.SetData(row);
            grade = Int(row, "TreasureType");
        }))
        return 0;
    if (dice.GetDieCount() <= 0)
        return 0;
    // The product is formed in double so that a large count saturates instead of overflowing.
    // Example: count 2 with dice rolling 7 gives 14.
    return Saturate(double(count) * double(dice.Roll()));
}

// Adds the item to the treasure, which keeps its own reference.
void Keep(DTreasure* treasure, DItem* item)
{
    // The FCRef takes over the creator's reference and releases it on return, so a null item is
    // dropped quietly and a non-null one lives on only in the treasure.
    const FCRef<DItem> held(item);
    if (held != nullptr)
        treasure->AddItem(held.get());
}

} // namespace

// ---- Entry points ----

void DTreasureGenerator::GenerateTreasure(DTreasure* treasure, int level, int count)
{
    // Each step opens a Run for its whole body, before any early return.
    Run run;
    if (treasure == nullptr)
        return;
    int extra = 0;
    // Levels above 20 roll coins, goods and items at 20 and keep the level, capped at 30, for the
    // extra major items. Example: level 25 rolls at 20 and adds level 25's extra items; level 40
    // adds level 30's.
    if (level > 20) {
        extra = qMin(level, 30);
        level = 20;
    }
    // Percentage 100 leaves the coin amount unscaled.
    GenerateCoins(treasure, level, 100, count);
    GenerateGoods(treasure, level, count);
    GenerateItems(treasure, level, count);
    if (extra > 0)
        GenerateExtraItems(treasure, extra, count);
}

void DTreasureGenerator::GenerateCoins(DTreasure* treasure, int level, int percentage, int count)
{
    Run run;
    if (treasure == nullptr)
        return;
    DCoinData coins;
    DDieData dice;
    const bool found = LevelRow(kTableTable74TreasureCoins, level, [&](odbc::ResultSet* row) {
        coins.SetData(row, false);
        dice.SetData(row);
    });
    // No row, or a row with no coins, adds nothing.
    if (!found || coins.GetCoinCount() <= 0)
        return;
    // Example: a row of 1000 coins whose dice roll 4, with count 2, gives 8000; at percentage 25
    // that becomes 2000. A percentage of 100 or more leaves the amount as is.
    double amount = double(coins.GetCoinCount()) * double(dice.Roll()) * double(count);
    if (percentage < 100)
        amount = double(percentage) * amount / 100.0;
    // Adjusting adds to the coins of that type already held instead of replacing them.
    treasure->AdjustCurrencyAmount(coins.GetCoinType(), Saturate(amount));
}

void DTreasureGenerator::GenerateGoods(DTreasure* treasure, int level, int count)
{
    Run run;
    if (treasure == nullptr)
        return;
    int grade = 0;
    const int goods = LevelCount(kTableTable74TreasureGoods, level, count, grade);
    if (goods > 0)
        PickGoods(treasure, goods, grade);
}

void DTreasureGenerator::PickGoods(DTreasure* treasure, int count, int grade)
{
    Run run;
    if (treasure == nullptr)
        return;
    int valueTable = 0;
    int goodsTable = 0;
    DItemType itemType = kItemGeneric;
    // Only the gem and art grades have value and goods tables; any other grade adds nothing.
    if (grade == kTreasureTypeGems) {
        valueTable = kTableTable75Gems;
        goodsTable = kTableInfoGem;
        itemType = kItemGem;
    } else if (grade == kTreasureTypeArt) {
        valueTable = kTableTable76ArtObjects;
        goodsTable = kTableInfoArtObjects;
        itemType = kItemArt;
    } else {
        return;
    }
    for (int i = 0; i < count; ++i) {
        // Each good rolls its own d% on the value table, which gives dice, a coin price and a
        // category. A missing row or an empty category skips that good without a reroll, so fewer
        // than count goods may come out.
        const int roll = DDieRoller::RollDie(100);
        DDieData dice;
        DCoinData price;
        int category = 0;
        const bool found = FirstRow(QStringLiteral("SELECT * FROM %1 WHERE (Min<=?) AND (Max>=?)").arg(Name(valueTable)),
                                    {roll, roll}, [&](odbc::ResultSet* row) {
                                        dice.SetData(row);
                                        price.SetData(row, false);
                                        category = Int(row, "Category");
                                    });
        if (!found)
            continue;
        const QUuid good = PickGoodFromCategory(treasure, goodsTable, category);
        if (good.isNull())
            continue;
        // The price keeps the row's coin type, and its count becomes the coin count times the dice
        // roll. Example: 10 gp with dice rolling 5 gives 50 gp.
        price.SetCoinCount(Saturate(double(dice.Roll()) * double(price.GetCoinCount())));
        // The record is typed as a gem or art item before the row fills it; when the read fails,
        // no item is made.
        const FCRef<DSimpleItemInfo> record(new DSimpleItemInfo);
        record->SetSimpleItemType(itemType);
        if (ReadRecord(goodsTable, good, record.get()))
            Keep(treasure, CreateTreasureItem(record.get(), &price));
    }
}

QUuid DTreasureGenerator::PickGoodFromCategory(DTreasure* /*treasure*/, int table, int category)
{
    Run run;
    QUuid good;
    // The count and the walk share their condition, so the row drawn is one of those counted.
    DTreasureQuery::RandomRow(QStringLiteral("SELECT COUNT(*) AS GoodCount FROM %1 WHERE (Category=?)").arg(Name(table)),
                              QStringLiteral("SELECT * FROM %1 WHERE (Category=?)").arg(Name(table)), {category},
                              [&good](odbc::ResultSet* row) { good = row->getGUID(QStringLiteral("Guid")); });
    // A null GUID means the category has no rows or the query found none.
    return good;
}

void DTreasureGenerator::GenerateItems(DTreasure* treasure, int level, int count)
{
    Run run;
    if (treasure == nullptr)
        return;
    int grade = 0;
    const int items = LevelCount(kTableTable74TreasureItems, level, count, grade);
    if (items > 0)
        PickItems(treasure, items, grade);
}

void DTreasureGenerator::GenerateExtraItems(DTreasure* treasure, int level, int count)
{
    Run run;
    if (treasure == nullptr)
        return;
    int extra = 0;
    // Extra items come only from the row of that exact level. Its Count times the caller's count
    // gives the number of major items, which stays 0 when the row's Count is 0.
    if (FirstRow(QStringLiteral("SELECT * FROM %1 WHERE (Level=?)").arg(Name(kTableTable74TreasureExtraItems)), {level},
                 [&extra](odbc::ResultSet* row) { extra = Int(row, "Count"); }))
        PickItems(treasure, Saturate(double(extra) * double(count)), kTreasureTypeMajor);
}

void DTreasureGenerator::PickItems(DTreasure* treasure, int count, int grade)
{
    Run run;
    if (treasure == nullptr)
        return;
    for (int i = 0; i < count; ++i) {
        // The grade is checked on every pass; an unknown grade breaks out at once instead of
        // looping count times to no effect.
        if (grade == kTreasureTypeMundane)
            PickMundaneItem(treasure);
        else if (grade >= kTreasureTypeMinor && grade <= kTreasureTypeMajor)
            PickMagicItem(treasure, grade);
        else
            break;
    }
}

// ---- Mundane items ----

void DTreasureGenerator::PickMundaneItem(DTreasure* treasure)
{
    Run run;
    if (treasure == nullptr)
        return;
    // The mundane table's name comes from the master table; an empty name adds nothing.
    const FCString table = DTreasureQuery::TableFromMaster(kTableMasterRandomMundaneItemsGeneration);
    if (table.isEmpty())
        return;
    const int roll = DDieRoller::RollDie(100);
    int kind = 0;
    DItem* item = nullptr;
    // The standard kinds build their item inside the reader, while the row is still open, because
    // PickMundaneStandardItem reads further columns of that same row.
    FirstRow(QStringLiteral("SELECT * FROM %1 WHERE (Min<=?) AND (Max>=?)").arg(table), {roll, roll}, [&](odbc::ResultSet* row) {
        kind = Int(row, "MundaneType");
        const bool masterwork = Int(row, "IsMasterwork") != 0;
        DDieData dice;
        dice.SetData(row);
        // Kinds 1 to 4 and 10 name their record in the row's own columns. The dice roll gives
        // their quantity.
        if ((kind >= kMundaneWeapon && kind <= kMundaneGoods) || kind == kMundaneWondrous)
            item = PickMundaneStandardItem(kind, dice.Roll(), masterwork, row);
    });
    // Kinds 5 to 9 are resolved after the row is read, through their own weapon tables, as a
    // single item.
    if (kind >= kMundaneMightyCompositeShortbow && kind <= kMundaneCommonRangedWeapon)
        item = CreateMundaneWeaponTreasureItem(kind);
    Keep(treasure, item);
}

DItem* DTreasureGenerator::PickMundaneStandardItem(int kind, int quantity, bool masterwork, odbc::ResultSet* row)
{
    Run run;
    if (row == nullptr)
        return nullptr;
    FCString sizeTable;
    QUuid guid;
    // Column reads can throw; the failure is reported and no item is made.
    try {
        sizeTable = row->getString(QStringLiteral("SizeTable"));
        switch (kind) {
        case kMundaneWeapon: guid = row->getGUID(QStringLiteral("WeaponId")); break;
        case kMundaneArmor: guid = row->getGUID(QStringLiteral("ArmorId")); break;
        case kMundaneShield: guid = row->getGUID(QStringLiteral("ShieldId")); break;
        case kMundaneGoods: guid = row->getGUID(QStringLiteral("GoodsId")); break;
        case kMundaneWondrous: guid = row->getGUID(QStringLiteral("WondrousId")); break;
        default: return nullptr;
        }
    } catch (const std::exception& error) {
        DTreasureQuery::ReportFailure(error);
        return nullptr;
    }
    if (guid.isNull())
        return nullptr;
    // The rules database lends its own records; one built or resized here is ours.
    DItemInfo* record = nullptr;
    FCRef<DItemInfo> owned;
    switch (kind) {
    case kMundaneWeapon: record = DDatabase::GetWeaponInfo(guid); break;
    case kMundaneArmor: record = DDatabase::GetArmorInfo(guid); break;
    case kMundaneShield: record = DDatabase::GetShieldInfo(guid); break;
    default:
        // Goods and wondrous records are built here, so owned keeps them alive for the rest of the
        // call.
        owned.reset(DHandBook::BuildItemInfo(kind == kMundaneWondrous ? kItemWondrous : kItemGoods, guid));
        // A GUID without its row builds an empty record: that is no item.
        if (owned != nullptr && owned->GetItemGuid() != guid)
            owned.reset();
        record = owned.get();
        break;
    }
    if (record == nullptr)
        return nullptr;
    bool resized = false;
    // When there is a size table, a rolled size that differs from the record's gives a clone
    // flagged as changed. The record the database lends keeps its own size.
    if (!sizeTable.isEmpty()) {
        const int size = PickRandomSize(sizeTable);
        if (size >= 0 && size != record->GetSizeType()) {
            FCRef<DItemInfo> copy(static_cast<DItemInfo*>(record->Clone()));
            copy->SetSizeType(DSizeType(size));
            copy->AddInfoFlag(DItemInfo::kInfoFlagChanged);
            // owned now holds the clone, and any record built earlier is released with the move.
            owned = std::move(copy);
            record = owned.get();
            resized = true;
        }
    }
    DItem* item = CreateTreasureItem(record, quantity, masterwork);
    // The item is flagged resized only when a clone was made, not when the rolled size matched.
    if (item != nullptr && resized)
        item->AddItemFlag(DItem::kFlagResized);
    return item;
}

int DTreasureGenerator::PickRandomSize(const FCString& sizeTable)
{
    Run run;
    // Only table names the query helper knows are put into the SQL text; any other name gives -1
    // without a query.
    if (!DTreasureQuery::IsKnownTable(sizeTable))
        return -1;
    const int roll = DDieRoller::RollDie(100);
    int size = -1;
    FirstRow(QStringLiteral("SELECT SizeId FROM %1 WHERE (Min<=?) AND (Max>=?)").arg(sizeTable), {roll, roll},
             [&size](odbc::ResultSet* row) { size = Int(row, "SizeId"); });
    return size;
}

DItem* DTreasureGenerator::CreateMundaneWeaponTreasureItem(int kind)
{
    Run run;
    DPickItemValues pick;
    PickMundaneWeapon(kind, pick);
    if (pick.mItemGuid.isNull())
        return nullptr;
    // Weapons of these tables come one at a time, on the record the database lends.
    return CreateTreasureItem(DDatabase::GetWeaponInfo(pick.mItemGuid), 1, pick.mIsMasterwork);
}

void DTreasureGenerator::PickMundaneWeapon(int kind, DPickItemValues& pick)
{
    Run run;
    switch (kind) {
    case kMundaneMightyCompositeShortbow: PickRandomItem(kTableMasterRandomMightyCompositeShortbowGeneration, pick); break;
    case kMundaneMightyCompositeLongbow: PickRandomItem(kTableMasterRandomMightyCompositeLongbowGeneration, pick); break;
    case kMundaneCommonMeleeWeapon: PickRandomItem(kTableMasterRandomCommonMeleeWeaponsGeneration, pick); break;
    case kMundaneUncommonWeapon: PickRandomItem(kTableMasterRandomUncommonWeaponsGeneration, pick); break;
    case kMundaneCommonRangedWeapon: PickRandomRangedWeapon(pick); break;
    // Other kinds leave a null GUID, so CreateMundaneWeaponTreasureItem returns null.
    default: pick.mItemGuid = QUuid(); break;
    }
}

void DTreasureGenerator::PickRandomRangedWeapon(DPickItemValues& pick)
{
    Run run;
    // Cleared first, so every early return reports that nothing was picked.
    pick.mItemGuid = QUuid();
    const int roll = DDieRoller::RollDie(100);
    const FCString table = DTreasureQuery::TableFromMaster(kTableMasterRandomCommonRangedWeaponGeneration);
    if (table.isEmpty())
        return;
    bool ammunition = false;
    DPickItemValues found;
    if (!FirstRow(QStringLiteral("SELECT ItemId, IsMasterwork, PickAmmunition FROM %1 WHERE (Min<=?) AND (Max>=?)").arg(table),
                  {roll, roll}, [&](odbc::ResultSet* row) {
                      ammunition = Int(row, "PickAmmunition") != 0;
                      found.mItemGuid = row->getGUID(QStringLiteral("ItemId"));
                      found.mIsMasterwork = Int(row, "IsMasterwork") != 0;
                  }))
        return;
    // A row that asks for ammunition drops its own item, and a fresh roll on the ammunition table
    // picks instead. Otherwise the row's item and masterwork flag are taken.
    if (ammunition)
        PickRandomItem(kTableMasterRandomWeaponsAmmunitionGeneration, pick);
    else
        pick = found;
}

void DTreasureGenerator::PickRandomItem(int masterTable, DPickItemValues& pick)
{
    Run run;
    // Cleared first, so an empty table name or a roll that no row holds leaves a null GUID.
    pick.mItemGuid = QUuid();
    const int roll = DDieRoller::RollDie(100);
    const FCString table = DTreasureQuery::TableFromMaster(masterTable);
    if (table.isEmpty())
        return;
    FirstRow(QStringLiteral("SELECT ItemId, IsMasterwork FROM %1 WHERE (Min<=?) AND (Max>=?)").arg(table), {roll, roll},
             [&pick](odbc::ResultSet* row) {
                 pick.mItemGuid = row->getGUID(QStringLiteral("ItemId"));
                 pick.mIsMasterwork = Int(row, "IsMasterwork") != 0;
             });
}

void DTreasureGenerator::PickRandomItemMinorMediumMajor(int grade, int masterTable, DPickItemValues& pick)
{
    Run run;
    pick.mItemGuid = QUuid();
    const int roll = DDieRoller::RollDie(100);
    const FCString table = DTreasureQuery::TableFromMaster(masterTable);
    if (table.isEmpty())
        return;
    const FCString prefix = GetMinorMediumMajorPrefix(grade);
    // The grade's prefix chooses the column pair: medium reads MedMin and MedMax. An unknown grade
    // has an empty prefix and so reads plain Min and Max.
    FirstRow(QStringLiteral("SELECT ItemId FROM %1 WHERE (%2Min<=?) AND (%2Max>=?)").arg(table, prefix), {roll, roll},
             [&pick](odbc::ResultSet* row) {
                 pick.mItemGuid = row->getGUID(QStringLiteral("ItemId"));
                 // Items picked by grade are never masterwork.
                 pick.mIsMasterwork = false;
             });
}

int DTreasureGenerator::PickRandomId(int table)
{
    Run run;
    const int roll = DDieRoller::RollDie(100);
    // Stays -1 when no row holds the roll.
    int id = -1;
    FirstRow(QStringLiteral("SELECT Id FROM %1 WHERE (Min<=?) AND (Max>=?)").arg(Name(table)), {roll, roll},
             [&id](odbc::ResultSet* row) { id = Int(row, "Id"); });
    return id;
}

void DTreasureGenerator::PickRandomIdAndSpecial(int table, int& id, int& special)
{
    Run run;
    // Both stay -1 when no row holds the roll.
    id = -1;
    special = -1;
    const int roll = DDieRoller::RollDie(100);
    FirstRow(QStringLiteral("SELECT Id, Special FROM %1 WHERE (Min<=?) AND (Max>=?)").arg(Name(table)), {roll, roll},
             [&](odbc::ResultSet* row) {
                 id = Int(row, "Id");
                 special = Int(row, "Special");
             });
}

// ---- Items ----

DItem* DTreasureGenerator::CreateTreasureItem(DItemInfo* record, int count, bool masterwork)
{
    if (record == nullptr)
        return nullptr;
    // The masterwork flag enters the price computation and is also set on the item.
    const unsigned flags = masterwork ? DItem::kFlagMasterwork : 0;
    DCurrency price;
    // The cost is computed for one item at no particular size, then multiplied by count. Example:
    // a 15 gp item with count 20 is priced 300 gp.
    DHandBook::ComputeItemCost(record, nullptr, flags, kSizeNone, price, true);
    price *= count;
    auto* item = new DItem;
    item->SetItemInfo(record);
    item->AddMarketCost(price);
    item->SetCount(count);
    item->SetItemFlags(flags);
    return item;
}

DItem* DTreasureGenerator::CreateTreasureItem(DItemInfo* record, const DCoinData* price)
{
    if (record == nullptr)
        return nullptr;
    auto* item = new DItem;
    item->SetItemInfo(record);
    // A null price adds no market cost, leaving the item unpriced.
    if (price != nullptr)
        item->AddMarketCost(*price);
    return item;
}

DItem* DTreasureGenerator::CreateTreasureItem(DItemInfo* record, const DCurrency* price)
{
    if (record == nullptr)
        return nullptr;
    auto* item = new DItem;
    item->SetItemInfo(record);
    // A null price adds no market cost, leaving the item unpriced.
    if (price != nullptr)
        item->AddMarketCost(*price);
    return item;
}

FCString DTreasureGenerator::GetMinorMediumMajorPrefix(int grade)
{
    switch (grade) {
    case kTreasureTypeMinor: return FCString("Minor");
    case kTreasureTypeMedium: return FCString("Med");
    case kTreasureTypeMajor: return FCString("Major");
    // Non-magic grades get an empty prefix.
    default: return FCString("");
    }
}

DMagicQualityType DTreasureGenerator::GetMagicQuality(int grade)
{
    // The records hold the ids of "[types Magic Item Quality]": minor, medium, major.
    switch (grade) {
    case kTreasureTypeMedium: return kMagicQualityMedium;
    case kTreasureTypeMajor: return kMagicQualityMajor;
    // Any grade but medium and major, including the non-magic ones, maps to minor.
    default: return kMagicQualityMinor;
    }
}

int DTreasureGenerator::PickRandomHumanoid(FCString& name)
{
    Run run;
    const QString filter = DDatabase::MakeSourceFilter(kTableTypesHumanoid, true, FCString());
    int id = -1;
    // The count and the walk both leave out the source sets that are not loaded.
    DTreasureQuery::RandomRow(QStringLiteral("SELECT COUNT(*) AS RecordCount FROM %1%2").arg(Name(kTableTypesHumanoid), filter),
                              QStringLiteral("SELECT Id, Name FROM %1%2").arg(Name(kTableTypesHumanoid), filter), {},
                              [&](odbc::ResultSet* row) {
                                  // When no humanoid of a loaded source set exists, the reader
                                  // never runs: the id stays -1 and name keeps its old value.
                                  id = Int(row, "Id");
                                  name = row->getString(QStringLiteral("Name"));
                              });
    return id;
}
