/*
 * Builds the in-memory rules database that the magic item tests run on, and the fixture that
 * starts it. MagicItemSql appends to rules::BaseSql() the rows for base weapons, armour and a
 * shield. It then creates and fills tables for potions, rings, rods, staffs, wondrous items,
 * spells, exotic materials and their properties, the two special ability tables, and the lookups
 * for intelligent items, languages and curses. The kX constants parse the same Guid texts the rows
 * hold, so a test can ask the database for a row by constant. MagicItemTest starts the database
 * from this SQL before each test and fails any test that leaves a message behind.
 */
#pragma once

#include "tests/core-records/RulesFixture.h"
#include "System/FCObject.h"

#include <QUuid>

// Rows of magic items, their spells, materials, special abilities and the lookups the item
// texts name, over the base rules tables.
namespace magicitems {

// Parses a braced Guid text; QUuid::fromString gives a null QUuid when the text does not parse, so
// a mistyped constant would name no row at all.
inline QUuid Guid(const char* text) { return QUuid::fromString(QLatin1String(text)); }

// Each constant must keep the Guid text of its row in MagicItemSql character for character; the
// Guid columns are COLLATE NOCASE, so only letter case may differ.
inline const QUuid kLongsword = Guid("{dddddddd-0000-4000-8000-000000000011}");
inline const QUuid kQuarterstaff = Guid("{dddddddd-0000-4000-8000-000000000012}");
inline const QUuid kFlameTongue = Guid("{dddddddd-0000-4000-8000-000000000013}");
inline const QUuid kClaw = Guid("{dddddddd-0000-4000-8000-000000000014}");
inline const QUuid kChainmail = Guid("{dddddddd-1111-4000-8000-000000000011}");
inline const QUuid kBuckler = Guid("{dddddddd-2222-4000-8000-000000000011}");
inline const QUuid kCureLight = Guid("{ffffffff-0000-4000-8000-000000000001}");
inline const QUuid kRingProtection = Guid("{ffffffff-0000-4000-8000-000000000002}");
inline const QUuid kRodWonder = Guid("{ffffffff-0000-4000-8000-000000000003}");
inline const QUuid kStaffFire = Guid("{ffffffff-0000-4000-8000-000000000004}");
inline const QUuid kBracers = Guid("{ffffffff-0000-4000-8000-000000000005}");
inline const QUuid kMagicMissile = Guid("{ffffffff-1111-4000-8000-000000000001}");
inline const QUuid kBless = Guid("{ffffffff-1111-4000-8000-000000000002}");
inline const QUuid kColdIron = Guid("{ffffffff-2222-4000-8000-000000000001}");
inline const QUuid kLuckySteel = Guid("{ffffffff-2222-4000-8000-000000000002}");
inline const QUuid kMithral = Guid("{ffffffff-2222-4000-8000-000000000003}");
inline const QUuid kLanguageCommon = Guid("{ffffffff-3333-4000-8000-000000000001}");

// Returns rules::BaseSql() followed by this fixture's statements as one script for Start, with the
// base first. [info Weapons], [info Armor], [info Shield], [types Weapon] and [info Coin] are
// filled here but created nowhere in this text, so they must come from the base. In [info Exotic
// Material Properties] the tests pair Type 0 rows with Chainmail, Type 1 with the Buckler and Type
// 2 with weapons. Mithral has no Type 2 row, which is why a mithral sword ends up with no
// material.
inline QString MagicItemSql()
{
    // Worked rows: the Longsword has one d8 head (DmgDieId1 8), so Cold Iron resolves to its
    // DamageDice 8 row at 20 coins, and Lucky Steel halves its weight from 4 to 2. Chainmail
    // (penalty -5, max dex 2, spell failure 30, weight 40) with Mithral's first row becomes -2, 4,
    // 20 and 20. The Buckler's -1 and 5 would pass zero and are held at 0. The bracers row
    // overrides the wondrous defaults SubType 14, QualityType 1 and PickTargetType 0 with 7, 0 and
    // 1. Omitted columns take the defaults, so the priced rows share CoinType 2.
    return rules::BaseSql() + QStringLiteral(R"SQL(
INSERT INTO [info Weapons] (Id, Guid, Name, SetType, CoinCount, Weight, Masterwork, DmgDieCount1, DmgDieId1,
 DamageType) VALUES
 (11, '{dddddddd-0000-4000-8000-000000000011}', 'Longsword', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 15, 4, 1, 1, 8, 4),
 (13, '{dddddddd-0000-4000-8000-000000000013}', 'Flame Tongue', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 20715, 4, 0, 1, 8, 4);
INSERT INTO [info Weapons] (Id, Guid, Name, SetType, CoinCount, Weight, DmgDieCount1, DmgDieId1, DmgDieCount2, DmgDieId2,
 DamageType) VALUES
 (12, '{dddddddd-0000-4000-8000-000000000012}', 'Quarterstaff', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 0, 4, 1, 6, 1, 6, 1);
INSERT INTO [info Weapons] (Id, Guid, Name, SetType, DmgDieCount1, DmgDieId1, CantBuy) VALUES
 (14, '{dddddddd-0000-4000-8000-000000000014}', 'Claw', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 1, 4, 1);
INSERT INTO [info Armor] (Id, Guid, Name, SetType, CoinCount, Weight, Masterwork, ArmorBonus, MaxDex, CheckPenalty,
 SpellFailure, WeightType) VALUES
 (11, '{dddddddd-1111-4000-8000-000000000011}', 'Chainmail', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 150, 40, 2, 5, 2, -5,
 30, 1);
INSERT INTO [info Shield] (Id, Guid, Name, SetType, CoinCount, Weight, ArmorBonus, CheckPenalty, SpellFailure) VALUES
 (11, '{dddddddd-2222-4000-8000-000000000011}', 'Buckler', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 15, 5, 1, -1, 5);
INSERT INTO [types Weapon] VALUES (1, 'Bludgeoning', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (4, 'Slashing', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
INSERT INTO [info Coin] VALUES (3, 'Platinum', 'pp', 1000, 100, 10, 1);

CREATE TABLE [info Potions] (Guid TEXT COLLATE NOCASE, Name TEXT, CoinCount INTEGER DEFAULT 0, CoinType INTEGER DEFAULT 2,
 SetType TEXT COLLATE NOCASE DEFAULT '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
INSERT INTO [info Potions] (Guid, Name, CoinCount) VALUES ('{ffffffff-0000-4000-8000-000000000001}', 'Potion of Cure Light Wounds', 50);
CREATE TABLE [info Rings] (Guid TEXT COLLATE NOCASE, Name TEXT, CoinCount INTEGER DEFAULT 0, CoinType INTEGER DEFAULT 2,
 SetType TEXT COLLATE NOCASE DEFAULT '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
INSERT INTO [info Rings] (Guid, Name, CoinCount) VALUES ('{ffffffff-0000-4000-8000-000000000002}', 'Ring of Protection +1', 2000);
CREATE TABLE [info Rods] (Guid TEXT COLLATE NOCASE, Name TEXT, CoinCount INTEGER DEFAULT 0, CoinType INTEGER DEFAULT 2,
 SetType TEXT COLLATE NOCASE DEFAULT '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
INSERT INTO [info Rods] (Guid, Name, CoinCount) VALUES ('{ffffffff-0000-4000-8000-000000000003}', 'Rod of Wonder', 12000);
CREATE TABLE [info Staffs] (Guid TEXT COLLATE NOCASE, Name TEXT, CoinCount INTEGER DEFAULT 0, CoinType INTEGER DEFAULT 2,
 SetType TEXT COLLATE NOCASE DEFAULT '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
INSERT INTO [info Staffs] (Guid, Name, CoinCount) VALUES ('{ffffffff-0000-4000-8000-000000000004}', 'Staff of Fire', 17750);
CREATE TABLE [info Wondrous Items] (Guid TEXT COLLATE NOCASE, Name TEXT, CoinCount INTEGER DEFAULT 0,
 CoinType INTEGER DEFAULT 2, Weight REAL DEFAULT 0, SubType INTEGER DEFAULT 14, QualityType INTEGER DEFAULT 1,
 PickTargetType INTEGER DEFAULT 0, SetType TEXT COLLATE NOCASE DEFAULT '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
INSERT INTO [info Wondrous Items] (Guid, Name, CoinCount, Weight, SubType, QualityType, PickTargetType) VALUES
 ('{ffffffff-0000-4000-8000-000000000005}', 'Bracers of Archery, Lesser', 5000, 1, 7, 0, 1);
CREATE TABLE [info Spell] (Id INTEGER, Guid TEXT COLLATE NOCASE, Name TEXT, SchoolId TEXT DEFAULT '',
 CastTime INTEGER DEFAULT 1, TimeType INTEGER DEFAULT 1, Components INTEGER DEFAULT 0, Range INTEGER DEFAULT 0,
 Duration INTEGER DEFAULT 0, Save INTEGER DEFAULT 0, [Spell Resistance] INTEGER DEFAULT 0, Descriptors INTEGER DEFAULT 0,
 MaterialCost INTEGER DEFAULT 0, WandCost INTEGER DEFAULT 0,
 SetType TEXT COLLATE NOCASE DEFAULT '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
INSERT INTO [info Spell] (Id, Guid, Name, WandCost) VALUES
 (1, '{ffffffff-1111-4000-8000-000000000001}', 'Magic Missile', 750),
 (2, '{ffffffff-1111-4000-8000-000000000002}', 'Bless', 750);

CREATE TABLE [info Exotic Material] (Guid TEXT COLLATE NOCASE, Name TEXT,
 SetType TEXT COLLATE NOCASE DEFAULT '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
INSERT INTO [info Exotic Material] (Guid, Name) VALUES ('{ffffffff-2222-4000-8000-000000000001}', 'Cold Iron'),
 ('{ffffffff-2222-4000-8000-000000000002}', 'Lucky Steel'), ('{ffffffff-2222-4000-8000-000000000003}', 'Mithral');
CREATE TABLE [info Exotic Material Properties] (Guid TEXT COLLATE NOCASE, Type INTEGER, WeightType INTEGER DEFAULT -1,
 DamageDice INTEGER DEFAULT -1, CoinCount INTEGER DEFAULT 0, CoinType INTEGER DEFAULT 2,
 WeightCostMultiple INTEGER DEFAULT 0, NewWeightType INTEGER DEFAULT -1, MagicEnhancement INTEGER DEFAULT 0,
 WeightMultiple REAL DEFAULT 1, AcCheck INTEGER DEFAULT 0, MaxDex INTEGER DEFAULT 0, SpellFail INTEGER DEFAULT 0,
 IsMasterwork INTEGER DEFAULT 0);
-- Cold iron by the damage of the weapon's head: the largest row at or below it applies.
INSERT INTO [info Exotic Material Properties] (Guid, Type, DamageDice, CoinCount) VALUES
 ('{ffffffff-2222-4000-8000-000000000001}', 2, -1, 10), ('{ffffffff-2222-4000-8000-000000000001}', 2, 8, 20),
 ('{ffffffff-2222-4000-8000-000000000001}', 2, 12, 30);
INSERT INTO [info Exotic Material Properties] (Guid, Type, MagicEnhancement, WeightMultiple) VALUES
 ('{ffffffff-2222-4000-8000-000000000002}', 2, 1, 0.5);
INSERT INTO [info Exotic Material Properties] (Guid, Type, WeightType, NewWeightType, AcCheck, MaxDex, SpellFail,
 WeightMultiple, IsMasterwork) VALUES
 ('{ffffffff-2222-4000-8000-000000000003}', 0, 1, 0, 3, 2, -10, 0.5, 1),
 ('{ffffffff-2222-4000-8000-000000000003}', 0, 2, 1, 3, 2, -10, 0.5, 1),
 ('{ffffffff-2222-4000-8000-000000000003}', 1, -1, -1, 3, 0, -10, 0.5, 1);

CREATE TABLE [Table 8-15 and 8-16 Special Abilities] (Id INTEGER, Name TEXT, Bonus INTEGER DEFAULT 0,
 SetType TEXT COLLATE NOCASE DEFAULT '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
INSERT INTO [Table 8-15 and 8-16 Special Abilities] (Id, Name, Bonus) VALUES (1, 'Bane', 1), (2, 'Flaming', 1),
 (3, 'Keen', 1);
CREATE TABLE [Table 8-6 and 8-7 Special Abilities] (Id INTEGER, Name TEXT, Bonus INTEGER DEFAULT 0,
 SetType TEXT COLLATE NOCASE DEFAULT '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
INSERT INTO [Table 8-6 and 8-7 Special Abilities] (Id, Name, Bonus) VALUES (1, 'Shadow', 3750), (2, 'Bashing', 1);

CREATE TABLE [types Intelligent Communication] (Id INTEGER, Name TEXT);
INSERT INTO [types Intelligent Communication] VALUES (1, 'Empathy'), (2, 'Speech'), (4, 'Telepathy');
CREATE TABLE [types Intelligent Item Abilities] (Id INTEGER, Name TEXT, SetType TEXT COLLATE NOCASE DEFAULT '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
INSERT INTO [types Intelligent Item Abilities] (Id, Name) VALUES (1, 'Detect magic at will');
CREATE TABLE [types Intelligent Item Extraordinary Powers] (Id INTEGER, Name TEXT, Frequency INTEGER DEFAULT 1, Data INTEGER DEFAULT 0,
 SetType TEXT COLLATE NOCASE DEFAULT '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
INSERT INTO [types Intelligent Item Extraordinary Powers] (Id, Name) VALUES (1, 'Haste');
CREATE TABLE [types Intelligent Item Purposes] (Id INTEGER, Name TEXT, SetType TEXT COLLATE NOCASE DEFAULT '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
INSERT INTO [types Intelligent Item Purposes] (Id, Name) VALUES (1, 'Slay arcane spellcasters');
CREATE TABLE [types Intelligent Item Special Purpose Powers] (Id INTEGER, Name TEXT, SetType TEXT COLLATE NOCASE DEFAULT '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
INSERT INTO [types Intelligent Item Special Purpose Powers] (Id, Name) VALUES (1, 'Blindness');
CREATE TABLE [types Frequency] (Id INTEGER, Name TEXT);
INSERT INTO [types Frequency] VALUES (1, '/day');
CREATE TABLE [info Language] (Id INTEGER, Guid TEXT COLLATE NOCASE, Name TEXT, IsSecret INTEGER DEFAULT 0,
 AutoOnly INTEGER DEFAULT 0, HelpText TEXT DEFAULT '', SetType TEXT COLLATE NOCASE DEFAULT '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
INSERT INTO [info Language] (Id, Guid, Name) VALUES (1, '{ffffffff-3333-4000-8000-000000000001}', 'Common');
CREATE TABLE [types Curses] (Id INTEGER, Name TEXT, SetType TEXT COLLATE NOCASE DEFAULT '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
INSERT INTO [types Curses] (Id, Name) VALUES (1, 'Delusion'), (5, 'Drawback');
CREATE TABLE [types Curses Intermittent] (Id INTEGER, Name TEXT, SetType TEXT COLLATE NOCASE DEFAULT '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
)SQL");
}

// A test on the magic item rows, started for each test; no message may be raised.
class MagicItemTest : public rules::RulesDatabaseTest
{
protected:
    // Registers the FC classes, then starts the database; a fatal ASSERT here keeps gtest from
    // running the test body on a database that failed to start.
    void SetUp() override
    {
        FCClassInfo::InitializeClasses();
        ASSERT_TRUE(Start(MagicItemSql()));
        // Drops any messages raised while the database was built, so TearDown counts only those
        // the test itself raised.
        mReports.messages.clear();
    }
    void TearDown() override
    {
        // Every test must end with no message raised. On failure the first message's text is
        // printed, and the conditional keeps first() from being called on an empty list.
        EXPECT_EQ(mReports.count(), 0) << (mReports.count() > 0 ? mReports.messages.first().text.toStdString() : "");
        // Still runs after a failed check, because EXPECT_EQ records the failure without returning
        // early.
        RulesDatabaseTest::TearDown();
    }
};

} // namespace magicitems
