// The user's copy of the rules database prepared as the program does at start, against a small
// bundled database of the staged database's tables (version 2). Two kinds of input:
//
// - any bytes are taken as the user's copy: the copy opened to roll back a journal, the check
//   of its pages, a damaged copy's rows read into a new copy, the carry of the user's records,
//   the copy set aside;
// - an input that starts with "VUDB" is a start the user meets: the rest of the bytes make his
//   copy (its content version, his records and links, those the new content takes the key of,
//   damaged pages), what an earlier start killed halfway left beside it (a new copy and its
//   journals, a copy set aside and no copy), the new content (a feat under one of his keys, a
//   table gone), a disk that fills up at some point, and his answer when a copy set aside is
//   offered.
//
// Whatever the bytes: the bundled database is never written; without a full disk no outcome
// fails; a failed start leaves the copy byte for byte; nothing is left beside the copy but a
// copy set aside; the copy the program then opens reads and passes its check; an upgrade
// carries every record of the user's, a copy set aside is the old copy byte for byte, and a
// carry from a copy set aside brings every record of his the copy in use lacked.
// The sanitizers and libFuzzer's limits catch crashes, leaks and hangs.
#include "fuzz/UserDatabaseFixture.h"
#include "core/database/DUserDatabase.h"
#include "tests/common/FileSizeLimit.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unistd.h>

namespace {

const QByteArray kScenario("VUDB");
const char* const kUserSet = "{ecf081c0-069d-4899-aae9-9b5a241c64c6}";
const char* const kCoreSet = "{dd525952-4cd0-40f7-8a23-922ae7f297cb}";

QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

QString Bundled() { return Folder().filePath(QStringLiteral("bundled.sqlite")); }
QString Variant() { return Folder().filePath(QStringLiteral("variant.sqlite")); }
QString UserFolder() { return Folder().filePath(QStringLiteral("user")); }
QString Copy() { return UserFolder() + QStringLiteral("/rules.sqlite"); }

QByteArray& BundledBytes()
{
    static QByteArray bytes;
    return bytes;
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void Fail(const char* what, const DUserDatabase::Outcome& outcome)
{
    std::fprintf(stderr, "fuzz-user-database: %s (outcome %d: %s)\n", what, int(outcome.kind), qPrintable(outcome.error));
    std::abort();
}

bool Run(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                    ExecSql(db, sql);
    sqlite3_close(db);
    return ok;
}

// The first column of every row, or nothing when the database cannot answer.
QSet<QString> Column(const QString& path, const QString& sql)
{
    QSet<QString> values;
    sqlite3* db = nullptr;
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &rows, nullptr) == SQLITE_OK)
        while (sqlite3_step(rows) == SQLITE_ROW)
            values.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))).toLower());
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return values;
}

// The user's records of a sound copy, as "table|key|name": the feats and languages of a set
// that `bundled` does not ship.
QSet<QString> UsersRecords(const QString& copy, const QString& bundled)
{
    QStringList shipped;
    for (const QString& set : Column(bundled, QStringLiteral("SELECT Guid FROM [types Set]")))
        if (set != QLatin1String(kUserSet))
            shipped << QLatin1Char('\'') + set + QLatin1Char('\'');
    QSet<QString> records;
    for (const char* table : {"info Feat", "info Language"})
        records += Column(copy, QStringLiteral("SELECT '%1|' || lower(Guid) || '|' || Name FROM [%1] WHERE lower(SetType) "
                                               "NOT IN (%2)")
                                    .arg(QLatin1String(table), shipped.join(QLatin1Char(','))));
    return records;
}

