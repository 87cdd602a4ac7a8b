/*
 * Checks Template::areRequirementsMet and Template::isAllowed against requirement rows that
 * VampireRows puts into the suite database. Each known row is shown as one line marked met or
 * unmet, in row order, and unknown kinds are skipped. The vampire passes with unmet lines beside
 * met ones of the same kind, while each failing case in the second test refuses it. Candidate
 * builds a character who meets the vampire's rows, and each failing case changes one fact of it.
 * Check evaluates every template twice, with and without lines, so collecting text cannot change
 * the outcome.
 */
#include "tests/core-records/RequirementFixture.h"

#include "core/records/DTemplateEffect.h"
#include "core/records/DTemplateInfo.h"

#include <functional>

namespace template_requirements_test {

using namespace req;

namespace {

// Builds the SQL the suite starts with: vampire rows covering each requirement kind, plus
// celestial rows whose names look like format strings.
QString VampireRows()
{
    QString sql;
    // The rows that are not skipped appear as the lines of the first test, in this order.
    sql += TemplateRow(kVampire, 0, kLE, QUuid(), 0);
    sql += TemplateRow(kVampire, 0, kNE, QUuid(), 0);
    sql += TemplateRow(kVampire, 1, 0, kHumanoidClass, 0);
    sql += TemplateRow(kVampire, 2, 0, QUuid(), 12);
    sql += TemplateRow(kVampire, 3, -1, kDarkvision, 0);
    sql += TemplateRow(kVampire, 4, 28, QUuid(), -1);
    sql += TemplateRow(kVampire, 5, 0, kFighter, 2);
    // A least caster level; an excluded creature type; a plain one as older rows hold it (Data
    // -1), an alternative to the humanoid.
    sql += TemplateRow(kVampire, 7, 0, QUuid(), 1);
    sql += TemplateRow(kVampire, 1, 0, kUndead, 1);
    sql += TemplateRow(kVampire, 1, 0, kFighter, -1);
    // Kinds the program does not know are passed over.
    sql += TemplateRow(kVampire, 8, 0, kFighter, 2);
    sql += TemplateRow(kVampire, -1, 0, kFighter, 2);
    sql += TemplateRow(kVampire, 5, 0, kSorcerer, 1);
    sql += TemplateRow(kVampire, 6, 0, kCelestial, -1);
    // Names that look like formats are shown as they stand.
    sql += TemplateRow(kCelestial, 3, 5, kOddQuality, 0);
    sql += TemplateRow(kCelestial, 5, 0, kOddClass, 2);
    return sql;
}

} // namespace

class TemplateRequirementsTest : public RequirementTest
{
protected:
    // The rows are inserted once for the whole suite; each test builds its own character.
    static void SetUpTestSuite() { StartSuite(VampireRows()); }
    static void TearDownTestSuite() { StopSuite(); }
    void SetUp() override { ASSERT_NE(sSuiteDb, nullptr); }

