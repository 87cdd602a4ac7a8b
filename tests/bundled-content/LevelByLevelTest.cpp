// Skill points, feats, experience and starting wealth of characters on the bundled races, as New
// Character makes them and as the level-up dialog takes them level by level, against the facts:
// a creature's racial hit dice take the first level's x4 once, feats come by its total hit dice,
// and its experience and wealth by its effective level, the templates' level adjustments
// (templates.csv, template_effects.csv) counted with the race's.
#include "tests/common/FactsTable.h"
#include "tests/bundled-content/StagedWorld.h"
#include "core/character/DCharHistory.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "System/FCObject.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/records/DCurrency.h"
#include "core/rules/DHandBook.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace level_by_level_test {

namespace {

// The rules' wealth of a character who starts above first level, by his effective level.
constexpr int kWealthByLevel[21] = {0,     0,     900,    2700,   5400,   9000,   13000,  19000,  27000,  36000, 49000,
                                    66000, 88000, 110000, 150000, 200000, 260000, 340000, 440000, 580000, 760000};

QUuid GuidNamed(const char* table, const QString& name)
{
    std::unique_ptr<odbc::PreparedStatement> statement(DDatabase::GetConnection()->prepareStatement(
        QStringLiteral("SELECT Guid FROM [%1] WHERE Name=?").arg(QLatin1String(table))));
    statement->setString(1, name);
    odbc::ResultSet* row = statement->executeQuery();
    return row->next() ? row->getGUID(1) : QUuid();
}

DFileObject* RaceDocument(const QString& name)
{
    FCObject* entry = nullptr;
    while (DObjectManager::NextObject(kObjectSetRaces, entry))
        if (auto* document = dynamic_cast<DFileObject*>(entry);
            document != nullptr && QString(document->GetBaseFileName()) == name)
            return document;
    return nullptr;
}

int Modifier(int score) { return score >= 10 ? (score - 10) / 2 : -((11 - score) / 2); }

int Number(const QString& cell) { return QString(cell).remove(QLatin1Char('+')).trimmed().toInt(); }

// The row of the first cell of that column holding the value; -1 for none.
int RowOf(const FactsTable& table, const char* column, const QString& value)
{
    return int(table.Column(QLatin1String(column)).indexOf(value));
}

// A character of the race with levels of classes, made as New Character makes it (every level at
// once) or as the level-up dialog takes it (one level after the other), his Intelligence the
// score given from his first level on.
class Made
{
public:
    Made(const QString& race, const std::vector<std::pair<QString, int>>& classes, int intelligence, bool levelByLevel)
        : mCharacter(new DCharacter)
    {
        DFileObject* document = RaceDocument(race);
        if (document == nullptr)
            return;
        DCharacter* character = mCharacter.get();
        DHandBook::SetupCharacterWithRace(character, document);
        DHandBook::HandleHistoryToClasses(character, false);
        std::vector<QUuid> levels;
        for (const auto& [name, count] : classes) {
            const QUuid guid = GuidNamed("info Class", name);
            if (guid.isNull())
                return;
            for (int i = 0; i < count; ++i)
                levels.push_back(guid);
        }
        const auto setIntelligence = [&] {
            DHandBook::SetCharacterAbilityStatBase(character, kAbilityIntelligence,
                                                   character->GetAbilityStatBase(kAbilityIntelligence) + intelligence -
                                                       character->GetAbilityStat(kAbilityIntelligence),
                                                   false);
            DHandBook::ComputeAndSetSkillPoints(character);
        };
        const auto settle = [&] {
            character->AddChangeFlag(DCharacter::kChangeEverything);
            character->HandleHasChanged();
            DHandBook::PrepareForLevelUp(character);
        };
        if (levels.empty())
            return;
        if (!levelByLevel) {
            for (const QUuid& guid : levels)
                character->AddHistory(guid, 1.0f);
            DHandBook::CharacterSetup(character, true);
            setIntelligence();
            settle();
        } else {
            for (size_t i = 0; i < levels.size(); ++i) {
                character->AddHistory(levels[i], 1.0f);
                DHandBook::CharacterSetup(character, i == 0);
                if (i == 0)
                    setIntelligence();
                settle();
            }
        }
        mStarted = true;
    }

    DCharacter* get() const { return mStarted ? mCharacter.get() : nullptr; }

