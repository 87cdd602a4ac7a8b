#include "tests/common/FileSizeLimit.h"
#include "tests/common/PermissionsHold.h"
#include "tests/common/SyncFaults.h"
#include "tests/common/TestDatabase.h"
#include "tests/common/TestMount.h"
#include "core/database/DUserDatabase.h"
#include "core/odbc/Odbc.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace user_database_test {

namespace {

const char* const kCore = "'{dd525952-4cd0-40f7-8a23-922ae7f297cb}'";
const char* const kUser = "'{ecf081c0-069d-4899-aae9-9b5a241c64c6}'";
const char* const kUserFeat = "'{11111111-0000-4000-8000-000000000001}'";
const char* const kCoreFeat = "'{22222222-0000-4000-8000-000000000002}'";
const char* const kNewCoreFeat = "'{22222222-0000-4000-8000-000000000003}'";
const char* const kHomeSet = "'{33333333-0000-4000-8000-000000000004}'";
const char* const kHomeFeat = "'{33333333-0000-4000-8000-000000000005}'";

QString Schema()
{
    QFile schema(qEnvironmentVariable("VALTOR_TEST_SOURCE") + QStringLiteral("/database/schema.sql"));
    return schema.open(QIODevice::ReadOnly) ? QString::fromUtf8(schema.readAll()) : QString();
}

// The shipped content of a given version: the core and user sets, one core feat with a
// prerequisite and a bonus-feat class.
QString Shipped(int version, int stamp)
{
    return Schema() +
           QStringLiteral(
               "INSERT INTO [types Set] (Guid, Name, Title, Load, BaseDir, Dir) VALUES (%1, 'Core Rules', 'Core', 1, 'Core', ''),"
               " (%2, 'User', 'User', 1, 'User', '');"
               "INSERT INTO [info Feat] (Guid, Name, SetType) VALUES (%3, 'Cleave', %1);"
               "INSERT INTO [info Feat Requirements] (Guid, Id, Type, FeatId) VALUES ('{a0000000-0000-4000-8000-000000000001}', %3, 2, %3);"
               "INSERT INTO [info Class Bonus Feats] (ClassId, FeatId) VALUES ('{c0000000-0000-4000-8000-000000000001}', %3);"
               "INSERT INTO [Valtor Internal] (Id, LData) VALUES (21, %4), (22, %5);")
               .arg(QLatin1String(kCore), QLatin1String(kUser), QLatin1String(kCoreFeat))
               .arg(version)
               .arg(stamp);
}

// The user's own rows: a feat with its prerequisite and class link, a set of his own with a
// feat, and a cache row.
QString UsersRows()
{
    return QStringLiteral(
               "INSERT INTO [info Feat] (Guid, Name, SetType) VALUES (%1, 'Zealot''s Blow', %2), (%4, 'Hearth Lore', %3);"
               "INSERT INTO [types Set] (Guid, Name, Title, Load, BaseDir, Dir) VALUES (%3, 'Home', 'Home', 1, 'User', 'Home');"
               "INSERT INTO [info Feat Requirements] (Guid, Id, Type, FeatId) VALUES ('{a0000000-0000-4000-8000-000000000002}', %1, 2, %5);"
               "INSERT INTO [info Class Bonus Feats] (ClassId, FeatId) VALUES ('{c0000000-0000-4000-8000-000000000001}', %1);"
               "INSERT INTO [cache Companion] (FileName, SetType) VALUES ('Wolf.mon', %6);")
        .arg(QLatin1String(kUserFeat), QLatin1String(kUser), QLatin1String(kHomeSet), QLatin1String(kHomeFeat),
             QLatin1String(kCoreFeat), QLatin1String(kCore));
}

QStringList Rows(const QString& path, const QString& sql)
{
    QStringList rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK)
            while (sqlite3_step(statement) == SQLITE_ROW) {
                QStringList fields;
                for (int i = 0; i < sqlite3_column_count(statement); ++i)
                    fields << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
                rows << fields.join(QLatin1Char('|'));
            }
        else
            rows << QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

mode_t Mode(const QString& path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

QString SystemText(int number) { return QString::fromLocal8Bit(std::strerror(number)); }

// A program killed in the middle of a write to the database: its cache is too small to hold
// the change, so changed pages are already in the file and their old content in the journal.
void KillWriterMidTransaction(const QString& path, const char* sql)
{
    const QByteArray name = QFile::encodeName(path);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        const bool written = sqlite3_open(name.constData(), &db) == SQLITE_OK &&
                             sqlite3_exec(db, "PRAGMA cache_size = 2; BEGIN;", nullptr, nullptr, nullptr) == SQLITE_OK &&
                             sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        const char answer = written ? 'y' : 'n';
        if (::write(ready[1], &answer, 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char answer = 0;
    const bool told = ::read(ready[0], &answer, 1) == 1;
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(told && answer == 'y');
}

class UserDatabase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        ASSERT_FALSE(Schema().isEmpty());
        mBundled = mDir.filePath(QStringLiteral("install/Database/rules.sqlite"));
        mCopy = mDir.filePath(QStringLiteral("user/Database/rules.sqlite"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(mBundled).path()));
    }
    void Ship(int version, int stamp, const QString& more = QString())
    {
        QFile::remove(mBundled);
        QString error;
        // One transaction: not one disk sync per table.
        ASSERT_TRUE(TestDatabase::Build(
            mBundled, QStringLiteral("BEGIN;") + Shipped(version, stamp) + more + QStringLiteral("COMMIT;"), &error))
            << error.toStdString();
    }
    void AddUsersRows()
    {
        QString error;
        ASSERT_TRUE(TestDatabase::Build(mCopy, UsersRows(), &error)) << error.toStdString();
    }
    QStringList Feats(const QString& path) { return Rows(path, QStringLiteral("SELECT Name FROM [info Feat] ORDER BY Name")); }
    QStringList AsideCopies() { return QDir(QFileInfo(mCopy).path()).entryList({QStringLiteral("rules-*.sqlite")}, QDir::Files); }
    // Everything in the copy's folder.
    QStringList Folder()
    {
        return QDir(QFileInfo(mCopy).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // Everything in the copy's folder but a journal SQLite does not read as one to roll back
    // (one whose header a kill kept from being written), which the next write takes over.
    QStringList LeftBeside()
    {
        QStringList left = Folder();
        const QString journal = mCopy + QStringLiteral("-journal");
        if (QFile file(journal); file.open(QIODevice::ReadOnly) && file.read(1) != QByteArray(1, '\0') && file.size() > 0)
            return left;
        left.removeAll(QFileInfo(journal).fileName());
        return left;
    }
    // The user's languages: some 180 KB of records.
    void AddUsersLanguages(int count)
    {
        QString error;
        ASSERT_TRUE(TestDatabase::Build(
            mCopy,
            // Not arg(): the printf patterns hold what it takes for its markers.
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ") + QString::number(count) +
                QStringLiteral(") INSERT INTO [info Language] (Guid, Name, HelpText, SetType) "
                               "SELECT printf('{1a000000-0000-4000-8000-%012d}', i), printf('Tongue %03d', i), "
                               "hex(zeroblob(300)), ") +
                QLatin1String(kUser) + QStringLiteral(" FROM n;"),
            &error))
            << error.toStdString();
    }
    // Overwrites a page in the middle of the user's languages.
    void DamageLanguages()
    {
        const QStringList pages = Rows(mCopy, QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'info Language' "
                                                             "AND pagetype = 'leaf' ORDER BY pageno"));
        ASSERT_GE(pages.size(), 10) << pages.value(0).toStdString();
        const qint64 pageSize = Rows(mCopy, QStringLiteral("PRAGMA page_size")).value(0).toLongLong();
        ASSERT_GT(pageSize, 0);
        QFile file(mCopy);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek((pages.at(pages.size() / 2).toLongLong() - 1) * pageSize));
        ASSERT_EQ(file.write(QByteArray(pageSize, '\xa5')), pageSize);
    }
    int Count(const QString& path, const char* table)
    {
        return Rows(path, QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(QLatin1String(table)))
            .value(0, QStringLiteral("-1"))
            .toInt();
    }

    QTemporaryDir mDir;
    QString mBundled;
    QString mCopy;
};

TEST(UserDatabaseVersions, NewerIsAHigherVersionOrTheSameWithAnotherStamp)
{
    struct Case
    {
        qint64 bundledVersion, bundledStamp, copyVersion, copyStamp;
        bool newer;
    };
    const Case cases[] = {
        {2, 7, 1, 7, true}, {2, 7, 1, 9, true}, {1, 7, 1, 7, false}, {1, 8, 1, 7, true}, {1, 7, 2, 7, false}, {1, 7, 2, 3, false},
    };
    for (const Case& c : cases) {
        DUserDatabase::Content bundled{true, false, c.bundledVersion, c.bundledStamp, false, {}};
        DUserDatabase::Content copy{true, false, c.copyVersion, c.copyStamp, false, {}};
        EXPECT_EQ(DUserDatabase::IsNewer(bundled, copy), c.newer)
            << c.bundledVersion << "/" << c.bundledStamp << " over " << c.copyVersion << "/" << c.copyStamp;
    }
}

TEST_F(UserDatabase, FirstStartMakesAWritableCopyThenUsesIt)
{
    Ship(1, 5);
    // The bundled file of a read-only installation.
    ASSERT_TRUE(QFile::setPermissions(mBundled, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    qint64 total = 0;
    const auto made = DUserDatabase::Prepare(mBundled, mCopy, [&total](qint64 done, qint64 all) {
        EXPECT_LE(done, all);
        total = all;
    });
    EXPECT_EQ(made.kind, DUserDatabase::Outcome::Made) << made.error.toStdString();
    EXPECT_EQ(total, QFileInfo(mBundled).size());
    EXPECT_TRUE(QFileInfo(mCopy).permissions() & QFile::WriteOwner);
    EXPECT_EQ(Feats(mCopy), QStringList{QStringLiteral("Cleave")});
    EXPECT_TRUE(DUserDatabase::Message(made, mCopy).isEmpty());

    AddUsersRows();
    const auto again = DUserDatabase::Prepare(mBundled, mCopy, nullptr);
    EXPECT_EQ(again.kind, DUserDatabase::Outcome::Used);
    EXPECT_EQ(Feats(mCopy), (QStringList{"Cleave", "Hearth Lore", "Zealot's Blow"}));
    EXPECT_FALSE(QFileInfo::exists(mCopy + QStringLiteral(".new")));
}

TEST_F(UserDatabase, NewerContentCarriesTheUsersRecordsAndTheirLinksOver)
{
    struct Case
    {
        const char* name;
        int version, stamp;
        bool upgraded;
    };
    const Case cases[] = {
        {"higher version", 2, 5, true},
        {"same version, rebuilt", 1, 6, true},
        {"older version", 0, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(mCopy);
        Ship(1, 5);
        ASSERT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Made);
        AddUsersRows();
        Ship(c.version, c.stamp,
             QStringLiteral("INSERT INTO [info Feat] (Guid, Name, SetType) VALUES (%1, 'Great Cleave', %2);")
                 .arg(QLatin1String(kNewCoreFeat), QLatin1String(kCore)));
        const auto outcome = DUserDatabase::Prepare(mBundled, mCopy, nullptr);
        if (!c.upgraded) {
            EXPECT_EQ(outcome.kind, DUserDatabase::Outcome::Used);
            EXPECT_EQ(Feats(mCopy), (QStringList{"Cleave", "Hearth Lore", "Zealot's Blow"}));
            continue;
        }
        ASSERT_EQ(outcome.kind, DUserDatabase::Outcome::Upgraded) << outcome.error.toStdString();
        EXPECT_TRUE(AsideCopies().isEmpty());
        // The new content with the user's feats, the set of his own and their link rows, once each.
        EXPECT_EQ(Feats(mCopy), (QStringList{"Cleave", "Great Cleave", "Hearth Lore", "Zealot's Blow"}));
        EXPECT_EQ(Rows(mCopy, QStringLiteral("SELECT Name FROM [types Set] ORDER BY Name")),
                  (QStringList{"Core Rules", "Home", "User"}));
        EXPECT_EQ(
            Rows(mCopy, QStringLiteral("SELECT Id, FeatId FROM [info Feat Requirements] ORDER BY Guid")),
            (QStringList{
                QStringLiteral("%1|%1").arg(QLatin1String(kCoreFeat)).remove(QLatin1Char('\'')),
                QStringLiteral("%1|%2").arg(QLatin1String(kUserFeat), QLatin1String(kCoreFeat)).remove(QLatin1Char('\''))}));
        EXPECT_EQ(Rows(mCopy, QStringLiteral("SELECT COUNT(*) FROM [info Class Bonus Feats]")), QStringList{"2"});
        // The cache fills again.
        EXPECT_EQ(Rows(mCopy, QStringLiteral("SELECT COUNT(*) FROM [cache Companion]")), QStringList{"0"});
        EXPECT_EQ(Rows(mCopy, QStringLiteral("SELECT LData FROM [Valtor Internal] WHERE Id=21")),
                  QStringList{QString::number(c.version)});
        // 2 feats, 1 set, 1 prerequisite, 1 class link.
        EXPECT_EQ(outcome.rowsCarried, 5);
    }
}

TEST_F(UserDatabase, ACopyThatCannotBeCarriedIsKeptAsideAndTheUserTold)
{
    struct Case
    {
        const char* name;
        QString newContent; // made of the shipped version 2
        bool damaged;
    };
    const Case cases[] = {
        // The new content ships a feat under the key of the user's.
        {"key taken",
         QStringLiteral("INSERT INTO [info Feat] (Guid, Name, SetType) VALUES (%1, 'Taken', %2);")
             .arg(QLatin1String(kUserFeat), QLatin1String(kCore)),
         false},
        {"damaged copy", QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(QFileInfo(mCopy).path()).removeRecursively();
        Ship(1, 5);
        ASSERT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Made);
        QByteArray before;
        if (c.damaged) {
            QFile copy(mCopy);
            ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
            before = QByteArray(4096, 'x');
            copy.write(before);
        } else {
            AddUsersRows();
        }
        Ship(2, 5, c.newContent);
        const auto outcome = DUserDatabase::Prepare(mBundled, mCopy, nullptr);
        ASSERT_EQ(outcome.kind, DUserDatabase::Outcome::KeptAside);
        ASSERT_EQ(AsideCopies().size(), 1);
        EXPECT_EQ(outcome.keptCopy, QFileInfo(mCopy).path() + QLatin1Char('/') + AsideCopies().first());
        // The old copy whole beside the new one, which is the bundled content alone.
        if (c.damaged) {
            QFile aside(outcome.keptCopy);
            ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
            EXPECT_EQ(aside.readAll(), before);
        } else {
            EXPECT_EQ(Feats(outcome.keptCopy), (QStringList{"Cleave", "Hearth Lore", "Zealot's Blow"}));
        }
        EXPECT_EQ(Rows(mCopy, QStringLiteral("SELECT LData FROM [Valtor Internal] WHERE Id=21")), QStringList{"2"});
        EXPECT_FALSE(Feats(mCopy).contains(QStringLiteral("Zealot's Blow")));
        const QString message = DUserDatabase::Message(outcome, mCopy);
        EXPECT_TRUE(message.contains(outcome.keptCopy)) << message.toStdString();
        EXPECT_FALSE(outcome.error.isEmpty());
        // The next start uses the new copy as it is.
        EXPECT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Used);
    }
}

TEST_F(UserDatabase, AFailedCarryLeavesTheNewDatabaseAsItWas)
{
    struct Case
    {
        const char* name;
        QString newContent;
        QString named; // the table the error names
    };
    const Case cases[] = {
        {"table with the user's rows gone", QStringLiteral("DROP TABLE [info Feat];"), QStringLiteral("info Feat")},
        // After the records went in, a link row's own key is taken.
        {"link row's key taken",
         QStringLiteral("INSERT INTO [info Feat Requirements] (Guid, Id, Type, FeatId) VALUES "
                        "('{a0000000-0000-4000-8000-000000000002}', %1, 2, %1);")
             .arg(QLatin1String(kCoreFeat)),
         QStringLiteral("info Feat Requirements")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(mCopy);
        Ship(1, 5);
        ASSERT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Made);
        AddUsersRows();
        Ship(2, 5, c.newContent);
        const QString into = mDir.filePath(QStringLiteral("into.sqlite"));
        QFile::remove(into);
        ASSERT_TRUE(QFile::copy(mBundled, into));
        const QStringList sets = Rows(into, QStringLiteral("SELECT Name FROM [types Set] ORDER BY Name"));
        const QStringList requirements = Rows(into, QStringLiteral("SELECT Guid FROM [info Feat Requirements] ORDER BY Guid"));
        int carried = -1;
        QString error;
        EXPECT_FALSE(DUserDatabase::CarryUserRecords(mCopy, into, &carried, &error));
        EXPECT_EQ(carried, 0);
        EXPECT_TRUE(error.contains(c.named)) << error.toStdString();
        EXPECT_EQ(Rows(into, QStringLiteral("SELECT Name FROM [types Set] ORDER BY Name")), sets);
        EXPECT_EQ(Rows(into, QStringLiteral("SELECT Guid FROM [info Feat Requirements] ORDER BY Guid")), requirements);
        EXPECT_EQ(Rows(into, QStringLiteral("SELECT COUNT(*) FROM [info Class Bonus Feats]")), QStringList{"1"});
    }
}

TEST_F(UserDatabase, WithoutABundledDatabaseAnExistingCopyIsUsed)
{
    EXPECT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Failed);
    EXPECT_FALSE(QFileInfo::exists(mCopy));
    Ship(1, 5);
    ASSERT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Made);
    QFile::remove(mBundled);
    EXPECT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Used);
}


