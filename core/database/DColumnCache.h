#pragma once

#include "core/core_export.h"
#include <QString>
#include <initializer_list>
#include <vector>

namespace odbc {
class ResultSet;
}

// Positions of named columns, kept from row to row so a record read from many rows looks its
// columns up by name once per result set. A position belongs to the result set it was found
// in: the positions are looked up again whenever a row comes from another result set, and a
// result set met again at the same address must still hold each name at its kept position.
class VALTOR_CORE_EXPORT DColumnCache
{
public:
    DColumnCache(std::initializer_list<const char*> names);

    // Makes the positions those of row's result set. A missing column throws the database
    // library's exception, as findColumn does, and leaves nothing half updated.
    void Update(odbc::ResultSet* row);
    // The position of the i-th name, in the order given; valid after Update.
    int operator[](int i) const { return mPositions[std::size_t(i)]; }

private:
    bool HoldsNamesAtPositions(const odbc::ResultSet* row) const;

    std::vector<QString> mNames;
    std::vector<int> mPositions;
    const odbc::ResultSet* mResultSet = nullptr;
};
