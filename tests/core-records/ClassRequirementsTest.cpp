/*
 * Tests the class requirement check against a suite database seeded with requirement rows for
 * numbered pseudo classes and for a cleric class. Each pseudo class covers one group of
 * requirement kinds. Each test builds a character through the fixture and calls Check, which
 * returns the verdict and the lines written for each row in row order. The tests also cover real
 * classes from the fixture, spell levels read from the rules' class table, good saves, alignment
 * restriction, the highest spell level of a caster kind, and a failing query.
 */
#include "tests/core-records/RequirementFixture.h"

#include "core/character/DChosenSpell.h"
#include "core/rules/DHandBook.h"
#include "tests/common/FactsTable.h"

namespace class_requirements_test {

using namespace req;

namespace {

const QUuid kNowhere = G("{22222222-0000-4000-8000-0000000000ff}");

// Pseudo classes: the requirement rows need no class record.
QUuid Case(int n) { return QUuid::fromString(QStringLiteral("{aaaaaaaa-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0'))); }

// Builds the SQL text that SetUpTestSuite passes to StartSuite once for the whole suite. Rows of
// one pseudo class are appended in the order their lines are expected.
QString CaseRows()
{
    QString sql;
    // 1: race, any of.
    sql += ClassRow(Case(1), 0, "RaceId", "2") + ClassRow(Case(1), 0, "RaceId", "3");
    // 2: base attack and two feats, one of them the martial proficiency a class gives.
    sql += ClassRow(Case(2), 1, "Data", "6");
    // Feat ids are written as quoted text, while race and alignment ids are bare integers.
    sql += ClassRow(Case(2), 2, "FeatId", "'" + T(kPowerAttack) + "'");
    sql += ClassRow(Case(2), 2, "FeatId", "'" + T(kFeatMartialWeaponProf) + "'");
    // 3: skills: a plain one, any two knowledges with 10 ranks, any one with 10, a sub-skill.
    sql += ClassRow(Case(3), 3, "SkillId, Data", "'" + T(kClimb) + "', 5");
    // The test expects this Data 2010 row to print as "Knowledge [Any 2] >= 10" and the Data 10
    // row below to print as "Knowledge [Any] >= 10".
    sql += ClassRow(Case(3), 3, "SkillId, Data", "'" + T(kSkillKnowledge) + "', 2010");
    sql += ClassRow(Case(3), 3, "SkillId, Data", "'" + T(kSkillKnowledge) + "', 10");
    // Type 12 takes the sub-skill, Arcana, in the SkillId column and prints as "Knowledge
    // (Arcana)".
    sql += ClassRow(Case(3), 12, "SkillId, Data", "'" + T(kArcana) + "', 10");
    // 4: alignment, any of; rows outside the kinds are passed over.
    sql += ClassRow(Case(4), 4, "AlignmentId", "17") + ClassRow(Case(4), 99, "Data", "1") + ClassRow(Case(4), -1, "Data", "1") +
           ClassRow(Case(4), 4, "AlignmentId", "20");
    // 5: effective level, saves, variable, language.
    sql += ClassRow(Case(5), 7, "Data", "8") + ClassRow(Case(5), 9, "Data", "4") + ClassRow(Case(5), 11, "Data", "1") +
           ClassRow(Case(5), 13, "AlignmentId, Data", "40, 3") + ClassRow(Case(5), 14, "DataGuid", "'" + T(kDraconic) + "'");
    // 6: school level and school number.
    sql += ClassRow(Case(6), 5, "School, Data", "'" + T(kDivination) + "', 3");
    // Data 0 here is a count, and the school number row is met only by more spells than that, so
    // one evocation spell is enough.
    sql += ClassRow(Case(6), 6, "School, Data", "'" + T(kEvocation) + "', 0");
    // 7: base power points; 8: a feat without a row.
    sql += ClassRow(Case(7), 8, "Data", "5");
    sql += ClassRow(Case(8), 2, "FeatId", "'" + T(kNowhere) + "'");
    // 9: a wizard's cantrips; 10: more than one evocation.
    sql += ClassRow(Case(9), 5, "School, Data", "'" + T(kDivination) + "', 0");
    // Data 1 here means a wizard needs two evocation spells, since the class list's cantrip alone
    // counts as one.
    sql += ClassRow(Case(10), 6, "School, Data", "'" + T(kEvocation) + "', 1");
    // 11: 2nd-level divine spells; 12: 2nd-level arcane spells (AlignmentId the caster kind).
    sql += ClassRow(Case(11), 15, "AlignmentId, Data", "2, 2");
    sql += ClassRow(Case(12), 15, "AlignmentId, Data", "1, 2");
    // The cleric, a divine caster, beside the fixture's wizard.
    sql += QStringLiteral("INSERT INTO [info Class] ([Id], [Guid], [Name], [ClassType], [HIFORT], [HIWILL], [CastType], "
                          "[SpAbility]) VALUES (13, '%1', 'Cleric', 1, 1, 1, 2, 4);\n")
               .arg(T(kClassCleric));
    // The cleric row gives CastType 2, the value the type 15 rows put in AlignmentId for divine
    // casters.
    return sql;
}

} // namespace

// The suite database is built once in SetUpTestSuite and torn down after the last test. SetUp
// asserts that the database exists, so every test stops early if the start failed.
class ClassRequirementsTest : public RequirementTest
{
protected:
    static void SetUpTestSuite() { StartSuite(CaseRows()); }
    static void TearDownTestSuite() { StopSuite(); }
    void SetUp() override { ASSERT_NE(sSuiteDb, nullptr); }

    // The decision with lines, checked to be the same without them.
    bool Check(const QUuid& cls, QStringList* lines)
    {
        // A single call with lines could hide a difference in the verdict caused by writing lines.
        // The second call, with nullptr, has to agree.
        const bool withLines = Class::areRequirementsMet(mCharacter.get(), cls, lines);
        EXPECT_EQ(withLines, Class::areRequirementsMet(mCharacter.get(), cls, nullptr));
        return withLines;
    }
};

TEST_F(ClassRequirementsTest, RaceRowsAreAnyOfAndEachWritesItsLine)
{
    // The elf matches only the second race row. The check still passes, and the unmet row writes
    // its line as well.
    MakeCharacter(kElf, kNE, 1);
    QStringList lines;
    EXPECT_TRUE(Check(Case(1), &lines));
    EXPECT_EQ(lines, QStringList({Unmet("Race:Dwarf"), Met("Race:Elf")}));

    MakeCharacter(kHalfElf, kNE, 1);
    lines.clear();
    EXPECT_FALSE(Check(Case(1), &lines));
    EXPECT_EQ(lines, QStringList({Unmet("Race:Dwarf"), Unmet("Race:Elf")}));

    // Race 0 matches neither row, so the check fails. Passing nullptr for the lines must not
    // crash.
    MakeCharacter(0, kNE, 1);
    EXPECT_FALSE(Check(Case(1), nullptr));
}

TEST_F(ClassRequirementsTest, BaseAttackAndFeatsWithTheMartialProficiencyOfAClass)
{
    DCharacter* hero = MakeCharacter(kElf, kNE, 6);
    hero->SetCharacterStat(kStatBaseAttack, 5);
    QStringList lines;
    EXPECT_FALSE(Check(Case(2), &lines));
    EXPECT_EQ(lines, QStringList({Unmet("BAB >= 6"), Unmet("Feat:Power Attack"), Unmet("Feat:Martial Weapon Proficiency")}));

    hero->SetCharacterStat(kStatBaseAttack, 6);
    AddFeat(hero, kPowerAttack);
    // The proficiency flag alone, with no chosen feat, is expected to meet the martial proficiency
    // feat row.
    hero->AddProfFlag(2);
    lines.clear();
    EXPECT_TRUE(Check(Case(2), &lines));
    EXPECT_EQ(lines, QStringList({Met("BAB >= 6"), Met("Feat:Power Attack"), Met("Feat:Martial Weapon Proficiency")}));
}

TEST_F(ClassRequirementsTest, SkillRanksOfPlainSkillsSubTypesAndAnyOfSeveralSubTypes)
{
    DCharacter* hero = MakeCharacter(kElf, kNE, 6);
    AddSkill(hero, kClimb, QUuid(), 5);
    AddSkill(hero, kSkillKnowledge, kArcana, 10);
    // Religion at 9 ranks falls short, so only Arcana reaches 10. "Any 2" is unmet while "Any" and
    // the Arcana sub-skill are met.
    AddSkill(hero, kSkillKnowledge, kReligion, 9);
    QStringList lines;
    EXPECT_FALSE(Check(Case(3), &lines));
    EXPECT_EQ(lines, QStringList({Met("Skill:Climb >= 5"), Unmet("Skill:Knowledge [Any 2] >= 10"),
                                  Met("Skill:Knowledge [Any] >= 10"), Met("Skill:Knowledge (Arcana) >= 10")}));

    // Nature at 12 makes a second knowledge with at least 10 ranks, and this was the only unmet
    // row.
    AddSkill(hero, kSkillKnowledge, kNature, 12);
    EXPECT_TRUE(Check(Case(3), nullptr));
}

TEST_F(ClassRequirementsTest, AlignmentRowsAreAnyOfAndUnknownKindsWriteNothing)
{
    MakeCharacter(kElf, kNE, 1);
    QStringList lines;
    EXPECT_TRUE(Check(Case(4), &lines));
    // Types 99 and -1 sit between the two alignment rows but add no line.
    EXPECT_EQ(lines, QStringList({Unmet("Alignment:Lawful Evil"), Met("Alignment:Neutral Evil")}));
    MakeCharacter(kElf, kLG, 1);
    EXPECT_FALSE(Check(Case(4), nullptr));
}

TEST_F(ClassRequirementsTest, LevelSavesVariableAndLanguage)
{
    DCharacter* hero = MakeCharacter(kElf, kNE, 8);
    // The type 13 row holds the variable id in AlignmentId, and variable 40 at 3 meets its
    // "Turning >= 3". Adjusting variable 11 leaves "Base Will >= 1" unmet.
    hero->AdjustVariable(11, 4);
    hero->AdjustVariable(40, 3);
    QStringList lines;
    EXPECT_FALSE(Check(Case(5), &lines));
    EXPECT_EQ(lines, QStringList({Met("ECL >= 8"), Met("Base Fort >= 4"), Unmet("Base Will >= 1"), Met("Variable:Turning >= 3"),
                                  Unmet("Language:Draconic")}));

    // Variable 13 and the Draconic language fix the two unmet lines, Base Will and Language.
    hero->AdjustVariable(13, 1);
    FCRef<DChosenLanguage> draconic(new DChosenLanguage(kDraconic));
    hero->AddLanguage(draconic.get());
    EXPECT_TRUE(Check(Case(5), nullptr));
    // Level 7 falls under the "ECL >= 8" row, so the check fails again.
    hero->SetCharacterLevel(7);
    EXPECT_FALSE(Check(Case(5), nullptr));
}

TEST_F(ClassRequirementsTest, SchoolLevelFromKnownSpellsAndSchoolNumberFromTheClassList)
{
    DCharacter* hero = MakeCharacter(kElf, kNE, 6);
    DCharacterClass* sorcerer = AddClass(kSorcerer, 6, DSpellCaster::kCasterCasts | DSpellCaster::kCasterKnows);
    // Three casts of level 3 a day lets the sorcerer count as casting third-level spells, which
    // the divination row at level 3 asks for.
    sorcerer->SetSpellsPerDay(3, 2);
    QStringList lines;
    // Knows no divination spell of level 3 yet; knows (and counts) no evocation either.
    EXPECT_FALSE(Check(Case(6), &lines));
    EXPECT_EQ(lines, QStringList({Unmet("School Level:Divination,3"), Unmet("School Number:Evocation,0")}));

    // Both spells are known at level 3. Scry meets the divination level, and Fireball is the one
    // evocation spell the count needs.
    for (const QUuid& spell : {kScry, kFireball}) {
        FCRef<DChosenSpell> known(new DChosenSpell(spell, kSorcerer));
        known->SetSpellLevel(3);
        hero->AddKnownSpell(known.get());
    }
    lines.clear();
    EXPECT_TRUE(Check(Case(6), &lines));
    EXPECT_EQ(lines, QStringList({Met("School Level:Divination,3"), Met("School Number:Evocation,0")}));
}

TEST_F(ClassRequirementsTest, SchoolNumberNeedsMoreSpellsThanTheRowSaysAndWizardsCastEveryCantrip)
{
    DCharacter* wizard = MakeCharacter(kElf, kNE, 5);
    DCharacterClass* entry = AddClass(kClassWizard, 5, DSpellCaster::kCasterCasts | DSpellCaster::kCasterKnows);
    // Cantrip slots at level 0 and one slot at level 3 are set so that both the cantrip and the
    // third-level Fireball can count.
    entry->SetSpellsPerDay(0, 3);
    entry->SetSpellsPerDay(3, 1);
    // The class list's evocation cantrip alone: one spell is not more than one.
    EXPECT_FALSE(Check(Case(10), nullptr));
    FCRef<DChosenSpell> known(new DChosenSpell(kFireball, kClassWizard));
    known->SetSpellLevel(3);
    wizard->AddKnownSpell(known.get());
    EXPECT_TRUE(Check(Case(10), nullptr));
    // A prohibited school counts nothing, but cantrips of every school are cast all the same.
    wizard->AddProhibitedSchool(kEvocation);
    EXPECT_FALSE(Check(Case(10), nullptr));
    wizard->AddProhibitedSchool(kDivination);
    // Case 9 asks for divination at level 0, and it still passes with divination prohibited
    // because cantrips are cast regardless.
    EXPECT_TRUE(Check(Case(9), nullptr));
}

TEST_F(ClassRequirementsTest, BasePowerPointsFromThePsionicRow)
{
    DCharacter* hero = MakeCharacter(kElf, kNE, 3);
    QStringList lines;
    EXPECT_FALSE(Check(Case(7), &lines));
    EXPECT_EQ(lines, QStringList({Unmet("Base PP >= 5")}));
    // A psion 3 on this elf is expected to reach 7 base power points, which meets the row's 5. The
    // next assertion pins that total.
    AddClass(kPsion, 3);
    EXPECT_TRUE(Check(Case(7), nullptr));
    EXPECT_EQ(DHandBook::GetBasePowerPoints(hero, nullptr), 7);
}

TEST_F(ClassRequirementsTest, ARowWhoseRecordIsMissingShowsQuestionMarks)
{
    MakeCharacter(kElf, kNE, 3);
    QStringList lines;
    EXPECT_FALSE(Check(Case(8), &lines));
    EXPECT_EQ(lines, QStringList({Unmet("Feat:???")}));
}

TEST_F(ClassRequirementsTest, AClassWithoutRowsIsMetAndWritesNoLine)
{
    MakeCharacter(kElf, kNE, 3);
    QStringList lines;
    // The fighter has no requirement rows in the suite database, so nothing can fail and no line
    // is written.
    EXPECT_TRUE(Check(kFighter, &lines));
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(ClassRequirementsTest, ArcaneArcherNeedsABowFocusAndFirstLevelArcaneSpells)
{
    DCharacter* archer = MakeCharacter(kElf, kNE, 6);
    FCRef<DChosenFeat> focus(new DChosenFeat(kFeatWeaponFocus, kCrossbow, QUuid(), QUuid()));
    // The crossbow focus is the exception named in the line, so it leaves the feat unmet.
    focus->SetTargetSubLong(1);
    archer->AddFeat(focus.get());
    QStringList lines;
    EXPECT_FALSE(Check(kClassArcaneArcher, &lines));
    EXPECT_EQ(lines,
              QStringList({Unmet("Feat:Weapon Focus(any bow other than crossbow)"), Unmet("Spellcasting:1st-level arcane")}));

    // reset swaps the local reference only. The crossbow focus stays on the archer, and the
    // longbow focus is added beside it.
    focus.reset(new DChosenFeat(kFeatWeaponFocus, kLongbow, QUuid(), QUuid()));
    focus->SetTargetSubLong(1);
    archer->AddFeat(focus.get());
    // Four first-level casts a day on an arcane class meets "1st-level arcane".
    AddClass(kSorcerer, 2, DSpellCaster::kCasterCasts)->SetSpellsPerDay(1, 4);
    lines.clear();
    EXPECT_TRUE(Check(kClassArcaneArcher, &lines));
    EXPECT_EQ(lines, QStringList({Met("Feat:Weapon Focus(any bow other than crossbow)"), Met("Spellcasting:1st-level arcane")}));
}

TEST_F(ClassRequirementsTest, LoremasterNeedsKnowledgesMetamagicOrItemFeatsAndAKnowledgeFocus)
{
    DCharacter* sage = MakeCharacter(kElf, kNE, 6);
    AddSkill(sage, kSkillKnowledge, kArcana, 10);
    QStringList lines;
    EXPECT_FALSE(Check(kClassLoremaster, &lines));
    EXPECT_EQ(lines, QStringList({Unmet("Skill:Knowledge(Any 2 Types) >= 10"), Unmet("Feat:Any 3 metamagic or item creation"),
                                  Unmet("Feat:Skill Focus(Knowledge[Any])")}));

    AddSkill(sage, kSkillKnowledge, kReligion, 11);
    AddFeat(sage, kScribeScroll);
    AddFeat(sage, kEmpower);
    // Empower is taken twice, once with a target. Together with Scribe Scroll this gives the three
    // metamagic or item feats the test expects to satisfy the line.
    AddFeat(sage, kEmpower, kFireball);
    // Skill Focus on Knowledge with no sub-skill is what the "Knowledge[Any]" line asks for.
    AddFeat(sage, kFeatSkillFocus, kSkillKnowledge);
    lines.clear();
    EXPECT_TRUE(Check(kClassLoremaster, &lines));
    EXPECT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.filter(QStringLiteral("<3>")).isEmpty());
}

// "2nd-level divine spells" is met by a caster of that kind who casts spells of that level: the
// spells per day of each class level from the class table of the rules.
TEST_F(ClassRequirementsTest, SpellcastingOfAKindNeedsACasterOfThatKindCastingThatLevel)
{
    const FactsTable levels(FactsFile(QStringLiteral("class_levels.csv")));
    // The table comes from the test source directory, and an empty table means the environment
    // variable was not set.
    ASSERT_FALSE(levels.IsEmpty()) << "no class_levels.csv: VALTOR_TEST_SOURCE is not set";
    const QStringList classNames = levels.Column(QStringLiteral("class"));
    const QStringList classLevels = levels.Column(QStringLiteral("level"));
    // Adds the class at the given level and copies that level's spells per day for levels 0 to 9
    // from the CSV row. A failed ASSERT_LT inside the lambda returns only from the lambda, and the
    // test goes on with a class that has no slots.
    const auto castsAsTheRulesSay = [&](const QUuid& cls, const char* name, int level) {
        DCharacterClass* entry = AddClass(cls, float(level), DSpellCaster::kCasterCasts);
        int row = 0;
        // A linear scan for the first row whose class name and level both match. It stops at
        // RowCount when there is none.
        while (row < levels.RowCount() && (classNames.at(row) != QLatin1String(name) || classLevels.at(row).toInt() != level))
            ++row;
        ASSERT_LT(row, levels.RowCount()) << name << " " << level;
        for (int spellLevel = 0; spellLevel <= 9; ++spellLevel)
            entry->SetSpellsPerDay(spellLevel, levels.Cell(row, QStringLiteral("spells_per_day_%1").arg(spellLevel)).toInt());
    };
    const QString divine = QStringLiteral("Spellcasting:2nd-level divine");
    const QString arcane = QStringLiteral("Spellcasting:2nd-level arcane");
    const struct
    {
        const char* name;
        QUuid cls;
        int level;
        bool divineMet;
        bool arcaneMet;
    } cases[] = {
        {"Cleric", kClassCleric, 3, true, false},
        {"Cleric", kClassCleric, 2, false, false},
        {"Wizard", kClassWizard, 3, false, true},
        {"Wizard", kClassWizard, 2, false, false},
    };
    for (const auto& c : cases) {
        // Labels any failure in the loop with the class name and level, since the four cases share
        // the same assertions.
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.level));
        // A new character for each case, so classes from an earlier case cannot meet this one.
        MakeCharacter(kElf, kN, float(c.level));
        castsAsTheRulesSay(c.cls, c.name, c.level);
        QStringList lines;
        EXPECT_EQ(Check(Case(11), &lines), c.divineMet);
        EXPECT_EQ(lines, QStringList({c.divineMet ? Met(divine) : Unmet(divine)}));
        lines.clear();
        EXPECT_EQ(Check(Case(12), &lines), c.arcaneMet);
        EXPECT_EQ(lines, QStringList({c.arcaneMet ? Met(arcane) : Unmet(arcane)}));
    }
    // A cleric 3 who is also a wizard 3 meets both.
    MakeCharacter(kElf, kN, 6);
    // One character with both classes at level 3 shows that each kind of caster is looked up on
    // its own.
    castsAsTheRulesSay(kClassCleric, "Cleric", 3);
    castsAsTheRulesSay(kClassWizard, "Wizard", 3);
    EXPECT_TRUE(Check(Case(11), nullptr));
    EXPECT_TRUE(Check(Case(12), nullptr));
}

TEST_F(ClassRequirementsTest, SavesAndAlignmentRestrictions)
{
    // The second argument picks a save. For the fighter, save 0 is expected to be good and save 2
    // is not.
    EXPECT_TRUE(Class::hasGoodSaves(kFighter, 0));
    EXPECT_FALSE(Class::hasGoodSaves(kFighter, 2));
    // A class without a record has no good saves, so it gives false and does not fail.
    EXPECT_FALSE(Class::hasGoodSaves(kNowhere, 0));
    EXPECT_TRUE(Class::isAlignmentRestricted(kPrestige, kLE));
    // Only rows of type 4 restrict.
    EXPECT_FALSE(Class::isAlignmentRestricted(kPrestige, kLG));
    EXPECT_FALSE(Class::isAlignmentRestricted(kPrestige, kNE));
}

TEST_F(ClassRequirementsTest, HighestSpellLevelOfAKindOfCaster)
{
    MakeCharacter(kElf, kNE, 6);
    // No caster class gives -1.
    EXPECT_EQ(Class::maxSpellLevelForType(mCharacter.get(), 1), -1);
    DCharacterClass* sorcerer = AddClass(kSorcerer, 6, DSpellCaster::kCasterCasts);
    // A caster class with no casts a day still gives -1.
    EXPECT_EQ(Class::maxSpellLevelForType(mCharacter.get(), 1), -1);
    sorcerer->SetSpellsPerDay(0, 5);
    // The highest level with casts counts, so cantrip slots alone give 0.
    EXPECT_EQ(Class::maxSpellLevelForType(mCharacter.get(), 1), 0);
    sorcerer->SetSpellsPerDay(2, 1);
    EXPECT_EQ(Class::maxSpellLevelForType(mCharacter.get(), 1), 2);
    // The sorcerer counts only for caster kind 1, so kind 2 stays at -1.
    EXPECT_EQ(Class::maxSpellLevelForType(mCharacter.get(), 2), -1);
}

// A failed query is a failed check, never a pass.
TEST_F(RequirementTest, AClassCheckWhoseQueryFailsIsNotMet)
{
    // Uses the base fixture with its own database, whose requirement table lacks the columns the
    // check reads. The query fails, and both calls must treat that as unmet.
    ASSERT_TRUE(Start(QStringLiteral("DROP TABLE [info Class Requirements];"
                                     "CREATE TABLE [info Class Requirements] ([Id] TEXT COLLATE NOCASE, [Type] INTEGER);"
                                     "INSERT INTO [info Class Requirements] VALUES ('%1', 1);")
                          .arg(T(kPrestige))));
    MakeCharacter(kElf, kNE, 20);
    QStringList lines;
    EXPECT_FALSE(Class::areRequirementsMet(mCharacter.get(), kPrestige, &lines));
    EXPECT_FALSE(Class::areRequirementsMet(mCharacter.get(), kPrestige, nullptr));
    // The failure is reported through the fixture's report collector as well as by the false
    // verdict.
    EXPECT_TRUE(mReports.saw(QStringLiteral("Query failed")));
}

} // namespace class_requirements_test
