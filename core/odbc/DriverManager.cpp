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
    // The narrow call hands over the driver's UTF-8; the wide one widens each of its bytes.
    for (SQLSMALLINT record = 1;; ++record) {
        SQLCHAR state[6] = {};
        SQLINTEGER nativeCode = 0;
        SQLCHAR text[4096];
        SQLSMALLINT length = 0;
        const SQLRETURN rc =
            SQLGetDiagRec(handleType, handle, record, state, &nativeCode, text, SQLSMALLINT(sizeof text), &length);
        if (!SQL_SUCCEEDED(rc))
            break;
        const qsizetype available = qBound(qsizetype(0), qsizetype(length), qsizetype(sizeof text) - 1);
        messages.append(QString::fromUtf8(reinterpret_cast<const char*>(text), available));
        if (record == 1) {
            firstState = QString::fromLatin1(reinterpret_cast<const char*>(state), 5);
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
