/*
 * Holds an attack routine's entries in order. After each add or move, and after each remove that
 * leaves entries, it reruns UpdateUsage, which clears the main-hand, primary, light-partner and
 * several flags and derives them again from the entries' order and the flags the caller set. The
 * free stream operators write each entry as its type, id and flags.
 */
#include "core/records/DOffenseGroup.h"

#include <utility>

FC_IMPLEMENT_DYNAMIC(DOffenseGroup, "FCObject", nullptr)

FCString DOffenseItem::GetOrderDescription() const
{
    if (mOffenseType == kOffenseAttack)
        return FCString(HasOffenseFlag(kFlagPrimary) ? "Primary" : "Secondary");
    return FCString(HasOffenseFlag(kFlagMainHand) ? "MainHand" : "OffHand");
}

FCString DOffenseItem::GetHandedDescription() const
{
    if (mOffenseType != kOffenseWeapon)
        return FCString();
    if (HasOffenseFlag(kFlagOneHand))
        return FCString("1 Hand");
    if (HasOffenseFlag(kFlagDouble))
        return FCString("Double");
    if (HasOffenseFlag(kFlagTwoHands))
        return FCString("2 Hands");
    return FCString();
}

FCArchive& operator<<(FCArchive& archive, const DOffenseItem& item)
{
    // The fields are written in this order, and operator>> below must read them back in the same
    // order.
    return archive << item.GetOffenseType() << item.GetOffenseId() << item.GetOffenseFlags();
}

FCArchive& operator>>(FCArchive& archive, DOffenseItem& item)
{
    int type = 0;
    int id = 0;
    quint32 flags = 0;
    archive >> type >> id >> flags;
    // The entry is rebuilt through the constructor because it has no setters for type or id.
    item = DOffenseItem(type, id, flags);
    return archive;
}

DOffenseGroup::~DOffenseGroup() = default;

FCObject* DOffenseGroup::Clone() const { return new DOffenseGroup(*this); }

void DOffenseGroup::Serialize(FCArchive& archive) { mItems.Serialize(archive); }

void DOffenseGroup::AddOffenseItem(const DOffenseItem& item)
{
    mItems.Add(item);
    UpdateUsage();
}

void DOffenseGroup::RemoveOffenseItem(const DOffenseItem& item)
{
    // Removal matches by type and id only. Once the group is empty, there are no flags left to
    // derive.
    mItems.Remove(item);
    if (mItems.GetSize() > 0)
        UpdateUsage();
}

void DOffenseGroup::MoveOffenseItem(const DOffenseItem& item, int offset)
{
    const int index = mItems.Find(item);
    // The sum is widened to 64 bits so that index plus offset cannot overflow. A missing item
    // (index -1) or an out-of-range target swaps nothing, but the flags are still recomputed.
    const qint64 target = qint64(index) + offset;
    if (index >= 0 && target >= 0 && target < mItems.GetSize())
        std::swap(mItems.GetAt(index), mItems.GetAt(int(target)));
    UpdateUsage();
}

DOffenseItem* DOffenseGroup::GetOffenseItem(int index)
{
    return index >= 0 && index < mItems.GetSize() ? &mItems.GetAt(index) : nullptr;
}

bool DOffenseGroup::HasOffenseItem(int offenseId, int offenseType) const
{
    // Flags of 0 are enough because equality ignores flags. The constructor takes the type before
    // the id, the reverse of this method's arguments.
    return mItems.Find(DOffenseItem(offenseType, offenseId, 0)) >= 0;
}

void DOffenseGroup::UpdateUsage()
{
    int weapons = 0;
    int others = 0;
    bool lightOffHand = false;
    // In the first pass, the first weapon becomes main hand. Any light weapon after it sets
    // lightOffHand. A non-weapon becomes primary only when it is the very first entry.
    for (int i = 0; i < mItems.GetSize(); ++i) {
        DOffenseItem& item = mItems.GetAt(i);
        item.RemoveOffenseFlag(DOffenseItem::kFlagSeveral | DOffenseItem::kFlagMainHand | DOffenseItem::kFlagPrimary |
                               DOffenseItem::kFlagLightPartner);
        if (item.GetOffenseType() == DOffenseItem::kOffenseWeapon) {
            if (weapons == 0)
                item.AddOffenseFlag(DOffenseItem::kFlagMainHand);
            else
                lightOffHand = lightOffHand || item.HasOffenseFlag(DOffenseItem::kFlagLight);
            ++weapons;
        } else {
            if (others == 0 && weapons == 0)
                item.AddOffenseFlag(DOffenseItem::kFlagPrimary);
            ++others;
        }
    }
    for (int i = 0; i < mItems.GetSize(); ++i) {
        DOffenseItem& item = mItems.GetAt(i);
        if (item.GetOffenseType() == DOffenseItem::kOffenseWeapon) {
            // Here the totals are final. For example, with [sword, light dagger] the sword gets
            // LightPartner and Several, and the dagger gets Several. A lone weapon that is not
            // double gets neither.
            if (weapons <= 1 && !item.HasOffenseFlag(DOffenseItem::kFlagDouble))
                continue;
            // A double weapon fights as two weapons, its second head light.
            if ((lightOffHand && item.HasOffenseFlag(DOffenseItem::kFlagMainHand)) ||
                item.HasOffenseFlag(DOffenseItem::kFlagDouble))
                item.AddOffenseFlag(DOffenseItem::kFlagLightPartner);
            item.AddOffenseFlag(DOffenseItem::kFlagSeveral);
        } else {
            // A natural attack loses primary when the group has any weapon, even one listed after
            // it, so [claw, sword] leaves the claw secondary.
            if (weapons > 0)
                item.RemoveOffenseFlag(DOffenseItem::kFlagPrimary);
            if (others > 1)
                item.AddOffenseFlag(DOffenseItem::kFlagSeveral);
        }
    }
}
