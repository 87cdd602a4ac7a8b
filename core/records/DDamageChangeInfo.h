#pragma once

#include "core/core_export.h"
#include "System/DInfo.h"
#include "core/character/DDieData.h"

// What one weapon die becomes a size larger and a size smaller ("[info Advancement Damage]").
class VALTOR_CORE_EXPORT DDamageChangeInfo : public DInfo
{
    FC_DECLARE_DYNAMIC(DDamageChangeInfo)

public:
    DDamageChangeInfo() = default;
    DDamageChangeInfo(const DDamageChangeInfo&) = default;
    DDamageChangeInfo& operator=(const DDamageChangeInfo&) = default;
    ~DDamageChangeInfo() override;

    using DInfo::SetData;
    void SetData(odbc::ResultSet* row) override;
    int GetPrimaryKey() const override { return mFromDieId; }

    DDieData GetUpDieData() const { return mUpDie; }
    DDieData GetDownDieData() const { return mDownDie; }

private:
    int mFromDieId = 0;
    DDieData mUpDie;
    DDieData mDownDie;
};
