/*
 * Tests how a monster path that was stored in the core set under an old monsters folder is moved
 * to the set whose folder it names, and how set folders are built from each set's base folder and
 * folder. The suite starts one test rules database, made from the project schema plus the set rows
 * from Rows, and Read stores a monster entry's bytes and loads them back through Serialize, so the
 * repair runs as it does for documents. The last test shuts the database down and starts it again
 * before it ends, so any test that runs after it still finds the database.
 */
#include "tests/core-documents/DocumentTestSupport.h"

#include "System/DOptions.h"
#include "tests/common/ReportRecorder.h"
#include "tests/common/TestDatabase.h"
#include "core/database/DDatabase.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/records/DRulesGuids.h"

#include <gtest/gtest.h>
#include <memory>

namespace file_path_repair_test {

using doctest::Bytes;

namespace {

QUuid Guid(const char* text) { return QUuid::fromString(QLatin1String(text)); }

// GUIDs of the rows in Rows, so each read can be checked against the set that a row defines.
const QUuid kFauna = Guid("{5b0e8f4a-3c2d-4e71-9a86-0f2c7d41b3e5}");
const QUuid kExtra = Guid("{22222222-0000-4000-8000-000000000001}");
const QUuid kExtended = Guid("{22222222-0000-4000-8000-000000000002}");
const QUuid kZed = Guid("{22222222-0000-4000-8000-000000000003}");
const QUuid kEvil = Guid("{22222222-0000-4000-8000-000000000004}");
const QUuid kBackslashes = Guid("{22222222-0000-4000-8000-000000000005}");

// Sets chosen for the cases: Extra and Extended share the start of their folders and Extended is
// not loaded, Zed's folder differs from its title, Evil's base folder climbs out, and Slashes uses
// backslashes with trailing separators.
QString Rows()
{
    return QStringLiteral("INSERT INTO [types Set] ([Guid], [Name], [Title], [Load], [BaseDir], [Dir]) VALUES\n"
                          " ('{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 'Core Rules', 'Core', 1, 'Core', ''),\n"
                          " ('{5b0e8f4a-3c2d-4e71-9a86-0f2c7d41b3e5}', 'Fauna Register', 'Fauna', 1, 'Core', 'Fauna Register'),\n"
                          " ('{22222222-0000-4000-8000-000000000001}', 'Extra', 'Extra', 1, 'Core', 'Extra'),\n"
                          " ('{22222222-0000-4000-8000-000000000002}', 'Extended', 'Extended', 0, 'Core', 'Extended'),\n"
                          " ('{22222222-0000-4000-8000-000000000003}', 'Zed', 'Zed', 1, 'Core', 'Zed Things'),\n"
                          " ('{22222222-0000-4000-8000-000000000004}', 'Evil', 'Evil', 1, '..\\..\\etc', ''),\n"
                          " ('{22222222-0000-4000-8000-000000000005}', 'Slashes', 'Slashes', 1, 'Mods\\', 'Sub\\Dir\\');\n");
}

DFileObject Read(const QUuid& set, const QString& path)
{
    // Whether the load succeeds is ignored; every case passes complete bytes, so only the
    // resulting set and path matter.
    DFileObject file;
    doctest::Loaded(Bytes().i32(kObjectTypeMonster).guid(set).str(path).data(),
                    [&](FCArchive& archive) { file.Serialize(archive); });
    return file;
}

class FilePathRepair : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The database is built once for the whole suite from the schema file plus the rows; an
        // empty schema text would leave it invalid and stop the suite here.
        sDatabase = std::make_unique<TestDatabase>(doctest::SchemaWith(Rows()));
        ASSERT_TRUE(sDatabase->isValid()) << sDatabase->error().toStdString();
        FCClassInfo::InitializeClasses();
        ASSERT_TRUE(DDatabase::StartUp(FCString(sDatabase->path()), nullptr));
    }
    static void TearDownTestSuite()
    {
        DDatabase::ShutDown();
        sDatabase.reset();
    }

    static std::unique_ptr<TestDatabase> sDatabase;
    ReportRecorder mReports;
};

std::unique_ptr<TestDatabase> FilePathRepair::sDatabase;

