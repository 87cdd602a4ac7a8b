/*
 * Loads a masterwork cost row: the coin count, its coin kind and whether it replaces an item's
 * price or is added to it.
 */
#include "core/records/DSpecialCostInfo.h"

#include "core/records/DCoinData.h"
#include "core/records/DRecordRow.h"

FC_IMPLEMENT_DYNAMIC(DSpecialCostInfo, "DInfo", nullptr)

DSpecialCostInfo::~DSpecialCostInfo() = default;

FCObject* DSpecialCostInfo::Clone() const { return new DSpecialCostInfo(*this); }

void DSpecialCostInfo::SetData(odbc::ResultSet* row)
{
    mId = DRecordRow::Int(row, QStringLiteral("Id"));
    mCost = DRecordRow::Int(row, QStringLiteral("CoinCount"));
    // Gold is the fallback kind passed to CheckedCoinType.
    mCostCoinType = CheckedCoinType(DRecordRow::Int(row, QStringLiteral("CoinType")), kCoinGold);
    mOverrideCost = row->getBoolean(QStringLiteral("Override"));
}
