/*
 * Wraps one item record together with this item's flags, count and market cost. It answers kind,
 * magic, cost and text queries by testing the record's kind and casting the record to the matching
 * record class. Kind tests go through GetItemType, which falls back to kItemGeneric when there is
 * no record. Custom magic items are asked for their base record for inventory grouping and XML
 * output. Texts are built in layers: BaseText picks the record's own text, DecoratedText adds
 * size, masterwork and count, and the print description appends the sub items. writeXML emits one
 * "item" element, with nested intelligence and curse sections for magic records.
 */
#include "core/records/DItem.h"

#include "core/character/DChosenLanguage.h"
#include "core/database/DDatabase.h"
#include "core/database/DSimpleInfo.h"
#include "core/documents/DXMLWriter.h"
#include "System/FCArchive.h"
#include "core/records/DAlignmentInfo.h"
#include "core/records/DCoinInfo.h"
#include "core/records/DCoinItemInfo.h"
#include "core/records/DCursedData.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DRecordRow.h"
#include "core/records/DIntelligentData.h"
#include "core/records/DScrollInfo.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/records/DWondrousInfo.h"
#include "core/rules/DHandBook.h"
#include "System/UIListItems.h"

#include <QTextStream>

FC_IMPLEMENT_DYNAMIC(DItem, "FCObject", nullptr)

namespace {

// Magic kinds are the enum range kItemMagic through kItemWondrous, plus kItemCustomMagic, which is
// tested separately.
bool IsMagicKind(DItemType type) { return (type >= kItemMagic && type <= kItemWondrous) || type == kItemCustomMagic; }

// The name of an id's row of a lookup table; false when there is none.
bool ItemLookupName(int table, int id, FCString& name)
{
    DSimpleInfo row;
    if (!DDatabase::GetInfo(table, id, &row))
        return false;
    name = row.GetInfoName();
    return true;
}

// The type text of the "item" element by kind, 3 to 15.
const char* TypeText(int kind)
{
    // Indexed by kind minus kItemGoods, so the entries must keep the enum's order from goods to
    // gem; the second entry answers kItemGoods + 1.
    static const char* const kTexts[] = {"Goods", "Magic",    "Potion", "Ring",    "Rod", "Scroll", "Staff",
                                         "Wand",  "Wondrous", "Coins",  "Generic", "Art", "Gem"};
    if (kind >= kItemGoods && kind <= kItemGem)
        return kTexts[kind - kItemGoods];
    // Any kind outside goods through gem gets the placeholder text.
    return "???";
}

} // namespace

DItem::DItem(const DItem& other)
    : FCObject(other), mItemFlags(other.mItemFlags), mCount(other.mCount), mMarketCost(other.mMarketCost)
{
    if (other.mItemInfo == nullptr)
        return;
    // A record the rules database holds stays shared; anything else belongs to its item.
    if (other.mItemInfo->IsCoreItem() && !other.mItemInfo->HasInfoFlag(DItemInfo::kInfoFlagChanged)) {
        // A core record flagged kInfoFlagChanged is cloned instead of shared, so edits made
        // through one copy never reach the other.
        mItemInfo = FCRetain(other.mItemInfo.get());
    } else {
        mItemInfo.reset(static_cast<DItemInfo*>(other.mItemInfo->Clone()));
    }
}

DItem::~DItem() = default;

FCObject* DItem::Clone() const { return new DItem(*this); }

void DItem::Serialize(FCArchive& archive)
{
    // Loading reads flags, count, cost and record in exactly the order storing writes them;
    // changing one side alone shifts every later field.
    if (archive.IsStoring()) {
        archive << mItemFlags << mCount;
        mMarketCost.Serialize(archive);
        DItemInfo::SmartWriteInfo(mItemInfo.get(), archive);
        return;
    }
    archive >> mItemFlags >> mCount;
    mMarketCost.Serialize(archive);
    // SmartReadInfo's reference is the item's own.
    mUnresolved = qMakePair(QUuid(), 0);
    // When the archive has already failed, no record is read and the item is left with none.
    mItemInfo.reset(archive.IsOk() ? DItemInfo::SmartReadInfo(archive, &mUnresolved) : nullptr);
}

