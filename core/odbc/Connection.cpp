/*
 * Runs one connection over one of two back ends: a SQLite database opened directly (mDb set, so
 * statements carry no ODBC handle) or a driver's ODBC handle (mDbc), and nearly every method
 * branches on mDb first. Queries asked again and again are prepared once and kept in mCached by
 * their text; KeptStatement borrows the kept one while its result set is closed and otherwise
 * prepares a statement of its own. A reading transaction nests through mReadingDepth and
 * ReadTransaction, and beforeExecute and setAutoCommit end it before a write or manual commit
 * mode. Closing rolls back uncommitted work before the handle is released.
 */
#include "core/odbc/Connection.h"

#include "core/odbc/OdbcPrivate.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/odbc/SQLException.h"

#include <atomic>
#include <cstring>

namespace odbc {

using namespace detail;

namespace {

// The atomic counter keeps serials distinct across threads; the first connection gets 1, so the 0
// of a default ChangeStamp is never a real serial.
quint64 NextSerial()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

} // namespace

Connection::Connection(void* dbc) : mSerial(NextSerial()), mDbc(dbc) {}

// The direct connection starts with the answer SQL_GD_ANY_ORDER, so getDataInAnyOrder never asks a
// driver for it.
Connection::Connection(sqlite3* db)
    : mSerial(NextSerial()), mDb(db), mPool(std::make_shared<BlockPool>()), mGetDataExtensions(SQL_GD_ANY_ORDER)
{
}

Connection::~Connection()
{
    for (PreparedStatement* statement : std::as_const(mCached))
        delete statement;
    mCached.clear();
    // Each live statement is detached while iterating a copy of the set, so the loop does not rely
    // on mStatements staying unchanged while detach runs.
    const auto statements = mStatements;
    for (Statement* statement : statements)
        statement->detach();
    if (mDb) {
        // sqlite3_get_autocommit returns 0 only while a transaction is open, so ROLLBACK runs only
        // when manual-mode work is pending.
        if (!mAutoCommit && !sqlite3_get_autocommit(mDb))
            run("ROLLBACK"); // work never committed is not kept
        if (mReading)
            finishReading();
        sqlite3_close_v2(mDb);
        return;
    }
    if (!mAutoCommit)
        SQLEndTran(SQL_HANDLE_DBC, mDbc, SQL_ROLLBACK); // work never committed is not kept
    if (mReading)
        finishReading();
    SQLDisconnect(mDbc);
    SQLFreeHandle(SQL_HANDLE_DBC, mDbc);
    releaseEnvironment();
}

void* Connection::allocateStatementHandle()
{
    SQLHSTMT handle = SQL_NULL_HSTMT;
    check(SQLAllocHandle(SQL_HANDLE_STMT, mDbc, &handle), SQL_HANDLE_DBC, mDbc,
          QStringLiteral("The statement could not be allocated."));
    return handle;
}

bool Connection::getDataInAnyOrder()
{
    // The answer is fetched once; a failed SQLGetInfo stores 0, so the driver is not asked again
    // and columns are then read in order.
    if (mGetDataExtensions < 0) {
        SQLUINTEGER extensions = 0;
        if (!SQL_SUCCEEDED(SQLGetInfo(mDbc, SQL_GETDATA_EXTENSIONS, &extensions, sizeof extensions, nullptr)))
            extensions = 0; // assume the strictest driver
        mGetDataExtensions = int(extensions);
    }
    return (mGetDataExtensions & SQL_GD_ANY_ORDER) != 0;
}

Statement* Connection::createStatement() { return createStatement(ResultSet::TYPE_FORWARD_ONLY, ResultSet::CONCUR_READ_ONLY); }

Statement* Connection::createStatement(int resultSetType, int resultSetConcurrency)
{
    // A direct connection's statement gets no ODBC handle; SQLite prepares it later.
    return new Statement(this, mDb ? nullptr : allocateStatementHandle(), resultSetType, resultSetConcurrency);
}

PreparedStatement* Connection::prepareStatement(const QString& sql)
{
    return prepareStatement(sql, ResultSet::TYPE_FORWARD_ONLY, ResultSet::CONCUR_READ_ONLY);
}

PreparedStatement* Connection::prepareStatement(const QString& sql, int resultSetType, int resultSetConcurrency)
{
    if (mDb) {
        auto* statement = new PreparedStatement(this, nullptr, sql, resultSetType, resultSetConcurrency);
        try {
            // single is true, so text holding a second statement is refused here. On any throw the
            // half-built statement is deleted before rethrowing, so nothing leaks.
            statement->mDirect = prepareDirect(sql, true);
            statement->mParameters.resize(size_t(sqlite3_bind_parameter_count(statement->mDirect)));
        } catch (...) {
            delete statement;
            throw;
        }
        return statement;
    }
    // The statement owns the handle from here, also when preparing throws.
    auto* statement = new PreparedStatement(this, allocateStatementHandle(), sql, resultSetType, resultSetConcurrency);
    try {
        const SQLRETURN rc = SQLPrepare(statement->handle(), Utf8Text(sql).get(), SQL_NTS);
        check(rc, SQL_HANDLE_STMT, statement->handle(), QStringLiteral("The statement could not be prepared."));
        SQLSMALLINT count = 0;
        check(SQLNumParams(statement->handle(), &count), SQL_HANDLE_STMT, statement->handle(),
              QStringLiteral("The parameters could not be counted."));
        statement->mParameters.resize(size_t(count));
    } catch (...) {
        delete statement;
        throw;
    }
    return statement;
}

PreparedStatement* Connection::cachedStatement(const QString& sql)
{
    // A kept statement whose result set is still open yields null rather than a second copy. A
    // prepare that throws leaves nothing in the cache, so a bad text is tried afresh next time.
    const auto found = mCached.constFind(sql);
    if (found != mCached.constEnd())
        return found.value()->getResultSet() == nullptr ? found.value() : nullptr;
    PreparedStatement* statement = prepareStatement(sql);
    mCached.insert(sql, statement);
    return statement;
}

std::optional<ChangeStamp> Connection::changeStamp()
{
    // total_changes counts rows this connection changed, data_version moves when another
    // connection commits, and schema_version moves on schema changes. For example, after stamp {3,
    // 10, 2, 5}, one insert here gives {3, 11, 2, 5}, which compares unequal. Any exception gives
    // none.
    if (!mAutoCommit)
        return std::nullopt;
    try {
        KeptStatement statement(this, QStringLiteral("SELECT total_changes(), (SELECT data_version FROM pragma_data_version), "
                                                     "(SELECT schema_version FROM pragma_schema_version)"));
        ResultSet* row = statement->executeQuery();
        if (!row->next())
            return std::nullopt;
        return ChangeStamp{mSerial, row->getLong(1), row->getLong(2), row->getLong(3)};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

KeptStatement::KeptStatement(Connection* connection, const QString& sql) : mStatement(connection->cachedStatement(sql))
{
    // A null from cachedStatement means the kept statement is busy, so a private one is prepared
    // and deleted at the end.
    if (mStatement == nullptr) {
        mStatement = connection->prepareStatement(sql);
        mOwn = true;
    } else {
        mStatement->clearParameters();
    }
}

KeptStatement::~KeptStatement()
{
    // Closing the kept statement's result set makes cachedStatement hand it out again.
    if (mOwn)
        delete mStatement;
    else
        mStatement->closeResultSet();
}

namespace {

// Whether text holds more than blanks, semicolons and comments.
bool holdsStatement(const char* text)
{
    const char* c = text;
    while (*c != 0) {
        if (*c == ' ' || *c == '\t' || *c == '\n' || *c == '\r' || *c == '\f' || *c == ';') {
            ++c;
        } else if (c[0] == '-' && c[1] == '-') {
            while (*c != 0 && *c != '\n')
                ++c;
        } else if (c[0] == '/' && c[1] == '*') {
            const char* end = std::strstr(c + 2, "*/");
            if (end == nullptr)
                return false;
            c = end + 2;
        } else {
            return true;
        }
    }
    return false;
}

} // namespace

sqlite3_stmt* Connection::prepareDirect(const QString& sql, bool single, QByteArray* rest)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    // The length counts the terminating zero that QByteArray keeps after its data. tail points
    // into text, so the rest is copied out before text goes away.
    if (sqlite3_prepare_v2(mDb, text.constData(), int(text.size()) + 1, &statement, &tail) != SQLITE_OK)
        throwSqlite(mDb);
    // SQLite returns no statement for text holding only blanks or comments.
    if (statement == nullptr)
        throw SQLException(QStringLiteral("The statement is empty."));
    // Blanks and comments may follow; another statement may not, but after a schema change
    // (which the driver allows too): the rest then runs after it.
    if (tail != nullptr && holdsStatement(tail)) {
        // For "CREATE TABLE t(a); INSERT INTO t VALUES(1)" with single false and rest given, the
        // first statement is returned and rest receives " INSERT INTO t VALUES(1)".
        const QByteArray first = QByteArray(sqlite3_sql(statement)).trimmed().left(6).toUpper();
        const bool schema = first.startsWith("CREATE") || first.startsWith("DROP") || first.startsWith("ALTER");
        if (single || !schema || rest == nullptr) {
            sqlite3_finalize(statement);
            throw SQLException(QStringLiteral("[SQLite]only one SQL statement allowed"), QStringLiteral("HY000"), SQLITE_ERROR);
        }
        *rest = QByteArray(tail);
    }
    return statement;
}

bool Connection::run(const char* sql)
{
    // Failure is reported as false, never thrown. The ODBC path frees its temporary handle either
    // way.
    if (mDb)
        return sqlite3_exec(mDb, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    SQLHSTMT h = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, mDbc, &h)))
        return false;
    const bool ok = SQL_SUCCEEDED(SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql)), SQL_NTS));
    SQLFreeHandle(SQL_HANDLE_STMT, h);
    return ok;
}

