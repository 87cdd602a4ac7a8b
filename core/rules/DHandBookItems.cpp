// Items, money and equipment of a character: buying, copying, resizing and taking away items
// with their price, carrying and equipping them, worn-item limits, and the item texts and
// armour values.
#include "core/character/DCharacter.h"
#include "core/character/DChosenItem.h"
#include "core/database/DDatabase.h"
#include "core/database/DSimpleInfo.h"
#include "core/documents/DTreasure.h"
#include "core/records/DArmorShieldBaseInfo.h"
#include "core/records/DCoinInfo.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DItem.h"
#include "core/records/DItemInfo.h"
#include "core/records/DMagicItemInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/records/DGoodsInfo.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHandBookHelpers.h"
#include "core/rules/DPurchaseCatalogue.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// The target of Additional Item Space taken for a kind of worn item.
QUuid ItemSpaceTarget(int kind)
{
    // All other fields of the target stay zero, so only data1 tells the kinds apart; a negative
    // kind wraps, e.g. -6 is stored as 4294967290.
    QUuid target;
    target.data1 = uint(kind);
    return target;
}

} // namespace

FCString DHandBook::BuildSizeTypeString(DSizeType size)
{
    // Empty when the database has no record for the size.
    const DSizeInfo* info = DDatabase::GetSizeInfo(size);
    return info != nullptr ? info->GetSizeName() : FCString();
}

FCString DHandBook::BuildCoinString(int amount, DCoinType type)
{
    const DCoinInfo* coin = DDatabase::GetCoinInfo(type);
    // Static, so the reference taken below stays valid when there is no coin record.
    static const QString kUnknown = QStringLiteral("Unknown");
    const QString& name = coin != nullptr ? coin->GetShortName() : kUnknown;
    // Written in one allocation, the digits straight into it: lists write this for every
    // priced row.
    char digits[16];
    // The digits are written in decimal with no terminator, and count comes from the end pointer.
    // Sixteen chars hold any int, since the longest, -2147483648, takes 11. E.g. 250 and the name
    // "gp" give count 3 and a text of 3+1+2=6 chars, "250 gp".
    const qsizetype count = std::to_chars(digits, digits + sizeof digits, amount).ptr - digits;
    // Left uninitialised because each of its chars is written below: the digits, the space, then
    // the name up to the end.
    QString text(count + 1 + name.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < count; ++i)
        *out++ = QLatin1Char(digits[i]);
    *out++ = u' ';
    std::copy(name.cbegin(), name.cend(), out);
    return FCString(std::move(text));
}

FCString DHandBook::BuildHelperInfoName(int helperTable, int id)
{
    // Empty when there is no helper record for that table and id.
    const DSimpleInfo* info = DDatabase::GetHelperInfo(helperTable, id);
    return info != nullptr ? info->GetInfoName() : FCString();
}

void DHandBook::GetArmorShieldValues(DItem* item, DArmorShieldValues& values)
{
    // Reset first, so a null item or a missing record hands back default values, not the caller's
    // old ones.
    values = DArmorShieldValues();
    if (item == nullptr)
        return;
    DItemInfo* base = item->GetBaseItemInfo();
    DItemInfo* record = item->GetItemInfo();
    if (base == nullptr || record == nullptr)
        return;
    // The armour bonus comes from the base record; the other values come from the item's own
    // record, which may be a resized or custom one.
    values.armorBonus = base->GetArmorBonus();
    // A shield's maximum is -1 when it sets none (only the tower shield does).
    if (base->GetItemType() == kItemArmor || base->GetItemType() == kItemShield)
        values.maxDex = record->GetMaxDex();
    // The check penalty depends on the masterwork flag as well as the record.
    values.checkPenalty = DPurchaseCatalogue::CheckPenalty(record, item->HasItemFlag(DItem::kFlagMasterwork));
    values.spellFailure = record->GetArcaneSpellFailure();
    values.magicBonus = item->GetMagicBonus();
    values.size = record->GetSizeType();
}

DChosenItem* DHandBook::AddItemWithInfoToCharacter(DCharacter* character, DItemInfo* record, unsigned itemFlags, DSizeType size,
                                                   bool free, bool humanoid)
{
    if (character == nullptr || record == nullptr)
        return nullptr;
    // Null when no resize is needed, and then the unsized record itself is added. The price below
    // is worked out from the unsized record plus the size, not from the resized copy.
    const FCRef<DItemInfo> resized(CreateSizeAdjustedItem(character, record, size));
    DChosenItem* item = character->AddItemWithInfo(resized != nullptr ? resized.get() : record);
    item->SetItemFlags(itemFlags);
    DCurrency price;
    // The price raises the inventory value in every case, but money is taken only when the item is
    // not free.
    ComputeItemCost(record, character, itemFlags, size, price, humanoid);
    item->SetMarketCost(price);
    character->GetInventoryValue() += price;
    if (!free)
        RemoveCharacterMoney(character, &price);
    return item;
}

