/*
 * Tests how item records are written to and read from archives, built from rule tables and priced
 * for masterwork, against a rules database that the fixture starts from ItemSql. A record from a
 * core table is expected to be written as its GUID plus a kind number and found again in the
 * database on reading. A record flagged as changed, or of any other kind, is expected to be
 * written as a null GUID followed by the whole object. Each test compares the stored bytes with a
 * layout built from GuidBytes and itemarchive::Ints, then reads them back and checks identity,
 * reference counts and fields. Most tests end by expecting the fixture to have collected no
 * reports.
 */
#include "core/database/DSimpleInfo.h"
#include "tests/core-records/ItemArchive.h"
#include "core/odbc/Odbc.h"
#include "core/records/DArmorInfo.h"
#include "core/records/DCoinItemInfo.h"
#include "core/records/DCurrency.h"
#include "core/records/DGoodsInfo.h"
#include "core/records/DShieldInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/rules/DHandBook.h"
#include "tests/core-records/RulesFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace item_records_test {

using namespace rules;

namespace {

// GUIDs of the rows ItemSql inserts, plus kDagger, which GetConvertedGuid expects to be weapon row
// 1 of the base data.
const QUuid kDagger = QUuid::fromString(QStringLiteral("{dddddddd-0000-4000-8000-000000000001}"));
const QUuid kArrows = QUuid::fromString(QStringLiteral("{dddddddd-0000-4000-8000-000000000003}"));
const QUuid kChainmail = QUuid::fromString(QStringLiteral("{dddddddd-1111-4000-8000-000000000001}"));
const QUuid kBuckler = QUuid::fromString(QStringLiteral("{dddddddd-2222-4000-8000-000000000001}"));
const QUuid kRope = QUuid::fromString(QStringLiteral("{dddddddd-3333-4000-8000-000000000001}"));
const QUuid kPearl = QUuid::fromString(QStringLiteral("{dddddddd-4444-4000-8000-000000000001}"));

// Items of every core kind, masterwork prices that add to or replace a price, and the
// tables of art objects and gems.
QString ItemSql()
{
    // Every weapon row, the dagger included, gets masterwork kind 1 and damage die id 4. The
    // arrows row, inserted afterwards, sets its own masterwork kind and a count of 50. Of the
    // masterwork cost rows, kinds 1 and 2 end in 0 and are expected to add their price, while kind
    // 7 ends in 1 and is expected to replace it. The gem row carries a weight and a masterwork
    // kind that the build test expects a simple item to ignore.
    return BaseSql() + QStringLiteral(R"SQL(
UPDATE [info Weapons] SET CoinCount=2, Masterwork=1, DmgDieCount1=1, DmgDieId1=4;
INSERT INTO [info Weapons] (Id, Guid, Name, Count, Masterwork) VALUES
 (3, '{dddddddd-0000-4000-8000-000000000003}', 'Arrows (50)', 50, 1);
INSERT INTO [info Armor] (Id, Guid, Name, CoinCount, Weight, Masterwork, ArmorBonus, MaxDex, CheckPenalty, SpellFailure, WeightType)
 VALUES (2, '{dddddddd-1111-4000-8000-000000000001}', 'Chainmail', 150, 40, 2, 5, 2, -5, 30, 1);
INSERT INTO [info Shield] (Id, Guid, Name, CoinCount, ArmorBonus, CheckPenalty, SpellFailure)
 VALUES (1, '{dddddddd-2222-4000-8000-000000000001}', 'Buckler', 15, 1, -1, 5);
INSERT INTO [info Goods] (Id, Guid, Name, CoinCount, CoinType, Weight, GoodsType)
 VALUES (1, '{dddddddd-3333-4000-8000-000000000001}', 'Rope', 10, 1, 10, 1);
INSERT INTO [info Masterwork Costs] VALUES (1, 300, 2, 0), (2, 150, 2, 0), (7, 4, 1, 1);
CREATE TABLE [info Gem] (Guid TEXT COLLATE NOCASE, Name TEXT, CoinCount INTEGER, CoinType INTEGER, Weight REAL,
 Masterwork INTEGER, SetType TEXT);
INSERT INTO [info Gem] VALUES ('{dddddddd-4444-4000-8000-000000000001}', 'Pearl', 100, 2, 1, 1,
 '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
CREATE TABLE [info Art Objects] (Guid TEXT COLLATE NOCASE, Name TEXT, CoinCount INTEGER, CoinType INTEGER, SetType TEXT);
-- Rows without a set would be hidden by the source filter.
UPDATE [info Weapons] SET SetType='{dd525952-4cd0-40f7-8a23-922ae7f297cb}';
UPDATE [info Armor] SET SetType='{dd525952-4cd0-40f7-8a23-922ae7f297cb}';
UPDATE [info Shield] SET SetType='{dd525952-4cd0-40f7-8a23-922ae7f297cb}';
UPDATE [info Goods] SET SetType='{dd525952-4cd0-40f7-8a23-922ae7f297cb}';
)SQL");
}

// The GUID alone, as the archive stores it: 16 bytes, and every expected layout below starts with
// them.
QByteArray GuidBytes(const QUuid& guid)
{
    return itemarchive::Store([&](FCArchive& a) { a << guid; });
}

// Fixture over the rules database. SetUp registers the object classes so that WriteObject and
// SmartReadInfo can write records and recreate them by class.
class ItemRecordsTest : public RulesDatabaseTest
{
protected:
    void SetUp() override { FCClassInfo::InitializeClasses(); }
};

// Records of the weapon, armor and shield tables are written by reference, as the GUID followed by
// kind 0, 1 or 2. Reading must hand back the very record the database holds, with its count at 2
// once the reader's FCRef holds it.
TEST_F(ItemRecordsTest, DatabaseRecordsAreStoredAsGuidAndKindAndReadBackShared)
{
    ASSERT_TRUE(Start(ItemSql()));
    struct Case
    {
        QUuid guid;
        DItemInfo* record;
        int type;
    };
    const Case cases[] = {
        {kDagger, DDatabase::GetWeaponInfo(kDagger), 0},
        {kChainmail, DDatabase::GetArmorInfo(kChainmail), 1},
        {kBuckler, DDatabase::GetShieldInfo(kBuckler), 2},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.record, nullptr) << c.type;
        // An unchanged core record gives only the GUID and the kind, and reader.AtEnd confirms
        // that the read consumes exactly those bytes.
        const QByteArray bytes = itemarchive::Store([&](FCArchive& a) { DItemInfo::SmartWriteInfo(c.record, a); });
        EXPECT_EQ(bytes, GuidBytes(c.guid) + itemarchive::Ints({c.type}));

        itemarchive::Reader reader(bytes);
        FCRef<DItemInfo> read(DItemInfo::SmartReadInfo(reader.archive));
        EXPECT_EQ(read.get(), c.record) << "the map's own record";
        EXPECT_EQ(c.record->GetReferenceCount(), 2) << "retained for the reader";
        EXPECT_TRUE(reader.AtEnd());
    }
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(ItemRecordsTest, ChangedCoreRecordIsStoredWholeAndReadBackAsItsOwnCopy)
{
    ASSERT_TRUE(Start(ItemSql()));
    DWeaponInfo* dagger = DDatabase::GetWeaponInfo(kDagger);
    ASSERT_NE(dagger, nullptr);
    // The clone is flagged as changed, so SmartWriteInfo is expected to store it whole rather than
    // as GUID and kind like the first test.
    FCRef<DWeaponInfo> resized(static_cast<DWeaponInfo*>(dagger->Clone()));
    resized->AddInfoFlag(DItemInfo::kInfoFlagChanged);
    resized->SetSizeType(kSizeSmall);
    resized->SetWeight(0.5f);

    const QByteArray bytes = itemarchive::Store([&](FCArchive& a) { DItemInfo::SmartWriteInfo(resized.get(), a); });
    // The expected form of a changed record: a null GUID as a marker, then the object itself.
    const QByteArray whole = itemarchive::Store([&](FCArchive& a) {
        a << QUuid();
        a.WriteObject(resized.get());
    });
    EXPECT_EQ(bytes, whole);
    // The two bytes right after the 16-byte null GUID are expected to be FF FF, where the
    // whole-object form begins.
    EXPECT_EQ(bytes.mid(16, 2), QByteArray("\xFF\xFF", 2));

    itemarchive::Reader reader(bytes);
    FCRef<DItemInfo> read(DItemInfo::SmartReadInfo(reader.archive));
    ASSERT_NE(read, nullptr);
    EXPECT_NE(read.get(), dagger);
    EXPECT_EQ(read->GetClassInfo(), DWeaponInfo::GetStaticClassInfo());
    // A changed record reads back as a separate copy held only by this FCRef, and the dagger keeps
    // its single reference. The masterwork kind isn't part of the stored form, so it comes back as
    // 0 although the row set 1.
    EXPECT_EQ(read->GetReferenceCount(), 1);
    EXPECT_EQ(read->GetItemGuid(), kDagger);
    EXPECT_EQ(read->GetItemName(), QStringLiteral("Dagger"));
    EXPECT_EQ(read->GetSizeType(), kSizeSmall);
    EXPECT_FLOAT_EQ(read->GetWeight(), 0.5f);
    EXPECT_TRUE(read->HasInfoFlag(DItemInfo::kInfoFlagChanged));
    EXPECT_EQ(static_cast<DWeaponInfo*>(read.get())->GetDamageDieId(0), 4);
    EXPECT_EQ(read->GetMasterWorkType(), 0) << "not stored";
    EXPECT_EQ(dagger->GetReferenceCount(), 1);
}

TEST_F(ItemRecordsTest, NullRecordsAndNullGuidsReadBackAsNothing)
{
    ASSERT_TRUE(Start(ItemSql()));
    // A null record is written as 18 zero bytes, a null GUID and two more zeros. It reads back as
    // null and leaves the archive usable.
    const QByteArray none = itemarchive::Store([](FCArchive& a) { DItemInfo::SmartWriteInfo(nullptr, a); });
    EXPECT_EQ(none, QByteArray(18, '\0'));
    itemarchive::Reader noneReader(none);
    EXPECT_EQ(DItemInfo::SmartReadInfo(noneReader.archive), nullptr);
    EXPECT_TRUE(noneReader.archive.IsOk());

    // A core record without a GUID must not read as a whole record.
    DWeaponInfo unnamed;
    // A weapon without a GUID is expected to be written as 16 bytes starting FF FF FF FF, not as a
    // null GUID, followed by kind 0. The trailing 77 checks that the read stops right after the
    // kind.
    const QByteArray bytes = itemarchive::Store([&](FCArchive& a) {
        DItemInfo::SmartWriteInfo(&unnamed, a);
        a << 77;
    });
    EXPECT_EQ(bytes, QByteArray("\xFF\xFF\xFF\xFF", 4) + QByteArray(12, '\0') + itemarchive::Ints({0, 77}));
    itemarchive::Reader reader(bytes);
    EXPECT_EQ(DItemInfo::SmartReadInfo(reader.archive), nullptr);
    int next = 0;
    reader.archive >> next;
    EXPECT_EQ(next, 77) << "positioned after the kind";
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(ItemRecordsTest, GoodsByReferenceAreBuiltAfreshFromTheirRow)
{
    ASSERT_TRUE(Start(ItemSql()));
    DGoodsInfo* rope = DDatabase::GetGoodsInfo(kRope);
    ASSERT_NE(rope, nullptr);
    // Goods are written by reference like the other core rows, as the GUID followed by kind 3.
    const QByteArray bytes = itemarchive::Store([&](FCArchive& a) { DItemInfo::SmartWriteInfo(rope, a); });
    EXPECT_EQ(bytes, GuidBytes(kRope) + itemarchive::Ints({3}));

    itemarchive::Reader reader(bytes);
    // Unlike weapons, goods read by reference come back as a new record built from the row, held
    // only by this FCRef. The row's CoinType 1 reads as silver.
    FCRef<DItemInfo> read(DItemInfo::SmartReadInfo(reader.archive));
    ASSERT_NE(read, nullptr);
    EXPECT_NE(read.get(), rope);
    EXPECT_EQ(read->GetReferenceCount(), 1);
    EXPECT_EQ(read->GetItemType(), kItemGoods);
    EXPECT_EQ(read->GetItemName(), QStringLiteral("Rope"));
    EXPECT_EQ(read->GetCost(), 10);
    EXPECT_EQ(read->GetCostCoinType(), kCoinSilver);

    // A goods row that is gone gives a record with its class's defaults.
    const QByteArray gone = GuidBytes(kNowhere) + itemarchive::Ints({3});
    // kNowhere names no row. Goods still give a default record with an empty name, while a weapon
    // gives null.
    itemarchive::Reader goneReader(gone);
    read.reset(DItemInfo::SmartReadInfo(goneReader.archive));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetItemType(), kItemGoods);
    EXPECT_TRUE(read->GetItemName().isEmpty());
    // A weapon that is gone gives nothing.
    itemarchive::Reader weaponReader(GuidBytes(kNowhere) + itemarchive::Ints({0}));
    EXPECT_EQ(DItemInfo::SmartReadInfo(weaponReader.archive), nullptr);
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(ItemRecordsTest, KindsReadFromADocumentOutsideTheRecordKindsGiveNothing)
{
    ASSERT_TRUE(Start(ItemSql()));
    // Kind numbers outside the record kinds, negatives and huge values included. Each is expected
    // to give null and leave the archive in a good state, so only the foreign class below counts
    // as damage.
    for (int type : {4, 12, 13, 16, 17, 18, 19, -1, 1000000}) {
        itemarchive::Reader reader(GuidBytes(kDagger) + itemarchive::Ints({type}));
        EXPECT_EQ(DItemInfo::SmartReadInfo(reader.archive), nullptr) << type;
        EXPECT_TRUE(reader.archive.IsOk());
    }
    // A whole record of a class that is no item record is damage, not a record.
    const QByteArray foreign = itemarchive::Store([](FCArchive& a) {
        // A whole object of DSimpleInfo, which is no item record. Reading it is expected to give
        // null and mark the archive as failed.
        a << QUuid();
        DSimpleInfo notAnItem;
        a.WriteObject(&notAnItem);
    });
    itemarchive::Reader foreignReader(foreign);
    EXPECT_EQ(DItemInfo::SmartReadInfo(foreignReader.archive), nullptr);
    EXPECT_FALSE(foreignReader.archive.IsOk());
    // Cut short inside the GUID or before the kind.
    for (int length : {7, 16, 18}) {
        // A length of 7 cuts inside the GUID, 16 cuts right after it, and 18 cuts partway into the
        // kind. All three are expected to give null.
        itemarchive::Reader shortReader((GuidBytes(kDagger) + itemarchive::Ints({0})).left(length));
        EXPECT_EQ(DItemInfo::SmartReadInfo(shortReader.archive), nullptr) << length;
    }
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(ItemRecordsTest, OtherKindsAreStoredWhole)
{
    ASSERT_TRUE(Start(ItemSql()));
    // Gem and coin records come from no core table, so both are stored whole behind a null GUID.
    // Each reads back with the same class, kind, GUID and price.
    DSimpleItemInfo gem;
    gem.SetSimpleItemType(kItemGem);
    gem.SetItemGuid(kPearl);
    gem.SetItemName(FCString("Pearl"));
    gem.SetCost(100);
    gem.SetCostCoinType(kCoinGold);
    DCoinItemInfo coins;
    coins.SetCost(40);
    coins.SetCostCoinType(kCoinSilver);
    for (DItemInfo* record : {static_cast<DItemInfo*>(&gem), static_cast<DItemInfo*>(&coins)}) {
        const QByteArray bytes = itemarchive::Store([&](FCArchive& a) { DItemInfo::SmartWriteInfo(record, a); });
        EXPECT_EQ(bytes.left(16), QByteArray(16, '\0'));
        itemarchive::Reader reader(bytes);
        FCRef<DItemInfo> read(DItemInfo::SmartReadInfo(reader.archive));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetClassInfo(), record->GetClassInfo());
        EXPECT_EQ(read->GetItemType(), record->GetItemType());
        EXPECT_EQ(read->GetItemGuid(), record->GetItemGuid());
        EXPECT_EQ(read->GetCost(), record->GetCost());
        EXPECT_EQ(read->GetCostCoinType(), record->GetCostCoinType());
        EXPECT_TRUE(reader.AtEnd());
    }
}

TEST_F(ItemRecordsTest, MasterworkPriceIsAddedOrReplacesThePurse)
{
    ASSERT_TRUE(Start(ItemSql()));
    struct Case
    {
        DItemInfo* record;
        int masterwork;
        std::array<int, 4> after;
    };
    auto* dagger = DDatabase::GetWeaponInfo(kDagger);
    auto* arrows = DDatabase::GetWeaponInfo(kArrows);
    auto* chainmail = DDatabase::GetArmorInfo(kChainmail);
    ASSERT_NE(dagger, nullptr);
    ASSERT_NE(arrows, nullptr);
    ASSERT_NE(chainmail, nullptr);
    // Each case starts from a purse of 3 copper and 2 gold. It returns the amounts of copper,
    // silver, gold and platinum once the masterwork price is applied.
    const auto priced = [](DItemInfo* record) {
        DCurrency purse;
        purse.SetAmount(kCoinCopper, 3);
        purse.SetAmount(kCoinGold, 2);
        record->ComputeMasterWorkCost(&purse);
        return std::array<int, 4>{purse.GetAmount(kCoinCopper), purse.GetAmount(kCoinSilver), purse.GetAmount(kCoinGold),
                                  purse.GetAmount(kCoinPlatinum)};
    };
    // For the dagger, kind 1 adds 300 gold, so 2 + 300 = 302. For the arrows, the row stands for
    // 50 pieces, so 2 + 300 × 50 = 15002.
    EXPECT_EQ(priced(dagger), (std::array<int, 4>{3, 0, 302, 0}));
    // Paid once per piece the row stands for.
    EXPECT_EQ(priced(arrows), (std::array<int, 4>{3, 0, 15002, 0}));
    // Chainmail has kind 2, which adds 150 gold, giving 152. The buckler row sets no masterwork
    // kind, so its purse is unchanged.
    EXPECT_EQ(priced(chainmail), (std::array<int, 4>{3, 0, 152, 0}));
    EXPECT_EQ(priced(DDatabase::GetShieldInfo(kBuckler)), (std::array<int, 4>{3, 0, 2, 0})) << "no masterwork kind";

    // A replacing price clears every coin, not only its own.
    ASSERT_TRUE(mDb->exec(QStringLiteral("UPDATE [info Goods] SET Masterwork=7;")));
    // The rope is built again from its row so that the new masterwork kind is read. Kind 7
    // replaces the purse: every coin drops to 0 and silver becomes 4.
    FCRef<DItemInfo> rope(DHandBook::BuildItemInfo(kItemGoods, kRope));
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(priced(rope.get()), (std::array<int, 4>{0, 4, 0, 0}));
    // A masterwork kind without a row leaves the price alone.
    ASSERT_TRUE(mDb->exec(QStringLiteral("UPDATE [info Goods] SET Masterwork=9;")));
    // Kind 9 has no cost row, so the purse stays at 3 copper and 2 gold. The call with nullptr
    // after it is expected to add no report.
    rope.reset(DHandBook::BuildItemInfo(kItemGoods, kRope));
    EXPECT_EQ(priced(rope.get()), (std::array<int, 4>{3, 0, 2, 0}));
    rope->ComputeMasterWorkCost(nullptr);
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(ItemRecordsTest, BuildsRecordsOfEachKindFromTheirTables)
{
    ASSERT_TRUE(Start(ItemSql()));
    // A gem is built as a DSimpleItemInfo of kind gem, with the row's name and gold price. Its
    // Weight and Masterwork columns are expected to stay at 0.
    FCRef<DItemInfo> gem(DHandBook::BuildItemInfo(kItemGem, kPearl));
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->GetClassInfo(), DSimpleItemInfo::GetStaticClassInfo());
    EXPECT_EQ(gem->GetItemType(), kItemGem);
    EXPECT_EQ(gem->GetItemName(), QStringLiteral("Pearl"));
    EXPECT_EQ(gem->GetCost(), 100);
    EXPECT_EQ(gem->GetCostCoinType(), kCoinGold);
    EXPECT_FLOAT_EQ(gem->GetWeight(), 0.0f) << "a simple item reads no weight";
    EXPECT_EQ(gem->GetMasterWorkType(), 0);

    // A plain item reads no price.
    ASSERT_TRUE(mDb->exec(QStringLiteral("CREATE TABLE plain AS SELECT * FROM [info Gem];")));
    DSimpleItemInfo plain;
    DDatabase::GetInfo(QStringLiteral("SELECT * FROM plain"), &plain);
    EXPECT_EQ(plain.GetItemName(), QStringLiteral("Pearl"));
    EXPECT_EQ(plain.GetCost(), 0);
    EXPECT_EQ(plain.GetItemType(), kItemGeneric);

    // The art table is empty, yet an unknown GUID still gives an art record, with an empty name.
    FCRef<DItemInfo> art(DHandBook::BuildItemInfo(kItemArt, kNowhere));
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->GetItemType(), kItemArt);
    EXPECT_TRUE(art->GetItemName().isEmpty());

    // DHandBook builds a new armor record, distinct from the one the database holds, carrying the
    // row's ArmorBonus of 5.
    FCRef<DItemInfo> armor(DHandBook::BuildItemInfo(kItemArmor, kChainmail));
    ASSERT_NE(armor, nullptr);
    EXPECT_NE(armor.get(), DDatabase::GetArmorInfo(kChainmail)) << "a new record";
    EXPECT_EQ(armor->GetArmorBonus(), 5);

    // Kinds with no table to build from, and numbers outside the enum, give null whatever the
    // GUID.
    for (DItemType type :
         {kItemMagic, kItemCoins, kItemGeneric, kItemCustomMagic, kItemRacial, kItemAttack, DItemType(-3), DItemType(40)})
        EXPECT_EQ(DHandBook::BuildItemInfo(type, kDagger), nullptr) << type;
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(ItemRecordsTest, OldIntegerIdsFindTheCoreRecordsGuid)
{
    ASSERT_TRUE(Start(ItemSql()));
    // GetConvertedGuid maps a table's integer Id to its Guid, for example weapon 1 to kDagger and
    // armor 2 to kChainmail. An unknown Id gives a null GUID.
    EXPECT_EQ(DItemInfo::GetConvertedGuid(kItemWeapon, 1), kDagger);
    EXPECT_EQ(DItemInfo::GetConvertedGuid(kItemArmor, 2), kChainmail);
    EXPECT_EQ(DItemInfo::GetConvertedGuid(kItemShield, 1), kBuckler);
    EXPECT_EQ(DItemInfo::GetConvertedGuid(kItemGoods, 1), kRope);
    EXPECT_TRUE(DItemInfo::GetConvertedGuid(kItemWeapon, 99).isNull());
    // Kinds without such a table run no query: a broken weapon table is never touched.
    ASSERT_TRUE(mDb->exec(QStringLiteral("DROP TABLE [info Weapons];")));
    EXPECT_TRUE(DItemInfo::GetConvertedGuid(kItemMagic, 1).isNull());
    EXPECT_TRUE(DItemInfo::GetConvertedGuid(kItemCustomMagic, 1).isNull());
    EXPECT_EQ(mReports.count(), 0);
}

TEST(ItemRecordBase, DefaultsAndArchiveForm)
{
    // A bare DItemInfo is a generic, non-core item with key -1 and no size. It is its own base
    // item, has no base material and passes a masterwork cost through unchanged, while weapons and
    // goods count as core.
    DItemInfo record;
    EXPECT_EQ(record.GetItemType(), kItemGeneric);
    EXPECT_FALSE(record.IsCoreItem());
    EXPECT_EQ(record.GetPrimaryKey(), -1);
    EXPECT_EQ(record.GetSizeType(), kSizeNone);
    EXPECT_EQ(record.GetBaseItemInfo(), &record);
    EXPECT_EQ(record.GetBaseMaterialInfo(), nullptr);
    EXPECT_EQ(record.AdjustMasterWorkCost(300), 300);
    EXPECT_TRUE(DWeaponInfo().IsCoreItem());
    EXPECT_TRUE(DGoodsInfo().IsCoreItem());

    record.SetItemGuid(kDagger);
    record.SetItemName(FCString("Ab"));
    record.SetCost(7);
    record.SetCostCoinType(kCoinSilver);
    record.SetWeight(1.5f);
    // AddInfoFlag(5) sets the values 1 and 4, and RemoveInfoFlag(4) clears 4, leaving 1. That 1 is
    // the flag value stored last.
    record.AddInfoFlag(5);
    record.RemoveInfoFlag(4);
    EXPECT_TRUE(record.HasInfoFlag(1));
    EXPECT_FALSE(record.HasInfoFlag(4));
    // The stored form is the 16-byte GUID, then the name as a 4-byte length and two UTF-16
    // characters with the high byte first. Then come cost 7, coin type 1 for silver, the 4 bytes
    // of float 1.5, and flags 1.
    const QByteArray bytes = itemarchive::Store([&](FCArchive& a) { record.Serialize(a); });
    EXPECT_EQ(bytes, GuidBytes(kDagger) + QByteArray("\0\0\0\4\0A\0b", 8) + itemarchive::Ints({7, 1}) +
                         QByteArray("\0\0\xC0\x3F", 4) + itemarchive::Ints({1}));

    // A coin kind beyond platinum in a document reads as copper.
    QByteArray damaged = bytes;
    // Offset 28 is 16 for the GUID, 8 for the name and 4 for the cost, so this overwrites the coin
    // type with 12. The read keeps the cost and weight but turns the coin type into copper.
    damaged.replace(28, 4, itemarchive::Ints({12}));
    itemarchive::Reader reader(damaged);
    DItemInfo read;
    read.Serialize(reader.archive);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(read.GetCost(), 7);
    EXPECT_EQ(read.GetCostCoinType(), kCoinCopper);
    EXPECT_FLOAT_EQ(read.GetWeight(), 1.5f);

    // A simple item claims no kind but art, gem or plain item, whatever the document says.
    DSimpleItemInfo art;
    // The kind is the last 4 bytes of a simple item's stored form. Of the values tried, only 14
    // and 15 are kept; every other reads as kItemGeneric, and the record stays non-core.
    art.SetSimpleItemType(kItemArt);
    const QByteArray artBytes = itemarchive::Store([&](FCArchive& a) { art.Serialize(a); });
    for (int type : {14, 15, 13, 0, 3, 99}) {
        QByteArray stored = artBytes;
        stored.replace(stored.size() - 4, 4, itemarchive::Ints({type}));
        itemarchive::Reader simpleReader(stored);
        DSimpleItemInfo simple;
        simple.Serialize(simpleReader.archive);
        EXPECT_EQ(simple.GetItemType(), type == 14 || type == 15 ? DItemType(type) : kItemGeneric) << type;
        EXPECT_FALSE(simple.IsCoreItem());
    }
}

} // namespace

} // namespace item_records_test
