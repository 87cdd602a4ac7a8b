// Magic items of a grade: armour, shields and weapons made magic with their special abilities,
// potions, rings, rods, staffs, scrolls, wands and wondrous items.
#include "core/documents/DTreasureGenerator.h"

#include "System/FCRandom.h"
#include "core/character/DDieData.h"
#include "core/character/DDieRoller.h"
#include "core/database/DDatabase.h"
#include "core/documents/DTreasure.h"
#include "core/documents/DTreasureQuery.h"
#include "core/odbc/ResultSet.h"
#include "core/records/DArmorInfo.h"
#include "core/records/DCoinData.h"
#include "core/records/DCurrency.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DIntelligentData.h"
#include "core/records/DItem.h"
#include "core/records/DMagicSpecialAbility.h"
#include "core/records/DPotionInfo.h"
#include "core/records/DRingInfo.h"
#include "core/records/DRodInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DScrollInfo.h"
#include "core/records/DShieldInfo.h"
#include "core/records/DSpell.h"
#include "core/records/DSpellLevelInfo.h"
#include "core/records/DStaffInfo.h"
#include "core/records/DTargetData.h"
#include "core/records/DWandInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/records/DWondrousInfo.h"
#include "core/rules/DHandBook.h"

using DTreasureQuery::FirstRow;
using DTreasureQuery::Guid;
using DTreasureQuery::Int;
using DTreasureQuery::Name;
using DTreasureQuery::Run;

namespace {

// The graded lookup of a generation table: the grade's columns hold the roll.
QString Graded(const FCString& table, int grade, const char* columns = "*")
{
    // The grade's prefix is put before both Min and Max, so one table holds a separate range per
    // grade; the caller binds the d100 to both placeholders.
    return QStringLiteral("SELECT %1 FROM %2 WHERE (%3Min<=?) AND (%3Max>=?)")
        .arg(QLatin1String(columns), table, DTreasureGenerator::GetMinorMediumMajorPrefix(grade));
}

// The weapon special ability that names a designated foe.
constexpr int kWeaponAbilityWithFoe = 1;
// Magic weapons, armour and shields carry at most this enhancement, abilities included.
constexpr int kMaxTotalBonus = 10;
// The kind of magic item a roll on the magic item table gives (its MagicItemType).
enum MagicItemKind : int {
    kKindArmorOrShield = 1,
    kKindWeapon = 2,
    kKindPotion = 3,
    kKindRing = 4,
    kKindRod = 5,
    kKindScroll = 6,
    kKindStaff = 7,
    kKindWand = 8,
    kKindWondrous = 9
};
// The ItemType of the magic armour-and-shield table; the last grants one special ability more
// and rolls again.
enum ArmorKind : int {
    kRolledArmor = 1,
    kRolledShield = 2,
    kRolledSpecificArmor = 3,
    kRolledSpecificShield = 4,
    // RollMagicKind treats this kind as a reroll that first adds one to the special ability
    // counter; kWeaponRollAgain works the same way for weapons.
    kArmorRollAgain = 5
};
// The ItemType of the magic weapon table, likewise.
enum WeaponKind : int { kRolledWeapon = 1, kRolledSpecificWeapon = 2, kWeaponRollAgain = 3 };
// The PotionType of the potion table: a potion of a spell, or a listed one.
enum PotionKind : int { kPotionOfSpell = 1, kListedPotion = 2 };
// The "roll again" rows of the special ability tables grant this many more rolls.
constexpr int kTreasureGeneratorMagicSpecialRollTwice = 2;

// The magic grades as the generation tables number them: 1 minor, 2 medium, 3 major, 0 for
// any other grade.
int GradeNumber(int grade)
{
    // With the three grades consecutive, kTreasureTypeMinor gives 1 and kTreasureTypeMajor gives
    // 3; PickScroll matches this against the MagicType column, so a grade outside the three looks
    // up MagicType 0.
    return grade >= kTreasureTypeMinor && grade <= kTreasureTypeMajor ? grade - kTreasureTypeMinor + 1 : 0;
}

// What an ability adds to the enhancement limit: its bonus equivalent; a flat price adds none.
int Equivalent(int bonus) { return bonus < DMagicSpecialAbility::kFlatPriceFrom ? bonus : 0; }

// The kind and bonus of a magic armour, shield or weapon from a graded roll on its master
// table. A row of kind rollAgain grants one special ability more and rolls again, up to the
// reroll cap; false when no row or no table gives a kind.
bool RollMagicKind(int masterTable, int grade, int rollAgain, int& kind, int& bonus)
{
    // The table name is fetched each pass; a missing table or a roll with no row for the grade
    // ends with false.
    for (int rerolls = 0;; ++rerolls) {
        const int roll = DDieRoller::RollDie(100);
        const FCString table = DTreasureQuery::TableFromMaster(masterTable);
        if (table.isEmpty())
            return false;
        kind = 0;
        if (!FirstRow(Graded(table, grade), {roll, roll}, [&](odbc::ResultSet* row) {
                kind = Int(row, "ItemType");
                bonus = Int(row, "Bonus");
            }))
            return false;
        // Any kind but rollAgain is the result, with its bonus from the same row.
        if (kind != rollAgain)
            return true;
        // After kMaxRerolls roll-again rows the call fails; each earlier one adds one to the
        // counter, so two such rows and then a shield leave the counter 2 higher.
        if (rerolls >= DTreasureGenerator::kMaxRerolls)
            return false;
        // The counter lives on the generator and is consumed later by CreateCustomMagicItem
        // through AddSpecialAbilitiesFromTable.
        DTreasureGenerator::AdjustSpecialAbilityCount(1);
    }
}

// The spell's level for the class; 1 when the class has no such spell.
int SpellLevel(const QUuid& spell, const QUuid& casterClass)
{
    DSpellLevelInfo level;
    // A spell with no level for the class defaults to level 1.
    if (DDatabase::GetSpellLevelInfoWithClass(spell, casterClass, &level))
        return level.GetLevel();
    return 1;
}

} // namespace

