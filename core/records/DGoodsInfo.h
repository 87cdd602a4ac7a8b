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
    // Whether the item can be made for a wearer of another size.
    bool CanBeResized() const override { return mMadeForSmall; }
    // Goods come in one size, the size weapons and armour start at.
    DSizeType GetSizeType() const override { return kSizeMedium; }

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
