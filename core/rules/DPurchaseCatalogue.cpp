/*
 * Lists what the rules database offers for sale, prices, weighs and sizes records, and adds or
 * removes items on the character held in mCharacter through DHandBook. The listing functions walk
 * the database's preloaded lists through RecordsOfList, while TableOffers reads a priced table
 * with SQL and keeps the result in a static DRulesKept cache. Every Buy overload ends in Carry and
 * then AddThrownCopy, so a bought throwing weapon brings a free, weightless, unbuyable thrown twin
 * flagged kThrownCopy. Sell finds that twin at the next item id and removes it with its weapon.
 */
#include "core/rules/DPurchaseCatalogue.h"

#include "core/character/DCharacter.h"
#include "core/character/DChosenItem.h"
#include "core/database/DDatabase.h"
#include "core/database/DRulesKept.h"
#include "core/odbc/Odbc.h"
#include "core/records/DArmorShieldBaseInfo.h"
#include "core/records/DCoinData.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DGoodsInfo.h"
#include "core/records/DItem.h"
#include "core/records/DItemCollection.h"
#include "core/records/DRecordRow.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHandBookHelpers.h"

#include <algorithm>

namespace {

// Range type given to the thrown copy and required of it again when Sell looks for it.
constexpr int kRangeThrown = 1;
// Info flag of a weapon record that is the thrown use of another.
constexpr unsigned kInfoThrownUse = 1;

// The records of a preloaded map, taken before any of them is looked at.
template <class T> std::vector<T*> RecordsOfList(int listType)
{
    // The walk's cursor lives in DDatabase, keyed by list type; collecting every record first
    // means nothing a caller does with the records can move it mid-walk.
    std::vector<T*> records;
    DDatabase::InitializeListOfType(listType);
    FCObject* object = nullptr;
    // Objects of other classes in the list are skipped by the dynamic_cast.
    while (DDatabase::NextObjectInList(listType, &object))
        if (auto* record = dynamic_cast<T*>(object))
            records.push_back(record);
    return records;
}

} // namespace

// ---- What can be bought ----

std::vector<DWeaponInfo*> DPurchaseCatalogue::Weapons(bool magic, bool proficientOnly) const
{
    std::vector<DWeaponInfo*> offered;
    for (DWeaponInfo* weapon : RecordsOfList<DWeaponInfo>(DDatabase::kListWeapons)) {
        // The magic flag must match exactly, so magic and mundane weapons never share a list;
        // records marked kFlagCantBuy are never offered.
        if (weapon->GetIsMagic() != magic || weapon->HasWeaponFlag(DWeaponInfo::kFlagCantBuy))
            continue;
        // Proficiency is asked twice, with the third argument true and then false; a weapon
        // passing either check is kept.
        if (proficientOnly && !DHandBook::IsCharacterProfWithWeapon(mCharacter, weapon, true, true) &&
            !DHandBook::IsCharacterProfWithWeapon(mCharacter, weapon, false, true))
            continue;
        offered.push_back(weapon);
    }
    return offered;
}

std::vector<DArmorShieldBaseInfo*> DPurchaseCatalogue::ArmorOrShields(bool armor, bool magic)
{
    std::vector<DArmorShieldBaseInfo*> offered;
    for (DArmorShieldBaseInfo* record :
         RecordsOfList<DArmorShieldBaseInfo>(armor ? DDatabase::kListArmor : DDatabase::kListShields))
        if (record->GetIsMagic() == magic)
            offered.push_back(record);
    return offered;
}

bool DPurchaseCatalogue::IsBarding(const DItemInfo* record)
{
    // Matches on the shown name, case-insensitively, and only for armour records.
    return record != nullptr && record->GetItemType() == kItemArmor &&
           DRecordRow::Shown(record->GetItemName()).startsWith(QLatin1String("Barding"), Qt::CaseInsensitive);
}