void DTreasureGenerator::PickMagicItem(DTreasure* treasure, int grade)
{
    Run run;
    if (treasure == nullptr)
        return;
    const FCString table = DTreasureQuery::TableFromMaster(kTableMasterRandomMagicItemsGeneration);
    // The counter is reset before the table check, so no count from an earlier item reaches this
    // one, even on an early return.
    ResetSpecialAbilityCount();
    if (table.isEmpty())
        return;
    const int roll = DDieRoller::RollDie(100);
    int kind = 0;
    // The graded d100 row's MagicItemType picks the kind of item; an unknown kind leaves the item
    // null and adds nothing.
    if (!FirstRow(Graded(table, grade), {roll, roll}, [&kind](odbc::ResultSet* row) { kind = Int(row, "MagicItemType"); }))
        return;
    // Each picker returns a new item or null; reset adopts it into the FCRef.
    FCRef<DItem> item;
    switch (kind) {
    case kKindArmorOrShield: item.reset(PickMagicArmorOrShield(grade)); break;
    case kKindWeapon: item.reset(PickMagicWeapon(grade)); break;
    case kKindPotion: item.reset(PickPotion(grade)); break;
    case kKindRing: item.reset(PickRingRodStaff(grade, kMagicRing, kTableMasterRandomRingGeneration)); break;
    case kKindRod: item.reset(PickRingRodStaff(grade, kMagicRod, kTableMasterRandomRodGeneration)); break;
    case kKindScroll: item.reset(PickScroll(grade)); break;
    case kKindStaff: item.reset(PickRingRodStaff(grade, kMagicStaff, kTableMasterRandomStaffGeneration)); break;
    case kKindWand: item.reset(PickWand(grade)); break;
    case kKindWondrous: item.reset(PickWondrous(grade)); break;
    default: break;
    }
    if (item == nullptr)
        return;
    // Intelligence and curses exclude each other: the curse roll is made only when the
    // intelligence roll fails.
    if (ShouldItemBeIntelligent(item.get())) {
        // If generation finds no row no data is made, and intelligence attaches only to a record
        // that is a magic item record.
        if (const FCRef<DIntelligentData> mind{GenerateIntelligentData()}) {
            if (auto* record = dynamic_cast<DMagicItemInfo*>(item->GetItemInfo()))
                record->SetIntelligentData(mind.get());
        }
    } else if (ShouldItemBeCursed(item.get())) {
        GenerateCursedItem(item.get());
    }
    // The item is added only after intelligence or curse, which may have replaced its record.
    treasure->AddItem(item.get());
}