void Connection::beginReading()
{
    // Should BEGIN fail, the reads simply commit one by one as before.
    if (mReadingDepth++ == 0 && mAutoCommit && !mReading)
        mReading = run("BEGIN");
}

void Connection::endReading()
{
    // A call at depth 0 is ignored, so an unmatched end cannot drive the count negative.
    if (mReadingDepth > 0 && --mReadingDepth == 0 && mReading)
        finishReading();
}

void Connection::finishReading()
{
    // The flag is cleared before committing, so a failed COMMIT followed by ROLLBACK still leaves
    // no reading transaction recorded.
    mReading = false;
    if (!run("COMMIT"))
        run("ROLLBACK"); // only reads ran inside: nothing is lost
}

void Connection::beforeExecute(const QString& sql)
{
    if (!mReading)
        return;
    // Only the first six non-blank characters are checked. "  select 1" keeps the reading
    // transaction; "INSERT" or "WITH" ends it.
    qsizetype i = 0;
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    if (sql.mid(i, 6).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0)
        finishReading();
}

ReadTransaction::ReadTransaction(Connection* connection) : mConnection(connection)
{
    if (mConnection)
        mConnection->beginReading();
}

ReadTransaction::~ReadTransaction()
{
    if (mConnection)
        mConnection->endReading();
}

