#include "TestDatabase.h"
#include "database/DUserDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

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
    return Schema() + QStringLiteral(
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
        ASSERT_TRUE(TestDatabase::Build(mBundled, QStringLiteral("BEGIN;") + Shipped(version, stamp) + more + QStringLiteral("COMMIT;"), &error))
            << error.toStdString();
    }
    void AddUsersRows()
    {
        QString error;
        ASSERT_TRUE(TestDatabase::Build(mCopy, UsersRows(), &error)) << error.toStdString();
    }
    QStringList Feats(const QString& path) { return Rows(path, QStringLiteral("SELECT Name FROM [info Feat] ORDER BY Name")); }
    QStringList AsideCopies()
    {
        return QDir(QFileInfo(mCopy).path()).entryList({QStringLiteral("rules-*.sqlite")}, QDir::Files);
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
        {2, 7, 1, 7, true},  {2, 7, 1, 9, true},  {1, 7, 1, 7, false},
        {1, 8, 1, 7, true},  {1, 7, 2, 7, false}, {1, 7, 2, 3, false},
    };
    for (const Case& c : cases) {
        DUserDatabase::Content bundled{true, false, c.bundledVersion, c.bundledStamp};
        DUserDatabase::Content copy{true, false, c.copyVersion, c.copyStamp};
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
        EXPECT_EQ(Rows(mCopy, QStringLiteral("SELECT Id, FeatId FROM [info Feat Requirements] ORDER BY Guid")),
                  (QStringList{QStringLiteral("%1|%1").arg(QLatin1String(kCoreFeat)).remove(QLatin1Char('\'')),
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
        {"key taken", QStringLiteral("INSERT INTO [info Feat] (Guid, Name, SetType) VALUES (%1, 'Taken', %2);")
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

} // namespace

} // namespace user_database_test
