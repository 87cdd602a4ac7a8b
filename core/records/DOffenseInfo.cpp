/*
 * Adds the offense count and range type to the item record's serialization, writing and reading
 * them after the base's data in the same order.
 */
#include "core/records/DOffenseInfo.h"

#include "System/FCArchive.h"

FC_IMPLEMENT_DYNAMIC(DOffenseInfo, "DItemInfo", nullptr)

DOffenseInfo::~DOffenseInfo() = default;

FCObject* DOffenseInfo::Clone() const { return new DOffenseInfo(*this); }

void DOffenseInfo::Serialize(FCArchive& archive)
{
    DItemInfo::Serialize(archive);
    if (archive.IsStoring())
        archive << mOffenseCount << mRangeType;
    else
        archive >> mOffenseCount >> mRangeType;
}
