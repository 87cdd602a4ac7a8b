// The engine's bonus spells and carrying capacity against the published tables
// (ability_modifiers.csv and carrying_capacity.csv of the rules facts, which are not there when
// the tests run: their rows stand here).
#include "tests/core-rules/BundledRules.h"

#include "core/rules/DHandBook.h"

#include <QStringList>

namespace published_tables_test {

namespace {

using bundled::BundledRulesTest;

// Score, then bonus spells of spell levels 1 to 9.
const struct
{
    int score;
    const char* bonusSpells;
} kAbilityRows[] = {
    {1, "0 0 0 0 0 0 0 0 0"},  {2, "0 0 0 0 0 0 0 0 0"},  {3, "0 0 0 0 0 0 0 0 0"},  {4, "0 0 0 0 0 0 0 0 0"},
    {5, "0 0 0 0 0 0 0 0 0"},  {6, "0 0 0 0 0 0 0 0 0"},  {7, "0 0 0 0 0 0 0 0 0"},  {8, "0 0 0 0 0 0 0 0 0"},
    {9, "0 0 0 0 0 0 0 0 0"},  {10, "0 0 0 0 0 0 0 0 0"}, {11, "0 0 0 0 0 0 0 0 0"}, {12, "1 0 0 0 0 0 0 0 0"},
    {13, "1 0 0 0 0 0 0 0 0"}, {14, "1 1 0 0 0 0 0 0 0"}, {15, "1 1 0 0 0 0 0 0 0"}, {16, "1 1 1 0 0 0 0 0 0"},
    {17, "1 1 1 0 0 0 0 0 0"}, {18, "1 1 1 1 0 0 0 0 0"}, {19, "1 1 1 1 0 0 0 0 0"}, {20, "2 1 1 1 1 0 0 0 0"},
    {21, "2 1 1 1 1 0 0 0 0"}, {22, "2 2 1 1 1 1 0 0 0"}, {23, "2 2 1 1 1 1 0 0 0"}, {24, "2 2 2 1 1 1 1 0 0"},
    {25, "2 2 2 1 1 1 1 0 0"}, {26, "2 2 2 2 1 1 1 1 0"}, {27, "2 2 2 2 1 1 1 1 0"}, {28, "3 2 2 2 2 1 1 1 1"},
    {29, "3 2 2 2 2 1 1 1 1"}, {30, "3 3 2 2 2 2 1 1 1"}, {31, "3 3 2 2 2 2 1 1 1"}, {32, "3 3 3 2 2 2 2 1 1"},
    {33, "3 3 3 2 2 2 2 1 1"}, {34, "3 3 3 3 2 2 2 2 1"}, {35, "3 3 3 3 2 2 2 2 1"}, {36, "4 3 3 3 3 2 2 2 2"},
    {37, "4 3 3 3 3 2 2 2 2"}, {38, "4 4 3 3 3 3 2 2 2"}, {39, "4 4 3 3 3 3 2 2 2"}, {40, "4 4 4 3 3 3 3 2 2"},
    {41, "4 4 4 3 3 3 3 2 2"}, {42, "4 4 4 4 3 3 3 3 2"}, {43, "4 4 4 4 3 3 3 3 2"}, {44, "5 4 4 4 4 3 3 3 3"},
    {45, "5 4 4 4 4 3 3 3 3"},
};

TEST(PublishedTables, BonusSpellsOfEveryScoreAndSpellLevel)
{
    for (const auto& row : kAbilityRows) {
        const QStringList counts = QString::fromLatin1(row.bonusSpells).split(QLatin1Char(' '));
        for (int level = 1; level <= 9; ++level)
            EXPECT_EQ(DHandBook::GetBonusSpells(level, row.score), counts.at(level - 1).toInt())
                << "score " << row.score << " spell level " << level;
        // Never a bonus spell of level 0.
        EXPECT_EQ(DHandBook::GetBonusSpells(0, row.score), 0);
    }
    EXPECT_EQ(DHandBook::GetBonusSpells(1, -1), 0);
}

// Strength, then the light, medium and heavy loads of a medium biped in pounds.
const struct
{
    int strength;
    int light;
    int medium;
    int heavy;
} kCapacityRows[] = {
    {1, 3, 6, 10},          {2, 6, 13, 20},         {3, 10, 20, 30},        {4, 13, 26, 40},        {5, 16, 33, 50},
    {6, 20, 40, 60},        {7, 23, 46, 70},        {8, 26, 53, 80},        {9, 30, 60, 90},        {10, 33, 66, 100},
    {11, 38, 76, 115},      {12, 43, 86, 130},      {13, 50, 100, 150},     {14, 58, 116, 175},     {15, 66, 133, 200},
    {16, 76, 153, 230},     {17, 86, 173, 260},     {18, 100, 200, 300},    {19, 116, 233, 350},    {20, 133, 266, 400},
    {21, 153, 306, 460},    {22, 173, 346, 520},    {23, 200, 400, 600},    {24, 233, 466, 700},    {25, 266, 533, 800},
    {26, 306, 613, 920},    {27, 346, 693, 1040},   {28, 400, 800, 1200},   {29, 466, 933, 1400},   {30, 533, 1066, 1600},
    {31, 613, 1226, 1840},  {32, 693, 1386, 2080},  {33, 800, 1600, 2400},  {34, 933, 1866, 2800},  {35, 1066, 2133, 3200},
    {36, 1226, 2453, 3680}, {37, 1386, 2773, 4160}, {38, 1600, 3200, 4800}, {39, 1866, 3733, 5600},
};

using CarryingCapacity = BundledRulesTest;

TEST_F(CarryingCapacity, LoadsOfEveryStrengthFollowThePublishedTable)
{
    for (const auto& row : kCapacityRows) {
        DCarryInfo limits;
        DHandBook::ComputeCarryingCapcity(row.strength, kSizeMedium, limits);
        // Above Strength 29 the loads are four times those ten points lower, which the
        // published rows round to within two pounds.
        const float slack = row.strength >= 30 ? 2.0f : 0.0f;
        EXPECT_NEAR(limits.light, float(row.light), slack) << "Strength " << row.strength;
        EXPECT_NEAR(limits.medium, float(row.medium), slack) << "Strength " << row.strength;
        EXPECT_NEAR(limits.heavy, float(row.heavy), slack) << "Strength " << row.strength;
    }
    // Every ten points more multiply by four again; sizes scale the loads of a biped.
    DCarryInfo limits;
    DHandBook::ComputeCarryingCapcity(45, kSizeMedium, limits);
    EXPECT_EQ(limits.heavy, 800.0f * 16.0f);
    const struct
    {
        int size;
        float factor;
    } sizes[] = {{kSizeFine, 0.125f}, {kSizeSmall, 0.75f}, {kSizeLarge, 2.0f}, {kSizeColossal, 16.0f}};
    for (const auto& size : sizes) {
        DHandBook::ComputeCarryingCapcity(18, size.size, limits);
        EXPECT_EQ(limits.heavy, 300.0f * size.factor) << "size " << size.size;
    }
}

} // namespace

} // namespace published_tables_test
