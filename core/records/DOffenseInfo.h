#pragma once

#include "core/core_export.h"
#include "core/records/DItemInfo.h"

// Range kind of a weapon or attack: an id of "[types Weapon Range]".
using DWeaponRangeType = int;

// What weapons and natural attacks share: how many there are and their range kind.
class VALTOR_CORE_EXPORT DOffenseInfo : public DItemInfo
{
    FC_DECLARE_DYNAMIC(DOffenseInfo)

public:
    DOffenseInfo() = default;
    DOffenseInfo(const DOffenseInfo&) = default;
    DOffenseInfo& operator=(const DOffenseInfo&) = default;
    ~DOffenseInfo() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;

    int GetOffenseCount() const { return mOffenseCount; }
    void SetOffenseCount(int count) { mOffenseCount = count; }
    DWeaponRangeType GetRangeType() const { return mRangeType; }
    void SetRangeType(DWeaponRangeType type) { mRangeType = type; }

protected:
    int mOffenseCount = 1;
    DWeaponRangeType mRangeType = 0;
};
