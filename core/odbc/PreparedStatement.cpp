/*
 * Keeps a prepared statement's parameters as typed values on the C++ side and binds them only when
 * the statement runs, either to an ODBC statement handle or to a direct SQLite statement. Each set
 * call records one Parameter through parameter(), which checks the 1-based index. execute drops
 * the previous result, binds every parameter with bindParameters or bindDirect, and runs the
 * statement. executeQuery and executeUpdate then read its outcome. The ODBC bindings point into
 * mParameters, so its elements must stay in place between binding and SQLExecute.
 */
#include "core/odbc/PreparedStatement.h"

#include "System/FCGuid.h"
#include "core/odbc/Connection.h"
#include "core/odbc/OdbcPrivate.h"
#include "core/odbc/SQLException.h"

#include <type_traits>

namespace odbc {

using namespace detail;

// SQLBindParameter keeps the address of each Parameter::indicator, so that long must be the very
// SQLLEN type the driver writes through.
static_assert(std::is_same_v<SQLLEN, long>, "parameter indicators are kept as long");

PreparedStatement::PreparedStatement(Connection* connection, void* handle, const QString& sql, int resultSetType,
                                     int resultSetConcurrency)
    : Statement(connection, handle, resultSetType, resultSetConcurrency)
{
    mSql = sql;
}

PreparedStatement::Parameter& PreparedStatement::parameter(int index)
{
    // Only indexes 1 to size are accepted; with an empty mParameters every index throws.
    if (index < 1 || size_t(index) > mParameters.size())
        throw SQLException(
            QStringLiteral("Parameter %1 is out of range (the statement has %2).").arg(index).arg(mParameters.size()));
    return mParameters[size_t(index - 1)];
}

void PreparedStatement::setInt(int index, int value) { setLong(index, value); }

void PreparedStatement::setLong(int index, qint64 value)
{
    Parameter& p = parameter(index);
    p.kind = Parameter::Integer;
    p.integer = value;
}

// Booleans are stored as the integers 1 and 0.
void PreparedStatement::setBoolean(int index, bool value) { setLong(index, value ? 1 : 0); }

void PreparedStatement::setFloat(int index, float value) { setDouble(index, double(value)); }

void PreparedStatement::setDouble(int index, double value)
{
    Parameter& p = parameter(index);
    p.kind = Parameter::Real;
    p.real = value;
}

void PreparedStatement::setString(int index, const QString& value)
{
    Parameter& p = parameter(index);
    p.kind = Parameter::Text;
    // Text is held as UTF-16 code units, which both binders send as they are: as SQL_C_WCHAR to
    // the driver, or through sqlite3_bind_text16.
    p.text = value.toStdU16String();
}

void PreparedStatement::setGUID(int index, const QUuid& value) { setString(index, toGuidText(value)); }

void PreparedStatement::setNull(int index) { parameter(index).kind = Parameter::Null; }

void PreparedStatement::clearParameters()
{
    // Every parameter goes back to Unset, so executing again before each one is set anew throws
    // "not set".
    for (Parameter& p : mParameters)
        p = Parameter();
}

void PreparedStatement::bindParameters()
{
    SQLHSTMT h = handle();
    // Drops the driver's bindings from the previous run before each parameter is bound afresh.
    SQLFreeStmt(h, SQL_RESET_PARAMS);
    for (size_t i = 0; i < mParameters.size(); ++i) {
        Parameter& p = mParameters[i];
        const auto number = SQLUSMALLINT(i + 1);
        SQLRETURN rc = SQL_SUCCESS;
        switch (p.kind) {
        case Parameter::Unset: throw SQLException(QStringLiteral("Parameter %1 is not set.").arg(number));
        case Parameter::Null:
            // A NULL still needs a type and a column size for the driver; only the SQL_NULL_DATA
            // indicator matters.
            p.indicator = SQL_NULL_DATA;
            rc = SQLBindParameter(h, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0, &p.indicator);
            break;
        case Parameter::Integer:
            p.indicator = 0;
            rc = SQLBindParameter(h, number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &p.integer, 0, &p.indicator);
            break;
        case Parameter::Real:
            p.indicator = 0;
            rc = SQLBindParameter(h, number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &p.real, 0, &p.indicator);
            break;
        case Parameter::Text: {
            // The length is given in bytes, not characters: 3 characters give 6. qMax keeps the
            // declared column size at 1 for an empty string.
            const auto bytes = SQLLEN(p.text.size() * sizeof(char16_t));
            p.indicator = bytes;
            rc = SQLBindParameter(h, number, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, SQLULEN(qMax<size_t>(p.text.size(), 1)),
                                  0, p.text.data(), bytes, &p.indicator);
            break;
        }
        }
        // The failure text carries the parameter's number, formatted only if binding failed.
        check(rc, SQL_HANDLE_STMT, h, QStringLiteral("Parameter %1 could not be bound."), number);
    }
}

void PreparedStatement::bindDirect()
{
    for (size_t i = 0; i < mParameters.size(); ++i) {
        const Parameter& p = mParameters[i];
        const int number = int(i + 1);
        int rc = SQLITE_OK;
        switch (p.kind) {
        case Parameter::Unset: throw SQLException(QStringLiteral("Parameter %1 is not set.").arg(number));
        case Parameter::Null: rc = sqlite3_bind_null(mDirect, number); break;
        case Parameter::Integer: rc = sqlite3_bind_int64(mDirect, number, p.integer); break;
        case Parameter::Real: rc = sqlite3_bind_double(mDirect, number, p.real); break;
        case Parameter::Text:
            // SQLITE_TRANSIENT makes SQLite copy the text, so p.text may change after binding.
            rc = sqlite3_bind_text16(mDirect, number, p.text.data(), int(p.text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
            break;
        }
        if (rc != SQLITE_OK)
            throwSqlite(mConnection->direct());
    }
}

bool PreparedStatement::execute()
{
    // Direct statements bind and run through SQLite; a null mDirect is reported as a closed
    // connection.
    if (mIsDirect) {
        Connection* connection = openConnection();
        if (!mDirect)
            throw SQLException(QStringLiteral("The connection of this statement is closed."));
        closeResultSet();
        mUpdateCount = -1;
        bindDirect();
        connection->beforeExecute(mSql);
        connection->beginIfManual();
        return runDirect(mDirect);
    }
    SQLHSTMT h = handle();
    closeResultSet();
    mUpdateCount = -1;
    bindParameters();
    if (mConnection)
        mConnection->beforeExecute(mSql);
    const SQLRETURN rc = SQLExecute(h);
    // SQL_NO_DATA counts as success here: an UPDATE or DELETE that touched no row returns it.
    if (rc != SQL_NO_DATA)
        check(rc, SQL_HANDLE_STMT, h, QStringLiteral("The statement failed."));
    return afterExecute();
}

ResultSet* PreparedStatement::executeQuery()
{
    execute();
    return requireResultSet();
}

int PreparedStatement::executeUpdate()
{
    // A statement that produced a result counts as 0 and its result is closed; otherwise a
    // negative, unknown count reads as 0.
    if (execute()) {
        closeResultSet();
        return 0;
    }
    return qMax(mUpdateCount, 0);
}

} // namespace odbc
