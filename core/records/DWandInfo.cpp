/*
 * Implements a wand record that takes its name and price from its spell's row. The constructor
 * sets the magic type to wand and the quality to minor. Serialize writes the magic-item part, then
 * the spell part, then the charges, and loading must read them in that same order.
 */
#include "core/records/DWandInfo.h"

#include "core/database/DDatabase.h"
#include "System/FCArchive.h"
#include "core/records/DCoinData.h"
#include "core/records/DSpellInfo.h"

FC_IMPLEMENT_DYNAMIC(DWandInfo, "DMagicItemInfo", "DSpellBase")

DWandInfo::DWandInfo()
{
    SetMagicType(kMagicWand);
    SetMagicQuality(kMagicQualityMinor);
}

DWandInfo::~DWandInfo() = default;

FCObject* DWandInfo::Clone() const { return new DWandInfo(*this); }

void DWandInfo::Serialize(FCArchive& archive)
{
    DMagicItemInfo::Serialize(archive);
    DSpellBase::Serialize(archive);
    if (archive.IsStoring())
        archive << mCharges;
    else
        archive >> mCharges;
}

FCString DWandInfo::GetDescription(bool withPrefix) const
{
    QString text = DMagicItemInfo::GetDescription(withPrefix);
    if (withPrefix)
        text += QStringLiteral("Wand of ");
    // Without the spell's row the levels and charges would describe nothing.
    FCString spell;
    // The caster level is shown only above 0 and the charges only above 0.
    if (LookupName(kTableInfoSpell, GetSpellGuid(), spell)) {
        text += spell;
        if (GetCasterLevel() > 0)
            text += QStringLiteral(" (%1)").arg(GetCasterLevel());
        if (mCharges > 0)
            text += QStringLiteral(" (Charges: %1)").arg(mCharges);
    }
    return FCString(text);
}

void DWandInfo::GetTotalCost(DCoinData* out) const
{
    // A null output is ignored. Otherwise the price starts at 0 copper, so a spell with no row
    // leaves that zero price.
    if (out == nullptr)
        return;
    out->SetCoinCount(0);
    out->SetCoinType(kCoinCopper);
    DSpellInfo spell;
    if (DDatabase::GetInfo(kTableInfoSpell, GetSpellGuid(), &spell)) {
        out->SetCoinCount(spell.GetWandCost());
        out->SetCoinType(kCoinGold);
    }
}
