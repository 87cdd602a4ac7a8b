/*
 * Tests DHandBook's character math with the fixture's MakeRace and MakeCharacter helpers. It
 * covers ability modifiers and point-buy costs, ability rolls, hit points from class and racial
 * dice, base attack, armor class parts, class defense, incorporeal Charisma, Constitution-driven
 * Fortitude, user adjustments and starting gold. Tests that check random results call
 * FC::SeedRandom first, so the rolls repeat from run to run. Some tests turn on static DDatabase
 * switches, and the later checks in the same test rely on them staying on.
 */
#include "tests/core-rules/CharacterRulesFixture.h"

#include "core/character/DDieRoller.h"
#include "core/rules/DHandBook.h"

#include <algorithm>
#include <numeric>

namespace abilities_test {

namespace {

using namespace charrules;

TEST(AbilityScores, ModifiersAndPointBuyCosts)
{
    // Scores follow floor((score - 10) / 2), so 1 gives -5 like 0 does. A score of -1 is expected
    // to give 0 instead of following the formula.
    const std::pair<int, int> modifiers[] = {{11, 0}, {10, 0}, {9, -1}, {1, -5}, {0, -5}, {18, 4}, {19, 4}, {-1, 0}};
    for (const auto& [score, modifier] : modifiers)
        EXPECT_EQ(DHandBook::GetAbilityModifier(score), modifier) << score;
    // The change is the difference of the two modifiers. For -1 to 8 that is 0 to -1, giving -1.
    EXPECT_EQ(DHandBook::GetAbilityModifierChange(13, 14), 1);
    EXPECT_EQ(DHandBook::GetAbilityModifierChange(11, 10), 0);
    EXPECT_EQ(DHandBook::GetAbilityModifierChange(-1, 8), -1);

    // Scores 8 and below cost nothing. Each point from 9 to 14 costs 1, 15 and 16 cost 2 each, and
    // 17 and 18 cost 3 each, so 18 costs 6 + 2 + 2 + 3 + 3 = 16.
    const std::pair<int, int> costs[] = {{3, 0}, {8, 0}, {9, 1}, {12, 4}, {14, 6}, {15, 8}, {16, 10}, {17, 13}, {18, 16}};
    for (const auto& [score, cost] : costs)
        EXPECT_EQ(DHandBook::ComputeStatPointValue(score), cost) << score;
}

TEST(AbilityScores, RollsKeepTheBestDiceOfEachMethod)
{
    struct Method
    {
        int method;
        int dice;
        int kept;
    };
    // Each entry gives the method id, the number of dice it must record and how many of the best
    // it sums. Methods 0, 1 and 5 roll four, 2 and 3 roll three, and 4 rolls five.
    const Method methods[] = {{0, 4, 3}, {1, 4, 3}, {5, 4, 3}, {2, 3, 3}, {3, 3, 3}, {4, 5, 3}};
    FC::SeedRandom(99);
    for (const Method& m : methods) {
        for (int round = 0; round < 20; ++round) {
            FCArray<int> dice;
            // The array starts with a stray 42. The size check below therefore proves that
            // RollAbilityStat replaces the array's contents instead of appending to them.
            dice.Add(42);
            const int score = DHandBook::RollAbilityStat(m.method, &dice);
            ASSERT_EQ(dice.GetSize(), m.dice) << m.method;
            std::vector<int> rolls;
            for (int i = 0; i < dice.GetSize(); ++i) {
                EXPECT_GE(dice.GetAt(i), 1);
                EXPECT_LE(dice.GetAt(i), 6);
                rolls.push_back(dice.GetAt(i));
            }
            // Sorting through the reverse iterators puts the rolls in descending order, so the
            // first m.kept entries are the best dice.
            std::sort(rolls.rbegin(), rolls.rend());
            EXPECT_EQ(score, std::accumulate(rolls.begin(), rolls.begin() + m.kept, 0)) << m.method;
        }
    }
    FCArray<int> dice;
    dice.Add(3);
    // Method 6 is outside the table: it scores 0 and leaves the dice array empty.
    EXPECT_EQ(DHandBook::RollAbilityStat(6, &dice), 0);
    EXPECT_EQ(dice.GetSize(), 0);
}

using Abilities = CharacterRulesTest;

TEST_F(Abilities, HitPointsOfLeveledCharactersAndMonsters)
{
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));

