#pragma once

#include "core/core_export.h"
#include "System/DInfo.h"
#include "System/FCString.h"

#include <QUuid>

// One deity of "[info God]" and who may worship it.
class VALTOR_CORE_EXPORT DGodInfo : public DInfo
{
    FC_DECLARE_DYNAMIC(DGodInfo)

public:
    DGodInfo() = default;
    DGodInfo(const DGodInfo&) = default;
    DGodInfo& operator=(const DGodInfo&) = default;
    ~DGodInfo() override;

    using DInfo::SetData;
    void SetData(odbc::ResultSet* row) override;
    // Deities have no integer key.
    int GetPrimaryKey() const override { return -1; }
    QUuid GetPrimaryKeyGuid() const override { return mGodGuid; }

    QUuid GetGodGuid() const { return mGodGuid; }
    void SetGodGuid(const QUuid& guid) { mGodGuid = guid; }
    const FCString& GetGodName() const { return mGodName; }
    // The deity's alignment; 0 or less puts no condition on its worshippers' alignment.
    int GetAlignmentId() const { return mAlignmentId; }
    // An alignment its worshippers may not have.
    int GetRestrictedAlignment() const { return mRestrictedAlignment; }
    // Only races that list the deity may worship it.
    bool GetIsRestrictedByRace() const { return mRestrictedByRace; }

private:
    QUuid mGodGuid;
    FCString mGodName;
    int mAlignmentId = 4;
    int mRestrictedAlignment = 0;
    bool mRestrictedByRace = false;
};
