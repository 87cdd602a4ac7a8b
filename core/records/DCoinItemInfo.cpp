/*
 * A coin-heap item that archives exactly as its base does, and whose description joins its cost
 * with the name of its cost coin type's row.
 */
#include "core/records/DCoinItemInfo.h"

#include "core/database/DDatabase.h"
#include "core/records/DCoinInfo.h"

FC_IMPLEMENT_DYNAMIC(DCoinItemInfo, "DItemInfo", nullptr)

DCoinItemInfo::~DCoinItemInfo() = default;

FCObject* DCoinItemInfo::Clone() const { return new DCoinItemInfo(*this); }

void DCoinItemInfo::Serialize(FCArchive& archive) { DItemInfo::Serialize(archive); }

FCString DCoinItemInfo::GetDescription() const
{
    const DCoinInfo* coin = DDatabase::GetCoinInfo(GetCostCoinType());
    const QString name = coin != nullptr ? QString(coin->GetInfoName()) : QStringLiteral("Unknown");
    // For example a cost of 25 whose coin row is named "Gold" gives "25 Gold".
    return FCString(QString::number(GetCost()) + QLatin1Char(' ') + name);
}
