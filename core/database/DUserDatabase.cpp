#include "core/database/DUserDatabase.h"

#include "System/FCFileManager.h"
#include "core/records/DRulesGuids.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DUserDatabase {

namespace {

constexpr int kBusyTimeoutMs = 5000;
constexpr qint64 kCopyChunk = 1 << 20;
// How long a start waits for another program making the copy, looking every so often and
// saying so at each look (the caller's window stays drawn meanwhile).
int sLockWaitMs = 60000;
constexpr int kLockPollMs = 50;
// What of a super-journal and of the end of a journal is read to see whether one names the other.
constexpr qint64 kSuperJournalRead = 64 * 1024;
constexpr qint64 kJournalTailRead = 64 * 1024;

QString Tr(const char* text) { return QCoreApplication::translate("DUserDatabase", text); }

// One sqlite3 connection, closed on every way out.
class Sqlite
{
public:
    Sqlite(const QString& path, int flags)
    {
        mResult = sqlite3_open_v2(QFile::encodeName(path).constData(), &mDb, flags, nullptr);
    }
    ~Sqlite() { sqlite3_close(mDb); }
    Sqlite(const Sqlite&) = delete;
    Sqlite& operator=(const Sqlite&) = delete;
    bool ok() const { return mResult == SQLITE_OK; }
    sqlite3* db() const { return mDb; }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(mDb)); }

private:
    sqlite3* mDb = nullptr;
    int mResult = SQLITE_ERROR;
};

// A prepared statement, finalised on every way out.
class Query
{
public:
    Query(sqlite3* db, const QString& sql)
    {
        mResult = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &mStatement, nullptr);
    }
    ~Query() { sqlite3_finalize(mStatement); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    int prepared() const { return mResult; }
    sqlite3_stmt* get() const { return mStatement; }
    void bind(int index, const QString& text)
    {
        const QByteArray bytes = text.toUtf8();
        sqlite3_bind_text(mStatement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    void bind(int index, qint64 number) { sqlite3_bind_int64(mStatement, index, number); }
    int step() { return mResult = sqlite3_step(mStatement); }
    QString text(int column) const
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(mStatement, column)));
    }

private:
    sqlite3_stmt* mStatement = nullptr;
    int mResult = SQLITE_ERROR;
};

// Identifiers cannot be bound: table and column names are quoted.
QString Quoted(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString SystemError(int number) { return QString::fromLocal8Bit(std::strerror(number)); }

// A write that failed (a full disk, an I/O error, a file another program holds) is tried
// again at the next start; content that cannot go where it is to go is not.
bool IsWriteFailure(int code)
{
    switch (code & 0xff) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_NOMEM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_PERM: return true;
    default: return false;
    }
}

// What failed, and SQLite's code for it.
struct Failure
{
    QString text;
    int code = SQLITE_OK;
    bool write() const { return IsWriteFailure(code); }
};

// The connection's last failure, with the system's reason where a system call failed: the
// one SQLite kept for the connection, or else the last one of its database file.
Failure LastFailure(sqlite3* db)
{
    const int code = sqlite3_extended_errcode(db);
    if ((code & 0xff) == SQLITE_FULL)
        return {SystemError(ENOSPC), code};
    if ((code & 0xff) == SQLITE_IOERR || (code & 0xff) == SQLITE_CANTOPEN) {
        int system = sqlite3_system_errno(db);
        if (system == 0)
            sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &system);
        if (system != 0)
            return {SystemError(system), code};
    }
    return {QString::fromUtf8(sqlite3_errmsg(db)), code};
}

bool Exec(sqlite3* db, const QString& sql, Failure* failure)
{
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    if (failure != nullptr)
        *failure = LastFailure(db);
    return false;
}

struct Column
{
    QString name;
    bool text = false;
    bool key = false;
};

// The columns of a table of a schema ("main" or "old"); empty when the table is missing.
QList<Column> Columns(sqlite3* db, const QString& schema, const QString& table)
{
    QList<Column> columns;
    Query query(db, QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?, ?)"));
    query.bind(1, table);
    query.bind(2, schema);
    while (query.step() == SQLITE_ROW) {
        const QString type = query.text(1);
        columns.append({query.text(0), type.isEmpty() || type.contains(QLatin1String("TEXT"), Qt::CaseInsensitive),
                        sqlite3_column_int(query.get(), 2) > 0});
    }
    return columns;
}

const Column* Find(const QList<Column>& columns, const QString& name)
{
    for (const Column& column : columns)
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            return &column;
    return nullptr;
}

bool CopyFile(const QString& from, const QString& to, const Progress& progress, QString* error)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    QFile::remove(to);
    // A plain new file: the copy of a read-only installation's database is the user's to write.
    // Unbuffered: a write that fails gives the system's reason ("No space left on device").
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *error = out.errorString();
        return false;
    }
    const qint64 total = in.size();
    qint64 done = 0;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kCopyChunk);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            *error = in.errorString();
            break;
        }
        if (!FCFileManager::WriteAll(out, chunk.constData(), chunk.size())) {
            *error = out.errorString();
            break;
        }
        done += chunk.size();
        if (progress)
            progress(done, total);
    }
    // On the disk before it takes the copy's name.
    bool complete = done == total && out.flush();
    if (complete && ::fdatasync(out.handle()) != 0) {
        *error = SystemError(errno);
        complete = false;
    }
    out.close();
    if (!complete || out.error() != QFileDevice::NoError) {
        if (error->isEmpty())
            *error = out.errorString();
        QFile::remove(to);
        return false;
    }
    return true;
}

