#pragma once

#include "core/core_export.h"
#include "core/odbc/Types.h"

#include <QString>

namespace odbc {

class VALTOR_CORE_EXPORT DriverManager
{
public:
    // Connects with an ODBC connection string ("Driver=SQLite3;Database=/path/file.sqlite").
    // Returns a connection owned by the caller; throws SQLException with the driver's message.
    // An SQLite file named with the SQLite3 driver is opened by SQLite itself (its NoCreat and
    // Timeout taken as the driver takes them), any other source through the driver manager.
    static Connection* getConnection(const QString& connectString);

private:
    friend struct DriverManagerTestAccess; // tests take SQLite files through the driver too
    static bool sDirectSqlite;
};

} // namespace odbc