std::vector<DGoodsInfo*> DPurchaseCatalogue::Goods(int kind)
{
    std::vector<DGoodsInfo*> offered;
    for (DGoodsInfo* goods : RecordsOfList<DGoodsInfo>(DDatabase::kListGoods))
        if (goods->GetGoodsType() == kind)
            offered.push_back(goods);
    return offered;
}

QSet<int> DPurchaseCatalogue::GoodsKinds()
{
    QSet<int> kinds;
    for (DGoodsInfo* goods : RecordsOfList<DGoodsInfo>(DDatabase::kListGoods))
        kinds.insert(goods->GetGoodsType());
    // Mounts are dropped even when goods of that kind exist.
    kinds.remove(kGoodsMounts);
    return kinds;
}

std::shared_ptr<const std::vector<DPurchaseCatalogue::TableOffer>> DPurchaseCatalogue::TableOffers(int table)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    // Without a connection an empty vector is returned rather than null, so callers can always
    // dereference the result.
    if (connection == nullptr)
        return std::make_shared<const std::vector<TableOffer>>();
    // Columns 1 to 4 are Guid, Name, CoinCount and CoinType, in the order the reader below indexes
    // them; the source filter restricts rows to the loaded sets.
    const QString sql = QStringLiteral("SELECT [Guid], [Name], [CoinCount], [CoinType] FROM %1%2")
                            .arg(DDatabase::GetTableName(table), DDatabase::MakeSourceFilter(table, true, FCString()));
    // Kept while the rules are unchanged: a user going back and forth between kinds of item
    // waits for no read again.
    static DRulesKept<std::vector<TableOffer>> kept;
    // The cache is keyed by connection and SQL text; the lambda fills read only when a fresh read
    // is needed, and its return value tells the cache whether the read succeeded.
    return kept.Get(connection, sql, [connection, &sql](std::vector<TableOffer>& read) {
        try {
            const odbc::KeptStatement statement(connection, sql);
            odbc::ResultSet* rows = statement->executeQuery();
            while (rows->next()) {
                TableOffer offer;
                offer.guid = rows->getGUID(1);
                // A row without a GUID could not be bought by GUID, so it is left out.
                if (offer.guid.isNull())
                    continue;
                DCoinData cost;
                // CoinCount and CoinType, columns 3 and 4, become the cost from which both the
                // price text and the copper value come.
                cost.SetData(rows, 3, 4);
                offer.name = DRecordRow::ShownString(rows, 2);
                offer.price = DHandBook::BuildCoinString(cost.GetCoinCount(), cost.GetCoinType());
                offer.copper = cost.GetCopperCost();
                read.push_back(std::move(offer));
            }
            return true;
        } catch (const std::exception& error) {
            // Rows pushed before the exception stay in read.
            DDatabase::ReportQueryFailed(error);
            return false;
        }
    });
}

std::vector<DItem*> DPurchaseCatalogue::MagicItems(DMagicType type)
{
    std::vector<DItem*> offered;
    DItemCollection* collection = DDatabase::GetItemCollection();
    if (collection == nullptr)
        return offered;
    auto& items = collection->GetItemArray();
    for (int i = 0; i < items.GetSize(); ++i)
        if (DItem* item = items.GetAt(i); item != nullptr && item->GetIsMagicItemType(type, true))
            offered.push_back(item);
    return offered;
}

// ---- Prices ----

qint64 DPurchaseCatalogue::PurseCopper(const DCurrency& purse)
{
    // Each coin counts at ten times the one below it, widened to 64 bits before multiplying: 3 gp,
    // 2 sp and 5 cp give 325 copper.
    return qint64(purse.GetAmount(kCoinCopper)) + 10 * qint64(purse.GetAmount(kCoinSilver)) +
           100 * qint64(purse.GetAmount(kCoinGold)) + 1000 * qint64(purse.GetAmount(kCoinPlatinum));
}

bool DPurchaseCatalogue::CanPay(qint64 copper, const Terms& terms) const
{
    // Free terms, or no character at all, can always pay.
    return terms.free || mCharacter == nullptr || copper <= PurseCopper(mCharacter->GetCurrency());
}

