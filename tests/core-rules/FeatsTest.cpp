/*
 * Tests how DHandBook books feats on characters built by the CharacterRulesTest fixture. It covers
 * feat points from class levels, racial and advanced hit dice and class bonus-feat rules. It
 * checks that adding a feat twice raises its count and its stat bonuses, and that removing it
 * takes them back step by step. Removing all feats leaves only what a locked feat gives. Keen
 * Strike adds and later drops a custom unarmed item, and languages are counted in the pool they
 * were bought from. Each test makes its own race and characters, so no test depends on another.
 */
#include "tests/core-rules/CharacterRulesFixture.h"

#include "core/character/DChosenFeat.h"
#include "core/character/DChosenItem.h"
#include "core/character/DChosenLanguage.h"
#include "core/character/DChosenSkill.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/rules/DHandBook.h"

namespace feats_test {

namespace {

using namespace charrules;

using Feats = CharacterRulesTest;

// The parameters come in a different order from the DChosenFeat constructor, which takes target
// and sub-target before the class. Callers give the class as the third argument and the target as
// the fourth.
FCRef<DChosenFeat> MakeFeat(const QUuid& feat, quint32 flags = 0, const QUuid& classGuid = QUuid(), const QUuid& target = QUuid(),
                            const QUuid& subTarget = QUuid())
{
    FCRef<DChosenFeat> chosen(new DChosenFeat(feat, target, subTarget, classGuid));
    chosen->AddFeatFlag(flags);
    return chosen;
}

// ComputeAndSetFeatPoints is run on each new character before its stats are read, since building
// the character does not fill them in.
TEST_F(Feats, FeatPointsOfClassLevels)
{
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    // Level, feat points, epic feat points: one feat at first level and every third, none
    // counted above 20 but the epic ones.
    const int cases[][3] = {{1, 1, 0}, {2, 1, 0}, {3, 2, 0}, {6, 3, 0}, {9, 4, 0}, {20, 7, 0}, {21, 7, 1}, {24, 7, 2}};
    // One point at level 1 plus one per three levels: level 20 gives 1 + 6 = 7. Above 20 the same
    // count goes to the epic pool: level 24 gives 1 + 8 = 9, so 9 - 7 = 2 epic points.
    for (const auto& c : cases) {
        FCRef<DCharacter> character(MakeCharacter(race.get(), {{kTestWizard, c[0]}}));
        DHandBook::ComputeAndSetFeatPoints(character.get(), false);
        EXPECT_EQ(character->GetCharacterStat(kStatClassFeatPoints), c[1]) << c[0];
        EXPECT_EQ(character->GetCharacterStat(kStatEpicClassFeatPoints), c[2]) << c[0];
    }
    // The race's extra feats: one at first level and one per level.
    race->SetExtraFeatPointsFirstLevel(1);
    // The race's extra points are set on the shared race before the next character is made, so
    // only that character sees them.
    race->SetExtraFeatPointsPerLevel(1);
    FCRef<DCharacter> character(MakeCharacter(race.get(), {{kTestWizard, 2}}));
    DHandBook::ComputeAndSetFeatPoints(character.get(), false);
    // At wizard level 2: 1 from the class, 1 first-level extra from the race and 1 per level for
    // two levels. With no racial hit dice, kStatFeatPoints is the same total.
    EXPECT_EQ(character->GetCharacterStat(kStatClassFeatPoints), 1 + 1 + 2);
    EXPECT_EQ(character->GetCharacterStat(kStatFeatPoints), 4);
}

TEST_F(Feats, RacialFeatPointsByHitDice)
{
    struct Case
    {
        QUuid raceClass;
        float hitDice;
        int size;
        int intelligence;
        int feats;
        int epic;
    };
    const Case cases[] = {
        {kTestRaceHumanoid, 6, 4, 10, 2, 0}, // counted on the total: 6 / 3
        {kTestRaceHumanoid, 24, 4, 10, 6, 2}, // 20 / 3, and 24 / 3 - 6 epic
        {kTestRaceBeast, 6, 5, 8, 1 + 1, 0}, // (6 - 2 for Large) / 3, plus base 1, no negative Intelligence
        {kTestRaceBeast, 6, 5, 14, 1 + 1 + 2, 0}, {kTestRaceBeast, 23, 5, 10, 6 + 1, 1}, // (20 - 2) / 3; epic (23 - 2) / 3 - 6
        {kTestRaceOutsider, 6, 4, 10, 0, 0}, // no feats per hit dice
    };
    for (const Case& c : cases) {
        FCRef<DRace> race(MakeRace(c.raceClass, c.hitDice));
        race->SetSizeId(c.size);
        // No class levels here: only the racial hit dice count. Intelligence is set before the
        // computation because the Intelligence bonus feeds the result, as the beast cases with 8
        // and 14 show.
        FCRef<DCharacter> monster(MakeCharacter(race.get(), {}, c.hitDice));
        monster->SetAbilityStatBase(kAbilityIntelligence, c.intelligence);
        DHandBook::ComputeAndSetRaceFeatPoints(monster.get());
        EXPECT_EQ(monster->GetCharacterStat(kStatRaceFeatPoints), c.feats) << c.hitDice;
        EXPECT_EQ(monster->GetCharacterStat(kStatEpicRaceFeatPoints), c.epic) << c.hitDice;
        // With no class levels the overall feat points equal the racial ones.
        EXPECT_EQ(monster->GetCharacterStat(kStatFeatPoints), c.feats);
    }

    // Advanced racial hit dice beyond the race's own.
    FCRef<DRace> humanoid(MakeRace(kTestRaceHumanoid, 6.0f));
    // Three hit dice beyond the race's six give one advanced feat point.
    // ComputeRaceAdvancedFeatPoints only returns the value.
    FCRef<DCharacter> advanced(MakeCharacter(humanoid.get(), {}, 9.0f));
    EXPECT_EQ(DHandBook::ComputeRaceAdvancedFeatPoints(advanced.get()), 1);
    FCRef<DRace> beast(MakeRace(kTestRaceBeast, 6.0f));
    // Six dice beyond the race's own give two. ComputeAndSetAdvancedFeatPoints stores the result
    // in kStatAdvanceFeatPoints.
    FCRef<DCharacter> grown(MakeCharacter(beast.get(), {}, 12.0f));
    DHandBook::ComputeAndSetAdvancedFeatPoints(grown.get());
    EXPECT_EQ(grown->GetCharacterStat(kStatAdvanceFeatPoints), 2);
}

TEST_F(Feats, ClassBonusFeats)
{
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    struct Case
    {
        QUuid classGuid;
        int levels;
        int bonus;
        int epic;
    };
    const Case cases[] = {
        {kTestFighter, 4, 1 + 2, 0}, // BonusFP 1 and one per 2 levels
        {kTestWizard, 4, 0, 0},
        {kTestWizard, 5, 1 + 1, 0}, // one per 5 levels and the bonus-feat feature at 5
        {kTestWizard, 25, 4 + 1, 1}, // the feature at 25 lies beyond the class's 20 levels
    };
    for (const Case& c : cases) {
        // This calls ComputeAndSetFeatPoints with true, unlike the earlier tests. The bonus-feat
        // counts are read from the class entry, not from character stats.
        FCRef<DCharacter> character(MakeCharacter(race.get(), {{c.classGuid, c.levels}}, 1.0f));
        DHandBook::ComputeAndSetFeatPoints(character.get(), true);
        const DCharacterClass* characterClass = character->GetClassPointer(c.classGuid);
        EXPECT_EQ(characterClass->GetBonusFeatPoints(), c.bonus) << c.levels;
        EXPECT_EQ(characterClass->GetEpicBonusFeatPoints(), c.epic) << c.levels;
    }
    // Power Attack is on the fighter's bonus-feat list but not on the wizard's.
    EXPECT_TRUE(DHandBook::IsFeatBonusForClass(rulesengine::kFeatPowerAttack, kTestFighter));
    EXPECT_FALSE(DHandBook::IsFeatBonusForClass(rulesengine::kFeatPowerAttack, kTestWizard));
}

TEST_F(Feats, CountsAddAndTakeBackTheirBonuses)
{
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    FCRef<DCharacter> fighter(MakeCharacter(race.get(), {{kTestFighter, 2}}));
    FCRef<DChosenFeat> feat = MakeFeat(kTestFeatGreatFortitude);
    // A new feat is stored and nullptr is returned. A duplicate instead returns the feat already
    // held and raises its count, as the next call shows.
    EXPECT_EQ(DHandBook::AddFeat(fighter.get(), true, feat), nullptr);
    EXPECT_EQ(fighter->GetCharacterStat(kStatFeatFortitude), 2);
    FCRef<DChosenFeat> again = MakeFeat(kTestFeatGreatFortitude);
    DChosenFeat* held = DHandBook::AddFeat(fighter.get(), true, again);
    // The held object is feat, not again, so again is never stored. Each count adds 2 to
    // Fortitude: 2 counts give 4.
    ASSERT_EQ(held, feat.get());
    EXPECT_EQ(held->GetCount(), 2);
    EXPECT_EQ(fighter->GetCharacterStat(kStatFeatFortitude), 4);
    EXPECT_EQ(fighter->GetCharacterStat(kStatFeatsTaken), 2);
    DSavingThrowValues values;
    fighter->GetSavingThrowValues(kSaveFortitude, values);
    // The Fortitude total must equal the sum of every part reported in the saving-throw values.
    EXPECT_EQ(fighter->GetCharacterStat(kStatFortitude), values.base + values.ability + values.race + values.feat + values.magic +
                                                             values.familiar + values.feature + values.user + values.epic);

    // RemoveSingleFeat returns false while a count remains and true once the last one goes and the
    // feat leaves the set.
    EXPECT_FALSE(DHandBook::RemoveSingleFeat(fighter.get(), true, held));
    EXPECT_EQ(fighter->GetCharacterStat(kStatFeatFortitude), 2);
    EXPECT_EQ(fighter->GetCharacterStat(kStatFeatsTaken), 1);
    EXPECT_TRUE(DHandBook::RemoveSingleFeat(fighter.get(), true, held));
    EXPECT_EQ(fighter->GetCharacterStat(kStatFeatFortitude), 0);
    EXPECT_EQ(fighter->GetCharacterStat(kStatFeatsTaken), 0);
    EXPECT_EQ(fighter->GetFeatSet().GetSize(), 0);
    // A feat no longer held gives nothing back a second time.
    EXPECT_FALSE(DHandBook::RemoveSingleFeat(fighter.get(), true, feat.get()));
    // RemoveFeat on a feat no longer held leaves the counters at zero instead of taking them below
    // it.
    DHandBook::RemoveFeat(fighter.get(), true, feat.get());
    EXPECT_EQ(fighter->GetCharacterStat(kStatFeatFortitude), 0);
    EXPECT_EQ(fighter->GetCharacterStat(kStatFeatsTaken), 0);

    // Pools: a class's bonus feat and an epic feat.
    FCRef<DChosenFeat> bonus = MakeFeat(rulesengine::kFeatPowerAttack, DChosenFeat::kFlagClassBonus, kTestFighter);
    // The class-bonus flag and the fighter's class guid book this feat against that class's bonus
    // points. kStatFeatsTaken still reads 0 further down while it is held.
    DHandBook::AddFeat(fighter.get(), true, bonus);
    EXPECT_EQ(fighter->GetClassPointer(kTestFighter)->GetSpentBonusFeatPoints(), 1);
    // A feat added with this flag is counted in kStatEpicFeatsTaken.
    FCRef<DChosenFeat> epic = MakeFeat(kTestFeatQuick, 0x40000000);
    DHandBook::AddFeat(fighter.get(), true, epic);
    EXPECT_EQ(fighter->GetCharacterStat(kStatEpicFeatsTaken), 1);
    EXPECT_EQ(fighter->GetCharacterStat(kStatFeatInitiative), 4);
    EXPECT_EQ(fighter->GetCharacterStat(kStatInitiative), 4);
    DHandBook::RemoveFeat(fighter.get(), true, epic.get());
    EXPECT_EQ(fighter->GetCharacterStat(kStatEpicFeatsTaken), 0);
    EXPECT_EQ(fighter->GetCharacterStat(kStatFeatsTaken), 0);
    EXPECT_EQ(fighter->GetCharacterStat(kStatInitiative), 0);
    // Removing the class-bonus feat gives its spent bonus point back to the fighter class.
    DHandBook::RemoveFeat(fighter.get(), true, bonus.get());
    EXPECT_EQ(fighter->GetClassPointer(kTestFighter)->GetSpentBonusFeatPoints(), 0);

    // A race's feats only count.
    FCRef<DRace> other(MakeRace(kTestRaceHumanoid));
    FCRef<DChosenFeat> racial = MakeFeat(kTestFeatGreatFortitude);
    // On a race the second argument is false. Duplicates still only raise the count of the first
    // feat.
    DHandBook::AddFeat(other.get(), false, racial);
    FCRef<DChosenFeat> racialAgain = MakeFeat(kTestFeatGreatFortitude);
    DHandBook::AddFeat(other.get(), false, racialAgain);
    EXPECT_EQ(racial->GetCount(), 2);
    EXPECT_FALSE(DHandBook::RemoveSingleFeat(other.get(), false, racial.get()));
    EXPECT_EQ(racial->GetCount(), 1);
}

TEST_F(Feats, RemovingFeatsLeavesNoBonusBehind)
{
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    FCRef<DCharacter> fighter(MakeCharacter(race.get(), {{kTestFighter, 2}}));
    fighter->SetAbilityStatBase(kAbilityConstitution, 12);
    DHandBook::ComputeAndSetHitPoints(fighter.get(), true, false);
    const int hitPoints = fighter->GetCharacterStat(kStatHitPoints);
    // This fills in the untrained skills so that the Craft (Pottery) entry exists for Skill Focus
    // to modify.
    DHandBook::UpdateWithUntrainedSkills(fighter.get());
    DChosenSkill* pottery = fighter->GetSkillPointer(kTestSkillCraft, kTestSubSkillPottery);
    ASSERT_NE(pottery, nullptr);

    // The locked flag on Toughness is what lets it survive RemoveAllFeats below.
    FCRef<DChosenFeat> tough = MakeFeat(kTestFeatToughness, DChosenFeat::kFlagLocked);
    FCRef<DChosenFeat> hardy = MakeFeat(kTestFeatHardy);
    FCRef<DChosenFeat> quick = MakeFeat(kTestFeatQuick);
    FCRef<DChosenFeat> focus = MakeFeat(kTestFeatSkillFocus, 0, QUuid(), kTestSkillCraft, kTestSubSkillPottery);
    for (const FCRef<DChosenFeat>* feat : {&tough, &hardy, &quick, &focus})
        DHandBook::AddFeat(fighter.get(), true, *feat);
    // Toughness gives +3 feat hit points and Hardy gives Constitution +2, taking 12 to 14. One of
    // the four sets variable 77 to 1, Quick gives initiative +4 and Skill Focus gives Pottery +3.
    EXPECT_EQ(fighter->GetCharacterStat(kStatFeatHitPoints), 3);
    EXPECT_EQ(fighter->GetAbilityStatBonus(kAbilityConstitution), 2);
    EXPECT_EQ(fighter->GetVariable(77), 1);
    EXPECT_EQ(fighter->GetCharacterStat(kStatFeatInitiative), 4);
    EXPECT_EQ(pottery->GetFeatMod(), 3);
    // +3 from the feat and +1 per level from the Constitution 14.
    EXPECT_EQ(fighter->GetCharacterStat(kStatHitPoints), hitPoints + 3 + 2);

    // Giving every bonus again changes nothing.
    DHandBook::ComputeAndSetFeatBonuses(fighter.get());
    // Running ComputeAndSetFeatBonuses again must not apply any bonus a second time.
    EXPECT_EQ(fighter->GetAbilityStatBonus(kAbilityConstitution), 2);
    EXPECT_EQ(fighter->GetVariable(77), 1);
    EXPECT_EQ(fighter->GetCharacterStat(kStatFeatHitPoints), 3);
    EXPECT_EQ(fighter->GetCharacterStat(kStatFeatInitiative), 4);
    EXPECT_EQ(pottery->GetFeatMod(), 3);

    // Removing all keeps the locked feat and its hit points; the others leave nothing.
    DHandBook::RemoveAllFeats(fighter.get(), true);
    EXPECT_EQ(fighter->GetFeatSet().GetSize(), 1);
    EXPECT_EQ(fighter->GetCharacterStat(kStatFeatHitPoints), 3);
    EXPECT_EQ(fighter->GetAbilityStatBonus(kAbilityConstitution), 0);
    EXPECT_EQ(fighter->GetVariable(77), 0);
    EXPECT_EQ(fighter->GetCharacterStat(kStatFeatInitiative), 0);
    EXPECT_EQ(pottery->GetFeatMod(), 0);
    // Back to the baseline plus the locked Toughness's 3: the +1 per level from Hardy's
    // Constitution is gone.
    EXPECT_EQ(fighter->GetCharacterStat(kStatHitPoints), hitPoints + 3);
    // The set still holds the locked Toughness, yet kStatFeatsTaken reads 0.
    EXPECT_EQ(fighter->GetCharacterStat(kStatFeatsTaken), 0);
}

TEST_F(Feats, KeenStrikeGivesAKeenUnarmedStrikeAndTakesItBack)
{
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    FCRef<DCharacter> monk(MakeCharacter(race.get(), {{kTestMonk, 3}}, 1.0f));
    // This is the shared unarmed record. It is checked later to show that the feat changes only a
    // copy.
    DWeaponInfo* unarmed = DDatabase::GetWeaponInfo(kWeaponUnarmed);
    ASSERT_NE(unarmed, nullptr);
    DHandBook::AddItemWithInfoToCharacter(monk.get(), unarmed, 0, kSizeNone, true, true);
    // Collects every held item whose info is a custom magic item carrying special ability 14,
    // which is how the item the feat added is told apart from the plain unarmed strike.
    const auto keenItems = [&] {
        std::vector<DChosenItem*> found;
        DChosenItem* item = nullptr;
        FCPointerMap<int, DChosenItem>& items = monk->GetItemMap();
        // The map has to be reset with InitializeIterator before each walk with NextObject.
        items.InitializeIterator();
        while (items.NextObject(item)) {
            auto* custom = item != nullptr ? dynamic_cast<DCustomMagicItemInfo*>(item->GetItemInfo()) : nullptr;
            if (custom != nullptr && custom->HasSpecialAbility(14))
                found.push_back(item);
        }
        return found;
    };
    FCRef<DChosenFeat> keen = MakeFeat(kFeatKeenStrike);
    DHandBook::AddFeat(monk.get(), true, keen);
    const std::vector<DChosenItem*> added = keenItems();
    ASSERT_EQ(added.size(), 1u);
    auto* custom = dynamic_cast<DCustomMagicItemInfo*>(added[0]->GetItemInfo());
    // The custom item wraps its own weapon info. That copy has damage type 4, while the shared
    // unarmed record keeps 0.
    auto* weapon = dynamic_cast<DWeaponInfo*>(custom->GetItemInfo());
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->GetDamageType(), 4);
    EXPECT_EQ(unarmed->GetDamageType(), 0);
    DHandBook::RemoveFeat(monk.get(), true, keen.get());
    EXPECT_TRUE(keenItems().empty());
    // Only the plain unarmed strike added at the start is left.
    EXPECT_EQ(monk->GetItemMap().GetSize(), 1);
}

TEST_F(Feats, LanguagesBookedInTheirPool)
{
    FCRef<DRace> race(MakeRace(kTestRaceHumanoid));
    FCRef<DCharacter> character(MakeCharacter(race.get(), {{kTestWizard, 1}}));
    // The points are the Intelligence modifier, never below zero: 14 gives 2, 18 gives 4, and 6
    // gives 0 rather than -2.
    const std::pair<int, int> languagePoints[] = {{14, 2}, {10, 0}, {6, 0}, {18, 4}};
    for (const auto& [intelligence, points] : languagePoints) {
        character->SetAbilityStatBase(kAbilityIntelligence, intelligence);
        DHandBook::ComputeAndSetLanguagePoints(character.get());
        EXPECT_EQ(character->GetCharacterStat(kStatIntelligenceLanguagePoints), points) << intelligence;
    }

    FCRef<DChosenLanguage> elven(new DChosenLanguage(kTestLanguageElven));
    // With true the language is booked in kStatSpeakLanguagesBought and gets language flag 1. With
    // false it goes to kStatLanguagesBought.
    DHandBook::AddLanguage(character.get(), elven, true);
    EXPECT_EQ(character->GetCharacterStat(kStatSpeakLanguagesBought), 1);
    EXPECT_TRUE(elven->HasLanguageFlag(1));
    FCRef<DChosenLanguage> dwarven(new DChosenLanguage(kTestLanguageDwarven));
    DHandBook::AddLanguage(character.get(), dwarven, false);
    FCRef<DChosenLanguage> twice(new DChosenLanguage(kTestLanguageDwarven));
    DHandBook::AddLanguage(character.get(), twice, false);
    // The second Dwarven is a duplicate and is not counted again.
    EXPECT_EQ(character->GetCharacterStat(kStatLanguagesBought), 1);

    // True comes back only for the language booked with true. Dwarven gives false on both calls,
    // yet its pool count ends at 0 as checked below.
    EXPECT_TRUE(DHandBook::RemoveLanguage(character.get(), kTestLanguageElven));
    EXPECT_FALSE(DHandBook::RemoveLanguage(character.get(), kTestLanguageDwarven));
    EXPECT_FALSE(DHandBook::RemoveLanguage(character.get(), kTestLanguageDwarven));
    EXPECT_EQ(character->GetCharacterStat(kStatSpeakLanguagesBought), 0);
    EXPECT_EQ(character->GetCharacterStat(kStatLanguagesBought), 0);
    EXPECT_EQ(character->GetLanguagePointer(kTestLanguageElven), nullptr);
}

} // namespace

} // namespace feats_test