    // The skill points of the class's levels, of the race's class for an empty name.
    int SkillPoints(const QString& className) const
    {
        const QUuid guid = className.isEmpty() ? mCharacter->GetRaceClassGuid(true) : GuidNamed("info Class", className);
        const DCharacterClass* own = mCharacter->GetClassPointer(guid);
        return own != nullptr ? own->GetBaseSkillPoints() : 0;
    }

private:
    FCRef<DCharacter> mCharacter;
    bool mStarted = false;
};

struct Case
{
    const char* race;
    std::vector<std::pair<QString, int>> classes;
    int intelligence;
};

// Monsters of racial hit dice with class levels (monsters.csv), and a player race beside them.
const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"Gnoll", {{"Ranger", 2}}, 8},     {"Ogre", {{"Barbarian", 4}}, 6},
        {"Unbodied", {{"Wilder", 7}}, 14}, {"Bugbear", {{"Rogue", 3}}, 10},
        {"Lizardfolk", {{"Druid", 2}}, 9}, {"Ogre", {{"Barbarian", 3}}, 12},
        {"Dwarf", {{"Fighter", 3}}, 12},   {"Gnoll", {{"Fighter", 1}, {"Cleric", 3}}, 13},
    };
    return cases;
}

class Facts
{
public:
    Facts()
        : races(FactsFile(QStringLiteral("races.csv"))),
          monsters(FactsFile(QStringLiteral("monsters.csv"))),
          classes(FactsFile(QStringLiteral("classes.csv"))),
          types(FactsFile(QStringLiteral("creature_types.csv"))),
          templates(FactsFile(QStringLiteral("templates.csv"))),
          effects(FactsFile(QStringLiteral("template_effects.csv")))
    {
    }
    bool IsComplete() const
    {
        return !races.IsEmpty() && !monsters.IsEmpty() && !classes.IsEmpty() && !types.IsEmpty() && !templates.IsEmpty() &&
               !effects.IsEmpty();
    }

    // The race's racial hit dice that stand beside class levels (more than one), its creature
    // type and level adjustment: a bestiary race's of its monster entry, a player race's none.
    int RacialDice(const QString& race) const
    {
        const int own = RowOf(races, "name", race);
        if (own >= 0 && !races.Cell(own, QStringLiteral("subrace")).trimmed().isEmpty())
            return 0;
        static const QRegularExpression dice(QStringLiteral("^(\\d+)d"));
        const int row = RowOf(monsters, "name", race);
        const int count = row >= 0 ? dice.match(monsters.Cell(row, QStringLiteral("hit_dice"))).captured(1).toInt() : 0;
        return count > 1 ? count : 0;
    }
    QString CreatureType(const QString& race) const
    {
        const int own = RowOf(races, "name", race);
        if (own >= 0)
            return races.Cell(own, QStringLiteral("type"));
        return monsters.Cell(RowOf(monsters, "name", race), QStringLiteral("type"));
    }
    int RaceAdjustment(const QString& race) const
    {
        const int own = RowOf(races, "name", race);
        const QString cell = own >= 0 ? races.Cell(own, QStringLiteral("level_adjustment"))
                                      : monsters.Cell(RowOf(monsters, "name", race), QStringLiteral("level_adjustment"));
        return Number(cell);
    }
    int TypePoints(const QString& type) const
    {
        return types.Cell(RowOf(types, "creature_type", type), QStringLiteral("skill_points_per_hd")).toInt();
    }
    int ClassPoints(const QString& name) const
    {
        return classes.Cell(RowOf(classes, "name", name), QStringLiteral("skill_points_per_level")).toInt();
    }
    // The rules' experience of a level: 1,000 times the sum of the levels below it.
    static int Experience(int level) { return 500 * level * (level - 1); }
    // A template's level adjustment: its templates.csv column, else its effect rows (a
    // lycanthrope's by the kind of its form).
    int TemplateAdjustment(const QString& name, const QString& kind = QString()) const
    {
        const QString own = templates.Cell(RowOf(templates, "name", name), QStringLiteral("level_adjustment")).trimmed();
        if (!own.isEmpty())
            return Number(own);
        for (int row = 0; row < effects.RowCount(); ++row)
            if (effects.Cell(row, QStringLiteral("template")) == name &&
                effects.Cell(row, QStringLiteral("effect")) == QLatin1String("la") &&
                (kind.isEmpty() || effects.Cell(row, QStringLiteral("condition")).trimmed() == kind))
                return Number(effects.Cell(row, QStringLiteral("value")));
        return 0;
    }

    FactsTable races;
    FactsTable monsters;
    FactsTable classes;
    FactsTable types;
    FactsTable templates;
    FactsTable effects;
};

