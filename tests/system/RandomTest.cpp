/*
 * Tests the random generator and the app clock. A generator built without a seed and the global
 * generator both give one fixed sequence, and equal seeds give equal streams. Range draws stay
 * inside [lo, hi) and reach both ends of small ranges. Empty ranges return 0 without using a draw.
 * The app clock counts from a reset and wraps as an unsigned value.
 */
#include "System/FCRandom.h"

#include <QtGlobal>
#include <gtest/gtest.h>
#include <vector>

namespace random_test {

namespace {
// Taken while the test program loads, before any test can draw or reseed.
const std::vector<unsigned> gGlobalAtLoad = [] {
    // Built during static initialisation, so these are the global generator's first five draws.
    std::vector<unsigned> values;
    for (int i = 0; i < 5; ++i)
        values.push_back(unsigned(FC::GetRandom(0, 0x7FFFFFFF)));
    return values;
}();
}

TEST(FCRandomGenerator, FixedSeedGivesTheKnownSequence)
{
    // Worked out from the seeding and subtraction steps, independently of this code.
    const unsigned expected[] = {3961126868u, 2014058232u, 3130470415u, 202415672u, 3760862024u};
    FCRandomGenerator generator;
    EXPECT_EQ(generator.GetSeed(), 1709189373u);
    for (unsigned value : expected)
        EXPECT_EQ(generator.GetRandom(), value);

    // The global generator starts from the default seed, and a draw on [0, 0x7FFFFFFF) equals the
    // raw value modulo 0x7FFFFFFF.
    for (size_t i = 0; i < gGlobalAtLoad.size(); ++i)
        EXPECT_EQ(gGlobalAtLoad[i], expected[i] % 0x7FFFFFFFu) << i;

    // After reseeding, the global generator keeps step with a fresh generator given the same seed.
    FC::SeedRandom(161803398u);
    FCRandomGenerator fresh(161803398u);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(unsigned(FC::GetRandom(0, 0x7FFFFFFF)), fresh.GetRandom() % 0x7FFFFFFFu);

    // SetSeed restarts the stream exactly as construction with that seed does.
    FCRandomGenerator a(12345), b(1);
    b.SetSeed(12345);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(a.GetRandom(), b.GetRandom());
}

TEST(FCRandomGenerator, RangesAndEmptyRanges)
{
    struct Range
    {
        int lo, hi;
    };
    FCRandomGenerator generator(99);
    // The last range spans every int, so hi - lo does not fit in an int.
    for (const Range range : {Range{1, 7}, Range{-3, 3}, Range{0, 101}, Range{-2147483647 - 1, 2147483647}}) {
        // Starting low at hi and high at lo means the first value replaces both.
        int low = range.hi, high = range.lo;
        for (int i = 0; i < 2000; ++i) {
            const int value = generator.GetRandom(range.lo, range.hi);
            ASSERT_GE(value, range.lo);
            ASSERT_LT(value, range.hi);
            low = std::min(low, value);
            high = std::max(high, value);
        }
        // The width is taken as qint64 to avoid overflow. {0, 101} gives 101 and its ends are
        // checked; the full int range gives 2^32 - 1 and is skipped.
        if (qint64(range.hi) - range.lo < 200) {
            EXPECT_EQ(low, range.lo);
            EXPECT_EQ(high, range.hi - 1);
        }
    }

    FCRandomGenerator reference(99), probe(99);
    EXPECT_EQ(probe.GetRandom(5, 5), 0);
    EXPECT_EQ(probe.GetRandom(5, 3), 0);
    EXPECT_EQ(probe.GetRandom(0u), 0);
    EXPECT_EQ(probe.GetRandom(0x80000000u), 0);
    EXPECT_EQ(probe.GetRandom(), reference.GetRandom()); // nothing was drawn

    // A single-bound draw is the raw value modulo the bound.
    EXPECT_EQ(probe.GetRandom(6u), int(reference.GetRandom() % 6));

    FC::SeedRandom(7);
    int low = 100, high = 0;
    for (int i = 0; i < 3000; ++i) {
        // A percent includes 100, unlike the exclusive high end of GetRandom(lo, hi).
        const int percent = FC::GetRandomPercent();
        low = std::min(low, percent);
        high = std::max(high, percent);
    }
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 100);
}

TEST(FCTime, AppTimeCountsFromResetAndWraps)
{
    FC::ResetAppTime();
    EXPECT_LE(FC::GetAppTime(), 1000u);
    // A start just ahead of now: the difference wraps through zero.
    FC::theAppStartTime = FC::GetSystemTime() + 60000u;
    // With the start 60000 ahead, now - start wraps to 2^32 - 60000 = 4294907296, which is above
    // 0xFFFF0000 = 4294901760.
    EXPECT_GT(FC::GetAppTime(), 0xFFFF0000u);
    FC::SetCurrentRunTime(42);
    EXPECT_EQ(FC::GetCurrentRunTime(), 42u);
}

} // namespace random_test
