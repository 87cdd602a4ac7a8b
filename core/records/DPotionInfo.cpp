/*
 * Builds a potion record that is both a magic item and a spell holder, targeting either a listed
 * potion or a spell. Each target setter clears the other target. The description names the potion
 * when both GUIDs are set.
 */
#include "core/records/DPotionInfo.h"

#include "core/database/DDatabaseTables.h"
#include "System/FCArchive.h"

FC_IMPLEMENT_DYNAMIC(DPotionInfo, "DMagicItemInfo", "DSpellBase")

DPotionInfo::DPotionInfo()
{
    SetMagicType(kMagicPotion);
    SetMagicQuality(kMagicQualityMinor);
}

DPotionInfo::DPotionInfo(const DPotionInfo& other) : DMagicItemInfo(other), DSpellBase(other)
{
    // The kind is fixed; the grade is the record's own (a generated medium potion stays medium).
    SetMagicType(kMagicPotion);
}

DPotionInfo::~DPotionInfo() = default;

FCObject* DPotionInfo::Clone() const { return new DPotionInfo(*this); }

// DRodInfo passes whether the row has a Weight column as this argument; potions pass false.
void DPotionInfo::SetData(odbc::ResultSet* row) { SetDataNoMasterwork(row, false); }

void DPotionInfo::Serialize(FCArchive& archive)
{
    // Both bases are written in this order, and loading must repeat it.
    DMagicItemInfo::Serialize(archive);
    DSpellBase::Serialize(archive);
}

void DPotionInfo::SetTargetSpell(const QUuid& spell)
{
    SetItemGuid(QUuid());
    SetSpellGuid(spell);
}

void DPotionInfo::SetTargetPotion(const QUuid& potion)
{
    SetSpellGuid(QUuid());
    SetSpellLevel(-1);
    SetCasterLevel(-1);
    SetItemGuid(potion);
}

FCString DPotionInfo::GetDescription(bool withPrefix) const
{
    QString text = DMagicItemInfo::GetDescription(withPrefix);
    if (withPrefix)
        text += QStringLiteral("Potion: ");
    if (!GetItemGuid().isNull())
        text += LookupName(kTableInfoPotions, GetItemGuid());
    else if (!GetSpellGuid().isNull())
        text += LookupName(kTableInfoSpell, GetSpellGuid());
    // A caster level of 0 or -1 (the value SetTargetPotion sets) adds nothing. A level of 5
    // appends " (5)".
    if (GetCasterLevel() > 0)
        text += QStringLiteral(" (%1)").arg(GetCasterLevel());
    return FCString(text);
}