DItem* DTreasureGenerator::PickMagicArmorOrShield(int grade)
{
    Run run;
    int kind = 0;
    int bonus = 0;
    // The bonus comes from the same row as the kind; kArmorRollAgain rows add special abilities
    // before rolling again.
    if (!RollMagicKind(kTableMasterRandomArmorAndShieldGeneration, grade, kArmorRollAgain, kind, bonus))
        return nullptr;
    DPickItemValues pick;
    DItemInfo* record = nullptr;
    DMagicType magicKind = kMagicCustomArmor;
    switch (kind) {
    case kRolledArmor:
        // A plain armour or shield is picked by the ungraded table; pick carries its GUID and
        // whether it is masterwork.
        PickRandomItem(kTableMasterRandomArmorGeneration, pick);
        record = DDatabase::GetArmorInfo(pick.mItemGuid);
        break;
    case kRolledShield:
        PickRandomItem(kTableMasterRandomShieldGeneration, pick);
        record = DDatabase::GetShieldInfo(pick.mItemGuid);
        magicKind = kMagicCustomShield;
        break;
    case kRolledSpecificArmor:
        // Specific items use graded tables, so a major grade draws from the major specific items.
        PickRandomItemMinorMediumMajor(grade, kTableMasterRandomSpecificArmorGeneration, pick);
        record = DDatabase::GetArmorInfo(pick.mItemGuid);
        break;
    case kRolledSpecificShield:
        PickRandomItemMinorMediumMajor(grade, kTableMasterRandomSpecificShieldGeneration, pick);
        record = DDatabase::GetShieldInfo(pick.mItemGuid);
        magicKind = kMagicCustomShield;
        break;
    default: break;
    }
    // Nothing is made when no GUID was picked or the database lacks the record.
    if (pick.mItemGuid.isNull() || record == nullptr)
        return nullptr;
    const bool specific = kind == kRolledSpecificArmor || kind == kRolledSpecificShield;
    // Specific items keep their record's own bonus in place of the rolled one; a specific item
    // with bonus 0 gets no special abilities, as CreateCustomMagicItem requires a positive bonus.
    if (specific)
        bonus = record->GetMagicBonus();
    const FCRef<DCustomMagicItemInfo> custom(CreateCustomMagicItem(record, pick, grade, magicKind, bonus));
    if (specific)
        custom->AddItemFlag(DCustomMagicItemInfo::kFlagSpecific);
    // Wraps the custom record into an item priced by the rules.
    return CreateCustomMagicTreasureItem(custom.get());
}

DItem* DTreasureGenerator::PickMagicWeapon(int grade)
{
    Run run;
    int kind = 0;
    int bonus = 0;
    if (!RollMagicKind(kTableMasterRandomWeaponGeneration, grade, kWeaponRollAgain, kind, bonus))
        return nullptr;
    DPickItemValues pick;
    // Only the plain and specific weapon kinds make a weapon; any other kind gives null.
    if (kind == kRolledWeapon)
        PickRandomWeapon(pick);
    else if (kind == kRolledSpecificWeapon)
        PickRandomItemMinorMediumMajor(grade, kTableMasterRandomSpecificWeaponGeneration, pick);
    else
        return nullptr;
    if (pick.mItemGuid.isNull())
        return nullptr;
    DWeaponInfo* record = DDatabase::GetWeaponInfo(pick.mItemGuid);
    if (record == nullptr)
        return nullptr;
    // As with armour, a specific weapon takes its record's own bonus.
    if (kind == kRolledSpecificWeapon)
        bonus = record->GetMagicBonus();
    const FCRef<DCustomMagicItemInfo> custom(CreateCustomMagicItem(record, pick, grade, kMagicCustomWeapon, bonus));
    if (kind == kRolledSpecificWeapon)
        custom->AddItemFlag(DCustomMagicItemInfo::kFlagSpecific);
    // Both slaying arrows get a designated foe; if the foe table has no row for the roll, the
    // arrow has none.
    if (record->GetItemGuid() == kSpecificWeaponSlayingArrow || record->GetItemGuid() == kSpecificWeaponSlayingArrowGreater) {
        if (const FCRef<DTargetData> foe{PickTargetFoe()})
            custom->SetTargetData(foe.get());
    }
    return CreateCustomMagicTreasureItem(custom.get());
}

void DTreasureGenerator::PickRandomWeapon(DPickItemValues& pick)
{
    Run run;
    // The GUID is cleared first, so the caller sees null whenever no mundane weapon is picked.
    pick.mItemGuid = QUuid();
    const int roll = DDieRoller::RollDie(100);
    const FCString table = DTreasureQuery::TableFromMaster(kTableMasterRandomWeaponTypeDetermination);
    if (table.isEmpty())
        return;
    int kind = 0;
    FirstRow(QStringLiteral("SELECT ItemType FROM %1 WHERE (Min<=?) AND (Max>=?)").arg(table), {roll, roll},
             [&kind](odbc::ResultSet* row) { kind = Int(row, "ItemType"); });
    // Only the three mundane weapon kinds are handled; any other rolled kind, or no row, leaves
    // the GUID null.
    if (kind == kMundaneCommonMeleeWeapon || kind == kMundaneUncommonWeapon || kind == kMundaneCommonRangedWeapon)
        PickMundaneWeapon(kind, pick);
}

