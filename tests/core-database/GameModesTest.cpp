/*
 * Tests how DDatabase loads game modes from Database/GameModes.txt under the folder given to
 * DOptions::SetAppPath, and how SetActiveGameMode rewrites that file. Each mode line is split on
 * tabs into a flag, a database path relative to the Database folder, a name, and optional patch
 * and help names. AddGameModes with an empty FCString reads the file, or a built-in line when the
 * file is absent; with text, it parses that one line. Each call adds to the list that
 * GetGameModeCount and the other getters read, and ShutDown empties it, so each case calls
 * ShutDown before the next reading.
 */
#include "core/database/DDatabase.h"
#include "System/DOptions.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/common/ReportRecorder.h"
#include "tests/common/TestMount.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace game_modes_test {

namespace {

// An installation folder with a Database folder, some database files and GameModes.txt.
class GameModesTest : public ::testing::Test
{
protected:
    // Each test gets a fresh temporary installation with an empty Database folder, and DOptions
    // points there so every relative name resolves inside it.
    void SetUp() override
    {
        ASSERT_TRUE(app.isValid());
        ASSERT_TRUE(QDir(app.path()).mkdir(QStringLiteral("Database")));
        DOptions::SetAppPath(app.path());
    }
    // Runs even after a failed ASSERT, so no loaded modes carry over into the next test.
    void TearDown() override { DDatabase::ShutDown(); }

