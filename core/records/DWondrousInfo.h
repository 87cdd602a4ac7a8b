#pragma once

#include "core/core_export.h"
#include "System/FCContainers.h"
#include "core/records/DMagicItemInfo.h"
#include "core/records/DTargetData.h"

// What kind of target a wondrous item asks for when it is chosen.
enum DPickTargetType : int { kPickTargetNone = 0, kPickTargetOne = 1, kPickTargetSeveral = 2 };

// A wondrous item: one row of "[info Wondrous Items]" and the targets chosen for it.
class VALTOR_CORE_EXPORT DWondrousInfo : public DMagicItemInfo
{
    FC_DECLARE_DYNAMIC(DWondrousInfo)

public:
    using TargetArray = FCPointerArray<DTargetData>;

    DWondrousInfo();
    // The targets are cloned: the copy shares none with other.
    DWondrousInfo(const DWondrousInfo& other);
    DWondrousInfo& operator=(const DWondrousInfo&) = delete;
    ~DWondrousInfo() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;
    using DMagicItemInfo::SetData;
    // Guid, Name, CoinCount, CoinType, Weight, SubType, QualityType and PickTargetType.
    void SetData(odbc::ResultSet* row) override;
    DItemType GetItemType() const override { return kItemWondrous; }
    // "Wondrous: " when asked, then the record's own name.
    FCString GetDescription(bool withPrefix) const override;

    DPickTargetType GetPickTargetType() const { return mPickTargetType; }
    void SetPickTargetType(DPickTargetType type) { mPickTargetType = type; }

    // Null until the first target is added.
    TargetArray* GetTargetDataArray() const { return mTargets; }
    // Makes the array on first use and retains the target.
    void AddTargetData(DTargetData* target);
    // Releases the target; the array stays, even when empty.
    void RemoveTargetData(DTargetData* target);
    // Drops the array with its targets.
    void RemoveAllTargetData();
    // Clones of other's targets in place of the record's own; no array when other is empty.
    void CopyDeepTargetDataArray(const TargetArray& other);

    int GetSubItemCount() const { return mTargets != nullptr ? mTargets->GetSize() : 0; }
    // The text of the target at index; empty beyond the targets.
    FCString GetSubItemDescription(int index) const;

private:
    DPickTargetType mPickTargetType = kPickTargetNone;
    TargetArray* mTargets = nullptr;
};
