#pragma once

#include "core/core_export.h"
#include "System/FCContainers.h"
#include "System/FCObject.h"
#include "core/records/DItem.h"

// A list of items that holds one reference to each: treasures, item lists and the shared
// collection of the rules database.
class VALTOR_CORE_EXPORT DItemCollection : public FCObject
{
    FC_DECLARE_DYNAMIC(DItemCollection)

public:
    using ItemArray = FCPointerArray<DItem>;

    DItemCollection() = default;
    // Holds a clone of every item of other, in order: changing one changes nothing in other.
    DItemCollection(const DItemCollection& other);
    DItemCollection& operator=(const DItemCollection&) = delete;
    ~DItemCollection() override;

    FCObject* Clone() const override;
    // Mode, count and every item. A load adds the items read to those held, and only when
    // all of them were read: damaged data leaves the collection as it was.
    void Serialize(FCArchive& archive) override;

    ItemArray& GetItemArray() { return mItems; }
    const ItemArray& GetItemArray() const { return mItems; }
    // Appends and retains the item.
    void AddItem(DItem* item);
    // Removes and releases the item; 7 and nothing changed when it is not held.
    int RemoveItem(DItem* item);
    void RemoveAllItems();

private:
    ItemArray mItems{kFCCounting};
};
