/*
 * Registers the row type with the object system, copies it whole in Clone, and round-trips its
 * three fields through an archive in one fixed order, after the base part.
 */
#include "core/character/DRaceAdvance.h"

#include "System/FCArchive.h"

FC_IMPLEMENT_DYNAMIC(DRaceAdvance, "FCObject", nullptr)

DRaceAdvance::~DRaceAdvance() = default;

FCObject* DRaceAdvance::Clone() const { return new DRaceAdvance(*this); }

void DRaceAdvance::Serialize(FCArchive& archive)
{
    FCObject::Serialize(archive);
    if (archive.IsStoring())
        archive << mMinHitDie << mMaxHitDie << mSizeId;
    else
        archive >> mMinHitDie >> mMaxHitDie >> mSizeId;
}
