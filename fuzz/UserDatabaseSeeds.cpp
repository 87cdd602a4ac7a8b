// Writes the seed corpus of fuzz-user-database: fuzz-user-database-seeds <folder>, with
// VALTOR_STAGE_DIR naming the staged installation folder. The user's copies of the small
// bundled database with records of his own: one of an older content version (carried over),
// one of the target's version (used as it is) and the older one with a page of a table of his
// records overwritten (checked, set aside, read from both ends).
#include "fuzz/UserDatabaseFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const char* const kUsersRows =
    "INSERT INTO [types Set] (Guid, Name, Title, Load, BaseDir, Dir) VALUES "
    "('{33333333-0000-4000-8000-000000000004}', 'Home', 'Home', 1, 'User', 'Home');"
    "INSERT INTO [info Feat] (Guid, Name, SetType) VALUES "
    "('{11111111-0000-4000-8000-000000000001}', 'Zealot''s Blow', '{ecf081c0-069d-4899-aae9-9b5a241c64c6}'),"
    "('{33333333-0000-4000-8000-000000000005}', 'Hearth Lore', '{33333333-0000-4000-8000-000000000004}');"
    "INSERT INTO [info Feat Requirements] (Guid, Id, Type, FeatId) VALUES "
    "('{a0000000-0000-4000-8000-000000000002}', '{11111111-0000-4000-8000-000000000001}', 2, "
    "'{33333333-0000-4000-8000-000000000005}');"
    "INSERT INTO [info Class Bonus Feats] (ClassId, FeatId) VALUES "
    "('{c0000000-0000-4000-8000-000000000001}', '{11111111-0000-4000-8000-000000000001}');"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
    "INSERT INTO [info Language] (Guid, Name, HelpText, SetType) "
    "SELECT printf('{1a000000-0000-4000-8000-%012d}', i), printf('Tongue %03d', i), hex(zeroblob(20)), "
    "'{ecf081c0-069d-4899-aae9-9b5a241c64c6}' FROM n;";

bool MakeCopy(const QString& staged, const QString& path, int version)
{
    if (!MakeSmallBundled(staged, path, version))
        return false;
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK &&
                    ExecSql(db, QString::fromLatin1(kUsersRows));
    sqlite3_close(db);
    return ok;
}

// Overwrites the middle leaf page of the user's languages.
bool Damage(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* pages = nullptr;
    QList<qint64> leaves;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat WHERE name = 'info Language' AND pagetype = 'leaf' ORDER BY pageno", -1,
                           &pages, nullptr) == SQLITE_OK)
        while (sqlite3_step(pages) == SQLITE_ROW)
            leaves.append(sqlite3_column_int64(pages, 0));
    sqlite3_finalize(pages);
    sqlite3_close(db);
    QFile file(path);
    constexpr qint64 kPageSize = 512;
    return leaves.size() >= 3 && file.open(QIODevice::ReadWrite) && file.seek((leaves.at(leaves.size() / 2) - 1) * kPageSize) &&
           file.write(QByteArray(kPageSize, '\xa5')) == kPageSize;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-user-database-seeds <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString staged = QString::fromLocal8Bit(qgetenv("VALTOR_STAGE_DIR")) + QStringLiteral("/Database/rules_v30e.sqlite");
    QDir().mkpath(folder);
    for (const char* name : {"older", "current", "damaged"})
        QFile::remove(folder + QLatin1Char('/') + QLatin1String(name));
    const bool ok = MakeCopy(staged, folder + QStringLiteral("/older"), 1) &&
                    MakeCopy(staged, folder + QStringLiteral("/current"), 2) &&
                    MakeCopy(staged, folder + QStringLiteral("/damaged"), 1) && Damage(folder + QStringLiteral("/damaged"));
    if (!ok) {
        std::fprintf(stderr, "fuzz-user-database-seeds: the seeds could not be made from %s\n", qPrintable(staged));
        return 1;
    }
    return 0;
}