DCurrency DPurchaseCatalogue::Price(DItemInfo* record, unsigned flags, const Terms& terms) const
{
    DCurrency price;
    DHandBook::ComputeItemCost(record, mCharacter, flags, terms.size, price, terms.humanoid);
    return price;
}

bool DPurchaseCatalogue::ItemPrice(DItem* item, const Terms& terms, DCurrency& price)
{
    DItemInfo* record = item != nullptr ? item->GetItemInfo() : nullptr;
    // Only a custom magic item is priced here; on false the price argument is left untouched.
    if (record == nullptr || !item->GetIsMagicItem() || record->GetItemType() != kItemCustomMagic)
        return false;
    // The item type check just above is what makes this static_cast correct.
    DHandBook::ComputeCustomMagicItemCost(static_cast<DCustomMagicItemInfo*>(record), terms.size, &price);
    return true;
}

float DPurchaseCatalogue::Weight(DItemInfo* record, DSizeType size)
{
    // No character is passed, so the weight depends only on record and size.
    return DHandBook::ComputeItemWeight(record, nullptr, size);
}

DSizeType DPurchaseCatalogue::ReferenceSize(const DItemInfo* record)
{
    // Under the revised rules a weapon is sized by its wielder; a record that is not a DWeaponInfo
    // falls back to its own size.
    if (record->GetItemType() == kItemWeapon && DDatabase::bUseRevisedWeaponSize)
        if (const auto* weapon = dynamic_cast<const DWeaponInfo*>(record))
            return weapon->GetWielderSize();
    return record->GetSizeType();
}

// Example: -3 becomes -2, while -1 and 0 both become 0, since the result is capped at 0.
int DPurchaseCatalogue::MasterworkCheckPenalty(int penalty) { return std::min(penalty + 1, 0); }

int DPurchaseCatalogue::CheckPenalty(const DItemInfo* record, bool masterwork)
{
    const int penalty = record->GetArmorCheckPenalty(false);
    // Magic arms take the masterwork reduction even when masterwork is false.
    return masterwork || IsMagicArms(record) ? MasterworkCheckPenalty(penalty) : penalty;
}

bool DPurchaseCatalogue::IsMagicArms(const DItemInfo* record)
{
    // The specific magic armours and shields are records of their own.
    if (const auto* armor = dynamic_cast<const DArmorShieldBaseInfo*>(record); armor != nullptr && armor->GetIsMagic())
        return true;
    const auto* custom = record != nullptr && record->GetItemType() == kItemCustomMagic
                             ? dynamic_cast<const DCustomMagicItemInfo*>(record)
                             : nullptr;
    if (custom == nullptr)
        return false;
    // Any one of an enhancement in slot 0, a total bonus, a non-enchantment cost or the specific
    // flag makes the item magic arms.
    return custom->GetEnhanceBonus(0) > 0 || custom->GetTotalBonus() > 0 || custom->GetNonEnchantmentCost() > 0 ||
           custom->HasItemFlag(DCustomMagicItemInfo::kFlagSpecific);
}

