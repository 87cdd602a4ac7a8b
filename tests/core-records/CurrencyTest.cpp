/*
 * Checks DCurrency, a purse of four signed coin counts from copper to platinum. The tests cover
 * balancing, paying debts, spreading a copper amount over coins, values as a float and in copper,
 * saturating arithmetic, the archive layout and XML output. Most tests are tables: Make builds a
 * purse, one method runs, Amounts reads the counts back, and where the value must be kept, Value
 * compares copper before and after. The CoinRecordsTest cases start a rules database through
 * RulesDatabaseTest and read coin names, rates, prices and masterwork costs through DDatabase.
 */
#include "core/documents/DXMLWriter.h"
#include "tests/core-records/ItemArchive.h"
#include "core/odbc/Odbc.h"
#include "core/records/DCoinInfo.h"
#include "core/records/DCurrency.h"
#include "core/records/DSpecialCostInfo.h"
#include "tests/core-records/RulesFixture.h"

#include <QTextStream>
#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace currency_test {

using namespace rules;

namespace {

using Purse = std::array<int, 4>;
// The int limits let the tables check that results clamp or carry instead of wrapping.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// Coin type 0 to 3 is filled from index 0 to 3, so index 0 is copper and 3 is platinum, the same
// order Amounts returns.
DCurrency Make(const Purse& amounts)
{
    DCurrency purse;
    for (int type = 0; type < 4; ++type)
        purse.SetAmount(DCoinType(type), amounts[type]);
    return purse;
}

Purse Amounts(const DCurrency& purse)
{
    return {purse.GetAmount(kCoinCopper), purse.GetAmount(kCoinSilver), purse.GetAmount(kCoinGold),
            purse.GetAmount(kCoinPlatinum)};
}

// The purse's value in copper, counted wide so that the tables can check it is kept.
qint64 Value(const Purse& p) { return qint64(p[0]) + 10LL * p[1] + 100LL * p[2] + 1000LL * p[3]; }

// The amounts before and after a method that must keep the purse's copper value.
struct PurseCase
{
    Purse before;
    Purse after;
};

TEST(Currency, BalanceKeepsTheValueWithSmallCoinsBelowTen)
{
    // Tracing {25, 13, 2, 1}: 25 + 130 + 200 + 1000 = 1355 copper, and {5, 5, 13, 0} is 5 + 50 +
    // 1300 = 1355. In each case here, platinum folds into gold. With {-9, 0, 1, 0}, copper borrows
    // a gold coin to reach 1, leaving 9 silver.
    const PurseCase cases[] = {
        {{-9, 0, 1, 0}, {1, 9, 0, 0}},
        {{25, 13, 2, 1}, {5, 5, 13, 0}},
        {{0, 0, 0, 2}, {0, 0, 20, 0}},
        {{-5, 0, 0, 0}, {5, 9, -1, 0}},
        {{0, -1, 0, 0}, {0, 9, -1, 0}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        // Wide counts are carried in 64 bits: nothing wraps and the value stays.
        {{kMin, 0, 0, 0}, {2, 5, -21474837, 0}},
    };
    for (const PurseCase& c : cases) {
        DCurrency purse = Make(c.before);
        purse.Balance();
        EXPECT_EQ(Amounts(purse), c.after) << c.before[0] << " " << c.before[1] << " " << c.before[2];
        EXPECT_EQ(Value(c.after), Value(c.before));
    }
    // Gold beyond int stops at the largest count instead of turning negative.
    DCurrency rich = Make({0, 0, kMax, 1});
    rich.Balance();
    EXPECT_EQ(Amounts(rich), (Purse{0, 0, kMax, 0}));
}

TEST(Currency, MakePositivePaysDebtsFromSmallerCoinsThenBorrows)
{
    // Tracing {-9, 5, 0, 0}: copper borrows two silver, giving -9 + 20 = 11 and leaving 3 silver.
    // For {1200, 5, 0, -1}, 1000 copper pays the platinum coin and 200 remain. With only 120
    // copper, nothing is paid.
    const PurseCase cases[] = {
        {{0, 0, 25, -1}, {0, 0, 15, 0}},
        {{-9, 5, 0, 0}, {11, 3, 0, 0}},
        // Copper pays nothing toward a gold coin it cannot make; the platinum debt stays.
        {{15, 0, -1, 0}, {15, 0, 9, -1}},
        {{120, 0, 0, -1}, {120, 0, 0, -1}},
        {{1200, 5, 0, -1}, {200, 5, 0, 0}},
        {{3, 4, 5, 6}, {3, 4, 5, 6}},
        // The widest debt is paid without wrapping and the value stays.
        {{kMin, 0, 0, 0}, {2, 5, 3, -2147484}},
    };
    for (const PurseCase& c : cases) {
        DCurrency purse = Make(c.before);
        purse.MakePositive();
        EXPECT_EQ(Amounts(purse), c.after) << c.before[0] << " " << c.before[1] << " " << c.before[2];
        EXPECT_EQ(Value(c.after), Value(c.before));
    }
}

TEST(Currency, CopperValuesSpreadOverCopperSilverAndGold)
{
    // adjust selects AdjustAmount, which adds copper to the purse, over SetAmount, which replaces
    // the whole purse.
    struct Case
    {
        Purse before;
        bool adjust;
        int copper;
        Purse after;
    };
    // SetAmount(1234) replaces {7, 7, 7, 7} with 4 cp, 3 sp and 12 gp. AdjustAmount spreads the
    // change the same way and adds it coin by coin without rebalancing: -15 on {9, 9} gives {4,
    // 8}, and 500 adds 5 gold to {1, 2, 3, 4}. A gold count already at kMax stays there.
    const Case cases[] = {
        {{7, 7, 7, 7}, false, 1234, {4, 3, 12, 0}}, {{0, 0, 0, 0}, true, 1234, {4, 3, 12, 0}},
        {{9, 9, 0, 0}, true, -15, {4, 8, 0, 0}},    {{0, 0, 0, 0}, false, -1234, {-4, -3, -12, 0}},
        {{1, 2, 3, 4}, true, 500, {1, 2, 8, 4}},    {{0, 0, kMax, 0}, true, 1000, {0, 0, kMax, 0}},
    };
    for (const Case& c : cases) {
        DCurrency purse = Make(c.before);
        if (c.adjust)
            purse.AdjustAmount(c.copper);
        else
            purse.SetAmount(c.copper);
        EXPECT_EQ(Amounts(purse), c.after) << c.copper;
    }
}

// A purse worth nothing reports 0 in gold, even {10, -1}, which holds silver. Otherwise the value
// is given in the largest coin held: 1 gold plus 50 copper is 1.5 gold, and 2 silver plus 5 copper
// is 2.5 silver.
TEST(Currency, CostAsFloatIsTheValueInTheLargestCoinHeld)
{
    struct Case
    {
        Purse purse;
        float value;
        DCoinType type;
    };
    const Case cases[] = {
        {{50, 0, 1, 0}, 1.5f, kCoinGold},
        {{0, 0, 0, 0}, 0.0f, kCoinGold},
        {{10, -1, 0, 0}, 0.0f, kCoinGold},
        {{0, 0, 0, 3}, 3.0f, kCoinPlatinum},
        {{5, 0, 0, 0}, 5.0f, kCoinCopper},
        {{5, 2, 0, 0}, 2.5f, kCoinSilver},
        {{0, 0, kMax, kMax}, float(kMax * 100.0 + kMax * 1000.0) / 1000.0f, kCoinPlatinum},
    };
    for (const Case& c : cases) {
        DCoinType type = kCoinCopper;
        EXPECT_FLOAT_EQ(Make(c.purse).GetCostAsFloat(type), c.value) << c.purse[0] << " " << c.purse[2];
        EXPECT_EQ(type, c.type);
    }
}

TEST(Currency, CopperCostsAndArithmeticStayWithinInt)
{
    // 1 + 10 + 100 + 1000 = 1111. kMax or kMin gold clamps to the same int limit instead of
    // wrapping.
    EXPECT_EQ(Make({1, 1, 1, 1}).GetCopperCost(), 1111);
    EXPECT_EQ(Make({0, 0, kMax, 0}).GetCopperCost(), kMax);
    EXPECT_EQ(Make({0, 0, kMin, 0}).GetCopperCost(), kMin);
    EXPECT_EQ(Make({99, 0, 0, 0}).GetConvertedToGoldAmount(), 0);
    // Conversion to gold truncates toward zero: -250 copper is -2.5 gold and gives -2.
    EXPECT_EQ(Make({-250, 0, 0, 0}).GetConvertedToGoldAmount(), -2);
    EXPECT_EQ(Make({0, 0, kMax, 1}).GetConvertedToGoldAmount(), kMax);
    EXPECT_EQ(DCurrency::GetCopperCost(7, kCoinSilver), 70);
    // The static form multiplies by the coin's rate, so 7 silver is 70 copper. Type 9 is no coin
    // and counts as copper.
    EXPECT_EQ(DCurrency::GetCopperCost(7, DCoinType(9)), 7);
    EXPECT_EQ(DCurrency::GetCopperCost(kMax, kCoinPlatinum), kMax);

    DCurrency purse = Make({1, 2, 3, 4});
    // Sums are taken per coin and saturate: 4 + kMax platinum stays kMax.
    purse += Make({1, 1, 1, kMax});
    EXPECT_EQ(Amounts(purse), (Purse{2, 3, 4, kMax}));
    purse -= Make({3, 0, 0, 0});
    EXPECT_EQ(Amounts(purse), (Purse{-1, 3, 4, kMax}));
    // Multiplying by -3 gives {3, -9, -12} exactly, while kMax * -3 stops at kMin.
    purse *= -3;
    EXPECT_EQ(Amounts(purse), (Purse{3, -9, -12, kMin}));

    // A coin type that is no coin holds nothing and takes nothing.
    purse.SetAmount(DCoinType(7), 5);
    purse.AdjustAmount(DCoinType(-1), 5);
    EXPECT_EQ(purse.GetAmount(DCoinType(7)), 0);
    EXPECT_EQ(Amounts(purse), (Purse{3, -9, -12, kMin}));
}

TEST(Currency, StoresItsFourCountsWithoutHeader)
{
    // Serialize writes just the four counts in coin order, including negative ones.
    DCurrency purse = Make({5, -1, 300, 2});
    const QByteArray bytes = itemarchive::Store([&](FCArchive& a) { purse.Serialize(a); });
    EXPECT_EQ(bytes, itemarchive::Ints({5, -1, 300, 2}));
    itemarchive::Reader reader(bytes);
    DCurrency read;
    read.Serialize(reader.archive);
    EXPECT_TRUE(reader.archive.IsOk());
    EXPECT_EQ(Amounts(read), (Purse{5, -1, 300, 2}));
}

TEST(Currency, WritesACurrencyElementOfTheCoinsHeld)
{
    // Sets the global indent depth, writes one purse, and checks that writeXML leaves the depth as
    // it found it.
    const auto xml = [](const Purse& amounts, int depth) {
        QString text;
        QTextStream stream(&text);
        xmlSetDepth(depth);
        Make(amounts).writeXML(stream);
        stream.flush();
        EXPECT_EQ(xmlDepth(), depth);
        return text;
    };
    EXPECT_EQ(xml({0, 0, 0, 0}, 0), QString());
    // The counts add up to nothing: nothing is written either.
    EXPECT_EQ(xml({1, -1, 0, 0}, 0), QString());
    // Coins are written largest first as pp, gp, sp and cp, and coins with a zero count are
    // skipped.
    EXPECT_EQ(xml({5, 0, 3, 0}, 0), QStringLiteral("<currency>\n\t<gp>3</gp>\n\t<cp>5</cp>\n</currency>\n"));
    EXPECT_EQ(xml({1, 2, -3, 4}, 1),
              QStringLiteral("\t<currency>\n\t\t<pp>4</pp>\n\t\t<gp>-3</gp>\n\t\t<sp>2</sp>\n\t\t<cp>1</cp>\n"
                             "\t</currency>\n"));
    // Resets the global depth so that later tests start at 0.
    xmlSetDepth(0);
}

class CoinRecordsTest : public RulesDatabaseTest
{
};

TEST_F(CoinRecordsTest, GoldDescriptionAndPrimaryCoinUseTheCoinRows)
{
    // Without a gold row there is no gold name: the text is empty.
    ASSERT_TRUE(Start(BaseSql() + QStringLiteral("DELETE FROM [info Coin] WHERE Id=2;")));
    EXPECT_EQ(Make({0, 0, 12, 0}).GetGoldDescription(), QString());
    DDatabase::ShutDown();

    ASSERT_TRUE(Start(BaseSql()));
    // The number is the gold count alone. "+" follows when another coin's count is positive, as
    // with 1 cp or 3 pp, but not with -4 sp.
    EXPECT_EQ(Make({0, 0, 12, 0}).GetGoldDescription(), QStringLiteral("12 gp"));
    EXPECT_EQ(Make({1, 0, 12, 0}).GetGoldDescription(), QStringLiteral("12+ gp"));
    EXPECT_EQ(Make({0, 0, 0, 3}).GetGoldDescription(), QStringLiteral("0+ gp"));
    EXPECT_EQ(Make({0, -4, 12, 0}).GetGoldDescription(), QStringLiteral("12 gp"));

    DCoinData primary;
    Make({5, 0, 3, 0}).GetPrimaryCoinData(primary);
    EXPECT_EQ(primary.GetCoinType(), kCoinGold);
    EXPECT_EQ(primary.GetCoinCount(), 3);
    // A purse with no positive count leaves the DCoinData unchanged, so it still holds the 3 gold
    // from the call before.
    Make({0, -2, 0, 0}).GetPrimaryCoinData(primary);
    EXPECT_EQ(primary.GetCoinType(), kCoinGold);
    EXPECT_EQ(primary.GetCoinCount(), 3);
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(CoinRecordsTest, CoinRowsGiveNamesRatesAndCopperCosts)
{
    // Row 9 has a rate of 1e30, so any nonzero count overflows int when turned into copper.
    ASSERT_TRUE(Start(BaseSql() + QStringLiteral("INSERT INTO [info Coin] VALUES (9, 'Odd', 'od', 1e30, 0, 0, 0);")));
    const DCoinInfo* silver = DDatabase::GetCoinInfo(kCoinSilver);
    ASSERT_NE(silver, nullptr);
    EXPECT_EQ(silver->GetInfoName(), QStringLiteral("Silver"));
    EXPECT_EQ(silver->GetShortName(), QStringLiteral("sp"));
    // Silver is worth 10 copper and 0.01 platinum; type 4 has no rate and gives 0.
    EXPECT_FLOAT_EQ(silver->GetExchange(kCoinCopper), 10.0f);
    EXPECT_FLOAT_EQ(silver->GetExchange(kCoinPlatinum), 0.01f);
    EXPECT_EQ(silver->GetExchange(DCoinType(4)), 0.0f);
    EXPECT_EQ(DDatabase::GetCoinInfo(kCoinPlatinum), nullptr);

    DCoinData price;
    price.SetCoinCount(7);
    price.SetCoinType(kCoinGold);
    // 7 gold at 100 copper each is 700.
    EXPECT_EQ(price.GetCopperCost(), 700);
    // Platinum has no row in this database: its coins count as copper.
    price.SetCoinType(kCoinPlatinum);
    EXPECT_EQ(price.GetCopperCost(), 7);
    // A rate that would take the price beyond int stops at its largest value.
    price.SetCoinType(DCoinType(9));
    EXPECT_EQ(price.GetCopperCost(), kMax);
    price.SetCoinCount(-7);
    EXPECT_EQ(price.GetCopperCost(), kMin);
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(CoinRecordsTest, PricesReadFromRowsAndDocuments)
{
    // The first prices row has count 2000, epic count 40000 and coin type 2. The second has type
    // 12, which is beyond platinum. The two masterwork rows differ in coin and override flag.
    ASSERT_TRUE(
        Start(BaseSql() + QStringLiteral("CREATE TABLE prices (CoinCount INTEGER, EpicCoinCount INTEGER, CoinType INTEGER);"
                                         "INSERT INTO prices VALUES (2000, 40000, 2), (5, 6, 12);"
                                         "INSERT INTO [info Masterwork Costs] VALUES (1, 300, 2, 0), (2, 50, 1, 1);")));
    DCoinData price;
    std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
    odbc::ResultSet* row = statement->executeQuery(QStringLiteral("SELECT * FROM prices"));
    ASSERT_TRUE(row->next());
    // true selects EpicCoinCount and false selects CoinCount from the same row.
    price.SetData(row, true);
    EXPECT_EQ(price.GetCoinCount(), 40000);
    EXPECT_EQ(price.GetCoinType(), kCoinGold);
    price.SetData(row, false);
    EXPECT_EQ(price.GetCoinCount(), 2000);
    // A coin type beyond platinum is no coin: the price is read as copper.
    ASSERT_TRUE(row->next());
    price.SetData(row, false);
    EXPECT_EQ(price.GetCoinCount(), 5);
    EXPECT_EQ(price.GetCoinType(), kCoinCopper);

    price.SetCoinType(kCoinSilver);
    const QByteArray bytes = itemarchive::Store([&](FCArchive& a) { price.Serialize(a); });
    // DCoinData is stored as count then type: 5 silver gives {5, 1}. Reading {9, 4} keeps the
    // count, and type 4 falls back to copper as it does in SetData.
    EXPECT_EQ(bytes, itemarchive::Ints({5, 1}));
    itemarchive::Reader reader(itemarchive::Ints({9, 4}));
    DCoinData read;
    read.Serialize(reader.archive);
    EXPECT_EQ(read.GetCoinCount(), 9);
    EXPECT_EQ(read.GetCoinType(), kCoinCopper);

    const DSpecialCostInfo* weapon = DDatabase::GetMasterworkCostInfo(1);
    const DSpecialCostInfo* replaced = DDatabase::GetMasterworkCostInfo(2);
    ASSERT_NE(weapon, nullptr);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(weapon->GetPrimaryKey(), 1);
    EXPECT_EQ(weapon->GetCost(), 300);
    EXPECT_EQ(weapon->GetCostCoinType(), kCoinGold);
    EXPECT_FALSE(weapon->GetOverrideCost());
    EXPECT_EQ(replaced->GetCostCoinType(), kCoinSilver);
    EXPECT_TRUE(replaced->GetOverrideCost());
    // A masterwork cost that was never filled is priced in gold.
    EXPECT_EQ(DSpecialCostInfo().GetCostCoinType(), kCoinGold);
    EXPECT_EQ(mReports.count(), 0);
}

} // namespace

} // namespace currency_test