DChosenItem* DHandBook::AddCopyOfItemToCharacter(DCharacter* character, DItem* source, DSizeType size, bool free)
{
    if (character == nullptr || source == nullptr)
        return nullptr;
    DChosenItem* item = character->AddCopyOfItem(source);
    if (item == nullptr)
        return nullptr;
    DItemInfo* sourceRecord = source->GetItemInfo();
    DItemInfo* base = item->GetBaseItemInfo();
    // Resizes only when a size is given, it differs from the base record's reference size, and the
    // base can be resized. Otherwise the copy keeps its record and copied cost.
    if (sourceRecord != nullptr && base != nullptr && size != kSizeNone && size != DPurchaseCatalogue::ReferenceSize(base) &&
        base->CanBeResized()) {
        if (const FCRef<DItemInfo> resized{CreateSizeAdjustedItem(character, base, size)}) {
            // For a custom magic item the resized base goes inside its custom record and the price
            // is worked out again at the new size. Other items only swap records and keep the
            // copied market cost.
            if (auto* custom = dynamic_cast<DCustomMagicItemInfo*>(item->GetItemInfo())) {
                custom->SetItemInfo(resized.get());
                DCurrency price;
                ComputeCustomMagicItemCost(dynamic_cast<DCustomMagicItemInfo*>(sourceRecord), size, &price);
                item->SetMarketCost(price);
            } else {
                item->SetItemInfo(resized.get());
            }
        }
    }
    DCurrency price;
    // Read after any resizing, so the charge matches the cost stored on the item.
    item->GetMarketCost(price);
    character->GetInventoryValue() += price;
    if (!free)
        RemoveCharacterMoney(character, &price);
    return item;
}

void DHandBook::AddChosenItemToCharacter(DCharacter* character, FCShared<DChosenItem> item, bool free)
{
    if (character == nullptr || !item)
        return;
    character->AddChosenItem(item.get());
    DCurrency price;
    item->GetMarketCost(price);
    character->GetInventoryValue() += price;
    if (!free)
        RemoveCharacterMoney(character, &price);
}

DItemInfo* DHandBook::CreateSizeAdjustedItem(DCharacter* character, DItemInfo* record, DSizeType size)
{
    // A null result means the record is used as it is. That happens with no record, no size, a
    // record that cannot be resized, or a size equal to its reference size.
    if (record == nullptr || size == kSizeNone || !record->CanBeResized())
        return nullptr;
    // Goods come in Medium or Small only.
    if (const auto* goods = dynamic_cast<const DGoodsInfo*>(record))
        size = goods->SizeFor(size);
    if (size == DPurchaseCatalogue::ReferenceSize(record))
        return nullptr;
    // The clone is marked changed and sized; the caller holds it, and the original record is never
    // altered.
    auto* copy = dynamic_cast<DItemInfo*>(record->Clone());
    if (copy == nullptr)
        return nullptr;
    copy->AddInfoFlag(DItemInfo::kInfoFlagChanged);
    AdjustItemInfoSize(character, copy, size);
    return copy;
}

void DHandBook::AdjustItemInfoSize(DCharacter* character, DItemInfo* record, DSizeType size)
{
    if (record == nullptr)
        return;
    // Worked out before any size field changes, from the original record and the target size.
    const float weight = ComputeItemWeight(record, character, size);
    // Captured before the record's size is overwritten below.
    int from = DPurchaseCatalogue::ReferenceSize(record);
    auto* weapon = record->GetItemType() == kItemWeapon ? dynamic_cast<DWeaponInfo*>(record) : nullptr;
    if (weapon != nullptr && DDatabase::bUseRevisedWeaponSize) {
        // Under the revised rules the weapon moves as many size steps as its wielder and is
        // clamped to Fine..Colossal. E.g. weapon 5, wielder 4 and new size 6 give 7.
        const qint64 resized = qint64(weapon->GetSizeType()) + size - weapon->GetWielderSize();
        weapon->SetSizeType(DSizeType(std::clamp<qint64>(resized, kSizeFine, kSizeColossal)));
        weapon->SetWielderSize(size);
        if (character != nullptr && (GetCharacterWeaponUses(character, weapon, true) & 0x100) != 0)
            weapon->RemoveWeaponFlag(DWeaponInfo::kFlagTwoHandedMultiplier);
    } else {
        record->SetSizeType(size);
    }
    int to = size;
    if (weapon != nullptr && !DDatabase::bUseRevisedWeaponSize) {
        // The damage goes by the wielder's size (a Large greatclub is a Medium wielder's); the
        // wielder grows with the item.
        const int offset = from - weapon->GetWielderSize();
        weapon->SetWielderSize(DSizeType(std::clamp(int(size) - offset, int(kSizeFine), int(kSizeColossal))));
        from -= offset;
        to -= offset;
    }
    // Set after the size changes, using the weight worked out from the unsized record.
    record->SetWeight(weight);
    if (weapon != nullptr) {
        DWeaponDamageValues values = weapon->GetDamageValues();
        // Damage dice are moved from the old size to the new one, or between wielder sizes under
        // the older rules.
        GetDamageChange(weapon->GetItemGuid(), values, DSizeType(from), DSizeType(to));
        weapon->SetDamageValues(values);
    } else if (auto* armor = dynamic_cast<DArmorShieldBaseInfo*>(record);
               armor != nullptr && (record->GetItemType() == kItemArmor || record->GetItemType() == kItemShield)) {
        // Only armour and shields scale their bonus; other records keep it.
        armor->SetArmorBonus(GetSizeAdjustedArmorBonus(armor->GetArmorBonus(), size));
    }
}

