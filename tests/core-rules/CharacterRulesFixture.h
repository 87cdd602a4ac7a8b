/*
 * Builds the rules database the character suites read, and a gtest fixture over it. The database
 * is the engine's SQL plus classes with their skill and feat formulas, skills and sub-skills,
 * synergies, feat bonuses, class features, age adjustments and starting-age dice. The fixture
 * opens the database at the start of each test suite and drops it at the end, and before every
 * test it resets the global rule switches and reseeds the random generator. MakeRace and
 * MakeCharacter build in-memory races and characters with a chosen class history, without the
 * editor's setup steps. The GUID constants name rows of this SQL so that tests can refer to them.
 */
#pragma once

#include "tests/core-rules/RulesEngineFixture.h"
#include "tests/common/TestWorld.h"

#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DCharHistory.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "System/FCRandom.h"
#include "core/records/Class.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSizeInfo.h"

#include <gtest/gtest.h>

#include <memory>

// The rows the character rules read (classes with their skill and feat formulas, skills,
// synergies, feat bonuses, ages), over the engine's rows. One database serves the whole
// test program's character suites: it is built and started once.
namespace charrules {

using rulesengine::Guid;
// References, not copies: the fighter and wizard here are the engine fixture's own class
// constants.
inline const QUuid& kTestFighter = rulesengine::kClassFighter;
inline const QUuid& kTestWizard = rulesengine::kClassCaster;

// Each of these equals the Guid of a class row inserted by CharacterSql: 201 and 202 are Rogue and
// Cleric, 203 the Loremaster row of ClassType 4, and 205 to 207 Bard, Druid and Monk. Row 204's
// Guid is replaced after the insert, so no pattern constant names it.
inline const QUuid kTestRogue = Guid("{f1f1f1f1-0000-4000-8000-000000000201}");
inline const QUuid kTestCleric = Guid("{f1f1f1f1-0000-4000-8000-000000000202}");
inline const QUuid kTestPrestige = Guid("{f1f1f1f1-0000-4000-8000-000000000203}");
inline const QUuid kTestBard = Guid("{f1f1f1f1-0000-4000-8000-000000000205}");
inline const QUuid kTestDruid = Guid("{f1f1f1f1-0000-4000-8000-000000000206}");
inline const QUuid kTestMonk = Guid("{f1f1f1f1-0000-4000-8000-000000000207}");
// The three racial class rows, of ClassType 2, which carry their own skill and feat formula
// columns (BFP and BSP values); MakeRace uses one of these as the race's class.
inline const QUuid kTestRaceHumanoid = Guid("{f1f1f1f1-0000-4000-8000-000000000301}");
inline const QUuid kTestRaceBeast = Guid("{f1f1f1f1-0000-4000-8000-000000000302}");
inline const QUuid kTestRaceOutsider = Guid("{f1f1f1f1-0000-4000-8000-000000000303}");

inline const QUuid kTestSkillClimb = rules::kSkillClimb;
// These match skill rows 11 to 15; Craft is the multi skill (IsMulti 1) whose sub-skills are
// Pottery and Weaving below.
inline const QUuid kTestSkillTumble = Guid("{bbbbbbbb-0000-4000-8000-000000000011}");
inline const QUuid kTestSkillBalance = Guid("{bbbbbbbb-0000-4000-8000-000000000012}");
inline const QUuid kTestSkillSwim = Guid("{bbbbbbbb-0000-4000-8000-000000000013}");
inline const QUuid kTestSkillSpot = Guid("{bbbbbbbb-0000-4000-8000-000000000014}");
inline const QUuid kTestSkillCraft = Guid("{bbbbbbbb-0000-4000-8000-000000000015}");
inline const QUuid kTestSubSkillPottery = Guid("{cccccccc-0000-4000-8000-000000000011}");
inline const QUuid kTestSubSkillWeaving = Guid("{cccccccc-0000-4000-8000-000000000012}");

// These match Ids in [info Feat Bonuses]; Hardy and Quick have two bonus rows each, so one feat
// can apply two bonuses.
inline const QUuid kTestFeatGreatFortitude = Guid("{fefefefe-0000-4000-8000-000000000201}");
inline const QUuid kTestFeatToughness = Guid("{fefefefe-0000-4000-8000-000000000202}");
inline const QUuid kTestFeatHardy = Guid("{fefefefe-0000-4000-8000-000000000203}");
inline const QUuid kTestFeatSkillFocus = Guid("{fefefefe-0000-4000-8000-000000000204}");
inline const QUuid kTestFeatQuick = Guid("{fefefefe-0000-4000-8000-000000000205}");
// The domain's only [info Domain Skill] row gives it Spot.
inline const QUuid kTestDomainTravel = Guid("{dddddddd-3333-4000-8000-000000000001}");
inline const QUuid kTestLanguageElven = Guid("{dddddddd-4444-4000-8000-000000000001}");
inline const QUuid kTestLanguageDwarven = Guid("{dddddddd-4444-4000-8000-000000000002}");

// Appends to the engine's SQL, so every engine row, such as the classes behind kTestFighter and
// kTestWizard, is present as well.
inline QString CharacterSql()
{
    // The ALTER TABLE statements add columns whose defaults fill the engine's existing class rows.
    // The synergy row gives Balance +2 for 5 ranks of Tumble. Rogue may use Tumble, Balance and
    // only the Pottery sub-skill of Craft. The starting age rows key on race family '7' as text.
    // Advancement Age rows 0 to 3 are applied cumulatively per category. The Outsider race class
    // gets 20 bonus hit points at size 5.
    return rulesengine::EngineSql() + QStringLiteral(R"SQL(
UPDATE [info Size] SET EHDMod = 2 WHERE Id = 5;
INSERT INTO [info Weapons] (Id, Guid, Name, SetType, CoinCount, CoinType, Weight, Masterwork, Count, DmgDieCount1,
 DmgDieId1, DmgDieCount2, DmgDieId2, WieldType, SizeId, UserSizeId, HelpText) VALUES
 (29, '{C1A1E4F7-8D20-4CF7-A9A9-4D9DA567A6AF}', 'Unarmed Strike', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 0, 2, 0, 0,
  1, 1, 3, 0, 0, 0, 4, 4, '');
ALTER TABLE [info Class] ADD COLUMN BFPBase INTEGER DEFAULT 0;
ALTER TABLE [info Class] ADD COLUMN BFPIntBonus INTEGER DEFAULT 0;
ALTER TABLE [info Class] ADD COLUMN BFPPerHD INTEGER DEFAULT 0;
ALTER TABLE [info Class] ADD COLUMN BFPIsTotalHD INTEGER DEFAULT 0;
ALTER TABLE [info Class] ADD COLUMN BSPOperand1 INTEGER DEFAULT 0;
ALTER TABLE [info Class] ADD COLUMN BSPOperator INTEGER DEFAULT 0;
ALTER TABLE [info Class] ADD COLUMN BSPOperand2 INTEGER DEFAULT 0;
ALTER TABLE [info Class] ADD COLUMN BSPAbilityId INTEGER DEFAULT -1;
ALTER TABLE [info Class] ADD COLUMN BSPAbilityValueType INTEGER DEFAULT 0;
ALTER TABLE [info Class] ADD COLUMN BSPMultiplyHD INTEGER DEFAULT 0;
ALTER TABLE [info Class] ADD COLUMN BSPBonusPerEHD INTEGER DEFAULT 0;
ALTER TABLE [info Class] ADD COLUMN SPAdvanceType INTEGER DEFAULT 0;
INSERT INTO [info Class] (Id, Guid, Name, ShortName, ClassType, DieId, AgeCat, AttackBonusMultiplier, SkillPPL,
 BonusFP, LevelsForBonusFP, MaxLevel, MaxEpicLevel, SetType, BFPBase, BFPIntBonus, BFPPerHD, BFPIsTotalHD,
 BSPOperand1, BSPOperator, BSPOperand2, BSPAbilityId, BSPAbilityValueType, BSPMultiplyHD, BSPBonusPerEHD,
 SPAdvanceType) VALUES
 (201, '{f1f1f1f1-0000-4000-8000-000000000201}', 'Rogue', 'Rog', 1, 6, 1, 0.75, 8, 0, 0, 20, 40,
  '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0),
 (202, '{f1f1f1f1-0000-4000-8000-000000000202}', 'Cleric', 'Clr', 1, 8, 2, 0.75, 2, 0, 0, 20, 40,
  '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0),
 (203, '{f1f1f1f1-0000-4000-8000-000000000203}', 'Loremaster', 'Lor', 4, 4, 2, 0.5, 4, 0, 0, 10, 10,
  '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0),
 (204, '{f1f1f1f1-0000-4000-8000-000000000204}', 'Barbarian', 'Bbn', 1, 12, 1, 1.0, 4, 0, 0, 20, 40,
  '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0),
 (205, '{f1f1f1f1-0000-4000-8000-000000000205}', 'Bard', 'Brd', 1, 6, 2, 0.75, 6, 0, 0, 20, 40,
  '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0),
 (206, '{f1f1f1f1-0000-4000-8000-000000000206}', 'Druid', 'Drd', 1, 8, 2, 0.75, 4, 0, 0, 20, 40,
  '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0),
 (207, '{f1f1f1f1-0000-4000-8000-000000000207}', 'Monk', 'Mnk', 1, 8, 3, 0.75, 4, 0, 0, 20, 40,
  '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0),
 (301, '{f1f1f1f1-0000-4000-8000-000000000301}', 'Humanoid', 'Hum', 2, 8, 0, 0.75, 2, 0, 0, 20, 40,
  '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 0, 0, 3, 1, 2, 1, 0, 3, 2, 1, 0, 1),
 (302, '{f1f1f1f1-0000-4000-8000-000000000302}', 'Beast', 'Bst', 2, 8, 0, 0.75, 2, 0, 0, 20, 40,
  '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 1, 1, 3, 0, 2, 1, 0, 3, 2, 1, 1, 2),
 (303, '{f1f1f1f1-0000-4000-8000-000000000303}', 'Outsider', 'Out', 2, 8, 0, 1.0, 8, 0, 0, 20, 40,
  '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 0, 0, 0, 0, 6, 5, 10, -1, 0, 0, 0, 0);
UPDATE [info Class] SET Guid = '{BB5836F4-5ACE-4886-8FC7-2FC12DA105A0}' WHERE Id = 204;

INSERT INTO [info Skill] (Id, Guid, Name, HelpIndex, SetType, StatId, Untrain, ACPen, IsMulti, PenaltyPounds) VALUES
 (11, '{bbbbbbbb-0000-4000-8000-000000000011}', 'Tumble', 1, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 1, 0, 1, 0, 0),
 (12, '{bbbbbbbb-0000-4000-8000-000000000012}', 'Balance', 1, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 1, 1, 1, 0, 0),
 (13, '{bbbbbbbb-0000-4000-8000-000000000013}', 'Swim', 1, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 0, 1, 0, 0, 5),
 (14, '{bbbbbbbb-0000-4000-8000-000000000014}', 'Spot', 1, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 4, 1, 0, 0, 0),
 (15, '{bbbbbbbb-0000-4000-8000-000000000015}', 'Craft', 1, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 3, 1, 0, 1, 0),
 (16, '{ECC06A6C-CE33-4842-BACC-B2F18A9713C3}', 'Literacy', 1, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', -1, 0, 0, 0, 0),
 (17, '{2B86EDD4-618D-423D-9256-8DFBD3C7D88B}', 'Speak Language', 1, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', -1, 0, 0, 0, 0);
INSERT INTO [info Skill Sub] VALUES
 ('{bbbbbbbb-0000-4000-8000-000000000015}', '{cccccccc-0000-4000-8000-000000000011}', 'Pottery', '', 1, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 ('{bbbbbbbb-0000-4000-8000-000000000015}', '{cccccccc-0000-4000-8000-000000000012}', 'Weaving', '', 1, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
CREATE TABLE [info Skill Bonuses Synergy] (SourceSkill TEXT COLLATE NOCASE, SourceSubSkill TEXT COLLATE NOCASE,
 ReqRanks INTEGER, TargetSkill TEXT COLLATE NOCASE, TargetSubSkill TEXT COLLATE NOCASE, Bonus INTEGER);
INSERT INTO [info Skill Bonuses Synergy] VALUES
 ('{bbbbbbbb-0000-4000-8000-000000000011}', '{00000000-0000-0000-0000-000000000000}', 5,
  '{bbbbbbbb-0000-4000-8000-000000000012}', '{00000000-0000-0000-0000-000000000000}', 2);
CREATE TABLE [info Skill Bonuses Size] (SkillId TEXT COLLATE NOCASE, SizeId INTEGER, Bonus INTEGER);
CREATE TABLE [info Skill Bonuses Goods] (GoodsId TEXT COLLATE NOCASE, TargetSkill TEXT COLLATE NOCASE,
 TargetSubSkill TEXT COLLATE NOCASE, Penalty INTEGER, Bonus INTEGER, BonusMasterwork INTEGER);
CREATE TABLE [info Class Skill Usability] (ClassId TEXT COLLATE NOCASE, SubId TEXT COLLATE NOCASE,
 SkillId TEXT COLLATE NOCASE, SubSkillId TEXT COLLATE NOCASE, Usability INTEGER);
INSERT INTO [info Class Skill Usability] VALUES
 ('{f1f1f1f1-0000-4000-8000-000000000102}', '{00000000-0000-0000-0000-000000000000}',
  '{bbbbbbbb-0000-4000-8000-000000000001}', '{00000000-0000-0000-0000-000000000000}', 1),
 ('{f1f1f1f1-0000-4000-8000-000000000102}', '{00000000-0000-0000-0000-000000000000}',
  '{bbbbbbbb-0000-4000-8000-000000000013}', '{00000000-0000-0000-0000-000000000000}', 1),
 ('{f1f1f1f1-0000-4000-8000-000000000201}', '{00000000-0000-0000-0000-000000000000}',
  '{bbbbbbbb-0000-4000-8000-000000000011}', '{00000000-0000-0000-0000-000000000000}', 1),
 ('{f1f1f1f1-0000-4000-8000-000000000201}', '{00000000-0000-0000-0000-000000000000}',
  '{bbbbbbbb-0000-4000-8000-000000000012}', '{00000000-0000-0000-0000-000000000000}', 1),
 ('{f1f1f1f1-0000-4000-8000-000000000201}', '{00000000-0000-0000-0000-000000000000}',
  '{bbbbbbbb-0000-4000-8000-000000000015}', '{cccccccc-0000-4000-8000-000000000011}', 1),
 ('{BB5836F4-5ACE-4886-8FC7-2FC12DA105A0}', '{00000000-0000-0000-0000-000000000000}',
  '{ECC06A6C-CE33-4842-BACC-B2F18A9713C3}', '{00000000-0000-0000-0000-000000000000}', 1);
CREATE TABLE [info Domain Skill] (DomainId TEXT COLLATE NOCASE, SkillId TEXT COLLATE NOCASE);
INSERT INTO [info Domain Skill] VALUES ('{dddddddd-3333-4000-8000-000000000001}', '{bbbbbbbb-0000-4000-8000-000000000014}');

CREATE TABLE [info Feat Bonuses] (Id TEXT COLLATE NOCASE, Type INTEGER, Target INTEGER, SkillId TEXT COLLATE NOCASE
 DEFAULT '{00000000-0000-0000-0000-000000000000}', Data INTEGER);
INSERT INTO [info Feat Bonuses] (Id, Type, Target, SkillId, Data) VALUES
 ('{fefefefe-0000-4000-8000-000000000201}', 2, 0, '{00000000-0000-0000-0000-000000000000}', 2),
 ('{fefefefe-0000-4000-8000-000000000202}', 7, 0, '{00000000-0000-0000-0000-000000000000}', 3),
 ('{fefefefe-0000-4000-8000-000000000203}', 8, 2, '{00000000-0000-0000-0000-000000000000}', 2),
 ('{fefefefe-0000-4000-8000-000000000203}', 9, 77, '{00000000-0000-0000-0000-000000000000}', 1),
 ('{fefefefe-0000-4000-8000-000000000204}', 6, 0, '{00000000-0000-0000-0000-000000000000}', 3),
 ('{fefefefe-0000-4000-8000-000000000205}', 5, 0, '{00000000-0000-0000-0000-000000000000}', 4),
 ('{fefefefe-0000-4000-8000-000000000205}', 1, 0, '{00000000-0000-0000-0000-000000000000}', 50);
CREATE TABLE [info Class Bonus Feats] (ClassId TEXT COLLATE NOCASE, FeatId TEXT COLLATE NOCASE);
INSERT INTO [info Class Bonus Feats] VALUES
 ('{f1f1f1f1-0000-4000-8000-000000000102}', '{fefefefe-0000-4000-8000-000000000101}');
CREATE TABLE [info Features] (Id INTEGER, Guid TEXT COLLATE NOCASE, Name TEXT, [Group] INTEGER DEFAULT 0,
 Type INTEGER DEFAULT 0, SetType TEXT COLLATE NOCASE DEFAULT '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
INSERT INTO [info Features] (Id, Guid, Name, Type) VALUES
 (1, '{f2f2f2f2-0000-4000-8000-000000000001}', 'Bonus Feat', 18),
 (2, '{f2f2f2f2-0000-4000-8000-000000000002}', 'Familiar', 5),
 (3, '{f2f2f2f2-0000-4000-8000-000000000003}', 'Armor Proficiency', 1);
CREATE TABLE [info Class Features] (ClassId TEXT COLLATE NOCASE, Level INTEGER, FeatureId TEXT COLLATE NOCASE,
 Data INTEGER DEFAULT -1, DataGuid TEXT COLLATE NOCASE DEFAULT '{00000000-0000-0000-0000-000000000000}',
 Var1 INTEGER DEFAULT 0, Var2 INTEGER DEFAULT 0);
INSERT INTO [info Class Features] (ClassId, Level, FeatureId, Data) VALUES
 ('{f1f1f1f1-0000-4000-8000-000000000101}', 1, '{f2f2f2f2-0000-4000-8000-000000000002}', 1),
 ('{f1f1f1f1-0000-4000-8000-000000000101}', 5, '{f2f2f2f2-0000-4000-8000-000000000001}', 1),
 ('{f1f1f1f1-0000-4000-8000-000000000101}', 25, '{f2f2f2f2-0000-4000-8000-000000000001}', 1);
INSERT INTO [info Class Features] (ClassId, Level, FeatureId, DataGuid) VALUES
 ('{f1f1f1f1-0000-4000-8000-000000000102}', 1, '{f2f2f2f2-0000-4000-8000-000000000003}',
  '{044A50A4-4204-4312-92B9-7E212BAADC28}'),
 ('{f1f1f1f1-0000-4000-8000-000000000201}', 1, '{f2f2f2f2-0000-4000-8000-000000000003}',
  '{E581206B-AD49-46A2-8018-784314A1248A}');

CREATE TABLE [info Advancement Age] (Id INTEGER PRIMARY KEY, AdjStr INTEGER DEFAULT 0, AdjDex INTEGER DEFAULT 0,
 AdjCon INTEGER DEFAULT 0, AdjInt INTEGER DEFAULT 0, AdjWis INTEGER DEFAULT 0, AdjCha INTEGER DEFAULT 0);
INSERT INTO [info Advancement Age] VALUES (0, -1, 0, 0, 1, 0, 0), (1, -2, 0, 0, 0, 1, 0), (2, 0, -3, 0, 0, 0, 1),
 (3, 0, 0, -9, 0, 0, 0);
CREATE TABLE [Table 6-4 CRB Random Starting Ages] (RaceId TEXT COLLATE NOCASE, Category INTEGER, DieCount INTEGER,
 DieType INTEGER);
INSERT INTO [Table 6-4 CRB Random Starting Ages] VALUES ('7', 1, 1, 4), ('7', 2, 2, 6);
CREATE TABLE [info Race Size Bonus Hitpoints] (ClassId TEXT COLLATE NOCASE, SizeId INTEGER, BonusHPs INTEGER);
INSERT INTO [info Race Size Bonus Hitpoints] VALUES ('{f1f1f1f1-0000-4000-8000-000000000303}', 5, 20);
)SQL");
}

// One database for every character suite of the program, started before the suite's first
// test and stopped after its last; each test gets the default rule switches.
class CharacterRulesTest : public ::testing::Test
{
protected:
    // gtest calls this once per test suite, so each suite deriving from this fixture builds its
    // own database.
    static void SetUpTestSuite() { sDatabase = SuiteDatabase::OnNewDatabase(CharacterSql(), &rules::CountProgress); }
    static void TearDownTestSuite() { sDatabase.reset(); }
    void SetUp() override
    {
        // Asserting in SetUp ends the test at once, with the reason the database failed to start.
        ASSERT_TRUE(sDatabase->Started()) << sDatabase->Why().toStdString();
        DDatabase::gameStyle = 0;
        DDatabase::bArmorAsDR = false;
        DDatabase::bClassDefenseBonus = false;
        // A fixed seed gives every test the same random sequence, whatever order the tests run in.
        FC::SeedRandom(4711);
    }
    // Put back so that a test changing a switch does not leak into the next one.
    void TearDown() override
    {
        DDatabase::gameStyle = 0;
        DDatabase::bArmorAsDR = false;
        DDatabase::bClassDefenseBonus = false;
    }

    // A race of the race class with the given racial hit dice, every ability 10 or 11.
    static DRace* MakeRace(const QUuid& raceClass, float hitDice = 1.0f)
    {
        // The caller takes ownership; tests wrap the result in an FCRef.
        auto* race = new DRace;
        race->SetRaceClassGuid(raceClass);
        race->SetHitDieCount(hitDice);
        race->SetSizeId(4);
        // Every ability is set to 10.
        for (int ability = 0; ability < kAbilityCount; ++ability)
            race->SetAbility(ability, 10);
        return race;
    }

    // A character of the race with the levels given as (class, levels) in the order taken,
    // one history entry per class level, racial hit dice first when racialHitDice > 0. A
    // character of one class level and no racial entry counts as a monster.
    static DCharacter* MakeCharacter(DRace* race, std::initializer_list<std::pair<QUuid, int>> levels, float racialHitDice = 0.0f)
    {
        auto* character = new DCharacter;
        character->SetRace(race);
        // The size info follows the race's size, 4 for races from MakeRace, so rows keyed on size
        // 5 do not apply unless a test changes the size.
        character->SetSizeInfo(DDatabase::GetSizeInfo(race->GetSizeId()));
        for (int ability = 0; ability < kAbilityCount; ++ability)
            character->SetAbilityStatBase(ability, 10);
        float total = 0.0f;
        // The racial entry always comes first in the history and is flagged, so it can be told
        // apart from class levels.
        if (racialHitDice > 0.0f) {
            DCharHistory* entry = character->AddHistory(race->GetRaceClassGuid(), racialHitDice);
            entry->AddHistoryFlag(DCharHistory::kFlagRacialHitDice);
            // A single racial hit die beside class levels gives no class of its own.
            if (racialHitDice > 1.0f || levels.size() == 0) {
                character->AddClass(race->GetRaceClassGuid())->SetLevel(racialHitDice);
                total += racialHitDice;
            }
        }
        for (const auto& [classGuid, count] : levels) {
            // An existing class is looked up first, so a class listed twice continues its level
            // rather than starting over.
            DCharacterClass* characterClass = character->GetClassPointer(classGuid);
            for (int i = 0; i < count; ++i) {
                character->AddHistory(classGuid, 1.0f);
                // The class is created only at its first level, starting from level 0, so each
                // history entry adds exactly one level.
                if (characterClass == nullptr) {
                    characterClass = character->AddClass(classGuid);
                    characterClass->SetLevel(0.0f);
                }
                characterClass->SetLevel(characterClass->GetLevel() + 1.0f);
                total += 1.0f;
            }
        }
        // The last class added becomes active; with no classes at all, no active class is set.
        if (character->GetClassCount() > 0)
            character->SetActiveClassId(character->GetClassAtPosition(character->GetClassCount() - 1)->GetClassGuid());
        // The character level counts the race class's levels plus every class level; for example,
        // 4 racial hit dice and 8 wizard levels give 12.
        character->SetCharacterLevel(total);
        return character;
    }

    // Runs SQL on the suite's rules database as another program would; a test that changes
    // rows puts them back.
    static bool WriteRules(const QString& sql) { return TestDatabase::Build(sDatabase->Path(), sql); }

    // Collects the reports raised during a test.
    ReportRecorder mReports;

private:
    // Shared by every suite using this fixture, but set only between that suite's SetUpTestSuite
    // and TearDownTestSuite.
    static inline std::unique_ptr<SuiteDatabase> sDatabase;
};

} // namespace charrules
