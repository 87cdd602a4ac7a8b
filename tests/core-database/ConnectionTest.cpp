/*
 * Tests DDatabase start-up against small SQLite files made by TestDatabase. It covers connecting,
 * reading the rule options from the [Valtor Internal] table into DDatabase's static switches, and
 * reporting failures through the recorder. The static switches outlive each test, so TearDown
 * shuts the database down and restores the values ExpectInitialSwitches checks. Each test calls
 * StartUp, inspects GetConnection, the switches and the recorded messages, and calls ShutDown
 * before starting again on another file. The last test runs the real start-up on the staged
 * installation.
 */
#include "core/database/DDatabase.h"
#include "System/DInfo.h"
#include "System/DOptions.h"
#include "tests/common/ReportRecorder.h"
#include "tests/common/TestDatabase.h"
#include "core/odbc/Odbc.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace connection_test {

namespace {

// Eight option rows; tests that start on this table expect these values in the switches. The
// all-ones value in the last row must arrive as 0xffffffff in DebugFlags.
const char* const kSettings = R"sql(
CREATE TABLE [Valtor Internal] (Id INTEGER PRIMARY KEY, LData INTEGER);
INSERT INTO [Valtor Internal] VALUES (5, 1), (6, 2), (7, 1), (9, 3), (10, 4), (11, 1), (12, 1), (20030901, 4294967295);
)sql";

class ConnectionTest : public ::testing::Test
{
protected:
    // Shuts down first, so the next test starts without a connection. Then it resets the switches,
    // which StartUp writes and some tests set by hand.
    void TearDown() override
    {
        DDatabase::ShutDown();
        ResetSwitches();
    }
    // Same values ExpectInitialSwitches checks, so a start-up that read nothing can be told from
    // one that read the options.
    static void ResetSwitches()
    {
        DDatabase::bUseRevisedWeaponSize = false;
        DDatabase::XMLOption_SpellSortOrder = -1;
        DDatabase::XMLOption_OffHandText = false;
        DDatabase::gameStyle = 0;
        DDatabase::mMaxRingCount = 2;
        DDatabase::bArmorAsDR = false;
        DDatabase::bClassDefenseBonus = false;
        DDatabase::DebugFlags = 0;
    }
    static void ExpectInitialSwitches()
    {
        EXPECT_FALSE(DDatabase::bUseRevisedWeaponSize);
        EXPECT_EQ(DDatabase::XMLOption_SpellSortOrder, -1);
        EXPECT_FALSE(DDatabase::XMLOption_OffHandText);
        EXPECT_EQ(DDatabase::gameStyle, 0);
        EXPECT_EQ(DDatabase::mMaxRingCount, 2);
        EXPECT_FALSE(DDatabase::bArmorAsDR);
        EXPECT_FALSE(DDatabase::bClassDefenseBonus);
        EXPECT_EQ(DDatabase::DebugFlags, 0u);
    }
    // Runs a write on the live connection; an odbc error comes out as odbc::SQLException, which
    // the read-only test catches.
    static void Exec(const QString& sql)
    {
        std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
        statement->executeUpdate(sql);
    }

    // Messages about the settings table or the connection; other tables of the preload
    // are not in these small fixtures and their warnings are not this test's business.
    int OwnMessages() const
    {
        int count = 0;
        for (const auto& message : recorder.messages)
            if (message.title == QStringLiteral("Connect failed.") || message.text.contains(QStringLiteral("Valtor Internal")))
                ++count;
        return count;
    }

    // Collects every report raised during a test; OwnMessages and count() read it.
    ReportRecorder recorder;
};

