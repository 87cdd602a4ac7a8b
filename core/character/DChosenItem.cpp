/*
 * Builds, clones and archives a character's item, writing the plain item's data before the
 * character's id for it and its location.
 */
#include "core/character/DChosenItem.h"

#include "System/FCArchive.h"

FC_IMPLEMENT_DYNAMIC(DChosenItem, "DItem", nullptr)

DChosenItem::DChosenItem(int id, DItemInfo* info) : mItemId(id) { SetItemInfo(info); }

DChosenItem::~DChosenItem() = default;

FCObject* DChosenItem::Clone() const { return new DChosenItem(*this); }

void DChosenItem::Serialize(FCArchive& archive)
{
    DItem::Serialize(archive);
    if (archive.IsStoring()) {
        archive << mItemId << int(mLocation);
        return;
    }
    // The location travels as a plain int and is cast back to the enum.
    int location = 0;
    archive >> mItemId >> location;
    mLocation = DItemLocation(location);
}