// Everything beside the copy must be the copy, a copy set aside or its journal.
void CheckFolder(const DUserDatabase::Outcome& outcome)
{
    static const QRegularExpression aside(QStringLiteral("^rules-\\d{4}-\\d{2}-\\d{2}-\\d{6}(-\\d+)?\\.sqlite(-journal)?$"));
    for (const QString& file : QDir(UserFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (file != QLatin1String("rules.sqlite") && !aside.match(file).hasMatch())
            Fail(qPrintable(QStringLiteral("%1 left beside the copy").arg(file)), outcome);
}

void CheckSound(const DUserDatabase::Outcome& outcome)
{
    const DUserDatabase::Content content = DUserDatabase::ReadCopy(Copy());
    if (!content.readable || content.damaged)
        Fail("the copy in use is not sound", outcome);
}

// Any bytes as the user's copy.
void Bytes(const QByteArray& bytes)
{
    if (!Write(Copy(), bytes))
        std::abort();
    const DUserDatabase::Outcome outcome = DUserDatabase::Prepare(Bundled(), Copy(), nullptr);
    if (outcome.kind == DUserDatabase::Outcome::Failed)
        Fail("no copy", outcome);
    if (Read(Bundled()) != BundledBytes())
        Fail("the bundled database was written", outcome);
    CheckSound(outcome);
    CheckFolder(outcome);
    if ((outcome.kind == DUserDatabase::Outcome::KeptAside || outcome.kind == DUserDatabase::Outcome::Damaged) !=
        !outcome.keptCopy.isEmpty())
        Fail("a copy set aside without its name, or a name without a copy set aside", outcome);
    if (!outcome.keptCopy.isEmpty() && Read(outcome.keptCopy) != bytes)
        Fail("the copy set aside is not the copy as it was", outcome);
}

// The scenario's bytes, read in order; zeros once they run out.
class Reader
{
public:
    explicit Reader(const QByteArray& bytes) : mBytes(bytes) {}
    int next() { return mAt < mBytes.size() ? static_cast<unsigned char>(mBytes.at(mAt++)) : 0; }
    // A key of a small pool, so that records, links and the new content meet.
    QString key() { return QStringLiteral("'{5e000000-0000-4000-8000-%1}'").arg(next() % 12 + 1, 12, 10, QLatin1Char('0')); }
    QString name() { return QStringLiteral("'Name %1'").arg(next() % 8); }
    // The user's own set, his set of his own, a shipped set, a set nobody defines.
    QString set()
    {
        static const char* const kSets[] = {kUserSet, "{33333333-0000-4000-8000-000000000004}", kCoreSet,
                                            "{44444444-0000-4000-8000-000000000009}"};
        return QLatin1Char('\'') + QLatin1String(kSets[next() % 4]) + QLatin1Char('\'');
    }

private:
    QByteArray mBytes;
    qsizetype mAt = 0;
};

void Scenario(Reader& in)
{
    // The new content.
    const int content = in.next();
    QString bundled = Bundled();
    if (content & 7) {
        bundled = Variant();
        QFile::remove(bundled);
        QString sql;
        if (content & 1) {
            const QString key = in.key();
            sql += QStringLiteral("INSERT OR IGNORE INTO [info Feat] (Guid, Name, SetType) VALUES (%1, 'Shipped', '%2');")
                       .arg(key, QLatin1String(kCoreSet));
        }
        if (content & 2)
            sql += QStringLiteral("DROP TABLE [info Language];");
        if (content & 4) {
            const QString item = in.key();
            const QString exotic = in.key();
            const int gone = in.next() % 3 + 1;
            sql += QStringLiteral("INSERT INTO [info Exotic Objects] VALUES (%1, %2); DELETE FROM [info Exotic Objects] WHERE "
                                  "rowid = %3; DELETE FROM [shipped info Exotic Objects]; INSERT INTO [shipped info Exotic "
                                  "Objects] SELECT * FROM [info Exotic Objects];")
                       .arg(item, exotic)
                       .arg(gone);
        }
        if (!Write(bundled, BundledBytes()) || !Run(bundled, sql))
            std::abort();
    }
    const QByteArray bundledBytes = Read(bundled);

    // His copy: made from an older content (carried) or the same (used), with his records.
    const int copy = in.next();
    if (!Write(Copy(), BundledBytes()))
        std::abort();
    QString sql = QStringLiteral("UPDATE [Valtor Internal] SET LData = %1 WHERE Id = 21;").arg(copy & 1 ? 2 : 1);
    const int records = in.next() % 24;
    for (int i = 0; i < records; ++i) {
        // Read in this order whatever the compiler's order of arguments.
        const int kind = in.next() % 7;
        const QString key = in.key();
        const QString other = in.key();
        const QString name = in.name();
        const QString set = in.set();
        const int extra = in.next();
        switch (kind) {
        case 0:
            sql += QStringLiteral("INSERT OR IGNORE INTO [info Feat] (Guid, Name, SetType) VALUES (%1, %2, %3);")
                       .arg(key, name, set);
            break;
        case 1:
            sql += QStringLiteral("INSERT OR IGNORE INTO [info Language] (Guid, Name, HelpText, SetType) VALUES (%1, %2, "
                                  "hex(zeroblob(%3)), %4);")
                       .arg(key, name)
                       .arg(extra * 8)
                       .arg(set);
            break;
        case 2:
            sql += QStringLiteral("INSERT OR IGNORE INTO [types Set] (Guid, Name, Title, Load, BaseDir, Dir) VALUES "
                                  "(%1, %2, 'Home', 1, 'User', 'Home');")
                       .arg(key, name);
            break;
        case 3:
            sql += QStringLiteral("INSERT OR IGNORE INTO [info Feat Requirements] (Guid, Id, Type, FeatId) VALUES "
                                  "('{5f000000-0000-4000-8000-%1}', %2, 2, %3);")
                       .arg(extra, 12, 10, QLatin1Char('0'))
                       .arg(key, other);
            break;
        case 4:
            sql += QStringLiteral("INSERT INTO [info Class Bonus Feats] (ClassId, FeatId) VALUES (%1, %2);").arg(key, other);
            break;
        case 5: sql += QStringLiteral("INSERT INTO [info Exotic Objects] VALUES (%1, %2);").arg(key, other); break;
        default: sql += QStringLiteral("DELETE FROM [info Exotic Objects] WHERE rowid = %1;").arg(extra % 4 + 1); break;
        }
    }
    if (!Run(Copy(), sql))
        std::abort();
    // Pages of it overwritten.
    const int damage = in.next() % 4;
    if (damage > 0) {
        QFile file(Copy());
        if (!file.open(QIODevice::ReadWrite))
            std::abort();
        const qint64 pages = file.size() / 512;
        for (int i = 0; i < damage; ++i) {
            const qint64 page = 1 + in.next() % qMax<qint64>(1, pages - 1);
            const int offset = in.next() * 2;
            const int length = 1 + in.next();
            const char fill = char(in.next());
            file.seek(page * 512 + offset);
            file.write(QByteArray(length, fill));
        }
    }
    const bool sound = damage == 0;
    const QSet<QString> users = sound ? UsersRecords(Copy(), bundled) : QSet<QString>();
    const QByteArray copyBytes = Read(Copy());

    // What a start killed halfway left.
    const int left = in.next();
    const QString fresh = Copy() + QStringLiteral(".new");
    if (left & 1)
        Write(fresh, BundledBytes());
    if (left & 2)
        Write(fresh + QStringLiteral("-journal"), QByteArray(512 + in.next(), char(0xd9)));
    if (left & 4)
        Write(fresh + QStringLiteral("-mj1A2B3C4D"), QFile::encodeName(fresh));
    if (left & 8)
        ::link(QFile::encodeName(Copy()).constData(),
               QFile::encodeName(UserFolder() + QStringLiteral("/rules-2024-01-01-000000.sqlite")).constData());
    if (left & 16)
        Write(Copy() + QStringLiteral(".salvage"), QByteArray(100, 'x'));
    if (left & 32) {
        // An older copy set aside long ago.
        QFile older(UserFolder() + QStringLiteral("/rules-2023-01-01-000000.sqlite"));
        if (!older.open(QIODevice::WriteOnly) || older.write(BundledBytes()) != BundledBytes().size() || !older.flush() ||
            !older.setFileTime(QDateTime::currentDateTime().addYears(-1), QFileDevice::FileModificationTime))
            std::abort();
    }
    // No copy, but the one set aside (a start killed between the two renames of an older version).
    const bool moved = left & 64;
    const QString movedTo = UserFolder() + QStringLiteral("/rules-2024-06-01-120000.sqlite");
    if (moved && !QFile::rename(Copy(), movedTo))
        std::abort();

    // A disk that fills up after the new copy.
    const int full = in.next();
    DUserDatabase::Outcome outcome;
    {
        std::optional<FileSizeLimit> limit;
        if (full & 1)
            limit.emplace(rlim_t(BundledBytes().size() + (full >> 1) * 512));
        outcome = DUserDatabase::Prepare(bundled, Copy(), nullptr);
    }
    if (Read(bundled) != bundledBytes)
        Fail("the bundled database was written", outcome);
    if (outcome.kind == DUserDatabase::Outcome::Failed) {
        if (!(full & 1))
            Fail("no copy, with room on the disk", outcome);
        if (moved ? QFileInfo::exists(Copy()) || Read(movedTo) != copyBytes : Read(Copy()) != copyBytes)
            Fail("a failed start changed the copy", outcome);
        CheckFolder(outcome);
        return;
    }
    CheckSound(outcome);
    CheckFolder(outcome);
    const QSet<QString> now = UsersRecords(Copy(), bundled);
    switch (outcome.kind) {
    case DUserDatabase::Outcome::Upgraded:
        if (sound && !now.contains(users))
            Fail("an upgrade lost a record of the user's", outcome);
        break;
    case DUserDatabase::Outcome::KeptAside:
    case DUserDatabase::Outcome::Damaged:
        if (Read(outcome.keptCopy) != copyBytes)
            Fail("the copy set aside is not the copy as it was", outcome);
        break;
    case DUserDatabase::Outcome::Recovered:
        if (Read(outcome.keptCopy) != copyBytes)
            Fail("the copy carried from is not the one set aside, as it was", outcome);
        if (sound && outcome.carryError.isEmpty() && !now.contains(users))
            Fail("a record of the user's was not carried from the copy set aside", outcome);
        break;
    default: break;
    }

    // The next start offers a copy set aside; the user's answer.
    const int answer = in.next();
    const QString aside = DUserDatabase::NewerSetAside(Copy());
    if (aside.isEmpty())
        return;
    if (answer & 1) {
        DUserDatabase::PassOver(aside, Copy());
    } else {
        // Every key the copy holds, the shipped records' too.
        QSet<QString> present;
        for (const char* table : {"info Feat", "info Language"})
            present += Column(Copy(), QStringLiteral("SELECT '%1|' || lower(Guid) FROM [%1]").arg(QLatin1String(table)));
        const DUserDatabase::SetAsideCarry carry = DUserDatabase::CarryFromSetAside(aside, Copy(), bundled);
        if (carry.tryAgain)
            Fail(qPrintable(QStringLiteral("a carry from a copy set aside failed to write: %1").arg(carry.error)), outcome);
        CheckSound(outcome);
        if (carry.carried && carry.notCarried.isEmpty() && DUserDatabase::ReadCopy(aside).readable &&
            !DUserDatabase::ReadCopy(aside).damaged) {
            // His records the copy lacked, by key, are there now.
            for (const QString& record : UsersRecords(aside, bundled))
                if (!present.contains(record.section(QLatin1Char('|'), 0, 1)) && !UsersRecords(Copy(), bundled).contains(record))
                    Fail(qPrintable(QStringLiteral("%1 was not carried from the copy set aside").arg(record)), outcome);
        }
    }
    if (!DUserDatabase::NewerSetAside(Copy()).isEmpty())
        Fail("a copy set aside is offered again", outcome);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static int argc = 1;
    static char name[] = "valtor-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    (void)application;
    const QString staged = QString::fromLocal8Bit(qgetenv("VALTOR_STAGE_DIR")) + QStringLiteral("/Database/rules_v30e.sqlite");
    if (!QFileInfo::exists(staged) || !MakeSmallBundled(staged, Bundled(), 2)) {
        std::fprintf(stderr, "Set VALTOR_STAGE_DIR to a staged installation folder (the stage target of a normal "
                             "build, e.g. build/release/stage).\n");
        std::abort();
    }
    BundledBytes() = Read(Bundled());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QDir(UserFolder()).removeRecursively();
    QDir().mkpath(UserFolder());
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    if (input.startsWith(kScenario)) {
        Reader in(input.mid(kScenario.size()));
        Scenario(in);
    } else {
        Bytes(input);
    }
    return 0;
}
