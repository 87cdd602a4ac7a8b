/*
 * Starts the application host on a temporary installation folder and a temporary user folder, then
 * checks which documents the object manager finds. The installation gets the shipped share files,
 * a rules database with two loaded sets, Core and User, a race and a table; the user folder gets a
 * table of its own. After StartUp, Core documents come from the installation and the User set's
 * documents only from the user folder.
 */
#include "tests/core-documents/DocumentTestSupport.h"

#include "tests/common/ReportRecorder.h"
#include "tests/common/TestDatabase.h"
#include "System/DOptions.h"
#include "app/host/ValtorHost.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DTable.h"
#include "core/records/DRulesGuids.h"

#include <QApplication>
#include <QDirIterator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Copies the shipped installation files (skins and empty document folders) to folder.
bool CopyShare(const QString& folder)
{
    // VALTOR_SOURCE_DIR is a compile-time path to the source tree; each file keeps its path
    // relative to share.
    const QString share = QStringLiteral(VALTOR_SOURCE_DIR "/app/share");
    QDirIterator it(share, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = folder + from.mid(share.size());
        QDir().mkpath(QFileInfo(to).path());
        // The first copy that fails ends the copy with false, leaving in place whatever was copied
        // so far.
        if (!QFile::copy(from, to))
            return false;
    }
    return true;
}

TEST(HostStartUp, ScansTheDocumentsOfTheLoadedSetsAfterTheDatabase)
{
    int argc = 1;
    char name[] = "core-documents-host";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    ReportRecorder reports;

    QTemporaryDir installation;
    QTemporaryDir user;
    ASSERT_TRUE(CopyShare(installation.path()));
    QString error;
    ASSERT_TRUE(QDir().mkpath(installation.filePath(QStringLiteral("Database"))));
    ASSERT_TRUE(TestDatabase::Build(
        installation.filePath(QStringLiteral("Database/rules_v30e.sqlite")),
        doctest::SchemaWith(QStringLiteral("INSERT INTO [types Set] ([Guid], [Name], [Title], [Load], [BaseDir], [Dir])"
                                           " VALUES ('{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 'Core Rules', 'Core', 1,"
                                           " 'Core', ''), ('{ecf081c0-069d-4899-aae9-9b5a241c64c6}', 'User', 'User', 1,"
                                           " 'User', '');")),
        &error))
        << error.toStdString();
    // The race file holds a single byte; the scan is checked only by the file's name.
    ASSERT_TRUE(doctest::WriteBytes(installation.filePath(QStringLiteral("Core/Races/Elf.rac")), "x"));
    DTable table;
    ASSERT_TRUE(table.SaveToFile(FCString(installation.filePath(QStringLiteral("Core/Table/Weather.tbl")))));
    // The user's documents are in his own folder, not in the installation's.
    ASSERT_TRUE(QDir().mkpath(user.filePath(QStringLiteral("User/Table"))));
    ASSERT_TRUE(table.SaveToFile(FCString(user.filePath(QStringLiteral("User/Table/Rumours.tbl")))));
    // The same table under the installation's User folder; it is expected not to be found, because
    // the User set is read from the user folder.
    ASSERT_TRUE(table.SaveToFile(FCString(installation.filePath(QStringLiteral("User/Table/Stale.tbl")))));

    {
        ValtorHost host;
        ASSERT_TRUE(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), installation.path(),
                                  QStringLiteral("--user-dir"), user.path()}));
        // Looked up as 'elf' here and 'Elf' after shut-down, and both are found, so the lookup
        // ignores case.
        EXPECT_NE(DObjectManager::FindObject(kObjectSetRaces, FCString("elf"), kSetCore), nullptr);
        DFileObject* weather = DObjectManager::FindObject(kObjectSetTables, FCString("Weather"), kSetCore);
        ASSERT_NE(weather, nullptr);
        EXPECT_EQ(weather->GetAccessFilePath(), installation.filePath(QStringLiteral("Core/Table/Weather.tbl")));
        DFileObject* rumours = DObjectManager::FindObject(kObjectSetTables, FCString("Rumours"), kSetUser);
        ASSERT_NE(rumours, nullptr);
        EXPECT_EQ(rumours->GetAccessFilePath(), user.filePath(QStringLiteral("User/Table/Rumours.tbl")));
        EXPECT_EQ(DObjectManager::FindObject(kObjectSetTables, FCString("Stale"), QUuid()), nullptr);
        EXPECT_EQ(DOptions::GetUserDataPath(), user.filePath(QStringLiteral("User")));
        host.ShutDown();
    }
    // The shut-down leaves the sets as they are.
    EXPECT_NE(DObjectManager::FindObject(kObjectSetRaces, FCString("Elf"), kSetCore), nullptr);
    // On failure the first recorded message is printed.
    EXPECT_FALSE(reports.saw(QStringLiteral("failed"))) << reports.messages.value(0).text.toStdString();
}

} // namespace
