// Writes the seed corpus of fuzz-user-database: fuzz-user-database-seeds <folder>, with
// VALTOR_STAGE_DIR naming the staged installation folder. The user's copies of the small
// bundled database with records of his own: one of an older content version (carried over),
// one of the target's version (used as it is) and the older one with a page of a table of his
// records overwritten (checked, set aside, read from both ends). And starts the user meets, in
// the target's "VUDB" form (see UserDatabaseFuzz.cpp): an upgrade, a record whose key the new
// content takes (set aside, then offered and carried), a full disk while carrying and while
// reading a damaged copy, what a killed start left, no copy but one set aside, a table gone
// from the new content (set aside, offered and passed over), and links changed on both sides.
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

// A record of the scenario: kind (0 feat, 1 language, 2 set, 3 prerequisite, 4 class link,
// 5 link added, 6 shipped link removed), key, other key, name, set (0 the user's, 1 his own,
// 2 shipped, 3 undefined), and a number (a language's text length / 8, a row).
QByteArray Record(int kind, int key, int other, int name, int set, int extra)
{
    const char bytes[] = {char(kind), char(key), char(other), char(name), char(set), char(extra)};
    return QByteArray(bytes, sizeof bytes);
}

QByteArray Records(const QList<QByteArray>& records)
{
    QByteArray bytes(1, char(records.size()));
    for (const QByteArray& record : records)
        bytes += record;
    return bytes;
}

// The scenarios: content [its keys], copy, records, damage [its pages], leftovers [journal
// length], full disk, answer.
QList<std::pair<const char*, QByteArray>> Scenarios()
{
    const QByteArray mine = Records({Record(0, 5, 0, 1, 0, 0), Record(1, 6, 0, 2, 1, 10), Record(2, 9, 0, 3, 0, 0),
                                     Record(3, 7, 5, 0, 0, 1), Record(4, 8, 5, 0, 0, 0), Record(0, 10, 0, 4, 3, 0)});
    QList<QByteArray> tongues;
    for (int i = 0; i < 12; ++i)
        tongues.append(Record(1, i, 0, i, 0, 255));
    const QByteArray many = Records(tongues);
    const QByteArray scenario("VUDB");
    return {
        {"scenario-upgrade", scenario + char(0) + char(0) + mine + QByteArray(4, 0)},
        {"scenario-key-taken-offered-carried", scenario + char(1) + char(5) + char(0) + mine + QByteArray(4, 0)},
        {"scenario-full-disk", scenario + char(0) + char(0) + many + char(0) + char(0) + char(3) + char(0)},
        {"scenario-damaged-full-disk", scenario + char(0) + char(0) + many + char(2) +
                                           QByteArray("\x03\x10\x20\xa5\x05\x00\x40\x00", 8) + char(0) + char(5) + char(0)},
        {"scenario-killed-start-left", scenario + char(0) + char(0) + mine + char(0) + char(63) + char(40) + char(0) + char(0)},
        {"scenario-no-copy-but-one-set-aside", scenario + char(0) + char(0) + mine + char(0) + char(64) + char(0) + char(0)},
        {"scenario-table-gone-passed-over", scenario + char(2) + char(0) + mine + char(0) + char(0) + char(0) + char(1)},
        {"scenario-links-changed", scenario + char(4) + char(10) + char(11) + char(1) + char(0) +
                                       Records({Record(5, 0, 1, 0, 0, 0), Record(6, 0, 0, 0, 0, 2), Record(5, 6, 7, 0, 0, 0)}) +
                                       QByteArray(4, 0)},
    };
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
    for (const auto& [name, bytes] : Scenarios()) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "fuzz-user-database-seeds: %s could not be written\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