void DItem::ClearAll()
{
    // Goes through SetItemInfo so the old record is released like any other replacement.
    SetItemInfo(nullptr);
    mItemFlags = 0;
    mCount = 1;
    mMarketCost.ClearAll();
}

void DItem::SetItemInfo(DItemInfo* info) { mItemInfo = FCRetain(info); }

void DItem::GetMarketCost(DCurrency& out) const
{
    if (GetIsCursedItemWithNoCost()) {
        out.ClearAll();
        return;
    }
    out = mMarketCost;
}

void DItem::SetMarketCost(int amount, DCoinType type)
{
    // Clearing first leaves only the given coin type; e.g. setting 5 gold on a cost of 3 silver
    // gives 5 gold, not 5 gold and 3 silver.
    mMarketCost.ClearAll();
    mMarketCost.SetAmount(type, amount);
}

// Adds to that coin type's amount and leaves the other types as they are.
void DItem::AddMarketCost(int amount, DCoinType type) { mMarketCost.AdjustAmount(type, amount); }

void DItem::AddMarketCost(const DCoinData& cost) { mMarketCost.AdjustAmount(cost.GetCoinType(), cost.GetCoinCount()); }

void DItem::AddMarketCost(const DCurrency& cost)
{
    // Walks every coin type from copper up to kCoinTypeCount and adds each amount separately, so
    // mixed coins are kept and not converted.
    for (int type = kCoinCopper; type < kCoinTypeCount; ++type)
        mMarketCost.AdjustAmount(DCoinType(type), cost.GetAmount(DCoinType(type)));
}

void DItem::GetPrimaryCostCoinData(DCoinData& out) const { mMarketCost.GetPrimaryCoinData(out); }

bool DItem::CostsLessThan(const DCurrency& other) const
{
    DCurrency cost;
    GetMarketCost(cost);
    // Comparing in copper lets different coin mixes be compared. The cursed-no-cost rule applies
    // through GetMarketCost, so such an item compares as 0.
    return cost.GetCopperCost() <= other.GetCopperCost();
}

DItemType DItem::GetItemType() const { return mItemInfo != nullptr ? mItemInfo->GetItemType() : kItemGeneric; }

DItemInfo* DItem::GetBaseItemInfo() const
{
    if (mItemInfo == nullptr)
        return nullptr;
    // A custom magic record wraps a base record; asking the record for it keeps the item unaware
    // of the wrapper's class.
    if (mItemInfo->GetItemType() == kItemCustomMagic)
        return mItemInfo->GetBaseItemInfo();
    return mItemInfo.get();
}

DItemType DItem::GetBaseItemType() const
{
    if (mItemInfo == nullptr)
        return kItemGeneric;
    const DItemType type = mItemInfo->GetItemType();
    // A custom magic item without a base record reports kItemCustomMagic itself.
    if (type == kItemCustomMagic)
        if (const DItemInfo* base = mItemInfo->GetBaseItemInfo())
            return base->GetItemType();
    return type;
}

bool DItem::GetIsBaseWeapon() const { return GetBaseItemType() == kItemWeapon; }

bool DItem::GetIsBaseArmorOrShield() const
{
    const DItemType type = GetBaseItemType();
    return type == kItemArmor || type == kItemShield;
}

bool DItem::GetIsBaseMagic() const
{
    const DItemType type = GetItemType();
    // Custom magic items fall outside this range, which is what separates this test from
    // GetIsMagicItem.
    return mItemInfo != nullptr && type >= kItemMagic && type <= kItemWondrous;
}

bool DItem::GetIsMagicItem() const { return mItemInfo != nullptr && IsMagicKind(GetItemType()); }

// The kind test runs before the cast. A record of a magic kind that is not a DMagicItemInfo still
// yields null.
DMagicItemInfo* DItem::MagicRecord() const { return GetIsMagicItem() ? dynamic_cast<DMagicItemInfo*>(mItemInfo.get()) : nullptr; }