void Connection::beginIfManual()
{
    // This only runs in manual mode on a direct connection that has no open transaction; a failed
    // BEGIN throws SQLite's message.
    if (mDb && !mAutoCommit && sqlite3_get_autocommit(mDb) && sqlite3_exec(mDb, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        throwSqlite(mDb);
}

void Connection::setAutoCommit(bool autoCommit)
{
    // The reading BEGIN is committed first, so it does not become the manual transaction that the
    // caller later commits or rolls back.
    if (!autoCommit && mReading)
        finishReading();
    if (mDb) {
        // Turning the automatic commit on commits the open transaction, as in ODBC.
        if (autoCommit && !mAutoCommit && !sqlite3_get_autocommit(mDb) &&
            sqlite3_exec(mDb, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            throwSqlite(mDb);
        mAutoCommit = autoCommit;
        return;
    }
    const SQLULEN value = autoCommit ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF;
    // mAutoCommit changes only after the attribute call has been checked.
    check(SQLSetConnectAttrW(mDbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(value), SQL_IS_UINTEGER), SQL_HANDLE_DBC,
          mDbc, QStringLiteral("The commit mode could not be changed."));
    mAutoCommit = autoCommit;
}

void Connection::commit()
{
    if (mDb) {
        // In automatic mode, or with no transaction open, commit does nothing on a direct
        // connection; the ODBC path always asks the driver to end the transaction.
        if (!mAutoCommit && !sqlite3_get_autocommit(mDb) && sqlite3_exec(mDb, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            throwSqlite(mDb);
        return;
    }
    check(SQLEndTran(SQL_HANDLE_DBC, mDbc, SQL_COMMIT), SQL_HANDLE_DBC, mDbc,
          QStringLiteral("The transaction could not be committed."));
}

void Connection::rollback()
{
    if (mDb) {
        if (!mAutoCommit && !sqlite3_get_autocommit(mDb) && sqlite3_exec(mDb, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK)
            throwSqlite(mDb);
        return;
    }
    check(SQLEndTran(SQL_HANDLE_DBC, mDbc, SQL_ROLLBACK), SQL_HANDLE_DBC, mDbc,
          QStringLiteral("The transaction could not be rolled back."));
}

} // namespace odbc
