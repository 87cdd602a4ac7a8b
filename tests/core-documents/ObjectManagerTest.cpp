/*
 * Tests the object manager against a temporary installation folder: at startup it scans each
 * kind's folder in every loaded set and lists the files as entries of per-kind sets, and the tests
 * cover lookups by name, path and set, folder building, walks over the sets, the save handlers
 * that add or refresh entries, and the table roller's limits on depth, table rolls and treasure
 * runs. The suite builds the folder and a rules database with three set rows and one coin row,
 * then starts the database and the manager once, because the manager scans only once per process.
 * The listings taken right after startup are kept in statics, since later tests add files and
 * entries to the live sets.
 */
#include "tests/core-documents/DocumentTestSupport.h"

#include "System/DOptions.h"
#include "tests/common/GemChest.h"
#include "System/FCObject.h"
#include "tests/common/ReportRecorder.h"
#include "tests/common/TestDatabase.h"
#include "core/database/DDatabase.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DTable.h"
#include "core/documents/DTableItem.h"
#include "core/documents/DTableRoller.h"
#include "core/documents/DTreasure.h"
#include "core/records/DRulesGuids.h"

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <vector>

namespace object_manager_test {

namespace {

// Three source sets: the core set, a loaded module set in its own folders, and a set that
// is not loaded, whose folders lie inside the core set's.
const QUuid kSetExtra = QUuid::fromString(QStringLiteral("{11111111-0000-4000-8000-000000000001}"));
// Not loaded, and its folders lie inside the core set's, so files there must not be listed under
// the core set.
const QUuid kSetOff = QUuid::fromString(QStringLiteral("{eeeeeeee-0000-4000-8000-000000000001}"));

QString SetRows()
{
    // Extra's base folder is Modules, so its race folder is Modules/Races/Extra rather than a
    // folder inside Core.
    return QStringLiteral("INSERT INTO [types Set] ([Guid], [Name], [Title], [Load], [BaseDir], [Dir]) VALUES\n"
                          " ('{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 'Core Rules', 'Core', 1, 'Core', ''),\n"
                          " ('{11111111-0000-4000-8000-000000000001}', 'Extra', 'Extra', 1, 'Modules', 'Extra'),\n"
                          " ('{eeeeeeee-0000-4000-8000-000000000001}', 'Off', 'Off', 0, 'Core', 'Off');\n"
                          // Every treasure generation at level 1 gives exactly 10 coins of the first kind.
                          "INSERT INTO [Table 7-4 Treasure Coins] ([Level], [Min], [Max], [DieCount], [DieType], [CoinCount],"
                          " [CoinType]) VALUES (1, 1, 100, 1, 1, 10, 0);\n");
}

// Short labels for listings and failure messages; any other set falls back to its GUID text.
QString SetName(const QUuid& set)
{
    if (set == kSetCore)
        return QStringLiteral("Core");
    if (set == kSetExtra)
        return QStringLiteral("Extra");
    if (set == kSetOff)
        return QStringLiteral("Off");
    return set.toString();
}

// A row yielding another table, named as a document would store it.
DTableItem* TableRow(const QUuid& set, const QString& path, int count)
{
    auto* row = new DTableItem;
    row->setResultData(1, 0);
    row->setCountData(count, 0, 0, 1);
    row->setGenerate(kTableGenerateTable);
    DFileObject file;
    file.SetObjectType(kObjectTypeTable);
    file.SetObjectSet(set);
    file.SetRelativeFilePath(path);
    row->setFileObject(&file);
    return row;
}

DTableItem* TextRow(const QString& text, int count)
{
    // A row that yields its text count times when the table is rolled.
    auto* row = new DTableItem;
    row->setResultData(1, 0);
    row->setCountData(count, 0, 0, 1);
    row->setGenerate(kTableGenerateText);
    row->setGenerateData(nullptr, FCString(text));
    return row;
}

// Makes the target folder before saving, so tables can go into set folders that do not exist yet.
bool SaveTable(const QString& path, const QList<DTableItem*>& rows)
{
    DTable table;
    for (DTableItem* row : rows) {
        // The FCRef releases its hold at the end of each pass, so after the loop only the table
        // keeps the row.
        const FCRef<DTableItem> held(row);
        table.AddItem(row);
    }
    QDir().mkpath(QFileInfo(path).path());
    return table.SaveToFile(path);
}

// Walks the set in its own order and writes each entry as set label, a colon and its relative
// path; an entry that is not a file object shows as ?.
template <class Object> QStringList Listing(FCPointerSet<Object>& set)
{
    QStringList entries;
    typename FCPointerSet<Object>::Cursor cursor;
    set.InitializeIterator(cursor);
    Object* object = nullptr;
    while (set.NextObject(object, cursor)) {
        auto* file = dynamic_cast<DFileObject*>(object);
        entries.append(file != nullptr ? SetName(file->GetObjectSet()) + QLatin1Char(':') + file->GetRelativeFilePath()
                                       : QStringLiteral("?"));
    }
    return entries;
}

// Counts the progress callbacks made by DObjectManager::StartUp; it is zeroed just before startup
// so the total belongs to that startup alone.
int gProgress = 0;
void CountProgress() { ++gProgress; }

struct Output
{
    QString text;
    qint64 count;
    // The defaulted comparison lets whole lists of outputs be compared by both text and count.
    bool operator==(const Output&) const = default;
};

QList<Output> Outputs(const DTableRollResult& result)
{
    QList<Output> outputs;
    for (const DTableRollResult::Entry& entry : result.Entries())
        outputs.append({entry.name, entry.count});
    return outputs;
}

// The table generator's roll: the entries' names and counts.
QList<Output> Roll(DTable& table)
{
    DTableRollResult result;
    DTableRoller().Roll(&table, result);
    return Outputs(result);
}

// A treasure row generating count times at level 1, from no document.
DTableItem* TreasureRow(int count)
{
    auto* row = new DTableItem;
    row->setResultData(1, 0);
    row->setCountData(count, 0, 0, 1);
    row->setGenerate(kTableGenerateTreasure);
    row->setMiscData(1, nullptr, 0, FCString());
    return row;
}

// One installation folder and rules database for the whole suite: the object manager
// scans once per process.
class ObjectManager : public ::testing::Test
{
protected:
    // Files hold junk bytes because startup only lists them; the directory named Folder.rac,
    // notes.txt and the files under Off check that directories, other extensions and the unloaded
    // set's folders are left out. Outer.tbl names Inner three ways, a missing table and Inner in
    // the Extra set, and Loop names itself.
    static void SetUpTestSuite()
    {
        sRoot = std::make_unique<QTemporaryDir>();
        sApp = sRoot->filePath(QStringLiteral("app"));
        // ASSERT_TRUE inside the lambda only returns from the lambda, so a failed write is
        // recorded but the setup goes on.
        const auto touch = [](const QString& relative) {
            ASSERT_TRUE(doctest::WriteBytes(sApp + QLatin1Char('/') + relative, QByteArray("not a document")));
        };
        touch(QStringLiteral("Core/Races/Elf.rac"));
        touch(QStringLiteral("Core/Races/ORC.RAC"));
        touch(QStringLiteral("Core/Races/Sub/Deep.rac"));
        touch(QStringLiteral("Core/Races/notes.txt"));
        QDir().mkpath(sApp + QStringLiteral("/Core/Races/Folder.rac"));
        touch(QStringLiteral("Core/Races/Off/Hidden.rac"));
        touch(QStringLiteral("Core/Characters/Kara.chr"));
        touch(QStringLiteral("Core/Monsters/Goblin.mon"));
        touch(QStringLiteral("Core/Monsters/Off/Ghost.mon"));
        touch(QStringLiteral("Core/Treasure/Hoard.trs"));
        touch(QStringLiteral("Core/Table/Broken.tbl"));
        touch(QStringLiteral("Core/Table/Off/Secret.tbl"));
        touch(QStringLiteral("Modules/Races/Extra/Elf.rac"));
        ASSERT_TRUE(SaveTable(sApp + QStringLiteral("/Core/Table/Inner.tbl"), {TextRow(QStringLiteral("inner"), 3)}));
        ASSERT_TRUE(SaveTable(sApp + QStringLiteral("/Core/Table/Outer.tbl"),
                              {TableRow(kSetCore, QStringLiteral("Inner.tbl"), 2),
                               TableRow(kSetCore, QStringLiteral("C:\\Tables\\INNER.tbl"), 1),
                               TableRow(kSetCore, QStringLiteral("Missing.tbl"), 5),
                               TableRow(kSetExtra, QStringLiteral("Inner.tbl"), 7), TextRow(QStringLiteral("outer"), 1)}));
        ASSERT_TRUE(SaveTable(sApp + QStringLiteral("/Modules/Table/Extra/Loop.tbl"),
                              {TableRow(kSetExtra, QStringLiteral("Loop"), 1), TextRow(QStringLiteral("x"), 1)}));

        sDatabase = std::make_unique<TestDatabase>(doctest::SchemaWith(SetRows()));
        ASSERT_TRUE(sDatabase->isValid()) << sDatabase->error().toStdString();
        FCClassInfo::InitializeClasses();
        // The app path and the database are both in place before DObjectManager::StartUp, whose
        // listings depend on the set folders.
        DOptions::SetAppPath(FCString(sApp));
        ASSERT_TRUE(DDatabase::StartUp(FCString(sDatabase->path()), nullptr));

        gProgress = 0;
        DObjectManager::StartUp(&CountProgress);
        sProgressAtStart = gProgress;
        sRaces = Listing(DObjectManager::GetRaceFileSet());
        sCharacters = Listing(DObjectManager::GetCharacterSet());
        sMonsters = Listing(DObjectManager::GetMonsterSet());
        sTreasure = Listing(DObjectManager::GetTreasureSet());
        sTables = Listing(DObjectManager::GetTableSet());
    }

