/*
 * Builds a small rules database by hand for DDatabase start-up tests. BaseSql creates every table
 * the preload reads and puts a few rows in them, SettingsSql adds rows to [Valtor Internal], and
 * the GUID constants name those rows. RulesDatabaseTest::Start writes the SQL into a TestDatabase,
 * resets gProgressCalls and starts DDatabase with CountProgress as its progress callback, so a
 * test can check how often progress was reported. TearDown shuts DDatabase down after every test.
 */
#pragma once

#include "core/database/DDatabase.h"
#include "tests/common/ReportRecorder.h"
#include "tests/common/TestDatabase.h"

#include <gtest/gtest.h>

// GUIDs of the fixture's rows.
namespace rules {
// kSetCore and kSetPsionics match the sets with Load 1 in BaseSql; kSetOff1 and kSetOff2 match the
// sets with Load 0.
inline const QUuid kSetCore = QUuid::fromString(QStringLiteral("{dd525952-4cd0-40f7-8a23-922ae7f297cb}"));
inline const QUuid kSetOff1 = QUuid::fromString(QStringLiteral("{aaaaaaaa-0000-4000-8000-000000000001}"));
inline const QUuid kSetOff2 = QUuid::fromString(QStringLiteral("{aaaaaaaa-0000-4000-8000-000000000002}"));
inline const QUuid kSetPsionics = QUuid::fromString(QStringLiteral("{1c163fa7-a5f6-4728-a5b1-db682419b930}"));
// kSkillClimb's row is in the core set and kSkillHidden's row in the Off Two set; kSubSkillRope is
// Climb's only sub-skill.
inline const QUuid kSkillClimb = QUuid::fromString(QStringLiteral("{bbbbbbbb-0000-4000-8000-000000000001}"));
inline const QUuid kSkillHidden = QUuid::fromString(QStringLiteral("{bbbbbbbb-0000-4000-8000-000000000002}"));
inline const QUuid kSubSkillRope = QUuid::fromString(QStringLiteral("{cccccccc-0000-4000-8000-000000000001}"));
// No row of BaseSql holds this GUID.
inline const QUuid kNowhere = QUuid::fromString(QStringLiteral("{eeeeeeee-0000-4000-8000-000000000000}"));

// Every table the preload reads, with the columns the loaders and lookups name, and a few
// rows: two of the three excluded sets are "Off", the psionics set is loaded.
inline QString BaseSql()
{
    // Guid and SetType columns use NOCASE collation, so GUID text matches whatever its letter
    // case. Hidden Lore and Hidden Hour sit in Off sets and are the hidden rows. The time row with
    // id -1 and both weapon-range rows with id 3 are still read, so kBaseRowsRead comes to
    // 4+2+1+1+3+1+3+2+3 = 20. Tables left empty, such as [info Level Gold], still have to exist
    // for the preload to read them.
    return QStringLiteral(R"SQL(
CREATE TABLE [types Set] (Guid TEXT COLLATE NOCASE, Name TEXT, Title TEXT, Load INTEGER);
INSERT INTO [types Set] VALUES
 ('{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 'Core Rules', 'Core', 1),
 ('{aaaaaaaa-0000-4000-8000-000000000001}', 'Off One', 'Off One', 0),
 ('{aaaaaaaa-0000-4000-8000-000000000002}', 'Off Two', 'Off Two', 0),
 ('{1c163fa7-a5f6-4728-a5b1-db682419b930}', 'Revised Psionics', 'Psionics', 1);
CREATE TABLE [Valtor Internal] (Id INTEGER PRIMARY KEY, LData INTEGER);
CREATE TABLE [info Alignment] (Id INTEGER, Name TEXT, SortNum INTEGER DEFAULT 0, ShortName TEXT DEFAULT '',
 OneOff0 INTEGER DEFAULT -1, OneOff1 INTEGER DEFAULT -1, OneOff2 INTEGER DEFAULT -1);
INSERT INTO [info Alignment] (Id, Name) VALUES (1, 'Lawful Good'), (2, 'Neutral Good');
CREATE TABLE [info Size] (Id INTEGER, Name TEXT, CapMod REAL DEFAULT 1, ArmorMod INTEGER DEFAULT 0,
 DimMin REAL DEFAULT 0, DimMax REAL DEFAULT 0, WtMin REAL DEFAULT 0, WtMax REAL DEFAULT 0, ModStr INTEGER DEFAULT 0,
 ModDex INTEGER DEFAULT 0, ModCon INTEGER DEFAULT 0, ModNatAC INTEGER DEFAULT 0, EHDMod INTEGER DEFAULT 0,
 CostMod REAL DEFAULT 1, WeightMod REAL DEFAULT 1, ArmorBonusMod REAL DEFAULT 1);
INSERT INTO [info Size] (Id, Name) VALUES (4, 'Medium');
CREATE TABLE [info Level Gold] (Id INTEGER, StartGold INTEGER);
CREATE TABLE [info Skill] (Id INTEGER, Guid TEXT COLLATE NOCASE, Name TEXT, HelpIndex INTEGER, SetType TEXT COLLATE NOCASE,
 IsMulti INTEGER DEFAULT 0, StatId INTEGER DEFAULT -1, Untrain INTEGER DEFAULT 0, ACPen INTEGER DEFAULT 0,
 NPACPen INTEGER DEFAULT 0, Exclusive INTEGER DEFAULT 0, PenaltyPounds INTEGER DEFAULT 0);
INSERT INTO [info Skill] (Id, Guid, Name, HelpIndex, SetType) VALUES
 (1, '{bbbbbbbb-0000-4000-8000-000000000001}', 'Climb', 12, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (2, '{bbbbbbbb-0000-4000-8000-000000000002}', 'Hidden Lore', 13, '{aaaaaaaa-0000-4000-8000-000000000002}');
CREATE TABLE [info Skill Sub] (Guid TEXT COLLATE NOCASE, SubGuid TEXT COLLATE NOCASE, Name TEXT, HelpText TEXT, HelpIndex INTEGER, SetType TEXT COLLATE NOCASE);
INSERT INTO [info Skill Sub] VALUES
 ('{bbbbbbbb-0000-4000-8000-000000000001}', '{cccccccc-0000-4000-8000-000000000001}', 'Rope', 'Knots.', 21, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
CREATE TABLE [info Coin] (Id INTEGER, Name TEXT, ShortName TEXT, CopperEx REAL, SilverEx REAL, GoldEx REAL, PlatinumEx REAL);
INSERT INTO [info Coin] VALUES (0, 'Copper', 'cp', 1, 0.1, 0.01, 0.001), (1, 'Silver', 'sp', 10, 1, 0.1, 0.01),
 (2, 'Gold', 'gp', 100, 10, 1, 0.1);
CREATE TABLE [info Spell Schools] (Id INTEGER, Guid TEXT COLLATE NOCASE, Name TEXT, SetType TEXT COLLATE NOCASE,
 Category INTEGER DEFAULT 0);
CREATE TABLE [info Advancement Damage] (FromDieId INTEGER, UpDieCount INTEGER DEFAULT 0, UpDieId INTEGER DEFAULT 4,
 DownDieCount INTEGER DEFAULT 0, DownDieId INTEGER DEFAULT 4);
CREATE TABLE [info Weapons] (Id INTEGER, Guid TEXT COLLATE NOCASE, Name TEXT, SetType TEXT COLLATE NOCASE,
 CoinCount INTEGER DEFAULT 0, CoinType INTEGER DEFAULT 2, Weight REAL DEFAULT 0, Masterwork INTEGER DEFAULT 0,
 Count INTEGER DEFAULT 1, RangeId INTEGER DEFAULT 0, SizeId INTEGER DEFAULT 4, SkillId INTEGER DEFAULT 0,
 DmgDieCount1 INTEGER DEFAULT 0, DmgDieCount2 INTEGER DEFAULT 0, DmgDieId1 INTEGER DEFAULT 0, DmgDieId2 INTEGER DEFAULT 0,
 SubdualDamage INTEGER DEFAULT 0, CriticalMin INTEGER DEFAULT 20, CriticalX INTEGER DEFAULT 2, CriticalX2 INTEGER DEFAULT 0,
 RangeInc INTEGER DEFAULT 0, DamageType INTEGER DEFAULT 0, WeaponUse INTEGER DEFAULT 0, StrBonus INTEGER DEFAULT 0,
 [2HandedMultiplier] INTEGER DEFAULT 0, MaxStrBonus INTEGER DEFAULT 0, MonkUnarmedWeapon INTEGER DEFAULT 0,
 GrenadeLike INTEGER DEFAULT 0, IsMagic INTEGER DEFAULT 0, MagicBonus INTEGER DEFAULT 0, CantBuy INTEGER DEFAULT 0,
 ActsAs TEXT DEFAULT '{00000000-0000-0000-0000-000000000000}', FamilyId INTEGER DEFAULT 0);
INSERT INTO [info Weapons] (Id, Guid, Name, SetType) VALUES (1, '{dddddddd-0000-4000-8000-000000000001}', 'Dagger', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
CREATE TABLE [info Armor] (Id INTEGER, Guid TEXT COLLATE NOCASE, Name TEXT, SetType TEXT COLLATE NOCASE,
 CoinCount INTEGER DEFAULT 0, CoinType INTEGER DEFAULT 2, Weight REAL DEFAULT 0, Masterwork INTEGER DEFAULT 0,
 SizeId INTEGER DEFAULT 4, ArmorBonus INTEGER DEFAULT 0, CheckPenalty INTEGER DEFAULT 0, SpellFailure INTEGER DEFAULT 0,
 IsMagic INTEGER DEFAULT 0, MagicBonus INTEGER DEFAULT 0, WeightType INTEGER DEFAULT 0, MaxDex INTEGER DEFAULT 0);
CREATE TABLE [info Shield] (Id INTEGER, Guid TEXT COLLATE NOCASE, Name TEXT, SetType TEXT COLLATE NOCASE,
 CoinCount INTEGER DEFAULT 0, CoinType INTEGER DEFAULT 2, Weight REAL DEFAULT 0, Masterwork INTEGER DEFAULT 0,
 SizeId INTEGER DEFAULT 4, ArmorBonus INTEGER DEFAULT 0, CheckPenalty INTEGER DEFAULT 0, SpellFailure INTEGER DEFAULT 0,
 IsMagic INTEGER DEFAULT 0, MagicBonus INTEGER DEFAULT 0, CanBash INTEGER DEFAULT 0, CanHaveSpikes INTEGER DEFAULT 0);
CREATE TABLE [info Goods] (Id INTEGER, Guid TEXT COLLATE NOCASE, Name TEXT, SetType TEXT COLLATE NOCASE,
 CoinCount INTEGER DEFAULT 0, CoinType INTEGER DEFAULT 2, Weight REAL DEFAULT 0, Masterwork INTEGER DEFAULT 0,
 GoodsType INTEGER DEFAULT 0, Capacity REAL DEFAULT 0, CapacityUnit INTEGER DEFAULT 0, Equip INTEGER DEFAULT 0,
 Small INTEGER DEFAULT 0, Superior INTEGER DEFAULT 0);
CREATE TABLE [info Masterwork Costs] (Id INTEGER, CoinCount INTEGER, CoinType INTEGER DEFAULT 2, Override INTEGER DEFAULT 0);
CREATE TABLE [types Time] (Id INTEGER, Name TEXT, SetType TEXT COLLATE NOCASE);
INSERT INTO [types Time] VALUES
 (1, 'Round', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (7, 'Minute', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (8, 'Hidden Hour', '{aaaaaaaa-0000-4000-8000-000000000001}'),
 (-1, 'No key', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
CREATE TABLE [types Spell Range] (Id INTEGER, Name TEXT, SetType TEXT COLLATE NOCASE);
CREATE TABLE [types Spell Duration] (Id INTEGER, Name TEXT, SetType TEXT COLLATE NOCASE);
CREATE TABLE [types Spell Save] (Id INTEGER, Name TEXT, SetType TEXT COLLATE NOCASE);
CREATE TABLE [types Weapon Range] (Id INTEGER, Name TEXT);
INSERT INTO [types Weapon Range] VALUES (3, 'Melee'), (3, 'Melee again');
CREATE TABLE [types Weapon] (Id INTEGER, Name TEXT, SetType TEXT COLLATE NOCASE);
CREATE TABLE [types Weight] (Id INTEGER, Name TEXT);
INSERT INTO [types Weight] VALUES (0, 'Light'), (1, 'Medium'), (2, 'Heavy');
)SQL");
}

// Rows the preload reads from BaseSql: 4 sets, 2 alignments, 1 size, 2 skills less one
// hidden, 3 coins, 1 weapon, 4 time rows less one hidden, 2 weapon ranges, 3 weights.
inline constexpr int kBaseRowsRead = 4 + 2 + 1 + 1 + 3 + 1 + 3 + 2 + 3;

// Nine (Id, LData) rows inserted by position into [Valtor Internal]. BaseSql must run first,
// because it creates that table.
inline QString SettingsSql()
{
    return QStringLiteral("INSERT INTO [Valtor Internal] VALUES (2, 30), (5, 1), (6, -3), (7, 1), (9, 4), (10, 0),"
                          " (11, 1), (12, 1), (20030901, 5);");
}

// Progress calls since the last reset.
inline int gProgressCalls = 0;
// Passed to StartUp as its progress callback; each call adds one to gProgressCalls.
inline void CountProgress() { ++gProgressCalls; }

// A rules database started for one test and shut down after it; messages are recorded.
class RulesDatabaseTest : public ::testing::Test
{
protected:
    // Builds the database from sql and starts it; false with a test failure when it could not.
    bool Start(const QString& sql)
    {
        // Each Start replaces mDb, dropping any database an earlier call in the same test made.
        mDb = std::make_unique<TestDatabase>(sql);
        if (!mDb->isValid()) {
            ADD_FAILURE() << mDb->error().toStdString();
            return false;
        }
        // Reset just before StartUp, so the count covers this start-up alone.
        gProgressCalls = 0;
        // StartUp's own result is returned as is.
        return DDatabase::StartUp(FCString(mDb->path()), &CountProgress);
    }
    // Runs after every test, whether or not Start was called or succeeded.
    void TearDown() override { DDatabase::ShutDown(); }

    // Destroyed with the fixture, which is after TearDown's ShutDown has run.
    std::unique_ptr<TestDatabase> mDb;
    ReportRecorder mReports;
};

} // namespace rules
