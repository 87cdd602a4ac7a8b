#pragma once

#include "core/core_export.h"
#include "System/DInfo.h"
#include "System/FCString.h"

// The two ends of a size's height and weight ranges.
enum DRangeType : int { kRangeMinimum = 0, kRangeMaximum = 1, kRangeTypeCount = 2 };

// The changes a creature takes when it changes to a size.
enum DChangeSizeValueType : int {
    kChangeSizeStrength = 0,
    kChangeSizeDexterity = 1,
    kChangeSizeConstitution = 2,
    kChangeSizeNaturalArmor = 3,
    kChangeSizeValueCount = 4
};

// One creature size of "[info Size]".
class VALTOR_CORE_EXPORT DSizeInfo : public DInfo
{
    FC_DECLARE_DYNAMIC(DSizeInfo)

public:
    DSizeInfo() = default;
    DSizeInfo(const DSizeInfo&) = default;
    DSizeInfo& operator=(const DSizeInfo&) = default;
    ~DSizeInfo() override;

    using DInfo::SetData;
    void SetData(odbc::ResultSet* row) override;
    int GetPrimaryKey() const override { return mSizeId; }

    int GetSizeId() const { return mSizeId; }
    const FCString& GetSizeName() const { return mSizeName; }
    float GetSizeCapacityMod() const { return mCapacityMod; }
    int GetAttackArmorMod() const { return mAttackArmorMod; }
    // Values that name no end or no change give 0.
    float GetDimensionRange(DRangeType range) const;
    float GetWeightRange(DRangeType range) const;
    int GetChangeSizeValue(DChangeSizeValueType value) const;
    int GetExtraHitDieMod() const { return mExtraHitDieMod; }
    float GetCostMod() const { return mCostMod; }
    float GetWeightMod() const { return mWeightMod; }
    float GetArmorBonusMod() const { return mArmorBonusMod; }

private:
    int mSizeId = -1;
    FCString mSizeName;
    float mCapacityMod = 1.0f;
    int mAttackArmorMod = 0;
    float mDimensionRange[kRangeTypeCount] = {};
    float mWeightRange[kRangeTypeCount] = {};
    int mChangeSizeValue[kChangeSizeValueCount] = {};
    int mExtraHitDieMod = 0;
    float mCostMod = 1.0f;
    float mWeightMod = 1.0f;
    float mArmorBonusMod = 1.0f;
};