TEST_F(UserDatabase, AWriteKilledHalfwayIsRolledBackAndTheCopyKept)
{
    struct Case
    {
        const char* name;
        int version; // of the bundled database at the next start
        DUserDatabase::Outcome::Kind kind;
    };
    const Case cases[] = {
        {"same content", 1, DUserDatabase::Outcome::Used},
        {"newer content", 2, DUserDatabase::Outcome::Upgraded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(QFileInfo(mCopy).path()).removeRecursively();
        Ship(1, 5);
        ASSERT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Made);
        AddUsersRows();
        const QByteArray before = Bytes(mCopy);
        KillWriterMidTransaction(mCopy,
                                 "UPDATE [info Feat] SET Name = 'Half Written' WHERE Name = 'Hearth Lore';"
                                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                                 "INSERT INTO [info Feat] (Guid, Name, Description) "
                                 "SELECT printf('{f0000000-0000-4000-8000-%012d}', i), 'Never Kept', hex(zeroblob(400)) FROM n;");
        // A hot journal, and pages of the change already in the file.
        ASSERT_GT(QFileInfo(mCopy + QStringLiteral("-journal")).size(), 0);
        ASSERT_NE(Bytes(mCopy), before);
        Ship(c.version, 5);
        const QByteArray bundled = Bytes(mBundled);

        const auto outcome = DUserDatabase::Prepare(mBundled, mCopy, nullptr);
        EXPECT_EQ(outcome.kind, c.kind) << outcome.error.toStdString();
        EXPECT_TRUE(AsideCopies().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(mCopy + QStringLiteral("-journal")));
        EXPECT_EQ(Feats(mCopy), (QStringList{"Cleave", "Hearth Lore", "Zealot's Blow"}));
        EXPECT_EQ(Rows(mCopy, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
        EXPECT_EQ(Rows(mCopy, QStringLiteral("SELECT LData FROM [Valtor Internal] WHERE Id=21")),
                  QStringList{QString::number(c.version)});
        EXPECT_EQ(Bytes(mBundled), bundled);
    }
}

TEST_F(UserDatabase, ADamagedCopyIsSetAsideWithWhatCanBeReadOfTheUsersRecordsCarried)
{
    Ship(1, 5);
    ASSERT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Made);
    AddUsersRows();
    // 400 languages of the user's over some 30 pages.
    QString error;
    ASSERT_TRUE(
        TestDatabase::Build(mCopy,
                            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                                           "INSERT INTO [info Language] (Guid, Name, HelpText, SetType) "
                                           "SELECT printf('{1a000000-0000-4000-8000-%012d}', i), printf('Tongue %03d', i), "
                                           "hex(zeroblob(150)), ") +
                                QLatin1String(kUser) + QStringLiteral(" FROM n;"),
                            &error))
        << error.toStdString();
    const QStringList pages = Rows(mCopy, QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'info Language' "
                                                         "AND pagetype = 'leaf' ORDER BY pageno"));
    ASSERT_GE(pages.size(), 10) << pages.value(0).toStdString();
    const qint64 pageSize = Rows(mCopy, QStringLiteral("PRAGMA page_size")).value(0).toLongLong();
    ASSERT_GT(pageSize, 0);
    {
        // One page in the middle of the table overwritten.
        QFile file(mCopy);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek((pages.at(pages.size() / 2).toLongLong() - 1) * pageSize));
        ASSERT_EQ(file.write(QByteArray(pageSize, '\xa5')), pageSize);
    }
    const QByteArray damaged = Bytes(mCopy);
    const QByteArray bundled = Bytes(mBundled);

    const auto outcome = DUserDatabase::Prepare(mBundled, mCopy, nullptr);
    ASSERT_EQ(outcome.kind, DUserDatabase::Outcome::Damaged) << outcome.error.toStdString();
    EXPECT_FALSE(outcome.error.isEmpty());
    ASSERT_EQ(AsideCopies().size(), 1);
    EXPECT_EQ(outcome.keptCopy, QFileInfo(mCopy).path() + QLatin1Char('/') + AsideCopies().first());
    EXPECT_EQ(Bytes(outcome.keptCopy), damaged);
    // The new copy is sound; the user's feats and set came whole, his languages but those
    // of the broken page, from both ends of the table.
    EXPECT_EQ(Rows(mCopy, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
    EXPECT_EQ(Feats(mCopy), (QStringList{"Cleave", "Hearth Lore", "Zealot's Blow"}));
    EXPECT_EQ(Rows(mCopy, QStringLiteral("SELECT Name FROM [types Set] ORDER BY Name")),
              (QStringList{"Core Rules", "Home", "User"}));
    const int languages = Rows(mCopy, QStringLiteral("SELECT COUNT(*) FROM [info Language]")).value(0).toInt();
    EXPECT_GT(languages, 350);
    EXPECT_LT(languages, 400);
    EXPECT_EQ(
        Rows(mCopy, QStringLiteral("SELECT Name FROM [info Language] WHERE Name IN ('Tongue 001', 'Tongue 400') ORDER BY Name")),
        (QStringList{"Tongue 001", "Tongue 400"}));
    EXPECT_EQ(outcome.notCarried, QStringList{"info Language"});
    EXPECT_TRUE(outcome.carryError.isEmpty()) << outcome.carryError.toStdString();
    // 2 feats, 1 set, 1 prerequisite, 1 class link and the languages read.
    EXPECT_EQ(outcome.rowsCarried, 5 + languages);
    const QString message = DUserDatabase::Message(outcome, mCopy);
    EXPECT_TRUE(message.contains(outcome.keptCopy)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("info Language"))) << message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(mCopy + QStringLiteral(".salvage")));
    EXPECT_EQ(Bytes(mBundled), bundled);

    // The next start uses the new copy as it is.
    EXPECT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Used);
    EXPECT_EQ(AsideCopies().size(), 1);
}

