// The last step of a random magic item: it may be intelligent or, if not, cursed.
#include "core/documents/DTreasureGenerator.h"

#include "core/character/DChosenLanguage.h"
#include "core/character/DDieData.h"
#include "core/character/DDieRoller.h"
#include "core/database/DDatabase.h"
#include "core/documents/DTreasureQuery.h"
#include "core/odbc/ResultSet.h"
#include "core/records/DArmorInfo.h"
#include "core/records/DCoinData.h"
#include "core/records/DCursedData.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DIntelligentData.h"
#include "core/records/DIntelligentPower.h"
#include "core/records/DItem.h"
#include "core/records/DOffenseInfo.h"
#include "core/records/DPotionInfo.h"
#include "core/records/DRingInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DShieldInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/records/DWondrousInfo.h"
#include "core/rules/DHandBook.h"

#include <algorithm>

using DTreasureQuery::FirstRow;
using DTreasureQuery::Guid;
using DTreasureQuery::Int;
using DTreasureQuery::Name;
using DTreasureQuery::Run;

namespace {

// The intermittent working that depends on a situation.
constexpr int kIntermittentDependent = 2;
// Extraordinary powers of this frequency are held once: drawing one again draws anew.
constexpr int kPowerFrequencyHeldOnce = 2;

// The special column of the primary ability and power tables.
constexpr int kSpecialRollTwice = 2;
// An ability row with this special spends its ability draw on one extra power draw instead.
constexpr int kSpecialExtraPower = 3;
// A power row with this special grants one more power draw and marks the item for a purpose; any
// number of such rows still yield a single purpose.
constexpr int kSpecialPurpose = 4;

// A specific cursed potion or ring: priced by the rules of its kind, of the lowest quality.
DMagicItemInfo* PricedByRules(DMagicItemInfo* made, DMagicType kind, DCoinData& price)
{
    // The price is taken from the record as the caller built it, before its magic type and quality
    // are set; the record is returned so the caller can adopt it into its owning reference in one
    // step.
    DHandBook::ComputeMagicItemCost(made, &price);
    made->SetMagicType(kind);
    made->SetMagicQuality(kMagicQualityMinor);
    return made;
}

// The record whose chances count: a custom magic item's base record.
DItemInfo* ChanceRecord(DItem* item)
{
    // A null item or record gives null here, which both chance getters turn into a chance of 0.
    DItemInfo* record = item != nullptr ? item->GetItemInfo() : nullptr;
    // Only one level is resolved: a custom item's chance is looked up by its base record's type,
    // so a custom weapon counts as a weapon.
    if (record != nullptr && record->GetItemType() == kItemCustomMagic)
        record = record->GetBaseItemInfo();
    return record;
}

// The Name of a lookup row among the loaded source sets; false when there is none.
bool LookupName(int table, int id, FCString& name)
{
    // The source filter is appended after the Id test, so only rows of loaded source sets match;
    // name is written only inside the row callback, so it keeps its old value when nothing
    // matches.
    return FirstRow(QStringLiteral("SELECT Name FROM %1 WHERE (Id=?)%2")
                        .arg(Name(table), DDatabase::MakeSourceFilter(table, false, FCString())),
                    {id}, [&name](odbc::ResultSet* row) { name = row->getString(QStringLiteral("Name")); });
}

} // namespace

bool DTreasureGenerator::ShouldItemBeIntelligent(DItem* item)
{
    Run run;
    // No item or no record means no intelligence, and no die is rolled.
    if (item == nullptr || item->GetItemInfo() == nullptr)
        return false;
    const int chance = GetChanceOfIntelligence(ChanceRecord(item));
    // A d100 at or under the chance succeeds: with a chance of 15, a roll of 15 makes the item
    // intelligent and 16 does not.
    return DDieRoller::RollDie(100) <= chance;
}

