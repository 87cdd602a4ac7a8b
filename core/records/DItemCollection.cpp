#include "core/records/DItemCollection.h"

#include "System/FCArchive.h"

#include <vector>

FC_IMPLEMENT_DYNAMIC(DItemCollection, "FCObject", nullptr)

DItemCollection::DItemCollection(const DItemCollection& other) : FCObject(other)
{
    for (int i = 0; i < other.mItems.GetSize(); ++i) {
        const DItem* item = other.mItems.GetAt(i);
        if (item == nullptr)
            continue;
        mItems.Add(FCRef<DItem>(static_cast<DItem*>(item->Clone())).get());
    }
}

DItemCollection::~DItemCollection() { mItems.RemoveAll(); }

FCObject* DItemCollection::Clone() const { return new DItemCollection(*this); }

void DItemCollection::AddItem(DItem* item)
{
    if (item != nullptr)
        mItems.Add(item);
}

int DItemCollection::RemoveItem(DItem* item) { return mItems.Remove(item); }

void DItemCollection::RemoveAllItems() { mItems.RemoveAll(); }

void DItemCollection::Serialize(FCArchive& archive)
{
    if (archive.IsStoring()) {
        mItems.Serialize(archive);
        return;
    }
    int mode = 0;
    int count = 0;
    // Each stored item takes at least its null tag.
    if (!FCOwnership::ReadHeader(archive, mode, count, 2))
        return;
    // The count is only a claim: room grows with the items that really arrive.
    // The reads' own references: the collection holds its own, a failed load none.
    std::vector<FCRef<DItem>> read;
    for (int i = 0; i < count && archive.IsOk(); ++i) {
        FCObject* object = archive.ReadObject(nullptr, DItem::GetStaticClassInfo());
        if (object != nullptr)
            read.emplace_back(static_cast<DItem*>(object));
    }
    if (archive.IsOk())
        for (const FCRef<DItem>& item : read)
            AddItem(item.get());
}