DMagicType DItem::GetMagicItemType(bool asCustom) const
{
    const DMagicItemInfo* record = MagicRecord();
    if (record == nullptr)
        return kMagicNone;
    const DMagicType type = record->GetMagicType();
    // A single fixed offset maps weapon through shield onto the custom kinds in the same order;
    // e.g. the kind one after kMagicWeapon becomes the kind one after kMagicCustomWeapon.
    if (asCustom && type >= kMagicWeapon && type <= kMagicShield)
        return DMagicType(type + (kMagicCustomWeapon - kMagicWeapon));
    return type;
}

bool DItem::GetIsMagicItemType(DMagicType type, bool asCustom) const { return GetMagicItemType(asCustom) == type; }

bool DItem::GetIsIntelligentItem() const
{
    const DMagicItemInfo* record = MagicRecord();
    return record != nullptr && record->GetIntelligentData() != nullptr;
}

bool DItem::GetIsCursedItem() const
{
    const DMagicItemInfo* record = MagicRecord();
    return record != nullptr && record->GetCursedData() != nullptr;
}

bool DItem::GetIsCursedItemWithNoCost() const
{
    if (!GetIsCursedItem())
        return false;
    // A custom magic item is free only when its first enhancement bonus is not negative: a bonus
    // of -1 keeps its cost, while 0 or +2 makes it free. Every other cursed record is free.
    if (const auto* custom = dynamic_cast<const DCustomMagicItemInfo*>(mItemInfo.get()))
        return custom->GetEnhanceBonus(0) >= 0;
    return true;
}

int DItem::GetMagicBonus() const
{
    switch (GetItemType()) {
    case kItemWeapon:
    case kItemArmor:
    // These kinds only come from a record, since GetItemType gives kItemGeneric without one, so
    // mItemInfo is not null here.
    case kItemShield: return mItemInfo->GetMagicBonus();
    case kItemCustomMagic:
        if (const auto* custom = dynamic_cast<const DCustomMagicItemInfo*>(mItemInfo.get()))
            return custom->GetEnhanceBonus(0);
        return 0;
    default: return 0;
    }
}

bool DItem::HasSpecialAbility(int abilityType) const
{
    // The kind test short-circuits, so a null record is never dereferenced.
    return GetItemType() == kItemCustomMagic && mItemInfo->HasSpecialAbility(abilityType);
}

DInventoryGroupType DItem::GetInventoryGroupType() const
{
    // Uses the base kind, so a custom magic weapon lists under weapons. Every other kind,
    // including an item with no record, lists as magic.
    switch (GetBaseItemType()) {
    case kItemWeapon: return kInventoryWeapons;
    case kItemArmor:
    case kItemShield: return kInventoryArmor;
    case kItemGoods: return kInventoryGoods;
    case kItemArt: return kInventoryArt;
    case kItemGem: return kInventoryGems;
    default: return kInventoryMagic;
    }
}

DTreasureGroupType DItem::GetTreasureGroupType() const
{
    if (mItemInfo == nullptr)
        return kTreasureNone;
    const DItemType type = GetItemType();
    // Relies on weapon through goods being consecutive in the enum. Unlike the inventory grouping,
    // this uses the item's own kind, so custom magic items count as magic treasure.
    if (type >= kItemWeapon && type <= kItemGoods)
        return kTreasureMundane;
    if (IsMagicKind(type))
        return kTreasureMagic;
    switch (type) {
    case kItemCoins: return kTreasureCoins;
    case kItemArt: return kTreasureArt;
    case kItemGem: return kTreasureGems;
    default: return kTreasureNone;
    }
}

FCString DItem::BaseText(bool printName, bool withPrefix, bool& isPlainName) const
{
    // Reset first so every early return reports a name that is not plain.
    isPlainName = false;
    if (mItemInfo == nullptr)
        return FCString();
    const DItemType type = GetItemType();
    if (IsMagicKind(type)) {
        // printName picks GetPrintName, otherwise GetDescription. A magic kind whose record is not
        // a DMagicItemInfo gives an empty text.
        if (const DMagicItemInfo* magic = dynamic_cast<const DMagicItemInfo*>(mItemInfo.get()))
            return printName ? magic->GetPrintName(withPrefix) : magic->GetDescription(withPrefix);
        return FCString();
    }
    if (type == kItemCoins)
        if (const auto* coins = dynamic_cast<const DCoinItemInfo*>(mItemInfo.get()))
            return coins->GetDescription();
    // Only this path yields a plain record name, which lets DecoratedText add Masterwork to
    // mundane items but not to magic items or coin descriptions.
    isPlainName = true;
    return mItemInfo->GetItemName();
}