DTargetData* DTreasureGenerator::PickTargetFoe()
{
    Run run;
    const int roll = DDieRoller::RollDie(100);
    QUuid foe;
    int alignment = 0;
    // Id is the foe's GUID and AlignId its alignment; no row gives null.
    if (!FirstRow(
            QStringLiteral("SELECT Id, AlignId FROM %1 WHERE (Min<=?) AND (Max>=?)").arg(Name(kTableTableRFB186DesignatedFoe)),
            {roll, roll}, [&](odbc::ResultSet* row) {
                foe = Guid(row, "Id");
                alignment = Int(row, "AlignId");
            }))
        return nullptr;
    auto* target = new DTargetData;
    target->SetTargetGuid(foe);
    // The displayed name is built from the foe and alignment; the alignment is stored only when
    // positive.
    target->SetTargetString(DHandBook::BuildFoeString(foe, alignment));
    if (alignment > 0)
        target->SetTargetSubLong(alignment);
    // Returns a new object, which the callers here adopt into an FCRef.
    return target;
}

DCustomMagicItemInfo* DTreasureGenerator::CreateCustomMagicItem(DItemInfo* record, const DPickItemValues& pick, int grade,
                                                                DMagicType kind, int bonus)
{
    Run run;
    auto* custom = new DCustomMagicItemInfo;
    // The custom record wraps the base record; masterwork comes from the pick, quality from the
    // grade.
    custom->SetItemInfo(record);
    if (pick.mIsMasterwork)
        custom->AddItemFlag(DCustomMagicItemInfo::kFlagMasterwork);
    custom->SetMagicType(kind);
    custom->SetMagicSubType(kMagicSubNone);
    custom->SetMagicQuality(GetMagicQuality(grade));
    // Slot 0 holds the bonus; double weapons fill slot 1 too.
    custom->SetEnhanceBonus(0, bonus);
    if (record != nullptr && record->GetItemType() == kItemWeapon) {
        const auto* weapon = dynamic_cast<const DWeaponInfo*>(record);
        if (weapon != nullptr && weapon->GetUseType() == DWeaponInfo::kUseDouble) {
            // The second end gets the same bonus on a d100 of 50 or less and one less otherwise: a
            // +3 double weapon gets +3/+3 or +3/+2, and a +1 one may get +1/+0.
            int second = bonus;
            if (DDieRoller::RollDie(100) > 50)
                --second;
            custom->SetEnhanceBonus(1, second);
        }
    }
    // Special abilities are added only with the counter above 0 and a positive bonus; roll-again
    // rows set the counter before this call.
    if (mSpecialAbilityCount > 0 && bonus > 0)
        AddSpecialAbilitiesFromTable(grade, custom);
    return custom;
}

DItem* DTreasureGenerator::CreateCustomMagicTreasureItem(DCustomMagicItemInfo* custom)
{
    // A null item means nothing to price.
    DItem* item = CreateTreasureItem(custom, 1, false);
    if (item == nullptr)
        return nullptr;
    DCurrency price;
    // The market price is computed from the finished custom record, abilities included, with no
    // size.
    DHandBook::ComputeCustomMagicItemCost(custom, kSizeNone, &price);
    item->AddMarketCost(price);
    return item;
}

