/*
 * Declares the armour record, which overrides the item type and the weight and maximum-Dexterity
 * getters so that code holding an item base pointer sees these values.
 */
#pragma once

#include "core/core_export.h"
#include "core/records/DArmorShieldBaseInfo.h"

// One armour of "[info Armor]": adds the weight category and the maximum Dexterity bonus.
class VALTOR_CORE_EXPORT DArmorInfo : public DArmorShieldBaseInfo
{
    FC_DECLARE_DYNAMIC(DArmorInfo)

public:
    DArmorInfo() = default;
    DArmorInfo(const DArmorInfo&) = default;
    DArmorInfo& operator=(const DArmorInfo&) = default;
    ~DArmorInfo() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;
    using DArmorShieldBaseInfo::SetData;
    void SetData(odbc::ResultSet* row) override;

    DItemType GetItemType() const override { return kItemArmor; }
    // The reads are virtual overrides, while the setters are plain members reachable only through
    // a DArmorInfo.
    int GetWeightType() const override { return mWeightType; }
    void SetWeightType(int type) { mWeightType = type; }
    int GetMaxDex() const override { return mMaxDex; }
    void SetMaxDex(int maxDex) { mMaxDex = maxDex; }

private:
    int mWeightType = 0;
    int mMaxDex = 0;
};
