#pragma once

#include "core/core_export.h"
#include "System/FCArchive.h"
#include "System/FCContainers.h"
#include "System/FCObject.h"
#include "System/FCString.h"

#include <QtGlobal>

// One weapon or natural attack of an attack routine, with how it is used.
class VALTOR_CORE_EXPORT DOffenseItem
{
public:
    // Offense types.
    static constexpr int kOffenseNone = -1;
    static constexpr int kOffenseAttack = 0;
    static constexpr int kOffenseWeapon = 1;
    // Offense flags: the first three and the light flags are the caller's, the rest the group's.
    static constexpr quint32 kFlagOneHand = 1;
    static constexpr quint32 kFlagTwoHands = 2;
    static constexpr quint32 kFlagDouble = 4;
    static constexpr quint32 kFlagSeveral = 8;
    static constexpr quint32 kFlagMainHand = 0x100;
    static constexpr quint32 kFlagPrimary = 0x200;
    static constexpr quint32 kFlagLight = 0x800;
    static constexpr quint32 kFlagLightPartner = 0x1000;
    static constexpr quint32 kFlagFlurry = 0x2000;

    DOffenseItem() = default;
    DOffenseItem(int type, int id, quint32 flags) : mOffenseType(type), mOffenseId(id), mOffenseFlags(flags) {}

    int GetOffenseType() const { return mOffenseType; }
    // For a natural attack its attack id, for a weapon the item id in the inventory.
    int GetOffenseId() const { return mOffenseId; }
    quint32 GetOffenseFlags() const { return mOffenseFlags; }
    void SetOffenseFlags(quint32 flags) { mOffenseFlags = flags; }
    void AddOffenseFlag(quint32 flags) { mOffenseFlags |= flags; }
    void RemoveOffenseFlag(quint32 flags) { mOffenseFlags &= ~flags; }
    bool HasOffenseFlag(quint32 flags) const { return (mOffenseFlags & flags) != 0; }

    // Type and id; the flags do not count.
    bool operator==(const DOffenseItem& other) const
    {
        return mOffenseType == other.mOffenseType && mOffenseId == other.mOffenseId;
    }

    // "Primary" or "Secondary" for a natural attack, "MainHand" or "OffHand" otherwise.
    FCString GetOrderDescription() const;
    // "1 Hand", "Double" or "2 Hands" for a weapon; empty otherwise.
    FCString GetHandedDescription() const;

private:
    int mOffenseType = kOffenseNone;
    int mOffenseId = -1;
    quint32 mOffenseFlags = 0;
};

// Type, id and flags as three 32-bit integers.
VALTOR_CORE_EXPORT FCArchive& operator<<(FCArchive& archive, const DOffenseItem& item);
VALTOR_CORE_EXPORT FCArchive& operator>>(FCArchive& archive, DOffenseItem& item);
template <> inline constexpr qint64 kFCArchiveMinBytes<DOffenseItem> = 12;

// One attack routine: weapons and natural attacks in order. Changes recompute which entry
// is the main hand, the primary attack and which fight alongside others.
class VALTOR_CORE_EXPORT DOffenseGroup : public FCObject
{
    FC_DECLARE_DYNAMIC(DOffenseGroup)

public:
    DOffenseGroup() = default;
    DOffenseGroup(const DOffenseGroup& other) = default;
    DOffenseGroup& operator=(const DOffenseGroup& other) = default;
    ~DOffenseGroup() override;

    FCObject* Clone() const override;
    // Loading appends the entries with their stored flags.
    void Serialize(FCArchive& archive) override;

    void AddOffenseItem(const DOffenseItem& item);
    void RemoveOffenseItem(const DOffenseItem& item);
    void RemoveAllOffenseItems() { mItems.RemoveAll(); }
    // Swaps the entry with the one offset places away when that place exists.
    void MoveOffenseItem(const DOffenseItem& item, int offset);
    DOffenseItem* GetOffenseItem(int index);
    int GetOffenseItemCount() const { return mItems.GetSize(); }
    FCArray<DOffenseItem>& GetOffenseItemArray() { return mItems; }
    bool HasOffenseItem(int offenseId, int offenseType) const;
    // Recomputes flags 8, 0x100, 0x200 and 0x1000 of every entry.
    void UpdateUsage();

private:
    FCArray<DOffenseItem> mItems;
};
