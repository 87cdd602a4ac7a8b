/*
 * Tests that DMagicBonus, DGoodsInfo, DCoinItemInfo and DExoticMaterialInfo read their fields from
 * result sets, copy, clone, compare and archive them. ExtrasSql adds the bonus, goods and material
 * rows to the base rules schema. The fixture's Rows runs each query on the rules connection.
 * Archive tests write a record with itemarchive::Store, check byte offsets and sizes against the
 * field order, then read the bytes back through itemarchive::Reader at a given version.
 */
#include "tests/core-records/ItemArchive.h"
#include "core/odbc/Odbc.h"
#include "core/records/DCoinItemInfo.h"
#include "core/records/DExoticMaterialInfo.h"
#include "core/records/DGoodsInfo.h"
#include "core/records/DMagicBonus.h"
#include "tests/core-records/RulesFixture.h"

#include <gtest/gtest.h>

namespace bonus_goods_material_test {

using namespace rules;

namespace {

const QUuid kClassFighter = QUuid::fromString(QStringLiteral("{ffffffff-0000-4000-8000-000000000001}"));
// Matches the Guid of the one row in the materials table, so the loaded record's primary key GUID
// can be checked against it.
const QUuid kMithral = QUuid::fromString(QStringLiteral("{38e5e9bc-d3d1-5a06-96b5-f050ec5f1a4d}"));

QString ExtrasSql()
{
    // The bonuses rows cover three modify types. ModifyType 2 with a NULL SkillId takes its target
    // from AbilityType. ModifyType 0 takes the SkillId. ModifyType 5 leaves the target as it was.
    // The otherGoods columns run in the reverse of [info Goods] order, so a reader that kept old
    // column positions would read wrong fields.
    return BaseSql() + QStringLiteral(R"SQL(
CREATE TABLE bonuses (BonusType INTEGER, Bonus INTEGER, ModifyType INTEGER, SkillId TEXT, AbilityType INTEGER);
INSERT INTO bonuses VALUES (7, 2, 2, NULL, 4), (3, 5, 0, '{bbbbbbbb-0000-4000-8000-000000000001}', 9),
 (1, -1, 5, '{bbbbbbbb-0000-4000-8000-000000000001}', 3);
CREATE TABLE classBonuses (ClassId TEXT, BonusType INTEGER, Bonus INTEGER, ModifyType INTEGER, AbilityType INTEGER);
INSERT INTO classBonuses VALUES ('{ffffffff-0000-4000-8000-000000000001}', 8, 1, 16, 0);
CREATE TABLE otherGoods (Superior INTEGER, Small INTEGER, Equip INTEGER, CapacityUnit INTEGER, Capacity REAL,
 GoodsType INTEGER, Masterwork INTEGER, Weight REAL, CoinType INTEGER, CoinCount INTEGER, Name TEXT, Guid TEXT);
INSERT INTO otherGoods VALUES (1, 0, 1, 2, 0.5, 4, 0, 1.5, 1, 3, 'Flask', '{cccccccc-0000-4000-8000-000000000002}');
INSERT INTO [info Goods] (Id, Guid, Name, CoinCount, CoinType, Weight, Masterwork, GoodsType, Capacity, CapacityUnit,
 Equip, Small, Superior, SetType) VALUES (1, '{cccccccc-0000-4000-8000-000000000001}', 'Backpack', 2, 2, 2, 0, 4, 1,
 1, 1, 1, 0, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
CREATE TABLE materials (Guid TEXT, Type INTEGER, WeightType INTEGER, DamageDice INTEGER, CoinCount INTEGER,
 CoinType INTEGER, WeightCostMultiple INTEGER, NewWeightType INTEGER, MagicEnhancement INTEGER, WeightMultiple REAL,
 AcCheck INTEGER, MaxDex INTEGER, SpellFail INTEGER, IsMasterwork INTEGER);
INSERT INTO materials VALUES ('{38e5e9bc-d3d1-5a06-96b5-f050ec5f1a4d}', 0, 2, 4, 9000, 2, 10, 1, 1, 0.5, 3, 2, -10, 1);
)SQL");
}

class BonusGoodsMaterialTest : public RulesDatabaseTest
{
protected:
    // Each call replaces the statement held in mStatement, so the tests never read a result set
    // from an earlier call after making the next one.
    odbc::ResultSet* Rows(const QString& sql)
    {
        mStatement.reset(DDatabase::GetConnection()->createStatement());
        return mStatement->executeQuery(sql);
    }

    std::unique_ptr<odbc::Statement> mStatement;
};

TEST_F(BonusGoodsMaterialTest, BonusRowsFillTypeValueTargetAndClass)
{
    ASSERT_TRUE(Start(ExtrasSql()));
    odbc::ResultSet* row = Rows(QStringLiteral("SELECT * FROM bonuses"));

    ASSERT_TRUE(row->next());
    DMagicBonus ability;
    ability.SetData(row);
    EXPECT_EQ(ability.GetBonusType(), 7);
    EXPECT_EQ(ability.GetBonus(), 2);
    EXPECT_EQ(ability.GetModifyType(), 2);
    // AbilityType 4 becomes the target data. The target GUID then carries the same 4 in data1 and
    // is zero elsewhere.
    EXPECT_EQ(ability.GetTargetData(), 4);
    QUuid expected;
    expected.data1 = 4;
    EXPECT_EQ(ability.GetTargetGuid(), expected) << "null apart from the first field";
    EXPECT_TRUE(ability.GetClassGuid().isNull()) << "a table without ClassId";

    ASSERT_TRUE(row->next());
    DMagicBonus skill;
    skill.SetData(row);
    // ModifyType 0 takes the row's SkillId as the target GUID.
    EXPECT_EQ(skill.GetTargetGuid(), kSkillClimb);

    // Other modify types keep the target they had.
    ASSERT_TRUE(row->next());
    // Built with a known target of -1, so the check below shows that ModifyType 5 ignores both the
    // row's AbilityType of 3 and its SkillId.
    DMagicBonus other(0, 0, 0);
    other.SetData(row);
    EXPECT_EQ(other.GetModifyType(), 5);
    EXPECT_EQ(other.GetTargetData(), -1);

    row = Rows(QStringLiteral("SELECT * FROM classBonuses"));
    ASSERT_TRUE(row->next());
    DMagicBonus tied;
    tied.SetData(row);
    EXPECT_EQ(tied.GetClassGuid(), kClassFighter);
    // The classBonuses row has AbilityType 0 and ModifyType 16, and the target data comes out as
    // 0.
    EXPECT_EQ(tied.GetTargetData(), 0);
    EXPECT_EQ(mReports.count(), 0);
}

TEST(MagicBonus, ComparesWhatItGrantsNotWhereFrom)
{
    // A freshly built bonus has target data -1 and a target GUID whose data1 is all ones. Its
    // source is the generic item type, it is marked applied, and it has no class.
    DMagicBonus made(10, 2, 6);
    EXPECT_EQ(made.GetTargetData(), -1);
    QUuid none;
    none.data1 = 0xFFFFFFFFu;
    EXPECT_EQ(made.GetTargetGuid(), none);
    EXPECT_EQ(made.GetSourceItemType(), kItemGeneric);
    EXPECT_TRUE(made.GetIsApplied());
    EXPECT_TRUE(made.GetClassGuid().isNull());

    DMagicBonus other(made);
    other.SetClassGuid(kClassFighter);
    other.SetSourceItemType(kItemRacial);
    other.SetIsApplied(false);
    // Equality ignores the class, the source item type and the applied flag. Only what the bonus
    // grants counts, so changing the target GUID or the bonus value makes it unequal.
    EXPECT_TRUE(other == made);
    other.SetTargetGuid(kSkillClimb);
    EXPECT_FALSE(other == made);
    other = made;
    other.SetBonus(3);
    EXPECT_FALSE(other == made);

    FCRef<FCObject> clone(made.Clone());
    ASSERT_EQ(clone->GetClassInfo(), DMagicBonus::GetStaticClassInfo());
    EXPECT_TRUE(*static_cast<DMagicBonus*>(clone.get()) == made);
}

TEST(MagicBonus, ArchivesOfOlderVersionsHaveNoClass)
{
    DMagicBonus bonus(7, -2, 0);
    bonus.SetTargetGuid(kSkillClimb);
    bonus.SetClassGuid(kClassFighter);
    // A character variable's bonus keeps its negated id as its source.
    bonus.SetSourceItemType(DItemType(-12));
    bonus.SetIsApplied(false);
    const QByteArray bytes = itemarchive::Store([&](FCArchive& a) { bonus.Serialize(a); });
    // 49 bytes: three 4-byte ints (type, bonus, modify type), then the 16-byte target GUID, the
    // 16-byte class GUID, a 4-byte source item type and a 1-byte applied flag.
    ASSERT_EQ(bytes.size(), 4 * 3 + 16 + 16 + 4 + 1);

    itemarchive::Reader current(bytes, 15);
    DMagicBonus read;
    read.Serialize(current.archive);
    EXPECT_TRUE(current.AtEnd());
    EXPECT_EQ(read.GetClassGuid(), kClassFighter);
    EXPECT_EQ(read.GetSourceItemType(), -12);
    EXPECT_FALSE(read.GetIsApplied());
    EXPECT_TRUE(read == bonus);

    // Version 14 has no class: the source item type follows the target.
    QByteArray older = bytes;
    // Cuts out the 16 class-GUID bytes at offset 28, which sits after 12 bytes of ints and the
    // 16-byte target. This gives the layout a version-14 reader expects.
    older.remove(12 + 16, 16);
    itemarchive::Reader oldReader(older, 14);
    DMagicBonus old;
    // Set beforehand so the null check below shows that a version-14 read clears the class rather
    // than leaving it as it was.
    old.SetClassGuid(kClassFighter);
    old.Serialize(oldReader.archive);
    EXPECT_TRUE(oldReader.AtEnd());
    EXPECT_TRUE(old.GetClassGuid().isNull());
    EXPECT_EQ(old.GetTargetGuid(), kSkillClimb);
    EXPECT_EQ(old.GetSourceItemType(), -12);
    EXPECT_FALSE(old.GetIsApplied());
}

TEST_F(BonusGoodsMaterialTest, GoodsReadByNameInEveryResultSetAndArchive)
{
    ASSERT_TRUE(Start(ExtrasSql()));
    const DGoodsInfo* backpack =
        DDatabase::GetGoodsInfo(QUuid::fromString(QStringLiteral("{cccccccc-0000-4000-8000-000000000001}")));
    ASSERT_NE(backpack, nullptr);
    EXPECT_EQ(backpack->GetItemName(), QStringLiteral("Backpack"));
    EXPECT_EQ(backpack->GetItemType(), kItemGoods);
    EXPECT_EQ(backpack->GetSizeType(), kSizeMedium);
    // The backpack row has Small set to 1, which makes it resizable. The flask's Small of 0 makes
    // it not resizable, while both report medium size.
    EXPECT_TRUE(backpack->CanBeResized());
    EXPECT_EQ(backpack->GetGoodsType(), 4);
    EXPECT_FLOAT_EQ(backpack->GetCapacity(), 1.0f);
    EXPECT_EQ(backpack->GetCapacityId(), 1);
    EXPECT_TRUE(backpack->GetCanEquip());
    EXPECT_FALSE(backpack->GetIsSuperior());

    // Columns in another order: read by their own positions, one table after the other.
    for (int round = 0; round < 2; ++round) {
        // Run twice so the second read of each table follows a result set with a different column
        // order. This shows the positions are looked up again for every result set.
        odbc::ResultSet* row = Rows(QStringLiteral("SELECT * FROM otherGoods"));
        ASSERT_TRUE(row->next());
        DGoodsInfo flask;
        flask.SetData(row);
        EXPECT_EQ(flask.GetItemName(), QStringLiteral("Flask"));
        EXPECT_EQ(flask.GetCost(), 3);
        // CoinCount 3 becomes the cost and CoinType 1 becomes silver.
        EXPECT_EQ(flask.GetCostCoinType(), kCoinSilver);
        EXPECT_FLOAT_EQ(flask.GetWeight(), 1.5f);
        EXPECT_EQ(flask.GetGoodsType(), 4);
        EXPECT_FLOAT_EQ(flask.GetCapacity(), 0.5f);
        EXPECT_EQ(flask.GetCapacityId(), 2);
        EXPECT_TRUE(flask.GetIsSuperior());
        EXPECT_FALSE(flask.CanBeResized());
        EXPECT_EQ(flask.GetSizeType(), kSizeMedium) << "whatever its Small flag";

        row = Rows(QStringLiteral("SELECT * FROM [info Goods]"));
        ASSERT_TRUE(row->next());
        DGoodsInfo again;
        again.SetData(row);
        EXPECT_EQ(again.GetItemName(), QStringLiteral("Backpack"));
        EXPECT_EQ(again.GetCost(), 2);
        EXPECT_FALSE(again.GetIsSuperior());
    }

    DGoodsInfo copy(*backpack);
    copy.SetSizeType(kSizeLarge);
    // A goods record stays medium whatever size is set on it.
    EXPECT_EQ(copy.GetSizeType(), kSizeMedium);
    const QByteArray bytes = itemarchive::Store([&](FCArchive& a) { copy.Serialize(a); });
    // The last 15 bytes are the int 4 (goods type), four raw bytes, the int 1 (capacity id) and
    // three single bytes. That is 4 + 4 + 4 + 3.
    EXPECT_EQ(bytes.right(15), itemarchive::Ints({4}) + QByteArray("\x00\x00\x80\x3F", 4) + itemarchive::Ints({1}) +
                                   QByteArray("\x01\x01\x00", 3));
    itemarchive::Reader reader(bytes);
    DGoodsInfo read;
    read.Serialize(reader.archive);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(read.GetItemName(), QStringLiteral("Backpack"));
    EXPECT_EQ(read.GetGoodsType(), 4);
    EXPECT_TRUE(read.CanBeResized());
    EXPECT_TRUE(read.GetCanEquip());
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(BonusGoodsMaterialTest, CoinItemsNameTheirCoins)
{
    ASSERT_TRUE(Start(ExtrasSql()));
    DCoinItemInfo coins;
    coins.SetCost(40);
    coins.SetCostCoinType(kCoinGold);
    // The description joins the cost and the coin's name, for example 40 and gold give "40 Gold".
    // A coin type with no row in the database gives "Unknown".
    EXPECT_EQ(coins.GetDescription(), QStringLiteral("40 Gold"));
    coins.SetCostCoinType(kCoinPlatinum);
    EXPECT_EQ(coins.GetDescription(), QStringLiteral("40 Unknown")) << "platinum has no row here";

    FCRef<FCObject> clone(coins.Clone());
    ASSERT_EQ(clone->GetClassInfo(), DCoinItemInfo::GetStaticClassInfo());
    EXPECT_EQ(static_cast<DCoinItemInfo*>(clone.get())->GetItemType(), kItemCoins);
    EXPECT_EQ(static_cast<DCoinItemInfo*>(clone.get())->GetCost(), 40);

    DItemInfo base(coins);
    // A coin item archives exactly as its DItemInfo base does, so it writes no fields of its own.
    EXPECT_EQ(itemarchive::Store([&](FCArchive& a) { coins.Serialize(a); }),
              itemarchive::Store([&](FCArchive& a) { base.Serialize(a); }));
}

TEST_F(BonusGoodsMaterialTest, MaterialRowsReadAndArchive)
{
    DExoticMaterialInfo fresh;
    // The defaults before any read: a weight multiple of 1.0, gold coins, -1 for the type, weight
    // and dice kinds, and 0 for the counts and armour changes.
    EXPECT_EQ(fresh.GetWeightMultiple(), 1.0);
    EXPECT_EQ(fresh.GetCoinType(), kCoinGold);
    EXPECT_EQ(fresh.GetType(), -1);
    EXPECT_EQ(fresh.GetWeightType(), -1);
    EXPECT_EQ(fresh.GetDamageDice(), -1);
    EXPECT_EQ(fresh.GetNewWeightType(), -1);
    EXPECT_EQ(fresh.GetCoinCount(), 0);
    EXPECT_EQ(fresh.GetWeightCostMultiple(), 0);
    EXPECT_EQ(fresh.GetMagicEnhancement(), 0);
    EXPECT_EQ(fresh.GetAcCheck(), 0);
    EXPECT_EQ(fresh.GetMaxDex(), 0);
    EXPECT_EQ(fresh.GetSpellFail(), 0);
    EXPECT_FALSE(fresh.GetMasterwork());
    EXPECT_TRUE(fresh.GetPrimaryKeyGuid().isNull());
    EXPECT_EQ(fresh.GetPrimaryKey(), -1);

    ASSERT_TRUE(Start(ExtrasSql()));
    DExoticMaterialInfo mithral;
    // GetInfo fills the record from the first row of the query. The record is keyed by its GUID
    // and keeps -1 as its integer key.
    ASSERT_TRUE(DDatabase::GetInfo(QStringLiteral("SELECT * FROM materials"), &mithral));
    EXPECT_EQ(mithral.GetPrimaryKeyGuid(), kMithral);
    EXPECT_EQ(mithral.GetPrimaryKey(), -1);
    const QByteArray bytes = itemarchive::Store([&](FCArchive& a) { mithral.Serialize(a); });
    // The weight multiple is stored before the three armour changes.
    EXPECT_EQ(bytes.mid(16 + 8 * 4, 8), QByteArray("\x00\x00\x00\x00\x00\x00\xE0\x3F", 8));
    // After the weight multiple come AcCheck, MaxDex and SpellFail as 4-byte ints, and then one
    // byte for the masterwork flag.
    EXPECT_EQ(bytes.mid(16 + 8 * 4 + 8), itemarchive::Ints({3, 2, -10}) + QByteArray("\x01", 1));

    itemarchive::Reader reader(bytes);
    DExoticMaterialInfo read;
    read.Serialize(reader.archive);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(read.GetPrimaryKeyGuid(), kMithral);
    EXPECT_EQ(read.GetType(), 0);
    EXPECT_EQ(read.GetWeightType(), 2);
    EXPECT_EQ(read.GetDamageDice(), 4);
    EXPECT_EQ(read.GetCoinCount(), 9000);
    EXPECT_EQ(read.GetCoinType(), kCoinGold);
    EXPECT_EQ(read.GetWeightCostMultiple(), 10);
    EXPECT_EQ(read.GetNewWeightType(), 1);
    EXPECT_EQ(read.GetMagicEnhancement(), 1);
    EXPECT_EQ(read.GetWeightMultiple(), 0.5);
    EXPECT_EQ(read.GetAcCheck(), 3);
    EXPECT_EQ(read.GetMaxDex(), 2);
    EXPECT_EQ(read.GetSpellFail(), -10);
    EXPECT_TRUE(read.GetMasterwork());

    FCRef<FCObject> clone(read.Clone());
    ASSERT_EQ(clone->GetClassInfo(), DExoticMaterialInfo::GetStaticClassInfo());
    EXPECT_EQ(static_cast<DExoticMaterialInfo*>(clone.get())->GetSpellFail(), -10);
    EXPECT_EQ(mReports.count(), 0);
}

} // namespace

} // namespace bonus_goods_material_test
