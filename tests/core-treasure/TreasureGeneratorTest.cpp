// Treasure by encounter level and by creature race: coins, goods and mundane items.
#include "tests/core-treasure/TreasureFixture.h"

#include "core/character/DRace.h"
#include "core/documents/DTreasureGenerator.h"
#include "core/records/DItemInfo.h"

#include <QSet>

namespace treasure_generator_test {

using namespace treasure;

namespace {

// Counts item entries, not item counts. One stack of four ropes counts 1, and two separate gems
// count 2.
int CountOf(const DTreasure& hoard, DItemType type)
{
    int count = 0;
    const DItemCollection::ItemArray& items = hoard.GetItemArray();
    for (int i = 0; i < items.GetSize(); ++i)
        if (items.GetAt(i)->GetItemType() == type)
            ++count;
    return count;
}

// Level 3 as a small book: coins, gems or art, mundane items or minor magic items.
const char* kLevelThree = R"SQL(
INSERT INTO [Table 7-4 Treasure Coins] ([Level], [Min], [Max], [DieCount], [DieType], [CoinCount], [CoinType]) VALUES
 (3, 1, 20, 0, 0, 0, 0), (3, 21, 60, 2, 8, 100, 0), (3, 61, 100, 1, 4, 10, 2);
INSERT INTO [Table 7-4 Treasure Goods] ([Level], [Min], [Max], [DieCount], [DieType], [TreasureType]) VALUES
 (3, 1, 50, 1, 2, 3), (3, 51, 100, 1, 1, 4);
INSERT INTO [Table 7-4 Treasure Items] ([Level], [Min], [Max], [DieCount], [DieType], [TreasureType]) VALUES
 (3, 1, 50, 1, 2, 5), (3, 51, 100, 1, 1, 6);
INSERT INTO [Table 7-5 Gems] ([Category], [Min], [Max], [DieCount], [DieType], [CoinCount], [CoinType]) VALUES (1, 1, 100, 4, 4, 10, 2);
INSERT INTO [Table 7-6 Art Objects] ([Category], [Min], [Max], [DieCount], [DieType], [CoinCount], [CoinType]) VALUES (1, 1, 100, 1, 10, 10, 2);
INSERT INTO [Random Mundane Tools and Gear] ([Min], [Max], [MundaneType], [IsMasterwork], [DieCount], [DieType], [WeaponId], [GoodsId]) VALUES
 (1, 60, 1, 1, 1, 1, '{a0000000-0000-4000-8000-000000000001}', '{00000000-0000-0000-0000-000000000000}'),
 (61, 100, 4, 0, 1, 4, '{00000000-0000-0000-0000-000000000000}', '{a3000000-0000-4000-8000-000000000001}');
INSERT INTO [Random Magic Item Generation] ([MinorMin], [MinorMax], [MagicItemType]) VALUES (1, 50, 3), (51, 100, 9);
INSERT INTO [Random Potions and Oils] ([MinorMin], [MinorMax], [PotionType], [SpellId], [CasterLevel], [CasterClass]) VALUES
 (1, 100, 1, '{ab000000-0000-4000-8000-000000000001}', 0, '{ac000000-0000-4000-8000-000000000001}');
INSERT INTO [Random Wondrous Minor Items] ([Min], [Max], [Id]) VALUES (1, 100, '{aa000000-0000-4000-8000-000000000001}');
)SQL";

// Every hoard of the level is one its rows allow, whatever the seed, and each row comes up:
// coins none (1-20), 2d8 x 100 cp (21-60) or 1d4 x 10 gp (61-100); goods 1d2 gems of 4d4 x 10 gp
// or one art object of 1d10 x 10 gp; items 1d2 mundane ones (a masterwork longsword, 15 + 300 gp,
// or 1d4 coils of rope at 1 gp) or one minor magic item (a potion of a 1st-level spell at caster
// level 1, 1 x 1 x 50 gp, or the wondrous item). The same seed gives the same hoard again.
TEST(TreasureGenerator, EveryHoardOfALevelIsOneItsRowsAllow)
{
    // Every test ends by checking that this recorder holds no reports, so any report raised while
    // building the database or generating treasure fails the test.
    ReportRecorder reports;
    // kLevelThree is appended to the base rows, so its mundane and wondrous rows can name the base
    // longsword, rope and Bag of Holding.
    World world{QString::fromLatin1(kLevelThree)};
    ASSERT_TRUE(world.ok()) << world.error();
    // Converts an item's market cost to gold pieces, at 100 copper per gold. Example: the
    // masterwork longsword costs 31500 cp, which gives 315.0.
    const auto gold = [](const DItem* item) {
        DCurrency cost;
        item->GetMarketCost(cost);
        return cost.GetCopperCost() / 100.0;
    };
    QSet<QString> seen;
    // Two hundred seeds are enough for every label checked at the end to come up at least once.
    // seen collects the label of each row that occurred.
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        // Reseeding before each hoard makes every hoard depend only on its seed, which the seed 3
        // replay below relies on.
        FC::SeedRandom(seed);
        DTreasure hoard;
        // Level 3, one run. The rows exist only for level 3.
        DTreasureGenerator::GenerateTreasure(&hoard, 3, 1);
        const int copper = hoard.GetCurrencyAmount(kCoinCopper);
        const int goldCoins = hoard.GetCurrencyAmount(kCoinGold);
        // None of the level 3 coin rows gives silver or platinum, so these must stay zero.
        EXPECT_EQ(hoard.GetCurrencyAmount(kCoinSilver), 0);
        EXPECT_EQ(hoard.GetCurrencyAmount(kCoinPlatinum), 0);
        if (copper > 0) {
            seen << QStringLiteral("copper");
            EXPECT_EQ(goldCoins, 0);
            // Rolling 2d8 gives 2 to 16, so times 100 the copper is a multiple of 100 from 200 to
            // 1600. Copper and gold never come from the same roll.
            EXPECT_TRUE(copper % 100 == 0 && copper >= 200 && copper <= 1600) << copper;
        } else if (goldCoins > 0) {
            seen << QStringLiteral("gold");
            // Rolling 1d4 times 10 gp gives 10, 20, 30 or 40. The branch already ensures a value
            // above zero, so only the upper bound is checked.
            EXPECT_TRUE(goldCoins % 10 == 0 && goldCoins <= 40) << goldCoins;
        } else {
            seen << QStringLiteral("no coins");
        }

        int gems = 0;
        int art = 0;
        int mundane = 0;
        int magic = 0;
        const DItemCollection::ItemArray& items = hoard.GetItemArray();
        for (int i = 0; i < items.GetSize(); ++i) {
            const DItem* item = items.GetAt(i);
            const QString what = item->GetItemDescription();
            const double price = gold(item);
            switch (item->GetItemType()) {
            case kItemGem:
                ++gems;
                EXPECT_EQ(item->GetCount(), 1) << what.toStdString();
                // Each gem is its own entry of count 1. Rolling 4d4 times 10 gp puts each price
                // between 40 and 160 gp.
                EXPECT_TRUE(price >= 40 && price <= 160) << what.toStdString() << " " << price;
                break;
            case kItemArt:
                ++art;
                EXPECT_EQ(item->GetCount(), 1) << what.toStdString();
                // Rolling 1d10 times 10 gp puts each art object between 10 and 100 gp.
                EXPECT_TRUE(price >= 10 && price <= 100) << what.toStdString() << " " << price;
                break;
            case kItemWeapon:
                ++mundane;
                seen << QStringLiteral("sword");
                // The only weapon row is the masterwork longsword: 15 gp plus the 300 gp of
                // masterwork cost id 1.
                EXPECT_EQ(price, 315.0) << what.toStdString();
                break;
            case kItemGoods:
                ++mundane;
                seen << QStringLiteral("rope");
                EXPECT_TRUE(item->GetCount() >= 1 && item->GetCount() <= 4) << what.toStdString();
                // Rope costs 1 gp a coil, so the stack's price in gold equals its count of 1d4.
                EXPECT_EQ(price, item->GetCount()) << what.toStdString();
                break;
            case kItemPotion:
                ++magic;
                seen << QStringLiteral("potion");
                // A potion priced as spell level times caster level times 50 gp, with both levels
                // at 1.
                EXPECT_EQ(price, 50.0) << what.toStdString();
                break;
            case kItemWondrous:
                ++magic;
                seen << QStringLiteral("wondrous");
                break;
            // Any other item type means the generator used a row these tables do not hold.
            default: ADD_FAILURE() << "no row gives " << what.toStdString();
            }
        }
        // One goods row and one items row each time.
        EXPECT_TRUE((gems >= 1 && gems <= 2 && art == 0) || (gems == 0 && art == 1)) << gems << " gems, " << art << " art";
        // Goods and items are each rolled once. A mundane result gives 1d2 entries, and a minor
        // magic result gives exactly one.
        EXPECT_TRUE((mundane >= 1 && mundane <= 2 && magic == 0) || (mundane == 0 && magic == 1))
            << mundane << " mundane, " << magic << " magic";
        // Labels per count let the final loop check that 0, 1 and 2 gems, and 0, 1 and 2 mundane
        // items, all came up.
        seen << QStringLiteral("%1 gems").arg(gems) << QStringLiteral("%1 mundane").arg(mundane);

        // Replays seed 3 and compares the full text, coins plus every item line, to check that
        // generation is repeatable.
        if (seed == 3) {
            const QString described = Coins(hoard) + QStringLiteral(" | ") + Describe(hoard).join(QStringLiteral("; "));
            FC::SeedRandom(3);
            DTreasure again;
            DTreasureGenerator::GenerateTreasure(&again, 3, 1);
            EXPECT_EQ(Coins(again) + QStringLiteral(" | ") + Describe(again).join(QStringLiteral("; ")), described);
        }
    }
    // Fails for any row that no seed from 1 to 200 produced.
    for (const char* row : {"copper", "gold", "no coins", "0 gems", "1 gems", "2 gems", "sword", "rope", "potion", "wondrous",
                            "0 mundane", "1 mundane", "2 mundane"})
        EXPECT_TRUE(seen.contains(QString::fromLatin1(row))) << row << " never came up";
    EXPECT_EQ(reports.count(), 0);
}

