#include "tests/common/TestDatabase.h"
#include "core/database/DUserDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

// The links a user adds or removes between shipped records (special materials of shipped
// arms) survive the upgrades of the bundled content, as his own records do.
namespace user_links_carry_test {

namespace {

const char* const kCore = "{dd525952-4cd0-40f7-8a23-922ae7f297cb}";
const char* const kUser = "{ecf081c0-069d-4899-aae9-9b5a241c64c6}";

struct Named
{
    const char* guid;
    const char* name;
};
const Named kWeapons[] = {
    {"{e6000000-0000-4000-8000-000000000001}", "Dagger"},
    {"{e6000000-0000-4000-8000-000000000002}", "Longsword"},
    {"{e6000000-0000-4000-8000-000000000003}", "Warhammer"},
};
const Named kStarBlade = {"{e6000000-0000-4000-8000-000000000009}", "Star Blade"}; // the user's
const Named kMaterials[] = {
    {"{e6000000-0000-4000-8000-000000000011}", "Adamantine"},
    {"{e6000000-0000-4000-8000-000000000012}", "Mithral"},
};

QString Source(const QString& file)
{
    QFile source(qEnvironmentVariable("VALTOR_TEST_SOURCE") + QStringLiteral("/database/") + file);
    return source.open(QIODevice::ReadOnly) ? QString::fromUtf8(source.readAll()) : QString();
}

QString GuidOf(const QString& name)
{
    for (const Named& named : kWeapons)
        if (name == QLatin1String(named.name))
            return QLatin1String(named.guid);
    for (const Named& named : kMaterials)
        if (name == QLatin1String(named.name))
            return QLatin1String(named.guid);
    return QLatin1String(kStarBlade.guid);
}

// "Longsword/Mithral": a weapon made of a material.
QString LinkValues(const QStringList& links)
{
    QStringList values;
    for (const QString& link : links)
        values << QStringLiteral("('%1', '%2')")
                      .arg(GuidOf(link.section(QLatin1Char('/'), 0, 0)), GuidOf(link.section(QLatin1Char('/'), 1, 1)));
    return values.join(QLatin1Char(','));
}

QString AddLinks(const QStringList& links)
{
    return links.isEmpty()
               ? QString()
               : QStringLiteral("INSERT INTO [info Exotic Objects] (ItemGuid, ExoticGuid) VALUES %1;").arg(LinkValues(links));
}

QString RemoveLink(const QString& link)
{
    return QStringLiteral("DELETE FROM [info Exotic Objects] WHERE ItemGuid='%1' AND ExoticGuid='%2';")
        .arg(GuidOf(link.section(QLatin1Char('/'), 0, 0)), GuidOf(link.section(QLatin1Char('/'), 1, 1)));
}

// Bundled content of a stamp with these links, built as the installation's is: the schema, the
// records, and the record of the shipped links last.
QString Content(int stamp, const QStringList& links)
{
    QString sql = Source(QStringLiteral("schema.sql"));
    sql +=
        QStringLiteral("INSERT INTO [types Set] (Guid, Name, Title, Load, BaseDir, Dir) VALUES ('%1', 'Core Rules', 'Core', 1, "
                       "'Core', ''), ('%2', 'User', 'User', 1, 'User', '');")
            .arg(QLatin1String(kCore), QLatin1String(kUser));
    for (const Named& weapon : kWeapons)
        sql += QStringLiteral("INSERT INTO [info Weapons] (Guid, Name, SetType) VALUES ('%1', '%2', '%3');")
                   .arg(QLatin1String(weapon.guid), QLatin1String(weapon.name), QLatin1String(kCore));
    for (const Named& material : kMaterials)
        sql += QStringLiteral("INSERT INTO [info Exotic Material] (Guid, Name, SetType) VALUES ('%1', '%2', '%3');")
                   .arg(QLatin1String(material.guid), QLatin1String(material.name), QLatin1String(kCore));
    sql += AddLinks(links);
    sql += QStringLiteral("INSERT INTO [Valtor Internal] (Id, LData) VALUES (21, 1), (22, %1);").arg(stamp);
    return sql + Source(QStringLiteral("content/shipped.sql"));
}

// What the user does on the special materials page: a weapon of his own made of mithral, a
// shipped longsword made of mithral too, and the shipped adamantine dagger taken away.
QString UsersChanges()
{
    return QStringLiteral("INSERT INTO [info Weapons] (Guid, Name, SetType) VALUES ('%1', '%2', '%3');")
               .arg(QLatin1String(kStarBlade.guid), QLatin1String(kStarBlade.name), QLatin1String(kUser)) +
           AddLinks({QStringLiteral("Star Blade/Mithral"), QStringLiteral("Longsword/Mithral")}) +
           RemoveLink(QStringLiteral("Dagger/Adamantine"));
}

QStringList Rows(const QString& path, const QString& sql)
{
    QStringList rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK)
            while (sqlite3_step(statement) == SQLITE_ROW)
                rows << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        else
            rows << QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

// The links of a table as "weapon/material", sorted; a link listed twice shows twice.
QStringList Links(const QString& path, const QString& table = QStringLiteral("info Exotic Objects"))
{
    return Rows(path, QStringLiteral("SELECT w.Name || '/' || m.Name FROM [%1] o JOIN [info Weapons] w ON w.Guid=o.ItemGuid "
                                     "JOIN [info Exotic Material] m ON m.Guid=o.ExoticGuid ORDER BY 1")
                          .arg(table));
}

class UserLinks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        ASSERT_FALSE(Source(QStringLiteral("content/shipped.sql")).isEmpty());
        mBundled = mDir.filePath(QStringLiteral("install/rules.sqlite"));
        mCopy = mDir.filePath(QStringLiteral("user/rules.sqlite"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(mBundled).path()));
    }
    void Ship(int stamp, const QStringList& links)
    {
        QFile::remove(mBundled);
        QString error;
        ASSERT_TRUE(
            TestDatabase::Build(mBundled, QStringLiteral("BEGIN;") + Content(stamp, links) + QStringLiteral("COMMIT;"), &error))
            << error.toStdString();
    }
    void Change(const QString& sql)
    {
        QString error;
        ASSERT_TRUE(TestDatabase::Build(mCopy, sql, &error)) << error.toStdString();
    }
    DUserDatabase::Outcome Upgrade(int stamp, const QStringList& links)
    {
        Ship(stamp, links);
        return DUserDatabase::Prepare(mBundled, mCopy, nullptr);
    }

