/*
 * Implements the wondrous-item record. It reads its columns from a rules row, stores and loads
 * itself through an archive after its base class, and keeps an optional array of target data. The
 * array pointer stays null until a target is added, or a copy, a load or a non-empty
 * CopyDeepTargetDataArray brings one. Each array made here is put in counting ownership.
 */
#include "core/records/DWondrousInfo.h"

#include "System/FCArchive.h"
#include "core/records/DRecordRow.h"

#include <memory>

FC_IMPLEMENT_DYNAMIC(DWondrousInfo, "DMagicItemInfo", nullptr)

DWondrousInfo::DWondrousInfo() { SetMagicType(kMagicWondrous); }

DWondrousInfo::DWondrousInfo(const DWondrousInfo& other) : DMagicItemInfo(other), mPickTargetType(other.mPickTargetType)
{
    // An empty array that other kept stays an array, so the copy is stored as other is.
    if (other.mTargets != nullptr) {
        mTargets = new TargetArray(kFCCounting);
        mTargets->Copy(*other.mTargets);
        mTargets->SetOwnershipMode(kFCCounting);
    }
}

DWondrousInfo::~DWondrousInfo() { RemoveAllTargetData(); }

FCObject* DWondrousInfo::Clone() const { return new DWondrousInfo(*this); }

void DWondrousInfo::SetData(odbc::ResultSet* row)
{
    SetDataNoMasterwork(row, true);
    SetMagicSubType(DMagicSubType(DRecordRow::Int(row, QStringLiteral("SubType"))));
    SetMagicQuality(DMagicQualityType(DRecordRow::Int(row, QStringLiteral("QualityType"))));
    mPickTargetType = DPickTargetType(DRecordRow::Int(row, QStringLiteral("PickTargetType")));
}

void DWondrousInfo::Serialize(FCArchive& archive)
{
    DMagicItemInfo::Serialize(archive);
    if (archive.IsStoring()) {
        // An empty array is still stored with flag 1. A load can thus tell an empty array from
        // none.
        archive << int(mPickTargetType) << int(mTargets != nullptr ? 1 : 0);
        if (mTargets != nullptr)
            mTargets->Serialize(archive);
        return;
    }
    int type = 0;
    int hasTargets = 0;
    // Loading reads in the order storing wrote. The old targets are dropped before the flag is
    // checked, so a flag of 0 or a failed read leaves no array.
    archive >> type >> hasTargets;
    mPickTargetType = DPickTargetType(type);
    RemoveAllTargetData();
    if (!archive.IsOk() || hasTargets <= 0)
        return;
    mTargets = new TargetArray(kFCCounting);
    mTargets->Serialize(archive);
    // The record holds its targets whatever mode was stored.
    mTargets->SetOwnershipMode(kFCCounting);
}

FCString DWondrousInfo::GetDescription(bool withPrefix) const
{
    QString text = DMagicItemInfo::GetDescription(withPrefix);
    if (withPrefix)
        text += QStringLiteral("Wondrous: ");
    text += GetItemName();
    return FCString(text);
}

void DWondrousInfo::AddTargetData(DTargetData* target)
{
    if (target == nullptr)
        return;
    if (mTargets == nullptr)
        mTargets = new TargetArray(kFCCounting);
    mTargets->Add(target);
}

void DWondrousInfo::RemoveTargetData(DTargetData* target)
{
    if (mTargets != nullptr)
        mTargets->Remove(target);
}

void DWondrousInfo::RemoveAllTargetData()
{
    // Deleting a null pointer does nothing, so this may be called on a record without targets.
    delete mTargets;
    mTargets = nullptr;
}

void DWondrousInfo::CopyDeepTargetDataArray(const TargetArray& other)
{
    // Clones first: other may be held through this record's own targets.
    auto copy = std::make_unique<TargetArray>(kFCCounting);
    copy->Copy(other);
    copy->SetOwnershipMode(kFCCounting);
    RemoveAllTargetData();
    // An empty source leaves mTargets null, as for a new record. GetSubItemCount then gives 0.
    if (copy->GetSize() > 0)
        mTargets = copy.release();
}

FCString DWondrousInfo::GetSubItemDescription(int index) const
{
    // A record without an array gives empty text for any index.
    const DTargetData* target = mTargets != nullptr ? mTargets->GetAt(index) : nullptr;
    return target != nullptr ? target->GetTargetString() : FCString();
}