int DHandBook::GetSizeAdjustedArmorBonus(int bonus, DSizeType size)
{
    const DSizeInfo* info = DDatabase::GetSizeInfo(size);
    if (info == nullptr)
        return bonus;
    // Rounded up. E.g. a modifier of 0.5 on a bonus of 3 gives 1.5, which becomes 2. With no size
    // record the bonus is unchanged.
    return DTruncate(std::ceil(double(info->GetArmorBonusMod() * float(bonus))));
}

void DHandBook::RemoveItem(DCharacter* character, DChosenItem* item, bool free, bool update)
{
    if (character == nullptr || item == nullptr)
        return;
    // The item may leave the character's map below, which may hold its last reference.
    const FCRef<DChosenItem> held = FCRetain(item);
    DCurrency price;
    item->GetMarketCost(price);
    // Undoes the purchase: the value leaves the inventory and the price is refunded unless free.
    character->GetInventoryValue() -= price;
    if (!free)
        AddCharacterMoney(character, &price);
    // Turning carrying off takes the item's weight back out of the carried total.
    if (item->HasItemFlag(DItem::kFlagCarried))
        ToggleItemCarryingStatus(character, item, update);
    // Weapons are only taken out of weapon groups, not unequipped here; other items not at the
    // carried location are unequipped.
    if (item->GetBaseItemType() == kItemWeapon)
        character->RemoveWeaponFromAllGroups(item->GetItemId());
    else if (item->GetItemLocation() != kLocationCarried)
        UnEquipItem(character, item, update);
    // Without update the item stays in the map; RemoveAllItems relies on this and clears the whole
    // map at once afterwards.
    if (update)
        character->RemoveItem(item->GetItemId());
}

void DHandBook::RemoveAllItems(DCharacter* character, bool free)
{
    if (character == nullptr)
        return;
    {
        // A retained snapshot, so unequipping and removing cannot disturb the walk or free an item
        // mid-loop.
        for (const FCRef<DChosenItem>& item : handbook::HeldItems(character)) {
            if (item->GetItemLocation() == kLocationWorn)
                UnEquipItem(character, item.get(), true);
            RemoveItem(character, item.get(), free, false);
        }
    }
    // After the map is cleared, encumbrance and the unarmed attack are set again before change
    // listeners run.
    character->RemoveAllItems();
    ComputeAndSetCharacterEncumberance(character);
    SetupUnarmedAttack(character);
    character->HandleHasChanged();
}

void DHandBook::AddTreasureToCharacter(DCharacter* character, DTreasure* treasure)
{
    if (character == nullptr || treasure == nullptr)
        return;
    const auto& items = treasure->GetItemArray();
    // Goes through the character directly, not AddCopyOfItemToCharacter, so no money is charged
    // for treasure.
    for (int i = 0; i < items.GetSize(); ++i)
        if (DItem* item = items.GetAt(i))
            character->AddCopyOfItem(item);
    // Walks every coin type from copper upward and adds only positive amounts.
    for (int coin = kCoinCopper; coin < kCoinTypeCount; ++coin) {
        const int amount = treasure->GetCurrencyAmount(DCoinType(coin));
        if (amount > 0)
            character->AdjustCurrencyAmount(DCoinType(coin), amount);
    }
}

void DHandBook::AddCharacterMoney(DCharacter* character, DCurrency* amount)
{
    if (character != nullptr && amount != nullptr)
        character->GetCurrency() += *amount;
}

void DHandBook::RemoveCharacterMoney(DCharacter* character, DCurrency* amount)
{
    if (character == nullptr || amount == nullptr)
        return;
    character->GetCurrency() -= *amount;
    character->GetCurrency().MakePositive();
}