    QTemporaryDir mDir;
    QString mBundled;
    QString mCopy;
};

const QStringList kFirstLinks{"Dagger/Adamantine", "Longsword/Adamantine", "Warhammer/Mithral"};

TEST_F(UserLinks, AnUpgradeKeepsTheLinksTheUserAddedAndRemovedBetweenShippedRecords)
{
    struct Case
    {
        const char* name;
        QStringList newLinks; // the new content's
        QStringList expected;
        int carried;
        // False for a copy made before the shipped links were recorded.
        bool recorded = true;
    };
    const Case cases[] = {
        {"the same links shipped again",
         kFirstLinks,
         {"Longsword/Adamantine", "Longsword/Mithral", "Star Blade/Mithral", "Warhammer/Mithral"},
         // his weapon, its link, the longsword's link and the dagger's removal
         4},
        // The content drops a link the user never touched and adds one: both as the content says.
        {"links the content dropped and added",
         {"Dagger/Adamantine", "Longsword/Adamantine", "Dagger/Mithral"},
         {"Dagger/Mithral", "Longsword/Adamantine", "Longsword/Mithral", "Star Blade/Mithral"},
         4},
        // The content now ships his addition and no longer his removal: nothing twice.
        {"the content caught up with the user",
         {"Longsword/Adamantine", "Longsword/Mithral", "Warhammer/Mithral"},
         {"Longsword/Adamantine", "Longsword/Mithral", "Star Blade/Mithral", "Warhammer/Mithral"},
         2},
        // Without the record his links between shipped records cannot be told from those the
        // content dropped: the new content's stand, and the links naming his records go over.
        {"a copy made before the record",
         {"Dagger/Adamantine", "Longsword/Adamantine", "Dagger/Mithral"},
         {"Dagger/Adamantine", "Dagger/Mithral", "Longsword/Adamantine", "Star Blade/Mithral"},
         2,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(mCopy);
        Ship(1, kFirstLinks);
        ASSERT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Made);
        Change((c.recorded ? QString() : QStringLiteral("DROP TABLE [shipped info Exotic Objects];")) + UsersChanges());

        const auto outcome = Upgrade(2, c.newLinks);
        ASSERT_EQ(outcome.kind, DUserDatabase::Outcome::Upgraded) << outcome.error.toStdString();
        EXPECT_EQ(Links(mCopy), c.expected);
        EXPECT_EQ(outcome.rowsCarried, c.carried);
        // The new copy records what the new content ships, not what the user changed.
        QStringList shipped = c.newLinks;
        shipped.sort();
        EXPECT_EQ(Links(mCopy, QStringLiteral("shipped info Exotic Objects")), shipped);

        // And the next upgrade keeps them again.
        ASSERT_EQ(Upgrade(3, c.newLinks).kind, DUserDatabase::Outcome::Upgraded);
        EXPECT_EQ(Links(mCopy), c.expected);
        EXPECT_EQ(Links(mCopy, QStringLiteral("shipped info Exotic Objects")), shipped);
    }
}