TEST(TreasureGenerator, LevelsAboveTwentyRollAtTwentyAndAddMajorItems)
{
    ReportRecorder reports;
    // Only level 20 has a coin row: 1d1 times 5 pp, always 5 platinum. Extra major items are
    // listed only for levels 21, 25 and 30, and every major roll gives the Bag of Holding.
    World world(QStringLiteral(R"SQL(
INSERT INTO [Table 7-4 Treasure Coins] ([Level], [Min], [Max], [DieCount], [DieType], [CoinCount], [CoinType]) VALUES
 (20, 1, 100, 1, 1, 5, 3);
INSERT INTO [Table 7-4 Treasure Extra Items] ([Level], [Count]) VALUES (21, 1), (25, 2), (30, 3);
INSERT INTO [Random Magic Item Generation] ([MajorMin], [MajorMax], [MagicItemType]) VALUES (1, 100, 9);
INSERT INTO [Random Wondrous Major Items] ([Min], [Max], [Id]) VALUES (1, 100, '{aa000000-0000-4000-8000-000000000001}');
)SQL"));
    ASSERT_TRUE(world.ok()) << world.error();
    const struct
    {
        int level;
        int platinum;
        int items;
    } cases[] = {{19, 0, 0}, {20, 5, 0}, {21, 5, 1}, {25, 5, 2}, {29, 5, 0}, {30, 5, 3}, {35, 5, 3}};
    for (const auto& c : cases) {
        DTreasure hoard;
        DTreasureGenerator::GenerateTreasure(&hoard, c.level, 1);
        EXPECT_EQ(hoard.GetCurrencyAmount(kCoinPlatinum), c.platinum) << c.level;
        EXPECT_EQ(CountOf(hoard, kItemWondrous), c.items) << c.level;
    }
    // The count multiplies the extra items as well.
    DTreasure twice;
    // A count of 2 runs the generation twice: 2 × 5 = 10 pp and 2 × 2 = 4 extra items.
    DTreasureGenerator::GenerateTreasure(&twice, 25, 2);
    EXPECT_EQ(CountOf(twice, kItemWondrous), 4);
    EXPECT_EQ(twice.GetCurrencyAmount(kCoinPlatinum), 10);
    EXPECT_EQ(reports.count(), 0);
}

// One gold piece of level 1 coins, 10 of level 2; a gem and a coil of rope at level 1.
const char* kRaceTables = R"SQL(
INSERT INTO [Table 7-4 Treasure Coins] ([Level], [Min], [Max], [DieCount], [DieType], [CoinCount], [CoinType]) VALUES
 (1, 1, 100, 1, 1, 10, 2), (2, 1, 100, 1, 1, 1, 3);
INSERT INTO [Table 7-4 Treasure Goods] ([Level], [Min], [Max], [DieCount], [DieType], [TreasureType]) VALUES (1, 1, 100, 1, 1, 3);
INSERT INTO [Table 7-4 Treasure Items] ([Level], [Min], [Max], [DieCount], [DieType], [TreasureType]) VALUES (1, 1, 100, 1, 1, 5);
INSERT INTO [Table 7-5 Gems] ([Category], [Min], [Max], [DieCount], [DieType], [CoinCount], [CoinType]) VALUES (1, 1, 100, 1, 1, 10, 2);
INSERT INTO [Random Mundane Tools and Gear] ([Min], [Max], [MundaneType], [IsMasterwork], [DieCount], [DieType], [GoodsId]) VALUES
 (1, 100, 4, 0, 1, 1, '{a3000000-0000-4000-8000-000000000001}');
)SQL";

