/*
 * Archives the four cast fields in one fixed order that storing and loading share.
 */
#include "core/records/DSpellBase.h"

#include "System/FCArchive.h"

DSpellBase::~DSpellBase() = default;

void DSpellBase::Serialize(FCArchive& archive)
{
    if (archive.IsStoring())
        archive << mSpellGuid << mSpellLevel << mCasterClassGuid << mCasterLevel;
    else
        archive >> mSpellGuid >> mSpellLevel >> mCasterClassGuid >> mCasterLevel;
}