// Replaces `to` by `from` in one step, so no moment is without a database.
bool Replace(const QString& from, const QString& to, QString* error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

QString DatedName(const QString& copy)
{
    const QFileInfo info(copy);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString name =
        info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('-') + stamp + QLatin1Char('.') + info.suffix();
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('-') + stamp + QLatin1Char('-') +
               QString::number(n) + QLatin1Char('.') + info.suffix();
    return name;
}

bool WriteWhole(int file, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(file, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        done += written;
    }
    return true;
}

// The lock two programs take on the copy while one of them makes or changes it: the lock file
// itself, held by the system for as long as its holder lives. A file a killed program left,
// empty or not, is held by no one and is taken at once. The holder writes its process number,
// name and host into it for whoever looks, and removes it as it lets go.
class CopyLock
{
public:
    enum State { Held, Busy, Failed };

    explicit CopyLock(const QString& copy) : mName(copy + QStringLiteral(".lock")), mPath(QFile::encodeName(mName)) {}
    ~CopyLock() { Release(); }
    CopyLock(const CopyLock&) = delete;
    CopyLock& operator=(const CopyLock&) = delete;

    // Waits up to waitMs while another program holds it, telling `waiting` so at each look;
    // Failed, with the file and the system's reason in `reason`, when the
    // file cannot be made or written.
    State Take(int waitMs, QString* reason, const Waiting& waiting = {})
    {
        const QDeadlineTimer deadline(waitMs);
        for (;;) {
            const int file = ::open(mPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (file < 0) {
                *reason = Tr("The lock file %1 cannot be made: %2").arg(mName, SystemError(errno));
                return Failed;
            }
            if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
                const int why = errno;
                ::close(file);
                if (why == EINTR)
                    continue;
                if (why != EWOULDBLOCK) {
                    *reason = Tr("The lock file %1 cannot be locked: %2").arg(mName, SystemError(why));
                    return Failed;
                }
                if (deadline.hasExpired())
                    return Busy;
                if (waiting)
                    waiting(WaitingText(deadline.remainingTime()));
                QThread::msleep(kLockPollMs);
                continue;
            }
            // The holder before removed the file as it let go: the name may be another's by now.
            struct stat held;
            struct stat named;
            if (::fstat(file, &held) != 0 || ::lstat(mPath.constData(), &named) != 0 || held.st_dev != named.st_dev ||
                held.st_ino != named.st_ino) {
                ::close(file);
                continue;
            }
            const QByteArray owner = QByteArray::number(qint64(::getpid())) + '\n' +
                                     QCoreApplication::applicationName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() +
                                     '\n';
            if (::ftruncate(file, 0) != 0 || !WriteWhole(file, owner)) {
                *reason = Tr("The lock file %1 cannot be written: %2").arg(mName, SystemError(errno));
                ::unlink(mPath.constData());
                ::close(file);
                return Failed;
            }
            mFile = file;
            return Held;
        }
    }

    void Release()
    {
        if (mFile < 0)
            return;
        // Removed while still held: a program waiting on this file finds its name gone and
        // takes a new one.
        ::unlink(mPath.constData());
        ::close(mFile);
        mFile = -1;
    }

    // The holder's process number as it wrote it, or 0.
    qint64 Holder() const
    {
        QFile file(mName);
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        return file.readLine(32).trimmed().toLongLong();
    }

private:
    QString WaitingText(qint64 leftMs) const
    {
        const QString copy = QDir::toNativeSeparators(mName.chopped(int(strlen(".lock"))));
        const qint64 seconds = (leftMs + 999) / 1000;
        const qint64 holder = Holder();
        return holder > 0 ? Tr("Waiting for another copy of the program (process %1), which is working on your copy of "
                               "the rules database %2 (at most %3 s more)...")
                                .arg(holder)
                                .arg(copy)
                                .arg(seconds)
                          : Tr("Waiting for another copy of the program, which is working on your copy of the rules "
                               "database %1 (at most %2 s more)...")
                                .arg(copy)
                                .arg(seconds);
    }

    QString mName;
    QByteArray mPath;
    int mFile = -1;
};

// The copy's write lock, held from before its records are read until the new copy has taken its
// name: another program's writes wait meanwhile, and once they may go on they find the file
// replaced and say so, instead of going into the file the new copy replaces.
class WriteHold
{
public:
    explicit WriteHold(const QString& copy) : mDb(copy, SQLITE_OPEN_READWRITE)
    {
        if (!mDb.ok()) {
            mFailure = LastFailure(mDb.db());
            return;
        }
        sqlite3_busy_timeout(mDb.db(), kBusyTimeoutMs);
        mHeld = Exec(mDb.db(), QStringLiteral("BEGIN IMMEDIATE"), &mFailure);
    }
    ~WriteHold()
    {
        if (mHeld)
            Exec(mDb.db(), QStringLiteral("ROLLBACK"), nullptr);
    }
    WriteHold(const WriteHold&) = delete;
    WriteHold& operator=(const WriteHold&) = delete;

    bool held() const { return mHeld; }
    // Another program is writing the copy and did not finish in time.
    bool busy() const { return !mHeld && ((mFailure.code & 0xff) == SQLITE_BUSY || (mFailure.code & 0xff) == SQLITE_LOCKED); }
    // The system refused to read the copy (its reason in failure()); a file that is no
    // database, or one the user may not write, no program writes either: it needs no hold.
    bool readFailed() const
    {
        const int code = mFailure.code & 0xff;
        return !mHeld && (code == SQLITE_IOERR || code == SQLITE_CANTOPEN || code == SQLITE_NOMEM || code == SQLITE_FULL);
    }
    const Failure& failure() const { return mFailure; }
    sqlite3* db() const { return mHeld ? mDb.db() : nullptr; }

private:
    Sqlite mDb;
    Failure mFailure;
    bool mHeld = false;
};

// Copies the database file a connection holds locked through that connection's own file: the
// file opened anew and closed would give up the locks the connection holds on it.
bool CopyThrough(sqlite3* db, const QString& to, QString* error)
{
    sqlite3_file* file = nullptr;
    sqlite3_int64 size = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr ||
        file->pMethods == nullptr || file->pMethods->xFileSize(file, &size) != SQLITE_OK) {
        *error = LastFailure(db).text;
        return false;
    }
    QFile::remove(to);
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *error = out.errorString();
        return false;
    }
    QByteArray chunk(kCopyChunk, Qt::Uninitialized);
    bool complete = true;
    for (sqlite3_int64 done = 0; complete && done < size;) {
        const int part = int(std::min<sqlite3_int64>(kCopyChunk, size - done));
        if (file->pMethods->xRead(file, chunk.data(), part, done) != SQLITE_OK) {
            int system = 0;
            sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &system);
            *error = system != 0 ? SystemError(system) : Tr("the copy could not be read whole");
            complete = false;
        } else if (!FCFileManager::WriteAll(out, chunk.constData(), part)) {
            *error = out.errorString();
            complete = false;
        }
        done += part;
    }
    if (complete && ::fdatasync(out.handle()) != 0) {
        *error = SystemError(errno);
        complete = false;
    }
    out.close();
    if (!complete)
        QFile::remove(to);
    return complete;
}

// A database attached only to be read: it takes no write lock, so a transaction over it and
// another file needs no super-journal, and the write lock another connection of this program
// holds on it is no obstacle.
QString ReadOnlyUri(const QString& path)
{
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/")) +
           QStringLiteral("?mode=ro");
}

// The new copy gets the old one's permissions: a copy the user kept to himself stays his.
void KeepMode(const QString& from, const QString& to)
{
    struct stat info;
    if (::stat(QFile::encodeName(from).constData(), &info) == 0)
        ::chmod(QFile::encodeName(to).constData(), info.st_mode & 07777);
}

// Copies the rows a select of `from` reads into the same table of `into`, until the select
// ends or fails: SQLITE_DONE when it ran to its end, the select's error when it did not, and
// SQLITE_ABORT when a write into `into` failed (`into`'s error tells why).
int CopyRows(sqlite3* from, sqlite3* into, const QString& select, const QString& table)
{
    Query rows(from, select);
    if (rows.prepared() != SQLITE_OK)
        return rows.prepared();
    QStringList marks;
    for (int i = 0; i < sqlite3_column_count(rows.get()); ++i)
        marks.append(QStringLiteral("?"));
    // The first of two rows under one key is kept: the rows read from both ends meet.
    Query insert(into, QStringLiteral("INSERT OR IGNORE INTO %1 VALUES (%2)").arg(Quoted(table), marks.join(QLatin1Char(','))));
    if (insert.prepared() != SQLITE_OK)
        return insert.prepared();
    int result;
    while ((result = rows.step()) == SQLITE_ROW) {
        for (int i = 0; i < int(marks.size()); ++i)
            sqlite3_bind_value(insert.get(), i + 1, sqlite3_column_value(rows.get(), i));
        // A row that does not fit is passed over; a full disk ends it all.
        if (insert.step() != SQLITE_DONE && IsWriteFailure(sqlite3_extended_errcode(into)))
            return SQLITE_ABORT;
        sqlite3_reset(insert.get());
    }
    return result;
}

