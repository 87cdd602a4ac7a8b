#pragma once

#include "core/core_export.h"
#include "System/DInfo.h"
#include "core/records/DRulesTypes.h"

// One masterwork price of "[info Masterwork Costs]": coins that replace an item's price or
// are added to it. An item record's masterwork type names its id.
class VALTOR_CORE_EXPORT DSpecialCostInfo : public DInfo
{
    FC_DECLARE_DYNAMIC(DSpecialCostInfo)

public:
    DSpecialCostInfo() = default;
    DSpecialCostInfo(const DSpecialCostInfo&) = default;
    DSpecialCostInfo& operator=(const DSpecialCostInfo&) = default;
    ~DSpecialCostInfo() override;

    FCObject* Clone() const override;
    using DInfo::SetData;
    void SetData(odbc::ResultSet* row) override;
    int GetPrimaryKey() const override { return mId; }

    int GetCost() const { return mCost; }
    void SetCost(int cost) { mCost = cost; }
    DCoinType GetCostCoinType() const { return mCostCoinType; }
    void SetCostCoinType(DCoinType type) { mCostCoinType = type; }
    bool GetOverrideCost() const { return mOverrideCost; }
    void SetOverrideCost(bool value) { mOverrideCost = value; }

private:
    // -1 until a row is read: a record that was never filled has no key.
    int mId = -1;
    int mCost = 0;
    DCoinType mCostCoinType = kCoinGold;
    bool mOverrideCost = false;
};