TEST_F(UserDatabase, ADamagedCopysCatalogueMakesItsTablesAndRunsNothingElse)
{
    Ship(1, 5);
    ASSERT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Made);
    AddUsersRows();
    // A table's text in the catalogue with more statements after it.
    const QString elsewhere = mDir.filePath(QStringLiteral("elsewhere.sqlite"));
    QString error;
    ASSERT_TRUE(TestDatabase::Build(mCopy,
                                    QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = sql || "
                                                   "'; ATTACH DATABASE ''%1'' AS e; CREATE TABLE e.t (a)' "
                                                   "WHERE name = 'info Speed';")
                                        .arg(elsewhere),
                                    &error))
        << error.toStdString();
    // The page of the companion cache overwritten.
    const qint64 root =
        Rows(mCopy, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'cache Companion'")).value(0).toLongLong();
    const qint64 pageSize = Rows(mCopy, QStringLiteral("PRAGMA page_size")).value(0).toLongLong();
    ASSERT_GT(root, 1);
    {
        QFile file(mCopy);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek((root - 1) * pageSize));
        ASSERT_EQ(file.write(QByteArray(pageSize, '\xa5')), pageSize);
    }
    const auto outcome = DUserDatabase::Prepare(mBundled, mCopy, nullptr);
    ASSERT_EQ(outcome.kind, DUserDatabase::Outcome::Damaged) << outcome.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(elsewhere));
    EXPECT_EQ(outcome.notCarried, QStringList{"info Speed"});
    EXPECT_EQ(Feats(mCopy), (QStringList{"Cleave", "Hearth Lore", "Zealot's Blow"}));
}

