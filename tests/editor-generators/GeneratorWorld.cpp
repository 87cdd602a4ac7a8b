/*
 * Builds the world the generator tests run in. It holds a database with a small set of rules rows,
 * plus race, fighter and monster documents, style sheets and random tables, all written below the
 * world's app path. Start must run first, because every other helper reads TestWorld::Current().
 * Start fills the database, writes the documents and sheets, and opens the world; only after that
 * does it save the tables, each checked through DObjectManager. SetMaxCharacterLevel rewrites one
 * database value and reopens the world, and SaveTableChain and LoadTable serve tests that need
 * tables pointing at tables.
 */
#include "tests/editor-generators/GeneratorWorld.h"

#include "tests/common/TestWorld.h"
#include "tests/common/SqlText.h"
#include "core/character/DCharHistory.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DTable.h"
#include "core/documents/DTableItem.h"
#include "core/odbc/Odbc.h"
#include "core/rules/DHandBook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace gworld {
namespace {


// Returns one INSERT statement per line, joined by line feeds, for BuildDatabase to run. The set
// and class ids are filled in with arg from the k constants.
QString RowsSql()
{
    QString sql;
    auto add = [&sql](const QString& line) { sql += line + QLatin1Char('\n'); };
    add(QStringLiteral("INSERT INTO [types Set] ([Guid], [Name], [Title], [Load], [BaseDir], [Dir]) VALUES"
                       " (%1, 'Core Rules', 'Core', 1, 'Core', '');")
            .arg(Q(kSetCore)));
    // Row 2 of [Valtor Internal] holds the maximum character level, 20 here. SetMaxCharacterLevel
    // rewrites this same row and checks that DDatabase::GetMaxCharacterLevel reads it back.
    add(QStringLiteral("INSERT INTO [Valtor Internal] ([Id], [LData]) VALUES (2, 20);"));
    add(QStringLiteral("INSERT INTO [types Gender] ([Id], [Name]) VALUES (0, 'Male'), (1, 'Female');"));
    add(QStringLiteral("INSERT INTO [types Abilities] ([Id], [Name]) VALUES (-1, 'None'), (0, 'Strength'),"
                       " (1, 'Dexterity'), (2, 'Constitution'), (3, 'Intelligence'), (4, 'Wisdom'), (5, 'Charisma');"));
    // Out of sort order on purpose: the box lists them by SortNum.
    add(QStringLiteral("INSERT INTO [info Alignment] (ID, SORTNUM, NAME, ShortName) VALUES (18, 9, 'Chaotic Evil', 'CE'),"
                       " (9, 1, 'Lawful Good', 'LG'), (12, 2, 'Neutral Good', 'NG'), (4, 5, 'Neutral', 'N'),"
                       " (0, 0, 'Any', 'Any');"));
    // SaveRace gives every race size id 4, which is Medium in this table.
    add(QStringLiteral("INSERT INTO [info Size] (ID, NAME) VALUES (3, 'Small'), (4, 'Medium'), (5, 'Large'),"
                       " (6, 'Huge');"));
    // ClassType 1 marks the two playable classes. ClassType 2 marks Humanoid, Giant, Dragon and
    // Magical Beast, the race classes that SaveRace and SaveMonster pass in.
    add(QStringLiteral("INSERT INTO [info Class] (Guid, Name, ShortName, ClassType, DieId, HIFORT, HIREF, HIWILL) VALUES"
                       " (%1, 'Fighter', 'Ftr', 1, 10, 1, 0, 0), (%2, 'Wizard', 'Wiz', 1, 4, 0, 0, 1),"
                       " (%3, 'Humanoid', 'Hum', 2, 8, 0, 1, 0), (%4, 'Giant', 'Gnt', 2, 8, 1, 0, 0),"
                       " (%5, 'Dragon', 'Drg', 2, 12, 1, 1, 1), (%6, 'Magical Beast', 'MB', 2, 10, 1, 1, 0);")
            .arg(Q(kFighter), Q(kWizard), Q(kHumanoid), Q(kGiant), Q(kDragon), Q(kBeast)));
    // Chaotic evil bars the fighter, so such a fighter's levels become ex-class levels.
    add(QStringLiteral("INSERT INTO [info Class Restrictions] ([Id], [Type], [AlignmentId]) VALUES (%1, 4, 18);")
            .arg(Q(kFighter)));
    // A hoard's list groups its rows and values them in gold.
    add(QStringLiteral("INSERT INTO [info Coin] ([Id], [Name], [ShortName], [CopperEx], [SilverEx], [GoldEx],"
                       " [PlatinumEx]) VALUES (0, 'Copper', 'cp', 1, 0.1, 0.01, 0.001),"
                       " (1, 'Silver', 'sp', 10, 1, 0.1, 0.01), (2, 'Gold', 'gp', 100, 10, 1, 0.1),"
                       " (3, 'Platinum', 'pp', 1000, 100, 10, 1);"));
    add(QStringLiteral("INSERT INTO [types Treasure Groups] ([Id], [Name]) VALUES (0, 'None'), (1, 'Art Objects'),"
                       " (2, 'Coins'), (3, 'Gems'), (4, 'Mundane Items'), (5, 'Magic Items');"));
    return sql;
}

// Writes a Medium race document to Core/Races/<name>.rac and returns whether the save succeeded.
// Hit dice are floats, so fractional counts such as the Half-Giant's 2.5 are kept; maxHitDice is 0
// for most races and 10 or 18 for the dragon and the wolf.
bool SaveRace(const QString& name, const QUuid& raceClass, float hitDice, float maxHitDice, int adjustment)
{
    FCRef<DRace> race(new DRace);
    race->SetRaceName(FCString(name));
    race->SetRaceClassGuid(raceClass);
    race->SetHitDieCount(hitDice);
    race->SetMaxHitDieCount(maxHitDice);
    race->SetLevelAdjustment(adjustment);
    race->SetSizeId(4);
    const bool saved = race->SaveToFile(
        FCString(TestWorld::Current().AppPath() + QStringLiteral("/Core/Races/") + name + QStringLiteral(".rac")));
    return saved;
}

// Returns a new character, which both callers take into an FCRef. Its race file object points at
// raceName.rac in the core set. The race itself is attached only when that file loads, so the
// Nowhere race of Lost Thing leaves the character without one.
DCharacter* NewCreature(const QString& raceName, bool monster)
{
    auto* c = new DCharacter;
    DFileObject race;
    race.SetObjectType(kObjectTypeRace);
    race.SetObjectSet(kSetCore);
    race.SetRelativeFilePath(FCString(raceName + QStringLiteral(".rac")));
    c->SetRaceFileObject(&race);
    if (const FCRef<DRace> loaded{DRace::CreateFromFile(
            FCString(TestWorld::Current().AppPath() + QStringLiteral("/Core/Races/") + raceName + QStringLiteral(".rac")),
            false)})
        c->SetRace(loaded.get());
    if (monster)
        c->AddInfoFlag(DCharacter::kInfoMonster);
    // Every creature written here gets the same six base scores, by ability index 0 to 5.
    const int scores[6] = {14, 12, 13, 10, 11, 9};
    for (int i = 0; i < 6; ++i)
        c->SetAbilityStatBase(i, scores[i]);
    return c;
}

bool SaveFighter(int level)
{
    const QString name = QStringLiteral("Human, Fighter, %1 Level").arg(QString(DHandBook::BuildLevelString(level)));
    FCRef<DCharacter> c(NewCreature(QStringLiteral("Human"), false));
    c->SetCharacterName(FCString(name));
    // Id 9 is Lawful Good in the [info Alignment] rows.
    c->SetAlignmentId(9);
    // As the rules engine makes a human: the racial entry first, every entry applied.
    DCharHistory* racial = c->AddHistory(kHumanoid, 1.0f);
    racial->AddHistoryFlag(DCharHistory::kFlagRacialHitDice | DCharHistory::kFlagApplied);
    // The class level is set only when AddClass returns an entry.
    if (DCharacterClass* added = c->AddClass(kFighter))
        added->SetLevel(float(level));
    // Adds one applied history entry per fighter level after the racial one, so a level 16 fighter
    // holds 17 entries.
    for (int i = 0; i < level; ++i)
        c->AddHistory(kFighter, 1.0f)->AddHistoryFlag(DCharHistory::kFlagApplied);
    c->SetCharacterLevel(float(level));
    c->SetActiveClassId(kFighter);
    const bool saved = c->SaveToFile(
        FCString(TestWorld::Current().AppPath() + QStringLiteral("/Core/Characters/") + name + QStringLiteral(".chr")));
    return saved;
}

// Writes Core/Monsters/<fileName>.mon, flagged as a monster. It carries a single racial, applied
// history entry of hitDice, and its race class and character level are both set to that count.
// Several files may share one race, as Goblin and Goblin, Chief do.
bool SaveMonster(const QString& fileName, const QString& raceName, const QUuid& raceClass, float hitDice)
{
    FCRef<DCharacter> c(NewCreature(raceName, true));
    c->SetCharacterName(FCString(fileName));
    DCharHistory* racial = c->AddHistory(raceClass, hitDice);
    racial->AddHistoryFlag(DCharHistory::kFlagRacialHitDice | DCharHistory::kFlagApplied);
    if (DCharacterClass* added = c->AddClass(raceClass))
        added->SetLevel(hitDice);
    c->SetCharacterLevel(hitDice);
    const bool saved = c->SaveToFile(
        FCString(TestWorld::Current().AppPath() + QStringLiteral("/Core/Monsters/") + fileName + QStringLiteral(".mon")));
    return saved;
}

// Creates the parent folders, then returns true only if the file opens for writing and every byte
// is written.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Each entry in brackets with its number, a tab and a line feed after it, so a test sees the
// entries, their counts and what the panel drops.
const char* const kGeneratedSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="text" encoding="UTF-8"/>
<xsl:template match="/"><xsl:for-each select="generated/*">[<xsl:value-of select="name"/> x<xsl:value-of select="number"/>]&#9;&lt;br/&gt;&#10;</xsl:for-each></xsl:template>
</xsl:stylesheet>
)";

