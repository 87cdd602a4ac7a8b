#pragma once

#include "core/core_export.h"
#include "System/FCContainers.h"
#include "System/FCObject.h"
#include "System/FCString.h"
#include "core/records/DCurrency.h"
#include "core/records/DMagicItemInfo.h"

class DItemInfo;
class QTextStream;
class QTreeWidgetItem;

// The inventory list an item is shown in: an id of "[types Inventory Item]".
enum DInventoryGroupType : int {
    kInventoryWeapons = 1,
    kInventoryArmor = 2,
    kInventoryGoods = 3,
    kInventoryMagic = 4,
    kInventoryArt = 5,
    kInventoryGems = 6
};

// The part of a treasure an item belongs to.
enum DTreasureGroupType : int {
    kTreasureNone = 0,
    kTreasureArt = 1,
    kTreasureCoins = 2,
    kTreasureGems = 3,
    kTreasureMundane = 4,
    kTreasureMagic = 5
};

// One concrete item: its record and what belongs to this one item (flags, how many, market
// cost). Characters, treasures and item lists hold items; the item answers what they ask
// without knowing the kind of record, builds its texts and writes its "item" element.
class VALTOR_CORE_EXPORT DItem : public FCObject
{
    FC_DECLARE_DYNAMIC(DItem)

public:
    // Item flags; other bits belong to the holder.
    static constexpr unsigned kFlagMasterwork = 1;
    static constexpr unsigned kFlagCarried = 2;
    // The record is sized for a wielder of another size, which the texts name.
    static constexpr unsigned kFlagResized = 128;

    DItem() = default;
    // Shares a record the rules database holds; any other record is cloned.
    DItem(const DItem& other);
    DItem& operator=(const DItem&) = delete;
    ~DItem() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;

    // No record, flags 0, count 1, no cost.
    void ClearAll();

    DItemInfo* GetItemInfo() const { return mItemInfo.get(); }
    // Releases the old record and retains the new one (null allowed).
    void SetItemInfo(DItemInfo* info);

    unsigned GetItemFlags() const { return mItemFlags; }
    void SetItemFlags(unsigned flags) { mItemFlags = flags; }
    void AddItemFlag(unsigned flags) { mItemFlags |= flags; }
    void RemoveItemFlag(unsigned flags) { mItemFlags &= ~flags; }
    bool HasItemFlag(unsigned flags) const { return (mItemFlags & flags) != 0; }

    int GetCount() const { return mCount; }
    void SetCount(int count) { mCount = count; }

    // The cost; nothing for a cursed item that is worth nothing.
    void GetMarketCost(DCurrency& out) const;
    void SetMarketCost(const DCurrency& cost) { mMarketCost = cost; }
    void SetMarketCost(int amount, DCoinType type);
    void AddMarketCost(int amount, DCoinType type);
    void AddMarketCost(const DCoinData& cost);
    void AddMarketCost(const DCurrency& cost);
    void GetPrimaryCostCoinData(DCoinData& out) const;
    // True when the cost in copper is at most other's.
    bool CostsLessThan(const DCurrency& other) const;

    // The record's kind; 13 without a record.
    DItemType GetItemType() const;
    // The mundane record of a custom magic item, else the record itself.
    DItemInfo* GetBaseItemInfo() const;
    DItemType GetBaseItemType() const;
    bool GetIsBaseWeapon() const;
    bool GetIsBaseArmorOrShield() const;
    // A magic item record of its own kind (not a custom magic item).
    bool GetIsBaseMagic() const;
    bool GetIsMagicItem() const;
    // The record's magic kind; with asCustom, magic weapons, armour and shields as 12 to 14.
    DMagicType GetMagicItemType(bool asCustom) const;
    bool GetIsMagicItemType(DMagicType type, bool asCustom) const;
    bool GetIsIntelligentItem() const;
    bool GetIsCursedItem() const;
    bool GetIsCursedItemWithNoCost() const;
    int GetMagicBonus() const;
    bool HasSpecialAbility(int abilityType) const;
    DInventoryGroupType GetInventoryGroupType() const;
    DTreasureGroupType GetTreasureGroupType() const;

    FCString GetItemDescription() const;
    void GetItemPrintName(FCString& out, bool withPrefix) const;
    // The print name followed by the sub items.
    void GetItemPrintDescription(FCString& out, bool withPrefix) const;
    FCString GetCostDescription() const;
    FCString GetWeightDescription() const;
    FCString GetSizeDescription() const;
    // Scroll spells, wondrous targets and custom abilities; none for other kinds.
    int GetSubItemCount() const;
    FCString GetSubItemDescription(int index) const;

    // One row per sub item under parent.
    void AddSubItems(QTreeWidgetItem* parent, bool open) const;
    // The rows of a magic item's mind and curse under parent.
    void AddMagicSubItems(QTreeWidgetItem* parent, bool open) const;

    // The "item" element; nothing for a weapon that cannot be bought.
    void writeXML(QTextStream& stream) const;

    // A record the document named by GUID that the rules database did not give when it was
    // read (the item then has none): its GUID and item kind. Null when there was none.
    QUuid GetUnresolvedGuid() const { return mUnresolved.first; }
    int GetUnresolvedType() const { return mUnresolved.second; }

private:
    // The record's text before the size, masterwork and count; printName picks the magic
    // items' print name over their description.
    FCString BaseText(bool printName, bool withPrefix, bool& isPlainName) const;
    FCString DecoratedText(bool printName, bool withPrefix) const;
    DMagicItemInfo* MagicRecord() const;
    void WriteIntelligentXML(QTextStream& stream, DMagicItemInfo* record) const;

    FCRef<DItemInfo> mItemInfo;
    // Of this reading only.
    QPair<QUuid, int> mUnresolved{QUuid(), 0};
    unsigned mItemFlags = 0;
    int mCount = 1;
    DCurrency mMarketCost;
};

// For sorting item arrays by print name, without and with the kind prefix.
VALTOR_CORE_EXPORT bool CompareDItemByPrintName(const FCPointer<DItem>& a, const FCPointer<DItem>& b);
VALTOR_CORE_EXPORT bool CompareDItemByPrintNameWithPrefix(const FCPointer<DItem>& a, const FCPointer<DItem>& b);