    static void TearDownTestSuite()
    {
        DObjectManager::ShutDown();
        DDatabase::ShutDown();
        DOptions::SetAppPath(FCString());
        sDatabase.reset();
        sRoot.reset();
    }

    // The absolute path of a file under the installation folder, joined with a single slash.
    static QString app(const QString& relative) { return sApp + QLatin1Char('/') + relative; }

    static std::unique_ptr<QTemporaryDir> sRoot;
    static std::unique_ptr<TestDatabase> sDatabase;
    static QString sApp;
    static int sProgressAtStart;
    // Listings taken right after startup, before any test adds entries.
    static QStringList sRaces, sCharacters, sMonsters, sTreasure, sTables;
    ReportRecorder mReports;
};

std::unique_ptr<QTemporaryDir> ObjectManager::sRoot;
std::unique_ptr<TestDatabase> ObjectManager::sDatabase;
QString ObjectManager::sApp;
int ObjectManager::sProgressAtStart = 0;
QStringList ObjectManager::sRaces, ObjectManager::sCharacters, ObjectManager::sMonsters, ObjectManager::sTreasure,
    ObjectManager::sTables;

TEST_F(ObjectManager, StartUpListsTheFilesOfTheLoadedSetsEachUnderItsOwnSet)
{
    // In set order: kind, the set's GUID text (Extra's sorts first), the lower-cased path.
    EXPECT_EQ(sRaces, QStringList({QStringLiteral("Extra:Elf.rac"), QStringLiteral("Core:Elf.rac"),
                                   QStringLiteral("Core:ORC.RAC"), QStringLiteral("Core:Sub/Deep.rac")}));
    EXPECT_EQ(sCharacters, QStringList({QStringLiteral("Core:Kara.chr")}));
    EXPECT_EQ(sMonsters, QStringList({QStringLiteral("Core:Goblin.mon")}));
    EXPECT_EQ(sTreasure, QStringList({QStringLiteral("Core:Hoard.trs")}));
    EXPECT_EQ(sTables, QStringList({QStringLiteral("Extra:Loop.tbl"), QStringLiteral("Core:Broken.tbl"),
                                    QStringLiteral("Core:Inner.tbl"), QStringLiteral("Core:Outer.tbl")}));
    // Startup calls back 11 times for this folder and set layout.
    EXPECT_EQ(sProgressAtStart, 11);
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(ObjectManager, StartUpRunsOnceAndLeavesTablesUnloaded)
{
    const int progress = gProgress;
    const int tables = DObjectManager::GetTableSet().GetSize();
    // A second StartUp neither calls back nor changes the sets.
    DObjectManager::StartUp(&CountProgress);
    EXPECT_EQ(gProgress, progress);
    EXPECT_EQ(DObjectManager::GetTableSet().GetSize(), tables);

    DFileObject* inner = DObjectManager::FindObject(kObjectSetTables, FCString("Inner"), kSetCore);
    ASSERT_NE(inner, nullptr);
    EXPECT_NE(dynamic_cast<DTableFileObject*>(inner), nullptr);
    // Startup only lists table files: no table is loaded and no flags are set until a lookup asks
    // for one.
    EXPECT_EQ(inner->GetCoreObjectRaw(), nullptr);
    EXPECT_EQ(inner->GetFlags(), 0u);
    // A null set searches every set, so Hoard is found without naming one.
    DFileObject* hoard = DObjectManager::FindObject(kObjectSetTreasure, FCString("Hoard"), QUuid());
    ASSERT_NE(hoard, nullptr);
    EXPECT_EQ(hoard->GetCoreObjectRaw(), nullptr);
    EXPECT_NE(dynamic_cast<DMonsterFileObject*>(DObjectManager::FindObject(kObjectSetMonsters, FCString("goblin"), QUuid())),
              nullptr);
    EXPECT_NE(dynamic_cast<DRaceFileObject*>(DObjectManager::FindObject(kObjectSetRaces, FCString("Deep"), QUuid())), nullptr);
}

TEST_F(ObjectManager, FindsByNameOrPathWithoutRegardToCase)
{
    // With no set given, Elf resolves to Extra's entry, which comes first in the set order.
    DFileObject* extra = DObjectManager::FindObject(kObjectSetRaces, FCString("Elf"), QUuid());
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->GetObjectSet(), kSetExtra);
    // A name matches with or without its extension, in any letter case, and with any folder before
    // it, since only the file name is compared.
    for (const char* name : {"Elf.rac", "elf", "ELF.RAC", "/Some/Where/elf.RAC", "C:\\Some\\Where\\ELF.rac"})
        EXPECT_EQ(DObjectManager::FindObject(kObjectSetRaces, FCString(name), QUuid()), extra) << name;

    DFileObject* core = DObjectManager::FindObject(kObjectSetRaces, FCString("eLf"), kSetCore);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->GetObjectSet(), kSetCore);
    // A full path into the core set's race folder resolves too, even upper-cased as a whole.
    EXPECT_EQ(
        DObjectManager::FindObject(kObjectSetRaces, FCString(app(QStringLiteral("CORE/RACES/Elf.rac")).toUpper()), kSetCore),
        core);
    // The same file by its own path in another letter case is the same entry of the set.
    DFileObject probe;
    probe.SetObjectType(kObjectTypeRace);
    probe.SetObjectSet(kSetCore);
    probe.SetRelativeFilePath(QStringLiteral("eLF.rAC"));
    EXPECT_EQ(DObjectManager::GetRaceFileSet().Find(&probe), core);

