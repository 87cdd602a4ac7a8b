#pragma once

// The whole odbc layer: a small libodbc++-style interface over unixODBC.
#include "core/odbc/Connection.h"
#include "core/odbc/DriverManager.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/odbc/SQLException.h"
#include "core/odbc/Statement.h"