    DCharacter* Candidate()
    {
        // Starts neutral evil, meeting the NE alignment row, and the humanoid race class meets the
        // Monster:Humanoid row.
        DCharacter* hero = MakeCharacter(0, kNE, 2);
        FCRef<DRace> race(new DRace);
        race->SetRaceClassGuid(kHumanoidClass);
        hero->SetRace(race.get());
        // Ability 0 at 14 clears Strength >= 12; the ability case lowers it to 11 to fail.
        hero->SetAbilityStatBase(0, 14);
        // One level each: the fighter fails its >= 2 row, so the sorcerer row is the class line
        // that passes.
        AddClass(kFighter, 1);
        AddClass(kSorcerer, 1);
        // The sorcerer's caster level, as the rules engine gives it.
        hero->SetCharacterStat(kStatSpellCasterLevel, 1);
        return hero;
    }
    // Evaluates the fixture's current character both ways and expects the same answer from each.
    bool Check(const QUuid& tmpl, QStringList* lines)
    {
        const bool withLines = Template::areRequirementsMet(mCharacter.get(), tmpl, lines);
        EXPECT_EQ(withLines, Template::areRequirementsMet(mCharacter.get(), tmpl, nullptr));
        return withLines;
    }
};

TEST_F(TemplateRequirementsTest, EveryKindWithItsNegationsAndAnyOfGroups)
{
    Candidate();
    QStringList lines;
    // Allowed though three lines are unmet, because each sits beside a met line of the same kind:
    // alignment, monster class and class.
    EXPECT_TRUE(Check(kVampire, &lines));
    EXPECT_EQ(lines, QStringList({Unmet("Alignment:Lawful Evil"), Met("Alignment:Neutral Evil"), Met("Monster:Humanoid"),
                                  Met("Ability:Strength >= 12"), Met("Not Racial Quality:Darkvision"),
                                  Met("Not Race SubType:Shapechanger"), Unmet("Class:Fighter >= 2"), Met("Spell Caster >= 1"),
                                  Met("Not Monster:Undead"), Unmet("Monster:Fighter"), Met("Class:Sorcerer >= 1"),
                                  Met("Not Template:Celestial")}));
}

TEST_F(TemplateRequirementsTest, EachFailingRowRefusesTheTemplate)
{
    struct Case
    {
        const char* what;
        std::function<void(DCharacter*)> change;
        QString unmetLine;
    };
    // Each case changes one fact of a fresh Candidate and names the line that must then be unmet.
    const Case cases[] = {
        {"alignment", [](DCharacter* c) { c->SetAlignmentId(kLG); }, Unmet("Alignment:Neutral Evil")},
        {"race class",
         [](DCharacter* c) {
             // A new race whose class is undead replaces the humanoid one, so Monster:Humanoid
             // fails.
             FCRef<DRace> race(new DRace);
             race->SetRaceClassGuid(kUndead);
             c->SetRace(race.get());
         },
         Unmet("Monster:Humanoid")},
        {"ability", [](DCharacter* c) { c->SetAbilityStatBase(0, 11); }, Unmet("Ability:Strength >= 12")},
        {"quality", [](DCharacter* c) { c->GetRace()->AddSpecialQuality(kDarkvision, 0, 0, 0); },
         Unmet("Not Racial Quality:Darkvision")},
        {"sub-type", [](DCharacter* c) { c->GetRace()->AddSubType(28); }, Unmet("Not Race SubType:Shapechanger")},
        {"class", [](DCharacter* c) { c->GetClassAtPosition(1)->SetLevel(0.5f); }, Unmet("Class:Sorcerer >= 1")},
        {"caster level", [](DCharacter* c) { c->SetCharacterStat(kStatSpellCasterLevel, 0); }, Unmet("Spell Caster >= 1")},
        // An undead humanoid (a lich): of the type excluded.
        {"excluded type",
         [](DCharacter* c) {
             // An applied creature-type effect making the creature undead trips the excluded type,
             // though its race stays humanoid.
             const FCRef<DTemplateEffect> undead(new DTemplateEffect);
             undead->SetEffectType(DTemplateEffect::kEffectCreatureType);
             undead->SetDataGuid2(kUndead);
             undead->SetIsApplied(true);
             c->GetTemplateEffectArray().Add(undead.get());
         },
         Unmet("Not Monster:Undead")},
        {"template", [](DCharacter* c) { c->GetAppliedTemplateArray().Add(kCelestial); }, Unmet("Not Template:Celestial")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Candidate is called per case, so each change starts from a character that meets every
        // row.
        c.change(Candidate());
        QStringList lines;
        EXPECT_FALSE(Check(kVampire, &lines));
        // On failure every line produced is printed, showing what was unmet instead.
        EXPECT_TRUE(lines.contains(c.unmetLine)) << lines.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(TemplateRequirementsTest, EffectsOfAppliedTemplatesCountAsTheCreaturesOwn)
{
    DCharacter* hero = Candidate();
    FCRef<DTemplateEffect> effect(new DTemplateEffect);
    // A subtype effect with the same number the sub-type case adds counts like the race's own
    // subtype, but only while applied.
    effect->SetEffectType(DTemplateEffect::kEffectSubtype);
    effect->SetData1(28);
    effect->SetIsApplied(true);
    hero->GetTemplateEffectArray().Add(effect.get());
    EXPECT_FALSE(Check(kVampire, nullptr));
    effect->SetIsApplied(false);
    // Marking the same effect unapplied lets the template pass again.
    EXPECT_TRUE(Check(kVampire, nullptr));
}

TEST_F(TemplateRequirementsTest, MapRecordsAndAllowance)
{
    Candidate();
    // The lich has a record but no requirement rows.
    DTemplateInfo* lich = Template::getInfo(kLich);
    ASSERT_NE(lich, nullptr);
    EXPECT_EQ(QString(lich->GetTemplateName()), QStringLiteral("Lich"));
    EXPECT_EQ(lich->GetSetTypeGuid(), G("{dd525952-4cd0-40f7-8a23-922ae7f297cb}"));
    // The map holds three templates; a class GUID is not among them and gives null.
    EXPECT_EQ(Template::getMap()->GetSize(), 3);
    EXPECT_EQ(Template::getInfo(kFighter), nullptr);
    // No requirement rows: allowed for everyone; no record: for no one.
    QStringList lines;
    // With no rows the check passes and writes no lines.
    EXPECT_TRUE(Template::isAllowed(mCharacter.get(), lich, &lines));
    EXPECT_TRUE(lines.isEmpty());
    // A null record is refused outright.
    EXPECT_FALSE(Template::isAllowed(mCharacter.get(), nullptr, nullptr));
    EXPECT_TRUE(Template::isAllowed(mCharacter.get(), Template::getInfo(kVampire), nullptr));
}

TEST_F(TemplateRequirementsTest, NamesAreShownLiterallyEvenWithFormatCharacters)
{
    Candidate();
    QStringList lines;
    // Both celestial rows fail for the candidate, and their names keep their % sequences
    // untouched.
    EXPECT_FALSE(Check(kCelestial, &lines));
    EXPECT_EQ(lines, QStringList({Unmet("Racial Quality:Odd %s%n 5% quality"), Unmet("Class:Odd %s%n Class >= 2")}));
}

// The prepared statement goes with the connection: a second database works as the first.
TEST_F(RequirementTest, TheTemplateStatementIsMadeAgainForTheNextConnection)
{
    // TearDown at the end of each pass closes the database, so the second Start runs on a new
    // connection.
    for (int alignment : {kNE, kLG}) {
        ASSERT_TRUE(Start(TemplateRow(kVampire, 0, alignment, QUuid(), 0)));
        MakeCharacter(0, kNE, 1);
        // Only the pass whose row asks for NE, the character's alignment, is met.
        EXPECT_EQ(Template::areRequirementsMet(mCharacter.get(), kVampire, nullptr), alignment == kNE);
        TearDown();
    }
}

TEST_F(RequirementTest, ATemplateCheckWhoseQueryFailsIsNotMet)
{
    // Two breakages: the table is dropped, or it is replaced by a two-column table holding one row
    // for the vampire.
    for (const QString& broken : {QStringLiteral("DROP TABLE [info Template Requirements];"),
                                  QStringLiteral("DROP TABLE [info Template Requirements];"
                                                 "CREATE TABLE [info Template Requirements] ([Id] TEXT COLLATE NOCASE, "
                                                 "[Type] INTEGER);"
                                                 "INSERT INTO [info Template Requirements] VALUES ('%1', 2);")
                                      .arg(T(kVampire))}) {
        ASSERT_TRUE(Start(broken));
        MakeCharacter(kElf, kNE, 1);
        // A failed query refuses the template whether or not lines are collected.
        EXPECT_FALSE(Template::areRequirementsMet(mCharacter.get(), kVampire, nullptr));
        QStringList lines;
        EXPECT_FALSE(Template::areRequirementsMet(mCharacter.get(), kVampire, &lines));
        // The failure also reaches the fixture's report log.
        EXPECT_TRUE(mReports.saw(QStringLiteral("Query failed")));
        TearDown();
    }
}

} // namespace template_requirements_test
