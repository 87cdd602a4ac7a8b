#pragma once

#include "core/core_export.h"
#include "core/records/DMagicItemInfo.h"

// A staff: one row of "[info Staffs]" and the charges left in it.
class VALTOR_CORE_EXPORT DStaffInfo : public DMagicItemInfo
{
    FC_DECLARE_DYNAMIC(DStaffInfo)

public:
    DStaffInfo();
    DStaffInfo(const DStaffInfo& other);
    DStaffInfo& operator=(const DStaffInfo&) = delete;
    ~DStaffInfo() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;
    using DMagicItemInfo::SetData;
    // Guid, Name, CoinCount and CoinType.
    void SetData(odbc::ResultSet* row) override;
    DItemType GetItemType() const override { return kItemStaff; }
    FCString GetDescription(bool withPrefix) const override;

    int GetCharges() const { return mCharges; }
    void SetCharges(int charges) { mCharges = charges; }

private:
    int mCharges = 50;
};