    // A new 3rd-level fighter with Constitution 14 and averaged rolls: 10 + 2, 6 + 2, 5 + 2.
    FCRef<DCharacter> fighter(MakeCharacter(race.get(), {{kTestFighter, 3}}));
    fighter->SetAbilityStatBase(kAbilityConstitution, 14);
    fighter->AddCharacterFlag(DCharacter::kFlagAveragedHitPoints);
    DHandBook::ComputeAndSetHitPoints(fighter.get(), true, false);
    // 27 = (10 + 2) + (6 + 2) + (5 + 2). The first level takes the die's maximum, and the later
    // levels take the averaged rolls.
    EXPECT_EQ(fighter->GetCharacterStat(kStatBaseHitPoints), 27);
    EXPECT_EQ(fighter->GetCharacterStat(kStatHitPoints), 27);
    const int expected[] = {10, 6, 5};
    for (int i = 0; i < 3; ++i) {
        // Each history position holds one level: its kept roll, and its hit points with the
        // Constitution bonus added.
        EXPECT_EQ(fighter->GetHistoryAtPosition(i)->GetRoll(0), expected[i]) << i;
        EXPECT_EQ(fighter->GetHistoryAtPosition(i)->getHitpoints(), expected[i] + 2) << i;
    }
    // Constitution 14 to 16 recomputes from the kept rolls: one more per level.
    DHandBook::RecomputeAndSetHitPoints(fighter.get(), 0, 2);
    // Constitution 16 raises the modifier from 2 to 3. Over three levels that is 27 + 3 = 30.
    EXPECT_EQ(fighter->GetCharacterStat(kStatHitPoints), 30);

    // A monster of 4 racial hit dice of d8 with averaged rolls.
    FCRef<DCharacter> monster(MakeCharacter(race.get(), {}, 4.0f));
    monster->AddCharacterFlag(DCharacter::kFlagAveragedHitPoints);
    // Averaged d8s alternate between 4 and 5, so four dice give 18 with no Constitution bonus.
    EXPECT_EQ(DHandBook::RollBaseHitPoints(monster.get(), true, true, 0, false), 18);
    const DCharHistory* dice = monster->GetHistoryAtPosition(0);
    ASSERT_EQ(dice->GetRollCount(), 4);
    EXPECT_EQ((std::vector<int>{dice->GetRoll(0), dice->GetRoll(1), dice->GetRoll(2), dice->GetRoll(3)}),
              (std::vector<int>{4, 5, 4, 5}));

    // A one-hit-die humanoid with a class level rolls no racial hit die.
    FCRef<DCharacter> warrior(MakeCharacter(race.get(), {{kTestFighter, 1}}, 1.0f));
    // The 10 comes from the fighter level alone. The single racial hit die is not rolled, so the
    // history records no racial roll.
    EXPECT_EQ(DHandBook::RollBaseHitPoints(warrior.get(), true, true, 0, false), 10);
    EXPECT_EQ(warrior->GetHistoryAtPosition(0)->GetRollCount(), 0);

    // Half a hit die of d8 rolls one d4; a -3 modifier still leaves 1 per level.
    FCRef<DCharacter> half(MakeCharacter(race.get(), {}, 0.5f));
    EXPECT_EQ(DHandBook::RollBaseHitPoints(half.get(), false, true, 0, true), 4);
    // Half a hit die is recorded as a single roll.
    EXPECT_EQ(half->GetHistoryAtPosition(0)->GetRollCount(), 1);
    // Averaged fractions of a d8 round down: a quarter die (a d2) gives 1, half a die (a d4) 2.
    for (const auto& [dice, hitPoints] : {std::pair{0.25f, 1}, std::pair{0.5f, 2}}) {
        FCRef<DCharacter> small(MakeCharacter(race.get(), {}, dice));
        // Constitution 10 gives modifier 0, so the result is the averaged die alone.
        small->SetAbilityStatBase(kAbilityConstitution, 10);
        EXPECT_EQ(DHandBook::RollBaseHitPoints(small.get(), true, true, 0, false), hitPoints) << dice;
    }
    FCRef<DCharacter> frail(MakeCharacter(race.get(), {{kTestWizard, 3}}));
    frail->SetAbilityStatBase(kAbilityConstitution, 4);
    // Constitution 4 gives -3. Each wizard level is still held at 1, so three levels give 3.
    EXPECT_EQ(DHandBook::RollBaseHitPoints(frail.get(), true, true, 0, false), 3);
}

