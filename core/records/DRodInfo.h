/*
 * Declares the rod record: a magic item whose item type is always rod, and which can be cloned
 * through its copy constructor but cannot be assigned.
 */
#pragma once

#include "core/core_export.h"
#include "core/records/DMagicItemInfo.h"

// A rod: one row of "[info Rods]".
class VALTOR_CORE_EXPORT DRodInfo : public DMagicItemInfo
{
    FC_DECLARE_DYNAMIC(DRodInfo)

public:
    DRodInfo();
    // The memberwise copy keeps the source's kind and grade, and Clone relies on it.
    DRodInfo(const DRodInfo& other) = default;
    DRodInfo& operator=(const DRodInfo&) = delete;
    ~DRodInfo() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;
    using DMagicItemInfo::SetData;
    // Guid, Name, CoinCount and CoinType.
    void SetData(odbc::ResultSet* row) override;
    DItemType GetItemType() const override { return kItemRod; }
    FCString GetDescription(bool withPrefix) const override;
};