void DTreasureGenerator::AddSpecialAbilitiesFromTable(int grade, DCustomMagicItemInfo* custom)
{
    Run run;
    DItemInfo* base = custom != nullptr ? custom->GetItemInfo() : nullptr;
    if (base == nullptr)
        return;
    const DItemType baseType = base->GetItemType();
    int master = 0;
    // Armour and shields share one abilities table; weapons use their own, and their master table
    // depends on range type.
    int abilities = kTableTable86And87SpecialAbilities;
    if (baseType == kItemWeapon) {
        const auto* offense = dynamic_cast<const DOffenseInfo*>(base);
        // A nonzero range type marks a ranged weapon.
        master = offense != nullptr && offense->GetRangeType() != 0 ? kTableMasterRandomRangedWeaponSpecialAbilityGeneration
                                                                    : kTableMasterRandomMeleeWeaponSpecialAbilityGeneration;
        abilities = kTableTable815And816SpecialAbilities;
    } else if (baseType == kItemArmor) {
        master = kTableMasterRandomArmorSpecialAbilityGeneration;
    } else if (baseType == kItemShield) {
        master = kTableMasterRandomShieldSpecialAbilityGeneration;
    } else {
        // Other base types get no abilities and the counter is left as it was.
        return;
    }
    const FCString table = DTreasureQuery::TableFromMaster(master);
    if (table.isEmpty())
        return;
    // Only Type and Special are read from the graded ability table.
    const QString sql = Graded(table, grade, "Type, Special");
    // Duplicates and abilities that do not fit roll again: the passes are capped so a table
    // that offers only those still ends.
    for (int passes = 0;; ++passes) {
        // Each pass takes one from the counter before it is checked: with a counter of 2, the
        // third pass reads 0 and ends.
        const int left = mSpecialAbilityCount--;
        if (left < 1)
            break;
        if (passes >= kMaxRerolls) {
            // At the cap the counter is zeroed so later calls do not continue with leftover rolls.
            mSpecialAbilityCount = 0;
            break;
        }
        const int roll = DDieRoller::RollDie(100);
        int type = 0;
        int special = 0;
        // A roll with no row spends its pass and its count.
        if (!FirstRow(sql, {roll, roll}, [&](odbc::ResultSet* row) {
                type = Int(row, "Type");
                special = Int(row, "Special");
            }))
            continue;
        // A row without an ability only grants more rolls; it has no row in the abilities table.
        if (type <= 0) {
            // Such a row grants two rolls for the one it took.
            if (special == kTreasureGeneratorMagicSpecialRollTwice)
                mSpecialAbilityCount += 2;
            continue;
        }
        DMagicSpecialAbilityValues values;
        // An ability missing from the abilities table spends its count, and its roll-twice grant
        // is lost.
        if (!GetMagicSpecialAbilityValues(type, baseType, abilities, values))
            continue;
        if (special == kTreasureGeneratorMagicSpecialRollTwice)
            mSpecialAbilityCount += 2;
        // Limit checks use the total before this ability and the ability's equivalent; a
        // flat-price ability adds 0.
        const int total = custom->GetTotalBonus();
        const int added = Equivalent(values.mBonus);
        // An ability the weapon cannot take gives its roll back.
        if (baseType == kItemWeapon && !IsWeaponAbilityLegal(type, custom)) {
            mSpecialAbilityCount += 1;
        } else {
            DMagicSpecialAbility* existing = nullptr;
            bool duplicate = false;
            // Only armour and shield abilities have categories; weapon values carry category 0, so
            // weapons only check for the same type held already.
            if (values.mCategory > 0) {
                existing = custom->GetSpecialAbilityWithCategory(values.mCategory);
            } else if (custom->HasSpecialAbility(type)) {
                mSpecialAbilityCount += 1;
                duplicate = true;
            }
            if (existing != nullptr) {
                // Within a category only a higher rank replaces the ability held.
                if (existing->GetRank() < values.mRank && total + added - Equivalent(existing->GetBonus()) <= kMaxTotalBonus) {
                    existing->SetType(type);
                    existing->SetRank(values.mRank);
                    existing->SetBonus(values.mBonus);
                }
            } else if (!duplicate && total + added <= kMaxTotalBonus) {
                DMagicSpecialAbility* ability = custom->AddSpecialAbility(type, values.mCategory, values.mRank, values.mBonus);
                // The designated-foe weapon ability gets a foe drawn for it.
                if (baseType == kItemWeapon && type == kWeaponAbilityWithFoe && ability != nullptr) {
                    if (const FCRef<DTargetData> foe{PickTargetFoe()})
                        ability->SetTargetData(foe.get());
                }
            }
        }
        // The rolling stops once the total plus this ability reaches the limit, even if the
        // ability was not added: total 9 with an equivalent of 2 ends it.
        if (total + added >= kMaxTotalBonus)
            mSpecialAbilityCount = 0;
    }
}

bool DTreasureGenerator::GetMagicSpecialAbilityValues(int id, DItemType baseType, int table, DMagicSpecialAbilityValues& values)
{
    Run run;
    // Weapons get category and rank 0, which makes AddSpecialAbilitiesFromTable skip the category
    // handling for them; the result tells whether the row exists.
    return FirstRow(QStringLiteral("SELECT * FROM %1 WHERE (Id=?)").arg(Name(table)), {id}, [&](odbc::ResultSet* row) {
        values.mBonus = Int(row, "Bonus");
        if (baseType != kItemWeapon) {
            values.mCategory = Int(row, "Category");
            values.mRank = Int(row, "Rank");
        } else {
            values.mCategory = 0;
            values.mRank = 0;
        }
    });
}

bool DTreasureGenerator::IsWeaponAbilityLegal(int id, DCustomMagicItemInfo* custom)
{
    Run run;
    int weaponType = 0;
    int category = 0;
    // An ability with no row in the table is taken as legal.
    if (!FirstRow(
            QStringLiteral("SELECT WeaponType, Category FROM %1 WHERE (Id=?)").arg(Name(kTableTable815And816SpecialAbilities)),
            {id}, [&](odbc::ResultSet* row) {
                weaponType = Int(row, "WeaponType");
                category = Int(row, "Category");
            }))
        return true;
    const auto* weapon = custom != nullptr ? dynamic_cast<const DWeaponInfo*>(custom->GetItemInfo()) : nullptr;
    // WeaponType is a mask of damage types; the ability fits only if it shares a bit with the
    // weapon's: mask 2 on damage 1 fails, on damage 3 passes, and a mask of 0 fits every weapon.
    if (weaponType > 0 && weapon != nullptr && (weapon->GetDamageType() & weaponType) == 0)
        return false;
    // The category check runs only when the item holds an ability to clash with.
    if (category > 0 && custom != nullptr && custom->GetSpecialAbilityArray().GetSize() > 0)
        return IsWeaponAbilityCategoryLegal(category, custom);
    return true;
}

