#pragma once

#include "core/core_export.h"
#include "core/records/DMagicItemInfo.h"
#include "core/records/DSpellBase.h"

// A potion: either one of the listed potions of "[info Potions]" (item GUID set) or a potion
// of a spell (spell GUID set, with spell and caster level).
class VALTOR_CORE_EXPORT DPotionInfo : public DMagicItemInfo, public DSpellBase
{
    FC_DECLARE_DYNAMIC(DPotionInfo)

public:
    DPotionInfo();
    DPotionInfo(const DPotionInfo& other);
    DPotionInfo& operator=(const DPotionInfo&) = delete;
    ~DPotionInfo() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;
    using DMagicItemInfo::SetData;
    // Guid, Name, CoinCount and CoinType of "[info Potions]".
    void SetData(odbc::ResultSet* row) override;
    DItemType GetItemType() const override { return kItemPotion; }
    FCString GetDescription(bool withPrefix) const override;

    QUuid GetTargetSpell() const { return GetSpellGuid(); }
    // A potion of that spell: no listed potion.
    void SetTargetSpell(const QUuid& spell);
    QUuid GetTargetPotion() const { return GetItemGuid(); }
    // One of the listed potions: no spell, no levels.
    void SetTargetPotion(const QUuid& potion);
};
