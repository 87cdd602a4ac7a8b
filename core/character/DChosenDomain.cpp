/*
 * Stores a chosen domain; Serialize writes and reads the domain GUID, then the flags, so both
 * directions must keep that order.
 */
#include "core/character/DChosenDomain.h"

#include "System/FCArchive.h"

FC_IMPLEMENT_DYNAMIC(DChosenDomain, "FCObject", nullptr)

DChosenDomain::~DChosenDomain() = default;

FCObject* DChosenDomain::Clone() const { return new DChosenDomain(*this); }

void DChosenDomain::Serialize(FCArchive& archive)
{
    if (archive.IsStoring())
        archive << mDomainGuid << mDomainFlags;
    else
        archive >> mDomainGuid >> mDomainFlags;
}
