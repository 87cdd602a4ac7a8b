#pragma once

#include "core/core_export.h"
#include "System/DInfo.h"
#include "System/FCString.h"

#include <QUuid>

// One school of magic of "[info Spell Schools]".
class VALTOR_CORE_EXPORT DSchoolInfo : public DInfo
{
    FC_DECLARE_DYNAMIC(DSchoolInfo)

public:
    DSchoolInfo() = default;
    DSchoolInfo(const DSchoolInfo&) = default;
    DSchoolInfo& operator=(const DSchoolInfo&) = default;
    ~DSchoolInfo() override;

    using DInfo::SetData;
    void SetData(odbc::ResultSet* row) override;
    int GetPrimaryKey() const override { return mId; }
    QUuid GetPrimaryKeyGuid() const override { return mSchoolGuid; }

    QUuid GetSchoolId() const { return mSchoolGuid; }
    void SetSchoolId(const QUuid& guid) { mSchoolGuid = guid; }
    const FCString& GetSchoolName() const { return mSchoolName; }
    // Compared by the rules engine when prohibited schools are chosen.
    int GetCategory() const { return mCategory; }

private:
    // The id comes from the row; 0 only keeps an unfilled record predictable.
    int mId = 0;
    QUuid mSchoolGuid;
    FCString mSchoolName;
    int mCategory = 0;
};
