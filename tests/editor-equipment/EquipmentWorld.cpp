/*
 * Sets up the world the equipment tests run in and builds, from that world, the records and
 * characters the tests act on. Start copies the bundled database into the stage and opens it, and
 * Stop ends the TestWorld. GuidOf, the list lookups and the character builders all read that open
 * database or the staged documents, so they are only meaningful between Start and Stop. Each
 * builder hands back a new character that the caller holds.
 */
#include "tests/editor-equipment/EquipmentWorld.h"

#include "tests/common/TestWorld.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenItem.h"
#include "core/character/DChosenSpeed.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/odbc/Odbc.h"
#include "core/records/DItemInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHandBook.h"

#include <memory>

namespace eworld {
namespace {

QString Stage() { return TestWorld::Stage(); }

// Walks the whole preloaded list of the given type and keeps the first record whose name matches
// exactly. The list is initialised before the first NextObjectInList call. The walk runs on to the
// end of the list even after a match; null comes back when no record matches.
DItemInfo* FindInList(int listType, const QString& name)
{
    DDatabase::InitializeListOfType(listType);
    FCObject* object = nullptr;
    DItemInfo* found = nullptr;
    while (DDatabase::NextObjectInList(listType, &object))
        if (auto* record = dynamic_cast<DItemInfo*>(object);
            record != nullptr && found == nullptr && QString(record->GetItemName()) == name)
            found = record;
    return found;
}

} // namespace

bool Start(QString* why)
{
    TestWorld& world = TestWorld::Begin();
    world.SetAppPath(Stage());
    // The copy must succeed before Open is tried. The && stops at the first failure, and that
    // step's reason is left in why.
    return world.CopyBundledDatabase(why) && world.Open(why);
}

void Stop() { TestWorld::End(); }

ReportRecorder& Reports() { return TestWorld::Current().Reports(); }

QUuid GuidOf(const QString& table, const QString& name)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    // With no open connection there is nothing to query, so a null GUID comes back, just as it
    // does when no row has that name.
    if (connection == nullptr)
        return {};
    std::unique_ptr<odbc::PreparedStatement> statement(
        connection->prepareStatement(QStringLiteral("SELECT Guid FROM [%1] WHERE Name = ?").arg(table)));
    statement->setString(1, name);
    odbc::ResultSet* rows = statement->executeQuery();
    return rows->next() ? rows->getGUID(1) : QUuid();
}

DItemInfo* Weapon(const QString& name) { return FindInList(3, name); }
DItemInfo* Armor(const QString& name) { return FindInList(4, name); }
DItemInfo* Shield(const QString& name) { return FindInList(5, name); }

DCharacter* MakeFighter(int gold)
{
    auto* c = new DCharacter;
    DFileObject race;
    race.SetObjectType(kObjectTypeRace);
    race.SetObjectSet(kSetCore);
    race.SetRelativeFilePath(FCString(QStringLiteral("Human.rac")));
    c->SetRaceFileObject(&race);
    // The race is set only when its document loads; otherwise the character keeps just the race
    // file reference set above.
    if (const FCRef<DRace> loaded{DRace::CreateFromFile(FCString(Stage() + QStringLiteral("/Core/Races/Human.rac")), false)})
        c->SetRace(loaded.get());
    const QUuid fighter = GuidOf(QStringLiteral("info Class"), QStringLiteral("Fighter"));
    // When AddClass gives back null, no class level is set, but the history, character level and
    // active class are still set below.
    if (DCharacterClass* added = c->AddClass(fighter))
        added->SetLevel(1);
    c->AddHistory(fighter, 1);
    c->SetCharacterLevel(1);
    c->SetActiveClassId(fighter);
    const int scores[6] = {16, 12, 14, 10, 13, 8};
    for (int i = 0; i < 6; ++i)
        c->SetAbilityStatBase(i, scores[i]);
    c->SetAlignmentId(9);
    FCRef<DChosenSpeed> speed(new DChosenSpeed);
    c->GetSpeedArray().Add(speed.get());
    c->SetCurrencyAmount(kCoinGold, gold);
    return c;
}

// Unlike MakeFighter, the race document comes from the object manager and the handbook sets the
// character up. The first level goes through CharacterSetup with true, and each further level adds
// one history entry and goes through it with false. For level 3, the loop runs for 2 and 3.
DCharacter* MakeCharacter(const QString& race, const QString& className, int gold, int level)
{
    DFileObject* document = DObjectManager::FindObject(kObjectSetRaces, FCString(race), kSetCore);
    const QUuid classGuid = GuidOf(QStringLiteral("info Class"), className);
    if (document == nullptr || classGuid.isNull())
        return nullptr;
    auto* c = new DCharacter;
    DHandBook::SetupCharacterWithRace(c, document);
    c->AddHistory(classGuid, 1.0f);
    DHandBook::CharacterSetup(c, true);
    for (int next = 2; next <= level; ++next) {
        c->AddHistory(classGuid, 1.0f);
        DHandBook::CharacterSetup(c, false);
    }
    c->SetCurrencyAmount(kCoinGold, gold);
    return c;
}

DCharacter* LoadMonster(const QString& name)
{
    const QString path = Stage() + QStringLiteral("/Core/Monsters/Fauna Register/") + name + QStringLiteral(".mon");
    return DCharacter::CreateFromFile(FCString(path), false, nullptr);
}

DChosenItem* Give(DCharacter* character, DItemInfo* record)
{
    return DHandBook::AddItemWithInfoToCharacter(character, record, 0, kSizeNone, true, true);
}

} // namespace eworld