TEST_F(FilePathRepair, OldCoreMonsterPathsMoveToTheirSet)
{
    struct Case
    {
        QUuid set;
        QString stored;
        QUuid expectedSet;
        QString expectedPath;
    };
    // The folder after monsters is matched against set folders by the longest prefix that fits
    // exactly one set: Extrb fits only Extra through Extr, Zed fits Zed Things, while every prefix
    // of Ex fits both Extra and Extended, so nothing moves; a file straight under monsters goes to
    // Fauna, and only entries of the core set are repaired at all.
    const Case cases[] = {
        {kSetCore, QStringLiteral("monsters\\Goblin.mon"), kFauna, QStringLiteral("Goblin.mon")},
        {kSetCore, QStringLiteral("Monsters/Extra\\Goblin.mon"), kExtra, QStringLiteral("Goblin.mon")},
        // The longest prefix that fits exactly one set's folder.
        {kSetCore, QStringLiteral("monsters\\Extrb\\Goblin.mon"), kExtra, QStringLiteral("Goblin.mon")},
        {kSetCore, QStringLiteral("monsters\\Zed\\Goblin.mon"), kZed, QStringLiteral("Goblin.mon")},
        // "E" fits two sets: nothing changes but the separators.
        {kSetCore, QStringLiteral("monsters\\Ex\\Goblin.mon"), kSetCore, QStringLiteral("monsters/Ex/Goblin.mon")},
        // Names from documents are matched literally, quotes and LIKE wildcards included.
        {kSetCore, QStringLiteral("monsters\\_xtra\\Goblin.mon"), kSetCore, QStringLiteral("monsters/_xtra/Goblin.mon")},
        {kSetCore, QStringLiteral("monsters\\%\\Goblin.mon"), kSetCore, QStringLiteral("monsters/%/Goblin.mon")},
        {kSetCore, QStringLiteral("monsters\\O'Brien\\Goblin.mon"), kSetCore, QStringLiteral("monsters/O'Brien/Goblin.mon")},
        {kSetCore, QStringLiteral("races\\Elf.rac"), kSetCore, QStringLiteral("races/Elf.rac")},
        {kSetCore, QStringLiteral("monstersGoblin.mon"), kSetCore, QStringLiteral("monstersGoblin.mon")},
        {kSetUser, QStringLiteral("monsters\\Goblin.mon"), kSetUser, QStringLiteral("monsters/Goblin.mon")},
        // An absolute path is cut to its name first, and then is no old monster path.
        {kSetCore, QStringLiteral("C:\\Monsters\\Goblin.mon"), kSetCore, QStringLiteral("Goblin.mon")},
    };
    // Unchanged paths still come back with forward slashes, because separators are converted
    // whether or not the set changes.
    for (const Case& c : cases) {
        const DFileObject file = Read(c.set, c.stored);
        EXPECT_EQ(file.GetObjectSet(), c.expectedSet) << c.stored.toStdString();
        EXPECT_EQ(file.GetRelativeFilePath(), c.expectedPath) << c.stored.toStdString();
    }
    // A very long folder name costs no query per character.
    const DFileObject long_ =
        Read(kSetCore, QStringLiteral("monsters\\") + QString(100000, QLatin1Char('E')) + QStringLiteral("\\Goblin.mon"));
    // No prefix of the E's fits exactly one set, since E fits both Extra and Extended and longer
    // runs fit none, so the entry stays in the core set.
    EXPECT_EQ(long_.GetObjectSet(), kSetCore);
    // The repairs, including the ambiguous and literal-match cases, raise no reports.
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(FilePathRepair, SetFoldersUseSlashesAndStayInside)
{
    DOptions::SetAppPath(FCString("/install"));
    // The folder is the app path, the set's base folder, the kind's folder and the set's folder,
    // with backslashes turned into slashes and a single trailing slash.
    EXPECT_EQ(DObjectManager::GetObjectPath(kObjectTypeRace, kBackslashes), QStringLiteral("/install/Mods/Races/Sub/Dir/"));
    // A set whose folder would lead out of the installation folder has none.
    EXPECT_EQ(DObjectManager::GetObjectPath(kObjectTypeRace, kEvil), QStringLiteral("/install/Races/"));
    EXPECT_EQ(DObjectManager::GetObjectPath(kObjectTypeMonster, kFauna),
              QStringLiteral("/install/Core/Monsters/Fauna Register/"));
    // The app path is cleared again so tests that run later do not build folders under /install.
    DOptions::SetAppPath(FCString());
}

TEST_F(FilePathRepair, WithoutTheDatabaseOldPathsStayAsStored)
{
    // With the database down the set folders cannot be looked up, so only the separators change;
    // it is started again at the end of the test.
    DDatabase::ShutDown();
    const DFileObject file = Read(kSetCore, QStringLiteral("monsters\\Goblin.mon"));
    EXPECT_EQ(file.GetObjectSet(), kSetCore);
    EXPECT_EQ(file.GetRelativeFilePath(), QStringLiteral("monsters/Goblin.mon"));
    ASSERT_TRUE(DDatabase::StartUp(FCString(sDatabase->path()), nullptr));
}

} // namespace

} // namespace file_path_repair_test
