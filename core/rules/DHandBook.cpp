#include "rules/DHandBook.h"

#include "database/DDatabase.h"
#include "records/DItemInfo.h"

#include <algorithm>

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
    FCObject* object = FCCreateDynamicObject(className);
    auto* record = dynamic_cast<DItemInfo*>(object);
    if (record == nullptr) {
        if (object != nullptr)
            object->Release();
        return nullptr;
    }
    if (auto* simple = dynamic_cast<DSimpleItemInfo*>(record))
        simple->SetSimpleItemType(type);
    const int table = DDatabase::GetItemTypeTableId(type);
    if (table >= 0)
        DDatabase::GetInfo(table, guid, record);
    return record;
}

FCString DHandBook::BuildDieString(float count, int sides)
{
    if (count <= 0)
        return FCString();
    const QString suffix = sides == 1 ? QString() : QStringLiteral("d%1").arg(sides);
    QString number;
    if (count >= 1)
        number = QString::number(qint64(std::min(double(count), 9.0e18)));
    else if (count == 0.5f)
        number = QStringLiteral("1/2");
    else if (count == 0.25f)
        number = QStringLiteral("1/4");
    else
        number = QString::asprintf("%f", double(count));
    return FCString(number + suffix);
}

FCString DHandBook::BuildLevelString(int level)
{
    const char* suffix = "th";
    const int lastTwo = level % 100;
    if (lastTwo != 11 && lastTwo != 12 && lastTwo != 13) {
        switch (level % 10) {
        case 1: suffix = "st"; break;
        case 2: suffix = "nd"; break;
        case 3: suffix = "rd"; break;
        case 0: suffix = level == 0 ? "" : "th"; break;
        default: break;
        }
    }
    return FCString(QString::number(level) + QLatin1String(suffix));
}
