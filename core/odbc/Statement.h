#pragma once

#include "core/core_export.h"
#include "core/odbc/Types.h"

#include <QString>

struct sqlite3_stmt;

namespace odbc {

// A statement owned by the caller. Its one open result set belongs to it: a new execution
// or deleting the statement deletes that result set.
class VALTOR_CORE_EXPORT Statement
{
public:
    virtual ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    ResultSet* executeQuery(const QString& sql);
    int executeUpdate(const QString& sql);
    // True when the statement produced a result set (then see getResultSet).
    bool execute(const QString& sql);

    ResultSet* getResultSet() const { return mResultSet; }
    // Deletes the open result set and frees the driver's cursor; the statement can run again.
    void closeResultSet();
    int getUpdateCount() const { return mUpdateCount; }
    Connection* getConnection() const { return mConnection; }
    int getResultSetType() const { return mResultSetType; }
    int getResultSetConcurrency() const { return mResultSetConcurrency; }

protected:
    friend class Connection;
    friend class ResultSet;
    Statement(Connection* connection, void* handle, int resultSetType, int resultSetConcurrency);

    void* handle() const;
    // Deletes the open result set without touching the driver's cursor.
    void dropResultSet();
    // Runs after a successful execution: makes the result set or takes the row count.
    bool afterExecute();
    ResultSet* requireResultSet();
    void detach();
    void resultSetDeleted(ResultSet* resultSet);
    // The connection, which must still be open.
    Connection* openConnection() const;
    // Runs a prepared statement of a direct connection to its end: the result set or the
    // update count.
    bool runDirect(sqlite3_stmt* statement);

    Connection* mConnection;
    void* mHandle;
    int mResultSetType;
    int mResultSetConcurrency;
    ResultSet* mResultSet = nullptr;
    int mUpdateCount = -1;
    // The text last run (or prepared): updatable result sets read their select list from it.
    QString mSql;
    // On a direct connection: made on a direct connection (mHandle stays null), and the
    // prepared statement of a PreparedStatement.
    bool mIsDirect = false;
    sqlite3_stmt* mDirect = nullptr;
};

} // namespace odbc