FCString DItem::DecoratedText(bool printName, bool withPrefix) const
{
    bool isPlainName = false;
    QString text = BaseText(printName, withPrefix, isPlainName);
    // A resized item names its record's size in brackets, but only when the size table has that
    // row.
    if (mItemInfo != nullptr && HasItemFlag(kFlagResized)) {
        DSizeInfo size;
        if (DDatabase::GetInfo(kTableInfoSize, int(mItemInfo->GetSizeType()), &size))
            text += QStringLiteral(" (%1)").arg(size.GetSizeName());
    }
    if (isPlainName && HasItemFlag(kFlagMasterwork))
        text += QStringLiteral(", Masterwork");
    // E.g. a plain masterwork item with count 3 ends in ", Masterwork (3)". A count of 1 or less
    // adds nothing.
    if (mCount > 1)
        text += QStringLiteral(" (%1)").arg(mCount);
    return FCString(DRecordRow::Shown(text));
}

FCString DItem::GetItemDescription() const { return DecoratedText(false, true); }

void DItem::GetItemPrintName(FCString& out, bool withPrefix) const { out = DecoratedText(true, withPrefix); }

void DItem::GetItemPrintDescription(FCString& out, bool withPrefix) const
{
    GetItemPrintName(out, withPrefix);
    const int count = GetSubItemCount();
    if (count <= 0)
        return;
    const DItemType type = GetItemType();
    // Only wondrous and custom magic items put ": " between the name and the sub items; a scroll's
    // spells follow its name directly.
    if (type == kItemWondrous || type == kItemCustomMagic)
        out += QStringLiteral(": ");
    QStringList parts;
    // Each sub item passes through DRecordRow::Shown, as the name did, and then all are joined
    // with ", ".
    for (int i = 0; i < count; ++i)
        parts.append(DRecordRow::Shown(GetSubItemDescription(i)));
    out += parts.join(QStringLiteral(", "));
}

int DItem::GetSubItemCount() const
{
    // Each kind's count comes from its own record class; a record whose class does not match its
    // kind counts as 0.
    switch (GetItemType()) {
    case kItemScroll:
        if (const auto* scroll = dynamic_cast<const DScrollInfo*>(mItemInfo.get()))
            return scroll->GetSubItemCount();
        return 0;
    case kItemWondrous:
        if (const auto* wondrous = dynamic_cast<const DWondrousInfo*>(mItemInfo.get()))
            return wondrous->GetSubItemCount();
        return 0;
    case kItemCustomMagic:
        if (const auto* custom = dynamic_cast<const DCustomMagicItemInfo*>(mItemInfo.get()))
            return custom->GetSubItemCount();
        return 0;
    default: return 0;
    }
}

FCString DItem::GetSubItemDescription(int index) const
{
    // Must cover the same kinds as GetSubItemCount, because callers loop up to that count. An
    // unmatched kind or record gives an empty text.
    switch (GetItemType()) {
    case kItemScroll:
        if (const auto* scroll = dynamic_cast<const DScrollInfo*>(mItemInfo.get()))
            return scroll->GetSubItemDescription(index);
        break;
    case kItemWondrous:
        if (const auto* wondrous = dynamic_cast<const DWondrousInfo*>(mItemInfo.get()))
            return wondrous->GetSubItemDescription(index);
        break;
    case kItemCustomMagic:
        if (const auto* custom = dynamic_cast<const DCustomMagicItemInfo*>(mItemInfo.get()))
            return custom->GetSubItemDescription(index);
        break;
    default: break;
    }
    return FCString();
}