DPurchaseCatalogue::Sized DPurchaseCatalogue::AtSize(DItemInfo* record, DSizeType size)
{
    Sized sized;
    if (record == nullptr)
        return sized;
    // A custom magic item replaces this with its slot 0 enhancement, then is sized through its
    // base record.
    sized.magicBonus = record->GetMagicBonus();
    if (record->GetItemType() == kItemCustomMagic) {
        auto* custom = static_cast<DCustomMagicItemInfo*>(record);
        sized.magicBonus = custom->GetEnhanceBonus(0);
        // A custom item without a base record returns unresizable but with its magic bonus set.
        if (custom->GetItemInfo() == nullptr)
            return sized;
        record = custom->GetItemInfo();
    }
    // Records that cannot be resized or have no size leave every field but magicBonus at its
    // default.
    if (!record->CanBeResized() || record->GetSizeType() == kSizeNone)
        return sized;
    sized.resizable = true;
    sized.type = record->GetItemType();
    // A weapon is recognised by its class and reported as a weapon whatever its item type says.
    if (auto* weapon = dynamic_cast<DWeaponInfo*>(record)) {
        sized.type = kItemWeapon;
        // kSizeNone keeps the record's own damage; any other size scales it from the reference
        // size.
        sized.damage = size != kSizeNone ? DamageAtSize(weapon, size) : weapon->GetDamageValues();
    } else if (sized.type == kItemArmor || sized.type == kItemShield) {
        sized.armorBonus = record->GetArmorBonus();
        if (size != kSizeNone)
            sized.armorBonus = DHandBook::GetSizeAdjustedArmorBonus(sized.armorBonus, size);
    }
    // Goods map a requested size through SizeFor instead of showing it unchanged.
    sized.shown = size != kSizeNone ? size : ReferenceSize(record);
    if (const auto* goods = dynamic_cast<const DGoodsInfo*>(record); goods != nullptr && size != kSizeNone)
        sized.shown = goods->SizeFor(size);
    return sized;
}

DWeaponDamageValues DPurchaseCatalogue::DamageAtSize(const DWeaponInfo* weapon, DSizeType size)
{
    DWeaponDamageValues values = weapon->GetDamageValues();
    // The damage is changed from the size the weapon is made for to the requested one.
    DHandBook::GetDamageChange(weapon->GetItemGuid(), values, ReferenceSize(weapon), size);
    return values;
}

// ---- Buying and selling ----

DChosenItem* DPurchaseCatalogue::Buy(DItemType type, const QUuid& guid, unsigned flags, const Terms& terms)
{
    // The reference keeps the built record alive through the call; a row that builds no record
    // buys nothing.
    const FCRef<DItemInfo> record(DHandBook::BuildItemInfo(type, guid));
    if (record == nullptr)
        return nullptr;
    return Buy(record.get(), flags, terms);
}

DChosenItem* DPurchaseCatalogue::Buy(DItemInfo* record, unsigned flags, const Terms& terms)
{
    DChosenItem* bought =
        DHandBook::AddItemWithInfoToCharacter(mCharacter, record, flags, terms.size, terms.free, terms.humanoid);
    // Carry runs before AddThrownCopy, so the weapon's weight is counted once and the zero-weight
    // copy adds nothing.
    Carry(bought);
    AddThrownCopy(bought, flags);
    return bought;
}

DChosenItem* DPurchaseCatalogue::Buy(DItem* item, unsigned flags, const Terms& terms)
{
    // flags do not reach the copied item; they are passed on to its thrown copy only.
    DChosenItem* bought = DHandBook::AddCopyOfItemToCharacter(mCharacter, item, terms.size, terms.free);
    Carry(bought);
    AddThrownCopy(bought, flags);
    return bought;
}

void DPurchaseCatalogue::Carry(DChosenItem* bought)
{
    // What he buys he has on him, and it weighs on his load until he marks it left behind. A
    // copy may bring the flag of its source, whose weight nobody counted here yet.
    if (bought == nullptr)
        return;
    bought->RemoveItemFlag(DItem::kFlagCarried);
    DHandBook::ToggleItemCarryingStatus(mCharacter, bought, true);
}

