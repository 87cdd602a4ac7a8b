#pragma once

// The whole odbc layer: a small libodbc++-style interface over unixODBC.
#include "odbc/Connection.h"
#include "odbc/DriverManager.h"
#include "odbc/PreparedStatement.h"
#include "odbc/ResultSet.h"
#include "odbc/SQLException.h"
#include "odbc/Statement.h"