bool DTreasureGenerator::IsWeaponAbilityCategoryLegal(int category, DCustomMagicItemInfo* custom)
{
    Run run;
    if (custom == nullptr)
        return true;
    const QString sql =
        QStringLiteral("SELECT OppositeCategory FROM %1 WHERE (Id=?)").arg(Name(kTableTable815And816SpecialAbilities));
    const DCustomMagicItemInfo::AbilityArray& held = custom->GetSpecialAbilityArray();
    // Each held ability's opposite category is queried in turn; one equal to the new category
    // rejects it.
    for (int i = 0; i < held.GetSize(); ++i) {
        const DMagicSpecialAbility* ability = held.GetAt(i);
        if (ability == nullptr)
            continue;
        // An ability with no row keeps -1, which matches no positive category.
        int opposite = -1;
        FirstRow(sql, {ability->GetType()}, [&opposite](odbc::ResultSet* row) { opposite = Int(row, "OppositeCategory"); });
        if (opposite == category)
            return false;
    }
    return true;
}

DItem* DTreasureGenerator::PickPotion(int grade)
{
    Run run;
    const FCString table = DTreasureQuery::TableFromMaster(kTableMasterRandomPotionGeneration);
    if (table.isEmpty())
        return nullptr;
    const int roll = DDieRoller::RollDie(100);
    int kind = 0;
    QUuid spell;
    QUuid casterClass;
    QUuid specific;
    int casterLevel = 0;
    // Spell potions read the spell, class and caster level; listed potions read only their
    // specific GUID.
    if (!FirstRow(Graded(table, grade), {roll, roll}, [&](odbc::ResultSet* row) {
            kind = Int(row, "PotionType");
            if (kind == kPotionOfSpell) {
                spell = Guid(row, "SpellId");
                casterClass = Guid(row, "CasterClass");
                casterLevel = Int(row, "CasterLevel");
            } else if (kind == kListedPotion) {
                specific = Guid(row, "SpecificId");
            }
        }))
        return nullptr;
    if (kind == kListedPotion && !specific.isNull())
        return CreateListedPotion(specific, grade);
    // Any other kind, or a spell potion without a spell, makes nothing.
    if (kind != kPotionOfSpell || spell.isNull())
        return nullptr; // Nothing to brew.
    const FCRef<DPotionInfo> potion(new DPotionInfo);
    potion->SetTargetSpell(spell);
    potion->SetCasterClassGuid(casterClass);
    const int level = SpellLevel(spell, casterClass);
    potion->SetSpellLevel(level);
    // A caster level of 0 or less in the row gives the minimum for the class and spell level.
    potion->SetCasterLevel(casterLevel >= 1 ? casterLevel : DHandBook::GetMinCasterLevel(casterClass, level));
    DCoinData price;
    // The price is computed before the magic type and quality are set, as in CreateListedPotion.
    DHandBook::ComputeMagicItemCost(potion.get(), &price);
    potion->SetMagicType(kMagicPotion);
    potion->SetMagicQuality(GetMagicQuality(grade));
    return CreateTreasureItem(potion.get(), &price);
}

DItem* DTreasureGenerator::CreateListedPotion(const QUuid& potionGuid, int grade)
{
    Run run;
    if (potionGuid.isNull())
        return nullptr;
    const FCRef<DPotionInfo> potion(new DPotionInfo);
    potion->SetTargetPotion(potionGuid);
    DCoinData price;
    DHandBook::ComputeMagicItemCost(potion.get(), &price);
    potion->SetMagicType(kMagicPotion);
    potion->SetMagicQuality(GetMagicQuality(grade));
    return CreateTreasureItem(potion.get(), &price);
}

DItem* DTreasureGenerator::PickRingRodStaff(int grade, DMagicType kind, int masterTable)
{
    Run run;
    const FCString table = DTreasureQuery::TableFromMaster(masterTable);
    if (table.isEmpty())
        return nullptr;
    const int roll = DDieRoller::RollDie(100);
    QUuid guid;
    // Ring tables name the column RingId; rod and staff tables name it ItemId.
    const char* column = kind == kMagicRing ? "RingId" : "ItemId";
    if (!FirstRow(Graded(table, grade), {roll, roll}, [&](odbc::ResultSet* row) { guid = Guid(row, column); }))
        return nullptr;
    // Charges of -1 ask for rolled charges.
    return CreateListedRingRodStaff(guid, kind, grade, -1);
}