TEST_F(Abilities, MonsterHitDiceRollTheSameWithTheSameSeed)
{
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    FCRef<DCharacter> monster(MakeCharacter(race.get(), {}, 6.0f));
    // Rolls the racial dice with rerolling on, then copies the rolls kept at history position 0.
    const auto rolls = [&] {
        DHandBook::RollBaseHitPoints(monster.get(), false, true, 0, false);
        std::vector<int> out;
        for (int i = 0; i < monster->GetHistoryAtPosition(0)->GetRollCount(); ++i)
            out.push_back(monster->GetHistoryAtPosition(0)->GetRoll(i));
        return out;
    };
    FC::SeedRandom(2024);
    const std::vector<int> first = rolls();
    FC::SeedRandom(2024);
    EXPECT_EQ(rolls(), first);
    // Six racial hit dice of d8 give six rolls, each between 1 and 8.
    ASSERT_EQ(first.size(), 6u);
    for (int roll : first) {
        EXPECT_GE(roll, 1);
        EXPECT_LE(roll, 8);
    }
    // Without reroll the kept rolls stay.
    FC::SeedRandom(7);
    // With the reroll argument off, the rolls kept from the earlier call stay even though the seed
    // has changed.
    DHandBook::RollBaseHitPoints(monster.get(), false, false, 0, false);
    EXPECT_EQ(monster->GetHistoryAtPosition(0)->GetRoll(5), first[5]);
}

TEST_F(Abilities, BaseAttackOfClassesAndEpicLevels)
{
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    FCRef<DCharacter> rogue(MakeCharacter(race.get(), {{kTestRogue, 5}}));
    // A rogue gains three quarters of its level: 5 * 3 / 4 = 3.
    EXPECT_EQ(DHandBook::ComputeBaseAttack(rogue.get()), 3);
    FCRef<DCharacter> epic(MakeCharacter(race.get(), {{kTestFighter, 21}}));
    // Past level 20 the fighter's base attack stays at 20.
    EXPECT_EQ(DHandBook::ComputeBaseAttack(epic.get()), 20);
    FCRef<DCharacter> mixed(MakeCharacter(race.get(), {{kTestFighter, 4}, {kTestWizard, 4}}));
    // The classes add separately: fighter 4 gives 4, and wizard 4 at half rate gives 2.
    EXPECT_EQ(DHandBook::ComputeBaseAttack(mixed.get()), 4 + 2);
}

TEST_F(Abilities, ArmorClassPartsWithArmorAsDamageReduction)
{
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    FCRef<DCharacter> character(MakeCharacter(race.get(), {{kTestFighter, 1}}));
    character->SetAbilityStatBase(kAbilityDexterity, 14);
    character->SetCharacterStat(kStatArmorArmor, 5);
    character->SetCharacterStat(kStatNaturalArmor, 7);
    // MaxDex 1 caps the Dexterity 14 modifier of 2 at 1.
    character->SetCharacterStat(kStatMaxDex, 1);
    DACValues values;
    DHandBook::GetArmorClassValues(character.get(), values);
    EXPECT_EQ(values.ability, 1);
    EXPECT_EQ(values.armor, 5);
    EXPECT_EQ(values.damageReduction, 0);

    // The switch stays on for the rest of this test. It moves part of the armor and natural armor
    // into damage reduction: armor 5 becomes 3 with reduction 3, and natural armor 7 becomes 6.
    DDatabase::bArmorAsDR = true;
    DHandBook::GetArmorClassValues(character.get(), values);
    EXPECT_EQ(values.armor, 3);
    EXPECT_EQ(values.natural, 6);
    EXPECT_EQ(values.damageReduction, 3);
    DHandBook::ComputeAndSetArmorClass(character.get());
    // 10 + natural 6 + Dexterity 1 + armor 3 = 20. The change flag shows that the armor class was
    // marked as changed.
    EXPECT_EQ(character->GetCharacterStat(kStatArmorClass), 10 + 6 + 1 + 3);
    EXPECT_TRUE(character->HasChangeFlag(DCharacter::kChangeArmorClass));
}