int DTreasureGenerator::GetChanceOfIntelligence(DItemInfo* record)
{
    Run run;
    if (record == nullptr)
        return 0;
    const DItemType type = record->GetItemType();
    // Only weapons use a SubId, their range type, so ranged and melee weapons can have separate
    // chances; every other type looks up SubId 0.
    int sub = 0;
    if (type == kItemWeapon)
        if (const auto* offense = dynamic_cast<const DOffenseInfo*>(record))
            sub = offense->GetRangeType();
    int chance = 0;
    // With no matching row the chance stays 0, so no roll of 1 or more succeeds.
    FirstRow(QStringLiteral("SELECT * FROM %1 WHERE (Id=?) AND (SubId=?)").arg(Name(kTableTextRFB228ItemRandomlyIntelligent)),
             {int(type), sub}, [&chance](odbc::ResultSet* row) { chance = Int(row, "Chance"); });
    return chance;
}

DIntelligentData* DTreasureGenerator::GenerateIntelligentData()
{
    Run run;
    // The d4 selects which ability takes the high, medium and low score; the scores themselves
    // come from the item table below.
    const int scoresRow = DDieRoller::RollDie(4);
    int high = -1;
    int medium = -1;
    int low = -1;
    // A missing row returns null before anything is allocated, and the item then stays
    // unintelligent.
    if (!FirstRow(QStringLiteral("SELECT * FROM %1 WHERE (Id=?)").arg(Name(kTableTableRFB228RandomIntelligentScores)),
                  {scoresRow}, [&](odbc::ResultSet* row) {
                      high = Int(row, "High");
                      medium = Int(row, "Medium");
                      low = Int(row, "Low");
                  }))
        return nullptr;
    const int roll = DDieRoller::RollDie(100);
    DDieData favored;
    DDieData normal;
    int favoredModifier = 0;
    int communication[2] = {0, 0};
    bool readLanguages = false;
    bool readMagic = false;
    DCoinData price;
    int abilities = 0;
    int powers = 0;
    // The d100 falls in one row's Min–Max range; that row gives the dice, communication modes,
    // reading, price and how many abilities and powers to draw.
    if (!FirstRow(QStringLiteral("SELECT * FROM %1 WHERE (Min<=?) AND (Max>=?)").arg(Name(kTableTable831Item)), {roll, roll},
                  [&](odbc::ResultSet* row) {
                      favored.Set(Int(row, "FavoredDieCount"), Int(row, "FavoredDieType"));
                      favoredModifier = Int(row, "FavoredDieMod");
                      normal.Set(Int(row, "NormalDieCount"), Int(row, "NormalDieType"));
                      communication[0] = Int(row, "Communication1");
                      communication[1] = Int(row, "Communication2");
                      readLanguages = Int(row, "CanReadLanguages") != 0;
                      readMagic = Int(row, "CanReadMagic") != 0;
                      price.SetData(row, false);
                      abilities = Int(row, "PrimaryAbilities");
                      powers = Int(row, "Powers");
                  }))
        return nullptr;
    // Returns a new object; PickMagicItem adopts it into an FCRef.
    auto* data = new DIntelligentData;
    int scores[3];
    // Two favored rolls with the modifier and one normal roll are sorted ascending, so low, medium
    // and high abilities get them in rising order whichever dice produced them: rolls of 14, 17
    // and 11 give low 11, medium 14, high 17.
    scores[0] = favored.Roll() + favoredModifier;
    scores[1] = favored.Roll() + favoredModifier;
    scores[2] = normal.Roll();
    std::sort(std::begin(scores), std::end(scores));
    data->SetAbilityStat(DAbilityStatType(low), scores[0]);
    data->SetAbilityStat(DAbilityStatType(medium), scores[1]);
    data->SetAbilityStat(DAbilityStatType(high), scores[2]);
    // A communication column of 0 or less adds nothing.
    for (int mode : communication)
        if (mode > 0)
            data->AddCommunication(mode);
    data->SetCanReadLanguages(readLanguages);
    data->SetCanReadMagic(readMagic);
    data->SetCost(price);
    // Languages must come after the ability scores, as the Intelligence score set above decides
    // how many are drawn.
    GenerateIntelligentAlignment(data);
    GenerateIntelligentLanguages(data);
    GenerateIntelligentAbilitiesAndPowers(data, abilities, powers);
    return data;
}

