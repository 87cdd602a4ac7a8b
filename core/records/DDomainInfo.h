#pragma once

#include "core/core_export.h"
#include "System/DInfo.h"
#include "System/FCString.h"

#include <QUuid>

// One cleric domain of "[info Domain]".
class VALTOR_CORE_EXPORT DDomainInfo : public DInfo
{
    FC_DECLARE_DYNAMIC(DDomainInfo)

public:
    DDomainInfo() = default;
    DDomainInfo(const DDomainInfo&) = default;
    DDomainInfo& operator=(const DDomainInfo&) = default;
    ~DDomainInfo() override;

    using DInfo::SetData;
    void SetData(odbc::ResultSet* row) override;
    // Domains have no integer key.
    int GetPrimaryKey() const override { return -1; }
    QUuid GetPrimaryKeyGuid() const override { return mDomainGuid; }

    QUuid GetDomainGuid() const { return mDomainGuid; }
    void SetDomainGuid(const QUuid& guid) { mDomainGuid = guid; }
    const FCString& GetDomainName() const { return mDomainName; }
    // The text of the granted power.
    const FCString& GetDomainAbility() const { return mDomainAbility; }
    // Bits of the alignments that may take the domain; 0 for any.
    int GetRequiredAlignmentFlag() const { return mRequiredAlignmentFlag; }
    // A domain that cannot be held with this one; null for none.
    QUuid GetOpposingDomain() const { return mOpposingDomain; }

private:
    QUuid mDomainGuid;
    FCString mDomainName;
    FCString mDomainAbility;
    int mRequiredAlignmentFlag = 0;
    QUuid mOpposingDomain;
};