TEST_F(Abilities, ClassDefenseByArmorProficienciesAndHitDice)
{
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    struct Case
    {
        QUuid classGuid;
        int levels;
        int defense;
    };
    // Heavy armour at first level: base 6; light: 3; none: 2; plus one per three levels.
    const Case cases[] = {{kTestFighter, 6, 6 + 2}, {kTestRogue, 7, 3 + 2}, {kTestWizard, 3, 2 + 1}};
    FCRef<DCharacter> off(MakeCharacter(race.get(), {{kTestFighter, 6}}, 1.0f));
    // The bonus is 0 while DDatabase::bClassDefenseBonus is off.
    EXPECT_EQ(DHandBook::GetClassDefenseBonus(off.get()), 0);
    DDatabase::bClassDefenseBonus = true;
    for (const Case& c : cases) {
        FCRef<DCharacter> character(MakeCharacter(race.get(), {{c.classGuid, c.levels}}, 1.0f));
        EXPECT_EQ(DHandBook::GetClassDefenseBonus(character.get()), c.defense) << c.levels;
    }
    // Racial hit dice beyond the race's own, and a race that wears armour.
    FCRef<DRace> giant(MakeRace(kTestRaceBeast, 2.0f));
    giant->AddRaceFlag(0x2000000);
    FCRef<DCharacter> monster(MakeCharacter(giant.get(), {}, 8.0f));
    // The monster's eight hit dice exceed the race's two by six, giving 6 / 3 = 2 plus 4.
    EXPECT_EQ(DHandBook::GetClassDefenseBonus(monster.get()), 6 / 3 + 4);

    // The defence replaces worn armour that gives less.
    FCRef<DCharacter> fighter(MakeCharacter(race.get(), {{kTestFighter, 6}}, 1.0f));
    fighter->SetCharacterStat(kStatArmorArmor, 5);
    DACValues values;
    DHandBook::GetArmorClassValues(fighter.get(), values);
    // A defense of 8 beats worn armor of 5, so the armor counts as 0.
    EXPECT_EQ(values.armor, 0);
    EXPECT_EQ(values.defense, 8);
    fighter->SetCharacterStat(kStatArmorArmor, 9);
    DHandBook::GetArmorClassValues(fighter.get(), values);
    // Armor of 9 beats a defense of 8, so the defense drops to 0 instead.
    EXPECT_EQ(values.armor, 9);
    EXPECT_EQ(values.defense, 0);
}

TEST_F(Abilities, IncorporealCreaturesAddAtLeastOneForCharisma)
{
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    race->GetSubTypeArray().Add(13);
    FCRef<DCharacter> ghost(MakeCharacter(race.get(), {{kTestFighter, 1}}));
    ghost->SetAbilityStatBase(kAbilityCharisma, 8);
    // Charisma 8 gives -1, which is raised to the minimum of 1. Charisma 16 gives its modifier of
    // 3.
    EXPECT_EQ(DHandBook::GetArmorMiscModifier(ghost.get()), 1);
    ghost->SetAbilityStatBase(kAbilityCharisma, 16);
    EXPECT_EQ(DHandBook::GetArmorMiscModifier(ghost.get()), 3);
}

TEST_F(Abilities, ConstitutionChangesMoveFortitudeAtOnce)
{
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    FCRef<DCharacter> character(MakeCharacter(race.get(), {{kTestWizard, 1}}));
    struct Change
    {
        int from;
        int to;
        int fortitude;
        bool zeroFlag;
    };
    // The zero flag is set only when the modifier changes to or from 0. It is set for 9 to 10 and
    // 10 to 12, but not for 11 to 10, where the modifier stays 0. Fortitude moves by the modifier
    // change.
    const Change changes[] = {{13, 14, 1, false}, {11, 10, 0, false}, {9, 10, 1, true}, {10, 12, 1, true}};
    for (const Change& c : changes) {
        character->SetAbilityStatBase(kAbilityConstitution, c.from);
        // Each case starts again from Fortitude 0 with no change flags, so the stat and flags
        // reflect only this change.
        character->SetCharacterStat(kStatFortitude, 0);
        character->ClearChangeFlags();
        DHandBook::SetCharacterAbilityStatBase(character.get(), kAbilityConstitution, c.to, false);
        EXPECT_EQ(character->GetCharacterStat(kStatFortitude), c.fortitude) << c.from << " to " << c.to;
        EXPECT_EQ(character->HasChangeFlag(DCharacter::kChangeModifierZero), c.zeroFlag) << c.from << " to " << c.to;
        EXPECT_TRUE(character->HasChangeFlag(DCharacter::kChangeConstitution | DCharacter::kChangeFeats));
    }
}

