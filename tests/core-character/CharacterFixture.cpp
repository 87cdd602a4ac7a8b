/*
 * Builds the test rules database once for the whole test program and gives tests access to its
 * state. A gtest global environment runs before any test: it begins a TestWorld, builds the
 * database from the rows RowsSql writes, and opens it database-only. It records whether that
 * worked and why not in two static fields, which CharacterDatabaseReady reads. TearDown ends the
 * world after all tests. Reports reaches the message recorder of the current world.
 */
#include "tests/core-character/CharacterFixture.h"

#include "core/database/DDatabase.h"
#include "System/FCObject.h"
#include "tests/common/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using fixture::G;

// Wraps the braced string form of the GUID in single quotes so it can stand as an SQL string
// literal inside the statements below.
QString Guid(const QUuid& guid) { return QLatin1Char('\'') + guid.toString() + QLatin1Char('\''); }

// The rows the texts of the chosen records name.
QString RowsSql()
{
    using namespace fixture;
    QString sql;
    // Each statement ends with a newline, so the script is one string with one statement per add
    // call; some statements insert several rows.
    auto add = [&sql](const QString& line) { sql += line + QLatin1Char('\n'); };
    add(QStringLiteral("INSERT INTO [info Skill] (ID, Guid, NAME, ShortName, StatId) VALUES (1, %1, 'Climb', '', 0),"
                       " (2, %2, 'Craft Works', '', 3);")
            .arg(Guid(kSkillClimb), Guid(kCraftSkill)));
    add(QStringLiteral("INSERT INTO [info Skill Sub] (Guid, SubGuid, NAME) VALUES (%1, %2, 'Pottery');")
            .arg(Guid(kCraftSkill), Guid(kSubSkillPottery)));
    add(QStringLiteral("INSERT INTO [types Feat] (Id, Name) VALUES (0, 'General'), (1, 'Item Creation');"));
    // The type column holds the [types Feat] ids inserted just above: 0 for General, 1 for Item
    // Creation.
    const struct
    {
        QUuid guid;
        const char* name;
        const char* shortName;
        int type;
        int target;
    } feats[] = {
        {kFeatAlertness, "Alertness", "", 0, 0},           {kFeatFocusSkill, "Skill Focus", "Focus", 0, 2},
        {kFeatFocusWeapon, "Weapon Focus", "WF", 0, 1},    {kFeatFocusSchool, "Spell Focus", "", 0, 3},
        {kFeatLinguist, "Linguist", "Ling", 0, 4},         {kFeatDiscipline, "Discipline Focus", "DF", 0, 6},
        {kFeatSpellMastery, "Spell Mastery", "SM", 0, 7},  {kFeatFeatTarget, "Feat Mastery", "FM", 0, 8},
        {kFeatClassTarget, "Class Focus", "CF", 0, 9},     {kFeatClassLevel, "Extra Level", "XL", 0, 10},
        {kFeatEnergy, "Energy Substitution", "ES", 0, 11}, {kFeatCraftItem, "Craft Item", "CI", 1, 12},
        {kFeatClassOrGuid, "Favored Class", "FC", 0, 13},  {kFeatToughness, "Toughness", "Tough", 0, 5},
    };
    // The three strings go in one multi-argument arg call, so text inserted for %1 to %3 is not
    // scanned again. The integers then fill %4 and then %5, each time the lowest marker left.
    for (const auto& feat : feats)
        add(QStringLiteral("INSERT INTO [info Feat] (Guid, Name, ShortName, Type, Target) VALUES (%1, '%2', '%3', %4, %5);")
                .arg(Guid(feat.guid), QLatin1String(feat.name), QLatin1String(feat.shortName))
                .arg(feat.type)
                .arg(feat.target));
    add(QStringLiteral("INSERT INTO [info Class] (Guid, Name, ShortName) VALUES (%1, 'Wizard', 'Wiz');").arg(Guid(kWizardClass)));
    add(QStringLiteral("INSERT INTO [types Race Attack] (ID, Guid, Name) VALUES (7, %1, 'Bite'), (8, %2, 'Claw');")
            .arg(Guid(kAttackBite), Guid(kAttackClaw)));
    add(QStringLiteral("INSERT INTO [info Weapons] (Guid, Name) VALUES (%1, 'Longsword');").arg(Guid(kWeaponLongsword)));
    add(QStringLiteral("INSERT INTO [info Spell Schools] (Guid, Name) VALUES (%1, 'Evocation');").arg(Guid(kSchoolEvocation)));
    add(QStringLiteral("INSERT INTO [info Psion Disciplines] (Guid, Name) VALUES (%1, 'Telepathy');")
            .arg(Guid(kDisciplineTelepathy)));
    add(QStringLiteral("INSERT INTO [info Spell] (Guid, Name) VALUES (%1, 'Fireball'), (%2, 'Light');")
            .arg(Guid(kSpellFireball), Guid(kSpellLight)));
    add(QStringLiteral("INSERT INTO [info Energy Types] (Guid, Name) VALUES (%1, 'Fire');").arg(Guid(kEnergyFire)));
    add(QStringLiteral("INSERT INTO [types Item] (Id, Name) VALUES (4, 'Shield');"));
    add(QStringLiteral("INSERT INTO [types Magic Item Sub] (Id, Name) VALUES (4, 'Minor Ring');"));
    add(QStringLiteral("INSERT INTO [info Language] (Guid, Name) VALUES (%1, 'Common');").arg(Guid(kCommonLanguage)));
    add(QStringLiteral("INSERT INTO [info Speed] (ID, NAME) VALUES (1, 'Land'), (2, 'Fly');"));
    add(QStringLiteral("INSERT INTO [types Speed] (Id, Name) VALUES (1, 'Clumsy'), (3, 'Good');"));
    // Only %1 and %2 are replaced here; the printf-style %d, %s and %n markers stay in the stored
    // names as literal text, as the texts under test expect.
    add(QStringLiteral("INSERT INTO [info Race Special Attack] (ID, Guid, Name) VALUES (5, %1, 'Breath weapon %d/%d'),"
                       " (6, %2, 'Frightful %s presence %n');")
            .arg(Guid(kSpecialBreath), Guid(kSpecialPercent)));
    add(QStringLiteral("INSERT INTO [info Race Special Quality] (Guid, Name) VALUES (%1, 'Darkvision %d ft.');")
            .arg(Guid(kSpecialDarkvision)));
    add(QStringLiteral("INSERT INTO [info Dynamic Feature Groups] (Guid, Name) VALUES (%1, 'Wild Shapes');")
            .arg(Guid(kDynamicGroupShapes)));
    const struct
    {
        QUuid guid;
        const char* name;
        int type;
    } features[] = {
        {kFeatureIntBonus, "Insight", 3},
        {kFeatureSpecialAttack, "Special Attack", 31},
        {kFeatureSpecialQuality, "Special Quality", 37},
        {kFeatureNaturalAttack, "Natural Attack", 33},
        {kFeatureMovement, "Movement", 34},
        {kFeatureSkill, "Skill Bonus", 35},
        {kFeatureDynamicGroup, "Group", 38},
        {kFeatureVariables, "Smite %d/day, +%d damage", 12},
        {kFeaturePlain, "Sneak Attack +%dd6", 12},
        {kFeatureWeaponChoice, "Weapon Training", 4},
        {fixture::kFeatureFavoredEnemy, "Favored Enemy", 5},
        {kFeatureSize, "Grow", 28},
    };
    // Names such as "Smite %d/day, +%d damage" go in first; the type then fills %3, the only
    // numbered marker left.
    for (const auto& feature : features)
        add(QStringLiteral("INSERT INTO [info Features] (Guid, Name, Type) VALUES (%1, '%2', %3);")
                .arg(Guid(feature.guid), QLatin1String(feature.name))
                .arg(feature.type));
    add(QStringLiteral("INSERT INTO [info Size] (ID, NAME) VALUES (5, 'Large');"));
    add(QStringLiteral("INSERT INTO [info Ranger Favored Enemy] (Id, Name) VALUES (2, 'Giants');"));
    add(QStringLiteral("INSERT INTO [types Familiar Bonus] (Id, Name) VALUES (10, 'Skill'), (11, 'Feature'),"
                       " (12, 'Master gains Alertness');"));
    return sql;
}

// The gtest environment that owns the database's lifetime; gtest runs its SetUp once before the
// first test.
class CharacterDatabase : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Database warnings of the texts under test are recorded, never shown.
        TestWorld& world = TestWorld::Begin();
        // The database is ready only when the build succeeds and the open succeeds too. The &&
        // skips the open after a failed build, and sWhy then holds the reason from whichever step
        // failed.
        sReady = world.BuildDatabase(RowsSql(), &sWhy) && world.Open(&sWhy, TestWorld::kDatabaseOnly);
    }
    void TearDown() override { TestWorld::End(); }

    // These are static so CharacterDatabaseReady can read them without holding the environment
    // instance.
    static inline bool sReady = false;
    static inline QString sWhy;
};

// Registering during static initialisation puts the environment in place before the tests run;
// gtest takes ownership of the new object.
const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new CharacterDatabase);

} // namespace

ReportRecorder& Reports() { return TestWorld::Current().Reports(); }

bool CharacterDatabaseReady(QString* why)
{
    // The reason is optional: it is copied only when a place for it is given, and it is copied
    // whether or not the database is ready.
    if (why != nullptr)
        *why = CharacterDatabase::sWhy;
    return CharacterDatabase::sReady;
}
