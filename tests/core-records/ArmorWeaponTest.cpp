/*
 * Checks the armour, shield, weapon and natural attack records: their defaults on construction,
 * their fields as read from rows of a test rules database, their clones, and their byte archives
 * written and read back through itemarchive. WeaponSql extends the fixture's BaseSql with a second
 * weapon, a weapon table of another column layout, an attack kind, a shield table and an armour
 * row. Fixture tests call Start with it and then fetch records through DDatabase, or fill one
 * straight from a query with Row and SetData. Each fixture test ends by checking that mReports
 * stayed empty, while the plain TEST cases start no database.
 */
#include "tests/core-records/ItemArchive.h"
#include "core/odbc/Odbc.h"
#include "core/records/DArmorClassBonus.h"
#include "core/records/DArmorInfo.h"
#include "core/records/DAttackInfo.h"
#include "core/records/DShieldInfo.h"
#include "core/records/DWeaponInfo.h"
#include "tests/core-records/RulesFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace armor_weapon_test {

using namespace rules;

namespace {

// Each matches a row of WeaponSql: the Longsword of the full table, the Javelin of [info Weapons]
// and the Bite of [types Race Attack].
const QUuid kLongsword = QUuid::fromString(QStringLiteral("{eeeeeeee-0000-4000-8000-000000000001}"));
const QUuid kJavelin = QUuid::fromString(QStringLiteral("{eeeeeeee-0000-4000-8000-000000000002}"));
const QUuid kBite = QUuid::fromString(QStringLiteral("{eeeeeeee-1111-4000-8000-000000000001}"));

// Weapon tables of two layouts: the fixture's, without the optional columns, and one with
// them and its columns in another order. Plus attack kinds and armour of every kind.
QString WeaponSql()
{
    // The Javelin's ActsAs is its own Guid, and its FamilyId 7, MaxStrBonus 3 and RangeInc 30 are
    // what the throwing test expects back. The full table's Longsword differs from it in almost
    // every field, including CanBeThrown, WieldType 2, UserSizeId 3 and a second die and critical
    // multiplier.
    return BaseSql() + QStringLiteral(R"SQL(
INSERT INTO [info Weapons] (Id, Guid, Name, CoinCount, Weight, Masterwork, Count, RangeId, SizeId, SkillId,
 DmgDieCount1, DmgDieId1, SubdualDamage, CriticalMin, CriticalX, RangeInc, DamageType, WeaponUse, StrBonus,
 [2HandedMultiplier], MaxStrBonus, MonkUnarmedWeapon, GrenadeLike, IsMagic, MagicBonus, CantBuy, ActsAs, FamilyId)
 VALUES (2, '{eeeeeeee-0000-4000-8000-000000000002}', 'Javelin', 1, 2, 1, 1, 1, 4, 0, 1, 6, 1, 20, 2, 30, 2, 4, 0,
 1, 3, 1, 1, 1, 2, 1, '{eeeeeeee-0000-4000-8000-000000000002}', 7);
CREATE TABLE full (Guid TEXT, WieldType INTEGER, Name TEXT, UserSizeId INTEGER, CanBeThrown INTEGER, CoinCount INTEGER,
 CoinType INTEGER, Weight REAL, Masterwork INTEGER, Count INTEGER, RangeId INTEGER, SizeId INTEGER, SkillId INTEGER,
 DmgDieCount1 INTEGER, DmgDieCount2 INTEGER, DmgDieId1 INTEGER, DmgDieId2 INTEGER, SubdualDamage INTEGER,
 CriticalMin INTEGER, CriticalX INTEGER, CriticalX2 INTEGER, RangeInc INTEGER, DamageType INTEGER, WeaponUse INTEGER,
 StrBonus INTEGER, [2HandedMultiplier] INTEGER, MaxStrBonus INTEGER, MonkUnarmedWeapon INTEGER, GrenadeLike INTEGER,
 IsMagic INTEGER, MagicBonus INTEGER, CantBuy INTEGER, ActsAs TEXT, FamilyId INTEGER);
INSERT INTO full VALUES ('{eeeeeeee-0000-4000-8000-000000000001}', 2, 'Longsword', 3, 1, 15, 2, 4, 1, 1, 0, 4, 1,
 1, 1, 8, 6, 0, 19, 2, 3, 0, 4, 1, 0, 0, 0, 0, 0, 0, 0, 0, '{dddddddd-0000-4000-8000-000000000001}', 2);
CREATE TABLE [types Race Attack] (Guid TEXT COLLATE NOCASE, Name TEXT, StrengthDamage INTEGER, SetType TEXT);
INSERT INTO [types Race Attack] VALUES ('{eeeeeeee-1111-4000-8000-000000000001}', 'Bite', 1,
 '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
CREATE TABLE shields (Guid TEXT, Name TEXT, CoinCount INTEGER, CoinType INTEGER, Weight REAL, Masterwork INTEGER,
 SizeId INTEGER, ArmorBonus INTEGER, CheckPenalty INTEGER, SpellFailure INTEGER, IsMagic INTEGER, MagicBonus INTEGER,
 CanBash INTEGER, CanHaveSpikes INTEGER, MaxDex INTEGER, WeightType INTEGER);
INSERT INTO shields VALUES ('{eeeeeeee-2222-4000-8000-000000000001}', 'Tower', 30, 2, 45, 2, 5, 4, -10, 50, 1, 2,
 0, 1, 2, 2);
INSERT INTO [info Armor] (Id, Guid, Name, CoinCount, CoinType, Weight, Masterwork, SizeId, ArmorBonus, MaxDex,
 CheckPenalty, SpellFailure, IsMagic, MagicBonus, WeightType)
 VALUES (1, '{eeeeeeee-3333-4000-8000-000000000001}', 'Half-Plate', 600, 2, 50, 2, 3, 7, 0, -7, 40, 1, 1, 2);
-- Rows without a set would be hidden by the source filter.
UPDATE [info Weapons] SET SetType='{dd525952-4cd0-40f7-8a23-922ae7f297cb}';
UPDATE [info Armor] SET SetType='{dd525952-4cd0-40f7-8a23-922ae7f297cb}';
)SQL");
}

// Adds to the rules fixture a way to read one row of any table, for records filled by SetData
// instead of by a DDatabase lookup.
class ArmorWeaponTest : public RulesDatabaseTest
{
protected:
    // The first row of a query on the running database; the statement lives until the next call.
    odbc::ResultSet* Row(const QString& sql)
    {
        // Resetting deletes the previous statement, so each test hands the returned row to SetData
        // at once, before calling Row again.
        mStatement.reset(DDatabase::GetConnection()->createStatement());
        odbc::ResultSet* row = mStatement->executeQuery(sql);
        // EXPECT rather than ASSERT: an empty result records a failure but still returns the
        // result set.
        EXPECT_TRUE(row->next());
        return row;
    }

    std::unique_ptr<odbc::Statement> mStatement;
};

TEST(ArmorClassBonus, StoresTypeAndValueAsTwoWords)
{
    // Type 12, bonus 3: the expected bytes are these two numbers in that order, each four bytes
    // wide.
    DArmorClassBonus bonus(12, 3);
    const QByteArray bytes = itemarchive::Store([&](FCArchive& a) { bonus.Serialize(a); });
    EXPECT_EQ(bytes, QByteArray("\x0C\x00\x00\x00\x03\x00\x00\x00", 8));
    // Reading the ints 7 and -2 gives type 7 and bonus -2, so the type comes first when reading as
    // well as when writing.
    itemarchive::Reader reader(itemarchive::Ints({7, -2}));
    DArmorClassBonus read;
    read.Serialize(reader.archive);
    EXPECT_EQ(read.GetBonusType(), 7);
    EXPECT_EQ(read.GetBonus(), -2);
    // Clone keeps the concrete class, which is checked through its class info before the cast.
    FCRef<FCObject> clone(read.Clone());
    ASSERT_EQ(clone->GetClassInfo(), DArmorClassBonus::GetStaticClassInfo());
    EXPECT_EQ(static_cast<DArmorClassBonus*>(clone.get())->GetBonus(), -2);
    EXPECT_EQ(DArmorClassBonus().GetBonusType(), 0);
}

TEST(ArmorShieldRecords, NewRecordsAndTheirKinds)
{
    DArmorInfo armor;
    // A new armour is Medium, resizable and zero in every number; the base class reports the
    // generic kind, and each subclass reports its own.
    EXPECT_EQ(armor.GetSizeType(), kSizeMedium);
    EXPECT_EQ(armor.GetArmorBonus(), 0);
    EXPECT_EQ(armor.GetArmorCheckPenalty(true), 0);
    EXPECT_EQ(armor.GetArcaneSpellFailure(), 0);
    EXPECT_EQ(armor.GetMagicBonus(), 0);
    EXPECT_EQ(armor.GetMaxDex(), 0);
    EXPECT_EQ(armor.GetWeightType(), 0);
    EXPECT_FALSE(armor.GetIsMagic());
    EXPECT_EQ(armor.GetItemType(), kItemArmor);
    EXPECT_TRUE(armor.CanBeResized());
    EXPECT_EQ(DArmorShieldBaseInfo().GetItemType(), kItemGeneric);
    EXPECT_EQ(DShieldInfo().GetItemType(), kItemShield);

    // The penalty that was set reads back the same whichever flag is passed, and the clone carries
    // it.
    armor.SetArmorCheckPenalty(-4);
    EXPECT_EQ(armor.GetArmorCheckPenalty(true), -4);
    EXPECT_EQ(armor.GetArmorCheckPenalty(false), -4);
    FCRef<FCObject> clone(armor.Clone());
    ASSERT_EQ(clone->GetClassInfo(), DArmorInfo::GetStaticClassInfo());
    EXPECT_EQ(static_cast<DArmorInfo*>(clone.get())->GetArmorCheckPenalty(false), -4);
}

TEST_F(ArmorWeaponTest, ArmorAndShieldRowsReadAndArchive)
{
    ASSERT_TRUE(Start(WeaponSql()));
    // The Half-Plate row: SizeId 3 reads as Small, CoinType 2 as gold, and Masterwork 2 as
    // masterwork type 2.
    const DArmorInfo* plate =
        DDatabase::GetArmorInfo(QUuid::fromString(QStringLiteral("{eeeeeeee-3333-4000-8000-000000000001}")));
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->GetItemName(), QStringLiteral("Half-Plate"));
    EXPECT_EQ(plate->GetMasterWorkType(), 2);
    EXPECT_EQ(plate->GetSizeType(), kSizeSmall);
    EXPECT_EQ(plate->GetArmorBonus(), 7);
    EXPECT_EQ(plate->GetArmorCheckPenalty(false), -7);
    EXPECT_EQ(plate->GetArcaneSpellFailure(), 40);
    EXPECT_TRUE(plate->GetIsMagic());
    EXPECT_EQ(plate->GetMagicBonus(), 1);
    EXPECT_EQ(plate->GetWeightType(), 2);
    EXPECT_EQ(plate->GetMaxDex(), 0);

    // The copy changes MaxDex to 3 and sets the changed flag, so the round trip shows that both
    // are archived.
    DArmorInfo copy(*plate);
    copy.SetMaxDex(3);
    copy.AddInfoFlag(DItemInfo::kInfoFlagChanged);
    const QByteArray bytes = itemarchive::Store([&](FCArchive& a) { copy.Serialize(a); });
    itemarchive::Reader reader(bytes);
    DArmorInfo read;
    read.Serialize(reader.archive);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(read.GetItemGuid(), plate->GetItemGuid());
    EXPECT_EQ(read.GetItemName(), plate->GetItemName());
    EXPECT_EQ(read.GetCost(), 600);
    EXPECT_EQ(read.GetCostCoinType(), kCoinGold);
    EXPECT_FLOAT_EQ(read.GetWeight(), 50.0f);
    EXPECT_TRUE(read.HasInfoFlag(DItemInfo::kInfoFlagChanged));
    EXPECT_EQ(read.GetSizeType(), kSizeSmall);
    EXPECT_EQ(read.GetArmorBonus(), 7);
    EXPECT_EQ(read.GetArmorCheckPenalty(true), -7);
    EXPECT_EQ(read.GetArcaneSpellFailure(), 40);
    EXPECT_TRUE(read.GetIsMagic());
    EXPECT_EQ(read.GetMagicBonus(), 1);
    EXPECT_EQ(read.GetWeightType(), 2);
    EXPECT_EQ(read.GetMaxDex(), 3);
    // The row's masterwork type 2 is not in the archive and reads back as 0.
    EXPECT_EQ(read.GetMasterWorkType(), 0);

    // A shield reports no weight category whatever its row holds; its Dexterity limit is its
    // row's (the tower shield's +2).
    DShieldInfo tower;
    // Read straight from the shields table, which no DDatabase lookup uses.
    tower.SetData(Row(QStringLiteral("SELECT * FROM shields")));
    EXPECT_EQ(tower.GetItemType(), kItemShield);
    EXPECT_EQ(tower.GetMaxDex(), 2);
    EXPECT_EQ(tower.GetWeightType(), 0);
    EXPECT_EQ(tower.GetArmorBonus(), 4);
    EXPECT_FALSE(tower.GetCanBash());
    EXPECT_TRUE(tower.GetCanHaveSpikes());
    const QByteArray shieldBytes = itemarchive::Store([&](FCArchive& a) { tower.Serialize(a); });
    // Only the archive's last two bytes are pinned here; the rest is checked by reading it back.
    EXPECT_EQ(shieldBytes.right(2), QByteArray("\x00\x01", 2));
    itemarchive::Reader shieldReader(shieldBytes);
    DShieldInfo readShield;
    readShield.Serialize(shieldReader.archive);
    EXPECT_TRUE(shieldReader.AtEnd());
    // The archive keeps no limit: a shield the rules do not know reads back with none.
    EXPECT_EQ(readShield.GetMaxDex(), DShieldInfo::kNoMaxDex);
    // SizeId 5 comes back as Large and the spell failure of 50 survives, while the Dexterity limit
    // does not.
    EXPECT_EQ(readShield.GetSizeType(), kSizeLarge);
    EXPECT_EQ(readShield.GetArcaneSpellFailure(), 50);
    EXPECT_TRUE(readShield.GetCanHaveSpikes());
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(ArmorWeaponTest, AWeaponOfTheThrowingUseIsThrowable)
{
    ASSERT_TRUE(Start(WeaponSql()));
    // The Javelin row has WeaponUse 4 and no CanBeThrown column.
    const DWeaponInfo* javelin = DDatabase::GetWeaponInfo(kJavelin);
    ASSERT_NE(javelin, nullptr);
    // This table has no CanBeThrown column: the use alone makes it throwable.
    EXPECT_EQ(javelin->GetUseType(), 0);
    EXPECT_TRUE(javelin->GetCanBeThrown());
    EXPECT_TRUE(javelin->HasWeaponFlag(DWeaponInfo::kFlagCanBeResized)) << "set at construction";
    // Each flag below comes from the row's 1 in SubdualDamage, 2HandedMultiplier,
    // MonkUnarmedWeapon, GrenadeLike, IsMagic and CantBuy.
    EXPECT_TRUE(javelin->GetIsSubdualDamage());
    EXPECT_TRUE(javelin->GetApply2HandedMultiplier());
    EXPECT_TRUE(javelin->GetIsMonkUnarmed());
    EXPECT_TRUE(javelin->GetIsGrenadeLike());
    EXPECT_TRUE(javelin->GetIsMagic());
    EXPECT_TRUE(javelin->HasWeaponFlag(DWeaponInfo::kFlagCantBuy));
    EXPECT_EQ(javelin->GetMagicBonus(), 2);
    EXPECT_EQ(javelin->GetMaxStrBonus(), 3);
    EXPECT_EQ(javelin->GetRangeType(), 1);
    EXPECT_EQ(javelin->GetRangeIncrement(), 30);
    EXPECT_EQ(javelin->GetFamilyId(), 7);
    // Without the optional columns: made for a Medium wielder, one-handed.
    EXPECT_EQ(javelin->GetWielderSize(), kSizeMedium);
    EXPECT_EQ(javelin->GetWieldType(), 1);
    // Acting as itself is acting as nothing else.
    EXPECT_TRUE(javelin->GetActsAsWeaponId().isNull());

    // This Guid is the Longsword's ActsAs in the full table; its row is not among the rows added
    // by WeaponSql.
    const DWeaponInfo* dagger =
        DDatabase::GetWeaponInfo(QUuid::fromString(QStringLiteral("{dddddddd-0000-4000-8000-000000000001}")));
    ASSERT_NE(dagger, nullptr);
    EXPECT_FALSE(dagger->GetCanBeThrown());
    EXPECT_EQ(dagger->GetCriticalMin(), 20);
    EXPECT_TRUE(dagger->GetActsAsWeaponId().isNull());
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(ArmorWeaponTest, ColumnPositionsBelongToTheResultSetTheyWereFoundIn)
{
    ASSERT_TRUE(Start(WeaponSql()));
    // Rows of two layouts one after the other: each is read by its own columns.
    for (int round = 0; round < 2; ++round) {
        DWeaponInfo longsword;
        // The full table puts its columns in another order and adds CanBeThrown, WieldType,
        // UserSizeId, CoinType and the second die and multiplier.
        longsword.SetData(Row(QStringLiteral("SELECT * FROM full")));
        EXPECT_EQ(longsword.GetItemGuid(), kLongsword);
        EXPECT_EQ(longsword.GetItemName(), QStringLiteral("Longsword"));
        EXPECT_EQ(longsword.GetCost(), 15);
        EXPECT_EQ(longsword.GetDamageDieCount(0), 1);
        EXPECT_EQ(longsword.GetDamageDieId(0), 8);
        // Head 1 reads DmgDieId2, which is 6, and multiplier 1 below reads CriticalX2, which is 3.
        EXPECT_EQ(longsword.GetDamageDieId(1), 6);
        EXPECT_EQ(longsword.GetCriticalMin(), 19);
        EXPECT_EQ(longsword.GetCriticalMultiplier(0), 2);
        EXPECT_EQ(longsword.GetCriticalMultiplier(1), 3);
        EXPECT_EQ(longsword.GetDamageType(), 4);
        EXPECT_EQ(longsword.GetUseType(), 1);
        EXPECT_EQ(longsword.GetSkillType(), 1);
        EXPECT_EQ(longsword.GetFamilyId(), 2);
        EXPECT_EQ(longsword.GetWieldType(), 2);
        // UserSizeId 3 gives the wielder's size, Small, while the item's own SizeId is 4.
        EXPECT_EQ(longsword.GetWielderSize(), kSizeSmall);
        EXPECT_TRUE(longsword.GetCanBeThrown()) << "from its CanBeThrown column";
        EXPECT_EQ(longsword.GetActsAsWeaponId(), QUuid::fromString(QStringLiteral("{dddddddd-0000-4000-8000-000000000001}")));

        DWeaponInfo javelin;
        javelin.SetData(Row(QStringLiteral("SELECT * FROM [info Weapons] WHERE Name='Javelin'")));
        EXPECT_EQ(javelin.GetItemName(), QStringLiteral("Javelin"));
        EXPECT_EQ(javelin.GetDamageDieId(0), 6);
        EXPECT_EQ(javelin.GetWieldType(), 1);
        // Without the optional columns the defaults come back, not the Longsword's values from the
        // row read just before.
        EXPECT_EQ(javelin.GetWielderSize(), kSizeMedium);
    }
    EXPECT_EQ(mReports.count(), 0);
}

TEST(WeaponRecord, ValuesMasterworkAndHeads)
{
    DWeaponInfo weapon;
    EXPECT_EQ(weapon.GetItemType(), kItemWeapon);
    EXPECT_EQ(weapon.GetSizeType(), kSizeMedium);
    // A new weapon is a Medium item for a Medium wielder, with wield type 1 and one attack.
    EXPECT_EQ(weapon.GetWielderSize(), kSizeMedium);
    EXPECT_EQ(weapon.GetWieldType(), 1);
    EXPECT_TRUE(weapon.CanBeResized());
    EXPECT_EQ(weapon.GetOffenseCount(), 1);
    // The cost is multiplied by the offense count: 300 by 1 stays 300, and 300 by 50 gives 15000.
    EXPECT_EQ(weapon.AdjustMasterWorkCost(300), 300);
    weapon.SetOffenseCount(50);
    EXPECT_EQ(weapon.AdjustMasterWorkCost(300), 15000);
    weapon.SetOffenseCount(1 << 20);
    // 2^20 by 2^20 is 2^40, beyond int, so the result saturates at the int limit of its sign.
    EXPECT_EQ(weapon.AdjustMasterWorkCost(1 << 20), std::numeric_limits<int>::max());
    EXPECT_EQ(weapon.AdjustMasterWorkCost(-(1 << 20)), std::numeric_limits<int>::min());
    // The rules: a double weapon is made masterwork at both ends, for twice the price.
    DWeaponInfo staff;
    DWeaponDamageValues ends;
    ends.dieCount[0] = ends.dieCount[1] = 1;
    ends.dieId[0] = ends.dieId[1] = 6;
    staff.SetDamageValues(ends);
    // Both heads have dice, so the staff counts as double and its cost doubles: 300 becomes 600.
    EXPECT_EQ(staff.AdjustMasterWorkCost(300), 600);
    // CanBeResized follows this flag, so clearing it makes the weapon non-resizable.
    weapon.RemoveWeaponFlag(DWeaponInfo::kFlagCanBeResized);
    EXPECT_FALSE(weapon.CanBeResized());

    DWeaponDamageValues damage;
    damage.dieCount[0] = 2;
    damage.dieId[0] = 4;
    damage.dieCount[1] = 1;
    damage.dieId[1] = 6;
    weapon.SetDamageValues(damage);
    EXPECT_EQ(weapon.GetDamageDieCount(1), 1);
    EXPECT_EQ(weapon.GetDamageDieId(1), 6);
    // Only heads 0 and 1 exist.
    for (int head : {-1, 2, 1000}) {
        // Any head outside 0 and 1, whether negative or large, reads as 0 from all three getters.
        EXPECT_EQ(weapon.GetDamageDieCount(head), 0) << head;
        EXPECT_EQ(weapon.GetDamageDieId(head), 0) << head;
        EXPECT_EQ(weapon.GetCriticalMultiplier(head), 0) << head;
    }

    DOffenseInfo offense;
    offense.SetOffenseCount(3);
    offense.SetRangeType(1);
    // The clone of the base offense record keeps the count and range type and reports the generic
    // kind.
    FCRef<FCObject> clone(offense.Clone());
    ASSERT_EQ(clone->GetClassInfo(), DOffenseInfo::GetStaticClassInfo());
    EXPECT_EQ(static_cast<DOffenseInfo*>(clone.get())->GetOffenseCount(), 3);
    EXPECT_EQ(static_cast<DOffenseInfo*>(clone.get())->GetRangeType(), 1);
    EXPECT_EQ(static_cast<DOffenseInfo*>(clone.get())->GetItemType(), kItemGeneric);
}

TEST(WeaponRecord, OlderArchivesReadWithoutWieldTypeAndWielderSize)
{
    DWeaponInfo weapon;
    weapon.SetItemName(FCString("Club"));
    weapon.SetSizeType(kSizeLarge);
    weapon.SetWielderSize(kSizeHuge);
    weapon.SetRangeIncrement(10);
    weapon.SetMagicBonus(2);
    weapon.AddWeaponFlag(DWeaponInfo::kFlagCanBeThrown);
    // The fields set are spread across the record, so a shortened read that shifted them would
    // show in the checks below.
    const QByteArray bytes = itemarchive::Store([&](FCArchive& a) { weapon.Serialize(a); });
    // Writing always adds the two last fields.
    EXPECT_EQ(bytes.right(8), itemarchive::Ints({1, kSizeHuge}));

    // Read with the number 16, the full bytes are all consumed and the wielder size comes back.
    itemarchive::Reader current(bytes, 16);
    DWeaponInfo read;
    read.Serialize(current.archive);
    EXPECT_TRUE(current.AtEnd());
    EXPECT_EQ(read.GetWielderSize(), kSizeHuge);

    // Read with 15 and with the last eight bytes cut, the archive stays OK and ends exactly. The
    // two missing fields fall back to wield type 1 and Medium, while the earlier fields are
    // intact.
    itemarchive::Reader older(bytes.left(bytes.size() - 8), 15);
    DWeaponInfo old;
    old.Serialize(older.archive);
    EXPECT_TRUE(older.archive.IsOk());
    EXPECT_TRUE(older.AtEnd());
    EXPECT_EQ(old.GetItemName(), QStringLiteral("Club"));
    EXPECT_EQ(old.GetSizeType(), kSizeLarge);
    EXPECT_EQ(old.GetRangeIncrement(), 10);
    EXPECT_EQ(old.GetMagicBonus(), 2);
    EXPECT_TRUE(old.GetCanBeThrown());
    EXPECT_EQ(old.GetWieldType(), 1);
    EXPECT_EQ(old.GetWielderSize(), kSizeMedium);
}

TEST_F(ArmorWeaponTest, NaturalAttacksDescribeThemselves)
{
    ASSERT_TRUE(Start(WeaponSql()));
    DAttackInfo bite;
    // The Guid picks the Bite row of [types Race Attack], which supplies the name and the
    // StrengthDamage of 1.
    bite.SetItemGuid(kBite);
    bite.SetOffenseCount(2);
    bite.SetRangeType(3);
    bite.SetAttackRangeIsTouch(true);
    EXPECT_EQ(bite.GetItemType(), kItemAttack);
    // A new attack has item id -1.
    EXPECT_EQ(bite.GetItemId(), -1);
    // With two attacks the count leads the name; with one it is dropped, as checked below.
    EXPECT_EQ(bite.GetAttackDescription(), QStringLiteral("2 Bite"));
    // Range type 3 reads as Melee, and the touch flag adds the suffix.
    EXPECT_EQ(bite.GetAttackRangeDescription(), QStringLiteral("Melee (touch)"));
    EXPECT_TRUE(bite.GetAttackStrengthDamage());
    bite.SetOffenseCount(1);
    bite.SetAttackRangeIsTouch(false);
    EXPECT_EQ(bite.GetAttackDescription(), QStringLiteral("Bite"));
    EXPECT_EQ(bite.GetAttackRangeDescription(), QStringLiteral("Melee"));

    DAttackInfo unknown;
    // kNowhere with range 9 gives empty texts and no strength damage.
    unknown.SetItemGuid(kNowhere);
    unknown.SetRangeType(9);
    EXPECT_EQ(unknown.GetAttackDescription(), QString());
    EXPECT_EQ(unknown.GetAttackRangeDescription(), QString());
    EXPECT_FALSE(unknown.GetAttackStrengthDamage());

    bite.SetItemId(4);
    bite.SetAttackTypeId(2);
    bite.SetAttackTotalBonus(7);
    bite.SetAttackUserMod(-1);
    bite.SetDamageDieCount(1);
    bite.SetDamageDieId(8);
    bite.SetDamageBonus(3);
    bite.SetAttackRangeIsTouch(true);
    // WriteObject stores the class along with the fields, so ReadObject rebuilds a DAttackInfo
    // without being told the type.
    const QByteArray bytes = itemarchive::Store([&](FCArchive& a) { a.WriteObject(&bite); });
    itemarchive::Reader reader(bytes);
    FCRef<FCObject> read(reader.archive.ReadObject());
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetClassInfo(), DAttackInfo::GetStaticClassInfo());
    const auto* attack = static_cast<DAttackInfo*>(read.get());
    EXPECT_EQ(attack->GetItemGuid(), kBite);
    // The count 1 and the touch flag are the values set last, after the description checks.
    EXPECT_EQ(attack->GetOffenseCount(), 1);
    EXPECT_EQ(attack->GetRangeType(), 3);
    EXPECT_EQ(attack->GetItemId(), 4);
    EXPECT_EQ(attack->GetAttackTypeId(), 2);
    EXPECT_TRUE(attack->GetAttackRangeIsTouch());
    EXPECT_EQ(attack->GetAttackTotalBonus(), 7);
    EXPECT_EQ(attack->GetAttackUserMod(), -1);
    EXPECT_EQ(attack->GetDamageDieCount(), 1);
    EXPECT_EQ(attack->GetDamageDieId(), 8);
    EXPECT_EQ(attack->GetDamageBonus(), 3);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(mReports.count(), 0);
}

} // namespace

} // namespace armor_weapon_test