DItem* DTreasureGenerator::CreateListedRingRodStaff(const QUuid& guid, DMagicType kind, int grade, int charges)
{
    Run run;
    if (guid.isNull())
        return nullptr;
    FCRef<DMagicItemInfo> record;
    DCoinData price;
    switch (kind) {
    case kMagicRing:
        // The record exists only when the info table holds the GUID, whose row also gives the
        // listed price.
        if (GetItemCostFromTable(guid, kTableInfoRings, &price))
            record.reset(new DRingInfo);
        break;
    case kMagicRod:
        if (GetItemCostFromTable(guid, kTableInfoRods, &price))
            record.reset(new DRodInfo);
        break;
    case kMagicStaff:
        if (GetItemCostFromTable(guid, kTableInfoStaffs, &price))
            record.reset(new DStaffInfo);
        break;
    default: break;
    }
    // A GUID without its row is no item.
    if (record == nullptr)
        return nullptr;
    record->SetItemGuid(guid);
    // Only staffs go through this step; rings and rods keep the price from their table row.
    if (auto* staff = dynamic_cast<DStaffInfo*>(record.get())) {
        // Rolled charges unless given.
        staff->SetCharges(charges >= 0 ? charges : FC::GetRandom(1, 51));
        // The charges scale a staff's price.
        DHandBook::ComputeMagicItemCost(staff, &price);
    }
    record->SetMagicType(kind);
    record->SetMagicQuality(GetMagicQuality(grade));
    // The price is stored on the record as well as passed as the item's price.
    record->SetCost(price.GetCoinCount());
    record->SetCostCoinType(price.GetCoinType());
    return CreateTreasureItem(record.get(), &price);
}

bool DTreasureGenerator::GetItemCostFromTable(const QUuid& guid, int table, DCoinData* coins)
{
    Run run;
    // With null coins this still reports whether the GUID has a row.
    return FirstRow(QStringLiteral("SELECT CoinCount, CoinType FROM %1 WHERE ([Guid]=?)").arg(Name(table)), {guid},
                    [coins](odbc::ResultSet* row) {
                        if (coins != nullptr)
                            coins->SetData(row, false);
                    });
}

DItem* DTreasureGenerator::PickScroll(int grade)
{
    Run run;
    int roll = DDieRoller::RollDie(100);
    int casting = -1;
    // The d100 decides whether the scroll is arcane or divine.
    if (!FirstRow(QStringLiteral("SELECT * FROM %1 WHERE (Min<=?) AND (Max>=?)").arg(Name(kTableTable821ScrollTypes)),
                  {roll, roll}, [&casting](odbc::ResultSet* row) { casting = Int(row, "CastType"); }))
        return nullptr;
    const auto casterType = DSpellCasterType(casting);
    const DMagicQualityType quality = GetMagicQuality(grade);
    DDieData dice;
    // The spell count dice are looked up by grade number.
    if (!FirstRow(QStringLiteral("SELECT * FROM %1 WHERE (MagicType=?)").arg(Name(kTableTable822NumberOfSpellsOnAScroll)),
                  {GradeNumber(grade)}, [&dice](odbc::ResultSet* row) { dice.SetData(row); }))
        return nullptr;
    const int count = dice.Roll();
    // A count of 0 or less makes no scroll.
    if (count <= 0)
        return nullptr;
    const FCRef<DScrollInfo> scroll(new DScrollInfo);
    scroll->SetMagicType(kMagicScroll);
    scroll->SetMagicQuality(quality);
    scroll->SetCastingType(casterType);
    const QString levels = Graded(Name(kTableTable823ScrollSpellLevel), grade);
    // Each spell rolls its own level; a level with no row or no spell is skipped, so a scroll can
    // end with fewer spells than counted, even none.
    for (int i = 0; i < count; ++i) {
        roll = DDieRoller::RollDie(100);
        int level = -1;
        if (!FirstRow(levels, {roll, roll}, [&level](odbc::ResultSet* row) { level = Int(row, "Level"); }))
            continue;
        if (const FCRef<DSpell> spell{PickScrollSpell(casterType, level)})
            scroll->AddSpell(spell.get());
    }
    DCoinData price;
    // The price is computed after the spells are added.
    DHandBook::ComputeMagicItemCost(scroll.get(), &price);
    return CreateTreasureItem(scroll.get(), &price);
}

