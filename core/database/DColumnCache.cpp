/*
 * Keeps the 1-based positions of a fixed list of column names for rows read one after another.
 * Update looks every name up again only when the row comes from another result set, or when the
 * same one no longer holds each name at its kept position.
 */
#include "core/database/DColumnCache.h"

#include "core/odbc/ResultSet.h"

// Every position starts at 0, so the first Update finds no match and always looks the names up.
DColumnCache::DColumnCache(std::initializer_list<const char*> names) : mPositions(names.size(), 0)
{
    mNames.reserve(names.size());
    for (const char* name : names)
        mNames.push_back(QString::fromLatin1(name));
}

void DColumnCache::Update(odbc::ResultSet* row)
{
    if (row == mResultSet && HoldsNamesAtPositions(row))
        return;
    std::vector<int> positions;
    positions.reserve(mNames.size());
    for (const QString& name : mNames)
        positions.push_back(row->findColumn(name));
    // The positions are replaced only after every findColumn has returned, so a throw leaves the
    // old positions and result set in place.
    mPositions = std::move(positions);
    mResultSet = row;
}

bool DColumnCache::HoldsNamesAtPositions(const odbc::ResultSet* row) const
{
    const odbc::ResultSetMetaData* meta = row->getMetaData();
    const int count = meta->getColumnCount();
    for (std::size_t i = 0; i < mNames.size(); ++i) {
        const int position = mPositions[i];
        if (position < 1 || position > count || meta->getColumnName(position).compare(mNames[i], Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}
