/*
 * Tests the feat requirement checks `Feat::areRequirementsMet` and `Feat::isAllowed` against
 * requirement rows that `CaseRows` writes once for the whole suite. Most rows hang on pseudo feats
 * numbered by `Case`, and each test reads one group of them. The fixture's `Check` runs every
 * check four times: with and without a line list, then again inside a `Feat::RowsScope`. Each run
 * must give the same answer, and the scoped run must give the same lines, so both the per-call
 * query and the pass-wide read stay covered. Lines made by `Met` contain "<2>" and those made by
 * `Unmet` contain "<3>", which is why tests filter on those markers. Two tests build their own
 * database through `RequirementTest::Start`.
 */
#include "tests/core-records/RequirementFixture.h"

#include "core/character/DChosenFeature.h"
#include "core/character/DChosenLanguage.h"
#include "core/character/DChosenSpeed.h"
#include "core/character/DChosenSpell.h"
#include "core/character/DSpecialAttack.h"
#include "core/records/DAttackInfo.h"
#include "core/records/DFeatInfo.h"
#include "core/odbc/Connection.h"
#include "core/odbc/Statement.h"

#include <functional>
#include <vector>

namespace feat_requirements_test {

using namespace req;

namespace {


// Pseudo feats: the requirement rows need no feat record.
QUuid Case(int n) { return QUuid::fromString(QStringLiteral("{bbbbbbbb-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0'))); }

// Wraps the text of a GUID in single quotes so it can stand as a literal in the generated SQL
// values.
QString Quoted(const QUuid& guid) { return QLatin1Char('\'') + T(guid) + QLatin1Char('\''); }

// Builds one SQL script of requirement rows for the suite database. The second argument of
// `FeatRow` is the requirement kind, and the lines a check writes follow the order of the rows
// here. Reordering rows within a case therefore changes the expected line lists in the tests.
QString CaseRows()
{
    // The rows of every case are appended to this one string, so every case shares the single
    // database built in `SetUpTestSuite`.
    QString sql;
    // 1: feats and skills.
    sql += FeatRow(Case(1), 0, "FeatId", Quoted(kPowerAttack));
    // The `DataGuid` column names the feat's target, which is why the expected line reads
    // "Feat:Weapon Focus (Longbow)".
    sql += FeatRow(Case(1), 0, "FeatId, DataGuid", Quoted(kFeatWeaponFocus) + ", " + Quoted(kLongbow));
    // A character meets this row through proficiency flag 2 alone, while a race has to hold the
    // feat itself.
    sql += FeatRow(Case(1), 0, "FeatId", Quoted(kFeatMartialWeaponProf));
    // `Data` is the rank threshold, here Climb at 4.
    sql += FeatRow(Case(1), 1, "SkillId, Data", Quoted(kClimb) + ", 4");
    // The sub-skill guid narrows Knowledge to Arcana, so only ranks in that sub-skill count toward
    // the 5.
    sql += FeatRow(Case(1), 1, "SkillId, DataGuid, Data", Quoted(kSkillKnowledge) + ", " + Quoted(kArcana) + ", 5");
    // A threshold of 0 is met with no ranks at all, so this is the only row of case 1 that a bare
    // character meets.
    sql += FeatRow(Case(1), 1, "SkillId, DataGuid, Data", Quoted(kSkillKnowledge) + ", " + Quoted(kNature) + ", 0");
    // 2: numbers of a character.
    sql += FeatRow(Case(2), 2, "Data", "4") + FeatRow(Case(2), 4, "Ability, Data", "0, 13") + FeatRow(Case(2), 5, "Data", "1") +
           FeatRow(Case(2), 7, "Data", "3") + FeatRow(Case(2), 10, "Data", "3") + FeatRow(Case(2), 24, "Data", "5") +
           FeatRow(Case(2), 25, "Data", "2") + FeatRow(Case(2), 28, "SubData, Data", "40, 3") +
           FeatRow(Case(2), 29, "Data", "5") + FeatRow(Case(2), 30, "Data", "3");
    // 3: classes, any of; race families, any of and without lines.
    sql += FeatRow(Case(3), 6, "Class, Data", Quoted(kFighter) + ", 4") + FeatRow(Case(3), 11, "Data", "2") +
           FeatRow(Case(3), 6, "Class, Data", Quoted(kSorcerer) + ", 1") + FeatRow(Case(3), 11, "Data", "3") +
           FeatRow(Case(3), 11, "Data", "5");
    // 4: what a race has (the racial feat is a real feat, so its record gets marked).
    sql += FeatRow(kRacialFeat, 8, "Data", "4") + FeatRow(kRacialFeat, 9, "", "") +
           FeatRow(kRacialFeat, 12, "DataGuid", Quoted(kDarkvision)) + FeatRow(kRacialFeat, 13, "DataGuid", Quoted(kBreath));
    // 5: spells, domains, alignments, features and casting; rows outside the kinds say nothing.
    sql += FeatRow(Case(5), 14, "Data, SubData", "2, 1") + FeatRow(Case(5), 15, "DataGuid", Quoted(kDetect)) +
           FeatRow(Case(5), 16, "DataGuid, Data", Quoted(kDomainSun) + ", 3") +
           FeatRow(Case(5), 17, "DataGuid, Data", Quoted(kDivination) + ", 1") +
           FeatRow(Case(5), 18, "DataGuid", Quoted(kDomainSun)) + FeatRow(Case(5), 19, "Data", "20") +
           FeatRow(Case(5), 20, "Data", "16") + FeatRow(Case(5), 21, "DataGuid, Data", Quoted(kSneakAttack) + ", 3") +
           FeatRow(Case(5), 22, "Data, SubData", "3, 1") + FeatRow(Case(5), 23, "Data", "1") + FeatRow(Case(5), 3, "Data", "1") +
           FeatRow(Case(5), 39, "Data", "1") + FeatRow(Case(5), -1, "Data", "1");
    // 6: feat types of 4100 and above also count the type 4100 below.
    sql += FeatRow(Case(6), 14, "Data, SubData", "4101, 2");
    // 7: a name that looks like a format.
    sql += FeatRow(Case(7), 0, "FeatId", Quoted(kOddFeat));
    // 8: first-level spells of every caster kind; 9: the highest level of a caster class's kind.
    for (int kind = 0; kind <= 5; ++kind)
        sql += FeatRow(Case(8), 22, "Data, SubData", QStringLiteral("1, %1").arg(kind));
    for (int kind = 0; kind <= 4; ++kind)
        sql += FeatRow(Case(9), 23, "Data", QString::number(kind));
    // 10: alternatives: Climb 4, or Fighter 4 together with Power Attack; a condition shown, not tested.
    sql += FeatRow(Case(10), 1, "SkillId, Data, OrGroup, OrBranch", Quoted(kClimb) + ", 4, 1, 0") +
           FeatRow(Case(10), 6, "Class, Data, OrGroup, OrBranch", Quoted(kFighter) + ", 4, 1, 1") +
           FeatRow(Case(10), 0, "FeatId, OrGroup, OrBranch", Quoted(kPowerAttack) + ", 1, 1") +
           FeatRow(Case(10), 36, "Text", "'Leadership score 25'");
    // 11 to 19: one row each of the kinds beyond the thirty, and of the kinds that name nothing.
    sql += FeatRow(Case(11), 31, "", "") + FeatRow(Case(12), 13, "", "") + FeatRow(Case(13), 32, "Data", "5") +
           FeatRow(Case(14), 33, "Data", "1") + FeatRow(Case(15), 34, "", "") + FeatRow(Case(16), 35, "Data", "2") +
           FeatRow(Case(17), 1, "SkillId, Data", Quoted(kSkillKnowledge) + ", 5") +
           FeatRow(Case(18), 37, "Text", "'Granted by Sylvan Scimitar'") + FeatRow(Case(19), 9, "Text", "'3 or more hands'");
    // An unmet row before the racial-feat row: the mark is set all the same.
    sql += FeatRow(kOddFeat, 2, "Data", "99") + FeatRow(kOddFeat, 9, "", "");
    // The second-sight feat needs a Constitution score.
    sql += QStringLiteral("INSERT INTO [info Feat Bonuses] ([Id], [Type], [Target]) VALUES (%1, 8, 2), (%1, 3, 4);\n")
               .arg(Quoted(kSeeFeat));
    // Sorcerer spells per day at `SubId` 6: levels 0 to 3 hold 5, 3, 2 and 1, and levels 4 to 9
    // hold -1. The class's highest spell level is therefore 3, which the case 9 test relies on.
    sql += QStringLiteral(
               "INSERT INTO [info Spells Per Day] ([Id], [SubId], [0], [1], [2], [3], [4], [5], [6], [7], [8], [9]) VALUES "
               "(%1, 6, 5, 3, 2, 1, -1, -1, -1, -1, -1, -1);\n")
               .arg(Quoted(kSorcerer));
    // The caller hands this script to `StartSuite` before any test of the suite runs.
    return sql;
}

} // namespace

// Fixture for tests that share the suite database built from `CaseRows`; it adds the four-way
// check helpers and a race the test owns.
class FeatRequirementsTest : public RequirementTest
{
protected:
    // Builds the database once for every test in the suite, so no test here may rely on rows
    // another test writes.
    static void SetUpTestSuite() { StartSuite(CaseRows()); }
    static void TearDownTestSuite() { StopSuite(); }
    // Stops each test early if the suite database could not be started, rather than failing on
    // every query.
    void SetUp() override { ASSERT_NE(sSuiteDb, nullptr); }

    // Returns the answer of the plain call, after checking that the other three runs agree with
    // it.
    bool Check(DCharRaceBase* who, bool isCharacter, const QUuid& feat, QStringList* lines)
    {
        // Counts the lines already present, so only the lines this call appends are compared with
        // the scoped run.
        const qsizetype before = lines != nullptr ? lines->size() : 0;
        const bool withLines = Feat::areRequirementsMet(who, isCharacter, feat, lines);
        // Writing lines must not change the answer: a run without a list has to agree.
        EXPECT_EQ(withLines, Feat::areRequirementsMet(who, isCharacter, feat, nullptr));
        // A list's pass reads every feat's rows at once: the same answer and the same lines.
        Feat::RowsScope scope;
        // The scoped run writes into its own list, so the caller's lines are not doubled.
        QStringList scoped;
        // `scope` stays alive until the function returns, so both of these calls read the rows
        // taken once for the pass.
        EXPECT_EQ(withLines, Feat::areRequirementsMet(who, isCharacter, feat, lines != nullptr ? &scoped : nullptr));
        EXPECT_EQ(withLines, Feat::areRequirementsMet(who, isCharacter, feat, nullptr));
        if (lines != nullptr) {
            // The scoped lines must equal, in order, the lines the unscoped call appended.
            EXPECT_EQ(scoped, lines->mid(before));
        }
        return withLines;
    }
    // Same agreement checks as `Check` for `Feat::isAllowed`, always with an empty second GUID.
    // Lines are compared only for the first call; the scoped call passes no list.
    bool Allowed(DCharRaceBase* who, bool isCharacter, const QUuid& feat, const QUuid& target, QStringList* lines)
    {
        // A null info is passed through as it is; the stack-type test calls `isAllowed` with null
        // directly.
        DFeatInfo* info = Feat::getInfo(feat);
        const bool withLines = Feat::isAllowed(who, isCharacter, info, target, QUuid(), lines);
        EXPECT_EQ(withLines, Feat::isAllowed(who, isCharacter, info, target, QUuid(), nullptr));
        Feat::RowsScope scope;
        EXPECT_EQ(withLines, Feat::isAllowed(who, isCharacter, info, target, QUuid(), nullptr));
        return withLines;
    }
    // Replacing `mRace` releases the previous race, so a pointer from an earlier call is not used
    // after the next call.
    DRace* MakeRace(int family)
    {
        mRace.reset(new DRace);
        mRace->SetRaceFamilyId(family);
        return mRace.get();
    }
    FCRef<DRace> mRace;
};

TEST_F(FeatRequirementsTest, FeatsWithTargetsAndSkillsWithSubSkills)
{
    // An Elf character of alignment `kNE` at level 3, with no feats or skills yet.
    DCharacter* hero = MakeCharacter(kElf, kNE, 3);
    QStringList lines;
    // Before anything is added, every row is unmet except Knowledge (Nature) at 0.
    EXPECT_FALSE(Check(hero, true, Case(1), &lines));
    EXPECT_EQ(lines, QStringList({Unmet("Feat:Power Attack"), Unmet("Feat:Weapon Focus (Longbow)"),
                                  Unmet("Feat:Martial Weapon Proficiency"), Unmet("Skill:Climb >= 4"),
                                  Unmet("Skill:Knowledge (Arcana) >= 5"), Met("Skill:Knowledge (Nature) >= 0")}));

    AddFeat(hero, kPowerAttack);
    AddFeat(hero, kFeatWeaponFocus, kLongbow);
    // Flag 2 stands in for the Martial Weapon Proficiency row, as the race case below shows by
    // failing that row alone.
    hero->AddProfFlag(2);
    AddSkill(hero, kClimb, QUuid(), 4);
    AddSkill(hero, kSkillKnowledge, kArcana, 5);
    lines.clear();
    EXPECT_TRUE(Check(hero, true, Case(1), &lines));
    // No "<3>" line means no row stayed unmet; the joined lines are printed if one did.
    EXPECT_TRUE(lines.filter(QStringLiteral("<3>")).isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();

    // A race has no class proficiencies: only the feat itself counts.
    DRace* race = MakeRace(kElf);
    AddFeat(race, kPowerAttack);
    AddFeat(race, kFeatWeaponFocus, kLongbow);
    AddSkill(race, kClimb, QUuid(), 4);
    AddSkill(race, kSkillKnowledge, kArcana, 5);
    lines.clear();
    // The race holds everything except the proficiency flag, so only that row fails.
    EXPECT_FALSE(Check(race, false, Case(1), &lines));
    EXPECT_EQ(lines.filter(QStringLiteral("<3>")), QStringList({Unmet("Feat:Martial Weapon Proficiency")}));
}

TEST_F(FeatRequirementsTest, NumbersOfACharacterAreNeverMetByARace)
{
    DCharacter* hero = MakeCharacter(kElf, kNE, 3);
    // Each number is set exactly at its row's threshold (4, 13, 1 and so on), so the check is met
    // on equality.
    hero->SetCharacterStat(kStatBaseAttack, 4);
    hero->SetAbilityStatBase(0, 13);
    hero->SetCharacterStat(kStatSpellCasterLevel, 1);
    hero->AdjustVariable(11, 2);
    hero->AdjustVariable(40, 3);
    // Psion levels are what the power-point and manifester-level rows read.
    AddClass(kPsion, 3);
    const QStringList all = {"BAB >= 4",      "Ability:Strength >= 13", "Spell Caster >= 1", "Character Level >= 3",
                             "ECL >= 3",      "Base PP >= 5",           "Base Fort >= 2",    "Variable:Turning >= 3",
                             "Total PP >= 5", "Manifester Level >= 3"};
    QStringList lines;
    EXPECT_TRUE(Check(hero, true, Case(2), &lines));
    QStringList met;
    for (const QString& text : all)
        met << Met(text);
    EXPECT_EQ(lines, met);

    // A base attack of 3 falls below the row's 4, so the whole case fails.
    hero->SetCharacterStat(kStatBaseAttack, 3);
    EXPECT_FALSE(Check(hero, true, Case(2), nullptr));

    DRace* race = MakeRace(kElf);
    race->SetEffectiveCharacterLevel(3);
    lines.clear();
    // A race fails the character rows; the only "<2>" line is ECL, met through the race's own
    // level of 3.
    EXPECT_FALSE(Check(race, false, Case(2), &lines));
    EXPECT_EQ(lines.filter(QStringLiteral("<2>")), QStringList({Met("ECL >= 3")}));
}

TEST_F(FeatRequirementsTest, ClassRowsAreAnyOfAndRaceFamiliesWriteNoLine)
{
    DCharacter* hero = MakeCharacter(kElf, kNE, 2);
    AddClass(kFighter, 1);
    AddClass(kSorcerer, 1);
    QStringList lines;
    // The class rows are alternatives: Fighter 4 fails but Sorcerer 1 holds. The race-family rows
    // hold for Elf and write no line.
    EXPECT_TRUE(Check(hero, true, Case(3), &lines));
    EXPECT_EQ(lines, QStringList({Unmet("Class:Fighter >= 4"), Met("Class:Sorcerer >= 1")}));

    MakeCharacter(kHalfElf, kNE, 2);
    AddClass(kSorcerer, 1);
    // Half-Elf matches one of the family rows 2, 3 and 5.
    EXPECT_TRUE(Check(mCharacter.get(), true, Case(3), nullptr));
    MakeCharacter(0, kNE, 2);
    AddClass(kSorcerer, 1);
    // Family 0 matches none of the family rows, so the check fails even though the class row
    // holds.
    EXPECT_FALSE(Check(mCharacter.get(), true, Case(3), nullptr));

    // A race meets no class row.
    lines.clear();
    EXPECT_FALSE(Check(MakeRace(kElf), false, Case(3), &lines));
    // A race has no classes, so both class rows are unmet.
    EXPECT_EQ(lines, QStringList({Unmet("Class:Fighter >= 4"), Unmet("Class:Sorcerer >= 1")}));
}

TEST_F(FeatRequirementsTest, WhatARaceHasAndTheRaceRequirementMark)
{
    DFeatInfo* info = Feat::getInfo(kRacialFeat);
    ASSERT_NE(info, nullptr);
    // The race-requirement mark starts unset; the first check of the feat sets it.
    EXPECT_FALSE(info->HasRaceRequirement());
    DRace* race = MakeRace(kElf);
    QStringList lines;
    EXPECT_FALSE(Check(race, false, kRacialFeat, &lines));
    // Kinds 8, 9, 12 and 13 in row order: fly speed, the feat offered by the race, a special
    // quality and a special attack.
    EXPECT_EQ(lines, QStringList({Unmet("Speed:Fly"), Unmet("Racial Feat"), Unmet("Racial Quality:Darkvision"),
                                  Unmet("Racial Attack:Breath 0/0")}));
    EXPECT_TRUE(info->HasRaceRequirement());

    FCRef<DChosenSpeed> fly(new DChosenSpeed);
    // Speed id 4 meets the fly row.
    fly->SetSpeedId(4);
    race->AddSpeed(fly.get());
    FCRef<DChosenFeat> offered(new DChosenFeat(kRacialFeat, QUuid(), QUuid(), QUuid()));
    race->AddAvailableFeat(offered.get());
    race->AddSpecialQuality(kDarkvision, 0, 0, 0);
    FCRef<DSpecialAttack> breath(new DSpecialAttack);
    breath->SetAttackId(kBreath);
    race->AddSpecialAttack(breath.get());
    // With all four present, the race meets every row.
    EXPECT_TRUE(Check(race, false, kRacialFeat, nullptr));
    // A character meets them through its race; without a race it meets none.
    DCharacter* hero = MakeCharacter(0, kNE, 1);
    // Family 0 with no race object gives the character none of these race traits.
    EXPECT_FALSE(Check(hero, true, kRacialFeat, nullptr));
    hero->SetRace(race);
    // Once the race is set, the character meets the rows through it.
    EXPECT_TRUE(Check(hero, true, kRacialFeat, nullptr));
}

TEST_F(FeatRequirementsTest, SpellsDomainsAlignmentsFeaturesAndCasting)
{
    // Level 6 with alignment `kNE`, which the alignment rows below test against.
    DCharacter* hero = MakeCharacter(kElf, kNE, 6);
    // The caster flags let the class count toward the spell and spellcasting rows.
    DCharacterClass* sorcerer = AddClass(kSorcerer, 6, DSpellCaster::kCasterCasts | DSpellCaster::kCasterKnows);
    const QStringList texts = {"Feat Type:Metamagic >= 1",      "Specific Spell:Detect",
                               "Domain Spell:Sun >= 3",         "School Spell:Divination >= 1",
                               "Specific Domain:Sun",           "Specific Alignment:Neutral Evil",
                               "Partial Alignment:Evil",        "Class Feature:Sneak Attack +3d6",
                               "Spellcasting:3rd-level arcane", "Spellcasting: max. spell level in a arcane spellcasting class"};
    QStringList lines;
    // Thirteen rows give ten lines: the final rows of kinds 3, 39 and -1 write none, and they do
    // not keep the check from passing later.
    EXPECT_FALSE(Check(hero, true, Case(5), &lines));
    ASSERT_EQ(lines.size(), texts.size());
    // Both alignment rows already hold for `kNE`; Sneak Attack does not, since no feature has been
    // added yet.
    EXPECT_EQ(lines[5], Met(texts[5]));
    EXPECT_EQ(lines[6], Met(texts[6]));
    EXPECT_EQ(lines[7], Unmet(texts[7]));

    AddFeat(hero, kEmpower);
    // Two known first-level sorcerer spells count toward the specific-spell, domain-spell and
    // school rows.
    for (const QUuid& spell : {kDetect, kLight}) {
        FCRef<DChosenSpell> known(new DChosenSpell(spell, kSorcerer));
        known->SetSpellLevel(1);
        hero->AddKnownSpell(known.get());
    }
    hero->AddDomain(kDomainSun, 0);
    FCRef<DChosenFeature> sneak(new DChosenFeature);
    sneak->SetFeatureGuid(kSneakAttack);
    // Feature data 3 matches the "+3d6" threshold of the class-feature row.
    sneak->SetFeatureData(3);
    hero->AddFeature(sneak.get(), 0);
    // One third-level spell per day meets "Spellcasting:3rd-level arcane" and the class's highest
    // level of 3.
    sorcerer->SetSpellsPerDay(3, 1);
    lines.clear();
    // Light is on the domain list twice, so Detect and Light make three.
    EXPECT_TRUE(Check(hero, true, Case(5), &lines));
    QStringList met;
    for (const QString& text : texts)
        met << Met(text);
    EXPECT_EQ(lines, met);

    // Lawful Evil still meets the partial Evil row but fails the specific Neutral Evil row.
    hero->SetAlignmentId(kLE);
    lines.clear();
    EXPECT_FALSE(Check(hero, true, Case(5), &lines));
    EXPECT_EQ(lines.filter(QStringLiteral("<3>")), QStringList({Unmet("Specific Alignment:Neutral Evil")}));
}

TEST_F(FeatRequirementsTest, CombinedFeatTypesAndNamesShownLiterally)
{
    DCharacter* hero = MakeCharacter(kElf, kNE, 6);
    // No feat of the combined type is held yet.
    EXPECT_FALSE(Check(hero, true, Case(6), nullptr));
    AddFeat(hero, kScribeScroll);
    // One Scribe Scroll falls short of the count of 2 in `SubData`.
    EXPECT_FALSE(Check(hero, true, Case(6), nullptr));
    AddFeat(hero, kScribeScroll, kDetect);
    // A second Scribe Scroll, taken for a target, brings the count to 2.
    EXPECT_TRUE(Check(hero, true, Case(6), nullptr));

    QStringList lines;
    EXPECT_FALSE(Check(hero, true, Case(7), &lines));
    // The percent signs and the 0 show as written in the feat's name.
    EXPECT_EQ(lines, QStringList({Unmet("Feat:Odd %s%n 0 feat")}));
}

TEST_F(FeatRequirementsTest, StackTypesDecideWhetherAHeldFeatMayBeTakenAgain)
{
    DCharacter* hero = MakeCharacter(kElf, kNE, 6);
    // With the feat not yet held, nothing blocks it.
    EXPECT_TRUE(Allowed(hero, true, kPowerAttack, QUuid(), nullptr));
    AddFeat(hero, kPowerAttack);
    AddFeat(hero, kToughness);
    AddFeat(hero, kFeatWeaponFocus, kLongbow);
    QStringList lines;
    // Stack type 0: never twice, and a refusal writes no line.
    EXPECT_FALSE(Allowed(hero, true, kPowerAttack, QUuid(), &lines));
    // A refusal for a feat already held writes no line.
    EXPECT_TRUE(lines.isEmpty());
    // Stack type 1: as often as wanted.
    EXPECT_TRUE(Allowed(hero, true, kToughness, QUuid(), nullptr));
    // Stack type 2: again without a target, or for another target.
    EXPECT_TRUE(Allowed(hero, true, kFeatWeaponFocus, QUuid(), nullptr));
    // Weapon Focus is already held for Longbow, so the same target is refused.
    EXPECT_FALSE(Allowed(hero, true, kFeatWeaponFocus, kLongbow, nullptr));
    EXPECT_TRUE(Allowed(hero, true, kFeatWeaponFocus, kCrossbow, nullptr));
    // A null feat info is always refused.
    EXPECT_FALSE(Feat::isAllowed(hero, true, nullptr, QUuid(), QUuid(), nullptr));
}

TEST_F(FeatRequirementsTest, ItemCreationNeedsACasterButNotForARace)
{
    DCharacter* hero = MakeCharacter(kElf, kNE, 6);
    // Without a caster level, the item creation feat is refused.
    EXPECT_FALSE(Allowed(hero, true, kScribeScroll, QUuid(), nullptr));
    hero->SetCharacterStat(kStatSpellCasterLevel, 1);
    EXPECT_TRUE(Allowed(hero, true, kScribeScroll, QUuid(), nullptr));
    // A race is allowed it without any caster level.
    EXPECT_TRUE(Allowed(MakeRace(kElf), false, kScribeScroll, QUuid(), nullptr));
}

TEST_F(FeatRequirementsTest, EpicSkillFocusWritesTheSkillRanksLine)
{
    // Level 21, with 19 ranks in Climb to fall one short.
    DCharacter* hero = MakeCharacter(kElf, kNE, 21);
    AddSkill(hero, kClimb, QUuid(), 19);
    QStringList lines;
    EXPECT_FALSE(Check(hero, true, kFeatEpicSkillFocus, &lines));
    // One line checks ranks of 20 in any skill rather than in a named one.
    EXPECT_EQ(lines, QStringList({Unmet("Skill Ranks>=20")}));
    AddSkill(hero, kSkillKnowledge, kArcana, 20);
    lines.clear();
    // Knowledge (Arcana) at 20 meets it, though Climb stays at 19.
    EXPECT_TRUE(Check(hero, true, kFeatEpicSkillFocus, &lines));
    EXPECT_EQ(lines, QStringList({Met("Skill Ranks>=20")}));
    // Other feats without rows write nothing.
    lines.clear();
    EXPECT_TRUE(Check(hero, true, kCleave, &lines));
    // A feat with no requirement rows is met and writes no line.
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(FeatRequirementsTest, AFeatNeedingAnAbilityIsRefusedToRacesAndToCreaturesWithoutIt)
{
    DCharacter* hero = MakeCharacter(kElf, kNE, 1);
    // An ordinary race has the ability that the bonus rows of type 8, target 2 ask for.
    EXPECT_TRUE(Check(hero, true, kSeeFeat, nullptr));
    // Marking ability 2 absent on the race makes the feat refused.
    hero->GetRace()->SetNoAbility(2, true);
    EXPECT_FALSE(Check(hero, true, kSeeFeat, nullptr));
    EXPECT_FALSE(Check(MakeRace(kElf), false, kSeeFeat, nullptr));
}

TEST_F(RequirementTest, AFeatCheckWhoseQueryFailsIsNotMet)
{
    // Builds a database without the bonus table, so the bonus query of any feat check fails.
    ASSERT_TRUE(Start(QStringLiteral("DROP TABLE [info Feat Bonuses];")));
    DCharacter* hero = MakeCharacter(kElf, kNE, 1);
    // A failed query makes the check unmet and sends a "Query failed" report.
    EXPECT_FALSE(Feat::areRequirementsMet(hero, true, kCleave, nullptr));
    EXPECT_TRUE(mReports.saw(QStringLiteral("Query failed")));
    // Epic Skill Focus reads no bonus rows.
    AddSkill(hero, kClimb, QUuid(), 20);
    // Only its skill ranks decide this feat, so the dropped table does not matter.
    EXPECT_TRUE(Feat::areRequirementsMet(hero, true, kFeatEpicSkillFocus, nullptr));
}

TEST_F(FeatRequirementsTest, CasterKindsOfTheSpellLevelAndHighestLevelRows)
{
    DCharacter* hero = MakeCharacter(kElf, kNE, 6);
    DCharacterClass* sorcerer = AddClass(kSorcerer, 6, DSpellCaster::kCasterCasts);
    // Two first-level spells per day make the sorcerer an arcane caster at level 1.
    sorcerer->SetSpellsPerDay(1, 2);
    QStringList lines;
    EXPECT_FALSE(Check(hero, true, Case(8), &lines));
    // Caster kinds 0 to 5 in order. Kind 3 needs both arcane and divine, and kind 5 has an empty
    // name.
    EXPECT_EQ(lines, QStringList({Met("Spellcasting:1st-level arcane or divine"), Met("Spellcasting:1st-level arcane"),
                                  Unmet("Spellcasting:1st-level divine"), Unmet("Spellcasting:1st-level arcane and divine"),
                                  Unmet("Spellcasting:1st-level psionic"), Unmet("Spellcasting:1st-level ")}));

    // The class's highest level (3 by its rows) must have spells per day.
    lines.clear();
    EXPECT_FALSE(Check(hero, true, Case(9), &lines));
    // With no spells at level 3, the class's highest level, no case 9 row is met.
    EXPECT_TRUE(lines.filter(QStringLiteral("<2>")).isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
    sorcerer->SetSpellsPerDay(3, 1);
    lines.clear();
    EXPECT_FALSE(Check(hero, true, Case(9), &lines));
    const QString prefix = QStringLiteral("Spellcasting: max. spell level in a ");
    const QString suffix = QStringLiteral(" spellcasting class");
    EXPECT_EQ(lines, QStringList({Met(prefix + "arcane or divine" + suffix), Met(prefix + "arcane" + suffix),
                                  Unmet(prefix + "divine" + suffix), Unmet(prefix + "???" + suffix),
                                  Unmet(prefix + "psionic" + suffix)}));

    // Ranger spells at level 1 add a divine caster, leaving only psionic and the fifth kind unmet.
    AddClass(kClassRanger, 4, DSpellCaster::kCasterCasts)->SetSpellsPerDay(1, 1);
    lines.clear();
    EXPECT_FALSE(Check(hero, true, Case(8), &lines));
    EXPECT_EQ(lines.filter(QStringLiteral("<3>")),
              QStringList({Unmet("Spellcasting:1st-level psionic"), Unmet("Spellcasting:1st-level ")}));
}

TEST_F(FeatRequirementsTest, AlternativesAreMetByAnyBranchWholeAndConditionsAreShownNotTested)
{
    DCharacter* hero = MakeCharacter(kElf, kNE, 4);
    // A condition row is shown in colour "<1>" and never counts as met or unmet.
    const QString leadership = QStringLiteral("<FONT color=<1>>Leadership score 25</FONT>");
    QStringList lines;
    EXPECT_FALSE(Check(hero, true, Case(10), &lines));
    EXPECT_EQ(lines,
              QStringList({Unmet("Skill:Climb >= 4"), Unmet("or Class:Fighter >= 4"), Unmet("Feat:Power Attack"), leadership}));
    // Half of the second branch is not enough.
    AddClass(kFighter, 4);
    lines.clear();
    EXPECT_FALSE(Check(hero, true, Case(10), &lines));
    // The Fighter line is now met, but the branch's Power Attack row is not, so the whole branch
    // fails.
    EXPECT_EQ(lines[1], Met("or Class:Fighter >= 4"));
    AddFeat(hero, kPowerAttack);
    // Both rows of branch 1 now hold, which meets the alternative.
    EXPECT_TRUE(Check(hero, true, Case(10), nullptr));
    // The first branch alone does as well.
    MakeCharacter(kElf, kNE, 4);
    AddSkill(mCharacter.get(), kClimb, QUuid(), 4.0f);
    lines.clear();
    // Climb 4 alone meets branch 0, so the check passes while branch 1 stays unmet.
    EXPECT_TRUE(Check(mCharacter.get(), true, Case(10), &lines));
    EXPECT_EQ(lines,
              QStringList({Met("Skill:Climb >= 4"), Unmet("or Class:Fighter >= 4"), Unmet("Feat:Power Attack"), leadership}));
}

TEST_F(FeatRequirementsTest, KindsBeyondTheThirtyAndRowsThatNameNothing)
{
    // Gives the character a fresh Elf race of size 4 and returns it. Each call replaces the race,
    // so a `meet` that calls it starts from that base.
    const auto race = [](DCharacter* hero) {
        FCRef<DRace> own(new DRace);
        own->SetRaceFamilyId(kElf);
        own->SetSizeId(4);
        hero->SetRace(own.get());
        return hero->GetRace();
    };
    // One requirement kind: its feat, its lines, and one function that turns the row met or one
    // that turns it unmet. Exactly one of the two is set.
    struct Kind
    {
        QUuid feat;
        QString unmetLine;
        QString metLine;
        std::function<void(DCharacter*)> meet;
        std::function<void(DCharacter*)> unmeet;
    };
    // The `unmeet` entries start out met; the `meet` entries start out unmet.
    const std::vector<Kind> cases = {
        {Case(11), "Not psionic", "Not psionic", nullptr, [this](DCharacter*) { AddClass(kPsion, 3); }},
        {Case(12), "Racial Attack: any", "Racial Attack: any",
         [&](DCharacter* hero) {
             FCRef<DSpecialAttack> breath(new DSpecialAttack);
             breath->SetAttackId(kBreath);
             // Any special attack meets the row that names none.
             race(hero)->AddSpecialAttack(breath.get());
         },
         nullptr},
        {Case(13), "Size >= Large", "Size >= Large", [&](DCharacter* hero) { race(hero)->SetSizeId(5); }, nullptr},
        {Case(14), "Natural Armor >= 1", "Natural Armor >= 1", [&](DCharacter* hero) { race(hero)->SetNaturalAC(1); }, nullptr},
        {Case(15), "Natural Weapon", "Natural Weapon",
         [&](DCharacter* hero) {
             FCRef<DAttackInfo> claw(new DAttackInfo);
             race(hero)->AddAttack(claw.get(), 1);
         },
         nullptr},
        {Case(16), "Languages >= 2", "Languages >= 2",
         [](DCharacter* hero) {
             // Two languages, the second a new random GUID, reach the count of 2.
             for (const QUuid& language : {kDraconic, QUuid::createUuid()}) {
                 FCRef<DChosenLanguage> known(new DChosenLanguage(language));
                 hero->AddLanguage(known.get());
             }
         },
         nullptr},
        // A skill of kinds without its kind: the ranks of any one kind.
        {Case(17), "Skill:Knowledge (any) >= 5", "Skill:Knowledge (any) >= 5",
         [this](DCharacter* hero) { AddSkill(hero, kSkillKnowledge, kReligion, 5.0f); }, nullptr},
        {Case(19), "Racial Feat (3 or more hands)", "Racial Feat (3 or more hands)",
         [&](DCharacter* hero) {
             FCRef<DChosenFeat> offered(new DChosenFeat(Case(19), QUuid(), QUuid(), QUuid()));
             race(hero)->AddAvailableFeat(offered.get());
         },
         nullptr},
    };
    for (const Kind& c : cases) {
        SCOPED_TRACE(c.unmetLine.toStdString());
        // Family 0, then the fresh race from `race`, so every kind starts from the same Elf of
        // size 4.
        DCharacter* hero = MakeCharacter(0, kNE, 3);
        race(hero);
        QStringList lines;
        // For a kind that holds as made, the check passes first and fails once `unmeet` runs.
        if (c.unmeet) {
            // Met as made; what unmeets it then fails it.
            EXPECT_TRUE(Check(hero, true, c.feat, &lines));
            EXPECT_EQ(lines, QStringList({Met(c.metLine)}));
            c.unmeet(hero);
            lines.clear();
            EXPECT_FALSE(Check(hero, true, c.feat, &lines));
            EXPECT_EQ(lines, QStringList({Unmet(c.unmetLine)}));
            continue;
        }
        // For every other kind, the check fails first and passes once `meet` runs.
        EXPECT_FALSE(Check(hero, true, c.feat, &lines));
        EXPECT_EQ(lines, QStringList({Unmet(c.unmetLine)}));
        c.meet(hero);
        lines.clear();
        EXPECT_TRUE(Check(hero, true, c.feat, &lines));
        EXPECT_EQ(lines, QStringList({Met(c.metLine)}));
    }

    // A feat an item grants is never taken on its own.
    QStringList lines;
    // The granted-by-item row stays unmet even at level 20.
    EXPECT_FALSE(Check(MakeCharacter(kElf, kNE, 20), true, Case(18), &lines));
    EXPECT_EQ(lines, QStringList({Unmet("Granted by Sylvan Scimitar")}));
    // A race has no power points: it is not psionic.
    EXPECT_TRUE(Check(MakeRace(kElf), false, Case(11), nullptr));
}

TEST_F(FeatRequirementsTest, WithoutLinesRowsAfterAnUnmetOneAreOnlyMarkedForTheirRace)
{
    DFeatInfo* info = Feat::getInfo(kOddFeat);
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->HasRaceRequirement());
    // The unmet row of kind 2 comes first, yet a run without lines still reaches the kind 9 row to
    // set the mark.
    EXPECT_FALSE(Feat::areRequirementsMet(MakeCharacter(kElf, kNE, 1), true, kOddFeat, nullptr));
    EXPECT_TRUE(info->HasRaceRequirement());
}

// A list's pass keeps the rows it read for the next pass only while the database is unchanged:
// rows written through the program's connection or by another program are seen by the next pass.
TEST_F(RequirementTest, AListPassSeesRequirementRowsWrittenBeforeIt)
{
    // This feat's rows exist only in the database built below.
    const QUuid feat = Case(20);
    const QString upper = T(feat).toUpper();
    ASSERT_TRUE(
        Start(QStringLiteral("INSERT INTO [info Feat Requirements] ([Id], [Type], [Data]) VALUES ('%1', 7, 2);").arg(upper)));
    DCharacter* hero = MakeCharacter(kElf, kNE, 3);
    const auto inPass = [&](DCharRaceBase* who, bool isCharacter) {
        Feat::RowsScope scope;
        return Feat::areRequirementsMet(who, isCharacter, feat, nullptr);
    };
    // The Id in capitals matches as the query's comparison without case does.
    EXPECT_TRUE(inPass(hero, true));
    EXPECT_TRUE(Feat::areRequirementsMet(hero, true, feat, nullptr));

    // Writes through the connection the program itself reads from.
    std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
    statement->executeUpdate(
        QStringLiteral("INSERT INTO [info Feat Requirements] ([Id], [Type], [Data]) VALUES ('%1', 7, 9);").arg(T(feat)));
    // The new row asks for Character Level 9, so both the scoped and unscoped checks now fail.
    EXPECT_FALSE(inPass(hero, true));
    EXPECT_FALSE(Feat::areRequirementsMet(hero, true, feat, nullptr));

    // Deletes the row from outside the program's connection; the next pass must still see it gone.
    ASSERT_TRUE(TestDatabase::Build(mDb->path(), QStringLiteral("DELETE FROM [info Feat Requirements] WHERE [Data]=9;")));
    EXPECT_TRUE(inPass(hero, true));

    // Ability needs likewise; a race has no scores to meet them.
    statement->executeUpdate(
        QStringLiteral("INSERT INTO [info Feat Bonuses] ([Id], [Type], [Target]) VALUES ('%1', 8, 2);").arg(upper));
    EXPECT_TRUE(inPass(hero, true));
    FCRef<DRace> race(new DRace);
    race->SetRaceFamilyId(kElf);
    // A race has no scores, so it fails the ability need.
    EXPECT_FALSE(inPass(race.get(), false));
    hero->GetRace()->SetNoAbility(2, true);
    // Marking ability 2 absent on the hero's race fails it as well.
    EXPECT_FALSE(inPass(hero, true));
}

} // namespace feat_requirements_test