TEST_F(ConnectionTest, ConnectsAndReadsTheRuleOptions)
{
    // A path beyond ASCII reaches the driver intact.
    TestDatabase db(QString::fromUtf8(kSettings), QStringLiteral("r\u00e8gles \u2603.sqlite"));
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    int calls = 0;
    // The callback is a capture-less lambda, so it reaches the local count through this static
    // pointer, set just before use.
    static int* counter = nullptr;
    counter = &calls;
    // StartUp invokes the callback exactly once while it preloads.
    EXPECT_TRUE(DDatabase::StartUp(db.path(), [] { ++*counter; }));
    EXPECT_EQ(calls, 1);
    EXPECT_NE(DDatabase::GetConnection(), nullptr);
    EXPECT_EQ(DDatabase::GetPath(), db.path());
    EXPECT_EQ(OwnMessages(), 0);
    EXPECT_TRUE(DDatabase::bUseRevisedWeaponSize);
    EXPECT_EQ(DDatabase::XMLOption_SpellSortOrder, 2);
    EXPECT_TRUE(DDatabase::XMLOption_OffHandText);
    EXPECT_EQ(DDatabase::gameStyle, 3);
    EXPECT_EQ(DDatabase::mMaxRingCount, 4);
    EXPECT_TRUE(DDatabase::bArmorAsDR);
    EXPECT_TRUE(DDatabase::bClassDefenseBonus);
    EXPECT_EQ(DDatabase::DebugFlags, 0xffffffffu);

    // The preload runs once per run.
    DDatabase::PreloadIfNeeded([] { ++*counter; });
    EXPECT_EQ(calls, 1);
}

TEST_F(ConnectionTest, MissingRowsGiveTheirDefaultsAndAMissingTableOneWarningForAll)
{
    TestDatabase rowsMissing(QStringLiteral("CREATE TABLE [Valtor Internal] (Id INTEGER PRIMARY KEY, LData INTEGER);"
                                            "INSERT INTO [Valtor Internal] VALUES (10, 0);"));
    ASSERT_TRUE(rowsMissing.isValid());
    DDatabase::mMaxRingCount = 5; // shows that the missing-row value is set, not merely kept
    DDatabase::gameStyle = 4;
    // The one row present gives 0, and the absent rows give their defaults, overwriting the values
    // set above.
    EXPECT_TRUE(DDatabase::StartUp(rowsMissing.path(), nullptr));
    EXPECT_EQ(DDatabase::mMaxRingCount, 0);
    EXPECT_EQ(DDatabase::gameStyle, 0);
    EXPECT_EQ(OwnMessages(), 0);
    DDatabase::ShutDown();
    recorder.messages.clear();

    // A damaged database fails every map and every option read of the preload: one
    // warning tells the first failure and how many queries failed.
    TestDatabase noTable(QStringLiteral("CREATE TABLE [info Coin] (Id INTEGER);"));
    ASSERT_TRUE(noTable.isValid());
    EXPECT_TRUE(DDatabase::StartUp(noTable.path(), nullptr));
    ExpectInitialSwitches();
    // Exactly one message for the whole preload, although every query in it fails.
    ASSERT_EQ(recorder.count(), 1);
    const FCReport::Message& message = recorder.messages.first();
    EXPECT_EQ(message.title, QStringLiteral("Query failed"));
    EXPECT_TRUE(message.text.contains(QStringLiteral("no such table"))) << message.text.toStdString();
    const QRegularExpressionMatch count =
        QRegularExpression(QStringLiteral("\\n\\n(\\d+) queries failed while the rules database was read")).match(message.text);
    ASSERT_TRUE(count.hasMatch()) << message.text.toStdString();
    EXPECT_GE(count.captured(1).toInt(), 8 + 1); // the eight options and the maps
    // Queries after the preload report each failure as it happens again.
    DInfo row;
    // Past the preload, each failing query adds its own message, which brings the count to 2.
    EXPECT_FALSE(DDatabase::GetInfo(QStringLiteral("SELECT * FROM [Valtor Internal]"), &row));
    EXPECT_EQ(recorder.count(), 2);
}

