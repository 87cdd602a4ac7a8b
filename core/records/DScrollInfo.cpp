/*
 * Implements a scroll magic item. Each new scroll is a minor-quality scroll. A copy duplicates the
 * spell array and switches it to counting ownership. Archiving stores, after the base magic item
 * data, the casting type as an int and then the spell array. Loading reads them back in the same
 * order. Descriptions of spell entries come from each DSpell.
 */
#include "core/records/DScrollInfo.h"

#include "System/FCArchive.h"

FC_IMPLEMENT_DYNAMIC(DScrollInfo, "DMagicItemInfo", nullptr)

DScrollInfo::DScrollInfo()
{
    SetMagicType(kMagicScroll);
    SetMagicQuality(kMagicQualityMinor);
}

DScrollInfo::DScrollInfo(const DScrollInfo& other) : DMagicItemInfo(other), mCastingType(other.mCastingType)
{
    mSpells.Copy(other.mSpells);
    // Set to counting after the copy so the scroll retains its spells whatever mode the source
    // array had.
    mSpells.SetOwnershipMode(kFCCounting);
}

DScrollInfo::~DScrollInfo() = default;

FCObject* DScrollInfo::Clone() const { return new DScrollInfo(*this); }

void DScrollInfo::Serialize(FCArchive& archive)
{
    DMagicItemInfo::Serialize(archive);
    if (archive.IsStoring()) {
        archive << int(mCastingType);
        mSpells.Serialize(archive);
        return;
    }
    int type = 0;
    archive >> type;
    mCastingType = DSpellCasterType(type);
    // The array adds to what it holds, and keeps holding its spells whatever mode was stored.
    mSpells.RemoveAll();
    // If the casting type could not be read, the scroll is left with no spells instead of reading
    // the array.
    if (archive.IsOk())
        mSpells.Serialize(archive);
    mSpells.SetOwnershipMode(kFCCounting);
}

FCString DScrollInfo::GetDescription(bool withPrefix) const
{
    QString text = DMagicItemInfo::GetDescription(withPrefix);
    // The prefix is appended after the base description's text.
    if (withPrefix)
        text += QStringLiteral("Scroll: ");
    return FCString(text);
}

FCString DScrollInfo::GetPrintName(bool withPrefix) const { return GetDescription(withPrefix); }

void DScrollInfo::AddSpell(DSpell* spell)
{
    // A null spell is skipped.
    if (spell != nullptr)
        mSpells.Add(spell);
}

void DScrollInfo::RemoveSpell(DSpell* spell) { mSpells.Remove(spell); }

void DScrollInfo::RemoveAllSpells() { mSpells.RemoveAll(); }

// A null entry gives an empty text through GetSpellDescription.
FCString DScrollInfo::GetSubItemDescription(int index) const { return GetSpellDescription(mSpells.GetAt(index)); }

FCString DScrollInfo::GetSpellDescription(const DSpell* spell)
{
    return spell != nullptr ? spell->GetSpellDescription(true) : FCString();
}

void DScrollInfo::GetTotalCost(DCoinData*) const {}