TEST_F(UserDatabase, ACopyOntoAFullDiskSaysWhyAndLeavesTheOldCopyAsItWas)
{
    // A bundled database of some 300 KB: more than the disk takes.
    const QString padding = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                                           "INSERT INTO [info Language] (Guid, Name, HelpText) "
                                           "SELECT printf('{2b000000-0000-4000-8000-%012d}', i), printf('Shipped %03d', i), "
                                           "hex(zeroblob(500)) FROM n;");
    struct Case
    {
        const char* name;
        bool hasCopy;
        const char* told;
    };
    const Case cases[] = {
        {"first start", false, "Your own records cannot be saved in this session."},
        {"upgrade", true, "The program goes on with it as it was."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(QFileInfo(mCopy).path()).removeRecursively();
        QByteArray copy;
        if (c.hasCopy) {
            Ship(1, 5);
            ASSERT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Made);
            AddUsersRows();
            copy = Bytes(mCopy);
        }
        Ship(2, 5, padding);
        const QByteArray bundled = Bytes(mBundled);
        DUserDatabase::Outcome outcome;
        {
            FileSizeLimit limit(64 * 1024);
            outcome = DUserDatabase::Prepare(mBundled, mCopy, nullptr);
        }
        EXPECT_EQ(outcome.kind, DUserDatabase::Outcome::Failed);
        EXPECT_TRUE(outcome.error.contains(SystemText(EFBIG))) << outcome.error.toStdString();
        const QString message = DUserDatabase::Message(outcome, mCopy);
        EXPECT_TRUE(message.contains(SystemText(EFBIG) + QStringLiteral(". ") + QLatin1String(c.told))) << message.toStdString();
        EXPECT_EQ(QFileInfo::exists(mCopy), c.hasCopy);
        if (c.hasCopy) {
            EXPECT_EQ(Bytes(mCopy), copy);
        }
        EXPECT_FALSE(QFileInfo::exists(mCopy + QStringLiteral(".new")));
        EXPECT_EQ(Bytes(mBundled), bundled);
    }
}

TEST_F(UserDatabase, NewFoldersAreTheUsersAloneAndANewCopyKeepsTheOldOnesMode)
{
    const mode_t mask = ::umask(022);
    Ship(1, 5);
    ASSERT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Made);
    EXPECT_EQ(Mode(mDir.filePath(QStringLiteral("user"))), 0700u);
    EXPECT_EQ(Mode(QFileInfo(mCopy).path()), 0700u);
    AddUsersRows();
    struct Case
    {
        const char* name;
        QString newContent;
        DUserDatabase::Outcome::Kind kind;
    };
    const Case cases[] = {
        {"upgraded", QString(), DUserDatabase::Outcome::Upgraded},
        {"kept aside",
         QStringLiteral("INSERT INTO [info Feat] (Guid, Name, SetType) VALUES (%1, 'Taken', %2);")
             .arg(QLatin1String(kUserFeat), QLatin1String(kCore)),
         DUserDatabase::Outcome::KeptAside},
    };
    int version = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::chmod(QFile::encodeName(mCopy).constData(), 0600), 0);
        Ship(++version, 5, c.newContent);
        EXPECT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, c.kind);
        EXPECT_EQ(Mode(mCopy), 0600u);
    }
    ::umask(mask);
}

TEST_F(UserDatabase, AFolderWhereTheLockCannotBeMadeSaysSoWithTheSystemsReason)
{
    Ship(1, 5);
    const QString folder = QFileInfo(mCopy).path();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray bundled = Bytes(mBundled);
    // Root writes past permission bits: a read-only file system stands in for them.
    std::unique_ptr<TestMount> readOnly;
    int reason = EACCES;
    if (::geteuid() == 0) {
        QString why;
        readOnly = TestMount::Tmpfs(folder, "size=1m", true, &why);
        if (readOnly == nullptr)
            GTEST_SKIP() << why.toStdString();
        reason = EROFS;
    } else {
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    }
    const auto outcome = DUserDatabase::Prepare(mBundled, mCopy, nullptr);
    readOnly.reset();
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(outcome.kind, DUserDatabase::Outcome::Failed);
    EXPECT_TRUE(outcome.error.contains(mCopy + QStringLiteral(".lock"))) << outcome.error.toStdString();
    EXPECT_TRUE(outcome.error.contains(SystemText(reason))) << outcome.error.toStdString();
    EXPECT_FALSE(outcome.error.contains(QStringLiteral("Another program"))) << outcome.error.toStdString();
    EXPECT_TRUE(DUserDatabase::Message(outcome, mCopy).contains(QStringLiteral("cannot be saved in this session")));
    EXPECT_EQ(Bytes(mBundled), bundled);
}

TEST_F(UserDatabase, AProgramStillOnACopyThatWasMadeAnewIsToldToRestart)
{
    Ship(1, 5);
    ASSERT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Made);
    // The older program, started before the newer one upgraded the copy.
    std::unique_ptr<odbc::Connection> older(
        odbc::DriverManager::getConnection(QStringLiteral("Driver=SQLite3;NoCreat=1;Database=") + mCopy));
    std::unique_ptr<odbc::Statement> statement(older->createStatement());
    ASSERT_TRUE(statement->executeQuery(QStringLiteral("SELECT Name FROM [info Feat]"))->next());
    Ship(2, 5);
    ASSERT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Upgraded);
    try {
        statement->executeUpdate(QStringLiteral("INSERT INTO [info Feat] (Guid, Name, SetType) VALUES (%1, 'Zealot''s Blow', %2)")
                                     .arg(QLatin1String(kUserFeat), QLatin1String(kUser)));
        FAIL() << "the write went into the replaced file";
    } catch (const odbc::SQLException& e) {
        EXPECT_TRUE(e.getMessage().contains(QStringLiteral("Restart the program"))) << e.what();
        EXPECT_FALSE(e.getMessage().contains(QStringLiteral("readonly"))) << e.what();
    }
    EXPECT_EQ(Feats(mCopy), QStringList{"Cleave"});
}

