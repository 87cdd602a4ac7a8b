/*
 * Tests the display strings that DHandBook builds: die expressions, ordinals, fractions, exact
 * float lookup, coin purses, treasure, foes, sizes and helper names. The first four tests need no
 * data rows. The rest run on the RulesEngineTest fixture, whose rows supply names such as "gp" and
 * "Wizard". Each table-driven loop streams its input into the failure message, so a failing row
 * can be identified.
 */
#include "tests/core-rules/RulesEngineFixture.h"

#include "core/records/DCurrency.h"
#include "core/rules/DHandBook.h"

#include <gtest/gtest.h>

#include <cstring>

namespace display_strings_test {

namespace {

using namespace rulesengine;

// One die case: the die count, the number of sides, and the text expected back.
struct DieCase
{
    float count;
    int sides;
    const char* text;
};

TEST(DisplayStrings, DieStrings)
{
    // A count that hits the fraction table (0.5, 0.25) prints as a fraction, while other counts
    // below one print with six decimals. A count of zero or less gives empty text, and 2.5 is cut
    // down to "2d6". One side drops the "d1" suffix, so 3 becomes "3", but zero sides still shows
    // "d0".
    const DieCase cases[] = {
        {2, 6, "2d6"},       {1, 8, "1d8"},
        {0.5f, 6, "1/2d6"},  {0.5f, 4, "1/2d4"},
        {0.25f, 4, "1/4d4"}, {1, 1, "1"},
        {3, 1, "3"},         {0, 8, ""},
        {-2, 8, ""},         {0.3f, 4, "0.300000d4"},
        {2.5f, 6, "2d6"},    {0.5f, 1, "1/2"},
        {12, 0, "12d0"},     {1.0f / 3.0f, 6, "0.333333d6"},
    };
    for (const DieCase& c : cases)
        EXPECT_EQ(DHandBook::BuildDieString(c.count, c.sides), QString::fromLatin1(c.text)) << c.count << " d" << c.sides;
    // A die type alone is "d" followed by the side count.
    EXPECT_EQ(DHandBook::BuildDieTypeString(8), QStringLiteral("d8"));
    EXPECT_EQ(DHandBook::BuildDieTypeString(100), QStringLiteral("d100"));
}

TEST(DisplayStrings, Ordinals)
{
    // Endings 11 to 13, including 111 to 113, take "th" whatever their last digit. Zero gets no
    // suffix, and every negative case here takes "th".
    const std::pair<int, const char*> cases[] = {
        {1, "1st"},     {2, "2nd"},     {3, "3rd"},     {4, "4th"},     {9, "9th"},       {10, "10th"},
        {11, "11th"},   {12, "12th"},   {13, "13th"},   {21, "21st"},   {22, "22nd"},     {23, "23rd"},
        {101, "101st"}, {111, "111th"}, {112, "112th"}, {113, "113th"}, {1002, "1002nd"}, {0, "0"},
        {-1, "-1th"},   {-2, "-2th"},   {-10, "-10th"}, {-11, "-11th"},
    };
    for (const auto& [number, text] : cases)
        EXPECT_EQ(DHandBook::BuildLevelString(number), QString::fromLatin1(text)) << number;
}

TEST(DisplayStrings, Fractions)
{
    // Table values come back as fractions; every other value is printed with six significant
    // digits, so 1234567 becomes "1.23457e+06".
    const std::pair<float, const char*> cases[] = {
        {0.125f, "1/8"},
        {0.167f, "1/6"},
        {0.25f, "1/4"},
        {0.333f, "1/3"},
        {0.5f, "1/2"},
        // The single-precision sixth and third are not the table's numbers.
        {1.0f / 6.0f, "0.166667"},
        {1.0f / 3.0f, "0.333333"},
        {2.0f, "2"},
        {1.5f, "1.5"},
        {0.1f, "0.1"},
        {0.0f, "0"},
        {-0.5f, "-0.5"},
        {1234567.0f, "1.23457e+06"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(DHandBook::BuildFractionString(value), QString::fromLatin1(text)) << value;
}

TEST(DisplayStrings, FloatTextMatchesOnlyTheTableExactly)
{
    const std::pair<float, const char*> found[] = {
        {0.0f, "0"}, {0.125f, "1/8"}, {0.167f, "1/6"}, {0.25f, "1/4"}, {0.333f, "1/3"}, {0.5f, "1/2"},
    };
    // Each exact table value returns true and overwrites the "before" text, including 0 as "0".
    for (const auto& [value, text] : found) {
        FCString out(QStringLiteral("before"));
        EXPECT_TRUE(DHandBook::GetFloatText(value, out)) << value;
        EXPECT_EQ(out, QString::fromLatin1(text));
    }
    // A miss returns false and leaves the output untouched. This includes 1/6 computed in float
    // and -0.125.
    for (const float value : {1.0f / 6.0f, 0.3f, 1.0f, 0.75f, -0.125f}) {
        FCString out(QStringLiteral("before"));
        EXPECT_FALSE(DHandBook::GetFloatText(value, out)) << value;
        EXPECT_EQ(out, QStringLiteral("before"));
    }
}

using DisplayStringsDb = RulesEngineTest;

TEST_F(DisplayStringsDb, PursesFromPlatinumDownSkipEmptyCoins)
{
    // An empty purse gives an empty string. Coins are listed from platinum down, joined by ", ",
    // with zero amounts skipped and negative amounts kept.
    DCurrency purse;
    EXPECT_EQ(DHandBook::BuildCoinString(purse), QString());
    purse.SetAmount(kCoinGold, 3);
    purse.SetAmount(kCoinCopper, 5);
    EXPECT_EQ(DHandBook::BuildCoinString(purse),
              DHandBook::BuildCoinString(3, kCoinGold) + QStringLiteral(", ") + DHandBook::BuildCoinString(5, kCoinCopper));
    EXPECT_EQ(DHandBook::BuildCoinString(purse), QStringLiteral("3 gp, 5 cp"));
    // The fixture has no platinum row: its name is "Unknown". A debt still shows.
    purse.SetAmount(kCoinPlatinum, 1);
    purse.SetAmount(kCoinSilver, -2);
    EXPECT_EQ(DHandBook::BuildCoinString(purse), QStringLiteral("1 Unknown, 3 gp, -2 sp, 5 cp"));
}

TEST_F(DisplayStringsDb, TreasureTypesCarryTheirPercentage)
{
    // Types 3 and 4 append the percentage and type 2 does not. The unknown type 9 gives empty text
    // without adding any report.
    EXPECT_EQ(DHandBook::BuildTreasureString(3, 50), QStringLiteral("Coins Only (50%)"));
    EXPECT_EQ(DHandBook::BuildTreasureString(4, 0), QStringLiteral("Items Only (0%)"));
    EXPECT_EQ(DHandBook::BuildTreasureString(2, 50), QStringLiteral("Standard"));
    EXPECT_EQ(DHandBook::BuildTreasureString(9, 50), QString());
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(DisplayStringsDb, FoesNameClassAndAlignment)
{
    // An alignment of 0 or -1 adds no suffix, while 2 appends "(Evil)" in parentheses.
    EXPECT_EQ(DHandBook::BuildFoeString(kClassCaster, 0), QStringLiteral("Wizard"));
    EXPECT_EQ(DHandBook::BuildFoeString(kClassCaster, 2), QStringLiteral("Wizard (Evil)"));
    EXPECT_EQ(DHandBook::BuildFoeString(kClassFighter, -1), QStringLiteral("Fighter"));
    // A flag without a row adds nothing.
    EXPECT_EQ(DHandBook::BuildFoeString(kClassFighter, 7), QStringLiteral("Fighter"));
    // The cantrip-only class has no foe name.
    EXPECT_EQ(DHandBook::BuildFoeString(kClassCantripOnly, 0), QString());
}

TEST_F(DisplayStringsDb, SizeAndHelperNames)
{
    EXPECT_EQ(DHandBook::BuildSizeTypeString(kSizeLarge), QStringLiteral("Large"));
    // A size value outside the known range gives empty text.
    EXPECT_EQ(DHandBook::BuildSizeTypeString(DSizeType(42)), QString());
    EXPECT_EQ(DHandBook::BuildHelperInfoName(0, 7), QStringLiteral("Minute"));
    // An unknown helper index gives empty text.
    EXPECT_EQ(DHandBook::BuildHelperInfoName(0, 99), QString());
}

} // namespace

} // namespace display_strings_test