FCString DItem::GetCostDescription() const
{
    // For a cursed item worth nothing, the placeholder replaces the amounts.
    if (GetIsCursedItemWithNoCost())
        return FCString("---");
    QStringList parts;
    // Coins run from platinum down to copper by enum order and zero amounts are skipped; e.g. 5
    // gold and 3 silver give two parts joined by a space.
    for (int type = kCoinPlatinum; type >= kCoinCopper; --type) {
        const int amount = mMarketCost.GetAmount(DCoinType(type));
        if (amount > 0)
            parts.append(DHandBook::BuildCoinString(amount, DCoinType(type)));
    }
    if (parts.isEmpty())
        return DHandBook::BuildCoinString(0, kCoinGold);
    return FCString(parts.join(QLatin1Char(' ')));
}

FCString DItem::GetWeightDescription() const
{
    if (mItemInfo == nullptr)
        return FCString();
    // Uses at most 6 significant digits: 2.5 gives "2.5 lb." and 10 gives "10 lb.".
    return FCString(QString::number(double(mItemInfo->GetWeight()), 'g', 6) + QStringLiteral(" lb."));
}

FCString DItem::GetSizeDescription() const
{
    // A record without a size gives no text rather than a size name.
    if (mItemInfo == nullptr || mItemInfo->GetSizeType() == kSizeNone)
        return FCString();
    return DHandBook::BuildSizeTypeString(mItemInfo->GetSizeType());
}

void DItem::AddSubItems(QTreeWidgetItem* parent, bool open) const
{
    if (parent == nullptr)
        return;
    const int count = GetSubItemCount();
    for (int i = 0; i < count; ++i) {
        // Adds one row per sub item, using the same text as the print description.
        auto* row = new UIListViewItem(parent);
        row->setText(0, DRecordRow::Shown(GetSubItemDescription(i)));
        parent->setExpanded(open);
    }
}

void DItem::AddMagicSubItems(QTreeWidgetItem* parent, bool open) const
{
    const DMagicItemInfo* record = MagicRecord();
    if (parent == nullptr || record == nullptr)
        return;
    // The mind row gets the record's ego. Parent is expanded only when a row was added.
    if (const DIntelligentData* intelligence = record->GetIntelligentData()) {
        intelligence->AddSubItem(parent, record->GetEgo());
        parent->setExpanded(open);
    }
    if (const DCursedData* curse = record->GetCursedData()) {
        // The curse row gets a child row for its description.
        UIListViewItem* row = curse->AddSubItem(parent);
        curse->AddSubItemForDescription(row);
        parent->setExpanded(open);
    }
}

