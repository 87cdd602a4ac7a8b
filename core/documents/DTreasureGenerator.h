#pragma once

#include "core/core_export.h"
#include "System/FCString.h"
#include "core/records/DMagicItemInfo.h"

#include <QUuid>

class DCoinData;
class DCurrency;
class DCursedData;
class DCustomMagicItemInfo;
class DIntelligentData;
class DItem;
class DItemInfo;
class DRace;
class DSpell;
class DTargetData;
class DTreasure;
namespace odbc {
class ResultSet;
}

// The grade of a treasure roll, as the TreasureType columns of the treasure tables hold it.
enum DTreasureType : int {
    kTreasureTypeGems = 3,
    kTreasureTypeArt = 4,
    kTreasureTypeMundane = 5,
    kTreasureTypeMinor = 6,
    kTreasureTypeMedium = 7,
    kTreasureTypeMajor = 8
};

// The MundaneType column of the mundane item tables.
enum DMundaneItemType : int {
    kMundaneWeapon = 1,
    kMundaneArmor = 2,
    kMundaneShield = 3,
    kMundaneGoods = 4,
    kMundaneMightyCompositeShortbow = 5,
    kMundaneMightyCompositeLongbow = 6,
    kMundaneCommonMeleeWeapon = 7,
    kMundaneUncommonWeapon = 8,
    kMundaneCommonRangedWeapon = 9,
    // A wondrous item of the mundane tables (the everburning torch), named by WondrousId.
    kMundaneWondrous = 10
};

// What a pick from an item table gives: the record's GUID (null for nothing) and whether the
// item is masterwork.
struct VALTOR_CORE_EXPORT DPickItemValues
{
    QUuid mItemGuid;
    bool mIsMasterwork = false;
};

// A row of a special ability table, as the generator reads it.
struct VALTOR_CORE_EXPORT DMagicSpecialAbilityValues
{
    int mBonus = 0;
    int mCategory = 0;
    int mRank = 0;
};

// Random treasure by the treasure and item generation tables of the rules database: coins,
// gems, art, mundane and magic items, intelligent and cursed items. Static only. Every
// DItem* returned holds one reference for the caller.
class VALTOR_CORE_EXPORT DTreasureGenerator
{
public:
    DTreasureGenerator() = delete;

    // Rerolls of one step ("roll again", a duplicate, an ability that does not fit) stop
    // after this many, so a table that offers nothing new still ends.
    static constexpr int kMaxRerolls = 100;
    // A creature's treasure part is rolled at most this many times.
    static constexpr int kMaxTreasureRuns = 100;

    // Coins, goods and items for an encounter level; above 20 they are rolled at 20 and the
    // level (at most 30) adds major items.
    static void GenerateTreasure(DTreasure* treasure, int level, int count);
    // The treasure of a creature race by its challenge rating and treasure amounts.
    static void GenerateTreasure(DTreasure* treasure, DRace* race);

    static void GenerateCoins(DTreasure* treasure, int level, int percentage, int count);
    static void GenerateGoods(DTreasure* treasure, int level, int count);
    static void PickGoods(DTreasure* treasure, int count, int grade);
    static QUuid PickGoodFromCategory(DTreasure* treasure, int table, int category);
    static void GenerateItems(DTreasure* treasure, int level, int count);
    static void GenerateExtraItems(DTreasure* treasure, int level, int count);
    static void PickItems(DTreasure* treasure, int count, int grade);

    // Mundane items.
    static void PickMundaneItem(DTreasure* treasure);
    static DItem* PickMundaneStandardItem(int kind, int quantity, bool masterwork, odbc::ResultSet* row);
    // A size id from the named size table; -1 for none.
    static int PickRandomSize(const FCString& sizeTable);
    static DItem* CreateMundaneWeaponTreasureItem(int kind);
    static void PickMundaneWeapon(int kind, DPickItemValues& pick);
    static void PickRandomRangedWeapon(DPickItemValues& pick);
    static void PickRandomItem(int masterTable, DPickItemValues& pick);
    static void PickRandomItemMinorMediumMajor(int grade, int masterTable, DPickItemValues& pick);
    // Id of the row a d% roll selects; -1 for none.
    static int PickRandomId(int table);
    static void PickRandomIdAndSpecial(int table, int& id, int& special);