// Start replaces KIND with Character or Monster. The output is then, for example, "Character <b>"
// followed by the name child of the document's root element and "</b>".
const char* const kBlockSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="text" encoding="UTF-8"/>
<xsl:template match="/">KIND &lt;b&gt;<xsl:value-of select="/*/name"/>&lt;/b&gt;</xsl:template>
</xsl:stylesheet>
)";

} // namespace

// On any failure, returns false with why set, either by the world call that failed or by the
// message given here. Steps already done are not undone.
bool Start(QString* why)
{
    TestWorld& world = TestWorld::Begin();
    if (!world.BuildDatabase(RowsSql(), why))
        return false;
    const QString app = world.AppPath();
    // Intermediate files and the generator's records go below the world, not the user's cache.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(world.Root() + QStringLiteral("/cache")));
    // Core and User folders alike, for races, characters, monsters, tables and treasure.
    world.MakeFolders({"Core/Races", "Core/Characters", "Core/Monsters", "Core/Table", "Core/Treasure", "User/Characters",
                       "User/Monsters", "User/Races", "User/Table", "User/Treasure"});

    // The && chain stops at the first failed save. The Ogre is the only race with a level
    // adjustment (2), and it has 2 Giant hit dice.
    const bool races = SaveRace(QStringLiteral("Human"), kHumanoid, 1, 0, 0) &&
                       SaveRace(QStringLiteral("Elf"), kHumanoid, 1, 0, 0) && SaveRace(QStringLiteral("Ogre"), kGiant, 2, 0, 2) &&
                       SaveRace(QStringLiteral("Half-Giant"), kGiant, 2.5f, 0, 0) &&
                       SaveRace(QStringLiteral("Goblin"), kHumanoid, 1, 0, 0) &&
                       SaveRace(QStringLiteral("Black Dragon"), kDragon, 2.5f, 10, 0) &&
                       SaveRace(QStringLiteral("Winter Wolf"), kBeast, 6, 18, 0);
    // Not a race document at all: found by name, but it does not load.
    const bool broken = WriteFile(app + QStringLiteral("/Core/Races/Broken.rac"), QByteArray("not a race"));
    if (!races || !broken) {
        *why = QStringLiteral("the race documents could not be written");
        return false;
    }
    // Fighters at levels 1, 16, 17 and 20, against the maximum level of 20 set in RowsSql.
    for (int level : {1, 16, 17, 20})
        if (!SaveFighter(level)) {
            *why = QStringLiteral("the fighters could not be written");
            return false;
        }
    const bool monsters = SaveMonster(QStringLiteral("Goblin"), QStringLiteral("Goblin"), kHumanoid, 1) &&
                          SaveMonster(QStringLiteral("Goblin, Chief"), QStringLiteral("Goblin"), kHumanoid, 1) &&
                          SaveMonster(QStringLiteral("Dragon, Black, Adult"), QStringLiteral("Black Dragon"), kDragon, 2.5f) &&
                          SaveMonster(QStringLiteral("Dragon, Black, Young"), QStringLiteral("Black Dragon"), kDragon, 2.5f) &&
                          SaveMonster(QStringLiteral("Winter Wolf"), QStringLiteral("Winter Wolf"), kBeast, 6) &&
                          // Its race document does not exist.
                          SaveMonster(QStringLiteral("Lost Thing"), QStringLiteral("Nowhere"), kBeast, 3);
    if (!monsters) {
        *why = QStringLiteral("the monsters could not be written");
        return false;
    }
    // The character sheet is named Generated with no extension, while both stat block sheets end
    // in .xsl.
    if (!WriteFile(app + QStringLiteral("/xml/Character/Generated"), kGeneratedSheet) ||
        !WriteFile(app + QStringLiteral("/xml/Character/Stat Block.xsl"), QByteArray(kBlockSheet).replace("KIND", "Character")) ||
        !WriteFile(app + QStringLiteral("/xml/Monster/Stat Block.xsl"), QByteArray(kBlockSheet).replace("KIND", "Monster"))) {
        *why = QStringLiteral("the style sheets could not be written");
        return false;
    }
    // Pictures are taken in the program's own skins and with its button pictures.
    if (QFileInfo(TestWorld::Stage() + QStringLiteral("/Art")).isDir() && !world.CopyStaged({"Art"}, why))
        return false;
    // The tables are saved only after this Open.
    if (!world.Open(why))
        return false;

    // Each table has die 1 and one row covering 1 to 1, so a roll can only return that row's text;
    // for example, Random NPC, Class - Good always yields Fighter.
    const bool tables =
        SaveTable(QStringLiteral("Random NPC, Alignment"), 1, 0, {{1, 1, QStringLiteral("Good")}}) &&
        SaveTable(QStringLiteral("Random NPC, Alignment - Good"), 1, 0, {{1, 1, QStringLiteral("Lawful Good")}}) &&
        SaveTable(QStringLiteral("Random NPC, Class - Good"), 1, 0, {{1, 1, QStringLiteral("Fighter")}}) &&
        SaveTable(QStringLiteral("Random NPC, Race, Good - Fighter"), 1, 0, {{1, 1, QStringLiteral("Elf")}});
    if (!tables) {
        *why = QStringLiteral("the tables could not be written");
        return false;
    }
    return true;
}

