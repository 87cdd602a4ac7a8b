/*
 * Adds uses per day to DSpellBase and archives them after the base fields. Each call to a
 * description looks the spell up by GUID in the spell info table, so an unknown GUID gives empty
 * text.
 */
#include "core/records/DSpell.h"

#include "core/database/DDatabase.h"
#include "core/database/DSimpleInfo.h"
#include "System/FCArchive.h"

FC_IMPLEMENT_DYNAMIC(DSpell, "FCObject", "DSpellBase")

DSpell::~DSpell() = default;

FCObject* DSpell::Clone() const { return new DSpell(*this); }

void DSpell::Serialize(FCArchive& archive)
{
    DSpellBase::Serialize(archive);
    if (archive.IsStoring())
        archive << mTimesPerDay;
    else
        archive >> mTimesPerDay;
}

FCString DSpell::GetSpellDescription(bool withCasterLevel) const
{
    DSimpleInfo spell;
    if (!DDatabase::GetInfo(kTableInfoSpell, GetSpellGuid(), &spell))
        return FCString();
    QString text = spell.GetInfoName();
    if (withCasterLevel)
        text += QStringLiteral(" (%1)").arg(GetCasterLevel() > 0 ? QString::number(GetCasterLevel()) : QStringLiteral("-"));
    return FCString(text);
}

FCString DSpell::GetTimesPerDayDescription() const
{
    // Only 0 reads as at will; any other count, negative included, prints as its number.
    return mTimesPerDay != 0 ? FCString(QString::number(mTimesPerDay)) : FCString("At Will");
}
