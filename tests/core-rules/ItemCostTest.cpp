// Prices and weights of mundane and magic item records.
#include "tests/core-rules/RulesEngineFixture.h"

#include "core/records/DCoinData.h"
#include "core/records/DCurrency.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DPotionInfo.h"
#include "core/records/DRingInfo.h"
#include "core/records/DRodInfo.h"
#include "core/records/DScrollInfo.h"
#include "core/records/DSpell.h"
#include "core/records/DStaffInfo.h"
#include "core/records/DWandInfo.h"
#include "core/records/DWondrousInfo.h"
#include "core/rules/DHandBook.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace item_cost_test {

namespace {

using namespace rulesengine;

// Every test in this fixture must end with no reports. Tests that expect a report clear
// mReports.messages before TearDown runs.
class ItemCostTest : public RulesEngineTest
{
protected:
    void TearDown() override
    {
        // The first report's text is printed so a stray report can be identified without a
        // debugger.
        EXPECT_EQ(mReports.count(), 0) << (mReports.count() > 0 ? mReports.messages.first().text.toStdString() : "");
        RulesEngineTest::TearDown();
    }

    // A failed build is recorded as a test failure but still returned, so the case goes on with a
    // null record.
    static FCRef<DItemInfo> Record(DItemType type, const QUuid& guid)
    {
        FCRef<DItemInfo> record(DHandBook::BuildItemInfo(type, guid));
        EXPECT_NE(record, nullptr);
        return record;
    }
};

// ---- Mundane prices ----

struct MundaneCase
{
    const char* name;
    DItemType type;
    QUuid guid;
    unsigned flags;
    DSizeType size;
    bool humanoid;
    // Expected price in copper; 100 copper make one gold piece, as the custom tests' gold * 100
    // comparison shows.
    int copper;
};

TEST_F(ItemCostTest, MundanePrices)
{
    // Worked numbers: a longsword is 1500 copper. A large wielder doubles it to 3000, huge doubles
    // again to 6000, and tiny halves it to 750. Masterwork adds 30000 after sizing, so large
    // masterwork is 3000 + 30000 = 33000. For a non-humanoid the buckler doubles from 1500 to
    // 3000, but its 15000 masterwork cost is added undoubled, giving 18000.
    const MundaneCase cases[] = {
        {"longsword", kItemWeapon, kLongsword, 0, kSizeNone, true, 1500},
        {"longsword at its own size", kItemWeapon, kLongsword, 0, kSizeMedium, true, 1500},
        {"longsword for a large wielder", kItemWeapon, kLongsword, 0, kSizeLarge, true, 3000},
        {"longsword for a huge wielder", kItemWeapon, kLongsword, 0, kSizeHuge, true, 6000},
        {"longsword for a tiny wielder", kItemWeapon, kLongsword, 0, kSizeTiny, true, 750},
        {"longsword at a size without a row", kItemWeapon, kLongsword, 0, kSizeColossal, true, 1500},
        {"masterwork longsword", kItemWeapon, kLongsword, 1, kSizeNone, true, 31500},
        {"masterwork after the size", kItemWeapon, kLongsword, 1, kSizeLarge, true, 33000},
        {"other flag bits add nothing", kItemWeapon, kLongsword, 2, kSizeNone, true, 1500},
        {"weapons never double", kItemWeapon, kLongsword, 0, kSizeNone, false, 1500},
        {"shield for a non-humanoid", kItemShield, kBuckler, 0, kSizeNone, false, 3000},
        {"masterwork added undoubled", kItemShield, kBuckler, 1, kSizeNone, false, 18000},
        {"large armour for a non-humanoid", kItemArmor, kChainmail, 0, kSizeLarge, false, 60000},
        {"masterwork armour", kItemArmor, kChainmail, 1, kSizeNone, true, 30000},
        {"masterwork ammunition by the piece", kItemWeapon, kArrows, 1, kSizeNone, true, 12100},
        {"silver price at a smaller size", kItemWeapon, kSling, 0, kSizeTiny, true, 125},
        // Its own size has a cost multiplier of 0: nothing to scale by.
        {"record of a zero multiplier", kItemWeapon, kOddBlade, 0, kSizeMedium, true, 1000},
    };
    for (const MundaneCase& c : cases) {
        FCRef<DItemInfo> record = Record(c.type, c.guid);
        DCurrency purse;
        // The purse starts with 7 platinum, and no expected price includes it, so the computation
        // replaces the purse's contents rather than adding to them.
        purse.SetAmount(kCoinPlatinum, 7);
        DHandBook::ComputeItemCost(record.get(), nullptr, c.flags, c.size, purse, c.humanoid);
        EXPECT_EQ(purse.GetCopperCost(), c.copper) << c.name;
    }
}

TEST_F(ItemCostTest, MundanePriceIsSpreadOverCopperSilverAndGold)
{
    FCRef<DItemInfo> sling = Record(kItemWeapon, kSling);
    DCurrency purse;
    purse.SetAmount(kCoinPlatinum, 3);
    // The 125 copper of a tiny sling come back as 1 gold, 2 silver and 5 copper, with no platinum;
    // the 3 seeded platinum are gone.
    DHandBook::ComputeItemCost(sling.get(), nullptr, 0, kSizeTiny, purse, true);
    EXPECT_EQ(purse.GetAmount(kCoinCopper), 5);
    EXPECT_EQ(purse.GetAmount(kCoinSilver), 2);
    EXPECT_EQ(purse.GetAmount(kCoinGold), 1);
    EXPECT_EQ(purse.GetAmount(kCoinPlatinum), 0);

    // A null record empties the purse even with the masterwork bit set; no masterwork cost is
    // added on its own.
    DHandBook::ComputeItemCost(nullptr, nullptr, 1, kSizeNone, purse, true);
    EXPECT_EQ(purse.GetCopperCost(), 0);
}

// ---- Weights ----

struct WeightCase
{
    const char* name;
    QUuid guid;
    DItemType type;
    DSizeType size;
    bool revisedSizes;
    // The weight is compared with EXPECT_FLOAT_EQ, so small rounding in the size factors is
    // tolerated.
    float weight;
};

TEST_F(ItemCostTest, MundaneWeights)
{
    // The expected longsword weights follow factors of 2 for large (8), 0.5 for small (2), 5 for
    // huge (20) and 0.1 for tiny (0.4) against its 4 at medium.
    const WeightCase cases[] = {
        {"longsword", kLongsword, kItemWeapon, kSizeNone, false, 4.0f},
        {"longsword at its size", kLongsword, kItemWeapon, kSizeMedium, false, 4.0f},
        {"longsword large", kLongsword, kItemWeapon, kSizeLarge, false, 8.0f},
        {"longsword small", kLongsword, kItemWeapon, kSizeSmall, false, 2.0f},
        {"longsword huge", kLongsword, kItemWeapon, kSizeHuge, false, 20.0f},
        {"longsword tiny", kLongsword, kItemWeapon, kSizeTiny, false, 0.4f},
        // With revised weapon sizes the wielder's size (large here) is the reference.
        {"revised, at the wielder size", kLongsword, kItemWeapon, kSizeLarge, true, 4.0f},
        {"revised, medium", kLongsword, kItemWeapon, kSizeMedium, true, 2.0f},
        {"revised, no size", kLongsword, kItemWeapon, kSizeNone, true, 4.0f},
        {"revised leaves armour alone", kChainmail, kItemArmor, kSizeLarge, true, 80.0f},
        {"record of a zero multiplier", kOddBlade, kItemWeapon, kSizeMedium, false, 6.0f},
    };
    for (const WeightCase& c : cases) {
        // The flag is global and set before each case, so each case sees its own setting whatever
        // ran before it.
        DDatabase::bUseRevisedWeaponSize = c.revisedSizes;
        FCRef<DItemInfo> record = Record(c.type, c.guid);
        EXPECT_FLOAT_EQ(DHandBook::ComputeItemWeight(record.get(), nullptr, c.size), c.weight) << c.name;
    }
    // A null record weighs nothing at any size.
    EXPECT_EQ(DHandBook::ComputeItemWeight(nullptr, nullptr, kSizeLarge), 0.0f);
}

// ---- Custom magic items ----

struct CustomCase
{
    const char* name;
    DItemType baseType;
    QUuid base;
    int enhancement;
    // Enhancement of the second end of a double weapon; 0 for single weapons.
    int secondEnd;
    QUuid material;
    unsigned flags;
    // Each entry becomes one special ability with that bonus. Small values count toward the
    // effective bonus, and large ones such as 3750 are flat gold prices.
    std::vector<int> abilityBonuses;
    // Written to the global DDatabase::gameStyle before the case is priced.
    int gameStyle;
    DSizeType size;
    // Expected price in gold, compared against the purse's copper total divided by 100.
    int gold;
};

FCRef<DCustomMagicItemInfo> MakeCustom(const CustomCase& c)
{
    FCRef<DCustomMagicItemInfo> item(new DCustomMagicItemInfo);
    // Any base type other than weapon or armour is treated as a shield.
    item->SetMagicType(c.baseType == kItemWeapon  ? kMagicCustomWeapon
                       : c.baseType == kItemArmor ? kMagicCustomArmor
                                                  : kMagicCustomShield);
    FCRef<DItemInfo> base(DHandBook::BuildItemInfo(c.baseType, c.base));
    item->SetItemInfo(base.get());
    item->SetEnhanceBonus(0, c.enhancement);
    item->SetEnhanceBonus(1, c.secondEnd);
    item->AddItemFlag(c.flags);
    for (const int bonus : c.abilityBonuses)
        item->AddSpecialAbility(1, 0, 0, bonus);
    // A null material is left unset, so the item keeps its base record's material.
    if (!c.material.isNull())
        item->SetBaseMaterial(c.material);
    return item;
}

TEST_F(ItemCostTest, CustomMagicItemPrices)
{
    constexpr unsigned mw = DCustomMagicItemInfo::kFlagMasterwork;
    constexpr unsigned specific = mw | DCustomMagicItemInfo::kFlagSpecific;
    const QUuid none;
    // Worked numbers on a 15 gp longsword plus 300 gp masterwork (315). A +2 costs 4 × 2000 + 315
    // = 8315, and +1 with a +1 ability prices the same as +2. An enhancement of 6 costs 36 × 20000
    // + 315 = 720315, tenfold the 72315 of a non-epic total of 6. A +1 total of 11 costs 121 ×
    // 20000 + 315. A specific +3 with a +1 ability adds only the difference between +4 and +3:
    // 32000 − 18000 = 14000.
    const CustomCase cases[] = {
        {"+2 longsword: mundane and the row of +2", kItemWeapon, kLongsword, 2, 0, none, mw, {}, 0, kSizeNone, 8315},
        {"not masterwork", kItemWeapon, kLongsword, 1, 0, none, 0, {}, 0, kSizeNone, 2015},
        {"+1 and a +1 ability", kItemWeapon, kLongsword, 1, 0, none, mw, {1}, 0, kSizeNone, 8315},
        {"flat-priced ability in gold", kItemWeapon, kLongsword, 1, 0, none, mw, {3750}, 0, kSizeNone, 6065},
        {"abilities total 11: epic", kItemWeapon, kLongsword, 5, 0, none, mw, {3, 3}, 0, kSizeNone, 2420315},
        {"enhancement 6: epic", kItemWeapon, kLongsword, 6, 0, none, mw, {}, 0, kSizeNone, 720315},
        {"total 6, none above 5: not epic", kItemWeapon, kLongsword, 5, 0, none, mw, {1}, 0, kSizeNone, 72315},
        {"ammunition: bonus by the piece", kItemWeapon, kArrows, 1, 0, none, mw, {}, 0, kSizeNone, 921},
        {"cursed -2", kItemWeapon, kLongsword, -2, 0, none, mw, {1}, 0, kSizeNone, 1515},
        {"cursed ammunition to the hundred", kItemWeapon, kArrows, -1, 0, none, mw, {}, 0, kSizeNone, 221},
        {"cursed specific item", kItemWeapon, kLongsword, -2, 0, none, specific, {}, 0, kSizeNone, 315},
        // The rules: a double weapon is made masterwork at both ends, 600 gp.
        {"double weapon: both ends", kItemWeapon, kQuarterstaff, 1, 2, none, mw, {}, 0, kSizeNone, 10600},
        {"specific: own bonus taken out", kItemWeapon, kLongsword, 3, 0, none, specific, {}, 0, kSizeNone, 315},
        {"specific with an ability", kItemWeapon, kLongsword, 3, 0, none, specific, {1}, 0, kSizeNone, 14315},
        {"+1 armour", kItemArmor, kChainmail, 1, 0, none, mw, {}, 0, kSizeNone, 1300},
        {"+1 shield", kItemShield, kBuckler, 1, 0, none, mw, {}, 0, kSizeNone, 1165},
        {"+1 sized for a large wielder", kItemWeapon, kLongsword, 1, 0, none, mw, {}, 0, kSizeLarge, 2330},
        {"material priced by weight", kItemWeapon, kLongsword, 1, 0, kDarkwood, mw, {}, 0, kSizeNone, 2355},
        {"material enhancement alone", kItemWeapon, kLongsword, 0, 0, kLuckySteel, mw, {}, 0, kSizeNone, 1315},
        {"material below the bonus", kItemWeapon, kLongsword, 2, 0, kLuckySteel, mw, {}, 0, kSizeNone, 9315},
        {"material on a double weapon", kItemWeapon, kQuarterstaff, 0, 2, kLuckySteel, mw, {}, 0, kSizeNone, 3600},
        {"specific item ignores its material", kItemWeapon, kLongsword, 1, 0, kDarkwood, specific, {}, 0, kSizeNone, 315},
        {"armour material", kItemArmor, kChainmail, 1, 0, kFeatherMail, mw, {}, 0, kSizeNone, 5300},
        {"cold iron", kItemWeapon, kLongsword, 1, 0, kColdIron, mw, {}, 0, kSizeNone, 2315},
        {"cold iron, style 1", kItemWeapon, kLongsword, 1, 0, kColdIron, mw, {}, 1, kSizeNone, 4330},
        {"cold iron unenhanced, style 1", kItemWeapon, kLongsword, 0, 0, kColdIron, mw, {}, 1, kSizeNone, 330},
        {"dragonhide", kItemArmor, kChainmail, 1, 0, kDragonhide, mw, {}, 0, kSizeNone, 1300},
        {"dragonhide, style 1", kItemArmor, kChainmail, 1, 0, kDragonhide, mw, {}, 1, kSizeNone, 1600},
        {"silver light weapon, style 1", kItemWeapon, kSickle, 0, 0, kAlchemicalSilver, mw, {}, 1, kSizeNone, 326},
        {"silver one-handed, style 1", kItemWeapon, kLongsword, 0, 0, kAlchemicalSilver, mw, {}, 1, kSizeNone, 405},
        {"silver two-handed, style 1", kItemWeapon, kGreatsword, 0, 0, kAlchemicalSilver, mw, {}, 1, kSizeNone, 530},
        {"silver ammunition, style 1", kItemWeapon, kArrows, 0, 0, kAlchemicalSilver, mw, {}, 1, kSizeNone, 161},
        {"silver kind 8, style 1", kItemWeapon, kLance, 0, 0, kAlchemicalSilver, mw, {}, 1, kSizeNone, 190},
        {"silver, style 2", kItemWeapon, kLongsword, 0, 0, kAlchemicalSilver, mw, {}, 2, kSizeNone, 315},
    };
    for (const CustomCase& c : cases) {
        // A global, so every case sets it; the cold iron, dragonhide and silver rows differ only
        // by this value.
        DDatabase::gameStyle = c.gameStyle;
        FCRef<DCustomMagicItemInfo> item = MakeCustom(c);
        DCurrency purse;
        // The seeded 9 platinum never appear in any expected price, so the purse is overwritten.
        purse.SetAmount(kCoinPlatinum, 9);
        DHandBook::ComputeCustomMagicItemCost(item.get(), c.size, &purse);
        EXPECT_EQ(purse.GetCopperCost(), c.gold * 100) << c.name;
    }
}

TEST_F(ItemCostTest, CustomItemWeightsTakeTheMaterial)
{
    const QUuid none;
    // Darkwood halves the longsword's 4 to 2, and 4 at large. A material whose multiple is 0
    // leaves the weight as it is. Feather mail gives 20, and plain chainmail at huge gives 200,
    // five times its medium weight.
    const std::pair<CustomCase, float> cases[] = {
        {{"darkwood", kItemWeapon, kLongsword, 1, 0, kDarkwood, 1, {}, 0, kSizeNone, 0}, 2.0f},
        {{"darkwood, large", kItemWeapon, kLongsword, 1, 0, kDarkwood, 1, {}, 0, kSizeLarge, 0}, 4.0f},
        {{"multiple 0 leaves it", kItemWeapon, kLongsword, 1, 0, kLuckySteel, 1, {}, 0, kSizeNone, 0}, 4.0f},
        {{"armour", kItemArmor, kChainmail, 1, 0, kFeatherMail, 1, {}, 0, kSizeNone, 0}, 20.0f},
        {{"no material", kItemArmor, kChainmail, 1, 0, none, 1, {}, 0, kSizeHuge, 0}, 200.0f},
    };
    for (const auto& [c, weight] : cases) {
        FCRef<DCustomMagicItemInfo> item = MakeCustom(c);
        EXPECT_FLOAT_EQ(DHandBook::ComputeItemWeight(item.get(), nullptr, c.size), weight) << c.name;
    }
}

TEST_F(ItemCostTest, CustomPriceWithoutItemOrPurse)
{
    DCurrency purse;
    purse.SetAmount(kCoinGold, 5);
    // A null item zeroes the purse: 5 gold become 0.
    DHandBook::ComputeCustomMagicItemCost(nullptr, kSizeNone, &purse);
    EXPECT_EQ(purse.GetCopperCost(), 0);
    DCustomMagicItemInfo item;
    // A null purse must be tolerated; there is nothing to check but that the call returns.
    DHandBook::ComputeCustomMagicItemCost(&item, kSizeNone, nullptr);
    // No base record: nothing to price.
    DHandBook::ComputeCustomMagicItemCost(&item, kSizeNone, &purse);
    EXPECT_EQ(purse.GetCopperCost(), 0);
}

TEST_F(ItemCostTest, EnhancementLimitIsTheTablesHighestBonus)
{
    // Each value is the highest bonus in that kind's table; potions have no rows, so -1.
    EXPECT_EQ(DHandBook::GetMaxAllowedEnhancementBonus(kItemWeapon), 12);
    EXPECT_EQ(DHandBook::GetMaxAllowedEnhancementBonus(kItemArmor), 3);
    EXPECT_EQ(DHandBook::GetMaxAllowedEnhancementBonus(kItemShield), 2);
    EXPECT_EQ(DHandBook::GetMaxAllowedEnhancementBonus(kItemPotion), -1);
    // TearDown still demands zero reports, so this failed query must stay silent.
    ASSERT_TRUE(mDb->exec(QStringLiteral("DROP TABLE [info Item Cost by Bonus];")));
    // A failing query says nothing here.
    EXPECT_EQ(DHandBook::GetMaxAllowedEnhancementBonus(kItemWeapon), -1);
}

// ---- Ready-made magic items ----

struct SpellItemCase
{
    DItemType type;
    int spellLevel;
    int casterLevel;
    int gold;
};

TEST_F(ItemCostTest, SpellItemBasePrices)
{
    // Expected gold is a base per kind × spell level × caster level: potion 50, scroll 25, wand
    // 750, so a wand at 4 and 7 costs 21000. Level 0 counts as half a level, so a scroll at 0 is
    // 12, rounded down from 12.5. Staffs and rings have no formula here and price 0.
    const SpellItemCase cases[] = {
        {kItemPotion, 0, 1, 25},
        {kItemPotion, 1, 1, 50},
        {kItemPotion, 3, 5, 750},
        {kItemScroll, 0, 1, 12},
        {kItemScroll, 1, 1, 25},
        {kItemScroll, 9, 17, 3825},
        {kItemWand, 0, 1, 375},
        {kItemWand, 1, 1, 750},
        {kItemWand, 4, 7, 21000},
        {kItemStaff, 1, 1, 0},
        {kItemRing, 3, 5, 0},
        // Damaged levels give the largest price, never a wrapped one.
        {kItemWand, 100000, 100000, std::numeric_limits<int>::max()},
        {kItemWand, -100000, 100000, std::numeric_limits<int>::min()},
    };
    for (const SpellItemCase& c : cases) {
        DCoinData coins;
        // Seeding 99 coins shows the count is replaced; the coin type is also set to gold.
        coins.SetCoinCount(99);
        DHandBook::ComputeMagicSpellItemCost(c.type, c.spellLevel, c.casterLevel, &coins);
        EXPECT_EQ(coins.GetCoinCount(), c.gold) << c.type << " " << c.spellLevel << " " << c.casterLevel;
        EXPECT_EQ(coins.GetCoinType(), kCoinGold);
    }
    // A null coin record must be tolerated.
    DHandBook::ComputeMagicSpellItemCost(kItemPotion, 1, 1, nullptr);
}

// The -5 seed makes a call that leaves the coins untouched show up as -5, not 0. Only the count is
// returned, not the coin type.
int Price(DMagicItemInfo* item)
{
    DCoinData coins;
    coins.SetCoinCount(-5);
    DHandBook::ComputeMagicItemCost(item, &coins);
    return coins.GetCoinCount();
}

TEST_F(ItemCostTest, PotionsOfSpellsAndListedPotions)
{
    DPotionInfo potion;
    potion.SetTargetSpell(kMagicMissile);
    potion.SetSpellLevel(0);
    potion.SetCasterLevel(1);
    EXPECT_EQ(Price(&potion), 25);
    potion.SetSpellLevel(1);
    EXPECT_EQ(Price(&potion), 50);
    potion.SetTargetPotion(kPotionCure);
    EXPECT_EQ(Price(&potion), 50);
    // A null item sets the count to 0 rather than leaving the -5 seed.
    EXPECT_EQ(Price(nullptr), 0);
}

TEST_F(ItemCostTest, ListedItemsFromTheirTables)
{
    DRingInfo ring;
    ring.SetItemGuid(kRingProtection);
    // Ring, rod and wondrous prices are read from their tables by item GUID.
    EXPECT_EQ(Price(&ring), 2000);
    DRodInfo rod;
    rod.SetItemGuid(kRodWonder);
    EXPECT_EQ(Price(&rod), 12000);
    DWondrousInfo bracers;
    bracers.SetItemGuid(kBracers);
    EXPECT_EQ(Price(&bracers), 5000);
    DStaffInfo staff;
    staff.SetItemGuid(kStaffFire);
    EXPECT_EQ(Price(&staff), 17750);
    // The staff's listed 17750 is scaled by charges: 25 charges give half, 8875, and 0 charges
    // give 0.
    staff.SetCharges(25);
    EXPECT_EQ(Price(&staff), 8875);
    staff.SetCharges(0);
    EXPECT_EQ(Price(&staff), 0);
    DRingInfo unknown;
    // The bracers GUID has no row in the ring table, so the ring prices 0.
    unknown.SetItemGuid(kBracers);
    EXPECT_EQ(Price(&unknown), 0);
}

TEST_F(ItemCostTest, WandsByChargesWithMaterialComponents)
{
    DWandInfo wand;
    wand.SetSpellGuid(kMagicMissile);
    wand.SetSpellLevel(1);
    wand.SetCasterLevel(1);
    EXPECT_EQ(Price(&wand), 750);
    // Wand prices scale by charges out of 50: 25 charges halve 750 to 375.
    wand.SetCharges(25);
    EXPECT_EQ(Price(&wand), 375);
    // 4 x 7 x 750 for 10 of 50 charges, and the material of each charge.
    wand.SetSpellGuid(kStoneskin);
    wand.SetSpellLevel(4);
    wand.SetCasterLevel(7);
    wand.SetCharges(10);
    // The 2500 is 10 charges × 250, the same material cost that stoneskin adds to a scroll below.
    EXPECT_EQ(Price(&wand), 4200 + 2500);
    // A spell of a set not loaded has no record, so no material.
    wand.SetSpellGuid(kHiddenSpell);
    wand.SetSpellLevel(1);
    wand.SetCasterLevel(1);
    wand.SetCharges(50);
    EXPECT_EQ(Price(&wand), 750);
}

TEST_F(ItemCostTest, ScrollsAddTheirSpells)
{
    DScrollInfo scroll;
    EXPECT_EQ(Price(&scroll), 0);
    FCRef<DSpell> missile(new DSpell(kMagicMissile, 1));
    missile->SetCasterLevel(1);
    FCRef<DSpell> stoneskin(new DSpell(kStoneskin, 4));
    stoneskin->SetCasterLevel(7);
    scroll.AddSpell(missile.get());
    EXPECT_EQ(Price(&scroll), 25);
    scroll.AddSpell(stoneskin.get());
    // Stoneskin adds 25 × 4 × 7 = 700 plus its 250 material cost to the magic missile's 25.
    EXPECT_EQ(Price(&scroll), 25 + 700 + 250);

    DCoinData coins;
    DHandBook::ComputeSpellCost(stoneskin.get(), &coins);
    EXPECT_EQ(coins.GetCoinCount(), 950);
    EXPECT_EQ(coins.GetCoinType(), kCoinGold);
    // A null spell leaves the coins as they were, still 950.
    DHandBook::ComputeSpellCost(nullptr, &coins);
    EXPECT_EQ(coins.GetCoinCount(), 950);
}

TEST_F(ItemCostTest, FailedPriceQueryIsReported)
{
    // Removing the ring table makes the price query fail, which is reported and prices the ring 0.
    ASSERT_TRUE(mDb->exec(QStringLiteral("DROP TABLE [info Rings];")));
    DRingInfo ring;
    ring.SetItemGuid(kRingProtection);
    EXPECT_EQ(Price(&ring), 0);
    EXPECT_TRUE(mReports.saw(QStringLiteral("Query failed")));
    // The expected report is cleared so the fixture's TearDown check passes.
    mReports.messages.clear();
}

// ---- Casters and magic kinds ----

TEST_F(ItemCostTest, MinimumCasterLevels)
{
    // Each case is a class GUID, a spell level and the expected minimum caster level. The caster
    // class gives 1, 1, 3, 5 for levels 0 to 3 and 0 for levels 4 and 9, which it cannot cast.
    // Levels out of the range, such as -1 and 10, give -1. A fighter gives 0, a cantrip-only class
    // gives 1 for level 0, and an unknown class gives 0.
    const std::tuple<QUuid, int, int> cases[] = {
        {kClassCaster, 0, 1},  {kClassCaster, 1, 1},      {kClassCaster, 2, 3},    {kClassCaster, 3, 5},
        {kClassCaster, 4, 0},  {kClassCaster, 9, 0},      {kClassCaster, -1, -1},  {kClassCaster, 10, -1},
        {kClassFighter, 0, 0}, {kClassCantripOnly, 0, 1}, {rules::kNowhere, 1, 0},
    };
    for (const auto& [classGuid, spellLevel, level] : cases)
        EXPECT_EQ(DHandBook::GetMinCasterLevel(classGuid, spellLevel), level) << spellLevel;
}

TEST_F(ItemCostTest, HighestSpellLevelOfAClass)
{
    EXPECT_EQ(DHandBook::GetMaxSpellLevelForClass(kClassCaster), 3);
    EXPECT_EQ(DHandBook::GetMaxSpellLevelCanCast(kClassCaster), 3);
    EXPECT_EQ(DHandBook::GetMaxSpellLevelForClass(kClassFighter), -1);
    // Level 0 alone does not count.
    EXPECT_EQ(DHandBook::GetMaxSpellLevelForClass(kClassCantripOnly), -1);
    EXPECT_EQ(DHandBook::GetMaxSpellLevelForClass(rules::kNowhere), -1);
}

TEST_F(ItemCostTest, FailedCasterQueriesAreReported)
{
    ASSERT_TRUE(mDb->exec(QStringLiteral("DROP TABLE [info Spells Per Day];")));
    EXPECT_EQ(DHandBook::GetMinCasterLevel(kClassCaster, 1), -1);
    EXPECT_EQ(DHandBook::GetMaxSpellLevelForClass(kClassCaster), -1);
    // Each failed query files its own report: two calls, two reports.
    EXPECT_EQ(mReports.count(), 2);
    EXPECT_TRUE(mReports.saw(QStringLiteral("Query failed")));
    mReports.messages.clear();
}

TEST_F(ItemCostTest, IntelligentMagicKinds)
{
    EXPECT_FALSE(DHandBook::CanMagicItemTypeBeIntelligent(kMagicPotion));
    EXPECT_TRUE(DHandBook::CanMagicItemTypeBeIntelligent(kMagicRing));
    EXPECT_TRUE(DHandBook::CanMagicItemTypeBeIntelligent(kMagicCustomWeapon));
    EXPECT_FALSE(DHandBook::CanMagicItemTypeBeIntelligent(kMagicWondrous));
    // Without the table the answer falls back to false, and the failure is reported.
    ASSERT_TRUE(mDb->exec(QStringLiteral("DROP TABLE [types Magic Item];")));
    EXPECT_FALSE(DHandBook::CanMagicItemTypeBeIntelligent(kMagicRing));
    EXPECT_TRUE(mReports.saw(QStringLiteral("Query failed")));
    mReports.messages.clear();
}

// A plain test with no fixture. Each index of expected is a magic type value, and the value there
// is the item kind it maps to.
TEST(ItemKinds, ItemTypeOfEveryMagicType)
{
    const DItemType expected[] = {
        kItemGeneric, kItemPotion, kItemRing,  kItemRod,    kItemScroll, kItemStaff, kItemWand,   kItemWondrous,
        kItemGeneric, kItemWeapon, kItemArmor, kItemShield, kItemWeapon, kItemArmor, kItemShield, kItemGeneric,
    };
    for (int type = 0; type < int(std::size(expected)); ++type)
        EXPECT_EQ(DHandBook::GetItemTypeForMagicType(DMagicType(type)), expected[type]) << type;
    // A value before the first magic type maps to the generic kind.
    EXPECT_EQ(DHandBook::GetItemTypeForMagicType(DMagicType(-1)), kItemGeneric);
}

} // namespace

} // namespace item_cost_test
