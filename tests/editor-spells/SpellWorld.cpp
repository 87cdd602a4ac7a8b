/*
 * Stages a copy of the bundled rules database for the spell page tests and offers helpers over its
 * open connection. Start begins a TestWorld, copies and opens the database and reloads the feat
 * map. It then inserts two spell rows filed under the two combat-mode schools, and Stop ends the
 * world. Run and Value send SQL through DDatabase's connection and turn any exception into a
 * warning plus false or an empty string. MakeHuman builds a human of a named class level by level,
 * so every helper here needs Start to have succeeded first.
 */
#include "tests/editor-spells/SpellWorld.h"

#include "System/FCGuid.h"
#include "tests/common/TestWorld.h"
#include "core/character/DCharacter.h"
#include "core/database/DDatabase.h"
#include "core/documents/DObjectManager.h"
#include "core/odbc/Odbc.h"
#include "core/records/DRulesGuids.h"
#include "core/records/Feat.h"
#include "core/rules/DHandBook.h"

#include <memory>

namespace spellworld {

QUuid kMindThrust = QUuid::fromString(QStringLiteral("{5be11000-0000-4000-8000-000000000001}"));
QUuid kThoughtShield = QUuid::fromString(QStringLiteral("{5be11000-0000-4000-8000-000000000002}"));

// Gives false instead of throwing, so callers can test it in an if; the unique_ptr frees the
// statement whether or not executeUpdate throws.
bool Run(const QString& sql)
{
    try {
        std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
        statement->executeUpdate(sql);
        return true;
    } catch (const std::exception& error) {
        qWarning("%s: %s", qPrintable(sql), error.what());
        return false;
    }
}

// Reads only the first column of the first row: a query with no rows and a query that throws both
// come back as an empty QString.
QString Value(const QString& sql)
{
    try {
        std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
        odbc::ResultSet* rows = statement->executeQuery(sql);
        return rows->next() ? rows->getString(1) : QString();
    } catch (const std::exception& error) {
        qWarning("%s: %s", qPrintable(sql), error.what());
        return QString();
    }
}

// The name is put inside the quotes of the SQL text as given; with no matching row Value yields an
// empty string, which QUuid::fromString turns into a null QUuid.
QUuid GuidOf(const char* table, const char* name)
{
    return QUuid::fromString(
        Value(QStringLiteral("SELECT Guid FROM %1 WHERE Name='%2'").arg(QLatin1String(table), QLatin1String(name))));
}

bool Start(QString* why)
{
    TestWorld& world = TestWorld::Begin();
    world.SetAppPath(TestWorld::Stage());
    // Open runs only if the copy succeeded; either failure leaves its reason in *why and Start
    // stops there.
    if (!world.CopyBundledDatabase(why) || !world.Open(why))
        return false;
    Feat::reloadMap();
    // The classic psionic rules know combat modes; the bundled powers are of the revised rules.
    bool added = Run(QStringLiteral("INSERT INTO [info Spell] (Guid, Name, SchoolId) VALUES (%1, 'Mind Thrust', %2), "
                                    "(%3, 'Thought Shield', %4)")
                         .arg(toODBCString(kMindThrust), toODBCString(kPsionicAttackMode), toODBCString(kThoughtShield),
                              toODBCString(kPsionicDefenseMode)));
    // A failed insert still leaves the world begun, so the caller's Stop is what ends it.
    if (!added) {
        *why = QStringLiteral("the combat modes could not be added");
        return false;
    }
    return true;
}

void Stop() { TestWorld::End(); }

ReportRecorder& Reports() { return TestWorld::Current().Reports(); }

// Each level adds one history entry of the class at weight 1.0 and runs CharacterSetup, with true
// only on the first pass; for level 3 that is three entries and three set-ups, with the six scores
// written once, straight after the first set-up.
DCharacter* MakeHuman(const char* className, int level, const int (&scores)[6])
{
    const QUuid classGuid = GuidOf("[info Class]", className);
    auto* character = new DCharacter;
    DHandBook::SetupCharacterWithRace(character, DObjectManager::FindObject(kObjectSetRaces, FCString("Human"), kSetCore));
    for (int next = 1; next <= level; ++next) {
        character->AddHistory(classGuid, 1.0f);
        DHandBook::CharacterSetup(character, next == 1);
        // The first set-up gives the race's abilities; the scores are rolled after it, as in New Character.
        if (next == 1)
            for (int ability = 0; ability < 6; ++ability)
                character->SetAbilityStatBase(ability, scores[ability]);
    }
    character->SetAlignmentId(9);
    // The window's class box makes the first class active.
    character->SetActiveClassId(classGuid);
    return character;
}

} // namespace spellworld
