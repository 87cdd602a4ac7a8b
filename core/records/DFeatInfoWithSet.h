#pragma once

#include "core/core_export.h"
#include "core/records/DFeatInfo.h"

// A feat with the source set it comes from: the records of the feat map.
class VALTOR_CORE_EXPORT DFeatInfoWithSet : public DFeatInfo
{
    FC_DECLARE_DYNAMIC(DFeatInfoWithSet)

public:
    DFeatInfoWithSet() = default;
    DFeatInfoWithSet(const DFeatInfoWithSet&) = default;
    DFeatInfoWithSet& operator=(const DFeatInfoWithSet&) = default;
    ~DFeatInfoWithSet() override;

    FCObject* Clone() const override;
    using DFeatInfo::SetData;
    void SetData(odbc::ResultSet* row) override;

    QUuid GetSetType() const { return mSetType; }

private:
    QUuid mSetType;
};