void DTreasureGenerator::GenerateIntelligentAlignment(DIntelligentData* data)
{
    Run run;
    if (data == nullptr)
        return;
    const int roll = DDieRoller::RollDie(100);
    FirstRow(QStringLiteral("SELECT * FROM %1 WHERE (Min<=?) AND (Max>=?)").arg(Name(kTableTable832ItemAlignment)), {roll, roll},
             [data](odbc::ResultSet* row) { data->SetAlignmentId(Int(row, "AlignmentId")); });
}

void DTreasureGenerator::GenerateIntelligentLanguages(DIntelligentData* data)
{
    Run run;
    if (data == nullptr)
        return;
    // Only a positive Intelligence modifier gives draws: a modifier of +2 draws two languages
    // beyond Common, a negative one none.
    int draws = qMax(0, DHandBook::GetAbilityModifier(data->GetAbilityStat(kAbilityIntelligence)));
    // Common is added first, marked fixed, and uses no draw; drawing it again counts as a
    // duplicate.
    const FCRef<DChosenLanguage> common(new DChosenLanguage(kLanguageCommon));
    common->AddLanguageFlag(DChosenLanguage::kFlagFixed);
    data->AddLanguage(common.get());
    // A language the item speaks already is drawn again, up to the reroll cap.
    int rerolls = 0;
    while (draws > 0) {
        const QUuid language = DDatabase::PickRandomGuidFromTable(kTableInfoLanguage);
        // A duplicate spends no draw but one reroll; once the rerolls pass kMaxRerolls the loop
        // ends with draws still left.
        if (!language.isNull() && data->GetLanguagePointer(language) != nullptr) {
            if (++rerolls > kMaxRerolls)
                break;
            continue;
        }
        // A null GUID still spends a draw and adds nothing, so a table that yields no language
        // still lets the loop end.
        --draws;
        if (language.isNull())
            continue;
        data->AddLanguage(FCRef<DChosenLanguage>(new DChosenLanguage(language)).get());
    }
}

void DTreasureGenerator::GenerateIntelligentAbilitiesAndPowers(DIntelligentData* data, int abilities, int powers)
{
    Run run;
    if (data == nullptr)
        return;
    // Duplicates draw again and "roll twice" rows add draws: both loops stop at the cap.
    for (int passes = 0; abilities > 0 && passes < kMaxRerolls; ++passes) {
        // The draw is spent first and a duplicate gives it back; with passes capped at kMaxRerolls
        // the loop draws at most that many times, duplicates or not.
        --abilities;
        int id = -1;
        int special = -1;
        PickRandomIdAndSpecial(kTableTable833IntelligentItemPrimaryAbilities, id, special);
        // An id of 0 or less adds no ability, yet the row's special below still applies.
        if (id > 0) {
            if (data->HasAbility(id))
                ++abilities;
            else
                data->AddAbility(id);
        }
        // Roll twice adds two draws after spending its own: with one draw left, such a row leaves
        // two.
        if (special == kSpecialRollTwice)
            abilities += 2;
        else if (special == kSpecialExtraPower)
            ++powers;
    }
    bool purpose = false;
    // The query is built once and reused each pass; its filter keeps powers to loaded source sets.
    const QString powerSql =
        QStringLiteral("SELECT * FROM %1 WHERE (Id=?)%2")
            .arg(Name(kTableTypesIntelligentItemExtraordinaryPowers),
                 DDatabase::MakeSourceFilter(kTableTypesIntelligentItemExtraordinaryPowers, false, FCString()));
    for (int passes = 0; powers > 0 && passes < kMaxRerolls; ++passes) {
        --powers;
        int id = -1;
        int special = -1;
        PickRandomIdAndSpecial(kTableTable834IntelligentItemExtraordinaryPowers, id, special);
        DIntelligentPower row;
        // A power whose row is missing is skipped with its draw spent.
        if (id > 0 && FirstRow(powerSql, {id}, [&row](odbc::ResultSet* result) { row.SetData(result); })) {
            DIntelligentPower* held = data->GetPower(id);
            if (held == nullptr) {
                data->AddPower(id, row.GetFrequencyType(), row.GetData());
            } else if (held->GetFrequencyType() == kPowerFrequencyHeldOnce) {
                ++powers;
            } else {
                held->SetCount(held->GetCount() + 1);
                held->SetData(held->GetData() + row.GetData());
            }
        }
        if (special == kSpecialRollTwice) {
            powers += 2;
        } else if (special == kSpecialPurpose) {
            ++powers;
            purpose = true;
        }
    }
    // The purpose and one purpose power are drawn only after all power draws, and only once; a
    // negative id from the purpose table leaves no purpose and no purpose power.
    if (!purpose)
        return;
    const int id = PickRandomId(kTableTable835IntelligentItemPurposes);
    if (id < 0)
        return;
    data->SetPurposeId(id);
    const int power = PickRandomId(kTableTable836IntelligentItemSpecialPurposePowers);
    if (power >= 0)
        data->AddPurposePower(power);
}