DSpell* DTreasureGenerator::PickScrollSpell(DSpellCasterType casterType, int level)
{
    Run run;
    // Any caster type other than arcane uses the divine table.
    const int master = casterType == kSpellCasterArcane ? kTableMasterRandomArcaneScrollGeneration
                                                        : kTableMasterRandomDivineScrollGeneration;
    const FCString table = DTreasureQuery::TableFromMaster(master);
    if (table.isEmpty())
        return nullptr;
    const int roll = DDieRoller::RollDie(100);
    QUuid spell;
    QUuid casterClass;
    // The row must match both the level and the roll's range.
    if (!FirstRow(QStringLiteral("SELECT * FROM %1 WHERE (Level=?) AND (Min<=?) AND (Max>=?)").arg(table), {level, roll, roll},
                  [&](odbc::ResultSet* row) {
                      spell = Guid(row, "SpellId");
                      casterClass = Guid(row, "CasterClass");
                  }))
        return nullptr;
    if (spell.isNull())
        return nullptr;
    // Returns a new spell at the minimum caster level for its class and level; PickScroll adopts
    // it into an FCRef.
    auto* result = new DSpell(spell, level);
    result->SetCasterClassGuid(casterClass);
    result->SetCasterLevel(DHandBook::GetMinCasterLevel(casterClass, level));
    return result;
}

DItem* DTreasureGenerator::PickWand(int grade)
{
    Run run;
    const int roll = DDieRoller::RollDie(100);
    const FCString table = DTreasureQuery::TableFromMaster(kTableMasterRandomWandGeneration);
    if (table.isEmpty())
        return nullptr;
    QUuid spell;
    QUuid casterClass;
    int casterLevel = 0;
    int spellLevel = 0;
    if (!FirstRow(Graded(table, grade), {roll, roll}, [&](odbc::ResultSet* row) {
            spell = Guid(row, "SpellId");
            casterClass = Guid(row, "CasterClass");
            // These are override columns: 0 or less means the level and caster level are derived
            // below.
            casterLevel = Int(row, "OvrCasterLevel");
            spellLevel = Int(row, "OvrLevel");
        }))
        return nullptr;
    if (spell.isNull())
        return nullptr;
    // The spell level is derived first because the minimum caster level depends on it.
    if (spellLevel <= 0)
        spellLevel = SpellLevel(spell, casterClass);
    if (casterLevel <= 0)
        casterLevel = DHandBook::GetMinCasterLevel(casterClass, spellLevel);
    const FCRef<DWandInfo> wand(new DWandInfo);
    wand->SetSpellGuid(spell);
    wand->SetCasterClassGuid(casterClass);
    wand->SetSpellLevel(spellLevel);
    wand->SetCasterLevel(casterLevel);
    wand->SetCharges(FC::GetRandom(1, 51));
    wand->SetMagicType(kMagicWand);
    wand->SetMagicQuality(GetMagicQuality(grade));
    DCoinData price;
    // The price is computed after charges and levels are set.
    DHandBook::ComputeMagicItemCost(wand.get(), &price);
    return CreateTreasureItem(wand.get(), &price);
}

DItem* DTreasureGenerator::PickWondrous(int grade)
{
    Run run;
    int master = kTableMasterRandomWondrousMajorItemsGeneration;
    // Any grade other than minor and medium uses the major table.
    switch (grade) {
    case kTreasureTypeMinor: master = kTableMasterRandomWondrousMinorItemsGeneration; break;
    case kTreasureTypeMedium: master = kTableMasterRandomWondrousMediumItemsGeneration; break;
    default: break;
    }
    const FCString table = DTreasureQuery::TableFromMaster(master);
    if (table.isEmpty())
        return nullptr;
    const int roll = DDieRoller::RollDie(100);
    QUuid guid;
    if (!FirstRow(QStringLiteral("SELECT Id FROM %1 WHERE (Min<=?) AND (Max>=?)").arg(table), {roll, roll},
                  [&guid](odbc::ResultSet* row) { guid = Guid(row, "Id"); }))
        return nullptr;
    // A null GUID from the row gives null.
    return CreateListedWondrous(guid);
}

DItem* DTreasureGenerator::CreateListedWondrous(const QUuid& guid)
{
    Run run;
    if (guid.isNull())
        return nullptr;
    const FCRef<DWondrousInfo> record(new DWondrousInfo);
    // The record is made only from a row among the loaded source sets.
    if (!FirstRow(
            QStringLiteral("SELECT * FROM %1 WHERE (Guid=?)%2")
                .arg(Name(kTableInfoWondrousItems), DDatabase::MakeSourceFilter(kTableInfoWondrousItems, false, FCString())),
            {guid}, [&record](odbc::ResultSet* row) { record->SetData(row); }))
        return nullptr;
    DCoinData price;
    // The price is the record's own listed cost.
    price.SetCoinCount(record->GetCost());
    price.SetCoinType(record->GetCostCoinType());
    return CreateTreasureItem(record.get(), &price);
}
