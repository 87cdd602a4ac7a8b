/*
 * Tests class features, feat-target picking and templates against a suite database built once from
 * CharacterSql plus ExtraSql. ExtraSql adds a test class with features at levels 1 to 6, three
 * feats, load tables, a race subtype and template effect rows. SetUp registers a FakePicker that
 * answers target choices from a queue, and ReportRecorder collects messages and gives queued
 * message-box answers. The feature tests raise the class with Advance and then check features,
 * feat counts and stats. The template tests compare a snapshot of every value taken before a
 * template is applied with one taken after it is removed. SetUp reseeds the random generator and
 * resets gameStyle, so every test starts from the same state.
 */
#include "tests/core-rules/CharacterRulesFixture.h"

#include "core/character/DChosenFeat.h"
#include "core/character/DChosenFeature.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DChosenSpell.h"
#include "core/records/DAttackInfo.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DFeatureInfo.h"
#include "core/records/DTemplateEffect.h"
#include "core/records/Feat.h"
#include "core/rules/DFeatTargetPicker.h"
#include "core/rules/DHandBook.h"

#include <vector>

namespace features_and_templates_test {

namespace {

using namespace charrules;

// A class of its own for the feature rows, the features of every kind the tests apply, two
// feats (one with a target to pick), a template and the effects it brings.
const QUuid kFeatureClass = Guid("{f1f1f1f1-0000-4000-8000-000000000401}");
// These guids match rows in ExtraSql. Weapon Focus has Target 1, so taking it asks the picker for
// a target. Alertness and Gift need no target.
const QUuid kFeatWeaponFocus = Guid("{fefefefe-0000-4000-8000-000000000301}");
const QUuid kFeatAlertness = Guid("{fefefefe-0000-4000-8000-000000000302}");
const QUuid kFeatTemplateGift = Guid("{fefefefe-0000-4000-8000-000000000303}");
// The answer the FakePicker gives for Weapon Focus.
const QUuid kPickedTarget = Guid("{dddddddd-0000-4000-8000-000000000021}");
// Feature 14, "Strike +%d", sits in group 120 at levels 3 and 5.
const QUuid kFeatureStrike = Guid("{f2f2f2f2-0000-4000-8000-000000000014}");
// Ghostly owns twelve effect rows. Late and LateHardy each own one row, limited to hit dice 5 to
// 10.
const QUuid kTemplateGhostly = Guid("{e1e1e1e1-0000-4000-8000-000000000001}");
const QUuid kTemplateLate = Guid("{e1e1e1e1-0000-4000-8000-000000000002}");
const QUuid kTemplateLateHardy = Guid("{e1e1e1e1-0000-4000-8000-000000000003}");
// The breath attack named by Ghostly's type 1 and type 18 rows.
const QUuid kAttackBreath = Guid("{e2e2e2e2-0000-4000-8000-000000000001}");
// The DataGuid2 of Ghostly's type 5 row. With the template applied, the character's race class
// becomes this guid.
const QUuid kNewRaceClass = Guid("{22CAEBD6-5489-4909-9F0C-97B46DF0AEA6}");
// The item guid shared by the weaker claw attack and the template effect that replaces it.
const QUuid kClaw = Guid("{dddddddd-0000-4000-8000-000000000029}");

// Level map of the test class: 1 Alert (feat Alertness), 2 Extra Feat, 3 Weapon Focus Pick and
// Strike +1, 4 Hardiness 2, 5 Strike +2 and Tough Hide 1, and 6 three "Sets Var" rows whose Data
// and Var1 feed AddToVariables. The load-capacity rows cover Strength 10 and 14.
QString ExtraSql()
{
    return QStringLiteral(R"SQL(
ALTER TABLE [info Feat] ADD COLUMN Type INTEGER DEFAULT 0;
ALTER TABLE [info Feat] ADD COLUMN StackType INTEGER DEFAULT 0;
ALTER TABLE [info Feat] ADD COLUMN Target INTEGER DEFAULT 0;
INSERT INTO [info Feat] (Guid, Name, HelpIndex, StackType, Target) VALUES
 ('{fefefefe-0000-4000-8000-000000000301}', 'Weapon Focus', 1, 2, 1),
 ('{fefefefe-0000-4000-8000-000000000302}', 'Alertness', 1, 1, 0),
 ('{fefefefe-0000-4000-8000-000000000303}', 'Gift', 1, 1, 0);
INSERT INTO [info Class] (Id, Guid, Name, ShortName, ClassType, DieId, AgeCat, AttackBonusMultiplier, SkillPPL,
 BonusFP, LevelsForBonusFP, MaxLevel, MaxEpicLevel, SetType) VALUES
 (401, '{f1f1f1f1-0000-4000-8000-000000000401}', 'Adept', 'Adp', 3, 6, 1, 0.5, 2, 0, 0, 20, 40,
  '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
INSERT INTO [info Features] (Id, Guid, Name, Type, [Group]) VALUES
 (11, '{f2f2f2f2-0000-4000-8000-000000000011}', 'Weapon Focus Pick', 1, 0),
 (12, '{f2f2f2f2-0000-4000-8000-000000000012}', 'Extra Feat', 2, 0),
 (13, '{f2f2f2f2-0000-4000-8000-000000000013}', 'Hardiness', 10, 0),
 (14, '{f2f2f2f2-0000-4000-8000-000000000014}', 'Strike +%d', 13, 120),
 (15, '{f2f2f2f2-0000-4000-8000-000000000015}', 'Alert', 1, 0),
 (16, '{f2f2f2f2-0000-4000-8000-000000000016}', 'Tough Hide', 26, 0),
 (17, '{f2f2f2f2-0000-4000-8000-000000000017}', 'Sets Var', 30, 0);
INSERT INTO [info Class Features] (ClassId, Level, FeatureId, Data, Var1) VALUES
 ('{f1f1f1f1-0000-4000-8000-000000000401}', 6, '{f2f2f2f2-0000-4000-8000-000000000017}', 2, 1),
 ('{f1f1f1f1-0000-4000-8000-000000000401}', 6, '{f2f2f2f2-0000-4000-8000-000000000017}', 5, 11),
 ('{f1f1f1f1-0000-4000-8000-000000000401}', 6, '{f2f2f2f2-0000-4000-8000-000000000017}', 7, 3);
INSERT INTO [info Class Features] (ClassId, Level, FeatureId, Data, DataGuid) VALUES
 ('{f1f1f1f1-0000-4000-8000-000000000401}', 1, '{f2f2f2f2-0000-4000-8000-000000000015}', -1,
  '{fefefefe-0000-4000-8000-000000000302}'),
 ('{f1f1f1f1-0000-4000-8000-000000000401}', 2, '{f2f2f2f2-0000-4000-8000-000000000012}', 1,
  '{00000000-0000-0000-0000-000000000000}'),
 ('{f1f1f1f1-0000-4000-8000-000000000401}', 3, '{f2f2f2f2-0000-4000-8000-000000000011}', -1,
  '{fefefefe-0000-4000-8000-000000000301}'),
 ('{f1f1f1f1-0000-4000-8000-000000000401}', 3, '{f2f2f2f2-0000-4000-8000-000000000014}', 1,
  '{00000000-0000-0000-0000-000000000000}'),
 ('{f1f1f1f1-0000-4000-8000-000000000401}', 4, '{f2f2f2f2-0000-4000-8000-000000000013}', 2,
  '{00000000-0000-0000-0000-000000000000}'),
 ('{f1f1f1f1-0000-4000-8000-000000000401}', 5, '{f2f2f2f2-0000-4000-8000-000000000014}', 2,
  '{00000000-0000-0000-0000-000000000000}'),
 ('{f1f1f1f1-0000-4000-8000-000000000401}', 5, '{f2f2f2f2-0000-4000-8000-000000000016}', 1,
  '{00000000-0000-0000-0000-000000000000}');

CREATE TABLE [info Variable Names] (Id INTEGER, Name TEXT, InitialValue INTEGER DEFAULT 0);
CREATE TABLE [info Race Subtypes] (Id INTEGER, Name TEXT,
 SetType TEXT COLLATE NOCASE DEFAULT '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
CREATE TABLE [info Load Capacity] (Strength INTEGER PRIMARY KEY, LightLoad INTEGER DEFAULT 0,
 MediumLoad INTEGER DEFAULT 0, HeavyLoad INTEGER DEFAULT 0);
INSERT INTO [info Load Capacity] VALUES (10, 33, 66, 100), (14, 58, 116, 175);
CREATE TABLE [info Load] (Id INTEGER PRIMARY KEY, Name TEXT, MaxDex INTEGER DEFAULT 0,
 CheckPenalty INTEGER DEFAULT 0, SpeedMultiplier REAL DEFAULT 1, RunMultiplier INTEGER DEFAULT 4);
INSERT INTO [info Load] VALUES (0, 'Light', 99, 0, 1, 4);
INSERT INTO [info Race Subtypes] (Id, Name) VALUES (77, 'Incorporeal');
CREATE TABLE [info Race Special Attack] (Guid TEXT COLLATE NOCASE, Name TEXT, Type INTEGER DEFAULT 0);
CREATE TABLE [info Template Effects] (Guid TEXT COLLATE NOCASE, Id TEXT COLLATE NOCASE, Type INTEGER,
 HitDiceMin INTEGER DEFAULT 0, HitDiceMax INTEGER DEFAULT 9999,
 DataGuid1 TEXT COLLATE NOCASE DEFAULT '{00000000-0000-0000-0000-000000000000}',
 DataGuid2 TEXT COLLATE NOCASE DEFAULT '{00000000-0000-0000-0000-000000000000}', Data1 INTEGER DEFAULT -1,
 Data2 INTEGER DEFAULT -1);
INSERT INTO [info Template Effects] (Guid, Id, Type, HitDiceMin, HitDiceMax, DataGuid1, DataGuid2, Data1, Data2)
VALUES
 ('{e3e3e3e3-0000-4000-8000-000000000001}', '{e1e1e1e1-0000-4000-8000-000000000001}', 14, 0, 9999,
  '{00000000-0000-0000-0000-000000000000}', '{00000000-0000-0000-0000-000000000000}', 4, 0),
 ('{e3e3e3e3-0000-4000-8000-000000000002}', '{e1e1e1e1-0000-4000-8000-000000000001}', 14, 0, 9999,
  '{00000000-0000-0000-0000-000000000000}', '{00000000-0000-0000-0000-000000000000}', 2, 2),
 ('{e3e3e3e3-0000-4000-8000-000000000003}', '{e1e1e1e1-0000-4000-8000-000000000001}', 6, 0, 9999,
  '{00000000-0000-0000-0000-000000000000}', '{00000000-0000-0000-0000-000000000000}', 13, 3),
 ('{e3e3e3e3-0000-4000-8000-000000000004}', '{e1e1e1e1-0000-4000-8000-000000000001}', 7, 0, 9999,
  '{00000000-0000-0000-0000-000000000000}', '{00000000-0000-0000-0000-000000000000}', 2, -1),
 ('{e3e3e3e3-0000-4000-8000-000000000005}', '{e1e1e1e1-0000-4000-8000-000000000001}', 13, 0, 9999,
  '{bbbbbbbb-0000-4000-8000-000000000014}', '{00000000-0000-0000-0000-000000000000}', 5, -1),
 ('{e3e3e3e3-0000-4000-8000-000000000006}', '{e1e1e1e1-0000-4000-8000-000000000001}', 4, 0, 9999,
  '{00000000-0000-0000-0000-000000000000}', '{00000000-0000-0000-0000-000000000000}', 2, -1),
 ('{e3e3e3e3-0000-4000-8000-000000000007}', '{e1e1e1e1-0000-4000-8000-000000000001}', 16, 0, 9999,
  '{00000000-0000-0000-0000-000000000000}', '{00000000-0000-0000-0000-000000000000}', 77, -1),
 ('{e3e3e3e3-0000-4000-8000-000000000008}', '{e1e1e1e1-0000-4000-8000-000000000001}', 1, 0, 9999,
  '{e2e2e2e2-0000-4000-8000-000000000001}', '{00000000-0000-0000-0000-000000000000}', -1, -1),
 ('{e3e3e3e3-0000-4000-8000-000000000009}', '{e1e1e1e1-0000-4000-8000-000000000001}', 18, 0, 9999,
  '{e2e2e2e2-0000-4000-8000-000000000001}', '{00000000-0000-0000-0000-000000000000}', 3, -1),
 ('{e3e3e3e3-0000-4000-8000-000000000010}', '{e1e1e1e1-0000-4000-8000-000000000001}', 5, 0, 9999,
  '{00000000-0000-0000-0000-000000000000}', '{22CAEBD6-5489-4909-9F0C-97B46DF0AEA6}', -1, -1),
 ('{e3e3e3e3-0000-4000-8000-000000000011}', '{e1e1e1e1-0000-4000-8000-000000000001}', 17, 0, 9999,
  '{fefefefe-0000-4000-8000-000000000303}', '{00000000-0000-0000-0000-000000000000}', -1, -1),
 ('{e3e3e3e3-0000-4000-8000-000000000012}', '{e1e1e1e1-0000-4000-8000-000000000001}', 3, 0, 9999,
  '{00000000-0000-0000-0000-000000000000}', '{00000000-0000-0000-0000-000000000000}', 1, -1),
 ('{e3e3e3e3-0000-4000-8000-000000000021}', '{e1e1e1e1-0000-4000-8000-000000000002}', 14, 5, 10,
  '{00000000-0000-0000-0000-000000000000}', '{00000000-0000-0000-0000-000000000000}', 2, 5),
 ('{e3e3e3e3-0000-4000-8000-000000000031}', '{e1e1e1e1-0000-4000-8000-000000000003}', 14, 5, 10,
  '{00000000-0000-0000-0000-000000000000}', '{00000000-0000-0000-0000-000000000000}', 2, 2);
)SQL");
}

// Joins every recorded message as "title: text" lines, so a failed expectation shows what was
// reported.
std::string Texts(const ReportRecorder& reports)
{
    QString text;
    for (const FCReport::Message& message : reports.messages)
        text += message.title + QLatin1String(": ") + message.text + QLatin1Char('\n');
    return text.toStdString();
}

// The character fixture's helpers, reached from this suite's own database.
struct CharacterRulesTestAccess : CharacterRulesTest
{
    using CharacterRulesTest::MakeCharacter;
    using CharacterRulesTest::MakeRace;
};

// These wrappers reach the protected helpers of CharacterRulesTest through a derived struct,
// because this suite's fixture does not derive from it.
DRace* MakeRace(const QUuid& raceClass) { return CharacterRulesTestAccess::MakeRace(raceClass); }

DCharacter* MakeLevels(DRace* race, std::initializer_list<std::pair<QUuid, int>> levels, float racial = 0.0f)
{
    return CharacterRulesTestAccess::MakeCharacter(race, levels, racial);
}

// The picker the editor would register: answers from a queue, then cancels.
class FakePicker : public DFeatTargetPicker
{
public:
    // Every request is recorded. An empty queue or a null answer returns false, which the rules
    // treat as a cancel. Any other answer appends one target with a null sub-target.
    bool PickFeatTargets(const DPickFeatTargetValues& values, QList<DFeatTarget>& chosen) override
    {
        asked.push_back(values);
        if (answers.empty())
            return false;
        const QUuid answer = answers.front();
        answers.erase(answers.begin());
        if (answer.isNull())
            return false;
        chosen.append(DFeatTarget{answer, QUuid()});
        return true;
    }

    std::vector<DPickFeatTargetValues> asked;
    // A null entry cancels.
    std::vector<QUuid> answers;
};

class FeaturesAndTemplates : public ::testing::Test
{
protected:
    // The database is built once for the whole suite. The progress counter is passed in as the
    // progress callback.
    static void SetUpTestSuite() { sDatabase = SuiteDatabase::OnNewDatabase(CharacterSql() + ExtraSql(), &rules::CountProgress); }
    static void TearDownTestSuite() { sDatabase.reset(); }
    void SetUp() override
    {
        ASSERT_TRUE(sDatabase->Started()) << sDatabase->Why().toStdString();
        DDatabase::gameStyle = 0;
        FC::SeedRandom(4711);
        // The fixture's own picker is registered for each test. TearDown unregisters it, so the
        // registry does not keep pointing at a picker that is destroyed with the fixture.
        DFeatTargetPicker::Register(&mPicker);
    }
    void TearDown() override { DFeatTargetPicker::Register(nullptr); }

    // Levels the class up to the new level as a level advance does.
    static void Advance(DCharacter* character, int level)
    {
        DCharacterClass* adept = character->GetClassPointer(kFeatureClass);
        // PrepareForLevelUp comes first, so that AddAutoFeatures grants only the levels gained
        // after it. Without a level change it grants nothing, as the first test shows.
        adept->PrepareForLevelUp();
        const int from = DTruncate(adept->GetLevel());
        // One history entry per level gained. The class and the character level are both set
        // before the features are added.
        for (int i = from; i < level; ++i)
            character->AddHistory(kFeatureClass, 1.0f);
        adept->SetLevel(float(level));
        character->SetCharacterLevel(float(level));
        DHandBook::AddAutoFeatures(character, false);
    }

    static std::vector<QUuid> AutoFeatures(DCharacter* character)
    {
        std::vector<QUuid> result;
        // Returns the automatic features in array order. The tests rely on that order.
        FCPointerArray<DChosenFeature>& features = character->GetFeatureArray(kFeaturesAutomatic);
        for (int i = 0; i < features.GetSize(); ++i)
            result.push_back(features.GetAt(i)->GetFeatureGuid());
        return result;
    }

    static int FeatCount(DCharacter* character, const QUuid& feat)
    {
        // Looks up the feat with null target, sub-target and class. It gives 0 when the feat is
        // not held.
        DChosenFeat* chosen = character->DCharRaceBase::GetFeat(feat, QUuid(), QUuid(), QUuid());
        return chosen != nullptr ? chosen->GetCount() : 0;
    }

    FakePicker mPicker;
    ReportRecorder mReports;

private:
    // Shared by every test in the suite and released in TearDownTestSuite.
    static inline std::unique_ptr<SuiteDatabase> sDatabase;
};


TEST_F(FeaturesAndTemplates, AdvancingTwoLevelsGrantsExactlyThoseLevelsFeaturesWithThePickedTarget)
{
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    FCRef<DCharacter> character(MakeLevels(race.get(), {{kFeatureClass, 1}}));
    // Level 1 grants only Alert, which brings the Alertness feat.
    DHandBook::AddAutoFeatures(character.get(), false);
    EXPECT_EQ(AutoFeatures(character.get()).size(), 1u);
    EXPECT_EQ(FeatCount(character.get(), kFeatAlertness), 1);
    const int featPoints = character->GetCharacterStat(kStatFeatPoints);
    const int featurePoints = character->GetCharacterStat(kStatFeatureFeatPoints);

    mPicker.answers = {kPickedTarget};
    // From level 1 to 3 the character gets the features of levels 2 and 3: Extra Feat, Weapon
    // Focus Pick and Strike +1. Only Weapon Focus asks the picker, and it uses the one queued
    // answer.
    Advance(character.get(), 3);
    const std::vector<QUuid> features = AutoFeatures(character.get());
    ASSERT_EQ(features.size(), 4u);
    EXPECT_EQ(features[1], Guid("{f2f2f2f2-0000-4000-8000-000000000012}"));
    EXPECT_EQ(features[2], Guid("{f2f2f2f2-0000-4000-8000-000000000011}"));
    EXPECT_EQ(features[3], kFeatureStrike);
    // Extra Feat (Data 1) raises both the overall and the feature feat points by one.
    EXPECT_EQ(character->GetCharacterStat(kStatFeatPoints), featPoints + 1);
    EXPECT_EQ(character->GetCharacterStat(kStatFeatureFeatPoints), featurePoints + 1);
    EXPECT_EQ(character->GetCharacterStat(kStatAttackAdjust), 1);
    EXPECT_EQ(character->GetCharacterStat(kStatFeatureFortitude), 0) << "level 4 is not reached";

    // The picker was set up for one target of the feat for this character.
    ASSERT_EQ(mPicker.asked.size(), 1u);
    EXPECT_EQ(mPicker.asked[0].pickType, 10);
    EXPECT_EQ(mPicker.asked[0].charRace, character.get());
    EXPECT_TRUE(mPicker.asked[0].isCharacter);
    ASSERT_NE(mPicker.asked[0].feat, nullptr);
    EXPECT_EQ(mPicker.asked[0].feat->GetFeatGuid(), kFeatWeaponFocus);
    EXPECT_EQ(mPicker.asked[0].targetCount, 1);
    DChosenFeat* focus = character->DCharRaceBase::GetFeat(kFeatWeaponFocus, kPickedTarget, QUuid(), kFeatureClass);
    ASSERT_NE(focus, nullptr);
    // The Weapon Focus stored by the feature is found under the picked target and the class guid,
    // and it carries feat flag 8.
    EXPECT_TRUE(focus->HasFeatFlag(8));
    EXPECT_EQ(mReports.count(), 0) << Texts(mReports);

    // Nothing more without a level change.
    character->GetClassPointer(kFeatureClass)->PrepareForLevelUp();
    DHandBook::AddAutoFeatures(character.get(), false);
    EXPECT_EQ(AutoFeatures(character.get()).size(), 4u);
    EXPECT_EQ(mPicker.asked.size(), 1u);

    // Two more levels: the later strike takes the earlier one's place in its group.
    Advance(character.get(), 5);
    EXPECT_EQ(AutoFeatures(character.get()).size(), 6u);
    EXPECT_EQ(character->GetCharacterStat(kStatAttackAdjust), 2);
    EXPECT_EQ(character->GetCharacterStat(kStatFeatureFortitude), 2);
    EXPECT_EQ(character->GetCharacterStat(kStatNaturalArmor), 1);
}

TEST_F(FeaturesAndTemplates, CancellingTheTargetChoiceAsksAgainOrGivesTheFeatPointBack)
{
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    struct Case
    {
        const char* name;
        std::vector<QUuid> picks;
        std::vector<QMessageBox::StandardButton> answers;
        bool feat;
        int questions;
    };
    // picks feeds the picker, including null entries that cancel. answers feeds the message boxes
    // that ask whether to choose again. Yes calls the picker once more. No ends the choice, and
    // the feat point is given back instead.
    const Case cases[] = {
        {"cancel, then No", {QUuid()}, {QMessageBox::No}, false, 1},
        {"cancel, Yes, then a pick", {QUuid(), kPickedTarget}, {QMessageBox::Yes}, true, 1},
        {"cancel twice, Yes, then No", {QUuid(), QUuid()}, {QMessageBox::Yes, QMessageBox::No}, false, 2},
    };
    for (const Case& c : cases) {
        // Starting at level 2, so Advance to 3 reaches only the level with Weapon Focus and
        // Strike.
        FCRef<DCharacter> character(MakeLevels(race.get(), {{kFeatureClass, 2}}));
        DHandBook::AddAutoFeatures(character.get(), false);
        const int featPoints = character->GetCharacterStat(kStatFeatPoints);
        const int featurePoints = character->GetCharacterStat(kStatFeatureFeatPoints);
        mPicker.answers = c.picks;
        mReports.messages.clear();
        for (QMessageBox::StandardButton answer : c.answers)
            mReports.answerNext(answer);
        Advance(character.get(), 3);
        EXPECT_EQ(mReports.count(), c.questions) << c.name;
        EXPECT_TRUE(mReports.saw(QStringLiteral("There were either no possible selections for Weapon Focus or you "
                                                "hit Cancel.")))
            << c.name;
        EXPECT_EQ(FeatCount(character.get(), kFeatWeaponFocus), c.feat ? 1 : 0) << c.name;
        // When no feat is taken, the feature's point comes back as +1 to both the overall and the
        // feature feat points. When a target is picked, both stay unchanged.
        EXPECT_EQ(character->GetCharacterStat(kStatFeatPoints), featPoints + (c.feat ? 0 : 1)) << c.name;
        EXPECT_EQ(character->GetCharacterStat(kStatFeatureFeatPoints), featurePoints + (c.feat ? 0 : 1)) << c.name;
    }

    // Without a registered picker the choice counts as cancelled; Yes cannot open it again.
    DFeatTargetPicker::Register(nullptr);
    FCRef<DCharacter> character(MakeLevels(race.get(), {{kFeatureClass, 2}}));
    DHandBook::AddAutoFeatures(character.get(), false);
    const int featPoints = character->GetCharacterStat(kStatFeatPoints);
    mReports.messages.clear();
    mReports.answerNext(QMessageBox::Yes);
    Advance(character.get(), 3);
    EXPECT_EQ(mReports.count(), 1);
    EXPECT_EQ(FeatCount(character.get(), kFeatWeaponFocus), 0);
    EXPECT_EQ(character->GetCharacterStat(kStatFeatPoints), featPoints + 1);
}

TEST_F(FeaturesAndTemplates, RemovingTheClassFeaturesWithdrawsTheirEffects)
{
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    // At level 5 from the start, one AddAutoFeatures call grants levels 1 to 5 together, using the
    // single queued pick.
    FCRef<DCharacter> character(MakeLevels(race.get(), {{kFeatureClass, 5}}));
    // Read before the features are added, so the point from Extra Feat must be gone again after
    // removal.
    const int featPoints = character->GetCharacterStat(kStatFeatPoints);
    mPicker.answers = {kPickedTarget};
    DHandBook::AddAutoFeatures(character.get(), false);
    EXPECT_EQ(FeatCount(character.get(), kFeatAlertness), 1);
    EXPECT_EQ(FeatCount(character.get(), kFeatWeaponFocus), 1);

    DHandBook::RemoveAutoFeaturesForClass(character.get(), character->GetClassPointer(kFeatureClass));
    EXPECT_EQ(character->GetFeatureArray(kFeaturesAutomatic).GetSize(), 0);
    EXPECT_EQ(character->GetCharacterStat(kStatFeatPoints), featPoints);
    EXPECT_EQ(character->GetCharacterStat(kStatAttackAdjust), 0);
    EXPECT_EQ(character->GetCharacterStat(kStatFeatureFortitude), 0);
    EXPECT_EQ(character->GetCharacterStat(kStatNaturalArmor), 0);
    EXPECT_EQ(FeatCount(character.get(), kFeatAlertness), 0);
    // A feat with a picked target is not taken back with its feature.
    EXPECT_EQ(FeatCount(character.get(), kFeatWeaponFocus), 1);

    // Negative save data is clamped before the sign flips: nothing to take back.
    FCRef<DChosenFeature> negative(new DChosenFeature);
    negative->SetFeatureType(DFeatureInfo::kFeatureFortitude);
    negative->SetFeatureData(-3);
    // The true argument applies the feature. The -3 is clamped before its sign flips, so the
    // fortitude stat stays at 0.
    DHandBook::AdjustCharacterForFeature(character.get(), negative.get(), true);
    EXPECT_EQ(character->GetCharacterStat(kStatFeatureFortitude), 0);
}

TEST_F(FeaturesAndTemplates, ClassBonusFeaturesByClass)
{
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    struct Case
    {
        QUuid classGuid;
        int level;
        int style;
        int bonus;
    };
    const Case cases[] = {
        {kClassLoremaster, 5, 0, 3}, {kClassLoremaster, 2, 0, 1}, {kClassBard, 3, 1, 0},
        {kClassBard, 3, 0, 1},       {kClassCommoner, 1, 0, 1},
    };
    for (const Case& c : cases) {
        // gameStyle is a global. It is set for each case, and SetUp puts it back to 0 for the next
        // test.
        DDatabase::gameStyle = c.style;
        FCRef<DCharacter> character(MakeLevels(race.get(), {{c.classGuid, c.level}}));
        DCharacterClass* characterClass = character->GetClassPointer(c.classGuid);
        DHandBook::ComputeAndSetClassBonusFeatures(character.get(), characterClass);
        EXPECT_EQ(characterClass->GetBonusFeatures(), c.bonus) << c.level;
    }
}

// Everything an effect can touch, to compare before and after.
struct Snapshot
{
    // Values in a fixed order: bonus and score for each ability, then every character stat, then
    // Spot's race modifier, then the attack count. Two snapshots are compared index by index.
    std::vector<int> values;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(DCharacter* character)
{
    Snapshot s;
    for (int ability = 0; ability < kAbilityCount; ++ability) {
        s.values.push_back(character->GetAbilityStatBonus(ability));
        s.values.push_back(character->GetAbilityStat(ability));
    }
    for (int stat = 0; stat < kCharStatCount; ++stat)
        s.values.push_back(character->GetCharacterStat(stat));
    // Spot may not exist before the template adds to it, so 0 stands in for it, the same as no
    // racial modifier.
    DChosenSkill* spot = character->GetSkillPointer(kTestSkillSpot, QUuid());
    s.values.push_back(spot != nullptr ? spot->GetRaceMod() : 0);
    s.values.push_back(character->GetAttackMap().GetSize());
    return s;
}

TEST_F(FeaturesAndTemplates, AddingAndRemovingATemplateIsSymmetric)
{
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    race->SetChallengeRating(1.0f);
    FCRef<DCharacter> character(MakeLevels(race.get(), {{kTestFighter, 3}}, 1.0f));
    // Derived stats are computed before the snapshot, so that the values later recomputed by the
    // template's add and remove are compared with computed values rather than unset ones.
    DHandBook::ComputeAndSetHitPoints(character.get(), true, false);
    DHandBook::ComputeAndSetAllSavingThrows(character.get());
    DHandBook::ComputeAndSetCharacterEncumberance(character.get());
    DHandBook::ComputeAndSetArmorClass(character.get());
    const Snapshot before = Take(character.get());
    const float rating = character->GetChallengeRating();

    ASSERT_TRUE(DHandBook::ApplyTemplate(character.get(), kTemplateGhostly));
    EXPECT_FALSE(character->AddTemplate(kTemplateGhostly)) << "applied already";
    // One entry for each of Ghostly's twelve rows in ExtraSql.
    EXPECT_EQ(character->GetTemplateEffectArray().GetSize(), 12);
    EXPECT_EQ(character->GetAppliedTemplateCount(), 1);
    EXPECT_EQ(character->GetAbilityStatBonus(kAbilityStrength), 4);
    EXPECT_EQ(character->GetAbilityStatBonus(kAbilityConstitution), 2);
    // Intelligence 10 raised to the minimum 13, and the raise kept with the effect.
    EXPECT_EQ(character->GetAbilityStatBonus(kAbilityIntelligence), 3);
    EXPECT_EQ(character->GetAbilityStat(kAbilityIntelligence), 13);
    EXPECT_EQ(character->GetCharacterStat(kStatNaturalArmor), 2);
    EXPECT_EQ(character->GetSkillPointer(kTestSkillSpot, QUuid())->GetRaceMod(), 5);
    EXPECT_FLOAT_EQ(character->GetChallengeRating(), rating + 2.0f);
    EXPECT_TRUE(character->HasSubType(77));
    EXPECT_TRUE(character->HasSpecialAttack(kAttackBreath));
    EXPECT_EQ(character->GetTemplateModifier(18, kAttackBreath), 3);
    EXPECT_EQ(character->GetRaceClassGuid(true), kNewRaceClass);
    EXPECT_TRUE(character->HasFeat(kFeatTemplateGift, QUuid(), QUuid()));
    EXPECT_NE(character->GetTemplateEffectOfType(4, 0), nullptr);
    EXPECT_EQ(character->GetTemplateEffectOfType(4, 1), nullptr);
    // Type 3 is never applied.
    EXPECT_EQ(character->GetTemplateEffectOfType(3, 0), nullptr);
    FCString subTypes;
    DHandBook::BuildSubTypeString(character.get(), subTypes);
    // The name comes from the Race Subtypes row 77 in ExtraSql and is written with a leading space
    // and in parentheses.
    EXPECT_EQ(QString(subTypes), QStringLiteral(" (Incorporeal)"));

    ASSERT_TRUE(character->RemoveTemplate(kTemplateGhostly));
    // Removing a template that is no longer applied returns false.
    EXPECT_FALSE(character->RemoveTemplate(kTemplateGhostly));
    EXPECT_EQ(character->GetTemplateEffectArray().GetSize(), 0);
    EXPECT_EQ(character->GetAppliedTemplateCount(), 0);
    const Snapshot after = Take(character.get());
    ASSERT_EQ(after.values.size(), before.values.size());
    // Checked one index at a time, so a failure shows which value the round trip left changed.
    for (size_t i = 0; i < before.values.size(); ++i)
        EXPECT_EQ(after.values[i], before.values[i]) << "value " << i;
    EXPECT_FLOAT_EQ(character->GetChallengeRating(), rating);
    EXPECT_FALSE(character->HasSubType(77));
    EXPECT_EQ(character->GetRaceClassGuid(true), kTestRaceHumanoid);
    EXPECT_FALSE(character->HasFeat(kFeatTemplateGift, QUuid(), QUuid()));
    EXPECT_EQ(mReports.count(), 0) << Texts(mReports);
}

TEST_F(FeaturesAndTemplates, EffectsFollowTheLevelAndTheirHitDiceRange)
{
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    FCRef<DCharacter> character(MakeLevels(race.get(), {{kTestFighter, 5}}));
    // The Late row applies only between hit dice 5 and 10, so at fighter level 5 Charisma gets +2.
    ASSERT_TRUE(character->AddTemplate(kTemplateLate));
    EXPECT_EQ(character->GetAbilityStatBonus(kAbilityCharisma), 2);
    character->SetCharacterLevel(4.0f);
    // A changed level takes effect only after the change flag is set and HandleHasChanged has run.
    // The bonus then goes at level 4 and comes back at 5.
    character->AddChangeFlag(DCharacter::kChangeEverything);
    character->HandleHasChanged();
    EXPECT_EQ(character->GetAbilityStatBonus(kAbilityCharisma), 0);
    character->SetCharacterLevel(5.0f);
    character->AddChangeFlag(DCharacter::kChangeEverything);
    character->HandleHasChanged();
    EXPECT_EQ(character->GetAbilityStatBonus(kAbilityCharisma), 2);
}

TEST_F(FeaturesAndTemplates, AConstitutionEffectFollowsTheLevelOnceThoughTheHitPointsTellOfTheChange)
{
    // The hit points a Constitution change recomputes tell of the change at once, while the
    // level's change is still to be told: the effect is applied or withdrawn once all the same.
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    FCRef<DCharacter> character(MakeLevels(race.get(), {{kTestFighter, 5}}));
    ASSERT_TRUE(character->AddTemplate(kTemplateLateHardy));
    EXPECT_EQ(character->GetAbilityStatBonus(kAbilityConstitution), 2);
    const int hitPoints = character->GetCharacterStat(kStatHitPoints);
    character->SetCharacterLevel(4.0f);
    character->AddChangeFlag(DCharacter::kChangeEverything);
    character->HandleHasChanged();
    EXPECT_EQ(character->GetAbilityStatBonus(kAbilityConstitution), 0);
    character->SetCharacterLevel(5.0f);
    character->AddChangeFlag(DCharacter::kChangeEverything);
    character->HandleHasChanged();
    EXPECT_EQ(character->GetAbilityStatBonus(kAbilityConstitution), 2);
    // Equal hit points after leaving and coming back show that the Constitution effect was not
    // applied twice.
    EXPECT_EQ(character->GetCharacterStat(kStatHitPoints), hitPoints);
}

TEST_F(FeaturesAndTemplates, ChallengeRatingCountsRacialEntriesAndClassLevels)
{
    FCRef<DRace> half(MakeRace(kTestRaceBeast));
    half->SetChallengeRating(0.5f);
    FCRef<DCharacter> monster(MakeLevels(half.get(), {}, 1.0f));
    // With no class levels only the race's 0.5 counts.
    EXPECT_FLOAT_EQ(monster->GetChallengeRating(), 0.5f);

    FCRef<DRace> two(MakeRace(kTestRaceHumanoid));
    two->SetChallengeRating(2.0f);
    FCRef<DCharacter> fighter(MakeLevels(two.get(), {{kTestFighter, 3}}, 1.0f));
    // Each fighter level adds one: 2 + 3 = 5.
    EXPECT_FLOAT_EQ(fighter->GetChallengeRating(), 5.0f);
    // Four levels of a class of class type 3 add three.
    FCRef<DCharacter> adept(MakeLevels(two.get(), {{kTestFighter, 3}, {kFeatureClass, 4}}, 1.0f));
    EXPECT_FLOAT_EQ(adept->GetChallengeRating(), 8.0f);
}

TEST_F(FeaturesAndTemplates, ANaturalAttackReplacesAWeakerOneOfTheSameWeapon)
{
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    FCRef<DCharacter> character(MakeLevels(race.get(), {{kTestFighter, 1}}));
    FCRef<DAttackInfo> weak(new DAttackInfo);
    weak->SetItemGuid(kClaw);
    weak->SetOffenseCount(1);
    weak->SetDamageDieCount(1);
    weak->SetDamageDieId(8);
    // A claw of one attack at 1d8. The effect below names the same item guid.
    character->AddAttack(weak.get(), -1);

    FCRef<DTemplateEffect> effect(new DTemplateEffect);
    effect->SetEffectType(8);
    effect->SetDataGuid1(kClaw);
    effect->SetData1(20106);
    effect->SetData2(4);
    character->AddAndApplyTemplateEffect(effect.get(), false);
    EXPECT_TRUE(effect->GetIsApplied());
    // There is still a single entry: the effect's claw, with 2 attacks at 1d6, took the place of
    // the weaker one instead of being added next to it.
    ASSERT_EQ(character->GetAttackMap().GetSize(), 1);
    character->GetAttackMap().InitializeIterator();
    DAttackInfo* attack = nullptr;
    ASSERT_TRUE(character->GetAttackMap().NextObject(attack));
    EXPECT_EQ(attack->GetOffenseCount(), 2);
    EXPECT_EQ(attack->GetDamageDieCount(), 1);
    EXPECT_EQ(attack->GetDamageDieId(), 6);

    // Taken back by its values; the attack it added stays.
    FCRef<DTemplateEffect> same(new DTemplateEffect(*effect));
    // A copy with equal values, applied with true, removes the held effect because it matches by
    // value. The attack the effect put in place stays.
    character->AddAndApplyTemplateEffect(same.get(), true);
    EXPECT_EQ(character->GetTemplateEffectArray().GetSize(), 0);
    EXPECT_EQ(character->GetAttackMap().GetSize(), 1);
}

TEST_F(FeaturesAndTemplates, VariablesOfAClassLevelStopAtTheEpicOnesAboveTwentiethLevel)
{
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    FCRef<DCharacter> character(MakeLevels(race.get(), {{kFeatureClass, 6}}));
    // The three level-6 rows of the test class add their Data to variables 1, 11 and 3: 2, 5 and
    // 7.
    DHandBook::AddToVariables(character.get(), kFeatureClass, 6, 6);
    EXPECT_EQ(character->GetVariable(1), 2);
    EXPECT_EQ(character->GetVariable(11), 5);
    EXPECT_EQ(character->GetVariable(3), 7);
    FCRef<DCharacter> epic(MakeLevels(race.get(), {{kFeatureClass, 6}}));
    // At level 21 only the first row's variable gets its value. The rows after it give nothing.
    DHandBook::AddToVariables(epic.get(), kFeatureClass, 6, 21);
    EXPECT_EQ(epic->GetVariable(1), 2);
    EXPECT_EQ(epic->GetVariable(11), 0);
    EXPECT_EQ(epic->GetVariable(3), 0) << "no row after the epic one";
}

TEST_F(FeaturesAndTemplates, AnOldPsionicFeatBecomesAKnownPower)
{
    const QUuid oldFeat = Guid("{DEAD69AE-4763-40C5-849F-F4A550F34773}");
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    FCRef<DCharacter> character(MakeLevels(race.get(), {{kTestFighter, 1}}));
    FCRef<DChosenFeat> feat(new DChosenFeat(oldFeat, QUuid(), QUuid(), QUuid()));
    character->AddFeat(feat.get());
    // Returns true when an old feat was converted. The feat is dropped and a known power with the
    // same guid is added, bought in combat mode. A second call finds nothing and returns false.
    EXPECT_TRUE(DHandBook::DropOldPsionFeats(character.get(), true));
    EXPECT_EQ(character->DCharRaceBase::GetFeat(oldFeat, QUuid(), QUuid(), QUuid()), nullptr);
    ASSERT_EQ(character->GetKnownSpellSet().GetSize(), 1);
    DChosenSpell* power = nullptr;
    ASSERT_TRUE(character->GetNextKnownSpell(&power));
    EXPECT_EQ(power->GetSpellGuid(), oldFeat);
    EXPECT_EQ(power->GetPurchaseType(), DChosenSpell::kPurchaseCombatMode);
    EXPECT_FALSE(DHandBook::DropOldPsionFeats(character.get(), true)) << "nothing left to convert";
}

} // namespace

} // namespace features_and_templates_test