bool DTreasureGenerator::ShouldItemBeCursed(DItem* item)
{
    Run run;
    // As with intelligence, no item or no record means no curse and no roll.
    if (item == nullptr || item->GetItemInfo() == nullptr)
        return false;
    const int chance = GetChanceOfCursed(ChanceRecord(item));
    return DDieRoller::RollDie(100) <= chance;
}

int DTreasureGenerator::GetChanceOfCursed(DItemInfo* record)
{
    Run run;
    if (record == nullptr)
        return 0;
    int chance = 0;
    // Curse chances are keyed by item type alone, with no SubId; no row keeps the chance at 0.
    FirstRow(QStringLiteral("SELECT * FROM %1 WHERE (Id=?)").arg(Name(kTableTextRFB231ItemRandomlyCursed)),
             {int(record->GetItemType())}, [&chance](odbc::ResultSet* row) { chance = Int(row, "Chance"); });
    return chance;
}

void DTreasureGenerator::GenerateCursedItem(DItem* item)
{
    Run run;
    if (item == nullptr)
        return;
    // A negative id means the common curse table gave nothing, and the item is left as it was.
    const int curse = PickRandomId(kTableTable838CursedItemCommonCurses);
    if (curse < 0)
        return;
    // Any curse other than a specific item is attached to the item's record, but only when that
    // record is a magic item record; otherwise the new curse data goes unused.
    if (curse != DCursedData::kCurseSpecificItem) {
        const FCRef<DCursedData> data(GenerateCursedData(curse));
        if (auto* record = dynamic_cast<DMagicItemInfo*>(item->GetItemInfo()))
            record->SetCursedData(data.get());
        return;
    }

    // A specific cursed item takes the place of the item; one the rules database has no record
    // of leaves the item as it was rather than an empty one.
    ResetSpecialAbilityCount();
    // The d100 selects a specific cursed item row by its Min–Max range; no row leaves the item
    // unchanged.
    const int roll = DDieRoller::RollDie(100);
    int kind = -1;
    QUuid weapon, armor, shield, potion, ring, wondrous;
    if (!FirstRow(QStringLiteral("SELECT * FROM %1 WHERE (Min<=?) AND (Max>=?)").arg(Name(kTableTable839SpecificCursedItems)),
                  {roll, roll}, [&](odbc::ResultSet* row) {
                      kind = Int(row, "ItemType");
                      weapon = Guid(row, "WeaponId");
                      armor = Guid(row, "ArmorId");
                      shield = Guid(row, "ShieldId");
                      potion = Guid(row, "PotionId");
                      ring = Guid(row, "RingId");
                      wondrous = Guid(row, "WondrousId");
                  }))
        return;

    // base: a mundane record the rules database holds; record: a record of our own.
    DItemInfo* base = nullptr;
    FCRef<DItemInfo> record;
    DMagicType magicKind = kMagicNone;
    DCoinData price;
    // Weapons, armour and shields take a database record as base; potions, rings and wondrous
    // items build a record of their own, and each case needs a non-null GUID for its kind.
    switch (kind) {
    case kItemWeapon:
        base = DDatabase::GetWeaponInfo(weapon);
        magicKind = kMagicCustomWeapon;
        break;
    case kItemArmor:
        base = DDatabase::GetArmorInfo(armor);
        magicKind = kMagicCustomArmor;
        break;
    case kItemShield:
        base = DDatabase::GetShieldInfo(shield);
        magicKind = kMagicCustomShield;
        break;
    case kItemPotion:
        if (!potion.isNull()) {
            auto* made = new DPotionInfo;
            made->SetTargetPotion(potion);
            record.reset(PricedByRules(made, kMagicPotion, price));
        }
        break;
    case kItemRing:
        if (!ring.isNull()) {
            auto* made = new DRingInfo;
            made->SetItemGuid(ring);
            record.reset(PricedByRules(made, kMagicRing, price));
        }
        break;
    case kItemWondrous:
        if (!wondrous.isNull()) {
            FCRef<DWondrousInfo> made(new DWondrousInfo);
            // The wondrous record is kept only when its row exists among the loaded source sets.
            if (FirstRow(QStringLiteral("SELECT * FROM %1 WHERE (Guid=?)%2")
                             .arg(Name(kTableInfoWondrousItems),
                                  DDatabase::MakeSourceFilter(kTableInfoWondrousItems, false, FCString())),
                         {wondrous}, [&made](odbc::ResultSet* row) { made->SetData(row); }))
                record = std::move(made);
        }
        break;
    default: break;
    }
    if (base != nullptr) {
        // A base-built item is priced at the base record's listed cost; potions and rings were
        // priced by PricedByRules, and a wondrous item takes its own record's cost below.
        price.SetCoinCount(base->GetCost());
        price.SetCoinType(base->GetCostCoinType());
        // The counter is 0, so the wrapper adds no special ability.
        FCRef<DCustomMagicItemInfo> custom(
            CreateCustomMagicItem(base, DPickItemValues(), kTreasureTypeMajor, magicKind, base->GetMagicBonus()));
        custom->AddItemFlag(DCustomMagicItemInfo::kFlagSpecific);
        record = std::move(custom);
    } else if (record != nullptr && kind == kItemWondrous) {
        price.SetCoinCount(record->GetCost());
        price.SetCoinType(record->GetCostCoinType());
    }
    // Null here means an unknown kind, a null GUID or a record the database lacks, so the item
    // stays as it was.
    if (record == nullptr)
        return;
    // The item is cleared before the new record is set, so nothing of the old item stays, and the
    // price is added to the cleared item afterwards.
    item->ClearAll();
    item->SetItemInfo(record.get());
    item->AddMarketCost(price);
}

DCursedData* DTreasureGenerator::GenerateCursedData(int curseType)
{
    Run run;
    // Returns a new object; GenerateCursedItem holds it in an FCRef.
    auto* data = new DCursedData;
    data->SetCurseType(curseType);
    FCString description;
    // Intermittent curses draw a subtype; only the situation-dependent subtype also draws a
    // situation, whose name becomes the description.
    if (curseType == DCursedData::kCurseIntermittent) {
        const int sub = PickRandomId(kTableTextRFB231CursesIntermittent);
        data->SetCurseSubType(sub);
        if (sub == kIntermittentDependent) {
            const int id = PickRandomId(kTableTableRFB231Situation);
            // If the name lookup finds no row, no description is set.
            if (LookupName(kTableTypesCursesDependent, id, description))
                data->SetCurseDescription(description);
        }
    } else if (curseType == DCursedData::kCurseDrawback) {
        const int id = PickRandomId(kTableTableRFB232Drawback);
        if (LookupName(kTableTypesCursesDrawback, id, description))
            data->SetCurseDescription(description);
    } else {
        // Every other curse type gets an explicitly empty description.
        data->SetCurseDescription(FCString(""));
    }
    return data;
}
