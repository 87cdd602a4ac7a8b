/*
 * Clones and archives a target. Only the two GUIDs and the extra number are archived, in an order
 * that loading must match.
 */
#include "core/records/DTargetData.h"

#include "System/FCArchive.h"

FC_IMPLEMENT_DYNAMIC(DTargetData, "FCObject", nullptr)

DTargetDataBase::~DTargetDataBase() = default;

DTargetData::~DTargetData() = default;

FCObject* DTargetData::Clone() const { return new DTargetData(*this); }

void DTargetData::Serialize(FCArchive& archive)
{
    if (archive.IsStoring())
        archive << mTarget << mTargetSub << mExtraData;
    else
        archive >> mTarget >> mTargetSub >> mExtraData;
}
