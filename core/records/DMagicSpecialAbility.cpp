#include "core/records/DMagicSpecialAbility.h"

#include "System/FCArchive.h"
#include "core/records/DTargetData.h"

FC_IMPLEMENT_DYNAMIC(DMagicSpecialAbility, "FCObject", nullptr)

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

DMagicSpecialAbility::~DMagicSpecialAbility()
{
    if (mTargetData != nullptr)
        mTargetData->Release();
}

FCObject* DMagicSpecialAbility::Clone() const { return new DMagicSpecialAbility(*this); }

void DMagicSpecialAbility::SetTargetData(DTargetData* target)
{
    if (target != nullptr)
        target->Retain();
    if (mTargetData != nullptr)
        mTargetData->Release();
    mTargetData = target;
}

void DMagicSpecialAbility::Serialize(FCArchive& archive)
{
    if (archive.IsStoring()) {
        archive << mType << mCategory << mRank << mBonus;
        archive.WriteObject(mTargetData);
        return;
    }
    archive >> mType >> mCategory >> mRank >> mBonus;
    auto* target = archive.IsOk()
                       ? static_cast<DTargetData*>(archive.ReadObject(nullptr, DTargetData::GetStaticClassInfo()))
                       : nullptr;
    SetTargetData(target);
    if (target != nullptr)
        target->Release();
}
