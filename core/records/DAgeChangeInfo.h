#pragma once

#include "core/core_export.h"
#include "System/DInfo.h"
#include "core/records/DRulesTypes.h"

// The ability changes from one age category to the next ("[info Advancement Age]").
class VALTOR_CORE_EXPORT DAgeChangeInfo : public DInfo
{
    FC_DECLARE_DYNAMIC(DAgeChangeInfo)

public:
    DAgeChangeInfo() = default;
    DAgeChangeInfo(const DAgeChangeInfo&) = default;
    DAgeChangeInfo& operator=(const DAgeChangeInfo&) = default;
    ~DAgeChangeInfo() override;

    using DInfo::SetData;
    void SetData(odbc::ResultSet* row) override;
    int GetPrimaryKey() const override { return mId; }

    // The change of one ability; 0 for a value that names no ability.
    int GetAdjustValue(DAbilityStatType ability) const;

private:
    int mId = 0;
    int mAdjust[kAbilityCount] = {};
};
