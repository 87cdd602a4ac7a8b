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
    friend class ResultSet;
    friend class Statement;
    explicit Connection(void* dbc);
    void* allocateStatementHandle();

    void* mDbc;
    bool mAutoCommit = true;
    std::set<Statement*> mStatements;
};

} // namespace odbc