void DItem::writeXML(QTextStream& stream) const
{
    FCString name;
    GetItemPrintDescription(name, false);
    const DItemType itemType = GetItemType();
    // A custom magic item is written by its base kind, so a magic weapon keeps its damage and
    // magic armour keeps its armour values. Without a base record the kind stays custom magic and
    // takes the default branch.
    const int kind = itemType == kItemCustomMagic ? GetBaseItemType() : itemType;
    const char* type = "???";

    switch (kind) {
    case kItemWeapon: {
        // Weapon values come from the base record, because a custom magic record wraps it.
        const auto* weapon = dynamic_cast<const DWeaponInfo*>(GetBaseItemInfo());
        // Weapons that cannot be bought (natural attacks, spikes) are no items of their own.
        if (weapon == nullptr || weapon->HasWeaponFlag(DWeaponInfo::kFlagCantBuy))
            return;
        startXMLElement(stream, "item");
        writeXMLElement(stream, "name", name);
        writeXMLElement(stream, "damage", DHandBook::BuildWeaponDamageString(weapon->GetDamageValues(), true, 0));
        writeXMLElement(stream, "damage-type", DHandBook::BuildHelperInfoName(5, weapon->GetDamageType()));
        writeXMLElement(stream, "size", DHandBook::BuildSizeTypeString(weapon->GetSizeType()));
        type = "Weapon";
        break;
    }
    case kItemArmor:
    case kItemShield: {
        DArmorShieldValues values;
        // GetArmorShieldValues takes a non-const item, hence the const_cast. It fills the values
        // for both armour and shields.
        DHandBook::GetArmorShieldValues(const_cast<DItem*>(this), values);
        startXMLElement(stream, "item");
        writeXMLElement(stream, "name", name);
        if (kind == kItemArmor)
            writeXMLElement(stream, "size", GetSizeDescription());
        // Armour bonus and magic bonus are written as one signed total; e.g. 5 and 2 give "+7".
        writeXMLElement(stream, "bonus", FCString::numberWithSign(values.armorBonus + values.magicBonus));
        // Armour always writes max-dex; a shield writes it only when the value is 0 or more.
        if (kind == kItemArmor || values.maxDex >= 0)
            writeXMLElement(stream, "max-dex", values.maxDex);
        writeXMLElement(stream, "check-penalty", values.checkPenalty);
        writeXMLElement(stream, "spell-failure", values.spellFailure);
        if (kind == kItemArmor)
            writeXMLElement(stream, "speed", values.speed);
        type = kind == kItemArmor ? "Armor" : "Shield";
        break;
    }
    default:
        startXMLElement(stream, "item");
        writeXMLElement(stream, "name", name);
        type = TypeText(kind);
        break;
    }

    writeXMLElement(stream, "type", type);
    writeXMLElement(stream, "carried", xmlBoolText(HasItemFlag(kFlagCarried)));
    // The stored amounts, also for a cursed item that is worth nothing.
    DCoinType coinType = kCoinGold;
    // coinType starts as gold and is handed to GetCostAsFloat. The coin row of that type supplies
    // the short name, with "gp" when no row is found.
    const float value = mMarketCost.GetCostAsFloat(coinType);
    const DCoinInfo* coin = DDatabase::GetCoinInfo(coinType);
    writeXMLNameValue(stream, "cost", coin != nullptr ? QString(coin->GetShortName()) : QStringLiteral("gp"),
                      QString::number(double(value), 'g', 6));
    writeXMLElement(stream, "weight", GetWeightDescription());

    // A magic record may add a mind section and a curse section, in that order, before the item
    // element closes.
    if (DMagicItemInfo* record = MagicRecord()) {
        if (record->GetIntelligentData() != nullptr)
            WriteIntelligentXML(stream, record);
        if (const DCursedData* curse = record->GetCursedData()) {
            startXMLElement(stream, "cursed");
            writeXMLElement(stream, "description", curse->GetDescription(false, true));
            endXMLElement(stream, "cursed");
        }
    }
    endXMLElement(stream, "item");
}

