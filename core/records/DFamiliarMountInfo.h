#pragma once

#include "core/core_export.h"
#include "System/DInfo.h"

// What a familiar, animal companion or mount gains over a range of its master's levels
// (one row of "[info Companion]"). The record has no key of its own.
class VALTOR_CORE_EXPORT DFamiliarMountInfo : public DInfo
{
    FC_DECLARE_DYNAMIC(DFamiliarMountInfo)

public:
    DFamiliarMountInfo() = default;
    DFamiliarMountInfo(const DFamiliarMountInfo&) = default;
    DFamiliarMountInfo& operator=(const DFamiliarMountInfo&) = default;
    ~DFamiliarMountInfo() override;

    using DInfo::SetData;
    void SetData(odbc::ResultSet* row) override;

    int GetMasterLevelMin() const { return mMasterLevelMin; }
    int GetMasterLevelMax() const { return mMasterLevelMax; }
    int GetBonusHD() const { return mBonusHD; }
    int GetNaturalArmor() const { return mNaturalArmor; }
    int GetSTRAdjust() const { return mStrAdjust; }
    int GetDEXAdjust() const { return mDexAdjust; }
    // The companion's Intelligence score; 0 leaves it as it is.
    int GetINT() const { return mInt; }
    // True: the natural armour is added to the companion's own; false: it replaces it.
    bool IsNaturalArmorAdjusted() const { return mNaturalArmorAdjusted; }

private:
    // Every field comes from the row; the zeros only keep an unfilled record predictable.
    int mMasterLevelMin = 0;
    int mMasterLevelMax = 0;
    int mBonusHD = 0;
    int mNaturalArmor = 0;
    int mStrAdjust = 0;
    int mDexAdjust = 0;
    int mInt = 0;
    bool mNaturalArmorAdjusted = false;
};
