/*
 * Runs SQL text for a connection, either through an ODBC statement handle or, when the connection
 * has a direct SQLite database, through sqlite3 statements prepared one after another. Each
 * execution first closes the previous result set, then either records an update count or creates
 * the one ResultSet this statement owns; executeQuery and executeUpdate build on execute. The
 * statement registers with its connection, and detach cuts it loose, freeing its handles while
 * leaving a fetched row readable.
 */
#include "core/odbc/Statement.h"

#include "core/odbc/Connection.h"
#include "core/odbc/OdbcPrivate.h"
#include "core/odbc/ResultSet.h"
#include "core/odbc/SQLException.h"

#include <memory>

namespace odbc {

using namespace detail;

Statement::Statement(Connection* connection, void* handle, int resultSetType, int resultSetConcurrency)
    : mConnection(connection), mHandle(handle), mResultSetType(resultSetType), mResultSetConcurrency(resultSetConcurrency)
{
    // Registered so the connection can reach its open statements; the destructor removes it again.
    mConnection->mStatements.insert(this);
    mIsDirect = mConnection->direct() != nullptr;
    if (mIsDirect)
        return; // whole results are kept, so any of them scrolls
    SQLULEN cursor = SQL_CURSOR_FORWARD_ONLY;
    if (resultSetType == ResultSet::TYPE_SCROLL_INSENSITIVE)
        cursor = SQL_CURSOR_STATIC;
    else if (resultSetType == ResultSet::TYPE_SCROLL_SENSITIVE)
        cursor = SQL_CURSOR_KEYSET_DRIVEN;
    // A driver may choose a near cursor type instead; the result set only needs scrolling.
    SQLSetStmtAttrW(mHandle, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(cursor), 0);
}

Statement::~Statement()
{
    dropResultSet();
    if (mHandle)
        SQLFreeHandle(SQL_HANDLE_STMT, mHandle);
    // sqlite3_finalize does nothing on a null statement.
    sqlite3_finalize(mDirect);
    if (mConnection)
        mConnection->mStatements.erase(this);
}

void* Statement::handle() const
{
    // The handle is null after detach.
    if (!mHandle)
        throw SQLException(QStringLiteral("The connection of this statement is closed."));
    return mHandle;
}

void Statement::detach()
{
    // A row already fetched stays readable after the connection closes.
    if (mResultSet)
        mResultSet->loadRemaining();
    if (mHandle) {
        SQLFreeHandle(SQL_HANDLE_STMT, mHandle);
        mHandle = nullptr;
    }
    sqlite3_finalize(mDirect);
    mDirect = nullptr;
    mConnection = nullptr;
}

Connection* Statement::openConnection() const
{
    if (!mConnection)
        throw SQLException(QStringLiteral("The connection of this statement is closed."));
    return mConnection;
}

bool Statement::runDirect(sqlite3_stmt* statement)
{
    sqlite3* db = mConnection->direct();
    // With columns it is a query: every row is stepped now into DirectRows, so the result set
    // scrolls whatever its type.
    if (sqlite3_column_count(statement) > 0) {
        auto rows = std::make_unique<DirectRows>(mConnection->blockPool(), sqlite3_column_count(statement));
        stepAll(db, statement, rows.get());
        mResultSet = new ResultSet(this, mResultSetType, mResultSetConcurrency, statement, std::move(rows));
        mUpdateCount = -1;
        return true;
    }
    // sqlite3_changes64 keeps the count of the last statement that changed rows; after an UPDATE
    // of 3 rows, a CREATE TABLE leaves the total as it was, so its count is 0, not 3.
    const sqlite3_int64 before = sqlite3_total_changes64(db);
    stepAll(db, statement, nullptr);
    // Only rows the statement itself changed count, as the driver counts them.
    mUpdateCount = sqlite3_total_changes64(db) != before ? int(sqlite3_changes64(db)) : 0;
    return false;
}

void Statement::dropResultSet()
{
    if (mResultSet) {
        ResultSet* resultSet = mResultSet;
        mResultSet = nullptr;
        // The back pointer is cleared first so the result set being deleted no longer reaches this
        // statement.
        resultSet->mStatement = nullptr;
        delete resultSet;
    }
}

void Statement::closeResultSet()
{
    dropResultSet();
    if (mHandle)
        SQLFreeStmt(mHandle, SQL_CLOSE);
}

void Statement::resultSetDeleted(ResultSet* resultSet)
{
    // Only the current result set closes the cursor; a stale one is ignored.
    if (mResultSet == resultSet) {
        mResultSet = nullptr;
        if (mHandle)
            SQLFreeStmt(mHandle, SQL_CLOSE);
    }
}

bool Statement::afterExecute()
{
    SQLSMALLINT columns = 0;
    check(SQLNumResultCols(mHandle, &columns), SQL_HANDLE_STMT, mHandle, QStringLiteral("The result could not be read."));
    if (columns > 0) {
        mResultSet = new ResultSet(this, mResultSetType, mResultSetConcurrency, columns);
        mUpdateCount = -1;
        return true;
    }
    SQLLEN rows = -1;
    // An unknown count is kept as -1.
    if (!SQL_SUCCEEDED(SQLRowCount(mHandle, &rows)))
        rows = -1;
    mUpdateCount = int(rows);
    return false;
}

ResultSet* Statement::requireResultSet()
{
    if (!mResultSet)
        throw SQLException(QStringLiteral("The statement gave no result set."));
    return mResultSet;
}

bool Statement::execute(const QString& sql)
{
    if (mIsDirect) {
        Connection* connection = openConnection();
        closeResultSet();
        mUpdateCount = -1;
        mSql = sql;
        connection->beforeExecute(sql);
        connection->beginIfManual();
        QString text = sql;
        // prepareDirect hands back the unparsed rest of the text; each statement runs in turn, and
        // the value returned is that of the last one.
        for (;;) {
            QByteArray rest;
            sqlite3_stmt* statement = connection->prepareDirect(text, false, &rest);
            bool result = false;
            try {
                result = runDirect(statement);
            } catch (...) {
                sqlite3_finalize(statement);
                throw;
            }
            sqlite3_finalize(statement);
            if (rest.isEmpty())
                return result;
            // A result set of an earlier statement in the text is discarded before the next runs.
            closeResultSet();
            text = QString::fromUtf8(rest);
        }
    }
    SQLHSTMT h = handle();
    closeResultSet();
    mUpdateCount = -1;
    mSql = sql;
    if (mConnection)
        mConnection->beforeExecute(sql);
    const SQLRETURN rc = SQLExecDirect(h, Utf8Text(sql).get(), SQL_NTS);
    // SQL_NO_DATA, as from an UPDATE or DELETE matching no rows, is not an error.
    if (rc != SQL_NO_DATA)
        check(rc, SQL_HANDLE_STMT, h, QStringLiteral("The statement failed."));
    return afterExecute();
}

ResultSet* Statement::executeQuery(const QString& sql)
{
    execute(sql);
    return requireResultSet();
}

int Statement::executeUpdate(const QString& sql)
{
    if (execute(sql)) {
        // Rows of a query run here are discarded and count as 0.
        closeResultSet();
        return 0;
    }
    // An unknown count of -1 is reported as 0.
    return qMax(mUpdateCount, 0);
}

} // namespace odbc
