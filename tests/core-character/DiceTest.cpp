/*
 * Checks the dice roller and die data against the shared seeded generator. Sums stay between the
 * dice count and count times sides, and empty or negative rolls return 0 without drawing. Equal
 * seeds repeat their rolls, best and worst of several tries match sums rolled one by one, and roll
 * lists replace what they held. Tests that count draws use one pattern: seed, take the next draw
 * as a marker, seed again, make the calls, then compare the next draw with the marker.
 */
#include "core/character/DDieData.h"
#include "core/character/DDieRoller.h"
#include "System/FCRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace dice_test {

namespace {

// The next numbers the generator would give, so a test can tell how many a roll drew.
int NextDraw() { return FC::GetRandom(0, 1000000); }

TEST(Dice, SumsStayInRangeAndEmptyRollsDrawNothing)
{
    FC::SeedRandom(7);
    for (int i = 0; i < 200; ++i) {
        // Three six-sided dice: the lowest sum is 3 (all ones) and the highest 18 (all sixes).
        const int sum = DDieRoller::RollDiceSum(6, 3);
        EXPECT_GE(sum, 3);
        EXPECT_LE(sum, 18);
    }

    FC::SeedRandom(11);
    const int expected = NextDraw();
    FC::SeedRandom(11);
    EXPECT_EQ(DDieRoller::RollDiceSum(6, 0), 0);
    EXPECT_EQ(DDieRoller::RollDie(0), 0);
    EXPECT_EQ(DDieRoller::RollDiceSum(0, 5), 0);
    // Had any zero-count or zero-sided call drawn, the generator would have moved on and this draw
    // would differ from the marker.
    EXPECT_EQ(NextDraw(), expected);
    EXPECT_EQ(DDieRoller::MaxDieValue(12), 12);
}

TEST(Dice, NegativeCountsRollNothing)
{
    FC::SeedRandom(3);
    const int expected = NextDraw();
    FC::SeedRandom(3);
    // A negative count taken as unsigned would loop for billions of dice.
    EXPECT_EQ(DDieRoller::RollDiceSum(6, unsigned(-1)), 0);
    // INT_MIN as unsigned is 2147483648, only the high bit set, and it must roll nothing just as
    // the all-ones value does.
    EXPECT_EQ(DDieRoller::RollDiceSum(6, unsigned(INT_MIN)), 0);
    EXPECT_EQ(DDieData(-3, 6).Roll(), 0);
    EXPECT_EQ(DDieData().Roll(), 0);
    EXPECT_EQ(NextDraw(), expected);
}

TEST(Dice, SeededRunsRollTheSameDice)
{
    FC::SeedRandom(42);
    const int first = DDieData(4, 6).Roll();
    const int second = DDieRoller::RollDiceSum(20, 2);
    FC::SeedRandom(42);
    EXPECT_EQ(DDieData(4, 6).Roll(), first);
    EXPECT_EQ(DDieRoller::RollDiceSum(20, 2), second);
}

TEST(Dice, BestAndWorstOfSeveralTries)
{
    for (unsigned seed = 1; seed < 40; ++seed) {
        FC::SeedRandom(seed);
        int sums[4];
        for (int& sum : sums)
            sum = DDieRoller::RollDiceSum(6, 3);
        FC::SeedRandom(seed);
        // Reseeding makes the roller meet the same four sums, but only if it rolls the tries in
        // order with no extra draws between them.
        EXPECT_EQ(DDieRoller::RollDiceMinSum(6, 3, 4), *std::min_element(sums, sums + 4));
        FC::SeedRandom(seed);
        EXPECT_EQ(DDieRoller::RollDiceMaxSum(6, 3, 4), *std::max_element(sums, sums + 4));
    }
    EXPECT_EQ(DDieRoller::RollDiceMaxSum(6, 3, 0), 0);
    EXPECT_EQ(DDieRoller::RollDiceMinSum(6, 3, 0), 0);
}

TEST(Dice, RollListsReplaceWhatTheyHeld)
{
    FCArray<int> list;
    list.Add(99);
    // A negative count empties the list and drops the 99 added before it.
    DDieRoller::GenerateDieRollList(-1, 6, list);
    EXPECT_EQ(list.GetSize(), 0);
    list.Add(99);
    DDieRoller::GenerateDieRollList(5, 4, list);
    ASSERT_EQ(list.GetSize(), 5);
    for (int i = 0; i < list.GetSize(); ++i) {
        EXPECT_GE(list.GetAt(i), 1);
        EXPECT_LE(list.GetAt(i), 4);
    }
    // Three sums of two six-sided dice, each 2 to 12, replace the five single rolls.
    DDieRoller::GenerateDieRollSumList(3, 6, 2, list);
    ASSERT_EQ(list.GetSize(), 3);
    for (int i = 0; i < list.GetSize(); ++i) {
        EXPECT_GE(list.GetAt(i), 2);
        EXPECT_LE(list.GetAt(i), 12);
    }
}

} // namespace

} // namespace dice_test