    QString databaseFolder() const { return app.path() + QStringLiteral("/Database"); }
    // Empty files are enough: a mode only needs its database file to exist, as the cases below
    // show.
    void addDatabases(const QStringList& names)
    {
        for (const QString& name : names) {
            QFile file(databaseFolder() + QLatin1Char('/') + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        }
    }
    void writeModes(const QByteArray& text)
    {
        QFile file(databaseFolder() + QStringLiteral("/GameModes.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QByteArray readModes() const
    {
        QFile file(databaseFolder() + QStringLiteral("/GameModes.txt"));
        // A missing file yields the text "<missing>", so it cannot compare equal to an expected
        // empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Collects each loaded mode's database path in list order, so a whole expected list can be
    // compared at once.
    static QStringList paths()
    {
        QStringList result;
        for (int i = 0; i < DDatabase::GetGameModeCount(); ++i)
            result << DDatabase::GetGameModePath(i);
        return result;
    }

    QTemporaryDir app;
};

TEST_F(GameModesTest, ReadsTheModesOfTheFile)
{
    // A null file means no GameModes.txt is written; databases are created under Database; active
    // is the expected index, or -1 when nothing loads.
    struct Case
    {
        const char* title;
        const char* file; // null: no GameModes.txt
        QStringList databases;
        QStringList paths;
        int active;
        const char* firstName = nullptr; // checked when given
        const char* dbName = nullptr; // ActiveGameModeDbName, checked when given
    };
    // Example "two fields or a missing database are skipped": "*\ta.db" has only two fields and
    // gone.db does not exist, so only b.db loads. No flagged line survives, and index 0 is active.
    const Case cases[] = {
        {"built-in line when the file is missing", nullptr, {"rules_v30e.sqlite"}, {"rules_v30e.sqlite"}, 0},
        {"built-in line without its database", nullptr, {}, {}, -1, nullptr, "rules_v30e.sqlite"},
        {"one active mode", "*\ta.db\tA\n", {"a.db"}, {"a.db"}, 0},
        {"the later flagged line wins",
         "*\ta.db\tA\n\tb.db\tB\n*\tc.db\tC\n",
         {"a.db", "b.db", "c.db"},
         {"a.db", "b.db", "c.db"},
         2},
        {"no line flagged", "\ta.db\tA\n\tb.db\tB\n", {"a.db", "b.db"}, {"a.db", "b.db"}, 0},
        {"two fields or a missing database are skipped", "*\ta.db\n*\tgone.db\tGone\n\tb.db\tB\n", {"a.db", "b.db"}, {"b.db"}, 0},
        // The connect then names the file the mode asked for, not the default.
        {"nothing usable", "junk\n\n*\tgone.db\tGone\n", {}, {}, -1, nullptr, "gone.db"},
        {"the flagged missing database is named",
         "\tfirst.db\tF\n*\tsecond.db\tS\n\tthird.db\tT\n",
         {},
         {},
         -1,
         nullptr,
         "second.db"},
        {"unflagged, the first missing database is named", "\tfirst.db\tF\n\tsecond.db\tS\n", {}, {}, -1, nullptr, "first.db"},
        {"names found without regard to case",
         "*\tRULES.DB\tR\n\tSub\\C.Db\tC\n",
         {"rules.db", "sub/c.db"},
         {"rules.db", "sub/c.db"},
         0,
         "R",
         "rules.db"},
        {"CR-LF and a last line without a line end", "\ta.db\tA\r\n*\tb.db\tB", {"a.db", "b.db"}, {"a.db", "b.db"}, 1, "A"},
        {"names outside the database folder are refused",
         "*\t../a.db\tUp\n*\t/etc/hostname\tRoot\n\tsub\\c.db\tC\n",
         {"sub"},
         {},
         -1,
         nullptr,
         "sub/c.db"},
        {"a folder is no database", "*\tsub\tFolder\n", {}, {}, -1, nullptr, "sub"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Each case gets its own installation, so files from earlier cases cannot satisfy its
        // lookups.
        QTemporaryDir fresh;
        DOptions::SetAppPath(fresh.path());
        // The sub folder always exists, so "sub\\c.db" and the folder-as-database case have a real
        // folder to resolve against.
        QDir(fresh.path()).mkpath(QStringLiteral("Database/sub"));
        for (const QString& name : c.databases)
            if (name != QLatin1String("sub"))
                QFile(fresh.path() + QStringLiteral("/Database/") + name).open(QIODevice::WriteOnly);
        // This makes "../a.db" name a real file, so the refusal case shows the ".." name is
        // rejected rather than simply missing.
        QFile(fresh.path() + QStringLiteral("/a.db")).open(QIODevice::WriteOnly); // reachable only through ".."

        if (c.file) {
            QFile file(fresh.path() + QStringLiteral("/Database/GameModes.txt"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.file);
        }
        // An empty text makes AddGameModes read GameModes.txt rather than parse a given line.
        DDatabase::AddGameModes(FCString());
        EXPECT_EQ(paths(), c.paths);
        EXPECT_EQ(DDatabase::GetActiveGameMode(), c.active);
        if (c.firstName) {
            EXPECT_EQ(DDatabase::GetGameModeName(0), QString::fromLatin1(c.firstName));
        }
        if (c.dbName) {
            EXPECT_EQ(DDatabase::ActiveGameModeDbName(), QString::fromLatin1(c.dbName));
        }
        // Without this, the next case's reading would add to this case's modes.
        DDatabase::ShutDown();
    }
}

TEST_F(GameModesTest, OnlyARegularFileOfASaneSizeIsRead)
{
    // A pipe would block start-up for good, a link to /dev/zero would never end, and a huge
    // file is no list of game modes: each is refused with a message and the built-in line
    // stands in, as for a missing file.
    const QString modes = databaseFolder() + QStringLiteral("/GameModes.txt");
    addDatabases({"rules_v30e.sqlite"});
    // Each case makes GameModes.txt unusable in a different way; why is the text the single report
    // must contain.
    const struct
    {
        const char* title;
        std::function<bool()> make;
        const char* why;
    } cases[] = {
        {"named pipe", [&] { return mkfifo(QFile::encodeName(modes).constData(), 0644) == 0; }, "not a regular file"},
        {"link to /dev/zero", [&] { return QFile::link(QStringLiteral("/dev/zero"), modes); }, "not a regular file"},
        {"more than 64 KB",
         [&] {
             QFile file(modes);
             // 65537 bytes is one more than the 65536-byte limit named in the expected message.
             return file.open(QIODevice::WriteOnly) && file.write(QByteArray(65537, '\t')) == 65537;
         },
         "larger than 65536 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Clears the previous case's file, pipe or link, because mkfifo and QFile::link fail when
        // the name already exists.
        QFile::remove(modes);
        ASSERT_TRUE(c.make());
        ReportRecorder reports;
        DDatabase::AddGameModes(FCString());
        // The built-in line stands in, and its database, created above, is the only mode.
        EXPECT_EQ(paths(), QStringList{QStringLiteral("rules_v30e.sqlite")});
        ASSERT_EQ(reports.count(), 1);
        // The one report must give the reason and, on the next check, the file's path.
        EXPECT_TRUE(reports.messages[0].text.contains(QString::fromLatin1(c.why))) << reports.messages[0].text.toStdString();
        EXPECT_TRUE(reports.messages[0].text.contains(modes));
        DDatabase::ShutDown();
    }
}

TEST_F(GameModesTest, FieldsAndDefaultsOfTheActiveMode)
{
    addDatabases({"rules_v30e.sqlite", "a.db"});
    DDatabase::AddGameModes(FCString());
    // With no GameModes.txt, the built-in line supplies every field checked here.
    ASSERT_EQ(DDatabase::GetGameModeCount(), 1);
    EXPECT_EQ(DDatabase::GetGameModeName(0), QStringLiteral("R&&V 3e"));
    EXPECT_EQ(DDatabase::GetGameModePatch(0), QStringLiteral("autopatch.SQL"));
    EXPECT_EQ(DDatabase::GetHelpfileName(0), QStringLiteral("ValtorHelp.chm"));
    EXPECT_TRUE(DDatabase::GetGameModeActive(0));
    EXPECT_EQ(DDatabase::ActiveGameModeDbName(), QStringLiteral("rules_v30e.sqlite"));
    DDatabase::ShutDown();

    // A line of three fields: the patch and help names fall back to the defaults; a sixth
    // field is ignored.
    DDatabase::AddGameModes(FCString("*\ta.db\tR&&V 3e"));
    DDatabase::AddGameModes(FCString("\ta.db\tOther\tfix.SQL\tother.chm\textra"));
    ASSERT_EQ(DDatabase::GetGameModeCount(), 2);
    EXPECT_EQ(DDatabase::GetActiveGameMode(), 0);
    // The stored patch of a three-field line stays empty; only the unindexed getters fall back to
    // the defaults.
    EXPECT_TRUE(DDatabase::GetGameModePatch(0).isEmpty());
    EXPECT_EQ(DDatabase::GetAutoPatchName(), QStringLiteral("autopatch.SQL"));
    EXPECT_EQ(DDatabase::GetHelpfileName(), QStringLiteral("ValtorHelp.chm"));
    // The full help name is the installation path, then "/Help/", then the help file name.
    EXPECT_EQ(DDatabase::GetFullHelpfileName(), app.path() + QStringLiteral("/Help/ValtorHelp.chm"));
    EXPECT_EQ(DDatabase::GetHelpfileName(1), QStringLiteral("other.chm"));
    EXPECT_FALSE(DDatabase::GetGameModeActive(1));

    // Indexes outside the list give empty values.
    for (int index : {-1, 2, 1000}) {
        EXPECT_TRUE(DDatabase::GetGameModePath(index).isEmpty());
        EXPECT_TRUE(DDatabase::GetGameModeName(index).isEmpty());
        EXPECT_TRUE(DDatabase::GetGameModePatch(index).isEmpty());
        EXPECT_TRUE(DDatabase::GetHelpfileName(index).isEmpty());
        EXPECT_FALSE(DDatabase::GetGameModeActive(index));
    }
    DDatabase::ShutDown();

    // After ShutDown, nothing is active, the database name falls back to "Database.mdb", and the
    // patch name still has its default.
    EXPECT_EQ(DDatabase::GetActiveGameMode(), -1);
    EXPECT_EQ(DDatabase::ActiveGameModeDbName(), QStringLiteral("Database.mdb"));
    EXPECT_EQ(DDatabase::GetAutoPatchName(), QStringLiteral("autopatch.SQL"));
}

// A patch or help name that climbs out with "..", or is absolute in either path style, falls back
// to the default. A backslash turns into "/", as "sub\\a.chm" becomes "sub/a.chm".
TEST_F(GameModesTest, PatchAndHelpNamesStayInsideTheirFolders)
{
    addDatabases({"a.db"});
    struct Case
    {
        const char* line;
        const char* patch;
        const char* help;
    };
    const Case cases[] = {
        {"*\ta.db\tA\tfix.SQL\tsub\\a.chm", "fix.SQL", "sub/a.chm"},
        {"*\ta.db\tA\t../../evil.SQL\t../../../etc/passwd", "autopatch.SQL", "ValtorHelp.chm"},
        {"*\ta.db\tA\t..\\up.SQL\tsub/../../up.chm", "autopatch.SQL", "ValtorHelp.chm"},
        {"*\ta.db\tA\t/etc/passwd\tC:\\help.chm", "autopatch.SQL", "ValtorHelp.chm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        DDatabase::AddGameModes(FCString(c.line));
        ASSERT_EQ(DDatabase::GetGameModeCount(), 1);
        EXPECT_EQ(DDatabase::GetAutoPatchName(), QString::fromLatin1(c.patch));
        EXPECT_EQ(DDatabase::GetHelpfileName(), QString::fromLatin1(c.help));
        EXPECT_EQ(DDatabase::GetFullHelpfileName(), app.path() + QStringLiteral("/Help/") + QString::fromLatin1(c.help));
        DDatabase::ShutDown();
    }
}

TEST_F(GameModesTest, LongLinesAreReadWhole)
{
    // A 90-character name must come back whole, and the help field after it must still be found in
    // the same line.
    const QString name = QString(90, QLatin1Char('n'));
    addDatabases({"a.db"});
    writeModes("*\ta.db\t" + name.toLatin1() + "\tpatch.SQL\thelp.chm\n");
    DDatabase::AddGameModes(FCString());
    ASSERT_EQ(DDatabase::GetGameModeCount(), 1);
    EXPECT_EQ(DDatabase::GetGameModeName(0), name);
    EXPECT_EQ(DDatabase::GetHelpfileName(0), QStringLiteral("help.chm"));
}

TEST_F(GameModesTest, RewriteOntoAFullDiskKeepsTheOldFile)
{
    // Long enough that part of the new text fits before the disk is full.
    addDatabases({"a.db"});
    // Two lines of about 3000 bytes each make roughly 6 KB of text, more than the 4096-byte limit
    // below, so the rewrite fails partway.
    const QByteArray name(3000, 'n');
    const QByteArray old = "*\ta.db\t" + name + "\n\ta.db\t" + name + "\n";
    writeModes(old);
    DDatabase::AddGameModes(FCString());
    ASSERT_EQ(DDatabase::GetGameModeCount(), 2);
    {
        // While limit lives, writes past 4096 bytes fail with EFBIG, the error text the next check
        // expects.
        FileSizeLimit limit(4096);
        QString error;
        EXPECT_FALSE(DDatabase::SetActiveGameMode(1, &error));
        EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(EFBIG)));
    }
    EXPECT_EQ(readModes(), old);
    // Hidden files are listed too, so a dot-named temporary left by the failed write would show
    // up.
    QStringList files = QDir(databaseFolder()).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    EXPECT_EQ(files, (QStringList{"GameModes.txt", "a.db"}));
    // With room again the rewrite goes through.
    EXPECT_TRUE(DDatabase::SetActiveGameMode(1));
    // The flag moves to the second line, and each rewritten line of three fields gains two empty
    // fields.
    EXPECT_EQ(readModes(), "\ta.db\t" + name + "\t\t\n*\ta.db\t" + name + "\t\t\n");
}

TEST_F(GameModesTest, ARewriteThatCannotReplaceTheFileSaysSo)
{
    addDatabases({"a.db"});
    const QByteArray old = "*\ta.db\tA\n";
    writeModes(old);
    DDatabase::AddGameModes(FCString());
    // Written whole, but a file mounted in its place cannot be renamed over.
    const QString held = app.path() + QStringLiteral("/held.txt");
    QFile heldFile(held);
    ASSERT_TRUE(heldFile.open(QIODevice::WriteOnly));
    heldFile.write(old);
    heldFile.close();
    QString why;
    // Binds held.txt over GameModes.txt so the rename onto it fails; the test is skipped where
    // mounting is not possible.
    std::unique_ptr<TestMount> bound = TestMount::Bind(held, databaseFolder() + QStringLiteral("/GameModes.txt"), &why);
    if (bound == nullptr)
        GTEST_SKIP() << why.toStdString();
    QString error;
    EXPECT_FALSE(DDatabase::SetActiveGameMode(0, &error));
    EXPECT_FALSE(error.isEmpty());
    // Unmounts first, so readModes sees the real GameModes.txt again.
    bound.reset();
    EXPECT_EQ(readModes(), old);
    // Only GameModes.txt and a.db remain.
    EXPECT_EQ(QDir(databaseFolder()).entryList(QDir::Files).size(), 2); // no temporary file left
}

TEST_F(GameModesTest, RewriteFlagsTheChosenModeAndKeepsUnusedLines)
{
    addDatabases({"a.db", "b.db"});
    // Loaded modes: a.db (0), b.db (1) and the last line (2); later.db is missing and the note has
    // too few fields. The last line's first field \xe9 is taken as a flag, and as the later flag
    // it wins, giving index 2.
    writeModes("*\ta.db\tA\tpa.SQL\tha.chm\r\n"
               "*\tlater.db\tLater\tpl.SQL\thl.chm\n"
               "\tb.db\tB&&C\n"
               "# a note\n"
               "\xe9\tb.db\tLatin \xe9");
    DDatabase::AddGameModes(FCString());
    ASSERT_EQ(DDatabase::GetGameModeCount(), 3);
    EXPECT_EQ(DDatabase::GetActiveGameMode(), 2);

    // The rewrite flags only b.db. Lines it did not load (later.db, the note) are kept, with any
    // flag cleared. Line ends become "\n", and lines of three fields gain empty patch and help
    // fields.
    DDatabase::SetActiveGameMode(1);
    EXPECT_EQ(readModes(), QByteArray("\ta.db\tA\tpa.SQL\tha.chm\n"
                                      "\tlater.db\tLater\tpl.SQL\thl.chm\n"
                                      "*\tb.db\tB&&C\t\t\n"
                                      "# a note\n"
                                      "\tb.db\tLatin \xe9\t\t\n"));
    // The choice counts from the next reading.
    EXPECT_EQ(DDatabase::GetActiveGameMode(), 2);
    // GameModes.txt, a.db and b.db.
    EXPECT_EQ(QDir(databaseFolder()).entryList(QDir::Files).size(), 3); // no temporary file left

    // An index outside the list flags nothing, so the next reading takes the first mode.
    DDatabase::SetActiveGameMode(7);
    DDatabase::ShutDown();
    DDatabase::AddGameModes(FCString());
    EXPECT_EQ(DDatabase::GetActiveGameMode(), 0);
    EXPECT_EQ(DDatabase::GetGameModeName(2), QStringLiteral("Latin \xe9"));

    // Once the missing database is there, its kept line is a mode again.
    addDatabases({"later.db"});
    DDatabase::ShutDown();
    DDatabase::AddGameModes(FCString());
    // Now later.db loads between a.db and b.db, and two lines naming b.db both load: duplicates
    // are not merged.
    EXPECT_EQ(paths(), QStringList({"a.db", "later.db", "b.db", "b.db"}));
}

TEST_F(GameModesTest, RewriteWithoutADatabaseFolderChangesNothing)
{
    addDatabases({"rules_v30e.sqlite"});
    DDatabase::AddGameModes(FCString());
    ASSERT_EQ(DDatabase::GetGameModeCount(), 1);
    ASSERT_TRUE(QDir(databaseFolder()).removeRecursively());
    // Without the Database folder, the rewrite must not create it.
    DDatabase::SetActiveGameMode(0);
    EXPECT_FALSE(QFile::exists(databaseFolder()));

    // Without a file, the rewrite writes the built-in line.
    QDir(app.path()).mkdir(QStringLiteral("Database"));
    DDatabase::SetActiveGameMode(0);
    // The built-in line is written flagged, with all five fields.
    EXPECT_EQ(readModes(), QByteArray("*\trules_v30e.sqlite\tR&&V 3e\tautopatch.SQL\tValtorHelp.chm\n"));
}

} // namespace

namespace {

// DGameMode is created by its class name with FCObject as base. Copy-assignment and
// copy-construction carry every field, and each copy starts with a reference count of 1.
TEST(GameModeClassTest, CreatedByNameAndCopiedWhole)
{
    FCClassInfo* info = FCClassInfo::FindClass("DGameMode");
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->GetBaseClassName1(), "FCObject");
    FCRef<FCObject> object(FCCreateDynamicObject("DGameMode"));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetClassInfo(), DGameMode::GetStaticClassInfo());

    const DGameMode mode(FCString("a.db"), FCString("A&&B"), true, FCString("p.SQL"), FCString("h.chm"));
    DGameMode copy;
    copy = mode;
    DGameMode constructed(mode);
    for (const DGameMode* m : {&copy, &constructed}) {
        EXPECT_EQ(m->mPath, QStringLiteral("a.db"));
        EXPECT_EQ(m->mName, QStringLiteral("A&&B"));
        EXPECT_TRUE(m->mActive);
        EXPECT_EQ(m->mPatch, QStringLiteral("p.SQL"));
        EXPECT_EQ(m->mHelpfile, QStringLiteral("h.chm"));
        EXPECT_EQ(m->GetReferenceCount(), 1);
    }
}

} // namespace

} // namespace game_modes_test
