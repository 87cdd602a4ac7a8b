/*
 * Tests how the handbook works out a character's starting age, height and weight, using the race's
 * thresholds and dice and the class age groups. It also checks how crossing age categories adds
 * and removes ability adjustments, and how experience, earned ability increases, multiclass
 * multipliers and the ability-bonus tree are computed. Random results are checked by seeding the
 * generator, letting the handbook roll, reseeding with the same value and rolling the same dice
 * again. Each such check therefore needs the handbook to draw exactly those dice, in that order,
 * and nothing else.
 */
#include "tests/core-rules/CharacterRulesFixture.h"

#include "core/character/DDieData.h"
#include "core/character/DDieRoller.h"
#include "core/rules/DHandBook.h"

#include <QApplication>
#include <QTreeWidget>
#include <cstdint>

namespace age_experience_test {

namespace {

using namespace charrules;

// Counts change notifications, so a test can tell whether an age change actually touched the
// character's abilities.
struct CountingWatcher : DCharacterWatcher
{
    void HandleHasChanged(DCharacter*) override { ++changes; }
    void ActivateSpecificFrame(int) override {}
    int changes = 0;
};

using AgeAndSize = CharacterRulesTest;

// A race of family 7 with age thresholds 15, 35, 53 and 70; males (gender 0) have height
// dice 2d10 and weight dice 2d4, females none.
FCRef<DRace> AgedRace(DRace* race)
{
    // Family 7 matches the RaceId '7' on which the fixture's random starting age table keys its
    // rows, so class age groups 1 and 2 find dice for this race.
    race->SetRaceFamilyId(7);
    // With these thresholds, ages 16 and 30 fall in category 0, 54 in category 2 and 75 in
    // category 3, which the ability test below relies on; 15 is also the least random age.
    const int ages[] = {15, 35, 53, 70};
    for (int i = 0; i < 4; ++i)
        race->SetStartAge(i, ages[i]);
    race->SetStartHeight(0, 58);
    race->SetStartWeight(0, 120);
    race->SetHeightMod(0, 2, 10);
    race->SetWeightMod(0, 2, 4);
    race->SetStartHeight(1, 53);
    race->SetStartWeight(1, 85);
    // A die count of zero gives gender 1 no roll at all, so its height and weight stay at 53 and
    // 85.
    race->SetHeightMod(1, 0, 10);
    race->SetWeightMod(1, 0, 4);
    // The FCRef takes over the race that MakeRace allocated.
    return FCRef<DRace>(race);
}

TEST_F(AgeAndSize, RandomAgeByClassAgeGroup)
{
    FCRef<DRace> race = AgedRace(MakeRace(kTestRaceHumanoid));
    struct Case
    {
        QUuid classGuid;
        int count;
        int sides;
    };
    // Fighter and wizard must find the two rows of the fixture's starting age table, 1d4 and 2d6.
    const Case cases[] = {{kTestFighter, 1, 4}, {kTestWizard, 2, 6}};
    for (const Case& c : cases) {
        FCRef<DCharacter> character(MakeCharacter(race.get(), {{c.classGuid, 1}}));
        DDieData dice;
        ASSERT_TRUE(DHandBook::GetRandomAgeModifier(character.get(), &dice));
        EXPECT_EQ(dice.GetDieCount(), c.count);
        EXPECT_EQ(dice.GetDieType(), c.sides);
        FC::SeedRandom(31);
        DHandBook::ComputeAndSetInitialAge(character.get());
        // Reseeding repeats the sequence the handbook just used, so the roll below reproduces its
        // dice; for example, a 2d6 sum of 7 must give age 22.
        FC::SeedRandom(31);
        EXPECT_EQ(character->GetCharacterStat(kStatAge), 15 + DDieRoller::RollDiceSum(c.sides, c.count));
    }
    // No class age group of the family: the race's first threshold alone.
    FCRef<DCharacter> rogue(MakeCharacter(race.get(), {{kTestMonk, 1}}));
    DDieData dice;
    // Although named rogue, this character is a Monk, of age group 3; the table has no row for
    // family 7 at that group, so there is no modifier and the age is the first threshold alone.
    EXPECT_FALSE(DHandBook::GetRandomAgeModifier(rogue.get(), &dice));
    EXPECT_EQ(DHandBook::ComputeRandomAge(rogue.get()), 15);
    // No class levels and 2 racial hit dice: MakeCharacter adds only the race class, at level 2.
    FCRef<DCharacter> monster(MakeCharacter(race.get(), {}, 2.0f));
    EXPECT_FALSE(DHandBook::GetRandomAgeModifier(monster.get(), &dice));
    int min = 0;
    int max = 0;
    DHandBook::ComputeAgeMinMax(monster.get(), min, max);
    EXPECT_EQ(min, 15);
    EXPECT_EQ(max, 9999);
}

TEST_F(AgeAndSize, HeightAndWeightAndTheirLimits)
{
    FCRef<DRace> race = AgedRace(MakeRace(kTestRaceHumanoid));
    FCRef<DCharacter> character(MakeCharacter(race.get(), {{kTestFighter, 1}}));
    // Three seeds exercise different rolls; the height roll is drawn before the weight roll, and
    // the reroll below keeps that order.
    for (unsigned seed : {1u, 2u, 3u}) {
        FC::SeedRandom(seed);
        DHandBook::ComputeAndSetInitialHeightAndWeight(character.get());
        FC::SeedRandom(seed);
        const int h = DDieRoller::RollDiceSum(10, 2);
        const int w = DDieRoller::RollDiceSum(4, 2);
        EXPECT_EQ(character->GetCharacterStat(kStatHeight), 58 + h);
        // The weight die sum multiplies the height roll: h = 11 and w = 5 would give 120 + 55 =
        // 175.
        EXPECT_EQ(character->GetCharacterStat(kStatWeight), 120 + h * w);
    }
    int min = 0;
    int max = 0;
    EXPECT_TRUE(DHandBook::ComputeHeightMinMax(character.get(), min, max));
    // 60 and 80 are 58 plus the least and most that 2d10 can give.
    EXPECT_EQ(min, 60);
    EXPECT_EQ(max, 80);
    EXPECT_TRUE(DHandBook::ComputeWeightMinMax(character.get(), min, max));
    // The least weight is 120 + 2 * 2, the least height roll times the least weight roll.
    EXPECT_EQ(min, 124);
    EXPECT_EQ(max, 124 + 2 * 20 * 4);

    character->SetGender(1);
    DHandBook::ComputeAndSetInitialHeightAndWeight(character.get());
    EXPECT_EQ(character->GetCharacterStat(kStatHeight), 53);
    EXPECT_EQ(character->GetCharacterStat(kStatWeight), 85);
    // With no dice the limits are reported as false; the minimum is the starting value and the
    // maximum is the fixed upper value expected here.
    EXPECT_FALSE(DHandBook::ComputeHeightMinMax(character.get(), min, max));
    EXPECT_EQ(min, 53);
    EXPECT_EQ(max, 11999);
    EXPECT_FALSE(DHandBook::ComputeWeightMinMax(character.get(), min, max));
    EXPECT_EQ(min, 85);
    EXPECT_EQ(max, 99999);
}

TEST_F(AgeAndSize, AgeCategoriesChangeAbilitiesBothWays)
{
    FCRef<DRace> race = AgedRace(MakeRace(kTestRaceHumanoid));
    FCRef<DCharacter> character(MakeCharacter(race.get(), {{kTestFighter, 1}}));
    CountingWatcher watcher;
    character->SetWatcher(&watcher);
    // Set directly rather than through SetCharacterAge, so no category adjustment is applied for
    // the starting age.
    character->SetCharacterStat(kStatAge, 20);

    DHandBook::SetCharacterAge(character.get(), 30);
    // 20 and 30 are both in category 0, so the character is not notified at all.
    EXPECT_EQ(watcher.changes, 0);
    EXPECT_EQ(character->GetCharacterStat(kStatAge), 30);

    // Category 0 to 3: the rows of 0, 1 and 2.
    DHandBook::SetCharacterAge(character.get(), 75);
    // A jump over three categories still notifies only once.
    EXPECT_EQ(watcher.changes, 1);
    // The sum of Advancement Age rows 0, 1 and 2: Str -1-2+0, Dex 0+0-3, Int +1, Wis +1, Cha +1;
    // row 3's Con -9 is not applied.
    const int aged[] = {-3, -3, 0, 1, 1, 1};
    for (int ability = 0; ability < kAbilityCount; ++ability)
        EXPECT_EQ(character->GetAbilityStatBonus(ability), aged[ability]) << ability;
    DHandBook::SetCharacterAge(character.get(), 54);
    // Category 2 keeps only rows 0 and 1, so row 2's Dexterity -3 is taken back.
    EXPECT_EQ(character->GetAbilityStatBonus(kAbilityDexterity), 0);
    DHandBook::SetCharacterAge(character.get(), 16);
    for (int ability = 0; ability < kAbilityCount; ++ability)
        EXPECT_EQ(character->GetAbilityStatBonus(ability), 0) << ability;
    // The watcher is destroyed before the character, so it is detached first to leave no pointer
    // to it behind.
    character->SetWatcher(nullptr);
}

using Experience = CharacterRulesTest;

TEST(ExperienceLevels, ThresholdsOfEachGameStyle)
{
    // The experience table of the rules: the least experience of levels 1 to 40.
    const int table[] = {0,      1000,   3000,   6000,   10000,  15000,  21000,  28000,  36000,  45000,
                         55000,  66000,  78000,  91000,  105000, 120000, 136000, 153000, 171000, 190000,
                         210000, 231000, 253000, 276000, 300000, 325000, 351000, 378000, 406000, 435000,
                         465000, 496000, 528000, 561000, 595000, 630000, 666000, 703000, 741000, 780000};
    // A plain TEST has no fixture SetUp, so it sets the game style itself.
    DDatabase::gameStyle = 0;
    for (int level = 1; level <= 40; ++level)
        EXPECT_EQ(DHandBook::ComputeNeededExperiencePoints(level), table[level - 1]) << level;
    EXPECT_EQ(DHandBook::ComputeNeededExperiencePoints(0), 0);
    EXPECT_EQ(DHandBook::ComputeNeededExperiencePoints(-3), 0);
    for (int style : {1, 5}) {
        DDatabase::gameStyle = style;
        EXPECT_EQ(DHandBook::ComputeNeededExperiencePoints(20), 190000) << style;
    }
    DDatabase::gameStyle = 2;
    // These values fit 1100 * n * (n - 1) / 2 + 1, with levels 0 and 1 needing 1.
    const std::pair<int, int> second[] = {{0, 1}, {1, 1}, {2, 1101}, {3, 3301}, {20, 209001}};
    for (const auto& [level, experience] : second)
        EXPECT_EQ(DHandBook::ComputeNeededExperiencePoints(level), experience) << level;
    // A level whose figure exceeds int is held at INT32_MAX.
    EXPECT_EQ(DHandBook::ComputeNeededExperiencePoints(100000), 2147483647);
    // The levels of a damaged document, at the ends of int: held at the most there is, or none.
    const struct
    {
        int style;
        int level;
        int experience;
    } ends[] = {{0, INT32_MAX, INT32_MAX}, {0, INT32_MIN, 0}, {2, INT32_MAX, INT32_MAX}, {2, INT32_MIN, INT32_MAX}};
    for (const auto& end : ends) {
        DDatabase::gameStyle = end.style;
        EXPECT_EQ(DHandBook::ComputeNeededExperiencePoints(end.level), end.experience) << end.style << " " << end.level;
    }
    // Nothing else resets the global style after a plain TEST.
    DDatabase::gameStyle = 0;
}

TEST_F(Experience, ExperienceAndEarnedIncreasesOfACharacter)
{
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    race->SetLevelAdjustment(2);
    FCRef<DCharacter> character(MakeCharacter(race.get(), {{kTestFighter, 5}}));
    // 21000 is the table's figure for level 7: 5 fighter levels plus the race's level adjustment
    // of 2.
    EXPECT_EQ(DHandBook::ComputeAndSetExperiencePoints(character.get()), 21000);
    EXPECT_EQ(character->GetCharacterStat(kStatExperience), 21000);
    FCRef<DCharacter> monster(MakeCharacter(race.get(), {{kTestFighter, 5}}));
    monster->AddInfoFlag(DCharacter::kInfoMonster);
    monster->SetCharacterStat(kStatExperience, 500);
    // The monster flag gives 0 and overwrites the stored 500.
    EXPECT_EQ(DHandBook::ComputeAndSetExperiencePoints(monster.get()), 0);
    EXPECT_EQ(monster->GetCharacterStat(kStatExperience), 0);

    // An ability increase at every fourth class level; racial hit dice do not count.
    const std::pair<int, int> earned[] = {{3, 0}, {4, 1}, {7, 1}, {8, 2}, {20, 5}, {40, 10}};
    for (const auto& [levels, increases] : earned) {
        // Each hero also gets 4 racial hit dice, which become a race class of level 4.
        FCRef<DCharacter> hero(MakeCharacter(race.get(), {{kTestWizard, levels}}, 4.0f));
        DHandBook::ComputeAndSetEarnedAbilityPoints(hero.get());
        // The expected count is class levels divided by 4, rounded down, whatever the racial hit
        // dice.
        EXPECT_EQ(hero->GetCharacterStat(kStatEarnedAbilityPoints), increases) << levels;
    }
}

TEST_F(Experience, MulticlassPenalties)
{
    FCRef<DRace> favorsFighter(MakeRace(kTestRaceHumanoid));
    favorsFighter->SetFavoredClass(kTestFighter);
    FCRef<DRace> favorsAny(MakeRace(kTestRaceHumanoid));
    FCRef<DRace> favorsWizard(MakeRace(kTestRaceHumanoid));
    favorsWizard->SetFavoredClass(kTestWizard);
    struct Case
    {
        DRace* race;
        std::initializer_list<std::pair<QUuid, int>> levels;
        float multiplier;
    };
    const Case cases[] = {
        {favorsFighter.get(), {{kTestFighter, 5}, {kTestWizard, 4}}, 1.0f},
        {favorsAny.get(), {{kTestFighter, 6}, {kTestRogue, 3}, {kTestWizard, 3}}, 1.0f},
        {favorsWizard.get(), {{kTestCleric, 8}, {kTestFighter, 2}, {kTestRogue, 1}}, 0.6f},
        {favorsWizard.get(), {{kTestCleric, 8}, {kTestFighter, 7}}, 1.0f},
        {favorsWizard.get(), {{kTestCleric, 8}, {kTestPrestige, 1}}, 1.0f},
        {favorsAny.get(), {{kTestCleric, 8}, {kTestFighter, 4}, {kTestRogue, 4}}, 1.0f},
        {favorsFighter.get(),
         {{kTestCleric, 10},
          {kTestWizard, 1},
          {kTestRogue, 1},
          {kTestBard, 1},
          {kTestDruid, 1},
          {kTestMonk, 1},
          {kClassBarbarian, 1}},
         0.0f},
    };
    for (const Case& c : cases) {
        FCRef<DCharacter> character(MakeCharacter(c.race, c.levels));
        // The level of the first class is streamed so that a failure shows which case it came
        // from.
        EXPECT_FLOAT_EQ(DHandBook::GetXPMultiplier(character.get()), c.multiplier)
            << character->GetClassAtPosition(0)->GetLevel();
    }
}

TEST_F(Experience, AbilityIncreaseRowsSortEarnedFirst)
{
    // A QTreeWidget needs a QApplication; argc and argv are static because the application keeps
    // them for its lifetime.
    if (QApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "core-rules";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    FCRef<DCharacter> character(MakeCharacter(race.get(), {{kTestFighter, 8}}));
    character->AddEarnedAbilityStat(kAbilityStrength, 8, 1);
    character->AddEarnedAbilityStat(kAbilityWisdom, 4, 1);
    character->AddInherentAbilityStat(kAbilityDexterity, 2, -2);
    QTreeWidget view;
    view.setColumnCount(4);
    // A stale row: three rows afterwards shows that the build replaces the tree's rows rather than
    // adding to them.
    new QTreeWidgetItem(&view, QStringList{QStringLiteral("old")});
    DHandBook::BuildAbilityBonusesString(character.get(), &view);
    ASSERT_EQ(view.topLevelItemCount(), 3);
    // Sorting by the first column makes the check independent of the order in which the rows were
    // built.
    view.sortItems(0, Qt::AscendingOrder);
    const QStringList rows[] = {{"Earned", "4th", "Wis", "1"}, {"Earned", "8th", "Str", "1"}, {"Inherent", "2nd", "Dex", "-2"}};
    for (int i = 0; i < 3; ++i)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(view.topLevelItem(i)->text(column), rows[i][column]) << i << " " << column;
}

} // namespace

} // namespace age_experience_test
