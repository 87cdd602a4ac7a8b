/*
 * Implements the treasure hoard document on top of the item collection. Assignment clones every
 * item of the other treasure, so the two never share items. A load reads items, coins and notes
 * into temporaries and keeps them only when the archive reports success. Files go through the
 * shared document reader and writer under the treasure's magic number. GetTotalCost and
 * AddContents walk the held item array and the coin record and leave the notes alone.
 */
#include "core/documents/DTreasure.h"

#include "System/FCArchive.h"
#include "core/documents/DDocumentFile.h"

#include <QList>

FC_IMPLEMENT_DYNAMIC(DTreasure, "DItemCollection", nullptr)

DTreasure::DTreasure(const DTreasure& other) : DItemCollection(other), mCoins(other.mCoins), mNotes(other.mNotes) {}

DTreasure& DTreasure::operator=(const DTreasure& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

DTreasure::~DTreasure() = default;

FCObject* DTreasure::Clone() const { return new DTreasure(*this); }

void DTreasure::CopyFrom(const DTreasure& other)
{
    // Assignment replaces rather than appends: the old items are removed before the clones go in.
    RemoveAllItems();
    const ItemArray& items = other.GetItemArray();
    for (int i = 0; i < items.GetSize(); ++i) {
        const DItem* item = items.GetAt(i);
        if (item == nullptr)
            continue;
        // The clone arrives with one reference, which the temporary FCRef drops after AddItem, so
        // the collection's own reference is the one that remains.
        AddItem(FCRef<DItem>(static_cast<DItem*>(item->Clone())).get());
    }
    mCoins = other.mCoins;
    mNotes = other.mNotes;
}

void DTreasure::Serialize(FCArchive& archive)
{
    if (archive.IsStoring()) {
        DItemCollection::Serialize(archive);
        mCoins.Serialize(archive);
        archive << QString(mNotes);
        return;
    }
    // Everything is read aside first, so damaged data leave the treasure as it was.
    DItemCollection items;
    items.Serialize(archive);
    DCurrency coins;
    coins.Serialize(archive);
    FCString notes;
    archive >> notes;
    if (!archive.IsOk())
        return;
    // The read items are added as they are, not cloned, and only after the whole archive read
    // succeeded.
    const ItemArray& read = items.GetItemArray();
    for (int i = 0; i < read.GetSize(); ++i)
        AddItem(read.GetAt(i));
    mCoins = coins;
    mNotes = notes;
}

DTreasure* DTreasure::CreateFromFile(const FCString& path)
{
    return static_cast<DTreasure*>(DDocumentFile::ReadFile(path, kMagicNumber, GetStaticClassInfo()));
}

bool DTreasure::SaveToFile(const FCString& path) const { return DDocumentFile::WriteFile(path, kMagicNumber, this); }

void DTreasure::GetTotalCost(DCurrency& total) const
{
    const ItemArray& items = GetItemArray();
    for (int i = 0; i < items.GetSize(); ++i) {
        const DItem* item = items.GetAt(i);
        if (item == nullptr)
            continue;
        DCurrency cost;
        item->GetMarketCost(cost);
        total += cost;
    }
    total += mCoins;
}

void DTreasure::AddContents(const DTreasure& other, int times)
{
    if (times <= 0)
        return;
    // Taken first: other may be this treasure, which grows as it goes.
    const DCurrency coins = other.mCoins;
    std::vector<FCRef<DItem>> items;
    const ItemArray& held = other.GetItemArray();
    for (int i = 0; i < held.GetSize(); ++i)
        if (DItem* item = held.GetAt(i))
            items.push_back(FCRetain(item));
    // Example: times 3 with one item and 10 gp adds three clones and 30 gp; times of 0 or less
    // returned above with nothing added.
    for (int copy = 0; copy < times; ++copy) {
        for (const FCRef<DItem>& item : items)
            AddItem(FCRef<DItem>(static_cast<DItem*>(item->Clone())).get());
        mCoins += coins;
    }
}