TEST_F(UserDatabase, AReadOnlyUserFolderGivesTheSystemsReasonForTheFolderItCannotMake)
{
    Ship(1, 5);
    const QString user = QFileInfo(QFileInfo(mCopy).path()).path();
    ASSERT_TRUE(QDir().mkpath(user));
    ASSERT_EQ(::chmod(QFile::encodeName(user).constData(), 0555), 0);
    DUserDatabase::Outcome outcome;
    {
        // Root writes past permission bits unless held to them.
        PermissionsHold held;
        ASSERT_TRUE(held.ok());
        outcome = DUserDatabase::Prepare(mBundled, mCopy, nullptr);
    }
    ::chmod(QFile::encodeName(user).constData(), 0755);
    EXPECT_EQ(outcome.kind, DUserDatabase::Outcome::Failed);
    EXPECT_EQ(outcome.error,
              QStringLiteral("The folder %1 cannot be made: %2.").arg(QFileInfo(mCopy).path(), SystemText(EACCES)));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(mCopy).path()));
}

// The new copy holds the bundled content and the disk no more: the user's records cannot be
// written into it. The copy in use stays as it was, and the next start, with room, carries.
TEST_F(UserDatabase, ACarryThatFailsForAWriteErrorKeepsTheCopyAndIsTriedAgain)
{
    struct Case
    {
        const char* name;
        bool damaged;
        DUserDatabase::Outcome::Kind later;
    };
    const Case cases[] = {
        {"carry", false, DUserDatabase::Outcome::Upgraded},
        {"rows read from a damaged copy", true, DUserDatabase::Outcome::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(QFileInfo(mCopy).path()).removeRecursively();
        Ship(1, 5);
        ASSERT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Made);
        AddUsersRows();
        AddUsersLanguages(300);
        if (c.damaged)
            DamageLanguages();
        Ship(2, 5);
        const QByteArray copy = Bytes(mCopy);
        const QStringList folder = Folder();
        DUserDatabase::Outcome outcome;
        {
            FileSizeLimit limit(QFileInfo(mBundled).size() + 16 * 1024);
            outcome = DUserDatabase::Prepare(mBundled, mCopy, nullptr);
        }
        EXPECT_EQ(outcome.kind, DUserDatabase::Outcome::Failed);
        EXPECT_TRUE(outcome.error.contains(SystemText(EFBIG))) << outcome.error.toStdString();
        const QString message = DUserDatabase::Message(outcome, mCopy);
        EXPECT_TRUE(message.contains(QStringLiteral("could not be brought up to date")) &&
                    message.contains(QStringLiteral("The program goes on with it as it was.")))
            << message.toStdString();
        // Nothing set aside, nothing made left behind, the copy byte for byte.
        EXPECT_EQ(Folder(), folder);
        EXPECT_EQ(Bytes(mCopy), copy);

        const auto later = DUserDatabase::Prepare(mBundled, mCopy, nullptr);
        EXPECT_EQ(later.kind, c.later) << later.error.toStdString();
        EXPECT_EQ(Feats(mCopy), (QStringList{"Cleave", "Hearth Lore", "Zealot's Blow"}));
        EXPECT_EQ(Rows(mCopy, QStringLiteral("SELECT LData FROM [Valtor Internal] WHERE Id=21")), QStringList{"2"});
        if (c.damaged) {
            EXPECT_GT(Count(mCopy, "info Language"), 250);
        } else {
            EXPECT_EQ(Count(mCopy, "info Language"), 300);
        }
    }
}

// A start killed while it carried left the new copy's journal: the next new copy of that name
// never gets its pages, and what the kill left is cleared.
TEST_F(UserDatabase, AJournalAKilledCarryLeftIsNeverRolledIntoTheNextNewCopy)
{
    Ship(1, 5);
    ASSERT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Made);
    AddUsersRows();
    const QString fresh = mCopy + QStringLiteral(".new");
    ASSERT_TRUE(QFile::copy(mBundled, fresh));
    KillWriterMidTransaction(fresh,
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                             "INSERT INTO [info Feat] (Guid, Name, Description) "
                             "SELECT printf('{f0000000-0000-4000-8000-%012d}', i), 'Never Kept', hex(zeroblob(400)) FROM n;");
    ASSERT_GT(QFileInfo(fresh + QStringLiteral("-journal")).size(), 0);
    {
        QFile master(fresh + QStringLiteral("-mj0A1B2C3D"));
        ASSERT_TRUE(master.open(QIODevice::WriteOnly));
        master.write(QFile::encodeName(fresh));
    }
    Ship(2, 5,
         QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                        "INSERT INTO [info Language] (Guid, Name, HelpText, SetType) "
                        "SELECT printf('{2b000000-0000-4000-8000-%012d}', i), printf('Shipped %04d', i), hex(zeroblob(100)), ") +
             QLatin1String(kCore) + QStringLiteral(" FROM n;"));

    const auto outcome = DUserDatabase::Prepare(mBundled, mCopy, nullptr);
    ASSERT_EQ(outcome.kind, DUserDatabase::Outcome::Upgraded) << outcome.error.toStdString();
    EXPECT_EQ(Rows(mCopy, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
    EXPECT_EQ(Count(mCopy, "info Language"), 2000);
    EXPECT_EQ(Feats(mCopy), (QStringList{"Cleave", "Hearth Lore", "Zealot's Blow"}));
    EXPECT_EQ(Folder(), QStringList{"rules.sqlite"});
}

// A start killed between the two steps of setting a copy aside left its new name on the copy
// itself, and the new copy beside it: the copy is used, the rest cleared.
TEST_F(UserDatabase, ACopyKilledHalfwaySetAsideIsStillTheCopy)
{
    Ship(1, 5);
    ASSERT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Made);
    AddUsersRows();
    const QString aside = QFileInfo(mCopy).path() + QStringLiteral("/rules-2024-03-01-101500.sqlite");
    ASSERT_EQ(::link(QFile::encodeName(mCopy).constData(), QFile::encodeName(aside).constData()), 0);
    ASSERT_TRUE(QFile::copy(mBundled, mCopy + QStringLiteral(".new")));
    const auto outcome = DUserDatabase::Prepare(mBundled, mCopy, nullptr);
    EXPECT_EQ(outcome.kind, DUserDatabase::Outcome::Used) << outcome.error.toStdString();
    EXPECT_EQ(Folder(), QStringList{"rules.sqlite"});
    EXPECT_EQ(Feats(mCopy), (QStringList{"Cleave", "Hearth Lore", "Zealot's Blow"}));
}

