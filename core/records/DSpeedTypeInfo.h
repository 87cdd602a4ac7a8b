#pragma once

#include "core/core_export.h"
#include "System/DInfo.h"
#include "System/FCString.h"
#include "core/records/DRulesTypes.h"

// A kind of movement ("[info Speed]") with the factors by which armour and load scale it.
class VALTOR_CORE_EXPORT DSpeedTypeInfo : public DInfo
{
    FC_DECLARE_DYNAMIC(DSpeedTypeInfo)

public:
    // The one kind with a manoeuvrability ("[types Speed]").
    static constexpr int kSpeedFly = 4;

    DSpeedTypeInfo() = default;
    DSpeedTypeInfo(const DSpeedTypeInfo&) = default;
    DSpeedTypeInfo& operator=(const DSpeedTypeInfo&) = default;
    ~DSpeedTypeInfo() override;

    using DInfo::SetData;
    void SetData(odbc::ResultSet* row) override;
    int GetPrimaryKey() const override { return mSpeedTypeId; }

    int GetSpeedTypeId() const { return mSpeedTypeId; }
    const FCString& GetSpeedTypeName() const { return mSpeedTypeName; }
    // A value that names no armour weight or load leaves the speed as it is (1.0).
    float GetArmorWeightMult(DWeightType weight) const;
    float GetLoadMult(DLoadType load) const;

private:
    int mSpeedTypeId = 0;
    FCString mSpeedTypeName;
    float mArmorWeightMult[kWeightTypeCount] = {1.0f, 1.0f, 1.0f};
    float mLoadMult[kLoadTypeCount] = {1.0f, 1.0f, 1.0f, 1.0f};
};