class LevelByLevel : public StagedWorldTest
{
protected:
    void SetUp() override
    {
        StagedWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(mFacts.IsComplete()) << "a facts file is missing";
    }

    Facts mFacts;
};

} // namespace

// A creature's racial hit dice take the x4 of a first level on their first die, (points + Int) x
// (hit dice + 3); its first class level after them takes none. A player race's first class level
// takes it. Made at once and level by level alike.
TEST_F(LevelByLevel, RacialHitDiceTakeTheFirstLevelsQuadrupleOnce)
{
    for (const bool levelByLevel : {false, true}) {
        for (const Case& c : Cases()) {
            const QString race = QLatin1String(c.race);
            const QString what =
                QStringLiteral("%1 %2%3").arg(race, c.classes.front().first, levelByLevel ? " level by level" : "");
            const Made made(race, c.classes, c.intelligence, levelByLevel);
            ASSERT_NE(made.get(), nullptr) << qPrintable(what);
            ASSERT_EQ(made.get()->GetAbilityStat(kAbilityIntelligence), c.intelligence) << qPrintable(what);
            const int modifier = Modifier(c.intelligence);
            const int dice = mFacts.RacialDice(race);
            if (dice > 0) {
                EXPECT_EQ(made.SkillPoints(QString()),
                          std::max(1, mFacts.TypePoints(mFacts.CreatureType(race)) + modifier) * (dice + 3))
                    << qPrintable(what);
            }
            bool first = dice == 0;
            for (const auto& [name, count] : c.classes) {
                const int perLevel = std::max(1, mFacts.ClassPoints(name) + modifier);
                EXPECT_EQ(made.SkillPoints(name), perLevel * (count + (first ? 3 : 0)))
                    << qPrintable(what + QLatin1Char(' ') + name);
                first = false;
            }
        }
    }
}

// A creature with class levels has the feats of its total hit dice, 1 + 1 per 3; the feats of
// its monster entry take their share, the rest are free (a gnoll ranger 2 of 4 hit dice: 2, one
// of them Power Attack).
TEST_F(LevelByLevel, FeatsComeByTotalHitDice)
{
    for (const Case& c : Cases()) {
        const QString race = QLatin1String(c.race);
        const Made made(race, c.classes, c.intelligence, false);
        ASSERT_NE(made.get(), nullptr) << c.race;
        int hitDice = mFacts.RacialDice(race);
        for (const auto& [name, count] : c.classes)
            hitDice += count;
        const int monster = RowOf(mFacts.monsters, "name", race);
        // The entry's feats but its bonus feats ("(B)").
        int entryFeats = 0;
        if (mFacts.RacialDice(race) > 0)
            for (const QString& feat :
                 mFacts.monsters.Cell(monster, QStringLiteral("feats")).split(QLatin1Char(';'), Qt::SkipEmptyParts))
                entryFeats += feat.trimmed().endsWith(QLatin1String("(B)")) ? 0 : 1;
        const QString what = QStringLiteral("%1 of %2 HD").arg(race).arg(hitDice);
        EXPECT_EQ(made.get()->GetCharacterStat(kStatFeatPoints), 1 + hitDice / 3) << qPrintable(what);
        EXPECT_EQ(made.get()->GetCharacterStat(kStatFeatsTaken), entryFeats) << qPrintable(what);
    }
}

// Experience and starting wealth go by the effective level: class levels, racial hit dice and
// the race's level adjustment (an ogre barbarian 4 is of effective level 10).
TEST_F(LevelByLevel, ExperienceAndWealthGoByTheEffectiveLevel)
{
    for (const Case& c : Cases()) {
        const QString race = QLatin1String(c.race);
        const Made made(race, c.classes, c.intelligence, false);
        ASSERT_NE(made.get(), nullptr) << c.race;
        int level = mFacts.RacialDice(race) + mFacts.RaceAdjustment(race);
        for (const auto& [name, count] : c.classes)
            level += count;
        const QString what = QStringLiteral("%1 of effective level %2").arg(race).arg(level);
        EXPECT_EQ(made.get()->GetEffectiveCharacterLevel(), level) << qPrintable(what);
        EXPECT_EQ(made.get()->GetCharacterStat(kStatExperience), mFacts.Experience(level)) << qPrintable(what);
        if (level > 1) {
            EXPECT_EQ(made.get()->GetCurrencyAmount(kCoinGold), kWealthByLevel[std::min(level, 20)]) << qPrintable(what);
        }
    }
}

