#pragma once

#include "odbc/Types.h"

#include <QString>
#include <set>

namespace odbc {

// One open connection. Deleting it closes it; statements still alive lose their handles
// and throw on further use instead of touching a closed connection.
class Connection
{
public:
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Statement* createStatement();
    Statement* createStatement(int resultSetType, int resultSetConcurrency);
    PreparedStatement* prepareStatement(const QString& sql);
    PreparedStatement* prepareStatement(const QString& sql, int resultSetType, int resultSetConcurrency);

    bool getAutoCommit() const { return mAutoCommit; }
    void setAutoCommit(bool autoCommit);
    void commit();
    void rollback();

private:
    friend class DriverManager;
    friend struct ConnectionTestAccess; // tests take the path of in-order drivers
    friend class ResultSet;
    friend class Statement;
    explicit Connection(void* dbc);
    void* allocateStatementHandle();
    // Whether the driver lets SQLGetData read a row's columns in any order (asked once).
    bool getDataInAnyOrder();

    void* mDbc;
    bool mAutoCommit = true;
    int mGetDataExtensions = -1; // SQL_GETDATA_EXTENSIONS, -1 until asked
    std::set<Statement*> mStatements;
};

} // namespace odbc
