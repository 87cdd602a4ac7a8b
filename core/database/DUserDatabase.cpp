#include "core/database/DUserDatabase.h"

#include "System/FCFileManager.h"
#include "core/records/DRulesGuids.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DUserDatabase {

namespace {

constexpr int kBusyTimeoutMs = 5000;
constexpr qint64 kCopyChunk = 1 << 20;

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

bool Exec(sqlite3* db, const QString& sql, QString* error)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    if (error != nullptr)
        *error = QString::fromUtf8(message != nullptr ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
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
    const bool complete = done == total && out.flush();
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

QString SystemError(int number) { return QString::fromLocal8Bit(std::strerror(number)); }

// QLockFile keeps the system's reason to itself: the same open tells it.
QString LockFailure(const QString& lockName)
{
    const int file = ::open(QFile::encodeName(lockName).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file < 0)
        return SystemError(errno);
    ::close(file);
    ::unlink(QFile::encodeName(lockName).constData());
    return Tr("the lock could not be taken");
}

// The new copy gets the old one's permissions: a copy the user kept to himself stays his.
void KeepMode(const QString& from, const QString& to)
{
    struct stat info;
    if (::stat(QFile::encodeName(from).constData(), &info) == 0)
        ::chmod(QFile::encodeName(to).constData(), info.st_mode & 07777);
}

// Copies the rows a select of `from` reads into the same table of `into`, until the select
// ends or fails; true when it ran to its end.
bool CopyRows(sqlite3* from, sqlite3* into, const QString& select, const QString& table)
{
    Query rows(from, select);
    if (rows.prepared() != SQLITE_OK)
        return false;
    QStringList marks;
    for (int i = 0; i < sqlite3_column_count(rows.get()); ++i)
        marks.append(QStringLiteral("?"));
    // The first of two rows under one key is kept: the rows read from both ends meet.
    Query insert(into, QStringLiteral("INSERT OR IGNORE INTO %1 VALUES (%2)").arg(Quoted(table), marks.join(QLatin1Char(','))));
    if (insert.prepared() != SQLITE_OK)
        return false;
    int result;
    while ((result = rows.step()) == SQLITE_ROW) {
        for (int i = 0; i < int(marks.size()); ++i)
            sqlite3_bind_value(insert.get(), i + 1, sqlite3_column_value(rows.get(), i));
        insert.step();
        sqlite3_reset(insert.get());
    }
    return result == SQLITE_DONE;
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
// back to it. The tables not read whole are named in `partly`. False with the error text
// when `to` cannot be made or `from`'s list of tables cannot be read.
bool Salvage(const QString& from, const QString& to, QStringList* partly, QString* error)
{
    // Two connections: an error reading a damaged page spoils the transaction of the
    // connection that met it, which must not be the one writing.
    Sqlite source(from, SQLITE_OPEN_READONLY);
    if (!source.ok()) {
        *error = source.error();
        return false;
    }
    QFile::remove(to);
    Sqlite target(to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!target.ok()) {
        *error = target.error();
        return false;
    }
    // A scratch file, removed once its rows are carried: never worth a journal or a sync.
    if (!Exec(target.db(), QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF"), error))
        return false;
    QList<std::pair<QString, QString>> tables;
    {
        Query names(source.db(), QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' "
                                                "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
        int result;
        while ((result = names.step()) == SQLITE_ROW)
            tables.append({names.text(0), names.text(1)});
        if (result != SQLITE_DONE) {
            *error = source.error();
            return false;
        }
    }
    if (!Exec(target.db(), QStringLiteral("BEGIN"), error))
        return false;
    for (const auto& [table, sql] : std::as_const(tables)) {
        // Caches fill again from the records.
        if (table.startsWith(QLatin1String("cache "), Qt::CaseInsensitive))
            continue;
        if (!CreateTable(target.db(), sql)) {
            partly->append(table);
            continue;
        }
        const QString name = Quoted(table);
        if (!CopyRows(source.db(), target.db(), QStringLiteral("SELECT * FROM %1").arg(name), table)) {
            CopyRows(source.db(), target.db(), QStringLiteral("SELECT * FROM %1 ORDER BY rowid DESC").arg(name), table);
            partly->append(table);
        }
    }
    return Exec(target.db(), QStringLiteral("COMMIT"), error);
}

} // namespace

bool MakeUserFolder(const QString& path, QString* error)
{
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    QString at;
    for (const QString& part : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        at += QLatin1Char('/') + part;
        if (QFileInfo(at).isDir())
            continue;
        if (::mkdir(QFile::encodeName(at).constData(), 0700) != 0 && !QFileInfo(at).isDir()) {
            if (error != nullptr)
                *error = SystemError(errno);
            return false;
        }
    }
    return true;
}

namespace {

Content Read(const QString& path, bool userCopy)
{
    Content content;
    if (!QFileInfo(path).isFile())
        return content;
    Sqlite db(path, userCopy ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY);
    if (!db.ok())
        return content;
    sqlite3_busy_timeout(db.db(), kBusyTimeoutMs);
    // The catalogue first: a file that is no database fails here.
    {
        Query catalogue(db.db(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
        const int result = catalogue.prepared() == SQLITE_OK ? catalogue.step() : catalogue.prepared();
        if (result == SQLITE_BUSY || result == SQLITE_LOCKED) {
            content.busy = true;
            return content;
        }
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
        if (result != SQLITE_DONE)
            findings.append(db.error());
        if (findings != QStringList{QStringLiteral("ok")}) {
            content.damaged = true;
            content.damage = findings.join(QLatin1String("; "));
        }
    }
    Query rows(db.db(), QStringLiteral("SELECT Id, LData FROM [Valtor Internal] WHERE Id IN (%1, %2)")
                            .arg(kContentVersionRowId)
                            .arg(kContentStampRowId));
    // A database without the settings table has content version 0.
    if (rows.prepared() != SQLITE_OK)
        return content;
    int result;
    while ((result = rows.step()) == SQLITE_ROW) {
        const qint64 value = sqlite3_column_int64(rows.get(), 1);
        if (sqlite3_column_int(rows.get(), 0) == kContentVersionRowId)
            content.version = value;
        else
            content.stamp = value;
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

bool CarryUserRecords(const QString& from, const QString& into, int* rowsCarried, QString* error)
{
    QString failure;
    int carried = 0;
    Sqlite db(into, SQLITE_OPEN_READWRITE);
    if (!db.ok()) {
        *error = db.error();
        return false;
    }
    sqlite3_busy_timeout(db.db(), kBusyTimeoutMs);
    {
        Query attach(db.db(), QStringLiteral("ATTACH DATABASE ? AS old"));
        attach.bind(1, from);
        if (attach.prepared() != SQLITE_OK || attach.step() != SQLITE_DONE) {
            *error = db.error();
            return false;
        }
    }
    // The shipped sets are those the new database names, less the user's own set.
    const QString sets = QStringLiteral("types Set");
    const bool ok = [&] {
        if (!Exec(db.db(), QStringLiteral("BEGIN IMMEDIATE"), &failure))
            return false;
        if (!Exec(db.db(),
                  QStringLiteral("CREATE TEMP TABLE shipped (g TEXT COLLATE NOCASE PRIMARY KEY);"
                                 "CREATE TEMP TABLE userkeys (k TEXT COLLATE NOCASE PRIMARY KEY);"),
                  &failure))
            return false;
        {
            Query shipped(db.db(), QStringLiteral("INSERT OR IGNORE INTO temp.shipped SELECT [Guid] FROM main.%1 "
                                                  "WHERE [Guid] <> ? COLLATE NOCASE")
                                       .arg(Quoted(sets)));
            shipped.bind(1, kSetUser.toString(QUuid::WithBraces).toLower());
            if (shipped.prepared() != SQLITE_OK || shipped.step() != SQLITE_DONE) {
                failure = db.error();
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
                failure = Tr("the table %1 is no longer in the rules database").arg(plan.table);
                return false;
            }
        }
        for (const QList<Plan>* plans : {&owned, &links})
            for (const Plan& plan : *plans) {
                const QString name = Quoted(plan.table);
                if (!Exec(db.db(),
                          QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM old.%1 WHERE (%3) AND (%4)")
                              .arg(name, plan.columns, plan.where, plan.fresh),
                          &failure)) {
                    failure = plan.table + QStringLiteral(": ") + failure;
                    return false;
                }
                carried += sqlite3_changes(db.db());
            }
        for (const auto& [table, removal] : std::as_const(removals)) {
            if (!Exec(db.db(), removal, &failure)) {
                failure = table + QStringLiteral(": ") + failure;
                return false;
            }
            carried += sqlite3_changes(db.db());
        }
        return Exec(db.db(), QStringLiteral("COMMIT"), &failure);
    }();
    if (!ok) {
        Exec(db.db(), QStringLiteral("ROLLBACK"), nullptr);
        *error = failure;
    }
    Exec(db.db(), QStringLiteral("DETACH DATABASE old"), nullptr);
    if (rowsCarried != nullptr)
        *rowsCarried = ok ? carried : 0;
    return ok;
}

Outcome Prepare(const QString& bundled, const QString& copy, const Progress& progress)
{
    Outcome outcome;
    const QFileInfo copyInfo(copy);
    QString reason;
    if (!MakeUserFolder(copyInfo.path(), &reason)) {
        outcome.error = Tr("The folder %1 cannot be made: %2.").arg(copyInfo.path(), reason);
        return outcome;
    }
    // Two programs starting at once: the second waits until the first has its copy.
    const QString lockName = copy + QStringLiteral(".lock");
    QLockFile lock(lockName);
    if (!lock.tryLock(60000)) {
        outcome.error = lock.error() == QLockFile::LockFailedError
                            ? Tr("Another program is making the copy %1.").arg(copy)
                            : Tr("The lock file %1 cannot be made: %2.").arg(lockName, LockFailure(lockName));
        return outcome;
    }
    const bool hasCopy = copyInfo.exists();
    if (!QFileInfo(bundled).isFile()) {
        outcome.kind = hasCopy ? Outcome::Used : Outcome::Failed;
        if (!hasCopy)
            outcome.error = Tr("The rules database %1 does not exist.").arg(bundled);
        return outcome;
    }
    const QString fresh = copy + QStringLiteral(".new");
    if (!hasCopy) {
        if (!CopyFile(bundled, fresh, progress, &outcome.error) || !Replace(fresh, copy, &outcome.error)) {
            QFile::remove(fresh);
            return outcome;
        }
        outcome.kind = Outcome::Made;
        return outcome;
    }

    const Content mine = ReadCopy(copy);
    // Held by another program: used as it is; the next start looks again.
    if (mine.busy) {
        outcome.kind = Outcome::Used;
        return outcome;
    }
    const Content shipped = ReadContent(bundled);
    const bool damaged = mine.readable && mine.damaged;
    if (!shipped.readable || (mine.readable && !damaged && !IsNewer(shipped, mine))) {
        outcome.kind = Outcome::Used;
        return outcome;
    }
    if (!CopyFile(bundled, fresh, progress, &outcome.error)) {
        outcome.error = Tr("The new rules database could not be copied: %1").arg(outcome.error);
        return outcome;
    }
    QString failure;
    if (damaged) {
        // What can still be read of the damaged copy is read into a new file, whose user's
        // records are then carried as an old copy's are.
        const QString salvaged = copy + QStringLiteral(".salvage");
        if (!Salvage(copy, salvaged, &outcome.notCarried, &failure) ||
            !CarryUserRecords(salvaged, fresh, &outcome.rowsCarried, &failure)) {
            outcome.carryError = failure;
            outcome.notCarried.clear();
        }
        QFile::remove(salvaged);
    } else if (mine.readable && CarryUserRecords(copy, fresh, &outcome.rowsCarried, &failure)) {
        KeepMode(copy, fresh);
        if (!Replace(fresh, copy, &outcome.error)) {
            QFile::remove(fresh);
            outcome.rowsCarried = 0;
            return outcome;
        }
        outcome.kind = Outcome::Upgraded;
        return outcome;
    }
    if (!mine.readable)
        failure = Tr("it is not a readable rules database");
    // Nothing of the old copy is lost: it stays beside the new one.
    KeepMode(copy, fresh);
    const QString aside = DatedName(copy);
    if (!Replace(copy, aside, &outcome.error)) {
        QFile::remove(fresh);
        outcome.rowsCarried = 0;
        return outcome;
    }
    // A journal left by a broken session goes with the file it belongs to.
    QString ignored;
    if (QFileInfo::exists(copy + QStringLiteral("-journal")))
        Replace(copy + QStringLiteral("-journal"), aside + QStringLiteral("-journal"), &ignored);
    if (!Replace(fresh, copy, &outcome.error)) {
        Replace(aside, copy, &outcome.error);
        QFile::remove(fresh);
        outcome.rowsCarried = 0;
        return outcome;
    }
    outcome.keptCopy = aside;
    if (damaged) {
        outcome.kind = Outcome::Damaged;
        outcome.error = mine.damage;
        return outcome;
    }
    outcome.kind = Outcome::KeptAside;
    outcome.error = failure;
    return outcome;
}

QString Message(const Outcome& outcome, const QString& copy)
{
    switch (outcome.kind) {
    case Outcome::KeptAside:
        return Tr("Your own records could not be carried over to the new rules database (%1). Your previous "
                  "database is kept as %2; the program now uses a new copy of the bundled rules.")
            .arg(outcome.error, QDir::toNativeSeparators(outcome.keptCopy));
    case Outcome::Damaged: {
        const QString start = Tr("Your copy of the rules database is damaged (%1). It is kept as %2; the program "
                                 "now uses a new copy of the bundled rules")
                                  .arg(outcome.error, QDir::toNativeSeparators(outcome.keptCopy));
        if (!outcome.carryError.isEmpty())
            return start + Tr(", and your own records could not be carried into it (%1).").arg(outcome.carryError);
        if (outcome.notCarried.isEmpty())
            return start + Tr(" with your own records carried over.");
        return start + Tr(" with those of your own records that could still be read. These tables could not be read "
                          "whole, so some of your records in them may be missing: %1.")
                           .arg(outcome.notCarried.join(QLatin1String(", ")));
    }
    case Outcome::Failed: {
        QString error = outcome.error;
        if (!error.endsWith(QLatin1Char('.')))
            error += QLatin1Char('.');
        // An older copy is still there: the program goes on with it.
        if (QFileInfo::exists(copy))
            return Tr("Your copy of the rules database %1 could not be brought up to date: %2 The program goes on "
                      "with it as it was.")
                .arg(QDir::toNativeSeparators(copy), error);
        return Tr("Your copy of the rules database %1 could not be made: %2 Your own records cannot be saved "
                  "in this session.")
            .arg(QDir::toNativeSeparators(copy), error);
    }
    default: return QString();
    }
}

} // namespace DUserDatabase