    FCPointerArray<DFileObject> both;
    both.Add(core);
    // The array form returns 2 with Extra's entry before core's, and the core entry the array
    // already held appears only once.
    EXPECT_EQ(DObjectManager::FindObject(kObjectSetRaces, FCString("ELF"), both), 2);
    EXPECT_EQ(both.GetAt(0), extra);
    EXPECT_EQ(both.GetAt(1), core);

    EXPECT_NE(DObjectManager::FindObject(kObjectSetRaces, FCString("orc"), kSetCore), nullptr);
    // Orc lies only in the core set, so asking Extra gives nothing; Hidden lies under the unloaded
    // set's folder and was never listed.
    EXPECT_EQ(DObjectManager::FindObject(kObjectSetRaces, FCString("Orc"), kSetExtra), nullptr);
    EXPECT_EQ(DObjectManager::FindObject(kObjectSetRaces, FCString("Hidden"), QUuid()), nullptr);
    EXPECT_EQ(DObjectManager::FindObject(kObjectSetCharacters, FCString("KARA"), QUuid())->GetRelativeFilePath(),
              QStringLiteral("Kara.chr"));
    // 12 names no kind here, and a race name is not looked for among tables.
    EXPECT_EQ(DObjectManager::FindObject(12, FCString("Elf"), QUuid()), nullptr);
    EXPECT_EQ(DObjectManager::FindObject(kObjectSetTables, FCString("Elf"), QUuid()), nullptr);
}

TEST_F(ObjectManager, FoldersOfEachKindAndSet)
{
    EXPECT_EQ(DObjectManager::GetObjectPath(kObjectTypeRace, kSetExtra), app(QStringLiteral("Modules/Races/Extra/")));
    EXPECT_EQ(DObjectManager::GetObjectPath(kObjectTypeTable, kSetCore), app(QStringLiteral("Core/Table/")));
    // A set that is not loaded still gets a folder, built the same way as a loaded one.
    EXPECT_EQ(DObjectManager::GetObjectPath(kObjectTypeCharacter, kSetOff), app(QStringLiteral("Core/Characters/Off/")));
    EXPECT_EQ(DObjectManager::GetObjectPath(kObjectTypeMonster, kSetCore), app(QStringLiteral("Core/Monsters/")));
    EXPECT_EQ(DObjectManager::GetObjectPath(kObjectTypeTreasure, kSetCore), app(QStringLiteral("Core/Treasure/")));
    // A null set gives just the installation folder and a trailing slash.
    EXPECT_EQ(DObjectManager::GetObjectPath(kObjectTypeRace, QUuid()), app(QString()));
    EXPECT_EQ(DObjectManager::FindObject(kObjectSetRaces, FCString("Elf"), kSetExtra)->GetAccessFilePath(),
              app(QStringLiteral("Modules/Races/Extra/Elf.rac")));

    const char* extensions[] = {".rac", ".chr", ".mon", ".tbl", ".trs"};
    for (int set = 13; set <= 17; ++set)
        EXPECT_EQ(DObjectManager::extensionForSet(set), QString::fromLatin1(extensions[set - 13]));
    EXPECT_TRUE(DObjectManager::extensionForSet(12).isEmpty());
    EXPECT_TRUE(DObjectManager::extensionForSet(18).isEmpty());
    // getFileName keeps the part after the last separator of either kind.
    EXPECT_EQ(DObjectManager::getFileName(FCString("a\\b/c.rac")), QStringLiteral("c.rac"));
    EXPECT_EQ(DObjectManager::getFileName(FCString("c.rac")), QStringLiteral("c.rac"));

    FCRef<DFileObject> made(DObjectManager::CreateFileObject(kObjectTypeTable, kSetCore, FCString("New.tbl")));
    // An entry made through CreateFileObject finds its file through the same folders startup uses.
    EXPECT_EQ(made->GetAccessFilePath(), app(QStringLiteral("Core/Table/New.tbl")));
}

TEST_F(ObjectManager, WalksTheSetsOnTheirCursors)
{
    int races = 0;
    // InitializeIterator resets the manager's own cursor for the races; NextObject then gives each
    // entry once.
    DObjectManager::InitializeIterator(kObjectSetRaces);
    // Starts as a non-null dummy so the loop is not taken as a restart, which a null object would
    // cause.
    FCObject* object = reinterpret_cast<FCObject*>(1);
    while (DObjectManager::NextObject(kObjectSetRaces, object))
        ++races;
    EXPECT_EQ(races, DObjectManager::GetRaceFileSet().GetSize());
    // A null object on entry starts again from the first entry.
    object = nullptr;
    ASSERT_TRUE(DObjectManager::NextObject(kObjectSetRaces, object));
    EXPECT_EQ(dynamic_cast<DFileObject*>(object)->GetObjectSet(), kSetExtra);

    DFileObject* file = nullptr;
    // A null entry starts the character walk at its first entry.
    ASSERT_TRUE(DObjectManager::NextObjectInList(kObjectSetCharacters, file));
    EXPECT_EQ(file->GetObjectType(), kObjectTypeCharacter);
    // Handed an entry of another kind, the race walk gives false.
    EXPECT_FALSE(DObjectManager::NextObjectInList(kObjectSetRaces, file));
    object = nullptr;
    EXPECT_FALSE(DObjectManager::NextObject(kObjectSetTreasure, object));

    DObjectManager::Cursor cursor;
    // A cursor owned by the caller walks the tables without touching the manager's own cursor.
    DObjectManager::InitializeIterator(kObjectSetTables, cursor);
    int tables = 0;
    while (DObjectManager::NextObject(kObjectSetTables, object, cursor))
        ++tables;
    EXPECT_EQ(tables, DObjectManager::GetTableSet().GetSize());
}

TEST_F(ObjectManager, NestedTablesAreFoundByNameInTheirSet)
{
    FCRef<DTable> outer(DTable::CreateFromFile(FCString(app(QStringLiteral("Core/Table/Outer.tbl")))));
    ASSERT_NE(outer, nullptr);
    // The stored absolute path was cut to its name and is found like a bare name; the
    // missing table and Inner.tbl asked for in the other set give nothing.
    EXPECT_EQ(outer->GetItemArray().GetAt(1)->GenerateFile()->GetRelativeFilePath(), QStringLiteral("INNER.tbl"));
    // Inner.tbl twice and INNER once, three each, merged.
    const QList<Output> expected = {{QStringLiteral("inner"), 9}, {QStringLiteral("outer"), 1}};
    EXPECT_EQ(Roll(*outer), expected);
    // RollFirst gives the text of the first row it reaches, going through the nested Inner.
    EXPECT_EQ(outer->RollFirst(), QStringLiteral("inner"));
}

TEST_F(ObjectManager, NestingStopsBelowDepthThirtyTwo)
{
    DFileObject* loopFile = DObjectManager::FindObject(kObjectSetTables, FCString("Loop"), kSetExtra);
    ASSERT_NE(loopFile, nullptr);
    // The earlier status is kept so the entry can be put back unloaded once the checks are done.
    const unsigned previous = loopFile->EnsureLoaded(0);
    auto* loop = dynamic_cast<DTable*>(loopFile->GetCoreObjectRaw());
    ASSERT_NE(loop, nullptr);
    // Rolled at the depths 0 to 32; the call below is refused, and counts.
    DTableRollResult result;
    DTableRoller().Roll(loop, result);
    // Loop's only table row names Loop again, so each of the 33 levels yields x once before the
    // call at depth 33 is refused; the refused call still counts, giving kMaxDepth + 2 table
    // rolls.
    EXPECT_EQ(Outputs(result), QList<Output>({{QStringLiteral("x"), DTable::kMaxDepth + 1}}));
    EXPECT_EQ(result.TableRolls(), DTable::kMaxDepth + 2);
    // Its first row always names a table, and the one below depth 32 is not rolled.
    EXPECT_TRUE(loop->RollFirst().isNull());
    loopFile->RestoreLoadStatus(previous);
    EXPECT_EQ(loopFile->GetCoreObjectRaw(), nullptr);

    // A chain of tables saved into the set's folder, made known by the save handler, that
    // ends at depth 32.
    const QString folder = app(QStringLiteral("Modules/Table/Extra/"));
    // The bottom table is saved first so that each higher table names one that is already known;
    // HandleTableSave adds each file to the Extra set.
    ASSERT_TRUE(SaveTable(folder + QStringLiteral("Chain32.tbl"), {TextRow(QStringLiteral("bottom"), 1)}));
    DObjectManager::HandleTableSave(FCString(folder + QStringLiteral("Chain32.tbl")));
    for (int level = 31; level >= 0; --level) {
        const QString name = QStringLiteral("Chain%1.tbl").arg(level);
        ASSERT_TRUE(SaveTable(folder + name, {TableRow(kSetExtra, QStringLiteral("Chain%1").arg(level + 1), 1)}));
        DObjectManager::HandleTableSave(FCString(folder + name));
    }
    FCRef<DTable> top(DTable::CreateFromFile(FCString(folder + QStringLiteral("Chain0.tbl"))));
    ASSERT_NE(top, nullptr);
    // Chain0 down to Chain32 is 33 levels, within the limit, so the bottom text comes through.
    EXPECT_EQ(top->RollFirst(), QStringLiteral("bottom"));
    const QList<Output> bottom = {{QStringLiteral("bottom"), 1}};
    EXPECT_EQ(Roll(*top), bottom);
}

// Tables saved into the module set's folder and made known as a save makes them known; the
// entry's table, which stays loaded there.
DTable* KnownTable(const QString& folder, const QString& name, const QList<DTableItem*>& rows)
{
    // Returns nullptr if the save, the lookup or the load fails.
    if (!SaveTable(folder + name + QStringLiteral(".tbl"), rows))
        return nullptr;
    DObjectManager::HandleTableSave(FCString(folder + name + QStringLiteral(".tbl")));
    DFileObject* entry = DObjectManager::FindObject(kObjectSetTables, FCString(name), kSetExtra);
    // GetCoreObject(0) loads the table into the entry, so the returned pointer is valid while the
    // entry holds it.
    return entry != nullptr ? dynamic_cast<DTable*>(entry->GetCoreObject(0)) : nullptr;
}

TEST_F(ObjectManager, OneRollAsksForAtMostTenThousandTables)
{
    const QString folder = app(QStringLiteral("Modules/Table/Extra/"));
    // Naming itself 10,000 times after its text: 33 tables deep, then every call refused for
    // its depth counts until the budget is spent.
    DTable* self = KnownTable(folder, QStringLiteral("Self"),
                              {TextRow(QStringLiteral("echo"), 1), TableRow(kSetExtra, QStringLiteral("Self"), 10000)});
    ASSERT_NE(self, nullptr);
    // Wide: one table 10,000 times, then a text, which the spent budget does not stop.
    ASSERT_NE(KnownTable(folder, QStringLiteral("Leaf"), {TextRow(QStringLiteral("leaf"), 1)}), nullptr);
    // Wide asks for Leaf 10,000 times; the roll of Wide itself is the first of the budget, so Leaf
    // runs kMaxTableRolls - 1 times, and the text row after it still yields.
    DTable* wide = KnownTable(folder, QStringLiteral("Wide"),
                              {TableRow(kSetExtra, QStringLiteral("Leaf"), 10000), TextRow(QStringLiteral("after"), 1)});
    ASSERT_NE(wide, nullptr);
    const struct
    {
        DTable* table;
        QList<Output> expected;
    } cases[] = {
        {self, {{QStringLiteral("echo"), DTable::kMaxDepth + 1}}},
        {wide, {{QStringLiteral("leaf"), DTableRoller::kMaxTableRolls - 1}, {QStringLiteral("after"), 1}}},
    };
    for (const auto& c : cases) {
        DTableRollResult result;
        DTableRoller().Roll(c.table, result);
        EXPECT_EQ(Outputs(result), c.expected);
        // Both cases use the whole budget and neither counts as a cancel: reaching the budget only
        // stops further table rolls.
        EXPECT_EQ(result.TableRolls(), DTableRoller::kMaxTableRolls);
        EXPECT_FALSE(result.Cancelled());
    }
}

TEST_F(ObjectManager, ACancelledRollKeepsWhatWasRolled)
{
    const QString folder = app(QStringLiteral("Modules/Table/Extra/"));
    ASSERT_NE(KnownTable(folder, QStringLiteral("Twig"), {TextRow(QStringLiteral("twig"), 1)}), nullptr);
    DTable* branch = KnownTable(folder, QStringLiteral("Branch"),
                                {TableRow(kSetExtra, QStringLiteral("Twig"), 100), TextRow(QStringLiteral("after"), 1)});
    ASSERT_NE(branch, nullptr);
    QList<int> asked;
    DTableRoller roller;
    // Asked before each table roll with the rolls counted so far; returning false cancels, here
    // once 5 rolls are done.
    roller.SetProgress([&](const DTableRollResult& sofar) {
        asked << sofar.TableRolls();
        return sofar.TableRolls() < 5;
    });
    DTableRollResult result;
    roller.Roll(branch, result);
    // The branch and four twigs; the rest of the branch's rows are not looked at.
    EXPECT_EQ(Outputs(result), QList<Output>({{QStringLiteral("twig"), 4}}));
    EXPECT_TRUE(result.Cancelled());
    EXPECT_EQ(result.TableRolls(), 5);
    // Asked before every roll, and no more once cancelled.
    EXPECT_EQ(asked.first(), 0);
    EXPECT_EQ(asked.last(), 5);
    EXPECT_EQ(asked.count(5), 1);
}

TEST_F(ObjectManager, TreasureIsGeneratedAtMostFiftyTimesInOneRoll)
{
    const QString folder = app(QStringLiteral("Modules/Table/Extra/"));
    ASSERT_NE(KnownTable(folder, QStringLiteral("Small Hoard"), {TreasureRow(30)}), nullptr);
    // 30 runs, then three times 30 more: 120 asked for.
    DTable* hoards =
        KnownTable(folder, QStringLiteral("Hoards"), {TreasureRow(30), TableRow(kSetExtra, QStringLiteral("Small Hoard"), 3)});
    ASSERT_NE(hoards, nullptr);
    DTableRollResult result;
    DTableRoller().Roll(hoards, result);
    // The Twig rows at 30, plus three rolls of Small Hoard at 30 each, ask for 120 runs, and the
    // cap keeps 50.
    ASSERT_NE(result.Treasure(), nullptr);
    // The hoards shown are the hoards made.
    EXPECT_EQ(result.Treasure()->count, DTableRoller::kMaxTreasureRuns);
    EXPECT_EQ(result.TreasureRuns(), DTableRoller::kMaxTreasureRuns);
    ASSERT_NE(result.Hoard(), nullptr);
    // Each run at level 1 adds the one coin row's 10 coins, so 50 runs give 500.
    EXPECT_EQ(result.Hoard()->GetCurrencyAmount(DCoinType(0)), 10 * DTableRoller::kMaxTreasureRuns);
    EXPECT_EQ(mReports.count(), 0);
}

// A treasure row naming a document of the Extra set, count times, at the level.
DTableItem* ChestRow(const QString& document, int count, int level)
{
    DTableItem* row = TreasureRow(count);
    DFileObject file;
    file.SetObjectType(kObjectTypeTreasure);
    file.SetObjectSet(kSetExtra);
    file.SetRelativeFilePath(FCString(document));
    row->setFileObject(&file);
    // Replaces the level 1 that TreasureRow set, so a level 0 row adds no coins from the coin
    // table.
    row->setMiscData(level, nullptr, 0, FCString());
    return row;
}

TEST_F(ObjectManager, EveryTreasureRowPutsItsDocumentIntoTheHoardOncePerCount)
{
    // The chest: a gem worth 50 gp, 20 gp loose, and notes.
    ASSERT_TRUE(SaveGemChest(app(QStringLiteral("Modules/Treasure/Extra/Chest.trs")), QStringLiteral("Fire Opal"), 50, 20,
                             QStringLiteral("In the chest")));
    const QString folder = app(QStringLiteral("Modules/Table/Extra/"));
    // One Chest rolls one chest once, so the table case below can roll it three times through
    // another table.
    ASSERT_NE(KnownTable(folder, QStringLiteral("One Chest"), {ChestRow(QStringLiteral("Chest.trs"), 1, 0)}), nullptr);
    const struct
    {
        const char* name;
        QList<DTableItem*> rows;
        qint64 hoards; // the Number shown
        int gems;
        int gold;
        int copper; // 10 for every hoard generated at level 1
    } cases[] = {
        {"a count of three", {ChestRow(QStringLiteral("Chest.trs"), 3, 0)}, 3, 3, 60, 0},
        {"rolled three times", {TableRow(kSetExtra, QStringLiteral("One Chest"), 3)}, 3, 3, 60, 0},
        {"two rows, one with treasure of its level",
         {ChestRow(QStringLiteral("Chest.trs"), 1, 1), ChestRow(QStringLiteral("Chest.trs"), 2, 0)},
         3,
         3,
         60,
         10},
        {"a document that does not read", {ChestRow(QStringLiteral("Nowhere.trs"), 2, 1)}, 2, 0, 0, 20},
        {"none", {ChestRow(QStringLiteral("Chest.trs"), 0, 1)}, 0, 0, 0, 0},
        {"more than the limit", {ChestRow(QStringLiteral("Chest.trs"), 60, 0)}, 50, 50, 1000, 0},
    };
    for (const auto& c : cases) {
        // Chests is saved again for each case; saving refreshes the known entry, so the new rows
        // are the ones rolled.
        DTable* table = KnownTable(folder, QStringLiteral("Chests"), c.rows);
        ASSERT_NE(table, nullptr) << c.name;
        DTableRollResult result;
        DTableRoller().Roll(table, result);
        ASSERT_NE(result.Treasure(), nullptr) << c.name;
        EXPECT_EQ(result.Treasure()->count, c.hoards) << c.name;
        EXPECT_EQ(result.TreasureRuns(), c.hoards) << c.name;
        const DTreasure* hoard = result.Hoard();
        ASSERT_NE(hoard, nullptr) << c.name;
        EXPECT_EQ(hoard->GetItemArray().GetSize(), c.gems) << c.name;
        EXPECT_EQ(hoard->GetCurrencyAmount(kCoinGold), c.gold) << c.name;
        EXPECT_EQ(hoard->GetCurrencyAmount(kCoinCopper), c.copper) << c.name;
        DCurrency value;
        hoard->GetTotalCost(value);
        // A gem of 50 gp counts as 5,000 copper and each gold piece as 100, so two hoards with a
        // gem and 20 gp each come to 14,000.
        EXPECT_EQ(value.GetCopperCost(), c.gems * 5000 + c.gold * 100 + c.copper) << c.name;
        // The chest's notes appear only when a chest was read into the hoard.
        EXPECT_EQ(hoard->GetNotes(), c.gems > 0 ? QStringLiteral("In the chest") : QString()) << c.name;
    }
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(ObjectManager, SavedTablesAndTreasureAreListedOrReadAgain)
{
    DFileObject* inner = DObjectManager::FindObject(kObjectSetTables, FCString("Inner"), kSetCore);
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(inner->GetCoreObject(0), nullptr);
    const int tables = DObjectManager::GetTableSet().GetSize();
    DObjectManager::HandleTableSave(FCString(app(QStringLiteral("Core/Table/Inner.tbl"))));
    // Saving a known, loaded table drops its object, and the set keeps the same number of entries.
    EXPECT_EQ(inner->GetCoreObjectRaw(), nullptr); // the next use reads the file again
    EXPECT_EQ(DObjectManager::GetTableSet().GetSize(), tables);

    ASSERT_TRUE(SaveTable(app(QStringLiteral("Core/Table/Fresh.tbl")), {TextRow(QStringLiteral("f"), 1)}));
    DObjectManager::HandleTableSave(FCString(app(QStringLiteral("Core/Table/Fresh.tbl"))));
    DFileObject* fresh = DObjectManager::FindObject(kObjectSetTables, FCString("fresh"), kSetCore);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetCoreObjectRaw(), nullptr);
    // A new file joins only the set whose folder holds it, so it is not found in Extra.
    EXPECT_EQ(DObjectManager::FindObject(kObjectSetTables, FCString("fresh"), kSetExtra), nullptr);

    ASSERT_TRUE(doctest::WriteBytes(app(QStringLiteral("Modules/Treasure/Extra/Pile.trs")), "x"));
    DObjectManager::HandleTreasureSave(FCString(app(QStringLiteral("Modules/Treasure/Extra/Pile.trs"))));
    DFileObject* pile = DObjectManager::FindObject(kObjectSetTreasure, FCString("Pile"), QUuid());
    ASSERT_NE(pile, nullptr);
    // A treasure saved under the Extra set's treasure folder joins that set, though no set was
    // named on lookup.
    EXPECT_EQ(pile->GetObjectSet(), kSetExtra);
}

TEST_F(ObjectManager, SavedCharactersGoByTheirExtensionWithoutRegardToCase)
{
    ASSERT_TRUE(doctest::WriteBytes(app(QStringLiteral("Core/Characters/Mara.CHR")), "x"));
    // The save goes by extension without regard to case, so .CHR joins the characters.
    DObjectManager::HandleCharacterSave(FCString(app(QStringLiteral("Core/Characters/Mara.CHR"))));
    DFileObject* mara = DObjectManager::FindObject(kObjectSetCharacters, FCString("Mara"), kSetCore);
    ASSERT_NE(mara, nullptr);
    EXPECT_EQ(mara->GetRelativeFilePath(), QStringLiteral("Mara.CHR"));
    EXPECT_EQ(DObjectManager::FindObject(kObjectSetMonsters, FCString("Mara"), QUuid()), nullptr);

    ASSERT_TRUE(doctest::WriteBytes(app(QStringLiteral("Core/Monsters/Mara.mon")), "x"));
    // The same handler sends a .mon file to the monsters, so the file's extension, not the handler
    // called, decides the kind.
    DObjectManager::HandleCharacterSave(FCString(app(QStringLiteral("Core/Monsters/Mara.mon"))));
    EXPECT_NE(dynamic_cast<DMonsterFileObject*>(DObjectManager::FindObject(kObjectSetMonsters, FCString("Mara"), kSetCore)),
              nullptr);

    // Saved again: the entry stays the one entry.
    const int characters = DObjectManager::GetCharacterSet().GetSize();
    DObjectManager::HandleCharacterSave(FCString(app(QStringLiteral("Core/Characters/Mara.CHR"))));
    // Saving a known file again keeps the one entry and the same pointer.
    EXPECT_EQ(DObjectManager::GetCharacterSet().GetSize(), characters);
    EXPECT_EQ(DObjectManager::FindObject(kObjectSetCharacters, FCString("Mara"), kSetCore), mara);
}

TEST_F(ObjectManager, SavedRacesJoinTheSetWhoseFolderHoldsThem)
{
    ASSERT_TRUE(doctest::WriteBytes(app(QStringLiteral("Modules/Races/Extra/Gnome.rac")), "x"));
    // Written with '\' and in another letter case.
    QString path = app(QStringLiteral("modules/RACES/extra/Gnome.rac"));
    // Keeps the installation folder as written and turns the separators of the rest into
    // backslashes, so the handler must match set folders with either separator and in any case.
    path.replace(sApp.size() + 1, path.size(), path.mid(sApp.size() + 1).replace(QLatin1Char('/'), QLatin1Char('\\')));
    DObjectManager::HandleRaceSave(FCString(path));
    EXPECT_NE(DObjectManager::FindObject(kObjectSetRaces, FCString("Gnome"), kSetExtra), nullptr);
    EXPECT_EQ(DObjectManager::FindObject(kObjectSetRaces, FCString("Gnome"), kSetCore), nullptr);

    // A race saved into the folder of the set that is not loaded joins that set, not the
    // core set around it.
    ASSERT_TRUE(doctest::WriteBytes(app(QStringLiteral("Core/Races/Off/Sprite.rac")), "x"));
    // The innermost set folder that holds the file decides, even for a set that is not loaded.
    DObjectManager::HandleRaceSave(FCString(app(QStringLiteral("Core/Races/Off/Sprite.rac"))));
    EXPECT_NE(DObjectManager::FindObject(kObjectSetRaces, FCString("Sprite"), kSetOff), nullptr);
    EXPECT_EQ(DObjectManager::FindObject(kObjectSetRaces, FCString("Sprite"), kSetCore), nullptr);

    // Outside every race folder nothing changes.
    const int races = DObjectManager::GetRaceFileSet().GetSize();
    // A file outside every race folder is ignored.
    DObjectManager::HandleRaceSave(FCString(sRoot->filePath(QStringLiteral("Elsewhere.rac"))));
    EXPECT_EQ(DObjectManager::GetRaceFileSet().GetSize(), races);
}

TEST_F(ObjectManager, RaceListsShowTheRacesOfACategory)
{
    int argc = 1;
    char name[] = "core-documents";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QApplication> application;
    // QComboBox needs an application object; one is made only if none exists yet and is released
    // when the test ends.
    if (QApplication::instance() == nullptr)
        application = std::make_unique<QApplication>(argc, argv);

    // The categories come from the race documents; here they are given.
    const struct
    {
        const char* name;
        QUuid set;
        int category;
    } races[] = {{"Elf", kSetExtra, 1}, {"Elf", kSetCore, 1}, {"ORC", kSetCore, 2}, {"Deep", kSetCore, 1}};
    for (const auto& race : races) {
        auto* file = dynamic_cast<DRaceFileObject*>(DObjectManager::FindObject(kObjectSetRaces, FCString(race.name), race.set));
        ASSERT_NE(file, nullptr) << race.name;
        file->SetRaceCategoryId(race.category);
    }
    QComboBox every;
    // With no set given, the three races of category 1 are listed by base name in set order,
    // Extra's Elf first, and ORC of category 2 is left out.
    DObjectManager::insertRacesInto(&every, 1, QUuid());
    ASSERT_EQ(every.count(), 3);
    EXPECT_EQ(every.itemText(0), QStringLiteral("Elf"));
    EXPECT_EQ(every.itemData(0).value<DFileObject*>()->GetObjectSet(), kSetExtra);
    EXPECT_EQ(every.itemText(2), QStringLiteral("Deep"));
    QComboBox core;
    DObjectManager::insertRacesInto(&core, 1, kSetCore);
    // Limited to the core set, only core's Elf and Deep remain.
    ASSERT_EQ(core.count(), 2);
    EXPECT_EQ(core.itemData(0).value<DFileObject*>(), DObjectManager::FindObject(kObjectSetRaces, FCString("Elf"), kSetCore));
}

TEST_F(ObjectManager, FindScopeAnswersAsTheWalkOverTheSetDoes)
{
    // Names whose letters match others than their ASCII lower case: a Kelvin sign matches k,
    // and an umlaut its capital.
    const QString kelvin = QStringLiteral("Core/Races/Sub/\u212Aobold.rac");
    const QString umlaut = QStringLiteral("Core/Races/\u00C4rger.rac");
    ASSERT_TRUE(doctest::WriteBytes(app(kelvin), "x"));
    ASSERT_TRUE(doctest::WriteBytes(app(umlaut), "x"));
    ASSERT_TRUE(doctest::WriteBytes(app(QStringLiteral("Modules/Races/Extra/Deep.rac")), "x"));
    DObjectManager::HandleRaceSave(FCString(app(kelvin)));
    DObjectManager::HandleRaceSave(FCString(app(QStringLiteral("Modules/Races/Extra/Deep.rac"))));

    const QStringList names = {QStringLiteral("Elf"),        QStringLiteral("elf.RAC"),
                               QStringLiteral("ELF.rac"),    QStringLiteral("Elf.rac.rac"),
                               QStringLiteral("Sub/Deep"),   QStringLiteral("Other\\deep.rac"),
                               QStringLiteral("DEEP"),       QStringLiteral("C:\\Where\\ORC"),
                               QStringLiteral("orc.rac"),    QStringLiteral("Orc.tbl"),
                               QStringLiteral("Inner"),      QStringLiteral("inner.TBL"),
                               QStringLiteral("Loop"),       QStringLiteral("kara"),
                               QStringLiteral("Goblin.mon"), QStringLiteral("hoard"),
                               QStringLiteral("Kobold"),     QStringLiteral("\u212Aobold.rac"),
                               QStringLiteral("\u00E4rger"), QStringLiteral("\u00C4RGER.rac"),
                               QStringLiteral("Missing"),    QString(),
                               QStringLiteral(".rac"),       QStringLiteral("Folder"),
                               QStringLiteral("E")};
    const QList<QUuid> sets = {QUuid(), kSetCore, kSetExtra, kSetOff};
    const QList<DObjectSetId> kinds = {kObjectSetRaces,  kObjectSetCharacters, kObjectSetMonsters,
                                       kObjectSetTables, kObjectSetTreasure,   12};
    struct Case
    {
        DObjectSetId kind;
        QString name;
        QUuid set;
        DFileObject* found;
    };
    // Every combination, 6 kinds by 25 names by 4 sets, 600 lookups, is asked once before any
    // scope exists.
    std::vector<Case> cases;
    for (DObjectSetId kind : kinds)
        for (const QString& name : names)
            for (const QUuid& set : sets)
                cases.push_back({kind, name, set, DObjectManager::FindObject(kind, FCString(name), set)});
    int found = 0;
    for (const Case& c : cases)
        found += c.found != nullptr ? 1 : 0;
    // At least 40 hits keeps the comparison below from passing on answers that are all null.
    EXPECT_GE(found, 40);
    // The same name in two sets: the first in the set's order, or the set's own.
    DFileObject* extraDeep = DObjectManager::FindObject(kObjectSetRaces, FCString("deep"), kSetExtra);
    ASSERT_NE(extraDeep, nullptr);
    // With no set the Extra entry comes first; naming the core set gives core's own, in its
    // subfolder.
    EXPECT_EQ(DObjectManager::FindObject(kObjectSetRaces, FCString("deep"), QUuid()), extraDeep);
    EXPECT_EQ(DObjectManager::FindObject(kObjectSetRaces, FCString("deep"), kSetCore)->GetRelativeFilePath(),
              QStringLiteral("Sub/Deep.rac"));
    EXPECT_NE(DObjectManager::FindObject(kObjectSetRaces, FCString("kobold"), kSetCore), nullptr);
    EXPECT_NE(DObjectManager::FindObject(kObjectSetRaces, FCString(QStringLiteral("\u00E4RGER")), QUuid()), nullptr);

    {
        const DObjectManager::FindScope scope;
        // A second scope inside the first checks that nesting scopes gives the same answers.
        const DObjectManager::FindScope nested;
        for (const Case& c : cases)
            EXPECT_EQ(DObjectManager::FindObject(c.kind, FCString(c.name), c.set), c.found)
                << c.kind << ' ' << c.name.toStdString() << ' ' << SetName(c.set).toStdString();
    }

    // A race saved while a scope lives is found at once; none is kept once the scope ends.
    const DObjectManager::FindScope scope;
    EXPECT_EQ(DObjectManager::FindObject(kObjectSetRaces, FCString("Halfling"), kSetCore), nullptr);
    ASSERT_TRUE(doctest::WriteBytes(app(QStringLiteral("Core/Races/Halfling.rac")), "x"));
    DObjectManager::HandleRaceSave(FCString(app(QStringLiteral("Core/Races/Halfling.rac"))));
    DFileObject* halfling = DObjectManager::FindObject(kObjectSetRaces, FCString("halfling"), kSetCore);
    ASSERT_NE(halfling, nullptr);
    EXPECT_EQ(halfling->GetRelativeFilePath(), QStringLiteral("Halfling.rac"));
    // Elf in the core set must still give the entry it gave before any scope was made.
    EXPECT_EQ(DObjectManager::FindObject(kObjectSetRaces, FCString("Elf"), kSetCore),
              cases[size_t(std::find_if(cases.begin(), cases.end(),
                                        [](const Case& c) {
                                            return c.kind == kObjectSetRaces && c.name == QStringLiteral("Elf") &&
                                                   c.set == kSetCore;
                                        }) -
                           cases.begin())]
                  .found);
}

} // namespace

} // namespace object_manager_test
