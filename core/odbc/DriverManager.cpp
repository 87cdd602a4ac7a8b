/*
 * Opens connections either straight through SQLite or through the ODBC driver manager, and keeps
 * the single ODBC environment that driver-manager connections share. getConnection asks
 * directTarget whether the string names an SQLite file. With sDirectSqlite set, it opens that file
 * with sqlite3_open_v2. Otherwise it acquires the environment, allocates and connects a DBC
 * handle, and turns any failure into an SQLException built by throwDiagnostics. The environment is
 * created by the first acquireEnvironment, counted under a mutex, and freed when
 * releaseEnvironment brings the count back to zero, so each successful acquire must be balanced by
 * exactly one release.
 */
#include "core/odbc/DriverManager.h"

#include "core/odbc/Connection.h"
#include "core/odbc/OdbcPrivate.h"
#include "core/odbc/SQLException.h"

#include <QFileInfo>

#include <mutex>

namespace odbc {
namespace detail {

namespace {
// Guards environment and environmentUsers together; both are read and changed only while it is
// held.
std::mutex environmentMutex;
SQLHENV environment = SQL_NULL_HENV;
// Number of successful acquires not yet released; the handle exists exactly while this is above
// zero.
int environmentUsers = 0;
} // namespace

void throwDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle, const QString& fallback)
{
    QStringList messages;
    QString firstState;
    int firstCode = 0;
    // The narrow call hands over the driver's UTF-8; the wide one widens each of its bytes.
    for (SQLSMALLINT record = 1;; ++record) {
        // Five SQLSTATE characters plus a terminator, zero-filled so the five bytes read below are
        // always initialised.
        SQLCHAR state[6] = {};
        SQLINTEGER nativeCode = 0;
        SQLCHAR text[4096];
        SQLSMALLINT length = 0;
        const SQLRETURN rc =
            SQLGetDiagRec(handleType, handle, record, state, &nativeCode, text, SQLSMALLINT(sizeof text), &length);
        if (!SQL_SUCCEEDED(rc))
            break;
        // length is the whole message the driver had, which can exceed the buffer when the text
        // was cut; clamping to sizeof text - 1 keeps the read inside text, so a 5000-byte message
        // yields its first 4095 bytes.
        const qsizetype available = qBound(qsizetype(0), qsizetype(length), qsizetype(sizeof text) - 1);
        messages.append(QString::fromUtf8(reinterpret_cast<const char*>(text), available));
        // Only the first record supplies the exception's SQLSTATE and native code; later records
        // add only their text.
        if (record == 1) {
            firstState = QString::fromLatin1(reinterpret_cast<const char*>(state), 5);
            firstCode = int(nativeCode);
        }
    }
    // With no record at all, the fallback text is thrown with an empty state and code 0.
    throw SQLException(messages.isEmpty() ? fallback : messages.join(QLatin1Char('\n')), firstState, firstCode);
}

SQLHENV acquireEnvironment()
{
    std::lock_guard lock(environmentMutex);
    // Only the first acquire creates the handle; later ones reuse it.
    if (environment == SQL_NULL_HENV) {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)))
            throw SQLException(QStringLiteral("The ODBC driver manager could not allocate an environment."));
        // The version must be set before any connection handle is allocated on the environment; on
        // refusal the half-made handle is freed and reset, so a later acquire starts over.
        const SQLRETURN rc = SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        if (!SQL_SUCCEEDED(rc)) {
            SQLFreeHandle(SQL_HANDLE_ENV, environment);
            environment = SQL_NULL_HENV;
            throw SQLException(QStringLiteral("The ODBC driver manager refused ODBC version 3."));
        }
    }
    // Counted only after the handle is fully set up, so a throw above leaves the count unchanged.
    ++environmentUsers;
    return environment;
}

void releaseEnvironment()
{
    std::lock_guard lock(environmentMutex);
    // The last release frees the handle and resets it, so the next acquire builds a fresh
    // environment.
    if (--environmentUsers == 0) {
        SQLFreeHandle(SQL_HANDLE_ENV, environment);
        environment = SQL_NULL_HENV;
    }
}

} // namespace detail

// Read by every getConnection call; when false, SQLite files go through the driver like any other
// source.
bool DriverManager::sDirectSqlite = true;

Connection* DriverManager::getConnection(const QString& connectString)
{
    using namespace detail;
    DirectTarget target;
    const bool sqliteFile = directTarget(connectString, target);
    if (sDirectSqlite && sqliteFile) {
        sqlite3* db = nullptr;
        // A connection and its statements are used by one thread at a time (the layer's objects
        // keep unlocked state of their own), so SQLite need not lock around every call.
        const int flags = SQLITE_OPEN_NOMUTEX | (target.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                          (target.create && !target.readOnly ? SQLITE_OPEN_CREATE : 0);
        // On failure SQLite may still hand back a handle; the message is taken from it before it
        // is closed, or from the bare result code when there is none.
        const int rc = sqlite3_open_v2(target.path.toUtf8().constData(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            const QString message = db != nullptr ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
            sqlite3_close(db);
            // rc & 0xff reduces an extended SQLite result code to its primary code.
            throwSqlite(message, rc & 0xff);
        }
        // The driver's Timeout becomes SQLite's busy wait, so a locked database is retried for
        // that long before a call fails.
        sqlite3_busy_timeout(db, target.timeoutMs);
        return new Connection(db);
    }
    // The driver would make a missing file before it could be told to write nothing.
    if (sqliteFile && target.readOnly && !QFileInfo(target.path).isFile())
        throw SQLException(QStringLiteral("The database %1 does not exist.").arg(target.path));
    // Every failure path from here up to the connect releases the environment share before
    // throwing.
    SQLHENV env = acquireEnvironment();
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
        releaseEnvironment();
        throw SQLException(QStringLiteral("The ODBC driver manager could not allocate a connection."));
    }
    // Connects without any dialog; the string goes as UTF-8 through the narrow call.
    const SQLRETURN rc =
        SQLDriverConnect(dbc, nullptr, Utf8Text(connectString).get(), SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        // throwDiagnostics reads the diagnostics off the DBC handle and always throws; catching it
        // lets the handle and the environment share be freed while the exception, already built,
        // carries the driver's messages on.
        try {
            throwDiagnostics(SQL_HANDLE_DBC, dbc, QStringLiteral("The connection could not be made."));
        } catch (...) {
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
            releaseEnvironment();
            throw;
        }
    }
    auto* connection = new Connection(dbc);
    // The driver opens every file to write: SQLite itself is told to refuse every change.
    if (sqliteFile && target.readOnly && !connection->run("PRAGMA query_only = 1")) {
        delete connection;
        throw SQLException(QStringLiteral("The database %1 could not be opened read-only.").arg(target.path));
    }
    return connection;
}

} // namespace odbc
