/*
 * Checks which chosen skills, feats and spells count as the same entry in a counting FCPointerSet,
 * how feats and spells are ordered, and the arithmetic of skill ranks. AddAll feeds records to a
 * set in the given order and returns each Add result, so each expected vector reads, position by
 * position, whether that record was new or already present. Only KeyAbilityOverride first asks
 * that the fixture database is ready, because it reads a skill record's own key ability.
 */
#include "tests/core-character/CharacterFixture.h"

#include "core/character/DChosenFeat.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DChosenSpell.h"
#include "System/FCContainers.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace chosen_rules_test {

namespace {

using namespace fixture;

// Adds each record to a counting set and gives the results; the set keeps what it took.
template <class T> std::vector<int> AddAll(FCPointerSet<T>& set, std::initializer_list<T*> records)
{
    std::vector<int> results;
    for (T* record : records) {
        // held takes a reference before Add, so every new record has an owner for this step
        // whether the set keeps it or answers kFCAlreadyPresent.
        const FCRef<T> held(record);
        results.push_back(set.Add(record));
    }
    return results;
}

TEST(ChosenRules, SkillsAreTheSameWhenSkillAndSubSkillAre)
{
    FCPointerSet<DChosenSkill> set(kFCCounting);
    auto* first = new DChosenSkill(kCraftSkill, kSubSkillPottery);
    first->SetRaceMod(1);
    auto* ranked = new DChosenSkill(kCraftSkill, kSubSkillPottery);
    ranked->SetRanks(kWizardClass, 1, 4);
    // ranked differs from first only in its ranks and race modifier, so it is refused as a
    // duplicate; a null sub-skill and a different skill are each new.
    EXPECT_EQ(
        AddAll(set, {first, ranked, new DChosenSkill(kCraftSkill, QUuid()), new DChosenSkill(kSkillClimb, kSubSkillPottery)}),
        (std::vector<int>{kFCSuccess, kFCAlreadyPresent, kFCSuccess, kFCSuccess}));
    DChosenSkill key(kCraftSkill, kSubSkillPottery);
    ASSERT_NE(set.Find(&key), nullptr);
    // Find gives back the entry added first, so its race modifier of 1 is what remains.
    EXPECT_EQ(set.Find(&key)->GetRaceMod(), 1);
    EXPECT_TRUE(key == *set.Find(&key));
}

TEST(ChosenRules, FeatsAreTheSameOnlyWhenEveryKeyFieldIs)
{
    FCPointerSet<DChosenFeat> set(kFCCounting);
    auto make = [](const QUuid& target, const QUuid& classGuid, quint32 flags, int count) {
        auto* feat = new DChosenFeat(kFeatFocusWeapon, target, QUuid(), classGuid);
        feat->AddFeatFlag(flags);
        feat->SetCount(count);
        return feat;
    };
    // A count of 2 instead of 1 does not make a new feat, but flags 8, a class guid or another
    // target each do, so four of the five are kept.
    EXPECT_EQ(AddAll(set, {make(kWeaponLongsword, QUuid(), 0, 1), make(kWeaponLongsword, QUuid(), 0, 2),
                           make(kWeaponLongsword, QUuid(), 8, 1), make(kWeaponLongsword, kWizardClass, 0, 1),
                           make(kAttackBite, QUuid(), 0, 1)}),
              (std::vector<int>{kFCSuccess, kFCAlreadyPresent, kFCSuccess, kFCSuccess, kFCSuccess}));
    EXPECT_EQ(set.GetSize(), 4);
}

TEST(ChosenRules, FeatOrderIsFeatThenClassThenTargetsThenFlags)
{
    const QUuid low = G(70);
    const QUuid high = G(71);
    auto feat = [](const QUuid& f, const QUuid& t, const QUuid& s, const QUuid& c, quint32 flags) {
        DChosenFeat chosen(f, t, s, c);
        chosen.AddFeatFlag(flags);
        return chosen;
    };
    // In each pair one key field runs a<b and every later field runs the other way, so a pair
    // passes only if that field decides first; in row two the class is low<high while target and
    // sub-target are high>low.
    const struct
    {
        DChosenFeat a;
        DChosenFeat b;
    } ordered[] = {
        {feat(low, high, high, high, 9), feat(high, low, low, low, 0)},
        {feat(low, high, high, low, 9), feat(low, low, low, high, 0)},
        {feat(low, low, high, low, 9), feat(low, high, low, low, 0)},
        {feat(low, low, low, low, 9), feat(low, low, high, low, 0)},
        {feat(low, low, low, low, 1), feat(low, low, low, low, 0x80000000u)},
    };
    for (const auto& c : ordered) {
        EXPECT_TRUE(c.a < c.b);
        EXPECT_FALSE(c.b < c.a);
    }
}

TEST(ChosenRules, SpellsDifferOnlyBeyondPurchaseAndPreparedCount)
{
    auto spell = [](int level, int prepared, quint32 flags, std::initializer_list<QUuid> metamagic) {
        auto* chosen = new DChosenSpell(kSpellFireball, kWizardClass);
        chosen->SetSpellLevel(level);
        chosen->SetPreparedLevel(prepared);
        chosen->AddSpellFlag(flags);
        for (const QUuid& feat : metamagic)
            chosen->AddMetamagicFeat(feat);
        return chosen;
    };
    DChosenSpell* bought = spell(3, -1, 0, {});
    bought->SetPurchaseType(DChosenSpell::kPurchaseFunds);
    bought->SetPreparedCount(2);
    DChosenSpell* free = spell(3, -1, 0, {});
    free->SetPurchaseType(DChosenSpell::kPurchaseFree);
    // Purchase type and prepared count are outside the comparison, so these two are equal and the
    // second Add is refused.
    EXPECT_EQ(DChosenSpell::compareSpellObjects(bought, free), 0);
    EXPECT_TRUE(*bought == *free);

    FCPointerSet<DChosenSpell> set(kFCCounting);
    // A prepared level, a flag or any change to the metamagic list makes a new spell: {G(80)},
    // {G(81)} and both together are three separate entries.
    EXPECT_EQ(AddAll(set, {bought, free, spell(3, 4, 0, {}), spell(3, -1, 2, {}), spell(3, -1, 0, {G(80)}),
                           spell(3, -1, 0, {G(81)}), spell(3, -1, 0, {G(80), G(81)})}),
              (std::vector<int>{kFCSuccess, kFCAlreadyPresent, kFCSuccess, kFCSuccess, kFCSuccess, kFCSuccess, kFCSuccess}));

    // An unknown level (-1) does not order: the prepared levels decide next.
    DChosenSpell unknown(kSpellFireball, kWizardClass);
    unknown.SetPreparedLevel(5);
    DChosenSpell known(kSpellFireball, kWizardClass);
    known.SetSpellLevel(3);
    // unknown's prepared level 5 against known's 3, taken from its spell level, puts unknown after
    // known.
    EXPECT_EQ(DChosenSpell::compareSpellObjects(&unknown, &known), 1);
    EXPECT_EQ(DChosenSpell::compareSpellObjects(&known, &unknown), -1);

    DChosenSpell other(kSpellLight, kWizardClass);
    // A different spell guid decides before any level, by the order of the guid texts.
    EXPECT_EQ(DChosenSpell::compareSpellObjects(&other, &known), GuidTextLess(kSpellLight, kSpellFireball) ? -1 : 1);
}

TEST(ChosenRules, PreparedLevelFallsBackToTheSpellLevel)
{
    DChosenSpell spell(kSpellLight, kWizardClass);
    spell.SetSpellLevel(2);
    EXPECT_EQ(spell.GetPreparedLevel(), 2);
    spell.SetPreparedLevel(4);
    EXPECT_EQ(spell.GetPreparedLevel(), 4);
    spell.AddMetamagicFeat(G(80));
    spell.AddMetamagicFeat(G(80));
    // The same metamagic feat added twice counts twice; an index past the end gives a null guid.
    EXPECT_EQ(spell.GetMetamagicFeatCount(), 2);
    EXPECT_EQ(spell.GetMetamagicFeat(5), QUuid());
    EXPECT_TRUE(spell.HasMetamagicFeat(G(80)));
    spell.AdjustPreparedCount(3);
    spell.AdjustPreparedCount(-1);
    // Adjustments add to the count: +3 then -1 gives 2.
    EXPECT_EQ(spell.GetPreparedCount(), 2);
}

TEST(ChosenRules, ClassSkillsOrderByClassThenSkillThenSubSkill)
{
    const QUuid low = G(70);
    const QUuid high = G(71);
    // The class guid decides first even when skill and sub-skill run the other way; equal keys are
    // not less.
    EXPECT_TRUE(DClassSkillType(low, high, high) < DClassSkillType(high, low, low));
    EXPECT_FALSE(DClassSkillType(high, low, low) < DClassSkillType(low, high, high));
    EXPECT_TRUE(DClassSkillType(low, low, high) < DClassSkillType(low, high, low));
    EXPECT_TRUE(DClassSkillType(low, low, low) < DClassSkillType(low, low, high));
    EXPECT_FALSE(DClassSkillType(low, low, low) < DClassSkillType(low, low, low));
}

TEST(ChosenRules, SkillRanksPointsAndLevelUp)
{
    const QUuid classB = G(60);
    DChosenSkill skill(kSkillClimb, QUuid());
    skill.SetRanks(kWizardClass, 1, 2);
    skill.GetSkillRankInfo(kWizardClass)->mLockedRanks = 3;
    skill.SetRanks(classB, 2, 1.5f);
    // Ranks and locked ranks are summed over all classes: 2 + 3 + 1.5 = 6.5.
    EXPECT_FLOAT_EQ(skill.GetTotalRanks(), 6.5f);
    // Locked ranks cost no points. With 2 as the second argument each rank costs two points (1.5
    // gives 3, 2.5 gives 5); with 1, one point per whole rank (2 gives 2, 2.5 gives 2).
    EXPECT_EQ(skill.GetTotalSkillPointValue(), 2 + 3);
    skill.SetRanks(classB, 2, 2.5f);
    EXPECT_EQ(skill.GetTotalSkillPointValue(), 2 + 5);
    skill.SetRanks(classB, 1, 2.5f);
    EXPECT_EQ(skill.GetTotalSkillPointValue(), 2 + 2);
    // Ranks beyond what an int holds (a damaged document, or the Max button on its level) are
    // held at the ends of int, as points of one class and summed over classes.
    DChosenSkill huge(kSkillClimb, QUuid());
    huge.SetRanks(kWizardClass, 1, 3e20f);
    EXPECT_EQ(huge.GetTotalSkillPointValue(), INT32_MAX);
    huge.SetRanks(classB, 2, 3e20f);
    EXPECT_EQ(huge.GetTotalSkillPointValue(), INT32_MAX);
    huge.SetRanks(classB, 2, -3e20f);
    // INT32_MAX from the wizard entry and INT32_MIN from classB sum to -1.
    EXPECT_EQ(huge.GetTotalSkillPointValue(), -1);
    // classB is set back to 1.5 unlocked ranks before the level-up.
    skill.SetRanks(classB, 2, 1.5f);

    // Level-up moves each class's ranks into its locked ranks (wizard 2 + 3 = 5), keeps the total
    // at 6.5, leaves no points spent and marks the skill to stay listed.
    skill.HandleLevelUp();
    EXPECT_FLOAT_EQ(skill.GetRanks(kWizardClass), 0);
    EXPECT_FLOAT_EQ(skill.GetLockedRanks(kWizardClass), 5);
    EXPECT_FLOAT_EQ(skill.GetLockedRanks(classB), 1.5f);
    EXPECT_FLOAT_EQ(skill.GetTotalRanks(), 6.5f);
    EXPECT_EQ(skill.GetTotalSkillPointValue(), 0);
    EXPECT_TRUE(skill.HasSkillFlag(DChosenSkill::kFlagKeepListed));

    // The first call moves classB's entry to the wizard; the second finds no classB entry and
    // returns false.
    EXPECT_TRUE(skill.ReplaceClass(classB, kWizardClass));
    EXPECT_FALSE(skill.ReplaceClass(classB, kWizardClass));
    // Two entries of one class now: lookups take the last.
    EXPECT_FLOAT_EQ(skill.GetLockedRanks(kWizardClass), 1.5f);
    // One of the two wizard entries is removed, leaving one; a class with no entry reads 0 locked
    // ranks.
    skill.RemoveRankInfo(DSkillRankInfo(kWizardClass, 0, 0, 0));
    EXPECT_EQ(skill.GetRankInfoArray().GetSize(), 1);
    EXPECT_FLOAT_EQ(skill.GetLockedRanks(G(99)), 0);

    DChosenSkill modifiersOnly(kSkillClimb, QUuid());
    modifiersOnly.SetRaceMod(2);
    // With a modifier and no ranks the skill counts as empty yet still has values, and its total
    // bonus is the race modifier alone.
    EXPECT_TRUE(modifiersOnly.IsEmptySkill());
    EXPECT_TRUE(modifiersOnly.DoesSkillHaveValues());
    EXPECT_FLOAT_EQ(modifiersOnly.GetTotalBonus(), 2);
    modifiersOnly.AdjustRaceMod(-2);
    EXPECT_FALSE(modifiersOnly.DoesSkillHaveValues());
}

TEST(ChosenRules, KeyAbilityOverride)
{
    QString why;
    ASSERT_TRUE(CharacterDatabaseReady(&why)) << why.toStdString();
    DChosenSkill skill(kCraftSkill, QUuid());
    EXPECT_EQ(skill.GetAbilityModId(), 3); // the record's
    skill.SetModifiedAbility(0);
    skill.SetModifiedAbility(4);
    // The override is held in three bits from bit 17 of the skill flags, and setting 4 after 0
    // replaces it.
    EXPECT_EQ((skill.GetSkillFlags() >> 17) & 7u, 4u);
    EXPECT_EQ(skill.GetAbilityModId(), 4);
    skill.SetModifiedAbility(-1);
    EXPECT_EQ(skill.GetAbilityModId(), -1);
    skill.SetModifiedAbility(6);
    skill.SetModifiedAbility(-2);
    // After 6 and then -2 the id reads -1, as after -1 itself.
    EXPECT_EQ(skill.GetAbilityModId(), -1);
    // A skill with no record has no key ability.
    EXPECT_EQ(DChosenSkill(kSkillUnknown, QUuid()).GetAbilityModId(), -1);
}

} // namespace

} // namespace chosen_rules_test