void Stop() { TestWorld::End(); }

QString AppPath() { return TestWorld::Current().AppPath(); }

QString DatabasePath() { return TestWorld::Current().DatabasePath(); }

ReportRecorder& Reports() { return TestWorld::Current().Reports(); }

// Writes the new LData straight into the database file and reopens the world. It returns true only
// if the reopen succeeds and GetMaxCharacterLevel then equals level; for example, 30 sets LData to
// 30.
bool SetMaxCharacterLevel(int level)
{
    if (!TestDatabase::Build(DatabasePath(), QStringLiteral("UPDATE [Valtor Internal] SET [LData]=%1 WHERE [Id]=2;").arg(level)))
        return false;
    return TestWorld::Current().Reopen() && DDatabase::GetMaxCharacterLevel() == level;
}

// Saves a table rolling once on die plus modifier, with one range row per Row that yields its
// text, to Core/Table/<name>.tbl. HandleTableSave runs only after a successful save, and the
// result is true only if FindObject then finds the table by name.
bool SaveTable(const QString& name, int die, int modifier, const QList<Row>& rows)
{
    FCRef<DTable> table(new DTable);
    table->setCount(1);
    table->setDie(die);
    table->setModifier(modifier);
    for (const Row& row : rows) {
        FCRef<DTableItem> item(new DTableItem);
        item->setResult(kTableResultRange);
        item->setResultData(row.from, row.to);
        item->setGenerate(kTableGenerateText);
        item->setGenerateData(nullptr, FCString(row.text));
        table->AddItem(item.get());
    }
    const QString path = AppPath() + QStringLiteral("/Core/Table/") + name + QStringLiteral(".tbl");
    const bool saved = table->SaveToFile(FCString(path));
    if (saved)
        DObjectManager::HandleTableSave(FCString(path));
    return saved && DObjectManager::FindObject(kObjectSetTables, FCString(name), QUuid()) != nullptr;
}

