/*
 * Tests the handbook's skill rules on characters and races built by the fixture's MakeRace and
 * MakeCharacter: skill points per history entry and per race formula, the formula texts, usability
 * and rank limits, synergies, class-skill conversion, modifier sources, load and armour penalties,
 * lookup-scope caching of bonus rows, untrained listing, the Jump speed modifier and a familiar's
 * borrowed ranks. Most tests build a character, call a DHandBook compute or set function, then
 * read what it wrote into the history entries, classes or chosen skills. Several tests write the
 * static DDatabase::gameStyle, and some leave it changed when they end.
 */
#include "tests/core-rules/CharacterRulesFixture.h"

#include "core/character/DChosenFeat.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DChosenSpeed.h"
#include "core/records/DRulesGuids.h"
#include "core/database/DDatabase.h"
#include "core/rules/DHandBook.h"

#include <functional>

namespace skills_test {

namespace {

using namespace charrules;

using Skills = CharacterRulesTest;

// Reads the skill points stored on each history entry, in history order, so a test can compare the
// whole level-by-level result at once.
std::vector<int> EntryPoints(DCharacter* character)
{
    std::vector<int> points;
    for (int i = 0; i < character->GetHistoryCount(); ++i)
        points.push_back(character->GetHistoryAtPosition(i)->getSkillpoints());
    return points;
}

TEST_F(Skills, ClassLevelPointsWithIntelligenceAndRaceExtras)
{
    FCRef<DRace> plain(MakeRace(kTestRaceHumanoid));
    FCRef<DRace> gifted(MakeRace(kTestRaceHumanoid));
    // The extras are added after the first level's multiplication: Int 8 gives (2 - 1) x 4 + 1 = 5
    // at first level and 1 + 1 = 2 at each later level.
    gifted->SetExtraSkillPointsFirstLevel(1);
    gifted->SetExtraSkillPointsPerLevel(1);
    struct Case
    {
        DRace* race;
        int intelligence;
        std::vector<int> points;
    };
    // Fighter points per level are 2 + Int modifier with at least 1, and four times that at first
    // level. Int 8 (-1) gives 1, so 4, 1, 1. Int 14 (+2) gives 4, so 16, 4, 4. Int 1 (-5) gives 2
    // - 5 = -3, raised to the floor of 1, so it matches Int 8.
    const Case cases[] = {
        {plain.get(), 8, {4, 1, 1}}, {plain.get(), 14, {16, 4, 4}}, {plain.get(), 1, {4, 1, 1}}, {gifted.get(), 8, {5, 2, 2}}};
    for (const Case& c : cases) {
        FCRef<DCharacter> fighter(MakeCharacter(c.race, {{kTestFighter, 3}}));
        fighter->SetAbilityStatBase(kAbilityIntelligence, c.intelligence);
        DHandBook::ComputeAndSetSkillPoints(fighter.get());
        EXPECT_EQ(EntryPoints(fighter.get()), c.points) << c.intelligence;
        // The class's base skill points are the sum of its history entries, for example 16 + 4 + 4
        // = 24.
        EXPECT_EQ(fighter->GetClassAtPosition(0)->GetBaseSkillPoints(), c.points[0] + c.points[1] + c.points[2]);
    }

    // Recomputing above a previous level keeps the levels below and never multiplies by 4.
    FCRef<DCharacter> fighter(MakeCharacter(plain.get(), {{kTestFighter, 3}}));
    // Stores 4, 1, 1 at Int 8 first, so the next call can show that the level below its start
    // keeps its old value.
    fighter->SetAbilityStatBase(kAbilityIntelligence, 8);
    DHandBook::ComputeAndSetSkillPoints(fighter.get());
    fighter->SetAbilityStatBase(kAbilityIntelligence, 12);
    // Starting at position 1, Int 12 (+1) gives 3 per level. Entry 0 keeps 4 and is not multiplied
    // again. The entries read 4, 3, 3 afterwards, so this call stores its result as well as
    // returning it.
    EXPECT_EQ(DHandBook::ComputeSkillPoints(fighter.get(), 1, 0), 4 + 3 + 3);
    EXPECT_EQ(EntryPoints(fighter.get()), (std::vector<int>{4, 3, 3}));
    // An Intelligence change that moves the modifier recomputes the whole history.
    // A change that keeps the modifier recomputes nothing.
    fighter->SetAbilityStatBase(kAbilityIntelligence, 8);
    // The Intelligence base is back at 8, but entries 1 and 2 keep 3 and are not recomputed by
    // either call.
    DHandBook::RecomputeAndSetSkillPoints(fighter.get(), 0, 1);
    EXPECT_EQ(EntryPoints(fighter.get()), (std::vector<int>{4, 3, 3}));
    DHandBook::RecomputeAndSetSkillPoints(fighter.get(), 0, 4);
    EXPECT_EQ(EntryPoints(fighter.get()), (std::vector<int>{12, 3, 3}));
    // 12 + 3 + 3 = 18, the class sum of the entries after the recomputation.
    EXPECT_EQ(fighter->GetClassAtPosition(0)->GetBaseSkillPoints(), 18);

    // Racial hit dice take the race's formula, the first level's x4 on their first die; the first
    // class level after them takes none.
    FCRef<DRace> threeDice(MakeRace(kTestRaceHumanoid, 3.0f));
    FCRef<DCharacter> monster(MakeCharacter(threeDice.get(), {{kTestFighter, 1}}, 3.0f));
    monster->SetAbilityStatBase(kAbilityIntelligence, 10);
    DHandBook::ComputeAndSetSkillPoints(monster.get());
    EXPECT_EQ(EntryPoints(monster.get()), (std::vector<int>{6, 2}));
}

TEST_F(Skills, RaceFormulaByGameStyle)
{
    // Four racial hit dice with no class levels, so history entry 0 holds the whole race formula.
    FCRef<DRace> humanoid(MakeRace(kTestRaceHumanoid, 4.0f));
    FCRef<DCharacter> monster(MakeCharacter(humanoid.get(), {}, 4.0f));
    monster->SetAbilityStatBase(kAbilityIntelligence, 14);
    // Int 14 (+2) gives (2 + 2) x 4 HD = 16.
    DHandBook::ComputeAndSetSkillPoints(monster.get());
    EXPECT_EQ(monster->GetHistoryAtPosition(0)->getSkillpoints(), 16);
    DDatabase::gameStyle = 1;
    // Under game style 1 the formula is (2 + 2) x (4 + 3) = 28.
    DHandBook::ComputeAndSetSkillPoints(monster.get());
    EXPECT_EQ(monster->GetHistoryAtPosition(0)->getSkillpoints(), 28);
    // Set back to 0 so the beast and outsider cases below use the first formula.
    DDatabase::gameStyle = 0;

    // A large beast: (2 + Int mod) x HD, plus 1 per hit die above the size's 2, plus the
    // formula at its 2 advanced hit dice.
    FCRef<DRace> beast(MakeRace(kTestRaceBeast, 6.0f));
    beast->SetSizeId(5);
    // The character has 8 hit dice against the race's 6. The case depends on the size id set
    // above.
    FCRef<DCharacter> big(MakeCharacter(beast.get(), {}, 8.0f));
    DHandBook::ComputeAndSetSkillPoints(big.get());
    EXPECT_EQ(big->GetHistoryAtPosition(0)->getSkillpoints(), 12 + 4);
    // The two advanced hit dice take the formula again: (2 + 0) x 2 = 4 more.
    big->SetAdvancedHitDie(2);
    DHandBook::ComputeAndSetSkillPoints(big.get());
    EXPECT_EQ(big->GetHistoryAtPosition(0)->getSkillpoints(), 12 + 4 + 4);

    // The middle of two operands, unless the race stores its own base points.
    FCRef<DRace> outsider(MakeRace(kTestRaceOutsider, 2.0f));
    // Its formula text is "6 - 10 ", and 8 is the middle of 6 and 10.
    FCRef<DCharacter> demon(MakeCharacter(outsider.get(), {}, 2.0f));
    DHandBook::ComputeAndSetSkillPoints(demon.get());
    EXPECT_EQ(demon->GetHistoryAtPosition(0)->getSkillpoints(), 8);
    // The race is changed after the character was made. The next computation reads the stored 30
    // instead of the formula, so the race is read at call time.
    outsider->SetBaseSkillPoints(30);
    DHandBook::ComputeAndSetSkillPoints(demon.get());
    EXPECT_EQ(demon->GetHistoryAtPosition(0)->getSkillpoints(), 30);
}

TEST_F(Skills, FormulaTexts)
{
    struct Case
    {
        QUuid raceClass;
        int style;
        const char* first;
        const char* perHitDie;
    };
    // The outsider text ends in a space. The fighter guid is not a race class, so both of its
    // texts are "--".
    const Case cases[] = {{kTestRaceHumanoid, 0, "(2 + INT mod) x HD", "--"},
                          {kTestRaceHumanoid, 1, "(2 + INT mod) x (HD + 3)", "--"},
                          {kTestRaceBeast, 0, "(2 + INT mod) x HD", "+1 / EHD"},
                          {kTestRaceOutsider, 0, "6 - 10 ", "--"},
                          {kTestFighter, 0, "--", "--"}};
    for (const Case& c : cases) {
        // The cases end on style 0, so the loop leaves gameStyle at 0.
        DDatabase::gameStyle = c.style;
        FCRef<DRace> race(MakeRace(c.raceClass));
        DSkillPointValues values;
        DHandBook::GetSkillPointValues(race.get(), values);
        FCString first;
        FCString perHitDie;
        DHandBook::GetSkillPointStrings(values, first, perHitDie);
        EXPECT_EQ(first, QString::fromLatin1(c.first));
        EXPECT_EQ(perHitDie, QString::fromLatin1(c.perHitDie));
    }
}

TEST_F(Skills, UsabilityAndRankLimits)
{
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    FCRef<DCharacter> fighter(MakeCharacter(race.get(), {{kTestFighter, 1}}));
    struct Case
    {
        QUuid skill;
        QUuid subSkill;
        int usability;
        float maximum;
    };
    // As these cases read, usability 1 is a class skill, 2 cross-class and 0 unusable. At first
    // level Climb is capped at 1 + 3 = 4 and Tumble at half that, 2. Literacy is 0 for a fighter.
    // Pottery is cross-class for a fighter.
    const Case cases[] = {{kTestSkillClimb, {}, 1, 4.0f},
                          {kTestSkillTumble, {}, 2, 2.0f},
                          {kSkillLiteracy, {}, 0, 0.0f},
                          {kTestSkillCraft, kTestSubSkillPottery, 2, 2.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(DHandBook::ComputeSkillUsablility(fighter.get(), kTestFighter, c.skill, c.subSkill), c.usability);
        EXPECT_FLOAT_EQ(DHandBook::ComputeMaxSkillRank(fighter.get(), c.skill, c.subSkill), c.maximum);
    }

    // A class skill in any class raises the limit to the whole level + 3.
    FCRef<DCharacter> both(MakeCharacter(race.get(), {{kTestFighter, 1}, {kTestRogue, 1}}));
    // Fighter 1 / Rogue 1 is character level 2, so 2 + 3 = 5, because Tumble is a rogue class
    // skill.
    EXPECT_FLOAT_EQ(DHandBook::ComputeMaxSkillRank(both.get(), kTestSkillTumble, QUuid()), 5.0f);
    // Per class, the fighter's cross-class share stays at 2, while the rogue's own limit is 1 + 3
    // = 4.
    EXPECT_FLOAT_EQ(DHandBook::ComputeMaxClassSkillRanks(both.get(), kTestFighter, kTestSkillTumble, QUuid()), 2.0f);
    EXPECT_FLOAT_EQ(DHandBook::ComputeMaxClassSkillRanks(both.get(), kTestRogue, kTestSkillTumble, QUuid()), 4.0f);
    // The sub-skill decides the answer: Craft (Pottery) is a rogue class skill and Craft (Weaving)
    // is not.
    EXPECT_EQ(DHandBook::ComputeSkillUsablility(both.get(), kTestRogue, kTestSkillCraft, kTestSubSkillPottery), 1);
    EXPECT_EQ(DHandBook::ComputeSkillUsablility(both.get(), kTestRogue, kTestSkillCraft, kTestSubSkillWeaving), 2);

    // Literacy: only a barbarian who is nothing else, and never above 1.
    FCRef<DCharacter> barbarian(MakeCharacter(race.get(), {{kClassBarbarian, 3}}));
    // A pure barbarian can use Literacy, and its rank is capped at 1 even at level 3.
    EXPECT_EQ(DHandBook::ComputeSkillUsablility(barbarian.get(), kClassBarbarian, kSkillLiteracy, QUuid()), 1);
    EXPECT_FLOAT_EQ(DHandBook::ComputeMaxSkillRank(barbarian.get(), kSkillLiteracy, QUuid()), 1.0f);

    // A domain's skill is a class skill; so is one the character chose for the class.
    FCRef<DCharacter> priest(MakeCharacter(race.get(), {{kTestCleric, 1}}));
    // Spot is cross-class for the cleric until the domain is added.
    EXPECT_EQ(DHandBook::ComputeSkillUsablility(priest.get(), kTestCleric, kTestSkillSpot, QUuid()), 2);
    priest->AddDomain(kTestDomainTravel, 0);
    EXPECT_EQ(DHandBook::ComputeSkillUsablility(priest.get(), kTestCleric, kTestSkillSpot, QUuid()), 1);
    priest->AddClassSkill(kTestCleric, kTestSkillTumble, QUuid());
    EXPECT_EQ(DHandBook::ComputeSkillUsablility(priest.get(), kTestCleric, kTestSkillTumble, QUuid()), 1);

    // The race class: class skills are the race's own skills.
    FCRef<DChosenSkill> racial(new DChosenSkill(kTestSkillSwim, QUuid()));
    // The race is shared with the fighter built earlier. Adding Swim now makes it a class skill
    // for the race class, so race skills are read at call time. Climb, not on the race's list,
    // stays cross-class.
    race->AddSkill(racial.get());
    EXPECT_EQ(DHandBook::ComputeSkillUsablility(fighter.get(), kTestRaceHumanoid, kTestSkillSwim, QUuid()), 1);
    EXPECT_EQ(DHandBook::ComputeSkillUsablility(fighter.get(), kTestRaceHumanoid, kTestSkillClimb, QUuid()), 2);
}

TEST_F(Skills, SynergiesFollowTheSourceRanks)
{
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    FCRef<DCharacter> rogue(MakeCharacter(race.get(), {{kTestRogue, 5}}));
    // Untrained skills are listed first, so Balance exists to receive a synergy before any rank is
    // bought.
    DHandBook::UpdateWithUntrainedSkills(rogue.get());
    DChosenSkill* balance = rogue->GetSkillPointer(kTestSkillBalance, QUuid());
    ASSERT_NE(balance, nullptr);

    // Four Tumble ranks give Balance nothing. The fifth, at 728, crosses the threshold and gives
    // +2.
    DHandBook::AddSkill(rogue.get(), kTestSkillTumble, QUuid(), 1, 4.0f, true);
    EXPECT_EQ(balance->GetSkillMod(), 0);
    DHandBook::AddSkill(rogue.get(), kTestSkillTumble, QUuid(), 1, 1.0f, true);
    EXPECT_EQ(balance->GetSkillMod(), 2);
    // Five class-skill ranks cost one point each.
    EXPECT_EQ(rogue->GetClassPointer(kTestRogue)->GetSpentSkillPoints(), 5);
    // RemoveSkill returns the skill while ranks remain, and null once none are left.
    EXPECT_NE(DHandBook::RemoveSkill(rogue.get(), kTestSkillTumble, QUuid(), 1, 1.0f, true), nullptr);
    EXPECT_EQ(balance->GetSkillMod(), 0);
    DHandBook::AddSkill(rogue.get(), kTestSkillTumble, QUuid(), 1, 1.0f, true);
    EXPECT_EQ(balance->GetSkillMod(), 2);

    // Selling every rank takes the skill off the list and its synergy with it.
    EXPECT_EQ(DHandBook::RemoveSkill(rogue.get(), kTestSkillTumble, QUuid(), 1, 5.0f, true), nullptr);
    // Selling all five ranks removes Tumble from the list, and the Balance synergy drops to 0.
    EXPECT_EQ(rogue->GetSkillPointer(kTestSkillTumble, QUuid()), nullptr);
    EXPECT_EQ(balance->GetSkillMod(), 0);
    EXPECT_EQ(rogue->GetClassPointer(kTestRogue)->GetSpentSkillPoints(), 0);

    // A full recomputation finds the same.
    DHandBook::AddSkill(rogue.get(), kTestSkillTumble, QUuid(), 1, 6.0f, false);
    // The last argument false adds six ranks without updating synergies. The full recomputation at
    // 745 then finds the +2.
    EXPECT_EQ(balance->GetSkillMod(), 0);
    DHandBook::ComputeAndSetSkillSkillMods(rogue.get(), false, QUuid(), QUuid(), 0.0f, 0.0f);
    EXPECT_EQ(balance->GetSkillMod(), 2);
    DHandBook::RemoveAllSkills(rogue.get());
    // RemoveAllSkills clears the synergy and drops Tumble, but Balance stays, because it is listed
    // as untrained.
    EXPECT_EQ(balance->GetSkillMod(), 0);
    EXPECT_EQ(rogue->GetSkillPointer(kTestSkillTumble, QUuid()), nullptr);
    EXPECT_NE(rogue->GetSkillPointer(kTestSkillBalance, QUuid()), nullptr);
}

TEST_F(Skills, BecomingAClassSkillDoublesCrossClassRanks)
{
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    FCRef<DCharacter> fighter(MakeCharacter(race.get(), {{kTestFighter, 2}}));
    // 1.5 cross-class ranks cost 3 points, which is the spent total checked next.
    DChosenSkill* tumble = DHandBook::AddSkill(fighter.get(), kTestSkillTumble, QUuid(), 2, 1.5f, false);
    ASSERT_NE(tumble, nullptr);
    DCharacterClass* characterClass = fighter->GetClassPointer(kTestFighter);
    EXPECT_EQ(characterClass->GetSpentSkillPoints(), 3);
    DHandBook::AddClassSkill(fighter.get(), characterClass, kTestSkillTumble, QUuid());
    // Making Tumble a class skill converts the same 3 points into 3 full ranks. Spent points stay
    // at 3, and one class-skill choice is counted.
    EXPECT_FLOAT_EQ(tumble->GetRanks(kTestFighter), 3.0f);
    EXPECT_EQ(tumble->GetSkillRankInfo(kTestFighter)->mUsability, 1);
    EXPECT_EQ(characterClass->GetSpentSkillPoints(), 3);
    EXPECT_EQ(characterClass->GetSpentClassSkills(), 1);
    EXPECT_TRUE(fighter->HasClassSkill(kTestFighter, kTestSkillTumble, QUuid()));
    DHandBook::RemoveClassSkill(fighter.get(), characterClass, kTestSkillTumble, QUuid());
    // Removing the class skill halves the ranks back to 1.5 and frees the class-skill choice.
    EXPECT_FLOAT_EQ(tumble->GetRanks(kTestFighter), 1.5f);
    EXPECT_EQ(characterClass->GetSpentClassSkills(), 0);
}

TEST_F(Skills, NewSkillsTakeTheirModifiers)
{
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    FCRef<DCharacter> rogue(MakeCharacter(race.get(), {{kTestRogue, 1}}));
    // Int 14 gives a +2 ability modifier to Craft.
    rogue->SetAbilityStatBase(kAbilityIntelligence, 14);
    rogue->SetCharacterStat(kStatMagicSkills, 1);
    rogue->SetSkillBonus(kAbilityIntelligence, 2);
    FCRef<DChosenFeat> focus(new DChosenFeat(kTestFeatSkillFocus, kTestSkillCraft, kTestSubSkillPottery, QUuid()));
    rogue->AddFeat(focus.get());

    DChosenSkill* pottery = DHandBook::AddSkill(rogue.get(), kTestSkillCraft, kTestSubSkillPottery, 1, 0.0f, false);
    ASSERT_NE(pottery, nullptr);
    EXPECT_EQ(pottery->GetAbilityMod(), 2);
    // The magic modifier is 1 from kStatMagicSkills plus 2 from the Intelligence skill bonus.
    // Skill Focus gives 3 to Pottery only, not to Weaving.
    EXPECT_EQ(pottery->GetMagicMod(), 3);
    EXPECT_EQ(pottery->GetFeatMod(), 3);
    DChosenSkill* weaving = DHandBook::AddSkill(rogue.get(), kTestSkillCraft, kTestSubSkillWeaving, 1, 0.0f, false);
    EXPECT_EQ(weaving->GetFeatMod(), 0);

    // The ability modifier follows the score.
    DHandBook::SetCharacterAbilityStatBase(rogue.get(), kAbilityIntelligence, 8, false);
    // Int 8 gives -1. Setting the base through DHandBook, not directly on the character, updates
    // the existing skill.
    EXPECT_EQ(pottery->GetAbilityMod(), -1);
    DHandBook::AdjustSkillMagicMods(rogue.get(), kAbilityIntelligence, 2);
    // Adjusting by +2 adds to the stored magic modifier: 3 + 2 = 5.
    EXPECT_EQ(pottery->GetMagicMod(), 5);
}

TEST_F(Skills, LoadAndArmorPenalties)
{
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    FCRef<DCharacter> fighter(MakeCharacter(race.get(), {{kTestFighter, 1}}));
    DChosenSkill* swim = DHandBook::AddSkill(fighter.get(), kTestSkillSwim, QUuid(), 1, 0.0f, false);
    DChosenSkill* tumble = DHandBook::AddSkill(fighter.get(), kTestSkillTumble, QUuid(), 2, 0.0f, false);
    fighter->SetCarriedWeight(23.0f);
    fighter->SetCharacterStat(kStatCheckPenalty, -2);
    DHandBook::ComputeAndSetSkillMiscMods(fighter.get());
    // Swim and Tumble take different totals from the same carried weight and check penalty.
    EXPECT_EQ(swim->GetMiscMod(), -4);
    EXPECT_EQ(tumble->GetMiscMod(), -2);
    DDatabase::gameStyle = 1;
    // Flags are cleared before each call, so the flag seen afterwards comes from that call alone.
    fighter->ClearChangeFlags();
    DHandBook::SetSkillMiscMods(fighter.get(), swim);
    // Under style 1 Swim's misc modifier becomes -10. The change sets kChangeMiscSkillMods.
    EXPECT_EQ(swim->GetMiscMod(), -10);
    EXPECT_TRUE(fighter->HasChangeFlag(DCharacter::kChangeMiscSkillMods));
    fighter->ClearChangeFlags();
    DHandBook::SetSkillMiscMods(fighter.get(), swim);
    // A second call that yields the same -10 leaves the change flag unset.
    EXPECT_FALSE(fighter->HasChangeFlag(DCharacter::kChangeMiscSkillMods));
}

// Size, goods and synergy rows are asked for every skill of every character a stat block
// builds: a lookup scope keeps them while it lives, and rules written meanwhile show after it.
TEST_F(Skills, BonusRowsAreKeptOnlyWhileALookupScopeLives)
{
    // Runs SQL against the rules database and returns whether it succeeded.
    const auto write = [](const char* sql) { return WriteRules(QLatin1String(sql)); };
    // Its destructor empties the size and goods tables and puts the synergy bonus back to 2. This
    // also runs when an ASSERT returns from the test early, so later tests see the rules
    // unchanged.
    struct Restore
    {
        std::function<bool(const char*)> write;
        ~Restore()
        {
            write("DELETE FROM [info Skill Bonuses Size]; DELETE FROM [info Skill Bonuses Goods];"
                  "UPDATE [info Skill Bonuses Synergy] SET Bonus=2;");
        }
    } restore{write};
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    FCRef<DCharacter> rogue(MakeCharacter(race.get(), {{kTestRogue, 5}}));
    DHandBook::UpdateWithUntrainedSkills(rogue.get());
    DChosenSkill* swim = rogue->GetSkillPointer(kTestSkillSwim, QUuid());
    DChosenSkill* balance = rogue->GetSkillPointer(kTestSkillBalance, QUuid());
    ASSERT_NE(swim, nullptr);
    ASSERT_NE(balance, nullptr);
    DHandBook::AddSkill(rogue.get(), kTestSkillTumble, QUuid(), 1, 5.0f, false);
    // Recomputes every misc modifier, then reads Swim's, so each call sees the rules as the
    // database gives them at that moment.
    const auto swimMisc = [&] {
        DHandBook::ComputeAndSetSkillMiscMods(rogue.get());
        return swim->GetMiscMod();
    };
    const auto synergy = [&] {
        DHandBook::ComputeAndSetSkillSkillMods(rogue.get(), false, QUuid(), QUuid(), 0.0f, 0.0f);
        return balance->GetSkillMod();
    };
    EXPECT_EQ(swimMisc(), 0);
    // Outside a scope nothing is kept: a row written now counts at once.
    ASSERT_TRUE(write("INSERT INTO [info Skill Bonuses Size] VALUES ('{bbbbbbbb-0000-4000-8000-000000000013}', 4, 4);"));
    // The size row inserted just before counts at once: 0 becomes 4.
    EXPECT_EQ(swimMisc(), 4);
    EXPECT_EQ(synergy(), 2);
    {
        DDatabase::LookupScope scope;
        // The first reads inside the scope load the rows. The writes that follow change the
        // database, but not what the scope keeps.
        EXPECT_EQ(swimMisc(), 4);
        EXPECT_EQ(synergy(), 2);
        ASSERT_TRUE(write("UPDATE [info Skill Bonuses Size] SET Bonus=6;"
                          "INSERT INTO [info Skill Bonuses Goods] VALUES ('{eeeeeeee-0000-4000-8000-000000000001}',"
                          " '{bbbbbbbb-0000-4000-8000-000000000013}', '{00000000-0000-0000-0000-000000000000}', -3, 1, 2);"
                          "UPDATE [info Skill Bonuses Synergy] SET Bonus=5;"));
        // One snapshot of the rules for the whole scope.
        EXPECT_EQ(swimMisc(), 4);
        // Still 4 and 2 after the writes: the scope kept the rows it first read.
        EXPECT_EQ(synergy(), 2);
    }
    // Without the goods the skill takes their penalty.
    EXPECT_EQ(swimMisc(), 3);
    // After the scope ends the new rows show: size 6 plus goods -3 = 3, and synergy 5.
    EXPECT_EQ(synergy(), 5);
    {
        // A later scope reads afresh too.
        ASSERT_TRUE(write("UPDATE [info Skill Bonuses Size] SET Bonus=1;"));
        // The write comes before this scope opens, so it reads size 1 plus goods -3 = -2.
        DDatabase::LookupScope next;
        EXPECT_EQ(swimMisc(), -2);
    }
}

TEST_F(Skills, UntrainedSkillsStayListedWithoutRanks)
{
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    FCRef<DCharacter> fighter(MakeCharacter(race.get(), {{kTestFighter, 1}}));
    // Lists the skills a character can use untrained, flagged so they stay listed without ranks.
    DHandBook::UpdateWithUntrainedSkills(fighter.get());
    const std::pair<QUuid, QUuid> untrained[] = {{kTestSkillBalance, QUuid()},
                                                 {kTestSkillSwim, QUuid()},
                                                 {kTestSkillSpot, QUuid()},
                                                 {kTestSkillCraft, kTestSubSkillPottery},
                                                 {kTestSkillCraft, kTestSubSkillWeaving}};
    for (const auto& [skill, subSkill] : untrained) {
        DChosenSkill* chosen = fighter->GetSkillPointer(skill, subSkill);
        ASSERT_NE(chosen, nullptr) << skill.toString().toStdString();
        EXPECT_TRUE(chosen->HasSkillFlag(DChosenSkill::kFlagKeepListed));
    }
    // Tumble and the bare Craft entry are not added. Craft is listed only with each sub-skill.
    EXPECT_EQ(fighter->GetSkillPointer(kTestSkillTumble, QUuid()), nullptr);
    EXPECT_EQ(fighter->GetSkillPointer(kTestSkillCraft, QUuid()), nullptr);
    // Selling what an untrained skill does not have keeps it listed.
    EXPECT_NE(DHandBook::RemoveSkill(fighter.get(), kTestSkillSwim, QUuid(), 1, 1.0f, true), nullptr);
}

// The revised rules' Jump: -6 for every 10 ft of land speed below 30 ft, +4 for every 10 ft above.
TEST_F(Skills, JumpTakesTheLandSpeedInTheRevisedRulesOnly)
{
    // One race serves every case. Each case builds a new fighter so speed entries do not pile up.
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    struct Case
    {
        int gameStyle;
        int speed;
        QUuid skill;
        int modifier;
    };
    // Only whole 10 ft steps count: 35 ft gives 0 and 10 ft gives -12. Style 0 gives 0 at any
    // speed, and skills other than Jump give 0 too.
    const Case cases[] = {
        {1, 20, kSkillJump, -6}, {1, 10, kSkillJump, -12},   {1, 30, kSkillJump, 0},       {1, 35, kSkillJump, 0},
        {1, 40, kSkillJump, 4},  {1, 50, kSkillJump, 8},     {1, 60, kSkillJump, 12},      {0, 20, kSkillJump, 0},
        {0, 50, kSkillJump, 0},  {1, 20, kTestSkillSwim, 0}, {1, 50, kTestSkillTumble, 0},
    };
    for (const Case& c : cases) {
        DDatabase::gameStyle = c.gameStyle;
        FCRef<DCharacter> fighter(MakeCharacter(race.get(), {{kTestFighter, 1}}));
        FCRef<DAdjChosenSpeed> land(new DAdjChosenSpeed);
        // The base land speed is 30. The adjusted value is the one the modifier reads, since every
        // case keeps the base at 30.
        land->SetSpeedId(DChosenSpeed::kLandSpeed);
        land->SetSpeedValue(30);
        land->SetAdjSpeedValue(c.speed);
        fighter->GetSpeedArray().Add(land.get());
        EXPECT_EQ(DHandBook::ComputeSkillSpeedModifier(fighter.get(), c.skill), c.modifier)
            << "style " << c.gameStyle << ", " << c.speed << " ft";
    }
    // A creature without a land speed has nothing to take.
    DDatabase::gameStyle = 1;
    // No speed entry is added to this character, so it has no land speed.
    FCRef<DCharacter> flyer(MakeCharacter(race.get(), {{kTestFighter, 1}}));
    EXPECT_EQ(DHandBook::ComputeSkillSpeedModifier(flyer.get(), kSkillJump), 0);
}

// A familiar has, in every skill it or its master has ranks in, the better ranks of the two,
// always with its own ability modifiers.
TEST_F(Skills, AFamiliarTakesTheBetterRanksWithItsOwnAbilities)
{
    // Master: Strength 16, Dexterity 8, Wisdom 18. The familiar's own Strength 4, Dexterity 17 and
    // Wisdom 14 are the ones expected below.
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    FCRef<DCharacter> master(MakeCharacter(race.get(), {{kTestRogue, 5}}));
    master->SetAbilityStatBase(kAbilityStrength, 16);
    master->SetAbilityStatBase(kAbilityDexterity, 8);
    master->SetAbilityStatBase(kAbilityWisdom, 18);
    FCRef<DRace> beast(MakeRace(kTestRaceBeast));
    FCRef<DCharacter> familiar(MakeCharacter(beast.get(), {}, 1.0f));
    familiar->SetAbilityStatBase(kAbilityStrength, 4);
    familiar->SetAbilityStatBase(kAbilityDexterity, 17);
    familiar->SetAbilityStatBase(kAbilityWisdom, 14);
    // Adds the skill with no ranks, sets the ranks directly, then recomputes the ability modifier.
    const auto ranks = [](DCharacter* owner, const QUuid& skill, float count) {
        DChosenSkill* chosen = DHandBook::AddSkill(owner, skill, QUuid(), 1, 0.0f, false);
        chosen->SetRanks(QUuid(), 1, count);
        DHandBook::SetSkillAbilityMod(owner, chosen);
    };
    ranks(master.get(), kTestSkillSwim, 5);
    ranks(master.get(), kTestSkillSpot, 2);
    ranks(master.get(), kTestSkillTumble, 4);
    ranks(familiar.get(), kTestSkillSpot, 12);
    ranks(familiar.get(), kTestSkillSwim, 0);
    // The racial bonus counts toward the familiar's Spot total: 12 + 2 + 4 = 18.
    familiar->GetSkillPointer(kTestSkillSpot, QUuid())->SetRaceMod(4);

    // Receives the familiar's computed skills. The familiar's own skill list is left untouched.
    FCPointerSet<DChosenSkill> shown(kFCCounting);
    DHandBook::ComputeFamiliarSkills(master.get(), familiar.get(), shown);
    struct Case
    {
        QUuid skill;
        float ranks;
        int ability;
        float total;
    };
    // Swim: the master's 5 beats the familiar's 0, and Strength 4 gives -3, so 5 - 3 = 2. Spot:
    // the familiar's 12 beats 2, and Wisdom 14 gives +2. Tumble: the master's 4, and Dexterity 17
    // gives +3, so 7.
    const Case cases[] = {
        {kTestSkillSwim, 5, -3, 2}, // the master's ranks, the familiar's Strength
        {kTestSkillSpot, 12, 2, 18}, // its own ranks, Wisdom and racial bonus
        {kTestSkillTumble, 4, 3, 7}, // only the master has it: his ranks, the familiar's Dexterity
    };
    // Three skills in all: the union of the skills either owner has.
    ASSERT_EQ(shown.GetSize(), 3);
    for (const Case& c : cases) {
        // The probe is matched by skill and sub-skill to find the computed entry.
        DChosenSkill probe(c.skill, QUuid());
        DChosenSkill* skill = shown.Find(&probe);
        ASSERT_NE(skill, nullptr) << c.skill.toString().toStdString();
        EXPECT_EQ(skill->GetTotalRanks(), c.ranks);
        EXPECT_EQ(skill->GetAbilityMod(), c.ability);
        EXPECT_EQ(skill->GetTotalBonus(), c.total);
    }
    // The familiar's own skills stay as they were.
    EXPECT_EQ(familiar->GetSkillPointer(kTestSkillSwim, QUuid())->GetTotalRanks(), 0.0f);
    // Tumble was computed for the familiar but not added to its own list.
    EXPECT_EQ(familiar->GetSkillPointer(kTestSkillTumble, QUuid()), nullptr);
}

} // namespace

} // namespace skills_test