TEST_F(Abilities, UserAdjustmentsSizeBonusAndTheLeastHitPoints)
{
    FCRef<DRace> race(MakeRace(kTestRaceOutsider, 2.0f));
    race->SetSizeId(5);
    FCRef<DCharacter> large(MakeCharacter(race.get(), {}, 2.5f));
    EXPECT_EQ(DHandBook::GetRaceSizeBonusHitPoints(large.get()), 20);
    large->SetCharacterStat(kStatBaseHitPoints, 9);
    large->SetCharacterStat(kStatUserHitPoints, 1);
    // 30 = base 9 + user 1 + size bonus 20.
    EXPECT_EQ(DHandBook::ComputeTotalHitPoints(large.get()), 30);

    // A bonus never takes the hit points below the level rounded up.
    large->SetCharacterStat(kStatHitPoints, 5);
    DHandBook::AdjustHitPointsForBonus(large.get(), kStatFeatHitPoints, -10);
    // The hit points would reach 5 - 10 = -5. They are held at 3, which is the 2.5 levels rounded
    // up.
    EXPECT_EQ(large->GetCharacterStat(kStatHitPoints), 3);
    EXPECT_EQ(large->GetCharacterStat(kStatFeatHitPoints), -10);
    DHandBook::ClearHitPointsFeatBonus(large.get());
    EXPECT_EQ(large->GetCharacterStat(kStatFeatHitPoints), 0);
    // Clearing the bonus adds its 10 back to the current 3, giving 13, rather than restoring the
    // earlier 5.
    EXPECT_EQ(large->GetCharacterStat(kStatHitPoints), 13);

    FCRef<DRace> human(MakeRace(kTestRaceHumanoid));
    FCRef<DCharacter> character(MakeCharacter(human.get(), {{kTestFighter, 2}}, 1.0f));
    character->SetAbilityStatBase(kAbilityDexterity, 14);
    character->SetCharacterStat(kStatMaxDex, -1);
    DHandBook::SetCharacterUserValue(character.get(), kStatUserArmor, 2);
    // With MaxDex -1 the full Dexterity modifier of 2 counts: 10 + 2 + user 2.
    EXPECT_EQ(character->GetCharacterStat(kStatArmorClass), 10 + 2 + 2);
    DHandBook::SetCharacterUserValue(character.get(), kStatUserInitiative, 3);
    // Initiative is Dexterity 2 + user 3.
    EXPECT_EQ(character->GetCharacterStat(kStatInitiative), 2 + 3);
    DHandBook::ComputeAndSetAllSavingThrows(character.get());
    const int will = character->GetCharacterStat(kStatWill);
    // The user save adjustments follow the order of the saves, so kStatUserFortitude offset by
    // kSaveWill selects the Will adjustment.
    DHandBook::SetCharacterUserValue(character.get(), DCharStatType(int(kStatUserFortitude) + int(kSaveWill)), 4);
    EXPECT_EQ(character->GetCharacterStat(kStatWill), will + 4);
}

TEST_F(Abilities, StartingGoldIsRolledAtFirstLevelOnly)
{
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    FCRef<DCharacter> character(MakeCharacter(race.get(), {{kTestFighter, 1}}, 1.0f));
    FC::SeedRandom(5);
    DHandBook::ComputeAndSetStartingGold(character.get(), true);
    FC::SeedRandom(5);
    // Reseeding with 5 replays the same 4d6 roll that ComputeAndSetStartingGold made. Times 10,
    // this is the expected gold.
    const int expected = DDieRoller::RollDiceSum(4, 6) * 10;
    EXPECT_EQ(character->GetCurrencyAmount(kCoinGold), expected);
    EXPECT_EQ(character->GetBaselineGold(), expected);

    FCRef<DCharacter> monster(MakeCharacter(race.get(), {}, 3.0f));
    monster->SetCurrencyAmount(kCoinGold, 9);
    DHandBook::ComputeAndSetStartingGold(monster.get(), true);
    // A creature with no class levels gets no starting gold, and its earlier 9 gold is set to 0.
    EXPECT_EQ(monster->GetCurrencyAmount(kCoinGold), 0);
}

} // namespace

} // namespace abilities_test
