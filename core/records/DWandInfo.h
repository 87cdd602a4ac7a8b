#pragma once

#include "core/core_export.h"
#include "core/records/DMagicItemInfo.h"
#include "core/records/DSpellBase.h"

class DCoinData;

// A wand of one spell, with its caster level and the charges left. Wands have no table: the
// spell's row gives name and price.
class VALTOR_CORE_EXPORT DWandInfo : public DMagicItemInfo, public DSpellBase
{
    FC_DECLARE_DYNAMIC(DWandInfo)

public:
    DWandInfo();
    DWandInfo(const DWandInfo& other) = default;
    DWandInfo& operator=(const DWandInfo&) = delete;
    ~DWandInfo() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;
    DItemType GetItemType() const override { return kItemWand; }
    FCString GetDescription(bool withPrefix) const override;

    int GetCharges() const { return mCharges; }
    void SetCharges(int charges) { mCharges = charges; }

    // The wand price of the spell's row in gold; 0 copper when the spell is not found.
    void GetTotalCost(DCoinData* out) const;

private:
    int mCharges = 50;
};
