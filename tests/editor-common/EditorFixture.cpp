/*
 * Builds one rules database for the whole test program, as a googletest global environment that
 * runs before any test and is torn down after the last. RowsSql gives the rows as INSERT
 * statements, one line each, with GUIDs quoted by Q from the fixture constants. SetUp builds a
 * TestWorld database from them and opens it, keeping whether that worked and why not.
 * EditorDatabaseReady and Reports hand this state to the tests. Reports is only usable while the
 * environment's world exists.
 */
#include "tests/editor-common/EditorFixture.h"

#include "System/FCObject.h"
#include "tests/common/TestWorld.h"
#include "tests/common/SqlText.h"
#include "core/database/DDatabase.h"
#include "core/records/Class.h"

#include <gtest/gtest.h>

#include <memory>

namespace {


// Each add appends a newline, so every statement, or part of one, ends its own line.
QString RowsSql()
{
    QString sql;
    auto add = [&sql](const QString& line) { sql += line + QLatin1Char('\n'); };
    // Off Set is the only set with Load 0. Several rows below are put in it, beside Core Rules
    // rows, so that filtering by set can be checked.
    add(QStringLiteral("INSERT INTO [types Set] (Guid, Name, Title, Load) VALUES (%1, 'Core Rules', 'Core', 1),"
                       " (%2, 'Off Set', 'Off', 0), (%3, 'Extra Set', 'Extra', 1);")
            .arg(Q(fixture::kSetCore), Q(fixture::kSetOff), Q(fixture::kSetExtra)));
    // The time ids skip 5, and Hour alone is in Off Set.
    add(QStringLiteral("INSERT INTO [types Time] (Id, Name, SetType) VALUES (1, 'Round', %1), (2, 'minute', %1),"
                       " (3, 'Hour', %2), (4, 'Day', %1), (6, 'Week', %1);")
            .arg(Q(fixture::kSetCore), Q(fixture::kSetOff)));
    add(QStringLiteral("INSERT INTO [types Race Family] (Id, Name) VALUES (0, 'None'), (2, 'Giant'), (5, 'Dragon');"));
    // Id 0 is a placeholder row named None, with the all-zero GUID. The names mix case ('elven'),
    // and the languages are spread over all three sets.
    add(QStringLiteral("INSERT INTO [info Language] (ID, Guid, Name, SetType) VALUES"
                       " (0, '{00000000-0000-0000-0000-000000000000}', 'None', %1), (1, %2, 'elven', %1),"
                       " (2, %3, 'Abyssal', %1), (3, %4, 'Draconic', %5), (4, %6, 'Common', %1), (5, %7, 'Giant', %8);")
            .arg(Q(fixture::kSetCore), Q(fixture::kLanguageElven), Q(fixture::kLanguageAbyssal), Q(fixture::kLanguageDraconic),
                 Q(fixture::kSetOff), Q(fixture::kLanguageCommon), Q(fixture::kLanguageGiant), Q(fixture::kSetExtra)));
    // Casters: the wizard casts 9th-level spells from level 17, the cleric up to 1st, the
    // ranger 1st-level spells from level 4; the fighter casts nothing.
    add(QStringLiteral("INSERT INTO [info Class] (Id, Guid, Name, ShortName, ClassType, DieId, CastType, SetType) VALUES"
                       " (1, %1, 'Wizard', 'Wiz', 1, 4, 1, %9), (2, %2, 'Cleric', 'Clr', 1, 8, 2, %9),"
                       " (3, %3, 'Fighter', 'Ftr', 1, 10, 0, %9), (4, %4, 'Ranger', 'Rgr', 1, 8, 2, %9),"
                       " (5, %5, 'Dragon', 'Drg', 2, 12, 0, %9), (6, %6, 'Dragon', 'Drg', 2, 10, 0, %9),"
                       " (7, %7, 'dragon', 'drg', 2, 8, 0, %9), (8, %8, 'Giant', 'Gnt', 2, 8, 0, %9),")
            .arg(Q(fixture::kClassWizard), Q(fixture::kClassCleric), Q(fixture::kClassFighter), Q(fixture::kClassRanger),
                 Q(fixture::kClassDragon12), Q(fixture::kClassDragon10), Q(fixture::kClassDragonLower), Q(fixture::kClassGiant),
                 Q(fixture::kSetCore)));
    // Goes on with the [info Class] statement that the line before left open with a trailing
    // comma. Five rows share the name Dragon in some case, with dice 12, 10, 8 and 20, and the
    // die-20 one is in Off Set. Id 10 is a None placeholder with the all-zero GUID and ClassType
    // 3.
    add(QStringLiteral(" (9, %1, 'Dragon', 'Drg', 2, 20, 0, %2),"
                       " (10, '{00000000-0000-0000-0000-000000000000}', 'None', 'None', 3, 0, 0, %3);")
            .arg(Q(fixture::kClassDragonHidden), Q(fixture::kSetOff), Q(fixture::kSetCore)));
    // Ten -1 values, one for each of the columns [0] to [9].
    const QString none = QStringLiteral("-1, -1, -1, -1, -1, -1, -1, -1, -1, -1");
    // Rows are keyed by class GUID and SubId, the class level. The ranger's level-4 row has 0 in
    // column [1] and -1 everywhere else, and the fighter's only row is all -1.
    add(QStringLiteral(
            "INSERT INTO [info Spells Per Day] (Id, SubId, [0], [1], [2], [3], [4], [5], [6], [7], [8], [9]) VALUES"
            " (%1, 1, 3, 1, -1, -1, -1, -1, -1, -1, -1, -1), (%1, 17, 4, 4, 4, 4, 4, 4, 3, 3, 2, 1),"
            " (%2, 1, 3, 1, -1, -1, -1, -1, -1, -1, -1, -1), (%3, 1, %5), (%3, 4, -1, 0, -1, -1, -1, -1, -1, -1, -1, -1),"
            " (%4, 1, %5);")
            .arg(Q(fixture::kClassWizard), Q(fixture::kClassCleric), Q(fixture::kClassRanger), Q(fixture::kClassFighter), none));
    // Id 5 is a '(none)' placeholder with the all-zero GUID, and Hidden Bolt is the one spell in
    // Off Set.
    add(QStringLiteral("INSERT INTO [info Spell] (Id, Guid, Name, SetType) VALUES (1, %1, 'Magic Missile', %5),"
                       " (2, %2, 'Fireball', %5), (3, %3, 'Light', %5), (4, %4, 'Hidden Bolt', %6),"
                       " (5, '{00000000-0000-0000-0000-000000000000}', '(none)', %5);")
            .arg(Q(fixture::kSpellMagicMissile), Q(fixture::kSpellFireball), Q(fixture::kSpellLight), Q(fixture::kSpellHidden),
                 Q(fixture::kSetCore), Q(fixture::kSetOff)));
    // Light is level 0 for both the wizard and the cleric; every other spell belongs to the wizard
    // alone.
    add(QStringLiteral("INSERT INTO [info Spell Level] (Id, ClassId, Level) VALUES (%1, %5, 1), (%2, %5, 3), (%3, %5, 0),"
                       " (%3, %6, 0), (%4, %5, 1);")
            .arg(Q(fixture::kSpellMagicMissile), Q(fixture::kSpellFireball), Q(fixture::kSpellLight), Q(fixture::kSpellHidden),
                 Q(fixture::kClassWizard), Q(fixture::kClassCleric)));
    // The bag's subtypes are inserted with SubId 3 before 1, so their order in the table is not
    // their order by SubId.
    add(QStringLiteral("INSERT INTO [info Wondrous Items Sub] (Id, SubId, Name) VALUES (%1, 3, 'Type III'),"
                       " (%1, 1, 'Type I'), (%2, 9, 'Other');")
            .arg(Q(fixture::kWondrousBag), Q(fixture::G(71))));
    // Craft is the only multi skill and has the subskills below. Id 0 is a None placeholder, and
    // Hidden Lore is in Off Set.
    add(QStringLiteral("INSERT INTO [info Skill] (ID, Guid, NAME, IsMulti, StatId, Untrain, SetType) VALUES"
                       " (0, '{00000000-0000-0000-0000-000000000000}', 'None', 0, -1, 0, %1),"
                       " (1, %2, 'Climb', 0, 0, 1, %1), (2, %3, 'Craft', 1, 3, 1, %1), (3, %4, 'Perform', 0, -1, 0, %1),"
                       " (4, %5, 'Hidden Lore', 0, 3, 0, %6);")
            .arg(Q(fixture::kSetCore), Q(fixture::kSkillClimb), Q(fixture::kSkillCraft), Q(fixture::kSkillPerform),
                 Q(fixture::kSkillHidden), Q(fixture::kSetOff)));
    // Forbidden Arts is a Craft subskill in Off Set, beside two in Core Rules.
    add(QStringLiteral("INSERT INTO [info Skill Sub] (Guid, SubGuid, NAME, SetType) VALUES (%1, %2, 'Pottery', %5),"
                       " (%1, %3, 'Alchemy', %5), (%1, %4, 'Forbidden Arts', %6);")
            .arg(Q(fixture::kSkillCraft), Q(fixture::kSubSkillPottery), Q(fixture::kSubSkillAlchemy), Q(fixture::kSubSkillHidden),
                 Q(fixture::kSetCore), Q(fixture::kSetOff)));
    // Each coin's columns give its value in each coin: for example, Gold is 100 copper, 10 silver
    // and 0.1 platinum.
    add(QStringLiteral("INSERT INTO [info Coin] (Id, Name, ShortName, CopperEx, SilverEx, GoldEx, PlatinumEx) VALUES"
                       " (0, 'Copper', 'cp', 1, 0.1, 0.01, 0.001), (1, 'Silver', 'sp', 10, 1, 0.1, 0.01),"
                       " (2, 'Gold', 'gp', 100, 10, 1, 0.1);"));
    add(QStringLiteral("INSERT INTO [info Feat] (Guid, Name, ShortName, Target) VALUES (%1, 'Skill Focus', 'Focus', 2);")
            .arg(Q(fixture::kFeatSkillFocus)));
    // The ranger may not be of alignment 9.
    add(QStringLiteral("INSERT INTO [info Class Restrictions] (Id, Type, AlignmentId) VALUES (%1, 4, 9), (%1, 3, 8);")
            .arg(Q(fixture::kClassRanger)));
    add(QStringLiteral("INSERT INTO [info Size] (ID, NAME) VALUES (3, 'Small'), (4, 'Medium'), (5, 'Large');"));
    // The names carry a printf-style %d for the value.
    add(QStringLiteral("INSERT INTO [info Race Special Quality] (Guid, Name) VALUES (%1, 'Darkvision %d ft.');")
            .arg(Q(fixture::kQualityDarkvision)));
    add(QStringLiteral("INSERT INTO [info Race Special Attack] (ID, Guid, Name) VALUES (5, %1, 'Breath weapon %dd6');")
            .arg(Q(fixture::kAttackBreath)));
    // Only the giant class has size bonuses: 10 hit points at size 5 (Large) and 0 at size 4
    // (Medium).
    add(QStringLiteral("INSERT INTO [info Race Size Bonus Hitpoints] (ClassId, SizeId, BonusHPs) VALUES (%1, 5, 10),"
                       " (%1, 4, 0);")
            .arg(Q(fixture::kClassGiant)));
    add(QStringLiteral("INSERT INTO [info Features] (Guid, Name, Type) VALUES (%1, 'Evasion', 0);")
            .arg(Q(fixture::kFeatureEvasion)));
    return sql;
}

// Registered once below, so googletest runs SetUp before the first test and TearDown after the
// last.
class EditorDatabase : public ::testing::Environment
{
public:
    void SetUp() override
    {
        sWorld = std::make_unique<TestWorld>();
        // Open runs only when the build succeeded, and either step that fails leaves its reason in
        // sWhy.
        sReady = sWorld->BuildDatabase(RowsSql(), &sWhy) && sWorld->Open(&sWhy, TestWorld::kDatabaseOnly);
    }
    void TearDown() override
    {
        // Class::reloadMap runs while the database is still open, before the world is closed and
        // released.
        Class::reloadMap();
        sWorld->Close();
        sWorld.reset();
    }

    // Static so that EditorDatabaseReady and Reports can reach them without the environment
    // object.
    static inline std::unique_ptr<TestWorld> sWorld;
    static inline bool sReady = false;
    static inline QString sWhy;
};

// Added while statics are set up, before main runs the tests; googletest takes ownership of the
// environment.
const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new EditorDatabase);

} // namespace

// Gives the reason only to a caller that passes a place to put it.
bool EditorDatabaseReady(QString* why)
{
    if (why != nullptr)
        *why = EditorDatabase::sWhy;
    return EditorDatabase::sReady;
}

// Dereferences the world without checking, so it may only be called between the environment's
// SetUp and TearDown.
ReportRecorder& Reports() { return EditorDatabase::sWorld->Reports(); }
