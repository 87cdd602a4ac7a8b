/*
 * Forward declarations of the odbc classes, so headers can name them without including their
 * definitions.
 */
#pragma once

namespace odbc {

class Connection;
class DriverManager;
class PreparedStatement;
class ResultSet;
class ResultSetMetaData;
class Statement;

} // namespace odbc
