// Magic items of a grade: weapons, armour and shields with their special abilities, potions,
// rings, rods, staffs, scrolls, wands and wondrous items.
#include "tests/core-treasure/TreasureFixture.h"

#include "core/documents/DTreasureGenerator.h"
#include "core/records/DArmorInfo.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DMagicSpecialAbility.h"
#include "core/records/DPotionInfo.h"
#include "core/records/DScrollInfo.h"
#include "core/records/DSpell.h"
#include "core/records/DStaffInfo.h"
#include "core/records/DTargetData.h"
#include "core/records/DWandInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/records/DWondrousInfo.h"

#include <QSet>

namespace magic_item_generation_test {

using namespace treasure;

namespace {

// Weapon abilities ids 1 to count, no restriction, bonus each.
QString WeaponAbilities(int count, int bonus)
{
    // Builds one insert per id, named A1, A2 and so on, each with the same bonus and with no
    // weapon-type or category columns set.
    QString sql;
    for (int id = 1; id <= count; ++id)
        sql += QStringLiteral(
                   "INSERT INTO [Table 8-15 and 8-16 Special Abilities] ([Id], [Name], [Bonus]) VALUES (%1, 'A%1', %2);\n")
                   .arg(id)
                   .arg(bonus);
    return sql;
}

// The melee ability table: one row per id, the d% spread evenly.
QString MeleeRows(const QList<int>& types, int special = 0)
{
    QString sql;
    // Each row covers width points of the d%. With three types the width is 33, so the rows are
    // 1-33, 34-66 and 67-100.
    const int width = 100 / int(types.size());
    for (int i = 0; i < types.size(); ++i) {
        // The last row always ends at 100, so the remainder of the division goes to it.
        const int last = i + 1 == types.size() ? 100 : (i + 1) * width;
        sql += QStringLiteral("INSERT INTO [Random Melee Weapon Special Abilities] ([MinorMin], [MinorMax], [Type], [Special]) "
                              "VALUES (%1, %2, %3, %4);\n")
                   .arg(i * width + 1)
                   .arg(last)
                   .arg(types.at(i))
                   .arg(special);
    }
    return sql;
}

// Lists the ability types in the order the record holds them; callers sort before comparing when
// order may vary.
QList<int> AbilityTypes(const DCustomMagicItemInfo* custom)
{
    QList<int> types;
    const DCustomMagicItemInfo::AbilityArray& abilities = custom->GetSpecialAbilityArray();
    for (int i = 0; i < abilities.GetSize(); ++i)
        types.append(abilities.GetAt(i)->GetType());
    return types;
}

// A custom item on a record of the database, the counter set first.
DCustomMagicItemInfo* Custom(const QUuid& weapon, int bonus, int counter, DItemInfo* base = nullptr)
{
    // With a base record, the weapon guid is not used and the item is made as custom armour;
    // otherwise the weapon is looked up by guid.
    DItemInfo* record = base != nullptr ? base : DDatabase::GetWeaponInfo(weapon);
    // Resetting and then adjusting sets how many abilities the creation step rolls: 0 gives a
    // plain item, and 3 asks for three.
    DTreasureGenerator::ResetSpecialAbilityCount();
    DTreasureGenerator::AdjustSpecialAbilityCount(counter);
    return DTreasureGenerator::CreateCustomMagicItem(record, DPickItemValues(), kTreasureTypeMinor,
                                                     base != nullptr ? kMagicCustomArmor : kMagicCustomWeapon, bonus);
}

DCustomMagicItemInfo* CustomOf(const DItem* item)
{
    // Gives null both for a null item and for an item whose record is not custom.
    return item != nullptr ? dynamic_cast<DCustomMagicItemInfo*>(item->GetItemInfo()) : nullptr;
}

// A quarterstaff is a double weapon: the first end always gets the bonus, and the second end gets
// either the bonus or one less. A longsword has no second end, so its second bonus reads 0.
TEST(MagicItems, ADoubleWeaponsSecondEndHasTheBonusOrOneLess)
{
    ReportRecorder reports;
    World world;
    ASSERT_TRUE(world.ok()) << world.error();
    QSet<int> seconds;
    FC::SeedRandom(99);
    for (unsigned seed = 1; seed <= 60; ++seed) {
        // The counter is 0, so no ability is rolled and only the enhancement bonuses vary.
        FCRef<DCustomMagicItemInfo> staff(Custom(kQuarterstaff, 3, 0));
        EXPECT_EQ(staff->GetEnhanceBonus(0), 3);
        seconds.insert(staff->GetEnhanceBonus(1));
        EXPECT_EQ(staff->GetMagicType(), kMagicCustomWeapon);
        EXPECT_EQ(staff->GetMagicSubType(), kMagicSubNone);
        EXPECT_EQ(staff->GetMagicQuality(), kMagicQualityMinor);
    }
    // Over sixty draws both 2 and 3 appear, and nothing else does.
    EXPECT_EQ(seconds, QSet<int>({2, 3}));
    FCRef<DCustomMagicItemInfo> sword(Custom(kLongsword, 3, 0));
    EXPECT_EQ(sword->GetEnhanceBonus(1), 0);
    EXPECT_EQ(reports.count(), 0);
}

TEST(MagicItems, RowsThatGrantAnAbilityMoreRollAgainAndCountOnlyWithABonus)
{
    // The pass with a weapon bonus of 1 shows the roll-again chain. The pass with a bonus of 0
    // shows that the same rows give no ability without a bonus.
    for (int bonus : {1, 0}) {
        ReportRecorder reports;
        // Half the rows grant an ability more and roll again; a hundred different abilities.
        QList<int> types;
        // A hundred distinct abilities, each on one d% point, so a repeat rarely cuts the chain
        // short.
        for (int id = 1; id <= 100; ++id)
            types.append(id);
        World world(WeaponAbilities(100, 0) + MeleeRows(types) +
                    QStringLiteral(R"SQL(
INSERT INTO [Random Magic Weapons] ([MinorMin], [MinorMax], [ItemType], [Bonus]) VALUES (1, 50, 3, 0), (51, 100, 1, %1);
INSERT INTO [Random Weapon Type Determination] ([Min], [Max], [ItemType]) VALUES (1, 100, 7);
INSERT INTO [Random Common Melee Weapons] ([Min], [Max], [ItemId]) VALUES (1, 100, '{a0000000-0000-4000-8000-000000000001}');
)SQL")
                        .arg(bonus));
        ASSERT_TRUE(world.ok()) << world.error();
        QMap<int, int> byCount;
        FC::SeedRandom(131);
        for (unsigned seed = 1; seed <= 80; ++seed) {
            // Reset before each pick so abilities granted by earlier picks do not raise this one's
            // count.
            DTreasureGenerator::ResetSpecialAbilityCount();
            FCRef<DItem> item(DTreasureGenerator::PickMagicWeapon(kTreasureTypeMinor));
            ASSERT_NE(CustomOf(item.get()), nullptr);
            ++byCount[AbilityTypes(CustomOf(item.get())).size()];
        }
        if (bonus == 0) {
            // With a bonus of 0, none of the 80 weapons holds any ability.
            EXPECT_EQ(byCount, (QMap<int, int>{{0, 80}}));
        } else {
            // About half get no ability, a quarter one, an eighth two.
            EXPECT_GT(byCount.value(0), 20);
            EXPECT_GT(byCount.value(1), 8);
            EXPECT_GT(byCount.value(2), 2);
        }
        EXPECT_EQ(reports.count(), 0);
    }
}

TEST(MagicItems, AbilitiesStayWithinThePlusTenLimit)
{
    ReportRecorder reports;
    World world(
        WeaponAbilities(2, 5) + MeleeRows({1, 2}) +
        QStringLiteral("INSERT INTO [Table 8-6 and 8-7 Special Abilities] ([Id], [Name], [Bonus], [Category], [Rank]) VALUES "
                       "(1, 'Acid Resistance', 18000, 0, 0), (2, 'Fire Resistance', 18000, 0, 0);\n"
                       "INSERT INTO [Random Armor Special Abilities] ([MinorMin], [MinorMax], [Type], [Special]) VALUES "
                       "(1, 50, 1, 0), (51, 100, 2, 0);\n"));
    ASSERT_TRUE(world.ok()) << world.error();
    FC::SeedRandom(160);
    for (unsigned seed = 1; seed <= 20; ++seed) {
        // +5 and a +5 ability reach 10: no further ability is rolled.
        FCRef<DCustomMagicItemInfo> five(Custom(kLongsword, 5, 3));
        EXPECT_EQ(AbilityTypes(five.get()).size(), 1);
        // Total bonus is the enhancement plus the ability bonuses: 5 + 5 = 10.
        EXPECT_EQ(five->GetTotalBonus(), 10);
        // +6 and a +5 ability would pass 10: nothing is added.
        FCRef<DCustomMagicItemInfo> six(Custom(kLongsword, 6, 3));
        EXPECT_TRUE(AbilityTypes(six.get()).isEmpty());
    }
    // Abilities priced in gold add nothing to the limit: both resistances fit a +1 shirt.
    FCRef<DCustomMagicItemInfo> shirt(Custom(QUuid(), 1, 2, DDatabase::GetArmorInfo(kChainShirt)));
    QList<int> types = AbilityTypes(shirt.get());
    // Sorted, because the two may be rolled in either order.
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, QList<int>({1, 2}));
    EXPECT_EQ(reports.count(), 0);
}

TEST(MagicItems, WeaponAbilitiesThatDoNotFitAreRolledAgain)
{
    ReportRecorder reports;
    // 1 needs piercing damage; 3 and 4 are opposed; 5 fits anything.
    World world(QStringLiteral(R"SQL(
INSERT INTO [Table 8-15 and 8-16 Special Abilities] ([Id], [Name], [Bonus], [WeaponType], [Category], [OppositeCategory]) VALUES
 (1, 'Piercing Only', 1, 4, -1, -1), (3, 'Lawful', 1, 0, 1, 2), (4, 'Chaotic', 1, 0, 2, 1), (5, 'Keen', 1, 0, -1, -1);
)SQL") + MeleeRows({1, 3, 4, 5}));
    ASSERT_TRUE(world.ok()) << world.error();
    QSet<QList<int>> seen;
    FC::SeedRandom(191);
    for (unsigned seed = 1; seed <= 60; ++seed) {
        // Three abilities are asked for on a slashing longsword.
        FCRef<DCustomMagicItemInfo> sword(Custom(kLongsword, 1, 3));
        QList<int> types = AbilityTypes(sword.get());
        std::sort(types.begin(), types.end());
        seen.insert(types);
    }
    // Three abilities of the slashing sword: keen, one of the opposed pair, never piercing
    // only and never both of the pair; with only those left it stops at the cap.
    EXPECT_EQ(seen, (QSet<QList<int>>{{3, 5}, {4, 5}}));
    // With no item to check against, a known ability with no restriction passes, and so does an id
    // the table does not hold.
    EXPECT_TRUE(DTreasureGenerator::IsWeaponAbilityLegal(5, nullptr));
    EXPECT_TRUE(DTreasureGenerator::IsWeaponAbilityLegal(99, nullptr));
    EXPECT_EQ(reports.count(), 0);
}

// All three fortifications share category 3 with ranks 0, 1 and 2. A roll in a category already
// held replaces the held ability only when its rank is higher, and otherwise leaves the held one
// unchanged.
TEST(MagicItems, AnArmourAbilityOfAHeldCategoryReplacesItOnlyWithAHigherRank)
{
    ReportRecorder reports;
    World world(QStringLiteral(R"SQL(
INSERT INTO [Table 8-6 and 8-7 Special Abilities] ([Id], [Name], [Bonus], [Category], [Rank]) VALUES
 (1, 'Fortification, Light', 1, 3, 0), (2, 'Fortification, Moderate', 3, 3, 1), (3, 'Fortification, Heavy', 5, 3, 2);
)SQL"));
    ASSERT_TRUE(world.ok()) << world.error();
    const struct
    {
        int rolled;
        int type;
        int rank;
        int bonus;
    } cases[] = {{1, 2, 1, 3}, {2, 2, 1, 3}, {3, 3, 2, 5}};
    for (const auto& c : cases) {
        ASSERT_TRUE(world.exec(QStringLiteral("DELETE FROM [Random Armor Special Abilities];\n"
                                              "INSERT INTO [Random Armor Special Abilities] ([MinorMin], [MinorMax], [Type]) "
                                              "VALUES (1, 100, %1);")
                                   .arg(c.rolled)));
        // Made with a counter of 0, so the shirt starts with no abilities before moderate
        // fortification is added by hand.
        FCRef<DCustomMagicItemInfo> shirt(Custom(QUuid(), 1, 0, DDatabase::GetArmorInfo(kChainShirt)));
        // Adds type 2 with category 3, rank 1 and bonus 3, matching the moderate row.
        shirt->AddSpecialAbility(2, 3, 1, 3);
        // A counter of 1 makes the table step roll exactly one ability.
        DTreasureGenerator::AdjustSpecialAbilityCount(1);
        DTreasureGenerator::AddSpecialAbilitiesFromTable(kTreasureTypeMinor, shirt.get());
        // Whether the roll is kept or discarded, the shirt holds one ability, never two from the
        // same category.
        ASSERT_EQ(shirt->GetSpecialAbilityArray().GetSize(), 1) << c.rolled;
        const DMagicSpecialAbility* held = shirt->GetSpecialAbilityArray().GetAt(0);
        EXPECT_EQ(held->GetType(), c.type) << c.rolled;
        EXPECT_EQ(held->GetRank(), c.rank) << c.rolled;
        // A lower or equal roll keeps rank 1 and bonus 3; heavy fortification replaces it with
        // rank 2 and bonus 5.
        EXPECT_EQ(held->GetBonus(), c.bonus) << c.rolled;
    }
    EXPECT_EQ(reports.count(), 0);
}

TEST(MagicItems, SlayingArrowsAndTheFoeAbilityGetADesignatedFoe)
{
    ReportRecorder reports;
    // ItemType 2 sends the pick to the specific-weapons table, whose one row names the slaying
    // arrow.
    World world(WeaponAbilities(1, 1) + MeleeRows({1}) + QStringLiteral(R"SQL(
INSERT INTO [Random Magic Weapons] ([MinorMin], [MinorMax], [ItemType], [Bonus]) VALUES (1, 100, 2, 0);
INSERT INTO [Random Specific Weapons] ([MinorMin], [MinorMax], [ItemId]) VALUES (1, 100, '{cce80eed-cb40-425d-b476-569acee161a8}');
)SQL"));
    ASSERT_TRUE(world.ok()) << world.error();
    // The arrow is a specific item with a bonus of 1 and a target of giants, named Giant.
    FCRef<DItem> arrow(DTreasureGenerator::PickMagicWeapon(kTreasureTypeMinor));
    DCustomMagicItemInfo* custom = CustomOf(arrow.get());
    ASSERT_NE(custom, nullptr);
    EXPECT_TRUE(custom->HasItemFlag(DCustomMagicItemInfo::kFlagSpecific));
    EXPECT_EQ(custom->GetEnhanceBonus(0), 1);
    ASSERT_NE(custom->GetTargetData(), nullptr);
    EXPECT_EQ(custom->GetTargetData()->GetTargetGuid(), kClassGiant);
    EXPECT_EQ(custom->GetTargetData()->GetTargetString(), QStringLiteral("Giant"));

    // The only weapon ability is id 1, and on this sword it is given a target of giants.
    FCRef<DCustomMagicItemInfo> bane(Custom(kLongsword, 1, 1));
    ASSERT_EQ(bane->GetSpecialAbilityArray().GetSize(), 1);
    const DTargetData* foe = bane->GetSpecialAbilityArray().GetAt(0)->GetTargetData();
    ASSERT_NE(foe, nullptr);
    EXPECT_EQ(foe->GetTargetGuid(), kClassGiant);
    EXPECT_EQ(reports.count(), 0);
}

// Each grade reaches one row: minor gives +2 armour, medium gives a +1 shield, and major (ItemType
// 3) goes to the specific-armours table.
TEST(MagicItems, MagicArmourAndShieldsArePricedAsMundaneAndMagic)
{
    ReportRecorder reports;
    World world(QStringLiteral(R"SQL(
INSERT INTO [Random Magic Armor And Shields] ([MinorMin], [MinorMax], [MedMin], [MedMax], [MajorMin], [MajorMax], [ItemType], [Bonus]) VALUES
 (1, 100, 0, 0, 0, 0, 1, 2), (0, 0, 1, 100, 0, 0, 2, 1), (0, 0, 0, 0, 1, 100, 3, 0);
INSERT INTO [Random Armor Type] ([Min], [Max], [ItemId], [IsMasterwork]) VALUES (1, 100, '{a1000000-0000-4000-8000-000000000001}', 1);
INSERT INTO [Random Shield Type] ([Min], [Max], [ItemId], [IsMasterwork]) VALUES (1, 100, '{a2000000-0000-4000-8000-000000000001}', 1);
INSERT INTO [Random Specific Armors] ([MajorMin], [MajorMax], [ItemId]) VALUES (1, 100, '{a1000000-0000-4000-8000-000000000002}');
)SQL"));
    ASSERT_TRUE(world.ok()) << world.error();
    const struct
    {
        int grade;
        DMagicType kind;
        DMagicQualityType quality;
        int bonus;
        bool specific;
        // The expected price in gold, written as BuildCoinString gives it.
        const char* cost;
    } cases[] = {
        // Masterwork chain shirt 250 gp and +2 4000 gp; masterwork buckler 165 gp and +1
        // 1000 gp; the mithral shirt's own price holds its +1.
        {kTreasureTypeMinor, kMagicCustomArmor, kMagicQualityMinor, 2, false, "4250 gp"},
        {kTreasureTypeMedium, kMagicCustomShield, kMagicQualityMedium, 1, false, "1165 gp"},
        {kTreasureTypeMajor, kMagicCustomArmor, kMagicQualityMajor, 1, true, "1100 gp"},
    };
    for (const auto& c : cases) {
        FCRef<DItem> item(DTreasureGenerator::PickMagicArmorOrShield(c.grade));
        DCustomMagicItemInfo* custom = CustomOf(item.get());
        ASSERT_NE(custom, nullptr) << c.grade;
        EXPECT_EQ(custom->GetMagicType(), c.kind) << c.grade;
        EXPECT_EQ(custom->GetMagicQuality(), c.quality) << c.grade;
        EXPECT_EQ(custom->GetEnhanceBonus(0), c.bonus) << c.grade;
        EXPECT_EQ(custom->HasItemFlag(DCustomMagicItemInfo::kFlagSpecific), c.specific) << c.grade;
        // The random types are masterwork; the specific armour is flagged specific and not
        // masterwork.
        EXPECT_EQ(custom->HasItemFlag(DCustomMagicItemInfo::kFlagMasterwork), !c.specific) << c.grade;
        DCurrency cost;
        item->GetMarketCost(cost);
        EXPECT_EQ(DHandBook::BuildCoinString(cost), QLatin1String(c.cost)) << c.grade;
    }
    EXPECT_EQ(reports.count(), 0);
}

TEST(MagicItems, PotionsRingsRodsStaffsWandsScrollsAndWondrousItems)
{
    ReportRecorder reports;
    // Minor potions are brewed from a spell; the medium row points at a specific potion and has no
    // spell.
    World world(QStringLiteral(R"SQL(
INSERT INTO [Random Potions and Oils] ([MinorMin], [MinorMax], [MedMin], [MedMax], [PotionType], [SpellId], [CasterLevel], [CasterClass], [SpecificId]) VALUES
 (1, 100, 0, 0, 1, '{ab000000-0000-4000-8000-000000000002}', 0, '{ac000000-0000-4000-8000-000000000002}', '{00000000-0000-0000-0000-000000000000}'),
 (0, 0, 1, 100, 2, '{00000000-0000-0000-0000-000000000000}', 0, '{00000000-0000-0000-0000-000000000000}', '{a6000000-0000-4000-8000-000000000001}');
INSERT INTO [Random Rings] ([MinorMin], [MinorMax], [MedMin], [MedMax], [RingId]) VALUES
 (1, 100, 0, 0, '{a7000000-0000-4000-8000-000000000001}'), (0, 0, 1, 100, '{a7000000-0000-4000-8000-0000000000ff}');
INSERT INTO [Random Rods] ([MinorMin], [MinorMax], [ItemId]) VALUES (1, 100, '{a8000000-0000-4000-8000-000000000001}');
INSERT INTO [Random Staffs] ([MinorMin], [MinorMax], [ItemId]) VALUES (1, 100, '{a9000000-0000-4000-8000-000000000001}');
INSERT INTO [Random Wands] ([MinorMin], [MinorMax], [SpellId], [CasterClass], [OvrCasterLevel], [OvrLevel]) VALUES
 (1, 100, '{ab000000-0000-4000-8000-000000000001}', '{ac000000-0000-4000-8000-000000000001}', 0, 0);
INSERT INTO [Table 8-21 Scroll Types] ([Min], [Max], [CastType]) VALUES (1, 100, 1);
INSERT INTO [Table 8-22 Number of Spells on a Scroll] ([MagicType], [DieCount], [DieType]) VALUES (1, 2, 1), (2, 0, 1);
INSERT INTO [Table 8-23 Scroll Spell Level] ([MinorMin], [MinorMax], [Level]) VALUES (1, 100, 3);
INSERT INTO [Random Arcane Spell Scrolls] ([Level], [Min], [Max], [SpellId], [CasterClass]) VALUES
 (3, 1, 100, '{ab000000-0000-4000-8000-000000000002}', '{ac000000-0000-4000-8000-000000000002}');
INSERT INTO [Random Wondrous Minor Items] ([Min], [Max], [Id]) VALUES (1, 100, '{aa000000-0000-4000-8000-000000000001}');
INSERT INTO [Random Wondrous Medium Items] ([Min], [Max], [Id]) VALUES (1, 100, '{aa000000-0000-4000-8000-000000000002}');
)SQL"));
    ASSERT_TRUE(world.ok()) << world.error();

    // A potion of a 3rd-level spell brewed at the lowest level that casts it: 50 x 3 x 5.
    FCRef<DItem> potion(DTreasureGenerator::PickPotion(kTreasureTypeMinor));
    ASSERT_NE(potion, nullptr);
    const auto* spellPotion = dynamic_cast<DPotionInfo*>(potion->GetItemInfo());
    ASSERT_NE(spellPotion, nullptr);
    EXPECT_EQ(spellPotion->GetTargetSpell(), kFireball);
    EXPECT_EQ(spellPotion->GetSpellLevel(), 3);
    // Caster level 0 in the row means the lowest level able to cast the spell, which is 5 here.
    EXPECT_EQ(spellPotion->GetCasterLevel(), 5);
    const struct
    {
        FCRef<DItem> item;
        const char* cost;
        DMagicQualityType quality;
    } priced[] = {
        {std::move(potion), "750 gp", kMagicQualityMinor},
        {FCRef<DItem>(DTreasureGenerator::PickPotion(kTreasureTypeMedium)), "300 gp", kMagicQualityMedium},
        {FCRef<DItem>(DTreasureGenerator::PickRingRodStaff(kTreasureTypeMinor, kMagicRing, kTableMasterRandomRingGeneration)),
         "2500 gp", kMagicQualityMinor},
        {FCRef<DItem>(DTreasureGenerator::PickRingRodStaff(kTreasureTypeMinor, kMagicRod, kTableMasterRandomRodGeneration)),
         "10000 gp", kMagicQualityMinor},
        {FCRef<DItem>(DTreasureGenerator::PickWondrous(kTreasureTypeMinor)), "2500 gp", kMagicQualityMedium},
        {FCRef<DItem>(DTreasureGenerator::PickWondrous(kTreasureTypeMedium)), "2400 gp", kMagicQualityMedium},
    };
    for (const auto& p : priced) {
        ASSERT_NE(p.item, nullptr) << p.cost;
        DCurrency cost;
        p.item->GetMarketCost(cost);
        EXPECT_EQ(DHandBook::BuildCoinString(cost), QLatin1String(p.cost));
        const auto* record = dynamic_cast<DMagicItemInfo*>(p.item->GetItemInfo());
        ASSERT_NE(record, nullptr) << p.cost;
        EXPECT_EQ(record->GetMagicQuality(), p.quality) << p.cost;
    }
    // A ring the rings table does not hold is no item.
    EXPECT_EQ(DTreasureGenerator::PickRingRodStaff(kTreasureTypeMedium, kMagicRing, kTableMasterRandomRingGeneration), nullptr);
    // The rods row has no medium range, so a medium pick finds no row.
    EXPECT_EQ(DTreasureGenerator::PickRingRodStaff(kTreasureTypeMedium, kMagicRod, kTableMasterRandomRodGeneration), nullptr);

    // Staffs and wands hold 1 to 50 charges; a staff's price follows them.
    QSet<int> staffCharges;
    QSet<int> wandCharges;
    FC::SeedRandom(374);
    // Three hundred picks from one seed are enough to reach both 1 and 50 charges.
    for (unsigned seed = 1; seed <= 300; ++seed) {
        FCRef<DItem> staff(
            DTreasureGenerator::PickRingRodStaff(kTreasureTypeMinor, kMagicStaff, kTableMasterRandomStaffGeneration));
        ASSERT_NE(staff, nullptr);
        const int charges = dynamic_cast<DStaffInfo*>(staff->GetItemInfo())->GetCharges();
        staffCharges.insert(charges);
        DCurrency cost;
        staff->GetMarketCost(cost);
        // The staff costs 28500 gp at 50 charges, which is 570 gp a charge; 25 charges come to
        // 14250 gp.
        EXPECT_EQ(cost.GetAmount(kCoinGold), 28500 * charges / 50);
        FCRef<DItem> wand(DTreasureGenerator::PickWand(kTreasureTypeMinor));
        ASSERT_NE(wand, nullptr);
        const auto* wandRecord = dynamic_cast<DWandInfo*>(wand->GetItemInfo());
        wandCharges.insert(wandRecord->GetCharges());
        // OvrCasterLevel and OvrLevel of 0 leave the wand at spell level 1 and caster level 1.
        EXPECT_EQ(wandRecord->GetSpellLevel(), 1);
        EXPECT_EQ(wandRecord->GetCasterLevel(), 1);
    }
    // Both ends of the 1-to-50 range are seen for staffs and for wands.
    EXPECT_EQ(*std::min_element(staffCharges.begin(), staffCharges.end()), 1);
    EXPECT_EQ(*std::max_element(staffCharges.begin(), staffCharges.end()), 50);
    EXPECT_EQ(*std::min_element(wandCharges.begin(), wandCharges.end()), 1);
    EXPECT_EQ(*std::max_element(wandCharges.begin(), wandCharges.end()), 50);

    // A minor scroll holds the two spells the minor row of the count table gives, each at the
    // lowest caster level; the medium row gives none, and so no scroll.
    FCRef<DItem> scroll(DTreasureGenerator::PickScroll(kTreasureTypeMinor));
    ASSERT_NE(scroll, nullptr);
    auto* scrollRecord = dynamic_cast<DScrollInfo*>(scroll->GetItemInfo());
    ASSERT_NE(scrollRecord, nullptr);
    EXPECT_EQ(scrollRecord->GetCastingType(), kSpellCasterArcane);
    EXPECT_EQ(scrollRecord->GetMagicQuality(), kMagicQualityMinor);
    ASSERT_EQ(scrollRecord->GetSpellArray().GetSize(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(scrollRecord->GetSpellArray().GetAt(i)->GetSpellGuid(), kFireball);
        // Each copy of fireball is at caster level 5, the lowest that casts it.
        EXPECT_EQ(scrollRecord->GetSpellArray().GetAt(i)->GetCasterLevel(), 5);
    }
    DCurrency scrollCost;
    scroll->GetMarketCost(scrollCost);
    // Each spell is priced at 25 x level 3 x caster level 5 = 375 gp, and the two come to 750 gp.
    EXPECT_EQ(scrollCost.GetAmount(kCoinGold), 2 * 25 * 3 * 5);
    // A medium scroll rolls zero spells, so no scroll is made at all.
    EXPECT_EQ(DTreasureGenerator::PickScroll(kTreasureTypeMedium), nullptr);
    EXPECT_EQ(reports.count(), 0);
}

} // namespace

} // namespace magic_item_generation_test
