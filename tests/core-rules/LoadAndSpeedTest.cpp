// Carrying capacity, load, armour values and speeds on the bundled rules: humans of the
// published classes in armour and under load, the barbarian's and the monk's fast movement and
// the capacity of Strength scores beyond the table.
#include "tests/core-rules/BundledRules.h"

#include "core/character/DCharacterClass.h"
#include "core/character/DChosenItem.h"
#include "core/character/DChosenSpeed.h"
#include "core/character/DRace.h"
#include "core/documents/DFileObject.h"
#include "core/records/DItemInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHandBook.h"

namespace load_and_speed_test {

namespace {

using bundled::BundledRulesTest;

class LoadAndSpeed : public BundledRulesTest
{
protected:
    // Looks a race object up by name among the races of the core set; tests pass "Dwarf" where
    // they need something other than the default "Human".
    static DFileObject* Race(const char* name) { return DObjectManager::FindObject(kObjectSetRaces, FCString(name), kSetCore); }

    // A character of the race and class set up and advanced as the editor does it, with a
    // Strength of 18 so that armour alone is a light load.
    static DCharacter* NewCharacter(const char* className, int level, const char* race = "Human")
    {
        // The class GUID is looked up once and reused for every level, so a character of level N
        // ends with N history entries of that one class.
        const QUuid classGuid = GuidOf("[info Class]", className);
        auto* character = new DCharacter;
        DHandBook::SetupCharacterWithRace(character, Race(race));
        // Level 1 is set up with true and each later level with false; a level of 1 skips the
        // loop, and a level-9 monk runs it eight times.
        character->AddHistory(classGuid, 1.0f);
        DHandBook::CharacterSetup(character, true);
        for (int next = 2; next <= level; ++next) {
            character->AddHistory(classGuid, 1.0f);
            DHandBook::CharacterSetup(character, false);
        }
        // Set after the level loop, so Strength 18 is in place for every later recompute and gives
        // the light, medium and heavy limits of 100, 200 and 300 pounds that the load rows rely
        // on.
        DHandBook::SetCharacterAbilityStatBase(character, kAbilityStrength, 18, false);
        return character;
    }

    // Builds the item record from the GUID of name in table, adds it and equips it; the chosen
    // item comes back so a test can unequip it or read its info.
    static DChosenItem* Wear(DCharacter* character, DItemType type, const char* table, const char* name)
    {
        FCRef<DItemInfo> record(DHandBook::BuildItemInfo(type, GuidOf(table, name)));
        DChosenItem* item = DHandBook::AddItemWithInfoToCharacter(character, record.get(), 0, kSizeNone, true, true);
        DHandBook::EquipItem(character, item, true);
        return item;
    }

    // Speed slot 1 is the land speed, as the monk test's own speed with id 1 shows; the
    // dynamic_cast yields null when that slot is not an adjustable speed.
    static DAdjChosenSpeed* Land(DCharacter* character) { return dynamic_cast<DAdjChosenSpeed*>(character->GetSpeedPointer(1)); }

    static int LandSpeed(DCharacter* character)
    {
        const DAdjChosenSpeed* land = Land(character);
        // -1 stands for no land speed, so a comparison with any expected speed fails instead of
        // dereferencing null.
        return land != nullptr ? land->GetAdjSpeedValue() : -1;
    }