// Only a copy set aside is there (a start killed while it set the copy aside, or the copy
// removed): the new copy gets its records, or the user is told why not.
TEST_F(UserDatabase, WithoutACopyTheNewestSetAsideIsCarriedOver)
{
    struct Case
    {
        const char* name;
        QString newContent;
        QStringList feats;
        bool carried;
    };
    const Case cases[] = {
        {"carried", QString(), {"Cleave", "Hearth Lore", "Zealot's Blow"}, true},
        {"key taken",
         QStringLiteral("INSERT INTO [info Feat] (Guid, Name, SetType) VALUES (%1, 'Taken', %2);")
             .arg(QLatin1String(kUserFeat), QLatin1String(kCore)),
         {"Cleave", "Taken"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(QFileInfo(mCopy).path()).removeRecursively();
        Ship(1, 5);
        ASSERT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Made);
        AddUsersRows();
        ASSERT_EQ(::chmod(QFile::encodeName(mCopy).constData(), 0600), 0);
        // An older one beside it is passed over.
        const QString older = QFileInfo(mCopy).path() + QStringLiteral("/rules-2023-01-01-000000.sqlite");
        ASSERT_TRUE(QFile::copy(mBundled, older));
        {
            QFile file(older);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-30), QFileDevice::FileModificationTime));
        }
        const QString aside = QFileInfo(mCopy).path() + QStringLiteral("/rules-2024-03-01-101500.sqlite");
        ASSERT_TRUE(QFile::rename(mCopy, aside));
        const QByteArray kept = Bytes(aside);
        Ship(2, 5, c.newContent);

        const auto outcome = DUserDatabase::Prepare(mBundled, mCopy, nullptr);
        ASSERT_EQ(outcome.kind, DUserDatabase::Outcome::Recovered) << outcome.error.toStdString();
        EXPECT_EQ(outcome.keptCopy, aside);
        EXPECT_EQ(Feats(mCopy), c.feats);
        EXPECT_EQ(Rows(mCopy, QStringLiteral("SELECT LData FROM [Valtor Internal] WHERE Id=21")), QStringList{"2"});
        EXPECT_EQ(Mode(mCopy), 0600u);
        EXPECT_EQ(Bytes(aside), kept);
        const QString message = DUserDatabase::Message(outcome, mCopy);
        EXPECT_TRUE(message.contains(QStringLiteral("was missing")) && message.contains(aside)) << message.toStdString();
        EXPECT_EQ(outcome.carryError.isEmpty(), c.carried) << outcome.carryError.toStdString();
        // Told once: the next start neither carries nor offers it again.
        EXPECT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Used);
        EXPECT_TRUE(DUserDatabase::NewerSetAside(mCopy).isEmpty());
    }
}

// A copy set aside because its content could not be carried is offered at the next start,
// until its records are carried or the user passes it over. Records the copy in use has under
// the same key stay as they are.
TEST_F(UserDatabase, ACopySetAsideIsOfferedUntilCarriedOrPassedOver)
{
    struct Case
    {
        const char* name;
        bool carry;
        QStringList feats;
    };
    const Case cases[] = {
        {"carried", true, {"Cleave", "Hearth Lore", "Taken"}},
        {"passed over", false, {"Cleave", "Taken"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(QFileInfo(mCopy).path()).removeRecursively();
        Ship(1, 5);
        ASSERT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Made);
        AddUsersRows();
        // The new content ships a feat under the key of the user's Zealot's Blow.
        Ship(2, 5,
             QStringLiteral("INSERT INTO [info Feat] (Guid, Name, SetType) VALUES (%1, 'Taken', %2);")
                 .arg(QLatin1String(kUserFeat), QLatin1String(kCore)));
        const auto outcome = DUserDatabase::Prepare(mBundled, mCopy, nullptr);
        ASSERT_EQ(outcome.kind, DUserDatabase::Outcome::KeptAside);
        EXPECT_TRUE(DUserDatabase::Message(outcome, mCopy).contains(QStringLiteral("offers to carry them over again")));
        // The next start finds it.
        EXPECT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Used);
        ASSERT_EQ(DUserDatabase::NewerSetAside(mCopy), outcome.keptCopy);
        EXPECT_TRUE(DUserDatabase::OfferText(outcome.keptCopy, mCopy).contains(outcome.keptCopy));
        if (c.carry) {
            const DUserDatabase::SetAsideCarry carry = DUserDatabase::CarryFromSetAside(outcome.keptCopy, mCopy, mBundled);
            EXPECT_TRUE(carry.carried) << carry.error.toStdString();
            // Hearth Lore and the set Home; Zealot's Blow stays out with its links.
            EXPECT_EQ(carry.rowsCarried, 2);
            EXPECT_EQ(carry.rowsLeft, 1);
            const QString told = DUserDatabase::Message(carry, outcome.keptCopy);
            EXPECT_TRUE(told.contains(QStringLiteral("2 of your own records were carried over")) &&
                        told.contains(QStringLiteral("1 was left out")))
                << told.toStdString();
            EXPECT_EQ(Rows(mCopy, QStringLiteral("SELECT Name FROM [types Set] ORDER BY Name")),
                      (QStringList{"Core Rules", "Home", "User"}));
        } else {
            EXPECT_TRUE(DUserDatabase::PassOver(outcome.keptCopy, mCopy));
        }
        EXPECT_EQ(Feats(mCopy), c.feats);
        EXPECT_EQ(Rows(mCopy, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
        EXPECT_TRUE(DUserDatabase::NewerSetAside(mCopy).isEmpty());
        EXPECT_TRUE(QFileInfo::exists(outcome.keptCopy));
        // An upgrade keeps what was offered.
        Ship(3, 5,
             QStringLiteral("INSERT INTO [info Feat] (Guid, Name, SetType) VALUES (%1, 'Taken', %2);")
                 .arg(QLatin1String(kUserFeat), QLatin1String(kCore)));
        EXPECT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Upgraded);
        EXPECT_TRUE(DUserDatabase::NewerSetAside(mCopy).isEmpty());
    }
}


// A second program with newer content makes the copy anew while the first goes on writing the
// user's records into it. The second is held at each of its steps in turn (every sync and
// rename) while the first writes: every record the first was told it wrote is in the new copy,
// and every write it was refused tells why.
TEST_F(UserDatabase, RecordsAnotherProgramWritesDuringAnUpgradeAreCarriedOrRefusedWithTheReason)
{
    bool ranThrough = false;
    for (int step = 1; step < 100 && !ranThrough; ++step) {
        SCOPED_TRACE(step);
        QDir(QFileInfo(mCopy).path()).removeRecursively();
        Ship(1, 5);
        ASSERT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Made);
        AddUsersRows();
        // The first program's connection, as the program opens it, waiting little for a lock;
        // closed across the fork, which a connection must not cross.
        std::unique_ptr<odbc::Connection> first;
        const auto connect = [&] {
            first.reset(
                odbc::DriverManager::getConnection(QStringLiteral("Driver=SQLite3;NoCreat=1;Timeout=200;Database=") + mCopy));
        };
        connect();
        struct Write
        {
            QString name;
            bool accepted = false;
            QString refusal;
        };
        QList<Write> writes;
        const auto write = [&](const QString& name) {
            Write done{name, false, QString()};
            try {
                std::unique_ptr<odbc::PreparedStatement> insert(
                    first->prepareStatement(QStringLiteral("INSERT INTO [info Language] (Guid, Name, SetType) VALUES (?, ?, %1)")
                                                .arg(QLatin1String(kUser))));
                insert->setString(1, QUuid::createUuid().toString(QUuid::WithBraces));
                insert->setString(2, name);
                insert->executeUpdate();
                done.accepted = true;
            } catch (const odbc::SQLException& e) {
                done.refusal = e.getMessage();
            }
            writes.append(done);
        };
        write(QStringLiteral("Before"));
        first.reset();
        Ship(2, 5);

        int told[2];
        int until[2];
        ASSERT_EQ(::pipe(told), 0);
        ASSERT_EQ(::pipe(until), 0);
        const pid_t second = ::fork();
        ASSERT_GE(second, 0);
        if (second == 0) {
            ::close(told[0]);
            ::close(until[1]);
            const SyncFault hold(step, told[1], until[0]);
            ::_exit(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind == DUserDatabase::Outcome::Upgraded ? 0 : 1);
        }
        ::close(told[1]);
        ::close(until[0]);
        connect();
        char byte = 0;
        // Nothing comes when the upgrade has fewer steps: it ran through.
        ranThrough = ::read(told[0], &byte, 1) != 1;
        if (!ranThrough)
            write(QStringLiteral("While held"));
        // Closed, the pipe lets the second program go on.
        ::close(until[1]);
        ::close(told[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(second, &status, 0), second);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        write(QStringLiteral("After"));

        EXPECT_EQ(Rows(mCopy, QStringLiteral("SELECT LData FROM [Valtor Internal] WHERE Id=21")), QStringList{"2"});
        EXPECT_EQ(Feats(mCopy), (QStringList{"Cleave", "Hearth Lore", "Zealot's Blow"}));
        for (const Write& done : std::as_const(writes)) {
            SCOPED_TRACE(done.name.toStdString());
            const QStringList found =
                Rows(mCopy, QStringLiteral("SELECT Name FROM [info Language] WHERE Name = '%1'").arg(done.name));
            if (done.accepted) {
                EXPECT_EQ(found, QStringList{done.name});
            } else {
                EXPECT_TRUE(found.isEmpty());
                EXPECT_TRUE(done.refusal.contains(QStringLiteral("another copy of the program")) &&
                            done.refusal.contains(QStringLiteral("not saved")))
                    << done.refusal.toStdString();
            }
        }
        // Written before the upgrade, refused on the replaced file after it.
        EXPECT_TRUE(writes.first().accepted);
        EXPECT_FALSE(writes.last().accepted);
        EXPECT_TRUE(writes.last().refusal.contains(QStringLiteral("Restart the program"))) << writes.last().refusal.toStdString();
        first.reset();
        EXPECT_EQ(Folder(), QStringList{"rules.sqlite"});
    }
    EXPECT_TRUE(ranThrough);
}

// A start killed after it made the lock file and before it wrote it left it empty: the next
// start takes it at once, as it does one that names a program that is gone.
TEST_F(UserDatabase, ALockFileNoProgramHoldsIsTakenAtOnce)
{
    struct Case
    {
        const char* name;
        QByteArray content;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"naming a program that is gone", QByteArray("2147483000\nvaltor\n") + QSysInfo::machineHostName().toUtf8() + '\n'},
        {"naming this process", QByteArray::number(qint64(::getpid())) + "\nvaltor\n"},
    };
    Ship(1, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(QFileInfo(mCopy).path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(mCopy).path()));
        {
            QFile lock(mCopy + QStringLiteral(".lock"));
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
            ASSERT_EQ(lock.write(c.content), c.content.size());
        }
        QElapsedTimer timer;
        timer.start();
        const auto outcome = DUserDatabase::Prepare(mBundled, mCopy, nullptr);
        // Not a speed goal: a lock without an owner held the start for half a minute.
        EXPECT_LT(timer.elapsed(), 15000);
        EXPECT_EQ(outcome.kind, DUserDatabase::Outcome::Made) << outcome.error.toStdString();
        // Let go with the start: nothing is left.
        EXPECT_EQ(Folder(), QStringList{"rules.sqlite"});
    }
}