TEST(TreasureGenerator, ARaceGeneratesAtItsChallengeRatingCutDown)
{
    ReportRecorder reports;
    World world{QString::fromLatin1(kRaceTables)};
    ASSERT_TRUE(world.ok()) << world.error();
    // Ratings of 0.0, 0.5 and 1.0 all roll on the level 1 coin row, giving 10 gp, so ratings below
    // 1 are raised to level 1. A rating of 2.9 rolls level 2, giving 1 pp, so the fraction is
    // dropped, not rounded up.
    const struct
    {
        float rating;
        int gold;
        int platinum;
    } cases[] = {{0.5f, 10, 0}, {0.0f, 10, 0}, {1.0f, 10, 0}, {2.9f, 0, 1}};
    for (const auto& c : cases) {
        DRace race;
        race.SetChallengeRating(c.rating);
        // Coin amount type 2 makes one run of the coin table. Amount type 3 for goods and items
        // gives nothing, as the next test shows, so the item array stays empty.
        race.SetTreasureType(kRaceTreasureCoins, 2);
        race.SetTreasureType(kRaceTreasureGoods, 3);
        race.SetTreasureType(kRaceTreasureItems, 3);
        DTreasure hoard;
        DTreasureGenerator::GenerateTreasure(&hoard, &race);
        EXPECT_EQ(hoard.GetCurrencyAmount(kCoinGold), c.gold) << c.rating;
        EXPECT_EQ(hoard.GetCurrencyAmount(kCoinPlatinum), c.platinum) << c.rating;
        EXPECT_EQ(hoard.GetItemArray().GetSize(), 0) << c.rating;
    }
    EXPECT_EQ(reports.count(), 0);
}

