#pragma once

#include "core/core_export.h"
#include "System/FCString.h"

#include <QUuid>
#include <exception>
#include <functional>
#include <initializer_list>
#include <variant>

namespace odbc {
class Connection;
class ResultSet;
}

// The queries of the treasure generator: every value bound, table names from the table list
// or checked against the tables the database has, and each kind of failure shown at most
// once per generation.
namespace DTreasureQuery {

using Value = std::variant<int, QUuid>;
using RowReader = std::function<void(odbc::ResultSet* row)>;

// Held by every entry point of the generator: the outermost one starts a generation, within
// which a failed query and an unknown table are each shown once.
class VALTOR_CORE_EXPORT Run
{
public:
    Run();
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

private:
    odbc::Connection* mConnection; // its reads run in one transaction
};

// A table's bracketed name by its index, and columns of a row by name.
VALTOR_CORE_EXPORT QString Name(int table);
VALTOR_CORE_EXPORT int Int(odbc::ResultSet* row, const char* column);
VALTOR_CORE_EXPORT QUuid Guid(odbc::ResultSet* row, const char* column);

// Shows "Query failed" with the driver's message, once per generation.
VALTOR_CORE_EXPORT void ReportFailure(const std::exception& error);

// Runs sql with values bound in order and hands the first row to read. False without a
// row, without a connection, or after a failure ("Query failed", once per generation).
VALTOR_CORE_EXPORT bool FirstRow(const QString& sql, std::initializer_list<Value> values, const RowReader& read);

// One row drawn uniformly: countSql gives the number of rows (its first column), rowsSql
// lists them under the same condition and values; FC::GetRandom picks the row. False when
// there is none.
VALTOR_CORE_EXPORT bool RandomRow(const QString& countSql, const QString& rowsSql, std::initializer_list<Value> values,
                                  const RowReader& read);

// True when name is a bracketed name of a table the database holds; otherwise false and
// "Couldn't find table:" with the name (once per generation). Names read from rows go
// through here before they reach SQL text.
VALTOR_CORE_EXPORT bool IsKnownTable(const FCString& name);

// The generation table a master table (by index) chooses, checked; empty when none.
VALTOR_CORE_EXPORT FCString TableFromMaster(int masterTable);

} // namespace DTreasureQuery