// While one start holds the lock, a start killed (at its first sync, with the lock file made and
// written) leaves it to the next, which takes it at once; a lock a live start holds is waited for.
TEST_F(UserDatabase, ALockAKilledStartHeldIsTakenByTheNextAndALiveOneWaitedFor)
{
    Ship(1, 5);
    const pid_t killed = ::fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
        const SyncFault kill(0, 1, SyncFault::Kill);
        DUserDatabase::Prepare(mBundled, mCopy, nullptr);
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    ASSERT_GT(QFileInfo(mCopy + QStringLiteral(".lock")).size(), 0);

    // A live start, held at its first sync with the lock in hand.
    int told[2];
    int until[2];
    ASSERT_EQ(::pipe(told), 0);
    ASSERT_EQ(::pipe(until), 0);
    const pid_t live = ::fork();
    ASSERT_GE(live, 0);
    if (live == 0) {
        ::close(told[0]);
        ::close(until[1]);
        const SyncFault hold(1, told[1], until[0]);
        ::_exit(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind == DUserDatabase::Outcome::Made ? 0 : 1);
    }
    ::close(told[1]);
    ::close(until[0]);
    char byte = 0;
    ASSERT_EQ(::read(told[0], &byte, 1), 1);
    // The next start waits for it: it finds the copy made, and uses it.
    const pid_t next = ::fork();
    ASSERT_GE(next, 0);
    if (next == 0) {
        // The live start goes on once the pipe closes: this one holds no end of it.
        ::close(until[1]);
        ::close(told[0]);
        ::_exit(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind == DUserDatabase::Outcome::Used ? 0 : 1);
    }
    ::close(until[1]);
    ::close(told[0]);
    for (const pid_t child : {live, next}) {
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_EQ(Feats(mCopy), QStringList{"Cleave"});
    EXPECT_EQ(Folder(), QStringList{"rules.sqlite"});
}

// Another copy of the program holds the lock for the whole wait (a start suspended or slow): the
// start says while it waits that it waits for another copy of the program, and afterwards says
// "not brought up to date" only when newer content was due; an up-to-date copy is used without a
// word, and without a copy there is none to bring up to date.
TEST_F(UserDatabase, ALockHeldByALiveProgramIsWaitedForSayingSoAndToldOfOnlyWhenNewerContentWasDue)
{
    struct Case
    {
        const char* name;
        bool hasCopy;
        bool upgradeDue;
        DUserDatabase::Outcome::Kind kind;
        const char* told; // in the message; empty when nothing is told
    };
    const Case cases[] = {
        {"up to date", true, false, DUserDatabase::Outcome::Used, ""},
        {"newer content due", true, true, DUserDatabase::Outcome::Failed, "could not be brought up to date"},
        {"no copy yet", false, false, DUserDatabase::Outcome::Failed, "could not be made"},
    };
    const int before = DUserDatabase::SetLockWait(300);
    const auto restore = qScopeGuard([before] { DUserDatabase::SetLockWait(before); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(QFileInfo(mCopy).path()).removeRecursively();
        Ship(1, 5);
        if (c.hasCopy) {
            ASSERT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Made);
        }
        if (c.upgradeDue)
            Ship(2, 5);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(mCopy).path()));
        // The other copy of the program: its own open of the lock file, locked, naming it.
        const int held = ::open(QFile::encodeName(mCopy + QStringLiteral(".lock")).constData(), O_RDWR | O_CREAT, 0600);
        ASSERT_GE(held, 0);
        const auto unlock = qScopeGuard([held] { ::close(held); });
        ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        const QByteArray owner = QByteArray::number(qint64(::getpid())) + "\nvaltor\n";
        ASSERT_EQ(::write(held, owner.constData(), size_t(owner.size())), ssize_t(owner.size()));
        const QByteArray copy = c.hasCopy ? Bytes(mCopy) : QByteArray();

        QStringList said;
        const auto outcome =
            DUserDatabase::Prepare(mBundled, mCopy, nullptr, [&said](const QString& text) { said.append(text); });
        ASSERT_FALSE(said.isEmpty());
        for (const QString& text : said)
            EXPECT_TRUE(text.startsWith(QStringLiteral("Waiting for another copy of the program (process %1)").arg(::getpid())) &&
                        text.contains(mCopy))
                << text.toStdString();
        EXPECT_EQ(outcome.kind, c.kind) << outcome.error.toStdString();
        const QString message = DUserDatabase::Message(outcome, mCopy);
        if (*c.told == '\0') {
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
        } else {
            EXPECT_TRUE(message.contains(QLatin1String(c.told)) &&
                        message.contains(QStringLiteral("Another copy of the program")))
                << message.toStdString();
        }
        EXPECT_EQ(message.contains(QStringLiteral("brought up to date")), c.upgradeDue) << message.toStdString();
        if (c.hasCopy) {
            EXPECT_EQ(Bytes(mCopy), copy);
        } else {
            EXPECT_FALSE(QFileInfo::exists(mCopy));
        }
    }
}

