#pragma once

#include "odbc/Types.h"

#include <QString>

namespace odbc {

class DriverManager
{
public:
    // Connects with an ODBC connection string ("Driver=SQLite3;Database=/path/file.sqlite").
    // Returns a connection owned by the caller; throws SQLException with the driver's message.
    static Connection* getConnection(const QString& connectString);
};

} // namespace odbc
