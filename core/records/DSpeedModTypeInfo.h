/*
 * Declares the record for one named speed modifier type, filled from a database row through
 * SetData and keyed by its id. The using declaration keeps DInfo's SetData overloads visible
 * beside the row override, which would otherwise hide them.
 */
#pragma once

#include "core/core_export.h"
#include "System/DInfo.h"
#include "System/FCString.h"

// A named modifier of a speed ("[types Speed]").
class VALTOR_CORE_EXPORT DSpeedModTypeInfo : public DInfo
{
    FC_DECLARE_DYNAMIC(DSpeedModTypeInfo)

public:
    DSpeedModTypeInfo() = default;
    DSpeedModTypeInfo(const DSpeedModTypeInfo&) = default;
    DSpeedModTypeInfo& operator=(const DSpeedModTypeInfo&) = default;
    ~DSpeedModTypeInfo() override;

    using DInfo::SetData;
    void SetData(odbc::ResultSet* row) override;
    int GetPrimaryKey() const override { return mSpeedModTypeId; }

    int GetSpeedModTypeId() const { return mSpeedModTypeId; }
    const FCString& GetSpeedModTypeName() const { return mSpeedModTypeName; }

private:
    // Stays 0 until a row is read.
    int mSpeedModTypeId = 0;
    FCString mSpeedModTypeName;
};