// Writes tables named "<prefix> 1" to "<prefix> <count>", each with one value row for 1 to 1. Each
// table points at the next, and the last yields text. For prefix Chain and count 3, Chain 1 points
// to Chain 2.tbl, Chain 2 to Chain 3.tbl, and Chain 3 yields text. They are saved from the last
// down to the first, so each target file already exists when the table pointing at it is saved.
bool SaveTableChain(const QString& prefix, int count, const QString& text)
{
    for (int i = count; i >= 1; --i) {
        const QString name = QStringLiteral("%1 %2").arg(prefix).arg(i);
        FCRef<DTable> table(new DTable);
        FCRef<DTableItem> item(new DTableItem);
        item->setResult(kTableResultValue);
        item->setResultData(1, 1);
        // Only the last table in the chain yields text.
        if (i == count) {
            item->setGenerate(kTableGenerateText);
            item->setGenerateData(nullptr, FCString(text));
        } else {
            DFileObject next;
            next.SetObjectType(kObjectTypeTable);
            next.SetObjectSet(kSetCore);
            next.SetRelativeFilePath(FCString(QStringLiteral("%1 %2.tbl").arg(prefix).arg(i + 1)));
            item->setGenerate(kTableGenerateTable);
            item->setGenerateData(&next, FCString());
        }
        table->AddItem(item.get());
        const QString path = AppPath() + QStringLiteral("/Core/Table/") + name + QStringLiteral(".tbl");
        const bool saved = table->SaveToFile(FCString(path));
        // Stops at the first failed save, leaving the tables already written in place; a count of
        // 0 writes nothing and returns true.
        if (!saved)
            return false;
        DObjectManager::HandleTableSave(FCString(path));
    }
    return true;
}

// Reads Core/Table/<name>.tbl and returns whatever CreateFromFile returns for it.
DTable* LoadTable(const QString& name)
{
    return DTable::CreateFromFile(FCString(AppPath() + QStringLiteral("/Core/Table/") + name + QStringLiteral(".tbl")));
}

} // namespace gworld
