#pragma once

#include "core/core_export.h"
#include "core/records/DItemInfo.h"

// Trade goods and equipment, one row of "[info Goods]".
class VALTOR_CORE_EXPORT DGoodsInfo : public DItemInfo
{
    FC_DECLARE_DYNAMIC(DGoodsInfo)

public:
    DGoodsInfo() = default;
    DGoodsInfo(const DGoodsInfo&) = default;
    DGoodsInfo& operator=(const DGoodsInfo&) = default;
    ~DGoodsInfo() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;
    using DItemInfo::SetData;
    void SetData(odbc::ResultSet* row) override;

    DItemType GetItemType() const override { return kItemGoods; }
    // Info flag of a copy made for a Small wearer (kept with the record in documents).
    static constexpr unsigned kInfoFlagMadeSmall = 0x100;
    // What goods made for a Small wearer weigh (and, for containers, hold) of the Medium ones.
    static constexpr float kSmallWeightFactor = 0.25f;

    // Whether the item can be made for a Small wearer (a backpack, rations, an outfit).
    bool CanBeResized() const override { return mMadeForSmall; }
    // Goods come in the size weapons and armour start at, Medium, or, for those that can be
    // made so, Small.
    DSizeType GetSizeType() const override { return HasInfoFlag(kInfoFlagMadeSmall) ? kSizeSmall : kSizeMedium; }
    void SetSizeType(DSizeType size) override;
    // The size these goods come in for a wearer of that size: Small for a Small or smaller one
    // when they can be made so, else Medium.
    DSizeType SizeFor(DSizeType wearer) const;
    // What a Medium copy's weight is multiplied by for goods of that size.
    static float WeightFactor(DSizeType size) { return size == kSizeSmall ? kSmallWeightFactor : 1.0f; }

    int GetGoodsType() const { return mGoodsType; }
    float GetCapacity() const { return mCapacity; }
    int GetCapacityId() const { return mCapacityUnit; }
    bool GetCanEquip() const { return mCanEquip; }
    bool GetIsSuperior() const { return mSuperior; }

private:
    int mGoodsType = 0;
    float mCapacity = 0.0f;
    int mCapacityUnit = 0;
    bool mCanEquip = false;
    bool mMadeForSmall = false;
    bool mSuperior = false;
};
