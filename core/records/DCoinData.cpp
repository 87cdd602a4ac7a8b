/*
 * Holds a price as a coin count and a coin type, filled from a rules row or an archive, and turns
 * it into copper through the coin row of its type. Both row readers end in the column-number
 * overload, and both row and archive loading pass the stored type through CheckedCoinType, so an
 * out-of-range value becomes copper.
 */
#include "core/records/DCoinData.h"

#include "core/database/DDatabase.h"
#include "System/FCArchive.h"
#include "core/records/DCoinInfo.h"
#include "core/records/DRecordRow.h"

#include <cmath>
#include <limits>

DCoinType CheckedCoinType(int type, DCoinType fallback)
{
    // The type must lie from kCoinCopper up to, but not including, kCoinTypeCount; anything else,
    // negative included, gives the fallback.
    return type >= kCoinCopper && type < kCoinTypeCount ? DCoinType(type) : fallback;
}

void DCoinData::SetData(odbc::ResultSet* row, bool epic)
{
    // Column names are looked up once here so the overload below can read by position.
    SetData(row, row->findColumn(epic ? QStringLiteral("EpicCoinCount") : QStringLiteral("CoinCount")),
            row->findColumn(QStringLiteral("CoinType")));
}

void DCoinData::SetData(odbc::ResultSet* row, int countColumn, int typeColumn)
{
    mCoinCount = DRecordRow::Int(row, countColumn);
    mCoinType = CheckedCoinType(DRecordRow::Int(row, typeColumn), kCoinCopper);
}

void DCoinData::Serialize(FCArchive& archive)
{
    if (archive.IsStoring()) {
        archive << mCoinCount << int(mCoinType);
        return;
    }
    int type = 0;
    archive >> mCoinCount >> type;
    // The type is read as a plain int and checked, so a bad archived value loads as copper.
    mCoinType = CheckedCoinType(type, kCoinCopper);
}

int DCoinData::GetCopperCost() const
{
    const DCoinInfo* coin = DDatabase::GetCoinInfo(mCoinType);
    if (coin == nullptr)
        return mCoinCount;
    // GetExchange(kCoinCopper) is how many copper one coin of this kind is worth; for example 3
    // coins at a rate of 100 give 300.
    const double copper = double(float(mCoinCount) * coin->GetExchange(kCoinCopper));
    // A price beyond what an int holds (or a rate that is not a number) must not wrap.
    if (std::isnan(copper))
        return 0;
    // For example 30,000,000 coins at a rate of 100 give 3e9, which returns the int maximum.
    if (copper >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (copper <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(copper);
}
