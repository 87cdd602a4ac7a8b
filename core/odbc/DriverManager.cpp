#include "odbc/DriverManager.h"

#include "odbc/Connection.h"
#include "odbc/OdbcPrivate.h"
#include "odbc/SQLException.h"

#include <mutex>

namespace odbc {
namespace detail {

namespace {
std::mutex environmentMutex;
SQLHENV environment = SQL_NULL_HENV;
int environmentUsers = 0;
} // namespace

void throwDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle, const QString& fallback)
{
    QStringList messages;
    QString firstState;
    int firstCode = 0;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[6] = {};
        SQLINTEGER nativeCode = 0;
        SQLWCHAR text[1024];
        SQLSMALLINT length = 0;
        const SQLRETURN rc = SQLGetDiagRecW(handleType, handle, record, state, &nativeCode, text,
                                            SQLSMALLINT(sizeof text / sizeof text[0]), &length);
        if (!SQL_SUCCEEDED(rc))
            break;
        const qsizetype available = qMin<qsizetype>(length, qsizetype(sizeof text / sizeof text[0]) - 1);
        messages.append(fromWide(text, available));
        if (record == 1) {
            firstState = fromWide(state, 5);
            firstCode = int(nativeCode);
        }
    }
    throw SQLException(messages.isEmpty() ? fallback : messages.join(QLatin1Char('\n')), firstState, firstCode);
}

SQLHENV acquireEnvironment()
{
    std::lock_guard lock(environmentMutex);
    if (environment == SQL_NULL_HENV) {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)))
            throw SQLException(QStringLiteral("The ODBC driver manager could not allocate an environment."));
        const SQLRETURN rc = SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        if (!SQL_SUCCEEDED(rc)) {
            SQLFreeHandle(SQL_HANDLE_ENV, environment);
            environment = SQL_NULL_HENV;
            throw SQLException(QStringLiteral("The ODBC driver manager refused ODBC version 3."));
        }
    }
    ++environmentUsers;
    return environment;
}

void releaseEnvironment()
{
    std::lock_guard lock(environmentMutex);
    if (--environmentUsers == 0) {
        SQLFreeHandle(SQL_HANDLE_ENV, environment);
        environment = SQL_NULL_HENV;
    }
}

} // namespace detail

Connection* DriverManager::getConnection(const QString& connectString)
{
    using namespace detail;
    SQLHENV env = acquireEnvironment();
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
        releaseEnvironment();
        throw SQLException(QStringLiteral("The ODBC driver manager could not allocate a connection."));
    }
    const SQLRETURN rc = SQLDriverConnect(dbc, nullptr, Utf8Text(connectString).get(), SQL_NTS, nullptr, 0, nullptr,
                                          SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        try {
            throwDiagnostics(SQL_HANDLE_DBC, dbc, QStringLiteral("The connection could not be made."));
        } catch (...) {
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
            releaseEnvironment();
            throw;
        }
    }
    return new Connection(dbc);
}

} // namespace odbc