// Every template of a level adjustment adds it to the race's (a vampire fighter 8 is of effective
// level 16, a half-red-dragon ogre's adjustment is the ogre's +2 and the template's +3, a
// lycanthrope's by the kind of its form); a character as built, of just the experience of his
// level, takes that of the new effective level, and gives it back when the template goes.
TEST_F(LevelByLevel, ATemplatesLevelAdjustmentCounts)
{
    struct Applied
    {
        const char* race;
        const char* className;
        int levels;
        QString templateName;
        QString kind;
    };
    std::vector<Applied> cases;
    for (const QString& name : mFacts.templates.Column(QStringLiteral("name"))) {
        if (name == QLatin1String("Lycanthrope")) {
            cases.push_back({"Human", "Fighter", 3, name, QStringLiteral("afflicted")});
            cases.push_back({"Human", "Fighter", 3, name, QStringLiteral("natural")});
        } else if (name != QLatin1String("Skeleton") && name != QLatin1String("Zombie")) {
            cases.push_back({"Human", "Fighter", 8, name, QString()});
        }
    }
    cases.push_back({"Ogre", "Barbarian", 1, QStringLiteral("Half Dragon (Red)"), QString()});
    ASSERT_GE(cases.size(), size_t(19));
    DFileObject* wolf = RaceDocument(QStringLiteral("Wolf"));
    ASSERT_NE(wolf, nullptr);
    const DRace* animal = dynamic_cast<const DRace*>(wolf->GetCoreObject(kFileObjectComplete));
    ASSERT_NE(animal, nullptr);
    for (const Applied& c : cases) {
        const QString race = QLatin1String(c.race);
        const Made made(race, {{QLatin1String(c.className), c.levels}}, 10, false);
        DCharacter* character = made.get();
        ASSERT_NE(character, nullptr) << c.race;
        const QUuid guid = GuidNamed("info Template", c.templateName);
        ASSERT_FALSE(guid.isNull()) << qPrintable(c.templateName);
        const int before = character->GetEffectiveCharacterLevel();
        const int wealth = character->GetCurrencyAmount(kCoinGold);
        ASSERT_TRUE(c.kind.isEmpty() ? character->AddTemplate(guid)
                                     : character->AddTemplate(guid, animal, c.kind == QLatin1String("natural")))
            << qPrintable(c.templateName);
        const int adjustment = mFacts.RaceAdjustment(race) + mFacts.TemplateAdjustment(c.templateName, c.kind);
        // The lycanthrope's animal form adds the wolf's hit dice (monsters.csv).
        const int formDice = c.kind.isEmpty() ? 0 : mFacts.RacialDice(QStringLiteral("Wolf"));
        const int level = mFacts.RacialDice(race) + c.levels + formDice + adjustment;
        const QString what = c.templateName + QLatin1Char(' ') + c.kind + QLatin1String(" on ") + race;
        EXPECT_EQ(character->GetLevelAdjustment(), adjustment) << qPrintable(what);
        EXPECT_EQ(character->GetEffectiveCharacterLevel(), level) << qPrintable(what);
        EXPECT_EQ(character->GetCharacterStat(kStatExperience), mFacts.Experience(level)) << qPrintable(what);
        // What he carries is his: no template fills his purse.
        EXPECT_EQ(character->GetCurrencyAmount(kCoinGold), wealth) << qPrintable(what);
        if (c.kind.isEmpty()) {
            ASSERT_TRUE(character->RemoveTemplate(guid)) << qPrintable(what);
            EXPECT_EQ(character->GetEffectiveCharacterLevel(), before) << qPrintable(what);
            EXPECT_EQ(character->GetCharacterStat(kStatExperience), mFacts.Experience(before)) << qPrintable(what);
        }
    }
}

// Experience earned beyond his level stays his when a template raises the effective level.
TEST_F(LevelByLevel, ATemplateKeepsExperienceEarned)
{
    const Made made(QStringLiteral("Human"), {{QStringLiteral("Fighter"), 8}}, 10, false);
    DCharacter* character = made.get();
    ASSERT_NE(character, nullptr);
    const int earned = mFacts.Experience(8) + 1234;
    character->SetCharacterStat(kStatExperience, earned);
    ASSERT_TRUE(character->AddTemplate(GuidNamed("info Template", QStringLiteral("Vampire"))));
    EXPECT_EQ(character->GetEffectiveCharacterLevel(), 8 + mFacts.TemplateAdjustment(QStringLiteral("Vampire")));
    EXPECT_EQ(character->GetCharacterStat(kStatExperience), earned);
}

} // namespace level_by_level_test
