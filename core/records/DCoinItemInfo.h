#pragma once

#include "core/core_export.h"
#include "core/records/DItemInfo.h"

// A heap of coins carried as an item: the cost is the number of coins, the cost coin type
// their kind.
class VALTOR_CORE_EXPORT DCoinItemInfo : public DItemInfo
{
    FC_DECLARE_DYNAMIC(DCoinItemInfo)

public:
    DCoinItemInfo() = default;
    DCoinItemInfo(const DCoinItemInfo&) = default;
    DCoinItemInfo& operator=(const DCoinItemInfo&) = default;
    ~DCoinItemInfo() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;
    DItemType GetItemType() const override { return kItemCoins; }

    // The number of coins and the name of their kind ("Unknown" when it has no row).
    FCString GetDescription() const;
};