TEST(TreasureGenerator, ARaceTreasureAmountSaysHowOftenEachPartIsRolled)
{
    ReportRecorder reports;
    World world{QString::fromLatin1(kRaceTables)};
    ASSERT_TRUE(world.ok()) << world.error();
    // Expected results per amount type, at level 1 where one run gives 10 gp, one gem and one
    // rope. Type 2 runs once. Type 3 takes its data as a percentage of the coins: 50% of 10 gives
    // 5. Type 4 is a percentage chance, where 100 always hits and 0 never does. Types 5 and 6 run
    // two and three times. Types 1, 0 and negative run nothing. The last case expects
    // kMaxTreasureRuns runs of 10 gp each.
    const struct
    {
        int type[3];
        int data[3];
        int gold;
        int gems;
        int goods;
    } cases[] = {
        {{2, 2, 2}, {0, 0, 0}, 10, 1, 1},
        // A percentage of the coins; for goods and items 3 gives nothing.
        {{3, 3, 3}, {50, 100, 100}, 5, 0, 0},
        // A percentage chance for goods and items; no coins.
        {{4, 4, 4}, {100, 100, 100}, 0, 1, 1},
        {{4, 4, 4}, {0, 0, 0}, 0, 0, 0},
        {{5, 5, 5}, {0, 0, 0}, 20, 2, 2},
        {{6, 6, 6}, {0, 0, 0}, 30, 3, 3},
        {{1, 1, 1}, {0, 0, 0}, 0, 0, 0},
        {{0, -7, 0}, {0, 0, 0}, 0, 0, 0},
        // A damaged race asking for billions of runs gets the capped number.
        {{2000000000, 3, 3}, {0, 0, 0}, 10 * DTreasureGenerator::kMaxTreasureRuns, 0, 0},
    };
    for (const auto& c : cases) {
        DRace race;
        // Rating 1 selects the level 1 rows of kRaceTables.
        race.SetChallengeRating(1.0f);
        for (int part = 0; part < 3; ++part) {
            // The expectations read part 0 as coins, part 1 as goods and part 2 as items.
            race.SetTreasureType(part, c.type[part]);
            race.SetTreasureData(part, c.data[part]);
        }
        DTreasure hoard;
        DTreasureGenerator::GenerateTreasure(&hoard, &race);
        const QString name = QStringLiteral("%1/%2/%3").arg(c.type[0]).arg(c.type[1]).arg(c.type[2]);
        EXPECT_EQ(hoard.GetCurrencyAmount(kCoinGold), c.gold) << name.toStdString();
        EXPECT_EQ(CountOf(hoard, kItemGem), c.gems) << name.toStdString();
        EXPECT_EQ(CountOf(hoard, kItemGoods), c.goods) << name.toStdString();
    }
    EXPECT_EQ(reports.count(), 0);
}

