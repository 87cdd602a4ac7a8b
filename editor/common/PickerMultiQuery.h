#pragma once

#include "core/database/DDatabase.h"
#include "core/odbc/Odbc.h"

#include <QString>

#include <exception>
#include <memory>

namespace pickermulti {

// Runs a SELECT on the one connection and hands the result to read; a failure shows
// "Query failed" and the rows read so far stay. Without a connection nothing runs.
template <class ReadRows> void RunQuery(const QString& sql, ReadRows&& read)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return;
    try {
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        odbc::ResultSet* rows = statement->executeQuery(sql);
        read(rows);
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
    }
}

} // namespace pickermulti
