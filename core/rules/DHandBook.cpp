#include "core/rules/DHandBook.h"

#include "core/database/DDatabase.h"
#include "core/records/DItemInfo.h"

namespace {

// The record class of each item kind built from its table; null where the kind has none.
const char* ItemClassName(DItemType type)
{
    switch (type) {
    case kItemWeapon: return "DWeaponInfo";
    case kItemArmor: return "DArmorInfo";
    case kItemShield: return "DShieldInfo";
    case kItemGoods: return "DGoodsInfo";
    case kItemPotion: return "DPotionInfo";
    case kItemRing: return "DRingInfo";
    case kItemRod: return "DRodInfo";
    case kItemScroll: return "DScrollInfo";
    case kItemStaff: return "DStaffInfo";
    case kItemWand: return "DWandInfo";
    case kItemWondrous: return "DWondrousInfo";
    case kItemArt:
    case kItemGem: return "DSimpleItemInfo";
    default: return nullptr;
    }
}

} // namespace

DItemInfo* DHandBook::BuildItemInfo(DItemType type, const QUuid& guid)
{
    const char* className = ItemClassName(type);
    if (className == nullptr)
        return nullptr;
    // Created by name: the magic item classes register themselves in their own sources.
    FCRef<FCObject> object(FCCreateDynamicObject(className));
    auto* record = dynamic_cast<DItemInfo*>(object.get());
    if (record == nullptr)
        return nullptr;
    if (auto* simple = dynamic_cast<DSimpleItemInfo*>(record))
        simple->SetSimpleItemType(type);
    const int table = DDatabase::GetItemTypeTableId(type);
    if (table >= 0)
        DDatabase::GetInfo(table, guid, record);
    // The caller takes the new record's reference.
    object.release();
    return record;
}