    // Loads the character's carried weight and recomputes as a change of equipment does.
    static void Carry(DCharacter* character, float pounds)
    {
        character->SetCarriedWeight(pounds);
        // The checks after each Carry read load, speed, maximum Dexterity, penalties and run
        // multiplier from this recompute; each call replaces the weight, so a weight of 0 brings
        // back the unloaded values.
        DHandBook::ComputeAndSetCharacterEncumberance(character);
    }
};

TEST_F(LoadAndSpeed, SpeedsUnderAMultiplierGoToMultiplesOfFive)
{
    // Both ComputeLoadSpeed and ComputeArmorSpeed get each row: a reduced speed falls to a
    // multiple of five (30 × 0.75 = 22.5 gives 20, 50 × 0.75 = 37.5 gives 35), a multiplier of 1
    // leaves even 33 unchanged, 0 gives 0 and 2 doubles 60 to 120.
    const struct
    {
        int speed;
        float multiplier;
        int expected;
    } cases[] = {{30, 0.75f, 20}, {20, 0.75f, 15}, {50, 0.75f, 35}, {40, 0.5f, 20},
                 {30, 1.0f, 30},  {33, 1.0f, 33},  {30, 0.0f, 0},   {60, 2.0f, 120}};
    for (const auto& c : cases) {
        EXPECT_EQ(DHandBook::ComputeLoadSpeed(c.speed, c.multiplier), c.expected) << c.speed << " x " << c.multiplier;
        EXPECT_EQ(DHandBook::ComputeArmorSpeed(c.speed, c.multiplier), c.expected);
    }
}

TEST_F(LoadAndSpeed, MediumArmourAndLoadSlowAHumanFighter)
{
    FCRef<DCharacter> fighter(NewCharacter("Fighter", 1));
    ASSERT_NE(Land(fighter.get()), nullptr);
    EXPECT_EQ(LandSpeed(fighter.get()), 30);
    EXPECT_EQ(fighter->GetCharacterStat(kStatLoad), kLoadLight);
    EXPECT_EQ(fighter->GetCharacterStat(kStatRunMultiplier), 4);

    DChosenItem* chainmail = Wear(fighter.get(), kItemArmor, "[info Armor]", "Chainmail");
    ASSERT_TRUE(DHandBook::IsCharacterWearingArmor(fighter.get()));
    EXPECT_TRUE(DHandBook::IsCharacterWearingProfArmor(fighter.get()));
    EXPECT_EQ(fighter->GetCharacterStat(kStatLoad), kLoadLight);
    // Chainmail cuts 30 feet to 20 while the load stays light; the fighter is proficient, so no
    // non-proficient penalty is added to the armour's -5.
    EXPECT_EQ(LandSpeed(fighter.get()), 20);
    EXPECT_EQ(fighter->GetCharacterStat(kStatMaxDex), 2);
    EXPECT_EQ(fighter->GetCharacterStat(kStatArmorArmor), 5);
    EXPECT_EQ(fighter->GetCharacterStat(kStatCheckPenalty), -5);
    EXPECT_EQ(fighter->GetCharacterStat(kStatNonProficientPenalty), 0);
    EXPECT_EQ(fighter->GetCharacterStat(kStatLoadCheckPenalty), 0);
    // Abilities of 10 but Strength: 10 + 5 armour.
    EXPECT_EQ(fighter->GetCharacterStat(kStatArmorClass), 15);
    // The speed in armour of each weight the output shows.
    EXPECT_EQ(DHandBook::ComputeBaseArmorSpeed(fighter.get(), kWeightLight), 30);
    // ComputeBaseArmorSpeed takes either an armour weight or an item's info; the chainmail's info
    // gives the same 20 as the medium weight.
    EXPECT_EQ(DHandBook::ComputeBaseArmorSpeed(fighter.get(), kWeightMedium), 20);
    EXPECT_EQ(DHandBook::ComputeBaseArmorSpeed(fighter.get(), chainmail->GetItemInfo()), 20);

    DHandBook::UnEquipItem(fighter.get(), chainmail, true);
    EXPECT_FALSE(DHandBook::IsCharacterWearingArmor(fighter.get()));
    EXPECT_EQ(LandSpeed(fighter.get()), 30);
    EXPECT_EQ(fighter->GetCharacterStat(kStatArmorArmor), 0);
    EXPECT_EQ(fighter->GetCharacterStat(kStatArmorClass), 10);

    // Strength 18 carries 100 pounds light, 200 medium and 300 heavy.
    const struct
    {
        // Rows: exactly 100 pounds is still light and half a pound more is medium; 250 is heavy,
        // and 301, past the 300 limit, is overloaded with a speed and run multiplier of 0.
        float pounds;
        DLoadType load;
        int speed;
        int maxDex;
        int checkPenalty;
        int run;
    } loads[] = {{100.0f, kLoadLight, 30, 99, 0, 4},
                 {100.5f, kLoadMedium, 20, 3, -3, 4},
                 {200.0f, kLoadMedium, 20, 3, -3, 4},
                 {250.0f, kLoadHeavy, 20, 1, -6, 3},
                 {301.0f, kLoadOverloaded, 0, 0, -6, 0}};
    // The chainmail is off by now, so the overall check penalty must equal the load's penalty
    // alone; all rows run on one character, each Carry replacing the last weight.
    for (const auto& c : loads) {
        Carry(fighter.get(), c.pounds);
        EXPECT_EQ(fighter->GetCharacterStat(kStatLoad), c.load) << c.pounds;
        EXPECT_EQ(LandSpeed(fighter.get()), c.speed) << c.pounds;
        EXPECT_EQ(fighter->GetCharacterStat(kStatMaxDex), c.maxDex) << c.pounds;
        EXPECT_EQ(fighter->GetCharacterStat(kStatLoadCheckPenalty), c.checkPenalty) << c.pounds;
        EXPECT_EQ(fighter->GetCharacterStat(kStatCheckPenalty), c.checkPenalty) << c.pounds;
        EXPECT_EQ(fighter->GetCharacterStat(kStatRunMultiplier), c.run) << c.pounds;
    }
}

TEST_F(LoadAndSpeed, HeavyArmourLimitsTheRunAndArmourWithoutProficiencyCostsItsPenalty)
{
    FCRef<DCharacter> fighter(NewCharacter("Fighter", 1));
    Wear(fighter.get(), kItemArmor, "[info Armor]", "Full Plate");
    // Full plate keeps the load light yet cuts the run multiplier from 4 to 3 and the speed to 20,
    // so the run limit follows the armour rather than the load.
    EXPECT_EQ(fighter->GetCharacterStat(kStatLoad), kLoadLight);
    EXPECT_EQ(fighter->GetCharacterStat(kStatRunMultiplier), 3);
    EXPECT_EQ(LandSpeed(fighter.get()), 20);

    // A wizard is proficient with neither armour nor shields.
    FCRef<DCharacter> wizard(NewCharacter("Wizard", 1));
    Wear(wizard.get(), kItemArmor, "[info Armor]", "Chainmail");
    EXPECT_FALSE(DHandBook::IsCharacterWearingProfArmor(wizard.get()));
    EXPECT_EQ(wizard->GetCharacterStat(kStatNonProficientPenalty), -5);
    Wear(wizard.get(), kItemShield, "[info Shield]", "Buckler");
    EXPECT_FALSE(DHandBook::IsCharacterProfWithShield(wizard.get(), QUuid()));
    EXPECT_EQ(wizard->GetCharacterStat(kStatShieldArmor), 1);
    // The buckler adds -1 to both the check and the non-proficient penalty: the chainmail's -5
    // plus -1 gives -6 for each.
    EXPECT_EQ(wizard->GetCharacterStat(kStatCheckPenalty), -6);
    EXPECT_EQ(wizard->GetCharacterStat(kStatNonProficientPenalty), -6);
    // The proficiency feat is enough.
    FCRef<DChosenFeat> feat(new DChosenFeat(kFeatArmorProfMedium, QUuid(), QUuid(), QUuid()));
    wizard->AddFeat(feat.get());
    // With the medium-armour feat the worn chainmail counts as proficient, while full plate and a
    // null armour GUID still do not.
    EXPECT_TRUE(DHandBook::IsCharacterWearingProfArmor(wizard.get()));
    EXPECT_FALSE(DHandBook::IsCharacterProfWithArmor(wizard.get(), GuidOf("[info Armor]", "Full Plate")));
    EXPECT_FALSE(DHandBook::IsCharacterProfWithArmor(wizard.get(), QUuid()));
}

TEST_F(LoadAndSpeed, TheBarbarianIsFastOnlyOutOfHeavyArmourAndLoads)
{
    FCRef<DCharacter> barbarian(NewCharacter("Barbarian", 1));
    EXPECT_EQ(LandSpeed(barbarian.get()), 40);
    DChosenItem* chainmail = Wear(barbarian.get(), kItemArmor, "[info Armor]", "Chainmail");
    EXPECT_EQ(LandSpeed(barbarian.get()), 30);
    DHandBook::UnEquipItem(barbarian.get(), chainmail, true);
    Wear(barbarian.get(), kItemArmor, "[info Armor]", "Full Plate");
    EXPECT_EQ(LandSpeed(barbarian.get()), 20);

    // A fresh barbarian without the full plate isolates the load: with Strength 18, 150 pounds is
    // medium and gives 30 feet, 250 is heavy and gives 20.
    FCRef<DCharacter> loaded(NewCharacter("Barbarian", 1));
    Carry(loaded.get(), 150.0f);
    EXPECT_EQ(LandSpeed(loaded.get()), 30);
    Carry(loaded.get(), 250.0f);
    EXPECT_EQ(LandSpeed(loaded.get()), 20);
}

TEST_F(LoadAndSpeed, TheMonkMovesFasterUnarmouredAndUnloaded)
{
    const struct
    {
        // Rows: from 3rd level the speed gains 10 feet every third level (40 at 3rd, 50 at 6th, 60
        // at 9th, 70 at 12th, 90 at 20th), with 30 below 3rd.
        int level;
        int speed;
    } levels[] = {{1, 30}, {2, 30}, {3, 40}, {5, 40}, {6, 50}, {9, 60}, {12, 70}, {20, 90}};
    for (const auto& c : levels) {
        FCRef<DCharacter> monk(NewCharacter("Monk", c.level));
        EXPECT_EQ(LandSpeed(monk.get()), c.speed) << "level " << c.level;
    }
    FCRef<DCharacter> monk(NewCharacter("Monk", 9));
    DAdjChosenSpeed* land = Land(monk.get());
    ASSERT_NE(land, nullptr);
    // Past the table's last level the last band holds.
    EXPECT_EQ(DHandBook::ComputeMonkUnarmoredSpeed(monk.get(), 25, land), 90);
    // The level is an argument separate from the monk's own 9 levels; level 8 falls in the band
    // starting at 6th and gives 50.
    EXPECT_EQ(DHandBook::ComputeMonkUnarmoredSpeed(monk.get(), 8, land), 50);

    // Slower and faster creatures: 20 feet gains the whole bonus (an enhancement of his speed, +10
    // ft. at 3rd and +30 ft. at 9th level), a speed above 60 keeps its excess.
    DAdjChosenSpeed other;
    // A land speed not attached to the monk, so only the base speed and level passed in vary; id 1
    // makes it land, as in Land.
    other.SetSpeedId(1);
    const struct
    {
        // Rows: 40 feet gains nothing at 1st and 10 at 3rd, 70 at 3rd becomes 80, and 15 at 9th
        // stays 15.
        int base;
        int level;
        int speed;
    } bases[] = {{20, 3, 30}, {20, 9, 50}, {40, 1, 40}, {40, 3, 50}, {70, 3, 80}, {15, 9, 15}};
    for (const auto& c : bases) {
        other.SetSpeedValue(c.base);
        EXPECT_EQ(DHandBook::ComputeMonkUnarmoredSpeed(monk.get(), c.level, &other), c.speed)
            << c.base << " ft. at level " << c.level;
    }
    // A fly speed is not the monk's.
    other.SetSpeedId(4);
    other.SetSpeedValue(30);
    EXPECT_EQ(DHandBook::ComputeMonkUnarmoredSpeed(monk.get(), 9, &other), 30);

    // A speed multiplier never doubles the part above the eighth level's monk speed.
    monk->SetCharacterStat(kStatMagicSpeed, 2);
    // Each change of the magic-speed stat is followed by a recompute before reading: the monk's 60
    // feet becomes 100 under 2 and 35 under -2; the stat goes back to 0 so the load and armour
    // checks start from 60.
    DHandBook::ComputeAndSetCharacterEncumberance(monk.get());
    EXPECT_EQ(LandSpeed(monk.get()), 100);
    monk->SetCharacterStat(kStatMagicSpeed, -2);
    DHandBook::ComputeAndSetCharacterEncumberance(monk.get());
    EXPECT_EQ(LandSpeed(monk.get()), 35);
    monk->SetCharacterStat(kStatMagicSpeed, 0);

    // Armour or a medium load end the monk's speed.
    Carry(monk.get(), 150.0f);
    EXPECT_EQ(LandSpeed(monk.get()), 20);
    // Dropping the load restores 60, so the 20 came from the 150-pound medium load alone; the
    // leather then gives 30.
    Carry(monk.get(), 0.0f);
    EXPECT_EQ(LandSpeed(monk.get()), 60);
    Wear(monk.get(), kItemArmor, "[info Armor]", "Leather");
    EXPECT_EQ(LandSpeed(monk.get()), 30);
}

TEST_F(LoadAndSpeed, DwarvesIgnoreArmourAndLoadUnderTheRevisedRules)
{
    FCRef<DCharacter> dwarf(NewCharacter("Fighter", 1, "Dwarf"));
    ASSERT_NE(dwarf->GetRace(), nullptr);
    Wear(dwarf.get(), kItemArmor, "[info Armor]", "Chainmail");
    EXPECT_EQ(LandSpeed(dwarf.get()), 15);
    DDatabase::gameStyle = 1;
    // The speed stored under the earlier style (15 in chainmail) is recomputed once gameStyle is
    // 1; it then stays 20 in chainmail and under a 250-pound heavy load, and only an overload
    // brings it to 0.
    DHandBook::ComputeAndSetCharacterEncumberance(dwarf.get());
    EXPECT_EQ(LandSpeed(dwarf.get()), 20);
    Carry(dwarf.get(), 250.0f);
    EXPECT_EQ(LandSpeed(dwarf.get()), 20);
    Carry(dwarf.get(), 301.0f);
    EXPECT_EQ(LandSpeed(dwarf.get()), 0);
}

TEST_F(LoadAndSpeed, CapacityBeyondTheTableAndAtItsLimits)
{
    // Every call also expects the extra capacity to be 0; the size defaults to Medium.
    const auto heavy = [](int strength, int size = kSizeMedium) {
        DCarryInfo limits;
        DHandBook::ComputeCarryingCapcity(strength, size, limits);
        EXPECT_EQ(limits.extra, 0.0f);
        return limits.heavy;
    };
    // Strength 29 is a row of its own; 35 is 25's row times 4, 45 times 16, 55 times 64.
    EXPECT_EQ(heavy(29), 1400.0f);
    EXPECT_EQ(heavy(35), 800.0f * 4);
    EXPECT_EQ(heavy(45), 800.0f * 16);
    EXPECT_EQ(heavy(55), 800.0f * 64);
    // 40 steps back by tens to 20, whose heavy limit is 400, and each step of ten multiplies by 4:
    // 400 × 4 × 4.
    EXPECT_EQ(heavy(40), 400.0f * 16);
    // No row: nothing can be carried; a size without a record carries as a Medium one.
    EXPECT_EQ(heavy(0), 0.0f);
    EXPECT_EQ(heavy(18, 99), 300.0f);

    // A bare character with no race or class and every ability at 10, whose load is read directly
    // through ComputeCharacterLoad.
    FCRef<DCharacter> character(new DCharacter);
    for (int ability = 0; ability < kAbilityCount; ++ability)
        character->SetAbilityStatBase(ability, 10);
    character->SetCarriedWeight(33.0f);
    // Strength 10 carries up to 33 pounds light, so 33.5 is medium, and 100.5 is past its
    // 100-pound heavy limit.
    EXPECT_EQ(DHandBook::ComputeCharacterLoad(character.get()), kLoadLight);
    character->SetCarriedWeight(33.5f);
    EXPECT_EQ(DHandBook::ComputeCharacterLoad(character.get()), kLoadMedium);
    character->SetCarriedWeight(100.5f);
    EXPECT_EQ(DHandBook::ComputeCharacterLoad(character.get()), kLoadOverloaded);
}

} // namespace

} // namespace load_and_speed_test