TEST_F(ConnectionTest, DatabaseLockedByAnotherConnectionFailsSoonWithTheDriversText)
{
    TestDatabase db(QString::fromUtf8(kSettings));
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    // Another program holds the file locked for the whole start.
    sqlite3* holder = nullptr;
    // A second, direct SQLite connection opens the same file and holds an exclusive transaction,
    // so StartUp finds the file locked.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(db.path()).constData(), &holder), SQLITE_OK);
    // Closes the holder when the test ends, after StartUp has already given up.
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> closer(holder, sqlite3_close);
    ASSERT_EQ(
        sqlite3_exec(holder, "BEGIN EXCLUSIVE; UPDATE [Valtor Internal] SET LData=0 WHERE Id=5;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(DDatabase::StartUp(db.path(), nullptr));
    // Not a speed goal: the driver's own wait is 100 seconds per query, which froze start-up.
    EXPECT_LT(timer.elapsed(), 30000);
    EXPECT_EQ(DDatabase::GetConnection(), nullptr);
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_EQ(recorder.messages[0].title, QStringLiteral("Connect failed."));
    EXPECT_TRUE(recorder.messages[0].text.contains(QStringLiteral("database is locked")))
        << recorder.messages[0].text.toStdString();
    // A failed connect leaves every switch at its initial value.
    ExpectInitialSwitches();
}

TEST_F(ConnectionTest, MissingOrDamagedFileFailsToConnect)
{
    QTemporaryDir dir;
    const QString missing = dir.path() + QStringLiteral("/missing.sqlite");
    const QString damaged = dir.path() + QStringLiteral("/damaged.sqlite");
    const QString empty = dir.path() + QStringLiteral("/empty.sqlite");
    // The semicolon checks that the path is not split as if it were part of an ODBC connection
    // string.
    const QString semicolon = dir.path() + QStringLiteral("/a;NoCreat=0.sqlite");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 4096 bytes of one repeated value, with no valid database header.
    file.write(QByteArray(4096, '\x5a'));
    file.close();
    QFile(empty).open(QIODevice::WriteOnly);
    QFile(semicolon).open(QIODevice::WriteOnly);

    // A missing file, garbage bytes, an empty file, a directory and the semicolon name must each
    // fail with exactly one warning. Each must also leave the switches and the maximum level at
    // their defaults.
    for (const QString& path : {missing, damaged, empty, dir.path(), semicolon}) {
        SCOPED_TRACE(path.toStdString());
        recorder.messages.clear();
        EXPECT_FALSE(DDatabase::StartUp(path, nullptr));
        EXPECT_EQ(DDatabase::GetConnection(), nullptr);
        ASSERT_EQ(recorder.count(), 1); // nothing is queried without a connection
        EXPECT_EQ(recorder.messages[0].title, QStringLiteral("Connect failed."));
        EXPECT_EQ(recorder.messages[0].icon, QMessageBox::Warning);
        EXPECT_FALSE(recorder.messages[0].text.isEmpty());
        ExpectInitialSwitches();
        EXPECT_EQ(DDatabase::GetMaxCharacterLevel(), 20);
        DDatabase::ShutDown();
    }
    EXPECT_FALSE(QFile::exists(missing)); // no empty database left behind
}

TEST_F(ConnectionTest, AReadOnlyStartReadsTheOptionsAndWritesNothing)
{
    TestDatabase db(QString::fromUtf8(kSettings));
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    QFile file(db.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // The third argument starts read-only; the options are still read into the switches.
    ASSERT_TRUE(DDatabase::StartUp(db.path(), nullptr, true));
    EXPECT_EQ(DDatabase::gameStyle, 3);
    EXPECT_EQ(OwnMessages(), 0);
    try {
        // Must throw; reaching ADD_FAILURE means the write went through.
        Exec(QStringLiteral("UPDATE [Valtor Internal] SET LData=0 WHERE Id=9"));
        ADD_FAILURE() << "written";
    } catch (const odbc::SQLException& e) {
        EXPECT_TRUE(e.getMessage().contains(QStringLiteral("cannot be saved"))) << e.what();
    }
    DDatabase::ShutDown();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A byte-for-byte comparison shows that neither StartUp nor ShutDown wrote to the file.
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(ConnectionTest, MaxCharacterLevel)
{
    // Without a connection, and with a database that lacks the row or the table.
    EXPECT_EQ(DDatabase::GetMaxCharacterLevel(), 20);
    // The level is 20 before any connection exists.
    DDatabase::ShutDown();
    TestDatabase noTable(QStringLiteral("CREATE TABLE [info Coin] (Id INTEGER);"));
    ASSERT_TRUE(DDatabase::StartUp(noTable.path(), nullptr));
    recorder.messages.clear();
    EXPECT_EQ(DDatabase::GetMaxCharacterLevel(), 20);
    EXPECT_EQ(OwnMessages(), 0);
    DDatabase::ShutDown();

    TestDatabase db(QString::fromUtf8(kSettings));
    ASSERT_TRUE(DDatabase::StartUp(db.path(), nullptr));
    EXPECT_EQ(DDatabase::GetMaxCharacterLevel(), 20); // row missing
    Exec(QStringLiteral("INSERT INTO [Valtor Internal] VALUES (2, 40)"));
    EXPECT_EQ(DDatabase::GetMaxCharacterLevel(), 20); // read once and kept
    DDatabase::ShutDown();

    struct Case
    {
        const char* stored;
        int first;
        int second; // after the row is set to 30
    };
    // Each stored value is read at a fresh start, then the row is set to 30. A positive value is
    // kept for the session, while zero or a negative value is returned once and read again.
    // 4294967336 is 2^32 + 40, so its low 32 bits give 40.
    const Case cases[] = {
        {"40", 40, 40},
        {"0", 0, 30}, // zero is returned once and queried again
        {"-3", -3, 30},
        {"4294967336", 40, 40}, // the low 32 bits of a 64-bit value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(DDatabase::StartUp(db.path(), nullptr));
        // Deletes before inserting because Id is the primary key and the row may already be there
        // from an earlier case.
        Exec(QStringLiteral("DELETE FROM [Valtor Internal] WHERE Id=2"));
        Exec(QStringLiteral("INSERT INTO [Valtor Internal] VALUES (2, %1)").arg(QString::fromLatin1(c.stored)));
        EXPECT_EQ(DDatabase::GetMaxCharacterLevel(), c.first);
        Exec(QStringLiteral("UPDATE [Valtor Internal] SET LData=30 WHERE Id=2"));
        EXPECT_EQ(DDatabase::GetMaxCharacterLevel(), c.second);
        DDatabase::ShutDown();
    }
    EXPECT_EQ(OwnMessages(), 0);
}

// The start-up the program makes, on the installation folder the build stages.
TEST_F(ConnectionTest, StartsOnTheStagedInstallation)
{
    const QString stage = qEnvironmentVariable("VALTOR_STAGE_DIR");
    // Fails rather than skips when the stage is missing, so a build without it cannot pass
    // silently.
    if (stage.isEmpty() || !QFile::exists(stage + QStringLiteral("/Database/GameModes.txt")))
        FAIL() << "no staged installation under VALTOR_STAGE_DIR; build the rules_database target";
    DOptions::SetAppPath(stage);
    // With an empty name the game modes are read under the app path set above; the staged
    // installation lists exactly one mode.
    DDatabase::AddGameModes(FCString());
    ASSERT_EQ(DDatabase::GetGameModeCount(), 1);
    EXPECT_EQ(DDatabase::ActiveGameModeDbName(), QStringLiteral("rules_v30e.sqlite"));
    EXPECT_EQ(DDatabase::GetGameModeName(DDatabase::GetActiveGameMode()), QStringLiteral("R&&V 3e"));
    // Builds the same path the program uses: the database folder plus the active mode's file name.
    EXPECT_TRUE(DDatabase::StartUp(DOptions::GetDatabasePath() + QLatin1Char('/') + DDatabase::ActiveGameModeDbName(), nullptr));
    EXPECT_NE(DDatabase::GetConnection(), nullptr);
    EXPECT_EQ(OwnMessages(), 0);
    EXPECT_EQ(DDatabase::GetMaxCharacterLevel(), 20);
    EXPECT_EQ(DDatabase::mMaxRingCount, 2);
}

} // namespace

} // namespace connection_test
