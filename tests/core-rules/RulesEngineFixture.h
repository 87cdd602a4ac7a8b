/*
 * Builds a shared rules-engine test database from three parts: fixed GUID constants, a SQL script
 * layered on `rules::BaseSql()`, and a gtest fixture that loads the script before each test. Each
 * constant repeats the Guid text of one SQL row, so a constant and its row must change together.
 * `SetUp` initialises class info and reloads the class map, then starts the database from `Sql()`.
 * After that it pins the static `DDatabase` rule switches to their defaults. `TearDown` resets
 * those switches again and reloads the class map before the base teardown runs.
 */
#pragma once

#include "tests/core-records/RulesFixture.h"

#include "System/FCObject.h"
#include "core/records/Class.h"

#include <QUuid>
#include <memory>

// Rows the rules engine's texts, prices and help topics read, over the base rules tables:
// sizes with their cost and weight multipliers, weapons, armour and shields with masterwork
// costs, the cost-by-bonus table, special materials, listed magic items, spells with their
// per-day tables, and the lookups of treasure types, alignment flags and magic kinds.
namespace rulesengine {

// Parses a braced GUID literal with `QUuid::fromString`, which gives a null `QUuid` instead of an
// error on bad text, so a mistyped constant compiles and runs without complaint.
inline QUuid Guid(const char* text) { return QUuid::fromString(QLatin1String(text)); }

// Each weapon, armour and shield constant equals the Guid of the row with the same name in
// `EngineSql`, and its last two digits equal that row's Id (`kLongsword` is row 21, `kChainmail`
// is row 31, `kBuckler` is row 41).
inline const QUuid kLongsword = Guid("{dddddddd-0000-4000-8000-000000000021}");
inline const QUuid kGreatsword = Guid("{dddddddd-0000-4000-8000-000000000022}");
inline const QUuid kArrows = Guid("{dddddddd-0000-4000-8000-000000000023}");
inline const QUuid kQuarterstaff = Guid("{dddddddd-0000-4000-8000-000000000024}");
inline const QUuid kSickle = Guid("{dddddddd-0000-4000-8000-000000000025}");
inline const QUuid kOddBlade = Guid("{dddddddd-0000-4000-8000-000000000026}");
inline const QUuid kSling = Guid("{dddddddd-0000-4000-8000-000000000027}");
inline const QUuid kLance = Guid("{dddddddd-0000-4000-8000-000000000028}");
inline const QUuid kChainmail = Guid("{dddddddd-1111-4000-8000-000000000031}");
inline const QUuid kBuckler = Guid("{dddddddd-2222-4000-8000-000000000041}");

// One GUID per listed magic-item table: the potion, ring, rod, staff and wondrous-item rows, each
// the only row of its table.
inline const QUuid kPotionCure = Guid("{ffffffff-0000-4000-8000-000000000101}");
inline const QUuid kRingProtection = Guid("{ffffffff-0000-4000-8000-000000000102}");
inline const QUuid kRodWonder = Guid("{ffffffff-0000-4000-8000-000000000103}");
inline const QUuid kStaffFire = Guid("{ffffffff-0000-4000-8000-000000000104}");
inline const QUuid kBracers = Guid("{ffffffff-0000-4000-8000-000000000105}");

// The `[info Spell]` rows with Ids 1 to 3. `kHiddenSpell`'s row is the only one whose SetType
// differs from the other rows in this script.
inline const QUuid kMagicMissile = Guid("{ffffffff-1111-4000-8000-000000000101}");
inline const QUuid kStoneskin = Guid("{ffffffff-1111-4000-8000-000000000102}");
inline const QUuid kHiddenSpell = Guid("{ffffffff-1111-4000-8000-000000000103}");

// The fixed GUIDs of the materials the prices know by name.
inline const QUuid kColdIron = Guid("{810adcb4-407d-470e-b2ad-98486607233b}");
inline const QUuid kDragonhide = Guid("{46ca899c-f843-4b7e-869c-16f4ea396e4f}");
inline const QUuid kAlchemicalSilver = Guid("{bf35e1b2-85ea-4d77-82e3-ca0853787775}");
// Unlike the three materials above, which have zero `CoinCount`, `WeightCostMultiple` and
// `MagicEnhancement` and a `WeightMultiple` of 1, these three rows give nonzero values. For
// example, `kDarkwood` has `WeightCostMultiple` 10 and `WeightMultiple` 0.5, and `kLuckySteel` has
// `CoinCount` 1000 and `MagicEnhancement` 1.
inline const QUuid kDarkwood = Guid("{ffffffff-2222-4000-8000-000000000101}");
inline const QUuid kLuckySteel = Guid("{ffffffff-2222-4000-8000-000000000102}");
inline const QUuid kFeatherMail = Guid("{ffffffff-2222-4000-8000-000000000103}");

// Keys of `[info Spells Per Day]`.Id. `kClassCaster` and `kClassFighter` also have `[info Class]`
// rows (Ids 101 and 102), but `kClassCantripOnly` has only a per-day row for level 1, with 2 in
// column [0] and -1 elsewhere.
inline const QUuid kClassCaster = Guid("{f1f1f1f1-0000-4000-8000-000000000101}");
inline const QUuid kClassFighter = Guid("{f1f1f1f1-0000-4000-8000-000000000102}");
inline const QUuid kClassCantripOnly = Guid("{f1f1f1f1-0000-4000-8000-000000000103}");
// Matches the single `[info Feat]` row, whose `HelpIndex` is 31.
inline const QUuid kFeatPowerAttack = Guid("{fefefefe-0000-4000-8000-000000000101}");

// Appends to `rules::BaseSql()`, so `[info Size]`, `[info Weapons]`, `[info Armor]`, `[info
// Shield]` and `[info Masterwork Costs]` must already exist in the base script. This script only
// inserts into them or alters them. Every other table here is created by this script itself.
inline QString EngineSql()
{
    // The three `ALTER TABLE` columns carry defaults, so weapon rows not listed here get
    // `WieldType` 1, `UserSizeId` 4 and empty `HelpText`. Likewise, unlisted per-day columns [4]
    // to [9] and `LevelNeedingBonus` default to -1. The cost-by-bonus table goes up to bonus 12
    // for `ItemType` 0, but only to 3 and 2 for types 1 and 2. In that table, `EpicCoinCount` is
    // always ten times `CoinCount`.
    return rules::BaseSql() + QStringLiteral(R"SQL(
INSERT INTO [info Size] (Id, Name, CostMod, WeightMod) VALUES (2, 'Tiny', 0.5, 0.1), (3, 'Small', 1, 0.5),
 (5, 'Large', 2, 2), (6, 'Huge', 4, 5), (7, 'Gargantuan', 0, 0);

ALTER TABLE [info Weapons] ADD COLUMN WieldType INTEGER DEFAULT 1;
ALTER TABLE [info Weapons] ADD COLUMN UserSizeId INTEGER DEFAULT 4;
ALTER TABLE [info Weapons] ADD COLUMN HelpText TEXT DEFAULT '';
INSERT INTO [info Weapons] (Id, Guid, Name, SetType, CoinCount, CoinType, Weight, Masterwork, Count, DmgDieCount1,
 DmgDieId1, DmgDieCount2, DmgDieId2, WieldType, SizeId, UserSizeId, HelpText) VALUES
 (21, '{dddddddd-0000-4000-8000-000000000021}', 'Longsword', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 15, 2, 4, 1, 1,
  1, 8, 0, 0, 1, 4, 5, 'A straight blade.'),
 (22, '{dddddddd-0000-4000-8000-000000000022}', 'Greatsword', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 50, 2, 8, 1, 1,
  2, 6, 0, 0, 2, 4, 4, ''),
 (23, '{dddddddd-0000-4000-8000-000000000023}', 'Arrows', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 1, 2, 3, 3, 20,
  1, 8, 0, 0, 1, 4, 4, ''),
 (24, '{dddddddd-0000-4000-8000-000000000024}', 'Quarterstaff', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 0, 2, 4, 1, 1,
  1, 6, 1, 6, 2, 4, 4, ''),
 (25, '{dddddddd-0000-4000-8000-000000000025}', 'Sickle', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 6, 2, 2, 1, 1,
  1, 6, 0, 0, 0, 4, 4, ''),
 (26, '{dddddddd-0000-4000-8000-000000000026}', 'Odd Blade', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 10, 2, 6, 0, 1,
  1, 6, 0, 0, 1, 7, 7, ''),
 (27, '{dddddddd-0000-4000-8000-000000000027}', 'Sling', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 25, 1, 0, 0, 1,
  1, 4, 0, 0, 0, 4, 4, ''),
 (28, '{dddddddd-0000-4000-8000-000000000028}', 'Lance', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 10, 2, 10, 8, 1,
  1, 8, 0, 0, 1, 4, 4, '');
INSERT INTO [info Armor] (Id, Guid, Name, SetType, CoinCount, Weight, Masterwork, ArmorBonus, MaxDex, CheckPenalty,
 SpellFailure, WeightType) VALUES
 (31, '{dddddddd-1111-4000-8000-000000000031}', 'Chainmail', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 150, 40, 2, 5, 2,
  -5, 30, 1);
INSERT INTO [info Shield] (Id, Guid, Name, SetType, CoinCount, Weight, Masterwork, ArmorBonus, CheckPenalty) VALUES
 (41, '{dddddddd-2222-4000-8000-000000000041}', 'Buckler', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 15, 5, 2, 1, -1);
INSERT INTO [info Masterwork Costs] VALUES (1, 300, 2, 0), (2, 150, 2, 0), (3, 6, 2, 0);

CREATE TABLE [info Item Cost by Bonus] (ItemType INTEGER, Bonus INTEGER, CoinCount INTEGER, EpicCoinCount INTEGER,
 CoinType INTEGER);
INSERT INTO [info Item Cost by Bonus] VALUES
 (0, 1, 2000, 20000, 2), (0, 2, 8000, 80000, 2), (0, 3, 18000, 180000, 2), (0, 4, 32000, 320000, 2),
 (0, 5, 50000, 500000, 2), (0, 6, 72000, 720000, 2), (0, 7, 98000, 980000, 2), (0, 8, 128000, 1280000, 2),
 (0, 9, 162000, 1620000, 2), (0, 10, 200000, 2000000, 2), (0, 11, 242000, 2420000, 2), (0, 12, 288000, 2880000, 2),
 (1, 1, 1000, 10000, 2), (1, 2, 4000, 40000, 2), (1, 3, 9000, 90000, 2),
 (2, 1, 1000, 10000, 2), (2, 2, 4000, 40000, 2);

CREATE TABLE [info Exotic Material Properties] (Guid TEXT COLLATE NOCASE, Type INTEGER, WeightType INTEGER DEFAULT -1,
 DamageDice INTEGER DEFAULT -1, CoinCount INTEGER DEFAULT 0, CoinType INTEGER DEFAULT 2,
 WeightCostMultiple INTEGER DEFAULT 0, NewWeightType INTEGER DEFAULT -1, MagicEnhancement INTEGER DEFAULT 0,
 WeightMultiple REAL DEFAULT 1, AcCheck INTEGER DEFAULT 0, MaxDex INTEGER DEFAULT 0, SpellFail INTEGER DEFAULT 0,
 IsMasterwork INTEGER DEFAULT 0);
INSERT INTO [info Exotic Material Properties] (Guid, Type, WeightType, CoinCount, WeightCostMultiple, MagicEnhancement,
 WeightMultiple) VALUES
 ('{810adcb4-407d-470e-b2ad-98486607233b}', 2, -1, 0, 0, 0, 1),
 ('{bf35e1b2-85ea-4d77-82e3-ca0853787775}', 2, -1, 0, 0, 0, 1),
 ('{46ca899c-f843-4b7e-869c-16f4ea396e4f}', 0, 1, 0, 0, 0, 1),
 ('{ffffffff-2222-4000-8000-000000000101}', 2, -1, 0, 10, 0, 0.5),
 ('{ffffffff-2222-4000-8000-000000000102}', 2, -1, 1000, 0, 1, 0),
 ('{ffffffff-2222-4000-8000-000000000103}', 0, 1, 4000, 0, 0, 0.5);

CREATE TABLE [info Potions] (Guid TEXT COLLATE NOCASE, Name TEXT, CoinCount INTEGER DEFAULT 0, CoinType INTEGER DEFAULT 2,
 HelpText TEXT DEFAULT '', SetType TEXT COLLATE NOCASE DEFAULT '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
INSERT INTO [info Potions] (Guid, Name, CoinCount, HelpText) VALUES
 ('{ffffffff-0000-4000-8000-000000000101}', 'Potion of Cure Light Wounds', 50, 'Heals a little.');
CREATE TABLE [info Rings] (Guid TEXT COLLATE NOCASE, Name TEXT, CoinCount INTEGER DEFAULT 0, CoinType INTEGER DEFAULT 2,
 HelpText TEXT DEFAULT '', SetType TEXT COLLATE NOCASE DEFAULT '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
INSERT INTO [info Rings] (Guid, Name, CoinCount) VALUES ('{ffffffff-0000-4000-8000-000000000102}', 'Ring of Protection +1', 2000);
CREATE TABLE [info Rods] (Guid TEXT COLLATE NOCASE, Name TEXT, CoinCount INTEGER DEFAULT 0, CoinType INTEGER DEFAULT 2,
 HelpText TEXT DEFAULT '', SetType TEXT COLLATE NOCASE DEFAULT '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
INSERT INTO [info Rods] (Guid, Name, CoinCount) VALUES ('{ffffffff-0000-4000-8000-000000000103}', 'Rod of Wonder', 12000);
CREATE TABLE [info Staffs] (Guid TEXT COLLATE NOCASE, Name TEXT, CoinCount INTEGER DEFAULT 0, CoinType INTEGER DEFAULT 2,
 HelpText TEXT DEFAULT '', SetType TEXT COLLATE NOCASE DEFAULT '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
INSERT INTO [info Staffs] (Guid, Name, CoinCount) VALUES ('{ffffffff-0000-4000-8000-000000000104}', 'Staff of Fire', 17750);
CREATE TABLE [info Wondrous Items] (Guid TEXT COLLATE NOCASE, Name TEXT, CoinCount INTEGER DEFAULT 0,
 CoinType INTEGER DEFAULT 2, Weight REAL DEFAULT 0, SubType INTEGER DEFAULT 14, QualityType INTEGER DEFAULT 1,
 PickTargetType INTEGER DEFAULT 0, HelpText TEXT DEFAULT '',
 SetType TEXT COLLATE NOCASE DEFAULT '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
INSERT INTO [info Wondrous Items] (Guid, Name, CoinCount, HelpText) VALUES
 ('{ffffffff-0000-4000-8000-000000000105}', 'Bracers of Archery, Lesser', 5000, 'Bow skill.');

CREATE TABLE [info Spell] (Id INTEGER, Guid TEXT COLLATE NOCASE, Name TEXT, MaterialCost INTEGER DEFAULT 0,
 WandCost INTEGER DEFAULT 0, HelpIndex INTEGER DEFAULT 0,
 SetType TEXT COLLATE NOCASE DEFAULT '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
INSERT INTO [info Spell] (Id, Guid, Name, MaterialCost, HelpIndex, SetType) VALUES
 (1, '{ffffffff-1111-4000-8000-000000000101}', 'Magic Missile', 0, 17, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (2, '{ffffffff-1111-4000-8000-000000000102}', 'Stoneskin', 250, 18, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (3, '{ffffffff-1111-4000-8000-000000000103}', 'Hidden Spell', 500, 19, '{aaaaaaaa-0000-4000-8000-000000000001}');

CREATE TABLE [info Spells Per Day] (Id TEXT COLLATE NOCASE, SubId INTEGER, [0] INTEGER DEFAULT -1,
 [1] INTEGER DEFAULT -1, [2] INTEGER DEFAULT -1, [3] INTEGER DEFAULT -1, [4] INTEGER DEFAULT -1, [5] INTEGER DEFAULT -1,
 [6] INTEGER DEFAULT -1, [7] INTEGER DEFAULT -1, [8] INTEGER DEFAULT -1, [9] INTEGER DEFAULT -1,
 LevelNeedingBonus INTEGER DEFAULT -1);
INSERT INTO [info Spells Per Day] (Id, SubId, [0], [1], [2], [3]) VALUES
 ('{f1f1f1f1-0000-4000-8000-000000000101}', 1, 3, 1, -1, -1),
 ('{f1f1f1f1-0000-4000-8000-000000000101}', 2, 4, 2, -1, -1),
 ('{f1f1f1f1-0000-4000-8000-000000000101}', 3, 4, 2, 0, -1),
 ('{f1f1f1f1-0000-4000-8000-000000000101}', 4, 4, 3, 1, -1),
 ('{f1f1f1f1-0000-4000-8000-000000000101}', 5, 4, 3, 2, 0),
 ('{f1f1f1f1-0000-4000-8000-000000000102}', 1, -1, -1, -1, -1),
 ('{f1f1f1f1-0000-4000-8000-000000000102}', 2, -1, -1, -1, -1),
 ('{f1f1f1f1-0000-4000-8000-000000000103}', 1, 2, -1, -1, -1);

CREATE TABLE [types Magic Item] (Id INTEGER, Name TEXT, CanBeIntelligent INTEGER DEFAULT 0,
 SetType TEXT COLLATE NOCASE DEFAULT '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
INSERT INTO [types Magic Item] (Id, Name, CanBeIntelligent) VALUES (1, 'Potion', 0), (2, 'Ring', 1), (12, 'Weapon', 3);
CREATE TABLE [types Creature Treasure] (Id INTEGER, Name TEXT);
INSERT INTO [types Creature Treasure] VALUES (1, 'None'), (2, 'Standard'), (3, 'Coins Only'), (4, 'Items Only');
CREATE TABLE [types Alignment Flags] (Id INTEGER, Name TEXT);
INSERT INTO [types Alignment Flags] VALUES (1, 'Good'), (2, 'Evil');

CREATE TABLE [info Class] (Id INTEGER, Guid TEXT COLLATE NOCASE, Name TEXT, ShortName TEXT, ClassType INTEGER,
 DieId INTEGER, AgeCat INTEGER, HIFORT INTEGER, HIREF INTEGER, HIWILL INTEGER, AttackBonusMultiplier REAL,
 SkillPPL INTEGER, BonusFP INTEGER, LevelsForBonusFP INTEGER, ClassSkills INTEGER, ExclusiveClassSkills INTEGER,
 GNumDie INTEGER, GDieId INTEGER, GMultiply INTEGER, CastType INTEGER, SpAbility INTEGER, SpPrepares INTEGER,
 SpKnows INTEGER, SpMinLevel INTEGER, SpLevelMultiplier REAL, LevelForAnimal INTEGER, AnimalType INTEGER,
 ProSimple INTEGER, ProMartial INTEGER, ProLArmor INTEGER, ProMArmor INTEGER, ProHArmor INTEGER, ProShield INTEGER,
 MaxLevel INTEGER, MaxEpicLevel INTEGER, SetType TEXT COLLATE NOCASE);
INSERT INTO [info Class] VALUES
 (101, '{f1f1f1f1-0000-4000-8000-000000000101}', 'Wizard', 'Wiz', 1, 4, 2, 0, 0, 1, 0.5, 2, 0, 5, 6, 0, 3, 4, 10,
  1, 3, 1, 1, 1, 1.0, 1, 0, 0, 0, 0, 0, 0, 0, 20, 40, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (102, '{f1f1f1f1-0000-4000-8000-000000000102}', 'Fighter', 'Ftr', 1, 10, 1, 1, 0, 0, 1.0, 2, 1, 2, 7, 0, 6, 4, 10,
  0, -1, 0, 0, 0, 0.0, 0, 0, 1, 1, 1, 1, 1, 1, 20, 40, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');

CREATE TABLE [info Feat] (Guid TEXT COLLATE NOCASE, Name TEXT, HelpIndex INTEGER,
 SetType TEXT COLLATE NOCASE DEFAULT '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
INSERT INTO [info Feat] (Guid, Name, HelpIndex) VALUES ('{fefefefe-0000-4000-8000-000000000101}', 'Power Attack', 31);
)SQL");
}

// Holds the one reference a test took of a reference-counted object.

// A rules database of these rows (or a test's own, through Sql) for each test, with empty class
// maps around it and the rule switches at their defaults.
class RulesEngineTest : public rules::RulesDatabaseTest
{
protected:
    // Read once per test by `SetUp`. A derived fixture overrides this to load its own script in
    // place of `EngineSql`, while keeping the same setup and teardown.
    virtual QString Sql() const { return EngineSql(); }
    void SetUp() override
    {
        // Class info and the class map are prepared before `Start` opens the database, and the
        // switches are pinned only after it opens.
        FCClassInfo::InitializeClasses();
        Class::reloadMap();
        // A fatal assertion here returns from `SetUp`, and gtest then skips the test body. The
        // switch resets on the next two lines do not run in that case, but `TearDown` resets them
        // anyway.
        ASSERT_TRUE(Start(Sql()));
        // These are statics shared by every test in the process. They are pinned both here and in
        // `TearDown` so that a test which flips them cannot change the next test's results.
        DDatabase::gameStyle = 0;
        DDatabase::bUseRevisedWeaponSize = false;
    }
    void TearDown() override
    {
        DDatabase::gameStyle = 0;
        DDatabase::bUseRevisedWeaponSize = false;
        // Reloads the class map again, mirroring `SetUp`, before the base fixture tears the
        // database down.
        Class::reloadMap();
        RulesDatabaseTest::TearDown();
    }
};

} // namespace rulesengine