void DItem::WriteIntelligentXML(QTextStream& stream, DMagicItemInfo* record) const
{
    // This is called only when the record's intelligent data is set, so mind is not null here.
    DIntelligentData* mind = record->GetIntelligentData();
    startXMLElement(stream, "intelligent");
    // The alignment element is left out when the id has no alignment row.
    if (const DAlignmentInfo* alignment = DDatabase::GetAlignmentInfo(mind->GetAlignmentId()))
        writeXMLElement(stream, "alignment", alignment->GetAlignmentName());

    startXMLElement(stream, "abilities");
    struct Ability
    {
        DAbilityStatType type;
        const char* name;
        const char* abbreviation;
    };
    // Each of the three mental scores gets its base and its modifier, in this order.
    static const Ability kAbilities[] = {
        {kAbilityIntelligence, "Intelligence", "Int"}, {kAbilityWisdom, "Wisdom", "Wis"}, {kAbilityCharisma, "Charisma", "Cha"}};
    for (const Ability& ability : kAbilities) {
        const int score = mind->GetAbilityStat(ability.type);
        startXMLElement(stream, "ability");
        writeXMLElement(stream, "name", ability.name);
        writeXMLElement(stream, "abbr", ability.abbreviation);
        writeXMLElement(stream, "base", score);
        writeXMLElement(stream, "mod", FCString::numberWithSign(DHandBook::GetAbilityModifier(score)));
        endXMLElement(stream, "ability");
    }
    // Ego is written as a fourth ability with a fixed modifier of 0, so readers find it among the
    // other abilities.
    startXMLElement(stream, "ability");
    writeXMLElement(stream, "name", "Ego");
    writeXMLElement(stream, "abbr", "Ego");
    writeXMLElement(stream, "base", mind->GetEgo());
    writeXMLElement(stream, "mod", 0);
    endXMLElement(stream, "ability");
    endXMLElement(stream, "abilities");

    const FCArray<int>& communication = mind->GetCommunicationArray();
    if (communication.GetSize() > 0) {
        QStringList names;
        for (int i = 0; i < communication.GetSize(); ++i) {
            FCString text;
            // Ids with no row in the lookup table are skipped, so the list can be shorter than the
            // array or even empty.
            if (ItemLookupName(kTableTypesIntelligentCommunication, communication.GetAt(i), text))
                names.append(text);
        }
        writeXMLElement(stream, "communication", names.join(QStringLiteral(", ")));
    }
    if (mind->GetLanguageMap().GetSize() > 0) {
        QStringList names;
        FCObject* object = nullptr;
        // NextLanguageObject starts from a null object and is called until it returns false. The
        // cast relies on every language map value being a DChosenLanguage.
        while (mind->NextLanguageObject(&object))
            names.append(static_cast<DChosenLanguage*>(object)->GetLanguageDescription());
        writeXMLElement(stream, "languages", names.join(QStringLiteral(", ")));
    }
    writeXMLElement(stream, "read-languages", xmlBoolText(mind->GetCanReadLanguages()));
    writeXMLElement(stream, "read-magic", xmlBoolText(mind->GetCanReadMagic()));

    // A negative purpose id means the item has no purpose, and then no purpose powers are written
    // either.
    if (mind->GetPurposeId() >= 0) {
        FCString purpose;
        if (ItemLookupName(kTableTypesIntelligentItemPurposes, mind->GetPurposeId(), purpose))
            writeXMLElement(stream, "special-purpose", purpose);
        const FCArray<int>& powers = mind->GetPurposePowerArray();
        if (powers.GetSize() > 0) {
            startXMLElement(stream, "purpose-powers");
            for (int i = 0; i < powers.GetSize(); ++i) {
                FCString power;
                if (ItemLookupName(kTableTypesIntelligentItemSpecialPurposePowers, powers.GetAt(i), power))
                    writeXMLElement(stream, "purpose-power", power);
            }
            endXMLElement(stream, "purpose-powers");
        }
    }
    DIntelligentData::PowerArray& powers = mind->GetPowerArray();
    if (powers.GetSize() > 0) {
        startXMLElement(stream, "extraordinary-powers");
        // Null entries are skipped. A power with no lookup row writes an empty element.
        for (int i = 0; i < powers.GetSize(); ++i)
            if (const DIntelligentPower* power = powers.GetAt(i))
                writeXMLElement(stream, "extraordinary-power", power->GetDescription());
        endXMLElement(stream, "extraordinary-powers");
    }
    const FCArray<int>& abilities = mind->GetAbilityArray();
    if (abilities.GetSize() > 0) {
        startXMLElement(stream, "primary-abilities");
        // Unmatched ids are skipped, but the wrapper element is still written whenever the array
        // is not empty.
        for (int i = 0; i < abilities.GetSize(); ++i) {
            FCString ability;
            if (ItemLookupName(kTableTypesIntelligentItemAbilities, abilities.GetAt(i), ability))
                writeXMLElement(stream, "primary-ability", ability);
        }
        endXMLElement(stream, "primary-abilities");
    }
    endXMLElement(stream, "intelligent");
}

bool CompareDItemByPrintName(const FCPointer<DItem>& a, const FCPointer<DItem>& b)
{
    // A null on either side is never less, so null items sort as equal to every item.
    if (a.Get() == nullptr || b.Get() == nullptr)
        return false;
    FCString first;
    FCString second;
    a.Get()->GetItemPrintName(first, false);
    b.Get()->GetItemPrintName(second, false);
    // The comparison is case-sensitive, so upper-case names sort before lower-case names with the
    // same letters.
    return QString::compare(first, second, Qt::CaseSensitive) < 0;
}

bool CompareDItemByPrintNameWithPrefix(const FCPointer<DItem>& a, const FCPointer<DItem>& b)
{
    if (a.Get() == nullptr || b.Get() == nullptr)
        return false;
    FCString first;
    FCString second;
    // Same ordering as above, with the kind prefix included in both names.
    a.Get()->GetItemPrintName(first, true);
    b.Get()->GetItemPrintName(second, true);
    return QString::compare(first, second, Qt::CaseSensitive) < 0;
}