// Nothing can be written beside a copy that is up to date or due for newer content: the folder
// is read-only, or the lock file's write fails for a full or failing disk. The copy is used as
// it is, and the user is told that his records cannot be written this session, and why.
TEST_F(UserDatabase, AnUnwritableFolderSaysTheUsersRecordsCannotBeWrittenThisSessionAndWhy)
{
    struct Case
    {
        const char* name;
        int reason;
        bool upgradeDue;
    };
    const Case cases[] = {
        {"read-only folder", EACCES, false},
        {"read-only folder, newer content", EACCES, true},
        {"full disk", ENOSPC, false},
        {"failing disk, newer content", EIO, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(QFileInfo(mCopy).path()).removeRecursively();
        Ship(1, 5);
        ASSERT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Made);
        AddUsersRows();
        if (c.upgradeDue)
            Ship(2, 5);
        const QByteArray copy = Bytes(mCopy);
        const QString folder = QFileInfo(mCopy).path();
        DUserDatabase::Outcome outcome;
        if (c.reason == EACCES) {
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
            {
                // Root writes past permission bits unless held to them.
                PermissionsHold held;
                ASSERT_TRUE(held.ok());
                outcome = DUserDatabase::Prepare(mBundled, mCopy, nullptr);
            }
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
        } else {
            const WriteFault fault(".lock", c.reason);
            outcome = DUserDatabase::Prepare(mBundled, mCopy, nullptr);
        }
        EXPECT_EQ(outcome.kind, DUserDatabase::Outcome::ReadOnly) << outcome.error.toStdString();
        EXPECT_EQ(outcome.upgradeDue, c.upgradeDue);
        EXPECT_TRUE(outcome.error.contains(mCopy + QStringLiteral(".lock")) && outcome.error.contains(SystemText(c.reason)))
            << outcome.error.toStdString();
        const QString message = DUserDatabase::Message(outcome, mCopy);
        EXPECT_TRUE(message.contains(QStringLiteral("cannot be written in this session")) &&
                    message.contains(SystemText(c.reason)) &&
                    message.contains(QStringLiteral("your own records cannot be saved in this session")))
            << message.toStdString();
        EXPECT_EQ(message.contains(QStringLiteral("not brought up to date")), c.upgradeDue) << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral("could not be brought up to date"))) << message.toStdString();
        EXPECT_EQ(Bytes(mCopy), copy);
        EXPECT_EQ(Folder(), QStringList{"rules.sqlite"});
    }
}

// A carry from a copy set aside killed at any of its syncs leaves no super-journal beside the
// copy, which holds the user's records set aside whole or not at all.
TEST_F(UserDatabase, ACarryFromASetAsideCopyKilledAnywhereLeavesNothingBehind)
{
    bool ranThrough = false;
    for (int kill = 1; kill < 100 && !ranThrough; ++kill) {
        SCOPED_TRACE(kill);
        QDir(QFileInfo(mCopy).path()).removeRecursively();
        Ship(1, 5);
        ASSERT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Made);
        AddUsersRows();
        AddUsersLanguages(200);
        // The new content ships a feat under the key of the user's Zealot's Blow.
        Ship(2, 5,
             QStringLiteral("INSERT INTO [info Feat] (Guid, Name, SetType) VALUES (%1, 'Taken', %2);")
                 .arg(QLatin1String(kUserFeat), QLatin1String(kCore)));
        const auto outcome = DUserDatabase::Prepare(mBundled, mCopy, nullptr);
        ASSERT_EQ(outcome.kind, DUserDatabase::Outcome::KeptAside);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const SyncFault killed(0, kill, SyncFault::Kill);
            ::_exit(DUserDatabase::CarryFromSetAside(outcome.keptCopy, mCopy, mBundled).carried ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ranThrough = WIFEXITED(status);
        if (ranThrough) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
        } else {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        }

        EXPECT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Used);
        EXPECT_EQ(LeftBeside(), (QStringList{QFileInfo(outcome.keptCopy).fileName(), "rules.sqlite"}));
        EXPECT_EQ(Rows(mCopy, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
        const int languages = Count(mCopy, "info Language");
        const bool carried = languages == 200;
        EXPECT_TRUE(carried || languages == 0) << languages;
        EXPECT_EQ(Feats(mCopy), carried ? QStringList({"Cleave", "Hearth Lore", "Taken"}) : QStringList({"Cleave", "Taken"}));
        EXPECT_EQ(DUserDatabase::NewerSetAside(mCopy), carried ? QString() : outcome.keptCopy);
    }
    EXPECT_TRUE(ranThrough);
}

// A commit over the copy and a copy set aside, killed at any of its syncs, as an earlier version
// of the carry did it: the super-journal it left is cleared at the next start once no journal
// names it, and kept while one does, so that journal is rolled back and the copy stays whole.
TEST_F(UserDatabase, SuperJournalsAKilledCommitLeftAreClearedOnceNoJournalNamesThem)
{
    int leftOver = 0;
    bool ranThrough = false;
    for (int kill = 1; kill < 100 && !ranThrough; ++kill) {
        SCOPED_TRACE(kill);
        QDir(QFileInfo(mCopy).path()).removeRecursively();
        Ship(1, 5);
        ASSERT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Made);
        AddUsersRows();
        const QString aside = QFileInfo(mCopy).path() + QStringLiteral("/rules-2024-03-01-101500.sqlite");
        ASSERT_TRUE(QFile::copy(mCopy, aside));
        const QByteArray copyName = QFile::encodeName(mCopy);
        const QByteArray attach = "ATTACH DATABASE '" + QFile::encodeName(aside) + "' AS old";
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            sqlite3* db = nullptr;
            // A write lock on both files, the user's languages written into the copy alone.
            const bool begun = sqlite3_open(copyName.constData(), &db) == SQLITE_OK &&
                               sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr) == SQLITE_OK &&
                               sqlite3_exec(db,
                                            "BEGIN IMMEDIATE; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                            "WHERE i < 200) INSERT INTO main.[info Language] (Guid, Name, HelpText) SELECT "
                                            "printf('{1a000000-0000-4000-8000-%012d}', i), 'Tongue', hex(zeroblob(300)) FROM n;",
                                            nullptr, nullptr, nullptr) == SQLITE_OK;
            if (!begun)
                ::_exit(2);
            const SyncFault killed(0, kill, SyncFault::Kill);
            ::_exit(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ranThrough = WIFEXITED(status);
        if (ranThrough) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
        } else {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        }
        const QStringList supers = Folder().filter(QStringLiteral("-mj"));
        leftOver += int(supers.size());

        EXPECT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Used);
        EXPECT_EQ(LeftBeside(), (QStringList{"rules-2024-03-01-101500.sqlite", "rules.sqlite"}));
        EXPECT_EQ(Rows(mCopy, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
        const int languages = Count(mCopy, "info Language");
        EXPECT_TRUE(languages == 0 || languages == 200) << languages;
        EXPECT_EQ(Feats(mCopy), (QStringList{"Cleave", "Hearth Lore", "Zealot's Blow"}));
    }
    EXPECT_TRUE(ranThrough);
    // Some kills left one.
    EXPECT_GT(leftOver, 0);
}

} // namespace

} // namespace user_database_test