void DHandBook::ToggleItemCarryingStatus(DCharacter* character, DChosenItem* item, bool update)
{
    if (character == nullptr || item == nullptr || item->GetItemInfo() == nullptr)
        return;
    // The weight comes from the item's own record, which may be resized. The same weight is added
    // and taken away, so toggling twice leaves the total unchanged.
    const float weight = item->GetItemInfo()->GetWeight();
    if (item->HasItemFlag(DItem::kFlagCarried)) {
        item->RemoveItemFlag(DItem::kFlagCarried);
        character->AdjustCarriedWeight(-weight);
    } else {
        item->AddItemFlag(DItem::kFlagCarried);
        character->AdjustCarriedWeight(weight);
    }
    // Encumbrance and listeners are refreshed only on request, so batch callers can do it once.
    if (update) {
        ComputeAndSetCharacterEncumberance(character);
        character->HandleHasChanged();
    }
}

void DHandBook::EquipItem(DCharacter* character, DChosenItem* item, bool update)
{
    if (character == nullptr || item == nullptr)
        return;
    character->EquipItem(item);
    // Bonuses are applied after the character has equipped the item, and UnEquipItem takes them
    // off again the same way.
    HandleEquipBonuses(character, item, true);
    if (update) {
        // Only armour and shields affect encumbrance here.
        if (item->GetBaseItemType() == kItemArmor || item->GetBaseItemType() == kItemShield)
            ComputeAndSetCharacterEncumberance(character);
        character->HandleHasChanged();
    }
}

void DHandBook::UnEquipItem(DCharacter* character, DChosenItem* item, bool update)
{
    if (character == nullptr || item == nullptr)
        return;
    character->UnEquipItem(item);
    HandleEquipBonuses(character, item, false);
    if (update) {
        if (item->GetBaseItemType() == kItemArmor || item->GetBaseItemType() == kItemShield)
            ComputeAndSetCharacterEncumberance(character);
        character->HandleHasChanged();
    }
}

bool DHandBook::CanCharacterEquipMagicItem(DCharacter* character, DChosenItem* item)
{
    if (character == nullptr || item == nullptr)
        return false;
    const DItemType type = item->GetBaseItemType();
    if (type == kItemRing) {
        // The database's ring count, plus one with Additional Item Space for rings. E.g. a limit
        // of 2 becomes 3, so a third ring fits.
        int limit = DDatabase::mMaxRingCount;
        if (character->HasFeat(kFeatAdditionalItemSpace, QUuid(), ItemSpaceTarget(-6)))
            ++limit;
        return character->GetEquippedItemTypeCount(kItemRing) < limit;
    }
    if (type == kItemWondrous) {
        const auto* record = dynamic_cast<const DMagicItemInfo*>(item->GetItemInfo());
        // A wondrous item without a magic record has no limit.
        if (record == nullptr)
            return true;
        const DMagicSubType subType = record->GetMagicSubType();
        int limit = GetMagicItemSubTypeLimit(subType);
        // Zero or less, also the value when there is no row or the query fails, means unlimited.
        if (limit <= 0)
            return true;
        if (character->HasFeat(kFeatAdditionalItemSpace, QUuid(), ItemSpaceTarget(int(subType))))
            ++limit;
        return character->GetEquippedWondrousItemCount(subType) < limit;
    }
    // Item types other than rings and wondrous items are never limited here.
    return true;
}

int DHandBook::GetMagicItemSubTypeLimit(DMagicSubType subType)
{
    // Stays 0 when no row is read, which the caller treats as no limit.
    int limit = 0;
    handbook::FirstRow(
        QStringLiteral("SELECT [Limit] FROM %1 WHERE (Id=?)").arg(handbook::TableName(kTableTypesMagicItemSub)),
        [subType](odbc::PreparedStatement& statement) { statement.setInt(1, int(subType)); },
        [&limit](odbc::ResultSet* row) { limit = int(row->getLong(1)); });
    return limit;
}

FCString DHandBook::GetArmorBonusWithDrAsString(int armorBonus, int magicBonus)
{
    qint64 armor = armorBonus;
    qint64 reduction = 0;
    if (DDatabase::bArmorAsDR) {
        // Half goes to damage reduction, rounded down for positive bonuses and by (n+1)/2 for
        // negative ones. E.g. 5 gives DR 2 and leaves 3, while -3 gives -2 and leaves -1. The
        // 64-bit values keep the sums from wrapping.
        reduction = armor >= 0 ? armor / 2 : -((-armor + 1) / 2);
        armor -= reduction;
    }
    // The magic bonus is added after the split, so it never becomes DR. E.g. 5 and +1 give "4 (DR
    // 2/-)".
    QString text = QString::number(armor + magicBonus);
    if (reduction != 0)
        text += QStringLiteral(" (DR %1/-)").arg(reduction);
    return FCString(text);
}