void DPurchaseCatalogue::AddThrownCopy(DChosenItem* bought, unsigned flags)
{
    if (bought == nullptr)
        return;
    // Whether a copy is needed depends on the base record, so a custom magic weapon is judged by
    // its base weapon.
    auto* weapon = dynamic_cast<DWeaponInfo*>(bought->GetBaseItemInfo());
    if (weapon == nullptr || !weapon->GetCanBeThrown())
        return;
    const FCRef<DWeaponInfo> thrown(dynamic_cast<DWeaponInfo*>(weapon->Clone()));
    if (thrown == nullptr)
        return;
    // The thrown use weighs nothing, costs nothing and cannot be bought, so it never adds to load,
    // price or the offered weapons.
    thrown->SetRangeType(kRangeThrown);
    thrown->AddInfoFlag(kInfoThrownUse);
    thrown->SetWeight(0.0f);
    thrown->AddWeaponFlag(DWeaponInfo::kFlagCantBuy);
    DItemInfo* record = thrown.get();
    FCRef<DItemInfo> custom;
    // For a custom magic weapon the enchantment is cloned and pointed at the thrown base, so the
    // copy carries the same bonuses.
    if (bought->GetItemInfo() != nullptr && bought->GetItemInfo()->GetItemType() == kItemCustomMagic) {
        custom.reset(dynamic_cast<DItemInfo*>(bought->GetItemInfo()->Clone()));
        if (auto* magic = dynamic_cast<DCustomMagicItemInfo*>(custom.get())) {
            magic->SetItemInfo(thrown.get());
            record = magic;
        }
    }
    record->SetCost(0);
    // The copy is added at its own size, free and as humanoid, flagged kThrownCopy so IsThrownCopy
    // and Sell recognise it.
    DHandBook::AddItemWithInfoToCharacter(mCharacter, record, flags | kThrownCopy, kSizeNone, true, true);
}

void DPurchaseCatalogue::Sell(DChosenItem* item, bool free)
{
    if (mCharacter == nullptr || item == nullptr)
        return;
    // A worn item is taken off before it is removed.
    if (item->GetItemLocation() == kLocationWorn)
        DHandBook::UnEquipItem(mCharacter, item, true);
    if (item->GetBaseItemType() == kItemWeapon) {
        // The thrown copy follows its weapon in the inventory.
        DChosenItem* copy = mCharacter->GetItem(item->GetItemId() + 1);
        auto* copyBase = copy != nullptr ? dynamic_cast<DWeaponInfo*>(copy->GetBaseItemInfo()) : nullptr;
        DItemInfo* soldBase = item->GetBaseItemInfo();
        // The next item is removed only when every mark of a thrown copy holds and its GUID
        // matches the sold weapon's, so an unrelated item at that id stays; its removal is always
        // free, since it cost nothing.
        if (copy != nullptr && IsThrownCopy(copy) && copy->GetIsBaseWeapon() && copyBase != nullptr &&
            copyBase->GetRangeType() == kRangeThrown && copyBase->HasInfoFlag(kInfoThrownUse) && copyBase->GetCanBeThrown() &&
            soldBase != nullptr && copyBase->GetItemGuid() == soldBase->GetItemGuid())
            DHandBook::RemoveItem(mCharacter, copy, true, true);
    }
    DHandBook::RemoveItem(mCharacter, item, free, true);
}

void DPurchaseCatalogue::SellCoins(DCoinType type)
{
    // The coins are set to zero with no refund.
    if (mCharacter != nullptr)
        mCharacter->SetCurrencyAmount(type, 0);
}

void DPurchaseCatalogue::SellAll(bool free)
{
    if (mCharacter == nullptr)
        return;
    DHandBook::RemoveAllItems(mCharacter, free);
    // Only a monster loses its coins; a character keeps his purse and is refunded unless free.
    if (mCharacter->HasInfoFlag(DCharacter::kInfoMonster))
        mCharacter->GetCurrency().ClearAll();
}

DCurrency DPurchaseCatalogue::SaleValue() const
{
    DCurrency value;
    if (mCharacter == nullptr)
        return value;
    // Each held item counts at the market cost it stores.
    for (const FCRef<DChosenItem>& item : handbook::HeldItems(mCharacter)) {
        DCurrency price;
        item->GetMarketCost(price);
        value += price;
    }
    return value;
}

bool DPurchaseCatalogue::IsThrownCopy(const DChosenItem* item) { return item != nullptr && item->HasItemFlag(kThrownCopy); }
