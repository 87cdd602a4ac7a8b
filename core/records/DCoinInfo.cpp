/*
 * Reads one coin kind's row: DSimpleInfo reads the shared columns first, then the short name and
 * one exchange rate per coin type, stored by type index so GetExchange can look them up directly.
 */
#include "core/records/DCoinInfo.h"

#include "core/odbc/ResultSet.h"

FC_IMPLEMENT_DYNAMIC(DCoinInfo, "DSimpleInfo", nullptr)

DCoinInfo::~DCoinInfo() = default;

// A clone keeps its class and its rates.
FCObject* DCoinInfo::Clone() const { return new DCoinInfo(*this); }

void DCoinInfo::SetData(odbc::ResultSet* row)
{
    DSimpleInfo::SetData(row);
    mShortName = row->getString(QStringLiteral("ShortName"));
    mExchange[kCoinCopper] = row->getFloat(QStringLiteral("CopperEx"));
    mExchange[kCoinSilver] = row->getFloat(QStringLiteral("SilverEx"));
    mExchange[kCoinGold] = row->getFloat(QStringLiteral("GoldEx"));
    mExchange[kCoinPlatinum] = row->getFloat(QStringLiteral("PlatinumEx"));
}

float DCoinInfo::GetExchange(DCoinType type) const
{
    // A type outside the coin range gets 0 and never indexes the array.
    return type >= kCoinCopper && type < kCoinTypeCount ? mExchange[type] : 0.0f;
}
