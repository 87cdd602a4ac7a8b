#pragma once

#include "core/core_export.h"
#include "core/records/DItem.h"

// Where a character has an item: 0 carried, 1 worn without a slot, 2 in the armour slot,
// 3 in the shield slot, 4 in the second shield slot.
enum DItemLocation : int {
    kLocationCarried = 0,
    kLocationWorn = 1,
    kLocationArmorSlot = 2,
    kLocationShieldSlot = 3,
    kLocationSecondShieldSlot = 4
};

// An item a character holds: the item with the id under which the character keeps it and
// where it is worn.
class VALTOR_CORE_EXPORT DChosenItem : public DItem
{
    FC_DECLARE_DYNAMIC(DChosenItem)

public:
    DChosenItem() = default;
    // The record is retained.
    DChosenItem(int id, DItemInfo* info);
    // The item part of a plain item; no id yet, not worn.
    explicit DChosenItem(const DItem& item) : DItem(item) {}
    DChosenItem(const DChosenItem& other) : DItem(other), mItemId(other.mItemId), mLocation(other.mLocation) {}
    DChosenItem& operator=(const DChosenItem&) = delete;
    ~DChosenItem() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;

    int GetItemId() const { return mItemId; }
    void SetItemId(int id) { mItemId = id; }
    DItemLocation GetItemLocation() const { return mLocation; }
    void SetItemLocation(DItemLocation location) { mLocation = location; }

private:
    int mItemId = -1;
    DItemLocation mLocation = kLocationCarried;
};
