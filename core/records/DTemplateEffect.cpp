/*
 * Clones and archives a creature's template effect. The effect fields and the applied flag go in
 * one fixed order, so a new field belongs at the same place in both chains.
 */
#include "core/records/DTemplateEffect.h"

#include "System/FCArchive.h"

FC_IMPLEMENT_DYNAMIC(DTemplateEffect, "DTemplateEffectInfo", nullptr)

DTemplateEffect::~DTemplateEffect() = default;

FCObject* DTemplateEffect::Clone() const { return new DTemplateEffect(*this); }

void DTemplateEffect::Serialize(FCArchive& archive)
{
    if (archive.IsStoring())
        archive << mEffectGuid << mTemplateGuid << mEffectType << mHitDiceMin << mHitDiceMax << mDataGuid1 << mDataGuid2 << mData1
                << mData2 << mApplied;
    else
        archive >> mEffectGuid >> mTemplateGuid >> mEffectType >> mHitDiceMin >> mHitDiceMax >> mDataGuid1 >> mDataGuid2 >>
            mData1 >> mData2 >> mApplied;
}