TEST_F(UserLinks, OnlyWhatTheUserChangedInTheEndIsHis)
{
    Ship(1, kFirstLinks);
    ASSERT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Made);
    Change(UsersChanges());
    // The dagger's link put back as shipped, the longsword's taken away again, one link more.
    Change(AddLinks({QStringLiteral("Dagger/Adamantine"), QStringLiteral("Warhammer/Adamantine")}) +
           RemoveLink(QStringLiteral("Longsword/Mithral")));
    // The new content drops the dagger's link: putting it back was no change of his.
    const auto outcome = Upgrade(2, {QStringLiteral("Longsword/Adamantine"), QStringLiteral("Warhammer/Mithral")});
    ASSERT_EQ(outcome.kind, DUserDatabase::Outcome::Upgraded) << outcome.error.toStdString();
    EXPECT_EQ(Links(mCopy),
              (QStringList{"Longsword/Adamantine", "Star Blade/Mithral", "Warhammer/Adamantine", "Warhammer/Mithral"}));
}

TEST_F(UserLinks, AddedLinksOfATableTheNewContentLacksKeepTheOldCopy)
{
    Ship(1, kFirstLinks);
    ASSERT_EQ(DUserDatabase::Prepare(mBundled, mCopy, nullptr).kind, DUserDatabase::Outcome::Made);
    Change(AddLinks({QStringLiteral("Longsword/Mithral")}));
    Ship(2, {});
    QString error;
    ASSERT_TRUE(TestDatabase::Build(mBundled, QStringLiteral("DROP TABLE [info Exotic Objects];"), &error))
        << error.toStdString();
    const auto outcome = DUserDatabase::Prepare(mBundled, mCopy, nullptr);
    ASSERT_EQ(outcome.kind, DUserDatabase::Outcome::KeptAside);
    EXPECT_TRUE(outcome.error.contains(QStringLiteral("info Exotic Objects"))) << outcome.error.toStdString();
    EXPECT_TRUE(Links(outcome.keptCopy).contains(QStringLiteral("Longsword/Mithral")));
}

} // namespace

} // namespace user_links_carry_test
