/*
 * Unit tests for the race record, DRace, and for the two conversion helpers on DHandBook that
 * rewrite old psionic skill ranks and feats held by a race. Each test builds its own DRace on the
 * stack, so no state passes between tests. Rows, targets and bonuses are created with new and
 * handed to a reference-counted FCRef, so the race's own reference can be checked through
 * GetReferenceCount. Several tables of cases pair inputs with expected outputs and run them in a
 * loop, printing the failing input.
 */
#include "tests/core-character/CharacterFixture.h"

#include "core/character/DChosenSkill.h"
#include "core/character/DRace.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHandBook.h"

#include <gtest/gtest.h>

namespace race_record_test {

namespace {

using fixture::G;

// Returns a raw new row; AddRows wraps it in FCRef, so call it only inside an AddRows list.
DRaceAdvance* Row(int from, int to, int size) { return new DRaceAdvance(from, to, size); }

void AddRows(DRace& race, std::initializer_list<DRaceAdvance*> rows)
{
    for (DRaceAdvance* row : rows) {
        // The FCRef holds the row while the race takes its reference; when the iteration ends, the
        // race's reference is the one left.
        const FCRef<DRaceAdvance> held(row);
        race.AddAdvance(row);
    }
}

TEST(RaceRecord, StartsWithTheDefaults)
{
    DRace race;
    EXPECT_TRUE(race.GetRaceName().isEmpty());
    EXPECT_EQ(race.GetSizeId(), 1);
    EXPECT_EQ(race.GetRaceClassGuid(), kAbberation);
    EXPECT_EQ(race.GetChallengeRating(), 1.0f);
    EXPECT_EQ(race.GetAlignmentId(), 9);
    // Every treasure kind starts at 1, yet HasTreasure is false until one kind is set to 3 below.
    for (int kind = 0; kind < kRaceTreasureCount; ++kind)
        EXPECT_EQ(race.GetTreasureType(kind), 1);
    EXPECT_FALSE(race.HasTreasure());
    EXPECT_EQ(race.GetMaxAgeMod(), DDieData(0, 4));
    EXPECT_EQ(race.GetHeightMod(1), DDieData(0, 4));
    EXPECT_TRUE(race.GetFavoredClass().isNull());
    race.SetTreasureType(kRaceTreasureGoods, 3);
    EXPECT_TRUE(race.HasTreasure());
}

TEST(RaceRecord, AdvancementRowsKeepTheMaximumHitDice)
{
    DRace race;
    // The maximum is the highest upper bound: rows ending at 3, 6 and 9 give 9, and dropping the
    // last row gives 6.
    AddRows(race, {Row(1, 3, 4), Row(4, 6, 5), Row(7, 9, 6)});
    EXPECT_EQ(race.GetMaxHitDieCount(), 9.0f);
    race.RemoveAdvance(2); // the last row
    EXPECT_EQ(race.GetMaxHitDieCount(), 6.0f);

    DRace middle;
    AddRows(middle, {Row(1, 3, 4), Row(4, 6, 5), Row(7, 9, 6)});
    // Removing a middle row leaves the row ending at 9, so the maximum stays 9.
    middle.RemoveAdvance(1);
    EXPECT_EQ(middle.GetMaxHitDieCount(), 9.0f);
    middle.RemoveAdvance(5); // out of range: nothing
    EXPECT_EQ(middle.GetAdvanceArray().GetSize(), 2);

    DRace single;
    AddRows(single, {Row(2, 4, 4)});
    single.RemoveAdvance(0);
    // With no rows left the maximum falls back to 0.
    EXPECT_EQ(single.GetMaxHitDieCount(), 0.0f);
    // A lower row does not lower the maximum; removing all does.
    AddRows(single, {Row(5, 8, 4), Row(1, 2, 3)});
    EXPECT_EQ(single.GetMaxHitDieCount(), 8.0f);
    single.RemoveAllAdvances();
    EXPECT_EQ(single.GetMaxHitDieCount(), 0.0f);
}

TEST(RaceRecord, SizeForHitDiceFromTheFirstCoveringRow)
{
    DRace race;
    race.SetSizeId(3);
    AddRows(race, {Row(1, 6, 4), Row(7, 12, 5), Row(5, 9, 7)});
    // 6.5 lies between the first row's end at 6 and the second row's start at 7, so only the row
    // from 5 to 9 matches, giving size 7.
    EXPECT_EQ(race.GetSizeForHitDie(6.5f), 7); // only the third row covers it
    EXPECT_EQ(race.GetSizeForHitDie(6.0f), 4); // the first row wins
    // 13 is past every row, so the race's own size id, 3, is returned.
    EXPECT_EQ(race.GetSizeForHitDie(13.0f), 3);

    DRace gap;
    gap.SetSizeId(2);
    AddRows(gap, {Row(1, 6, 4), Row(7, 12, 5)});
    // No row covers 6.5 here, so the size id 2 set on the race is used.
    EXPECT_EQ(gap.GetSizeForHitDie(6.5f), 2);
}

TEST(RaceRecord, ArmorClassBonusesOnePerTypeAndZeroRemoves)
{
    DRace race;
    // The natural AC is stored as the bonus of type 12, as the checks below show.
    race.SetNaturalAC(3);
    FCRef<DArmorClassBonus> deflection(new DArmorClassBonus(5, 2));
    race.AddArmorClassBonus(deflection.get());
    EXPECT_EQ(deflection->GetReferenceCount(), 2); // the race holds it too
    // Two entries: the natural AC and the type 5 bonus.
    EXPECT_EQ(race.GetArmorClassBonusCount(), 2);
    EXPECT_EQ(race.GetNaturalAC(), 3);
    race.SetNaturalAC(5);
    // Changing the natural AC updates the type 12 entry in place rather than adding a second one.
    EXPECT_EQ(race.GetArmorClassBonusCount(), 2);
    EXPECT_EQ(race.GetArmorClassBonusOfType(12)->GetBonus(), 5);

    // A natural AC of 0 removes the type 12 entry altogether.
    race.SetNaturalAC(0);
    EXPECT_EQ(race.GetArmorClassBonusOfType(12), nullptr);
    EXPECT_EQ(race.GetNaturalAC(), 0);
    EXPECT_EQ(race.GetArmorClassBonusCount(), 1);
    // Adding the bonus that is held already keeps it.
    DArmorClassBonus* held = race.GetArmorClassBonusOfType(5);
    race.AddArmorClassBonus(held);
    EXPECT_EQ(race.GetArmorClassBonusOfType(5), held);
    race.RemoveArmorClassBonus(5);
    EXPECT_EQ(race.GetArmorClassBonusCount(), 0);
}

TEST(RaceRecord, AbilityAdjustmentsAndEffectiveLevel)
{
    DRace race;
    const struct
    {
        int score;
        int mod;
    } cases[] = {{13, 2}, {12, 2}, {11, 0}, {10, 0}, {9, -2}, {8, -2}, {0, -10}, {-3, -13}, {-4, -14}};
    for (const auto& c : cases) {
        race.SetAbility(kAbilityWisdom, c.score);
        EXPECT_EQ(race.GetAbilityMod(kAbilityWisdom), c.mod) << c.score;
    }
    // An index past the last ability reads as 0.
    EXPECT_EQ(race.GetAbility(6), 0);
    race.SetAbility(-1, 5); // ignored

    race.SetHitDieCount(0.5f);
    race.SetLevelAdjustment(2);
    // 0.5 hit dice plus an adjustment of 2 gives level 2, so the half die adds nothing.
    EXPECT_EQ(race.GetEffectiveCharacterLevel(), 2);
    race.SetHitDieCount(3.75f);
    // Setting the level to 5 with 3.75 hit dice derives the adjustment as 5 - 3 = 2, dropping the
    // fraction.
    race.SetEffectiveCharacterLevel(5);
    EXPECT_EQ(race.GetLevelAdjustment(), 2);
}

TEST(RaceRecord, AgesAscendAndCategoriesFollowThem)
{
    const struct
    {
        int in[4];
        int out[4];
    } cases[] = {{{15, 15, 10, 0}, {15, 16, 17, 18}}, {{0, 5, 3, 0}, {0, 5, 6, 7}}, {{20, 40, 60, 80}, {20, 40, 60, 80}}};
    for (const auto& c : cases) {
        DRace race;
        for (int i = 0; i < 4; ++i)
            race.SetStartAge(i, c.in[i]);
        race.AdjustAges();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(race.GetStartAge(i), c.out[i]) << c.in[0] << " at " << i;
    }

    DRace human;
    for (int i = 0; i < 4; ++i)
        human.SetStartAge(i, QList<int>{15, 35, 53, 70}[i]);
    human.SetMaxAgeMod(4, 10); // raised: half of 40 more
    // Ages 15, 35, 53 and 70 start the categories; 10 is below 35, so category 0 as well.
    EXPECT_EQ(human.GetAgeType(10, false), 0);
    EXPECT_EQ(human.GetAgeType(35, false), 1);
    EXPECT_EQ(human.GetAgeType(69, false), 2);
    EXPECT_EQ(human.GetAgeType(70, false), 3);
    // With the flag set the limits differ: 70 is category 1, 73 is 2 and 90 is 3.
    EXPECT_EQ(human.GetAgeType(70, true), 1);
    EXPECT_EQ(human.GetAgeType(73, true), 2);
    EXPECT_EQ(human.GetAgeType(90, true), 3);
}

TEST(RaceRecord, CompanionRestrictionsMergeOnTheSameRequirement)
{
    DRace race;
    // Returns a raw new target; each caller wraps it in FCRef before or right after adding it.
    auto restriction = [](int animal, qint16 kind, int extra, const QUuid& sub) {
        auto* target = new DTargetData;
        target->SetTargetLong(animal);
        target->SetTargetShort(kind);
        target->SetExtraData(extra);
        target->SetTargetSubGuid(sub);
        return target;
    };
    // The three targets differ in animal, kind or sub-target, so all three are kept as separate
    // entries.
    for (DTargetData* target : {restriction(0, 1, 3, QUuid()), restriction(0, 2, 0, G(10)), restriction(1, 1, 5, QUuid())}) {
        const FCRef<DTargetData> held(target);
        race.AddCompanionRestriction(target);
    }
    ASSERT_EQ(race.GetCompanionRestrictionArray().GetSize(), 3);
    // The same animal, kind and sub-target: only the number changes.
    FCRef<DTargetData> level(restriction(0, 1, 7, QUuid()));
    race.AddCompanionRestriction(level.get());
    // A count of 1 shows the race kept no reference to the new target; it only copied its number
    // into the existing entry.
    EXPECT_EQ(level->GetReferenceCount(), 1);
    ASSERT_EQ(race.GetCompanionRestrictionArray().GetSize(), 3);
    EXPECT_EQ(race.GetCompanionRestrictionArray().GetAt(0)->GetExtraData(), 7);
    // The entry for animal 1 is left with its 5.
    EXPECT_EQ(race.GetCompanionRestrictionArray().GetAt(2)->GetExtraData(), 5);
    race.RemoveCompanionRestriction(1);
    EXPECT_EQ(race.GetCompanionRestrictionArray().GetSize(), 2);
}

TEST(RaceRecord, ACopyTakesTheHeaderFieldsOnly)
{
    DRace race;
    race.SetRaceName(FCString("Orc"));
    race.SetSizeId(5);
    race.SetSizeDirectionId(1);
    race.SetRaceClassGuid(kHumanoid);
    race.SetHitDieCount(2.5f);
    race.AddSubType(25);
    race.SetLevelAdjustment(1);
    race.SetFavoredClass(kClassBarbarian);
    race.SetFavoredClassSchool(G(33));
    race.SetAdvanceClass(kClassCommoner);
    race.SetRaceCategoryId(2);
    race.SetAlignmentId(18);
    race.SetNaturalAC(2);
    race.SetRaceText(0, FCString("Text"));
    race.AddAllowedCompanion(3);
    race.SetPortraitName(FCString("orc.png"));
    FCRef<DTargetData> restriction(new DTargetData);
    race.AddCompanionRestriction(restriction.get());

    // The copy takes size, size direction, race class, hit dice, subtypes, level adjustment,
    // favored and advance classes, but not the name.
    DRace copy(race);
    EXPECT_TRUE(copy.GetRaceName().isEmpty());
    EXPECT_EQ(copy.GetSizeId(), 5);
    EXPECT_EQ(copy.GetSizeDirectionId(), 1);
    EXPECT_EQ(copy.GetRaceClassGuid(), kHumanoid);
    EXPECT_EQ(copy.GetHitDieCount(), 2.5f);
    EXPECT_TRUE(copy.HasSubType(25));
    EXPECT_EQ(copy.GetLevelAdjustment(), 1);
    EXPECT_EQ(copy.GetFavoredClass(), kClassBarbarian);
    EXPECT_EQ(copy.GetFavoredClassSchool(), G(33));
    EXPECT_EQ(copy.GetAdvanceClass(), kClassCommoner);
    // Everything else keeps its default; the shared part is copied.
    EXPECT_EQ(copy.GetRaceCategoryId(), 0);
    EXPECT_EQ(copy.GetAlignmentId(), 9);
    EXPECT_EQ(copy.GetArmorClassBonusCount(), 0);
    EXPECT_FALSE(copy.hasRaceText(0));
    EXPECT_TRUE(copy.CanBeCompanion(3));
    EXPECT_EQ(copy.GetPortraitName(), QStringLiteral("orc.png"));
    // The same restriction, held by both.
    ASSERT_EQ(copy.GetCompanionRestrictionArray().GetSize(), 1);
    EXPECT_EQ(copy.GetCompanionRestrictionArray().GetAt(0), restriction.get());
    // Three holders: this FCRef, the original race and the copy, so the copy shares the object
    // rather than duplicating it.
    EXPECT_EQ(restriction->GetReferenceCount(), 3);
}

TEST(RaceRecord, TextsAndListsByIndex)
{
    DRace race;
    race.SetRaceText(0, FCString("Description"));
    race.SetRaceText(6, FCString("Misc"));
    // Index 7 is past the last text slot, so the set is dropped.
    race.SetRaceText(7, FCString("ignored"));
    EXPECT_EQ(race.GetRaceText(6), QStringLiteral("Misc"));
    // An index out of range, either 7 or -1, reads the text at index 0.
    EXPECT_EQ(race.GetRaceText(7), QStringLiteral("Description"));
    EXPECT_EQ(race.GetRaceText(-1), QStringLiteral("Description"));
    EXPECT_TRUE(race.hasRaceText(6));
    EXPECT_FALSE(race.hasRaceText(3));
    EXPECT_FALSE(race.hasRaceText(7));

    // AddRaceFeature returns the index the new feature took.
    EXPECT_EQ(race.AddRaceFeature(FCString("Stability")), 0);
    EXPECT_EQ(race.AddRaceFeature(FCString("Stonecunning")), 1);
    // Removal is by value; the later feature shifts down to index 0.
    race.RemoveRaceFeature(FCString("Stability"));
    EXPECT_EQ(race.GetRaceFeatureArray().GetAt(0), QStringLiteral("Stonecunning"));

    // Value arrays take a value twice; Remove takes one away.
    race.AddClimate(2);
    // The second add keeps a second copy, so one remove still leaves the climate present.
    race.AddClimate(2);
    race.RemoveClimate(2);
    EXPECT_TRUE(race.HasClimate(2));
    race.RemoveClimate(2);
    EXPECT_FALSE(race.HasClimate(2));

    DSpecialQuality* first = race.AddSpecialQuality(G(51), 60, 0, 0);
    race.AddSpecialQuality(G(51), 120, 0, 0);
    // With two qualities of the same guid, the lookup returns the first one added.
    EXPECT_EQ(race.GetSpecialQuality(G(51)), first);
    // Only the first matching quality is removed, leaving the one with parameter 120.
    race.RemoveSpecialQuality(G(51));
    ASSERT_NE(race.GetSpecialQuality(G(51)), nullptr);
    EXPECT_EQ(race.GetSpecialQuality(G(51))->GetParam(0), 120);
    EXPECT_FALSE(race.HasRacialSpecialQuality(G(52)));
}

TEST(RaceRecord, OldPsionicRanksAndFeatsAreConverted)
{
    const QUuid oldPsion = QUuid::fromString(QStringLiteral("{0753B0E6-B06F-4190-A726-01DAC21DDC39}"));
    const QUuid oldFeat = QUuid::fromString(QStringLiteral("{626C8387-8574-40F4-9FB9-2C5DD3ABE214}"));
    DRace race;
    FCRef<DChosenSkill> skill(new DChosenSkill(fixture::kSkillClimb, QUuid()));
    // The ranks are held under the old psion guid, which FixPsionSkills moves to kClassPsion.
    skill->SetRanks(oldPsion, 1, 4.0f);
    race.AddSkill(skill.get());
    FCRef<DChosenFeat> feat(new DChosenFeat(oldFeat, QUuid(), QUuid(), QUuid()));
    race.AddFeat(feat.get());
    FCRef<DChosenFeat> kept(new DChosenFeat(fixture::kFeatAlertness, QUuid(), QUuid(), QUuid()));
    race.AddFeat(kept.get());

    // Returns true when it moved ranks; a second pass finds none and returns false.
    EXPECT_TRUE(DHandBook::FixPsionSkills(&race));
    EXPECT_EQ(race.GetSkillPointer(fixture::kSkillClimb, QUuid())->GetRanks(kClassPsion), 4.0f);
    EXPECT_FALSE(DHandBook::FixPsionSkills(&race)); // nothing left to move

    // A character keeps its feat until characters can learn powers.
    EXPECT_FALSE(DHandBook::DropOldPsionFeats(&race, true));
    // Dropping the old feat returns true and adds it as a level 1 spell in the psionic spell-like
    // special attack, while other feats stay.
    EXPECT_TRUE(DHandBook::DropOldPsionFeats(&race, false));
    EXPECT_FALSE(race.HasFeat(oldFeat, QUuid(), QUuid(), QUuid()));
    EXPECT_TRUE(race.HasFeat(fixture::kFeatAlertness, QUuid(), QUuid(), QUuid()));
    auto* psionics = dynamic_cast<DSpecialAttackSpells*>(race.GetSpecialAttack(kRaceSpecialAttackPsionics_Sp));
    ASSERT_NE(psionics, nullptr);
    ASSERT_EQ(psionics->GetSpellArray().GetSize(), 1);
    EXPECT_EQ(psionics->GetSpellArray().GetAt(0)->GetSpellGuid(), oldFeat);
    EXPECT_EQ(psionics->GetSpellArray().GetAt(0)->GetSpellLevel(), 1);
    // The old feat is gone, so a second call changes nothing and returns false.
    EXPECT_FALSE(DHandBook::DropOldPsionFeats(&race, false));
}

} // namespace

} // namespace race_record_test