TEST(TreasureGenerator, CoinsAreMultipliedAndAPercentageIsCutTowardZero)
{
    ReportRecorder reports;
    // Level 1 rolls 7d1 × 1 copper, always 7 cp. Level 2 has a coin count of 0, so it gives no
    // silver. Level 3 rolls 2000d1 × 2,000,000, which is 4,000,000,000 silver, more than an int
    // holds.
    World world(QStringLiteral(R"SQL(
INSERT INTO [Table 7-4 Treasure Coins] ([Level], [Min], [Max], [DieCount], [DieType], [CoinCount], [CoinType]) VALUES
 (1, 1, 100, 7, 1, 1, 0), (2, 1, 100, 1, 1, 0, 1), (3, 1, 100, 2000, 1, 2000000, 1);
)SQL"));
    ASSERT_TRUE(world.ok()) << world.error();
    // The percentage applies to the total of all runs and drops any fraction. 50% of 7 is 3.5,
    // which gives 3. With a count of 2, 50% of 14 gives 7. 10% of 7 is 0.7, which gives 0. 150%
    // gives the same 7 as 100%, so the percentage does not raise the amount above the full roll.
    const struct
    {
        int level;
        int percentage;
        int count;
        DCoinType type;
        int amount;
    } cases[] = {
        {1, 100, 1, kCoinCopper, 7},
        {1, 50, 1, kCoinCopper, 3},
        {1, 50, 2, kCoinCopper, 7},
        {1, 150, 1, kCoinCopper, 7},
        {1, 10, 1, kCoinCopper, 0},
        {2, 100, 1, kCoinSilver, 0},
        // Too many coins for an int stop at its largest value instead of wrapping round.
        {3, 100, 1, kCoinSilver, 2147483647},
    };
    for (const auto& c : cases) {
        DTreasure hoard;
        DTreasureGenerator::GenerateCoins(&hoard, c.level, c.percentage, c.count);
        EXPECT_EQ(hoard.GetCurrencyAmount(c.type), c.amount) << c.level << " " << c.percentage << " " << c.count;
    }
    EXPECT_EQ(reports.count(), 0);
}

TEST(TreasureGenerator, GoodsNeedDiceAndAnEmptyCategoryLosesOnlyItsOwnGood)
{
    ReportRecorder reports;
    World world(QStringLiteral(R"SQL(
INSERT INTO [Table 7-4 Treasure Goods] ([Level], [Min], [Max], [DieCount], [DieType], [TreasureType]) VALUES
 (1, 1, 100, 0, 6, 3), (2, 1, 100, 1, 1, 4);
INSERT INTO [Table 7-5 Gems] ([Category], [Min], [Max], [DieCount], [DieType], [CoinCount], [CoinType]) VALUES
 (9, 1, 50, 1, 1, 10, 2), (1, 51, 100, 2, 1, 5, 2);
INSERT INTO [Table 7-6 Art Objects] ([Category], [Min], [Max], [DieCount], [DieType], [CoinCount], [CoinType]) VALUES (1, 1, 100, 3, 1, 10, 1);
)SQL"));
    ASSERT_TRUE(world.ok()) << world.error();
    DTreasure none;
    // Level 1 goods have a DieCount of 0, so no goods are rolled even though the row matches.
    DTreasureGenerator::GenerateGoods(&none, 1, 1);
    EXPECT_EQ(none.GetItemArray().GetSize(), 0);

    DTreasure art;
    // A count of 3 gives three separate art entries. Each costs 3d1 × 10 sp = 30 sp.
    DTreasureGenerator::GenerateGoods(&art, 2, 3);
    EXPECT_EQ(Describe(art), QStringList(3, QStringLiteral("Silver Ewer x1 (30 sp)")));

    // Category 9 has no gem: those picks give nothing, the others go on.
    FC::SeedRandom(7);
    DTreasure gems;
    // Rolls 1 to 50 pick category 9, which no gem record has, and add nothing. Rolls 51 to 100
    // pick category 1 and add one of the two base agates at 2d1 × 5 = 10 gp. The count therefore
    // lands strictly between 0 and 40.
    DTreasureGenerator::PickGoods(&gems, 40, kTreasureTypeGems);
    const int made = gems.GetItemArray().GetSize();
    EXPECT_GT(made, 0);
    EXPECT_LT(made, 40);
    for (const QString& line : Describe(gems))
        EXPECT_TRUE(line == QStringLiteral("Banded Agate x1 (10 gp)") || line == QStringLiteral("Eye Agate x1 (10 gp)"))
            << line.toStdString();
    DTreasure nothing;
    // PickGoods with the mundane type adds nothing across five picks, and raises no report.
    DTreasureGenerator::PickGoods(&nothing, 5, kTreasureTypeMundane);
    EXPECT_EQ(nothing.GetItemArray().GetSize(), 0);
    EXPECT_EQ(reports.count(), 0);
}

TEST(TreasureGenerator, MundaneItemsArePricedAsMasterworkAndResizedItemsKeepTheirPrice)
{
    const QString none = QUuid().toString();
    // In each case, kind is the row's MundaneType (1 weapon, 2 armor, 4 goods), dice is the
    // DieCount of a d1, and expected is how the item line must end. An empty expected means no
    // item.
    const struct
    {
        const char* name;
        int kind;
        int masterwork;
        int dice;
        QString sizeTable;
        QUuid weapon, armor, goods;
        QString expected;
        bool resized;
    } cases[] = {
        {"masterwork sword", 1, 1, 1, QString(), kLongsword, QUuid(), QUuid(), QStringLiteral("x1 (315 gp)"), false},
        {"sized sword", 1, 0, 1, QStringLiteral("[Random Armor Size]"), kLongsword, QUuid(), QUuid(),
         QStringLiteral("x1 (15 gp)"), true},
        {"sized masterwork armour", 2, 1, 1, QStringLiteral("[Random Armor Size]"), QUuid(), kChainShirt, QUuid(),
         QStringLiteral("x1 (250 gp)"), true},
        {"four ropes", 4, 0, 4, QString(), QUuid(), QUuid(), kRope, QStringLiteral("x4 (4 gp)"), false},
        // A size table without a matching row leaves the size alone.
        {"no size row", 2, 0, 1, QStringLiteral("[Random No Size]"), QUuid(), kChainShirt, QUuid(), QStringLiteral("x1 (100 gp)"),
         false},
        // A goods GUID without its row is no item.
        {"unknown goods", 4, 0, 1, QString(), QUuid(), QUuid(), kBagOfHolding, QString(), false},
        {"no goods", 4, 0, 1, QString(), QUuid(), QUuid(), QUuid(), QString(), false},
    };
    for (const auto& c : cases) {
        // Each case builds its own World, because each needs a different single mundane row.
        ReportRecorder reports;
        // SizeTable is always quoted, so cases without a size table store empty text. Sql quotes
        // each GUID. [Random Armor Size] maps every roll to SizeId 3, the base Small row. [Random
        // No Size] is created with no rows.
        World world(QStringLiteral("INSERT INTO [Random Armor Size] ([Min], [Max], [SizeId]) VALUES (1, 100, 3);\n"
                                   "CREATE TABLE [Random No Size] ([Min] INTEGER, [Max] INTEGER, [SizeId] INTEGER);\n"
                                   "INSERT INTO [Random Mundane Tools and Gear] ([Min], [Max], [MundaneType], [IsMasterwork], "
                                   "[DieCount], [DieType], [SizeTable], [WeaponId], [ArmorId], [GoodsId]) VALUES "
                                   "(1, 100, %1, %2, %3, 1, '%4', %5, %6, %7);")
                        .arg(c.kind)
                        .arg(c.masterwork)
                        .arg(c.dice)
                        .arg(c.sizeTable, Sql(c.weapon), Sql(c.armor), Sql(c.goods)));
        ASSERT_TRUE(world.ok()) << world.error();
        DTreasure hoard;
        // Every case runs with an empty report log, including the cases that make no item.
        DTreasureGenerator::PickMundaneItem(&hoard);
        EXPECT_EQ(reports.count(), 0) << c.name;
        if (c.expected.isEmpty()) {
            EXPECT_EQ(hoard.GetItemArray().GetSize(), 0) << c.name;
            continue;
        }
        ASSERT_EQ(hoard.GetItemArray().GetSize(), 1) << c.name;
        const DItem* item = hoard.GetItemArray().GetAt(0);
        // Compares only the end of the line, the count and price, because the description before
        // it varies from case to case. The resized sword keeps its 15 gp. The resized masterwork
        // chain shirt is 100 + 150 = 250 gp.
        EXPECT_TRUE(Describe(hoard).at(0).endsWith(c.expected)) << c.name << ": " << Describe(hoard).at(0).toStdString();
        // The masterwork flag follows the row's IsMasterwork value, whether or not the item was
        // resized.
        EXPECT_EQ(item->HasItemFlag(DItem::kFlagMasterwork), c.masterwork != 0) << c.name;
        EXPECT_EQ(item->HasItemFlag(DItem::kFlagResized), c.resized) << c.name;
        // A resized record is a changed copy, kept whole in documents.
        EXPECT_EQ(item->GetItemInfo()->GetSizeType(), c.resized ? kSizeSmall : kSizeMedium) << c.name;
        // Only resized items carry a changed record. The empty size table leaves Medium and no
        // change flag.
        EXPECT_EQ(item->GetItemInfo()->HasInfoFlag(DItemInfo::kInfoFlagChanged), c.resized) << c.name;
    }
}

TEST(TreasureGenerator, WeaponKindsPickFromTheirOwnTables)
{
    ReportRecorder reports;
    // MundaneType 7 leads to [Random Common Melee Weapons], whose one row is a masterwork
    // warhammer: 12 + 300 = 312 gp. In the common ranged table, rolls 1 to 50 give the longbow.
    // Rolls 51 to 100 name no item but set PickAmmunition, which rolls [Random Ammunition] for the
    // slaying arrow.
    World world(QStringLiteral(R"SQL(
INSERT INTO [Random Mundane Tools and Gear] ([Min], [Max], [MundaneType]) VALUES (1, 100, 7);
INSERT INTO [Random Common Melee Weapons] ([Min], [Max], [ItemId], [IsMasterwork]) VALUES (1, 100, '{a0000000-0000-4000-8000-000000000002}', 1);
INSERT INTO [Random Uncommon Weapons] ([Min], [Max], [ItemId], [IsMasterwork]) VALUES (1, 100, '{a0000000-0000-4000-8000-000000000003}', 0);
INSERT INTO [Random Mighty Composite Shortbows] ([Min], [Max], [ItemId], [IsMasterwork]) VALUES (1, 100, '{a0000000-0000-4000-8000-000000000004}', 0);
INSERT INTO [Random Common Ranged Weapons] ([Min], [Max], [ItemId], [IsMasterwork], [PickAmmunition]) VALUES
 (1, 50, '{a0000000-0000-4000-8000-000000000004}', 0, 0), (51, 100, '{00000000-0000-0000-0000-000000000000}', 0, 1);
INSERT INTO [Random Ammunition] ([Min], [Max], [ItemId], [IsMasterwork]) VALUES (1, 100, '{cce80eed-cb40-425d-b476-569acee161a8}', 0);
)SQL"));
    ASSERT_TRUE(world.ok()) << world.error();
    DTreasure hoard;
    DTreasureGenerator::PickMundaneItem(&hoard);
    EXPECT_EQ(Describe(hoard), QStringList({QStringLiteral("Warhammer, Masterwork x1 (312 gp)")}));

    const struct
    {
        int kind;
        // The GUIDs twenty picks of that kind may produce. An empty set means the kind has no rows
        // and must leave no GUID.
        QList<QUuid> allowed;
    } cases[] = {{kMundaneUncommonWeapon, {kQuarterstaff}},
                 {kMundaneMightyCompositeShortbow, {kLongbow}},
                 {kMundaneCommonRangedWeapon, {kLongbow, kSpecificWeaponSlayingArrow}},
                 {kMundaneMightyCompositeLongbow, {}},
                 {kMundaneWeapon, {}}};
    for (const auto& c : cases) {
        QSet<QUuid> seen;
        // One seed before the twenty picks, so the picks differ from each other and every kind
        // sees the same sequence. Both common ranged outcomes have to appear in it.
        FC::SeedRandom(347);
        for (unsigned seed = 1; seed <= 20; ++seed) {
            DPickItemValues pick;
            // Presetting rope checks that every pick overwrites the GUID. A kind with no rows must
            // clear it to null, or the rope GUID would end up in seen and fail the comparison.
            pick.mItemGuid = kRope;
            DTreasureGenerator::PickMundaneWeapon(c.kind, pick);
            if (!pick.mItemGuid.isNull())
                seen.insert(pick.mItemGuid);
        }
        EXPECT_EQ(seen, QSet<QUuid>(c.allowed.begin(), c.allowed.end())) << c.kind;
    }
    EXPECT_EQ(reports.count(), 0);
}

TEST(TreasureGenerator, RandomIdsAndGradePrefixes)
{
    ReportRecorder reports;
    World world(QStringLiteral(R"SQL(
INSERT INTO [Table 8-33 Intelligent Item Primary Abilities] ([Min], [Max], [Id], [Special]) VALUES (1, 100, 12, 3);
INSERT INTO [Table 8-35 Intelligent Item Purposes] ([Min], [Max], [Id]) VALUES (1, 100, 4);
)SQL"));
    ASSERT_TRUE(world.ok()) << world.error();
    // Returns the Id of the rolled row. Table 8-36 has no rows and gives -1.
    EXPECT_EQ(DTreasureGenerator::PickRandomId(kTableTable835IntelligentItemPurposes), 4);
    EXPECT_EQ(DTreasureGenerator::PickRandomId(kTableTable836IntelligentItemSpecialPurposePowers), -1);
    int id = 0;
    int special = 0;
    // Fills both outputs from the rolled row.
    DTreasureGenerator::PickRandomIdAndSpecial(kTableTable833IntelligentItemPrimaryAbilities, id, special);
    EXPECT_EQ(id, 12);
    EXPECT_EQ(special, 3);
    // A table with no rows sets both outputs to -1, overwriting the 12 and 3 left by the call
    // above.
    DTreasureGenerator::PickRandomIdAndSpecial(kTableTable834IntelligentItemExtraordinaryPowers, id, special);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(special, -1);
    EXPECT_EQ(DTreasureGenerator::GetMinorMediumMajorPrefix(kTreasureTypeMinor), QStringLiteral("Minor"));
    // The medium prefix is the short form "Med". Mundane treasure gets an empty prefix.
    EXPECT_EQ(DTreasureGenerator::GetMinorMediumMajorPrefix(kTreasureTypeMedium), QStringLiteral("Med"));
    EXPECT_EQ(DTreasureGenerator::GetMinorMediumMajorPrefix(kTreasureTypeMajor), QStringLiteral("Major"));
    EXPECT_EQ(DTreasureGenerator::GetMinorMediumMajorPrefix(kTreasureTypeMundane), QString());
    EXPECT_EQ(reports.count(), 0);
}

} // namespace

} // namespace treasure_generator_test
