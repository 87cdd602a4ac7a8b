#pragma once

#include "core/core_export.h"
#include "core/records/DCurrency.h"
#include "core/records/DRulesTypes.h"
#include "core/records/DWeaponInfo.h"

#include <QSet>
#include <QString>
#include <QUuid>

#include <memory>
#include <vector>

class DArmorShieldBaseInfo;
class DCharacter;
class DChosenItem;
class DGoodsInfo;
class DItem;
class DItemInfo;
enum DMagicType : int;

// What a character can buy, at what price for a size, masterwork and the wearer's build, and
// buying and selling against his purse. A monster trades for free and keeps coins as items.
class VALTOR_CORE_EXPORT DPurchaseCatalogue
{
public:
    // Flag of an offer and of the item bought as masterwork.
    static constexpr unsigned kMasterwork = 1;
    // The automatic thrown copy of a bought throwing weapon, never listed or sold on its own.
    static constexpr unsigned kThrownCopy = 256;
    // Kind of goods never sold here.
    static constexpr int kGoodsMounts = 7;

    // How the buyer buys.
    struct Terms
    {
        // kSizeNone: the record's own size.
        DSizeType size = kSizeNone;
        // Armour and shields for a body that is not humanoid cost double.
        bool humanoid = true;
        // Nothing paid, nothing refunded, nothing too dear.
        bool free = false;
    };

    // A row of a rules table, bought by its GUID at the table's price.
    struct TableOffer
    {
        QUuid guid;
        QString name;
        QString price;
        int copper = 0;
    };

    // A record's values at a size.
    struct Sized
    {
        // False for a record that keeps its size: the rest is not set.
        bool resizable = false;
        // The kind of the record sized: weapon, armour, shield or another.
        DItemType type = kItemGeneric;
        DWeaponDamageValues damage;
        int armorBonus = 0;
        // The enhancement a custom magic item adds to its base record's values.
        int magicBonus = 0;
        DSizeType shown = kSizeNone;
    };

    explicit DPurchaseCatalogue(DCharacter* character) : mCharacter(character) {}

    // ---- What can be bought ----
    // Weapons of the rules (magic or mundane), those that may be bought; with proficientOnly,
    // those the character is proficient with, one- or two-handed.
    std::vector<DWeaponInfo*> Weapons(bool magic, bool proficientOnly) const;
    static std::vector<DArmorShieldBaseInfo*> ArmorOrShields(bool armor, bool magic);
    // Armour made for a mount's body (its name begins "Barding"), for a build that is not
    // humanoid.
    static bool IsBarding(const DItemInfo* record);
    static std::vector<DGoodsInfo*> Goods(int kind);
    // The kinds of goods offered: those the loaded sets have goods of, mounts aside.
    static QSet<int> GoodsKinds();
    // The rows of a priced rules table (art, gems, potions, rings, rods, staffs, wondrous
    // items) of the loaded sets, read once while the rules are unchanged. A failed read is
    // reported and gives the rows read before it.
    static std::shared_ptr<const std::vector<TableOffer>> TableOffers(int table);
    // The user's own items of a kind of magic item.
    static std::vector<DItem*> MagicItems(DMagicType type);

    // ---- Prices ----
    // The purse's worth in copper, summed in 64 bits.
    static qint64 PurseCopper(const DCurrency& purse);
    // Whether the character's purse pays copper pieces on these terms.
    bool CanPay(qint64 copper, const Terms& terms) const;
    // A record's price for the size, masterwork (flags) and build.
    DCurrency Price(DItemInfo* record, unsigned flags, const Terms& terms) const;
    // A custom magic item's price for the size; false for any other item, which sells at the
    // market cost it holds.
    static bool ItemPrice(DItem* item, const Terms& terms, DCurrency& price);
    static float Weight(DItemInfo* record, DSizeType size);
    // The size a record's price, weight and damage are given for: a weapon under the revised
    // size rules is sized by its wielder.
    static DSizeType ReferenceSize(const DItemInfo* record);
    // Masterwork lightens an armour check penalty by one, never into a bonus.
    static int MasterworkCheckPenalty(int penalty);
    // A record's armour check penalty, masterwork or not; magic armour and shields are always
    // masterwork.
    static int CheckPenalty(const DItemInfo* record, bool masterwork);
    // A specific magic armour or shield, or a custom magic armour, shield or weapon with an
    // enhancement, a special ability or a name of its own: all are masterwork.
    static bool IsMagicArms(const DItemInfo* record);
    // The damage, armour bonus and size a record has at a size; a custom magic item's are
    // those of its base record.
    static Sized AtSize(DItemInfo* record, DSizeType size);
    // A weapon's damage at a size, from the size it is made for.
    static DWeaponDamageValues DamageAtSize(const DWeaponInfo* weapon, DSizeType size);

    // ---- Buying and selling ----
    // The rules record of a table row, a record, or a copy of an item, bought and paid for on
    // the terms; a throwing weapon brings its thrown copy. Null when nothing was bought.
    DChosenItem* Buy(DItemType type, const QUuid& guid, unsigned flags, const Terms& terms);
    DChosenItem* Buy(DItemInfo* record, unsigned flags, const Terms& terms);
    DChosenItem* Buy(DItem* item, unsigned flags, const Terms& terms);
    // Sells an item at its market cost (refunded unless free), taken off first, with its
    // thrown copy.
    void Sell(DChosenItem* item, bool free);
    // A monster's coins of a kind, taken away.
    void SellCoins(DCoinType type);
    // Everything sold; a monster loses its coins too.
    void SellAll(bool free);
    // What SellAll brings back unless it is free: every item's market cost.
    DCurrency SaleValue() const;
    static bool IsThrownCopy(const DChosenItem* item);

private:
    void Carry(DChosenItem* bought);
    void AddThrownCopy(DChosenItem* bought, unsigned flags);

    DCharacter* mCharacter;
};
