/*
 * Declares the ring record: a magic item whose item type is always ring, and which can be cloned
 * through its copy constructor but cannot be assigned.
 */
#pragma once

#include "core/core_export.h"
#include "core/records/DMagicItemInfo.h"

// A ring: one row of "[info Rings]".
class VALTOR_CORE_EXPORT DRingInfo : public DMagicItemInfo
{
    FC_DECLARE_DYNAMIC(DRingInfo)

public:
    DRingInfo();
    // The memberwise copy keeps the source's kind and grade, and Clone relies on it.
    DRingInfo(const DRingInfo& other) = default;
    DRingInfo& operator=(const DRingInfo&) = delete;
    ~DRingInfo() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;
    using DMagicItemInfo::SetData;
    // Guid, Name, CoinCount and CoinType.
    void SetData(odbc::ResultSet* row) override;
    DItemType GetItemType() const override { return kItemRing; }
    FCString GetDescription(bool withPrefix) const override;
};
