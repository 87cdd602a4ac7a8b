/*
 * Implements a magic item's special ability: four integers and an optional target object held by
 * reference. Copies clone the target, and Serialize writes the integers and then the target as a
 * tagged object, reading them back in that order.
 */
#include "core/records/DMagicSpecialAbility.h"

#include "System/FCArchive.h"
#include "core/records/DTargetData.h"

FC_IMPLEMENT_DYNAMIC(DMagicSpecialAbility, "FCObject", nullptr)

DMagicSpecialAbility::DMagicSpecialAbility() = default;

DMagicSpecialAbility::DMagicSpecialAbility(int type, int category, int rank, int bonus)
    : mType(type), mCategory(category), mRank(rank), mBonus(bonus)
{
}

DMagicSpecialAbility::DMagicSpecialAbility(const DMagicSpecialAbility& other)
    : FCObject(other),
      mType(other.mType),
      mCategory(other.mCategory),
      mRank(other.mRank),
      mBonus(other.mBonus),
      mTargetData(other.mTargetData != nullptr ? static_cast<DTargetData*>(other.mTargetData->Clone()) : nullptr)
{
}

DMagicSpecialAbility::~DMagicSpecialAbility() = default;

FCObject* DMagicSpecialAbility::Clone() const { return new DMagicSpecialAbility(*this); }

// The ability holds its own reference to target; null leaves it with none.
void DMagicSpecialAbility::SetTargetData(DTargetData* target) { mTargetData = FCRetain(target); }

void DMagicSpecialAbility::Serialize(FCArchive& archive)
{
    if (archive.IsStoring()) {
        archive << mType << mCategory << mRank << mBonus;
        archive.WriteObject(mTargetData.get());
        return;
    }
    archive >> mType >> mCategory >> mRank >> mBonus;
    // The object read brings the one reference the ability keeps.
    mTargetData.reset(archive.IsOk() ? static_cast<DTargetData*>(archive.ReadObject(nullptr, DTargetData::GetStaticClassInfo()))
                                     : nullptr);
}
