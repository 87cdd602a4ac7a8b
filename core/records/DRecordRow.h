#pragma once

#include "core/odbc/ResultSet.h"
#include "core/odbc/SQLException.h"

#include <cstdint>

// Row readers the item records share. Integer columns are read as 64 bits and the records
// keep their low 32, as the rules tables' integers are 32 bits wide.
namespace DRecordRow {

inline int Low32(qint64 value) { return int(std::uint32_t(std::uint64_t(value))); }
inline int Int(odbc::ResultSet* row, int column) { return Low32(row->getLong(column)); }
inline int Int(odbc::ResultSet* row, const QString& column) { return Low32(row->getLong(column)); }

// A stored text as it is shown: the rules tables keep an apostrophe typed in the customisation
// window as a backtick.
inline QString Shown(QString stored) { return stored.replace(QLatin1Char('`'), QLatin1Char('\'')); }
inline QString ShownString(odbc::ResultSet* row, int column) { return Shown(row->getString(column)); }
inline QString ShownString(odbc::ResultSet* row, const QString& column) { return Shown(row->getString(column)); }

// The column's position, or -1 when the row has no such column.
inline int FindOptional(odbc::ResultSet* row, const QString& column)
{
    try {
        return row->findColumn(column);
    } catch (const odbc::SQLException&) {
        return -1;
    }
}

} // namespace DRecordRow