    // Items: priced by the rules, or with the given price.
    static DItem* CreateTreasureItem(DItemInfo* record, int count, bool masterwork);
    static DItem* CreateTreasureItem(DItemInfo* record, const DCoinData* price);
    static DItem* CreateTreasureItem(DItemInfo* record, const DCurrency* price);

    // "Minor", "Med", "Major" for the magic grades, empty for others.
    static FCString GetMinorMediumMajorPrefix(int grade);
    // The quality the records hold for a magic grade (minor for any other grade).
    static DMagicQualityType GetMagicQuality(int grade);
    // A random humanoid kind of the loaded source sets; -1 for none.
    static int PickRandomHumanoid(FCString& name);

    // Magic items.
    static void PickMagicItem(DTreasure* treasure, int grade);
    static DItem* PickMagicArmorOrShield(int grade);
    static DItem* PickMagicWeapon(int grade);
    static DItem* PickPotion(int grade);
    static DItem* PickRingRodStaff(int grade, DMagicType kind, int masterTable);
    static DItem* PickScroll(int grade);
    static DItem* PickWand(int grade);
    static DItem* PickWondrous(int grade);
    static void PickRandomWeapon(DPickItemValues& pick);
    // A designated foe from the foe table: one reference for the caller, null for none.
    static DTargetData* PickTargetFoe();
    // A new custom magic item on the base record: one reference for the caller.
    static DCustomMagicItemInfo* CreateCustomMagicItem(DItemInfo* record, const DPickItemValues& pick, int grade, DMagicType kind,
                                                       int bonus);
    static DItem* CreateCustomMagicTreasureItem(DCustomMagicItemInfo* custom);
    static void ResetSpecialAbilityCount() { mSpecialAbilityCount = 0; }
    static void AdjustSpecialAbilityCount(int count) { mSpecialAbilityCount += count; }
    static int GetSpecialAbilityCount() { return mSpecialAbilityCount; }
    static void AddSpecialAbilitiesFromTable(int grade, DCustomMagicItemInfo* custom);
    static bool GetMagicSpecialAbilityValues(int id, DItemType baseType, int table, DMagicSpecialAbilityValues& values);
    static bool IsWeaponAbilityLegal(int id, DCustomMagicItemInfo* custom);
    static bool IsWeaponAbilityCategoryLegal(int category, DCustomMagicItemInfo* custom);
    // Items of a row the rules database lists, priced as the rolled ones are: a potion of
    // "[info Potions]", a ring, rod or staff (with its charges, rolled when below 0) and a wondrous item. One
    // reference for the caller; null for an unknown row.
    static DItem* CreateListedPotion(const QUuid& potion, int grade);
    static DItem* CreateListedRingRodStaff(const QUuid& guid, DMagicType kind, int grade, int charges);
    static DItem* CreateListedWondrous(const QUuid& guid);
    // The price of the record's row; coins stay as they were and false when there is none.
    static bool GetItemCostFromTable(const QUuid& guid, int table, DCoinData* coins);
    // One spell of a scroll: one reference for the caller, null for none.
    static DSpell* PickScrollSpell(DSpellCasterType casterType, int level);

    // Intelligent and cursed items.
    static bool ShouldItemBeIntelligent(DItem* item);
    static int GetChanceOfIntelligence(DItemInfo* record);
    // A new mind (one reference for the caller), or null when the tables give none.
    static DIntelligentData* GenerateIntelligentData();
    static void GenerateIntelligentAlignment(DIntelligentData* data);
    static void GenerateIntelligentLanguages(DIntelligentData* data);
    static void GenerateIntelligentAbilitiesAndPowers(DIntelligentData* data, int abilities, int powers);
    static bool ShouldItemBeCursed(DItem* item);
    static int GetChanceOfCursed(DItemInfo* record);
    static void GenerateCursedItem(DItem* item);
    // A new curse of that type: one reference for the caller.
    static DCursedData* GenerateCursedData(int curseType);

private:
    static int mSpecialAbilityCount;
};