// Makes a table by the text the damaged file's catalogue holds for it: one CREATE TABLE
// statement and nothing else, since the text comes from the file.
bool CreateTable(sqlite3* db, const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, &tail) != SQLITE_OK || statement == nullptr)
        return false;
    const bool single = tail == nullptr || QByteArray(tail, int(text.constData() + text.size() - tail)).trimmed().isEmpty();
    const bool create = QByteArray(sqlite3_sql(statement)).trimmed().left(12).toUpper() == "CREATE TABLE";
    const bool made = single && create && sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    return made;
}

// Copies the tables of the damaged database `from` into the new database `to`, row by row
// as far as each can be read: from its first row up to the damage and from its last row
// back to it. The tables not read whole are named in `partly`. False with what failed when
// `to` cannot be made or written, or `from`'s list of tables cannot be read.
bool Salvage(const QString& from, const QString& to, QStringList* partly, Failure* failure)
{
    // Two connections: an error reading a damaged page spoils the transaction of the
    // connection that met it, which must not be the one writing.
    Sqlite source(from, SQLITE_OPEN_READONLY);
    if (!source.ok()) {
        *failure = LastFailure(source.db());
        return false;
    }
    QFile::remove(to);
    Sqlite target(to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!target.ok()) {
        *failure = LastFailure(target.db());
        return false;
    }
    // A scratch file, removed once its rows are carried: never worth a journal or a sync.
    if (!Exec(target.db(), QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF"), failure))
        return false;
    QList<std::pair<QString, QString>> tables;
    {
        Query names(source.db(), QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' "
                                                "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
        int result;
        while ((result = names.step()) == SQLITE_ROW)
            tables.append({names.text(0), names.text(1)});
        if (result != SQLITE_DONE) {
            *failure = LastFailure(source.db());
            return false;
        }
    }
    if (!Exec(target.db(), QStringLiteral("BEGIN"), failure))
        return false;
    for (const auto& [table, sql] : std::as_const(tables)) {
        // Caches fill again from the records.
        if (table.startsWith(QLatin1String("cache "), Qt::CaseInsensitive))
            continue;
        if (!CreateTable(target.db(), sql)) {
            if (IsWriteFailure(sqlite3_extended_errcode(target.db()))) {
                *failure = LastFailure(target.db());
                return false;
            }
            partly->append(table);
            continue;
        }
        const QString name = Quoted(table);
        int copied = CopyRows(source.db(), target.db(), QStringLiteral("SELECT * FROM %1").arg(name), table);
        if (copied != SQLITE_DONE && copied != SQLITE_ABORT) {
            copied = CopyRows(source.db(), target.db(), QStringLiteral("SELECT * FROM %1 ORDER BY rowid DESC").arg(name), table);
            partly->append(table);
        }
        if (copied == SQLITE_ABORT) {
            *failure = LastFailure(target.db());
            return false;
        }
    }
    return Exec(target.db(), QStringLiteral("COMMIT"), failure);
}

} // namespace

namespace {

Content Read(const QString& path, bool userCopy)
{
    Content content;
    if (!QFileInfo(path).isFile())
        return content;
    // A read the system refused (an I/O error, a file that cannot be opened) says nothing of
    // what the file holds.
    const auto failedRead = [&content](sqlite3* db) {
        const Failure failure = LastFailure(db);
        if (!failure.write())
            return false;
        content.readFailed = true;
        content.damage = failure.text;
        return true;
    };
    Sqlite db(path, userCopy ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY);
    if (!db.ok()) {
        failedRead(db.db());
        return content;
    }
    sqlite3_busy_timeout(db.db(), kBusyTimeoutMs);
    // The catalogue first: a file that is no database fails here.
    {
        Query catalogue(db.db(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
        const int result = catalogue.prepared() == SQLITE_OK ? catalogue.step() : catalogue.prepared();
        if (result == SQLITE_BUSY || result == SQLITE_LOCKED) {
            content.busy = true;
            return content;
        }
        if (result != SQLITE_ROW && failedRead(db.db()))
            return content;
        if (result != SQLITE_ROW || sqlite3_column_int(catalogue.get(), 0) <= 0)
            return content;
    }
    content.readable = true;
    if (userCopy) {
        // A first few findings are enough to tell the user; a whole list costs time.
        Query check(db.db(), QStringLiteral("PRAGMA quick_check(10)"));
        QStringList findings;
        int result = check.prepared();
        if (result == SQLITE_OK)
            while ((result = check.step()) == SQLITE_ROW)
                findings.append(check.text(0).remove(QLatin1String("*** in database main ***")).simplified());
        if (result == SQLITE_BUSY || result == SQLITE_LOCKED) {
            content.readable = false;
            content.busy = true;
            return content;
        }
        if (result != SQLITE_DONE && failedRead(db.db())) {
            content.readable = false;
            return content;
        }
        if (result != SQLITE_DONE)
            findings.append(db.error());
        if (findings != QStringList{QStringLiteral("ok")}) {
            content.damaged = true;
            content.damage = findings.join(QLatin1String("; "));
        }
    }
    Query rows(db.db(), QStringLiteral("SELECT Id, LData FROM [Valtor Internal] WHERE Id IN (%1, %2, %3)")
                            .arg(kContentVersionRowId)
                            .arg(kContentStampRowId)
                            .arg(kSetAsideSeenRowId));
    // A database without the settings table has content version 0.
    if (rows.prepared() != SQLITE_OK)
        return content;
    int result;
    while ((result = rows.step()) == SQLITE_ROW) {
        const qint64 value = sqlite3_column_int64(rows.get(), 1);
        switch (sqlite3_column_int(rows.get(), 0)) {
        case kContentVersionRowId: content.version = value; break;
        case kContentStampRowId: content.stamp = value; break;
        default: content.setAsideSeen = value; break;
        }
    }
    if (result == SQLITE_BUSY || result == SQLITE_LOCKED) {
        content.readable = false;
        content.busy = true;
    }
    return content;
}

} // namespace

Content ReadContent(const QString& path) { return Read(path, false); }

Content ReadCopy(const QString& path) { return Read(path, true); }

bool IsNewer(const Content& bundled, const Content& copy)
{
    return bundled.version > copy.version || (bundled.version == copy.version && bundled.stamp != copy.stamp);
}

namespace {

// The table "shipped <name>" holds the rows of the link table <name> as the content shipped
// them (schema.sql): links the user may change between two shipped records.
const QLatin1String kShippedLinks("shipped ");

// The condition that a row of one table has the other's values in these columns; a NULL
// matches a NULL.
QString SameRow(const QList<Column>& columns, const QString& left, const QString& right)
{
    QStringList same;
    for (const Column& column : columns) {
        const QString name = Quoted(column.name);
        same.append(QStringLiteral("%1.%2 IS %3.%2").arg(left, name, right));
    }
    return same.isEmpty() ? QStringLiteral("1") : same.join(QLatin1String(" AND "));
}

} // namespace

namespace {

// What a carry moved: rows of every kind, the records among them (rows of a table with a
// source set), and the records left out because `into` has one under the same key.
struct Carried
{
    int rows = 0;
    int records = 0;
    int left = 0;
};

// CarryUserRecords, and with `keepPresent` the carry into a copy in use: a record it has under
// the same key already stays as it is. The shipped sets are those `into` names less the user's
// own set, or, for a copy in use (which names the user's sets too), those of `content`.
bool Carry(const QString& from, const QString& into, bool keepPresent, Carried* counted, Failure* error,
           const QStringList* content = nullptr, qint64 seen = 0)
{
    Failure failure;
    int carried = 0;
    int records = 0;
    int passed = 0;
    // The names of files attached are read as URIs, so that the old copy is only read.
    Sqlite db(into, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI);
    if (!db.ok()) {
        *error = LastFailure(db.db());
        return false;
    }
    sqlite3_busy_timeout(db.db(), kBusyTimeoutMs);
    {
        Query attach(db.db(), QStringLiteral("ATTACH DATABASE ? AS old"));
        attach.bind(1, ReadOnlyUri(from));
        if (attach.prepared() != SQLITE_OK || attach.step() != SQLITE_DONE) {
            *error = LastFailure(db.db());
            return false;
        }
    }
    const QString sets = QStringLiteral("types Set");
    const bool ok = [&] {
        if (!Exec(db.db(), QStringLiteral("BEGIN IMMEDIATE"), &failure))
            return false;
        if (!Exec(db.db(),
                  QStringLiteral("CREATE TEMP TABLE shipped (g TEXT COLLATE NOCASE PRIMARY KEY);"
                                 "CREATE TEMP TABLE userkeys (k TEXT COLLATE NOCASE PRIMARY KEY);"),
                  &failure))
            return false;
        const QString user = kSetUser.toString(QUuid::WithBraces).toLower();
        if (content == nullptr) {
            Query shipped(db.db(), QStringLiteral("INSERT OR IGNORE INTO temp.shipped SELECT [Guid] FROM main.%1 "
                                                  "WHERE [Guid] <> ? COLLATE NOCASE")
                                       .arg(Quoted(sets)));
            shipped.bind(1, user);
            if (shipped.prepared() != SQLITE_OK || shipped.step() != SQLITE_DONE) {
                failure = LastFailure(db.db());
                return false;
            }
        }
        for (const QString& set : content != nullptr ? *content : QStringList()) {
            Query shipped(db.db(), QStringLiteral("INSERT OR IGNORE INTO temp.shipped VALUES (?)"));
            shipped.bind(1, set);
            if (set.compare(user, Qt::CaseInsensitive) != 0 &&
                (shipped.prepared() != SQLITE_OK || shipped.step() != SQLITE_DONE)) {
                failure = LastFailure(db.db());
                return false;
            }
        }

        QStringList tables;
        {
            Query names(db.db(), QStringLiteral("SELECT name FROM old.sqlite_master WHERE type = 'table' "
                                                "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
            while (names.step() == SQLITE_ROW)
                tables.append(names.text(0));
        }

        struct Plan
        {
            QString table;
            QString columns;
            QString where;
            // Also asked of a row before it goes in.
            QString fresh = QStringLiteral("1");
        };
        QList<Plan> owned;
        QList<Plan> links;
        QList<Plan> gone;
        // Shipped links the user removed, removed from the new content as well: the table and
        // the statement.
        QList<std::pair<QString, QString>> removals;
        for (const QString& table : std::as_const(tables)) {
            // Caches fill again from the records; the record of the shipped links comes with
            // the new content.
            if (table.startsWith(QLatin1String("cache "), Qt::CaseInsensitive) ||
                table.startsWith(kShippedLinks, Qt::CaseInsensitive))
                continue;
            const QList<Column> oldColumns = Columns(db.db(), QStringLiteral("old"), table);
            const QList<Column> newColumns = Columns(db.db(), QStringLiteral("main"), table);
            const QString name = Quoted(table);
            const QString record = Quoted(kShippedLinks + table);
            const QList<Column> recorded = Columns(db.db(), QStringLiteral("old"), kShippedLinks + table);
            QString where;
            QString fresh = QStringLiteral("1");
            bool ownsRows = false;
            if (table.compare(sets, Qt::CaseInsensitive) == 0) {
                where = QStringLiteral("[Guid] NOT IN (SELECT [Guid] FROM main.%1)").arg(name);
                ownsRows = true;
            } else if (const Column* set = Find(oldColumns, QStringLiteral("SetType"))) {
                where = QStringLiteral("%1 NOT IN (SELECT g FROM temp.shipped)").arg(Quoted(set->name));
                ownsRows = true;
            } else if (!recorded.isEmpty()) {
                // Links the copy recorded as shipped when it was made: the user's are the rows
                // the record lacks (his additions, whatever they name) and the recorded rows
                // gone from his table (his removals). A copy made before the record existed
                // has none and goes on below: only the links naming his records are carried.
                QList<Column> kept;
                for (const Column& column : recorded)
                    if (Find(oldColumns, column.name) != nullptr)
                        kept.append(column);
                where = QStringLiteral("NOT EXISTS (SELECT 1 FROM old.%1 AS r WHERE %2)")
                            .arg(record, SameRow(kept, QStringLiteral("old.") + name, QStringLiteral("r")));
                QList<Column> matched;
                for (const Column& column : kept)
                    if (Find(newColumns, column.name) != nullptr)
                        matched.append(column);
                if (!matched.isEmpty()) {
                    // A link the new content has already goes in once.
                    fresh = QStringLiteral("NOT EXISTS (SELECT 1 FROM main.%1 AS n WHERE %2)")
                                .arg(name, SameRow(matched, QStringLiteral("n"), QStringLiteral("old.") + name));
                    removals.append(
                        {table, QStringLiteral("DELETE FROM main.%1 WHERE EXISTS (SELECT 1 FROM old.%2 AS r WHERE %3 AND "
                                               "NOT EXISTS (SELECT 1 FROM old.%1 AS o WHERE %4))")
                                    .arg(name, record, SameRow(matched, QStringLiteral("main.") + name, QStringLiteral("r")),
                                         SameRow(kept, QStringLiteral("o"), QStringLiteral("r")))});
                }
            } else {
                // A row without a set of its own belongs to the record it names.
                QStringList named;
                for (const Column& column : oldColumns)
                    if (column.text)
                        named.append(QStringLiteral("%1 IN (SELECT k FROM temp.userkeys)").arg(Quoted(column.name)));
                if (named.isEmpty())
                    continue;
                where = named.join(QLatin1String(" OR "));
            }
            if (newColumns.isEmpty()) {
                // Gone from the new content: looked at once every key is known.
                gone.append({table, QString(), where});
                continue;
            }
            QStringList common;
            for (const Column& column : oldColumns)
                if (Find(newColumns, column.name) != nullptr)
                    common.append(Quoted(column.name));
            (ownsRows ? owned : links).append({table, common.join(QLatin1Char(',')), where, fresh});

            // The keys of the user's records, which their link rows name; a key the new
            // content has already is not the user's.
            if (ownsRows)
                for (const Column& column : oldColumns)
                    if (column.key && column.text && Find(newColumns, column.name) != nullptr) {
                        const QString key = Quoted(column.name);
                        if (!Exec(db.db(),
                                  QStringLiteral("INSERT OR IGNORE INTO temp.userkeys SELECT %1 FROM old.%2 WHERE (%3) "
                                                 "AND %1 IS NOT NULL AND %1 NOT IN (SELECT %1 FROM main.%2 WHERE %1 IS NOT NULL)")
                                      .arg(key, name, where),
                                  &failure))
                            return false;
                    }
        }
        // Only a table without the user's rows may be gone.
        for (const Plan& plan : std::as_const(gone)) {
            Query count(db.db(), QStringLiteral("SELECT COUNT(*) FROM old.%1 WHERE %2").arg(Quoted(plan.table), plan.where));
            if (count.prepared() == SQLITE_OK && count.step() == SQLITE_ROW && sqlite3_column_int(count.get(), 0) > 0) {
                failure = {Tr("the table %1 is no longer in the rules database").arg(plan.table), SQLITE_ERROR};
                return false;
            }
        }
        for (const QList<Plan>* plans : {&owned, &links})
            for (const Plan& plan : *plans) {
                const QString name = Quoted(plan.table);
                const QString rows =
                    QStringLiteral("SELECT %2 FROM old.%1 WHERE (%3) AND (%4)").arg(name, plan.columns, plan.where, plan.fresh);
                qint64 offered = 0;
                if (keepPresent && plans == &owned) {
                    Query count(db.db(), QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(rows));
                    if (count.prepared() != SQLITE_OK || count.step() != SQLITE_ROW) {
                        failure = LastFailure(db.db());
                        if (!failure.write())
                            failure.text = plan.table + QStringLiteral(": ") + failure.text;
                        return false;
                    }
                    offered = sqlite3_column_int64(count.get(), 0);
                }
                if (!Exec(db.db(),
                          QStringLiteral("INSERT %1INTO main.%2 (%3) %4")
                              .arg(keepPresent ? QStringLiteral("OR IGNORE ") : QString(), name, plan.columns, rows),
                          &failure)) {
                    // The table tells which content could not go in; a full disk is the disk's.
                    if (!failure.write())
                        failure.text = plan.table + QStringLiteral(": ") + failure.text;
                    return false;
                }
                carried += sqlite3_changes(db.db());
                if (plans == &owned)
                    records += sqlite3_changes(db.db());
                if (offered > 0)
                    passed += int(offered - sqlite3_changes(db.db()));
            }
        for (const auto& [table, removal] : std::as_const(removals)) {
            if (!Exec(db.db(), removal, &failure)) {
                if (!failure.write())
                    failure.text = table + QStringLiteral(": ") + failure.text;
                return false;
            }
            carried += sqlite3_changes(db.db());
        }
        // The copy set aside that `into` now holds is noted with its records: both or neither.
        if (seen > 0) {
            Query note(db.db(), QStringLiteral("INSERT OR REPLACE INTO main.[Valtor Internal] (Id, LData) VALUES (?, ?)"));
            note.bind(1, qint64(kSetAsideSeenRowId));
            note.bind(2, seen);
            if (note.prepared() != SQLITE_OK || note.step() != SQLITE_DONE) {
                failure = LastFailure(db.db());
                return false;
            }
        }
        return Exec(db.db(), QStringLiteral("COMMIT"), &failure);
    }();
    if (!ok) {
        Exec(db.db(), QStringLiteral("ROLLBACK"), nullptr);
        *error = failure;
    }
    Exec(db.db(), QStringLiteral("DETACH DATABASE old"), nullptr);
    if (ok)
        *counted = {carried, records, passed};
    return ok;
}

} // namespace

bool CarryUserRecords(const QString& from, const QString& into, int* rowsCarried, QString* error)
{
    Failure failure;
    Carried counted;
    const bool carried = Carry(from, into, false, &counted, &failure);
    if (!carried && error != nullptr)
        *error = failure.text;
    if (rowsCarried != nullptr)
        *rowsCarried = counted.rows;
    return carried;
}

namespace {

// Modification time in milliseconds of a regular file (not a link); -1 for anything else.
qint64 ModifiedMs(const QString& path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
}

bool SameFile(const QString& one, const QString& other)
{
    struct stat a;
    struct stat b;
    return ::lstat(QFile::encodeName(one).constData(), &a) == 0 && ::lstat(QFile::encodeName(other).constData(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The copies set aside beside `copy`, as DatedName names them, newest first.
QStringList SetAsideCopies(const QString& copy)
{
    const QFileInfo info(copy);
    const QRegularExpression dated(
        QStringLiteral("^%1-\\d{4}-\\d{2}-\\d{2}-\\d{6}(-\\d+)?\\.%2$")
            .arg(QRegularExpression::escape(info.completeBaseName()), QRegularExpression::escape(info.suffix())));
    QList<std::pair<qint64, QString>> found;
    for (const QString& name : QDir(info.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
        if (dated.match(name).hasMatch()) {
            const QString path = info.path() + QLatin1Char('/') + name;
            if (const qint64 time = ModifiedMs(path); time >= 0)
                found.append({time, path});
        }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QStringList paths;
    for (const auto& [time, path] : std::as_const(found))
        paths.append(path);
    return paths;
}

// A database file with what SQLite keeps beside it: its journal, and the master journals of
// a transaction over more than one file ("-mj" and a number).
void RemoveWithJournals(const QString& path)
{
    QFile::remove(path);
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    const QFileInfo info(path);
    const QString masters = info.fileName() + QStringLiteral("-mj");
    for (const QString& name : QDir(info.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.startsWith(masters))
            QFile::remove(info.path() + QLatin1Char('/') + name);
}

// Whether a journal the super-journal lists names it still: its transaction then needs it, to
// tell whether it was committed. A journal whose header a kill kept from being written (its
// first byte 0) is never rolled back, and needs nothing. One that cannot be read is taken to.
bool NamedByAJournal(const QString& super)
{
    QFile file(super);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    // A journal names it by its full path, which may be spelled otherwise: its own name, made
    // new for each commit, tells it.
    const QByteArray name = QFile::encodeName(QFileInfo(super).fileName());
    for (const QByteArray& listed : file.read(kSuperJournalRead).split('\0')) {
        if (listed.isEmpty())
            continue;
        QFile journal(QFile::decodeName(listed));
        if (!journal.exists())
            continue;
        if (!journal.open(QIODevice::ReadOnly))
            return true;
        const QByteArray first = journal.read(1);
        if (first.isEmpty() || first.at(0) == '\0')
            continue;
        const qint64 tail = std::min(journal.size(), kJournalTailRead);
        if (!journal.seek(journal.size() - tail) || journal.read(tail).contains(name))
            return true;
    }
    return false;
}

// The super-journals ("-mj" and a number) a commit over more than one file leaves beside the
// copy when it is killed after its journals went: no journal names them any more, and nothing
// else would ever remove them. One a journal still names stays: the copy's next opening rolls
// that journal back and removes it.
void ClearSuperJournals(const QString& copy)
{
    const QFileInfo info(copy);
    const QString masters = info.fileName() + QStringLiteral("-mj");
    for (const QString& name : QDir(info.path()).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString path = info.path() + QLatin1Char('/') + name;
        if (name.startsWith(masters) && !NamedByAJournal(path))
            QFile::remove(path);
    }
}

// What a start killed halfway left beside the copy: the new copy with its journals (which
// SQLite would otherwise roll into the next new copy of that name), the rows read from a
// damaged copy, the super-journals of a killed carry from a copy set aside, and a set-aside name still on the copy itself (the kill came between the
// two steps of setting it aside).
void ClearLeftovers(const QString& copy)
{
    ClearSuperJournals(copy);
    RemoveWithJournals(copy + QStringLiteral(".new"));
    RemoveWithJournals(copy + QStringLiteral(".salvage"));
    for (const QString& aside : SetAsideCopies(copy)) {
        if (!SameFile(aside, copy))
            continue;
        const QString journal = aside + QStringLiteral("-journal");
        // With a journal the copy no longer has, it stands for the copy's content: kept.
        if (QFileInfo::exists(journal) && !SameFile(journal, copy + QStringLiteral("-journal")))
            continue;
        QFile::remove(journal);
        QFile::remove(aside);
    }
}

// The file's own data on the disk; its folder's entry for a rename made there (best effort:
// not every file system syncs a folder).
void SyncFolder(const QString& path)
{
    const int folder = ::open(QFile::encodeName(QFileInfo(path).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    ::fsync(folder);
    ::close(folder);
}

// A second name for the file, or where the file system has no links, a copy on the disk:
// through `held`, the connection that holds the file's write lock, where there is one.
bool Link(const QString& from, const QString& to, QString* error, sqlite3* held = nullptr)
{
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    const int reason = errno;
    if (reason != EPERM && reason != EOPNOTSUPP && reason != ENOSYS && reason != EMLINK && reason != EXDEV) {
        *error = SystemError(reason);
        return false;
    }
    return held != nullptr ? CopyThrough(held, to, error) : CopyFile(from, to, Progress(), error);
}

// The copy keeps its name until the new one takes it: first a second name for it (with its
// journal, if a broken session left one), then the new copy renamed over it. A kill between
// leaves the copy in place. `held` holds the copy's write lock, if anything does.
bool SetAside(const QString& copy, const QString& aside, const QString& fresh, QString* error, sqlite3* held)
{
    if (!Link(copy, aside, error, held))
        return false;
    const QString journal = copy + QStringLiteral("-journal");
    const QString asideJournal = aside + QStringLiteral("-journal");
    const bool hasJournal = QFileInfo::exists(journal);
    // The journal goes with the file it belongs to, never onto the new copy.
    if (hasJournal && (!Link(journal, asideJournal, error) || !QFile::remove(journal))) {
        if (error->isEmpty())
            *error = Tr("the journal %1 could not be moved").arg(journal);
        QFile::remove(asideJournal);
        QFile::remove(aside);
        return false;
    }
    if (!Replace(fresh, copy, error)) {
        if (QString ignored; hasJournal)
            Link(asideJournal, journal, &ignored);
        QFile::remove(asideJournal);
        QFile::remove(aside);
        return false;
    }
    SyncFolder(copy);
    return true;
}

// Writes the time of the newest set-aside copy `copy` has dealt with.
bool NoteSetAsideSeen(const QString& copy, qint64 time, Failure* failure)
{
    Sqlite db(copy, SQLITE_OPEN_READWRITE);
    if (!db.ok()) {
        *failure = LastFailure(db.db());
        return false;
    }
    sqlite3_busy_timeout(db.db(), kBusyTimeoutMs);
    Query note(db.db(), QStringLiteral("INSERT OR REPLACE INTO [Valtor Internal] (Id, LData) VALUES (?, ?)"));
    note.bind(1, qint64(kSetAsideSeenRowId));
    note.bind(2, time);
    if (note.prepared() != SQLITE_OK || note.step() != SQLITE_DONE) {
        *failure = LastFailure(db.db());
        return false;
    }
    return true;
}

// Carries the user's records of `from` into `into`: of a damaged copy, what can still be read
// (through the scratch file `salvaged`); the tables that could not be read whole in `partly`.
bool CarryFrom(const QString& from, const Content& content, const QString& into, const QString& salvaged, bool keepPresent,
               Carried* carried, QStringList* partly, Failure* failure, const QStringList* sets = nullptr, qint64 seen = 0)
{
    if (content.busy || content.readFailed) {
        *failure = {content.busy ? Tr("another program holds %1").arg(from) : content.damage, SQLITE_IOERR};
        return false;
    }
    if (!content.readable) {
        failure->text = Tr("it is not a readable rules database");
        return false;
    }
    if (!content.damaged)
        return Carry(from, into, keepPresent, carried, failure, sets, seen);
    // What can still be read of the damaged copy is read into a new file, whose user's
    // records are then carried as an old copy's are.
    const bool done = Salvage(from, salvaged, partly, failure) &&
                      Carry(salvaged, into, keepPresent, carried, failure, sets, seen);
    RemoveWithJournals(salvaged);
    if (!done)
        partly->clear();
    return done;
}

// The new copy is held to the check the old one passed before it takes its place.
bool CheckNew(const QString& fresh, Failure* failure)
{
    const Content content = ReadCopy(fresh);
    if (content.readable && !content.damaged)
        return true;
    *failure = {Tr("the new copy failed its check (%1)").arg(content.damage.isEmpty() ? Tr("it cannot be read") : content.damage),
                SQLITE_IOERR};
    return false;
}

// No copy: one of the bundled database, with the records of the newest copy set aside carried
// over (a start killed while setting it aside, or a copy the user removed).
Outcome MakeCopy(const QString& bundled, const QString& copy, const Progress& progress)
{
    Outcome outcome;
    const QString fresh = copy + QStringLiteral(".new");
    const QStringList asides = SetAsideCopies(copy);
    if (!CopyFile(bundled, fresh, progress, &outcome.error)) {
        RemoveWithJournals(fresh);
        if (!asides.isEmpty())
            outcome.error =
                Tr("%1 (your own records are kept in %2)").arg(outcome.error, QDir::toNativeSeparators(asides.first()));
        return outcome;
    }
    if (asides.isEmpty()) {
        if (!Replace(fresh, copy, &outcome.error)) {
            RemoveWithJournals(fresh);
            return outcome;
        }
        SyncFolder(copy);
        outcome.kind = Outcome::Made;
        return outcome;
    }
    const QString aside = asides.first();
    const Content old = ReadCopy(aside);
    Failure failure;
    Carried counted;
    const bool carried =
        CarryFrom(aside, old, fresh, copy + QStringLiteral(".salvage"), false, &counted, &outcome.notCarried, &failure);
    outcome.rowsCarried = counted.rows;
    if (!carried && !failure.write()) {
        outcome.carryError = failure.text;
        failure = {};
    }
    if (!failure.write())
        NoteSetAsideSeen(fresh, ModifiedMs(aside), &failure);
    if (failure.write() || !CheckNew(fresh, &failure) || !Replace(fresh, copy, &failure.text)) {
        RemoveWithJournals(fresh);
        Outcome failed;
        failed.error = Tr("%1 (your own records are kept in %2)").arg(failure.text, QDir::toNativeSeparators(aside));
        return failed;
    }
    KeepMode(aside, copy);
    SyncFolder(copy);
    outcome.kind = Outcome::Recovered;
    outcome.keptCopy = aside;
    return outcome;
}

// The lock cannot be taken for the system's reason (a read-only or full disk, an I/O error):
// nothing can be written beside the copy. A copy there is read as it is; without one the
// session reads the bundled rules.
Outcome Unwritable(const QString& bundled, const QString& copy, const QString& reason)
{
    Outcome outcome;
    outcome.error = reason;
    if (!QFileInfo::exists(copy))
        return outcome;
    outcome.kind = Outcome::ReadOnly;
    const Content shipped = ReadContent(bundled);
    const Content mine = ReadContent(copy);
    outcome.upgradeDue = shipped.readable && (!mine.readable || IsNewer(shipped, mine));
    return outcome;
}

// Another copy of the program held the lock for the whole wait (a start suspended or slow). A
// copy up to date is used as it is, with nothing to tell; one due for newer content is used as
// it was, and the user told; without one there is none of his to use.
Outcome HeldElsewhere(const QString& bundled, const QString& copy)
{
    Outcome outcome;
    outcome.error = Tr("Another copy of the program kept working on it for longer than this start waited (%1 s).")
                        .arg((sLockWaitMs + 999) / 1000);
    if (!QFileInfo::exists(copy))
        return outcome;
    const Content shipped = ReadContent(bundled);
    const Content mine = ReadContent(copy);
    if (shipped.readable && mine.readable && IsNewer(shipped, mine))
        return outcome;
    outcome.kind = Outcome::Used;
    outcome.error.clear();
    return outcome;
}

} // namespace

int SetLockWait(int ms)
{
    const int before = sLockWaitMs;
    sLockWaitMs = ms;
    return before;
}

Outcome Prepare(const QString& bundled, const QString& copy, const Progress& progress, const Waiting& waiting)
{
    Outcome outcome;
    const QFileInfo copyInfo(copy);
    QString reason;
    if (!FCFileManager::MakeUserFolder(copyInfo.path(), &reason)) {
        outcome.error = Tr("The folder %1 cannot be made: %2.").arg(copyInfo.path(), reason);
        return outcome;
    }
    // Two programs starting at once: the second waits until the first has its copy.
    CopyLock lock(copy);
    switch (lock.Take(sLockWaitMs, &reason, waiting)) {
    case CopyLock::Held: break;
    case CopyLock::Busy: return HeldElsewhere(bundled, copy);
    case CopyLock::Failed: return Unwritable(bundled, copy, reason);
    }
    ClearLeftovers(copy);
    const bool hasCopy = QFileInfo::exists(copy);
    if (!QFileInfo(bundled).isFile()) {
        outcome.kind = hasCopy ? Outcome::Used : Outcome::Failed;
        if (!hasCopy)
            outcome.error = Tr("The rules database %1 does not exist.").arg(bundled);
        return outcome;
    }
    if (!hasCopy)
        return MakeCopy(bundled, copy, progress);

    const Content mine = ReadCopy(copy);
    // Held by another program: used as it is; the next start looks again.
    if (mine.busy) {
        outcome.kind = Outcome::Used;
        return outcome;
    }
    // Nothing is known of what it holds: it stays as it is.
    if (mine.readFailed) {
        outcome.error = Tr("it could not be read: %1").arg(mine.damage);
        return outcome;
    }
    const Content shipped = ReadContent(bundled);
    const bool damaged = mine.readable && mine.damaged;
    if (!shipped.readable || (mine.readable && !damaged && !IsNewer(shipped, mine))) {
        outcome.kind = Outcome::Used;
        return outcome;
    }
    const QString fresh = copy + QStringLiteral(".new");
    if (!CopyFile(bundled, fresh, progress, &outcome.error)) {
        RemoveWithJournals(fresh);
        outcome.error = Tr("The new rules database could not be copied: %1").arg(outcome.error);
        return outcome;
    }
    // From here until the new copy has its name another program running on the copy writes
    // nothing into it: what it wrote before is carried, what it writes after is refused.
    const WriteHold hold(copy);
    if (hold.busy()) {
        RemoveWithJournals(fresh);
        outcome.kind = Outcome::Used;
        return outcome;
    }
    if (hold.readFailed()) {
        RemoveWithJournals(fresh);
        outcome.error = Tr("it could not be read: %1").arg(hold.failure().text);
        return outcome;
    }
    Failure failure;
    Carried counted;
    const bool carried =
        CarryFrom(copy, mine, fresh, copy + QStringLiteral(".salvage"), false, &counted, &outcome.notCarried, &failure);
    outcome.rowsCarried = counted.rows;
    // A write that failed keeps the copy in use as it was; the next start tries again.
    const auto keepCopy = [&](const Failure& why) {
        RemoveWithJournals(fresh);
        Outcome kept;
        kept.error = damaged ? Tr("it is damaged (%1), and a mended copy could not be written: %2").arg(mine.damage, why.text)
                             : why.text;
        return kept;
    };
    if (!carried && failure.write())
        return keepCopy(failure);
    // A damaged copy gave what could be read of it: it is not offered again.
    const qint64 seen = damaged && carried ? ModifiedMs(copy) : mine.setAsideSeen;
    if (Failure noted; seen > 0 && !NoteSetAsideSeen(fresh, seen, &noted) && noted.write())
        return keepCopy(noted);
    if (Failure checked; !CheckNew(fresh, &checked))
        return keepCopy(checked);
    KeepMode(copy, fresh);
    if (carried && !damaged) {
        if (!Replace(fresh, copy, &outcome.error)) {
            RemoveWithJournals(fresh);
            outcome.rowsCarried = 0;
            return outcome;
        }
        SyncFolder(copy);
        outcome.kind = Outcome::Upgraded;
        return outcome;
    }
    if (!carried && damaged)
        outcome.carryError = failure.text;
    // Nothing of the old copy is lost: it stays beside the new one.
    const QString aside = DatedName(copy);
    if (QString error; !SetAside(copy, aside, fresh, &error, hold.db())) {
        RemoveWithJournals(fresh);
        Outcome kept;
        kept.error = error;
        return kept;
    }
    outcome.keptCopy = aside;
    if (damaged) {
        outcome.kind = Outcome::Damaged;
        outcome.error = mine.damage;
        return outcome;
    }
    outcome.rowsCarried = 0;
    outcome.kind = Outcome::KeptAside;
    outcome.error = failure.text;
    return outcome;
}

QString NewerSetAside(const QString& copy)
{
    const QStringList asides = SetAsideCopies(copy);
    if (asides.isEmpty() || !QFileInfo::exists(copy))
        return QString();
    const Content content = ReadContent(copy);
    if (!content.readable || ModifiedMs(asides.first()) <= content.setAsideSeen)
        return QString();
    return asides.first();
}

SetAsideCarry CarryFromSetAside(const QString& aside, const QString& copy, const QString& bundled)
{
    SetAsideCarry carry;
    QStringList sets;
    {
        Sqlite content(bundled, SQLITE_OPEN_READONLY);
        Query names(content.db(), QStringLiteral("SELECT [Guid] FROM [types Set]"));
        int result = names.prepared();
        if (result == SQLITE_OK)
            while ((result = names.step()) == SQLITE_ROW)
                sets.append(names.text(0));
        if (result != SQLITE_DONE) {
            carry.tryAgain = true;
            carry.error = Tr("the rules database %1 cannot be read").arg(QDir::toNativeSeparators(bundled));
            return carry;
        }
    }
    CopyLock lock(copy);
    QString reason;
    switch (lock.Take(sLockWaitMs, &reason)) {
    case CopyLock::Held: break;
    case CopyLock::Busy:
        carry.tryAgain = true;
        carry.error = Tr("another program is making the copy %1").arg(QDir::toNativeSeparators(copy));
        return carry;
    case CopyLock::Failed:
        carry.tryAgain = true;
        carry.error = reason;
        return carry;
    }
    const Content old = ReadCopy(aside);
    Failure failure;
    Carried counted;
    const qint64 seen = ModifiedMs(aside);
    carry.carried =
        CarryFrom(aside, old, copy, copy + QStringLiteral(".salvage"), true, &counted, &carry.notCarried, &failure, &sets, seen);
    carry.rowsCarried = counted.records;
    carry.rowsLeft = counted.left;
    if (!carry.carried && failure.write()) {
        carry.tryAgain = true;
        carry.error = failure.text;
        return carry;
    }
    // What cannot be carried is not offered again either; should that note fail, the next offer
    // fails alike.
    if (!carry.carried) {
        carry.error = failure.text;
        NoteSetAsideSeen(copy, seen, &failure);
    }
    return carry;
}

bool PassOver(const QString& aside, const QString& copy)
{
    Failure failure;
    return NoteSetAsideSeen(copy, ModifiedMs(aside), &failure);
}

QString OfferText(const QString& aside, const QString& copy)
{
    // The file's own time: a copy is set aside by a second name, which leaves its time as it was.
    const QString when = QLocale().toString(QFileInfo(aside).lastModified(), QLocale::ShortFormat);
    return Tr("Your own records in %1, a copy of the rules database set aside (last written on %2), are not in the copy "
              "the program uses (%3). Carry them over into it now? Records that copy has under the same key stay as they "
              "are. If you answer No, you are not asked again; the file stays where it is.")
        .arg(QDir::toNativeSeparators(aside), when, QDir::toNativeSeparators(copy));
}

QString Message(const SetAsideCarry& carry, const QString& aside)
{
    const QString file = QDir::toNativeSeparators(aside);
    if (carry.tryAgain)
        return Tr("Your own records could not be carried over from %1: %2. You are asked again at the next start.")
            .arg(file, carry.error);
    if (!carry.carried)
        return Tr("Your own records could not be carried over from %1 (%2). The file stays where it is.").arg(file, carry.error);
    QString text = carry.rowsCarried == 1
                       ? Tr("1 of your own records was carried over from %1.").arg(file)
                       : Tr("%1 of your own records were carried over from %2.").arg(carry.rowsCarried).arg(file);
    if (carry.rowsLeft == 1)
        text += QLatin1Char(' ') + Tr("1 was left out: the copy in use has a record under the same key.");
    else if (carry.rowsLeft > 1)
        text += QLatin1Char(' ') + Tr("%1 were left out: the copy in use has records under the same keys.").arg(carry.rowsLeft);
    if (!carry.notCarried.isEmpty())
        text += QLatin1Char(' ') + Tr("These tables could not be read whole, so some of your records in them may be missing: %1.")
                                       .arg(carry.notCarried.join(QLatin1String(", ")));
    return text;
}

QString Message(const Outcome& outcome, const QString& copy)
{
    const QString partly = Tr("These tables could not be read whole, so some of your records in them may be missing: %1.")
                               .arg(outcome.notCarried.join(QLatin1String(", ")));
    switch (outcome.kind) {
    case Outcome::KeptAside:
        return Tr("Your own records could not be carried over to the new rules database (%1). Your previous "
                  "database is kept as %2; the program now uses a new copy of the bundled rules. At the next start it "
                  "offers to carry them over again.")
            .arg(outcome.error, QDir::toNativeSeparators(outcome.keptCopy));
    case Outcome::Damaged: {
        const QString start = Tr("Your copy of the rules database is damaged (%1). It is kept as %2; the program "
                                 "now uses a new copy of the bundled rules")
                                  .arg(outcome.error, QDir::toNativeSeparators(outcome.keptCopy));
        if (!outcome.carryError.isEmpty())
            return start + Tr(", and your own records could not be carried into it (%1).").arg(outcome.carryError);
        if (outcome.notCarried.isEmpty())
            return start + Tr(" with your own records carried over.");
        return start + Tr(" with those of your own records that could still be read.") + QLatin1Char(' ') + partly;
    }
    case Outcome::Recovered: {
        const QString start = Tr("Your copy of the rules database %1 was missing, so it was made anew from the bundled rules")
                                  .arg(QDir::toNativeSeparators(copy));
        const QString aside = QDir::toNativeSeparators(outcome.keptCopy);
        if (!outcome.carryError.isEmpty())
            return start + Tr(". Your own records could not be carried over from %1, the copy set aside before (%2); "
                              "they stay in that file.")
                               .arg(aside, outcome.carryError);
        const QString carried = start + Tr(" with your own records carried over from %1, the copy set aside before.").arg(aside);
        return outcome.notCarried.isEmpty() ? carried : carried + QLatin1Char(' ') + partly;
    }
    case Outcome::ReadOnly: {
        QString text = Tr("Your copy of the rules database %1 cannot be written in this session (%2). The program "
                          "reads it as it is; your own records cannot be saved in this session.")
                           .arg(QDir::toNativeSeparators(copy), outcome.error);
        if (outcome.upgradeDue)
            text += QLatin1Char(' ') + Tr("It was not brought up to date with the newer bundled rules either; the next start "
                                          "tries again.");
        return text;
    }
    case Outcome::Failed: {
        QString error = outcome.error;
        if (!error.endsWith(QLatin1Char('.')))
            error += QLatin1Char('.');
        // An older copy is still there: the program goes on with it.
        if (QFileInfo::exists(copy))
            return Tr("Your copy of the rules database %1 could not be brought up to date: %2 The program goes on "
                      "with it as it was. The next start tries again.")
                .arg(QDir::toNativeSeparators(copy), error);
        return Tr("Your copy of the rules database %1 could not be made: %2 Your own records cannot be saved "
                  "in this session.")
            .arg(QDir::toNativeSeparators(copy), error);
    }
    default: return QString();
    }
}

} // namespace DUserDatabase
