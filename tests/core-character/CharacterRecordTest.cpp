// The character record: defaults, abilities, statistics, the watcher, copies, classes and
// history, saving throws, items and equipment, bonuses, features, feats, domains, spells,
// companions, variables and texts.
#include "tests/core-character/CharacterWorld.h"

#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DCharHistory.h"
#include "core/character/DChosenAnimal.h"
#include "core/character/DChosenDomain.h"
#include "core/character/DChosenItem.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/records/DArmorInfo.h"
#include "core/records/DMagicBonus.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DShieldInfo.h"
#include "core/records/DSpellCaster.h"
#include "core/records/DTemplateEffect.h"
#include "core/records/DVariable.h"
#include "core/records/DWondrousInfo.h"
#include "core/rules/DHandBook.h"

#include <cstdint>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace character_record_test {

namespace {

using namespace world;

QUuid kUnknownClass() { return W(77); }

// Returns an owned pointer the caller must hold; WithRace wraps it in an FCRef, which releases it
// once the race has been set.
DRace* LoadRace(const QString& name) { return DRace::CreateFromFile(FCString(AppPath() + name), false); }

// A character of the race in that file (of the installation folder).
DCharacter* WithRace(const QString& race)
{
    // The caller takes ownership of the returned character, and every use in this suite wraps it
    // in an FCRef. If the race file fails to load, the character is returned without a race
    // instead of failing here.
    auto* character = new DCharacter;
    if (const FCRef<DRace> loaded{LoadRace(race)})
        character->SetRace(loaded.get());
    return character;
}

// Builds an effect of the given type, marked applied and tagged with kTemplate, and appends it to
// the character's template effects. The raw pointer is returned so a test can change its data or
// switch it off later.
DTemplateEffect* AppliedEffect(DCharacter& character, int type)
{
    FCRef<DTemplateEffect> effect(new DTemplateEffect);
    effect->SetTemplateGuid(kTemplate);
    effect->SetEffectType(type);
    effect->SetIsApplied(true);
    character.GetTemplateEffectArray().Add(effect.get());
    return FCHeldElsewhere(effect);
}

// Records each callback so a test can check how many notifications came, which change flags were
// pending at that moment, and which pages were asked for, in order.
class CountingWatcher : public DCharacterWatcher
{
public:
    void HandleHasChanged(DCharacter* character) override
    {
        ++changes;
        // The flags are read during the callback because the character clears them once the
        // watcher returns.
        seenFlags = character->GetChangeFlags();
    }
    void ActivateSpecificFrame(int page) override { pages.push_back(page); }
    int changes = 0;
    DCharacter::Changes seenFlags;
    std::vector<int> pages;
};

class CharacterRecord : public ::testing::Test
{
protected:
    // A fatal failure in SetUp stops the test body from running, so no test works against a
    // half-built database.
    void SetUp() override
    {
        QString why;
        if (!world::Ready(&why))
            FAIL() << "the fixture database was not built: " << why.toStdString();
    }
};

TEST_F(CharacterRecord, NewRecordHasTheDefaults)
{
    FCRef<DCharacter> c(new DCharacter);
    EXPECT_EQ(c->GetFileCharacterName(), QStringLiteral("New Character"));
    EXPECT_EQ(c->GetCharacterName(), QStringLiteral("Unknown"));
    EXPECT_EQ(c->GetPlayerName(), QStringLiteral("Unknown"));
    // Alignment 9 has no name and reads "Not Found", while 1 resolves to "Lawful Good".
    EXPECT_EQ(c->GetAlignmentId(), 9);
    EXPECT_EQ(c->GetAlignmentName(), QStringLiteral("Not Found"));
    c->SetAlignmentId(1);
    EXPECT_EQ(c->GetAlignmentName(), QStringLiteral("Lawful Good"));
    EXPECT_EQ(c->GetNumProhibitedSchools(), 1);
    for (int s = 0; s < kCharStatCount; ++s)
        EXPECT_EQ(c->GetCharacterStat(s), 0);
    // A fresh record already holds exactly one variable: 16, at 8.
    ASSERT_EQ(c->GetVariableArray().GetSize(), 1);
    EXPECT_EQ(c->GetVariable(16), 8);
    EXPECT_TRUE(c->GetIsComplete());
    EXPECT_EQ(c->GetLoadResult(), 0);
    EXPECT_EQ(c->GetRace(), nullptr);
    // There is no race yet, but a race file object already exists, so a clone can later be checked
    // for having its own file object.
    EXPECT_NE(c->GetRaceFileObject(), nullptr);

    // Clear keeps names and numbers and brings variable 16 back.
    c->AdjustVariable(7, 1);
    c->AddHistory(kFighter, 1.0f);
    c->SetHairInfo(FCString(QStringLiteral("red")));
    c->SetCharacterStat(kStatHitPoints, 9);
    c->Clear();
    EXPECT_EQ(c->GetHistoryCount(), 0);
    EXPECT_FALSE(c->HasVariable(7));
    EXPECT_EQ(c->GetVariable(16), 8);
    EXPECT_TRUE(c->GetHairInfo().isEmpty());
    // The character stat survives Clear (9 before and after), while history, variable 7 and hair
    // text are gone.
    EXPECT_EQ(c->GetCharacterStat(kStatHitPoints), 9);
}

TEST_F(CharacterRecord, AbilityScoresAndTheirBounds)
{
    FCRef<DCharacter> c(WithRace(QStringLiteral("/Core/Races/Elf.rac")));
    c->SetAbilityStatBase(kAbilityStrength, 3);
    c->SetAbilityStatBonus(kAbilityStrength, -4);
    // Base 3 with bonus -4 sums to -1, but the score reads 1, so a live ability never goes below
    // 1.
    EXPECT_EQ(c->GetAbilityStat(kAbilityStrength), 1);
    c->SetAbilityStatBase(kAbilityDexterity, 12);
    c->SetAbilityStatBonus(kAbilityDexterity, 2);
    c->SetAbilityStatEquipBonus(kAbilityDexterity, 1);
    c->SetAbilityStatUserMod(kAbilityDexterity, -3);
    // The user modifier counts here: 12 base + 2 bonus + 1 equipment - 3 user = 12.
    EXPECT_EQ(c->GetAbilityStat(kAbilityDexterity), 12);
    // Only the bonus and the equipment bonus add up here (2 + 1 = 3); the user modifier is left
    // out.
    EXPECT_EQ(c->GetTotalAbilityStatBonus(kAbilityDexterity), 3);
    // Equipment is excluded, and with false the user modifier is too: 12 + 2 = 14.
    EXPECT_EQ(c->GetAbilityStatNoEquipBonus(kAbilityDexterity, false), 14);
    // With true the user modifier comes back in: 12 + 2 - 3 = 11, still without the equipment
    // point.
    EXPECT_EQ(c->GetAbilityStatNoEquipBonus(kAbilityDexterity, true), 11);
    // Indexes outside the six abilities read 0, and the setters below ignore them.
    EXPECT_EQ(c->GetAbilityStat(6), 0);
    EXPECT_EQ(c->GetAbilityStat(-1), 0);
    c->SetAbilityStatBase(6, 20);
    c->SetAbilityStatBonus(-1, 20);
    EXPECT_EQ(c->GetAbilityStatBase(6), 0);

    c->SetAbilityStatBase(kAbilityWisdom, -1);
    c->SetAbilityStatBonus(kAbilityWisdom, 30);
    // A base of -1 comes back unchanged even with a +30 bonus. That is the same -1 a nulled
    // ability reads as further on.
    EXPECT_EQ(c->GetAbilityStatNoEquipBonus(kAbilityWisdom, true), -1);
    c->SetAbilityStatBase(kAbilityCharisma, 2);
    c->SetAbilityStatBonus(kAbilityCharisma, -2);
    // Base 2 with bonus -2 sums to 0 and is raised to the floor of 1.
    EXPECT_EQ(c->GetAbilityStatNoEquipBonus(kAbilityCharisma, false), 1);

    // A template makes an ability null; so does the race.
    DTemplateEffect* none = AppliedEffect(*c, 15);
    none->SetData2(kAbilityStrength);
    // Only an applied effect nulls the score; switching it off brings back the earlier Strength of
    // 1.
    EXPECT_EQ(c->GetAbilityStat(kAbilityStrength), -1);
    none->SetIsApplied(false);
    EXPECT_EQ(c->GetAbilityStat(kAbilityStrength), 1);
    // SetNoAbility changes the shared race object itself, not a per-character copy.
    c->GetRace()->SetNoAbility(kAbilityConstitution, true);
    EXPECT_EQ(c->GetAbilityStat(kAbilityConstitution), -1);

    c->SetCharacterStat(70, 5);
    // Index 70 is rejected on write and reads 0, while 69 is accepted, so the writable range here
    // ends at 69.
    EXPECT_EQ(c->GetCharacterStat(70), 0);
    c->AdjustCharacterStat(-1, 5);
    // The adjustment adds to the stored value, 0 + 4 = 4, and the call with index -1 before it is
    // ignored.
    c->AdjustCharacterStat(69, 4);
    EXPECT_EQ(c->GetCharacterStat(69), 4);
}

TEST_F(CharacterRecord, PackedAbilityIncreases)
{
    FCRef<DCharacter> c(new DCharacter);
    // Each call appends one packed entry instead of merging with an earlier one for the same
    // ability.
    c->AddEarnedAbilityStat(kAbilityDexterity, 4, 1);
    ASSERT_EQ(c->GetEarnedAbilityStatByLevel().GetSize(), 1);
    // The whole packed int is compared, so any change in how the three arguments are packed breaks
    // this check.
    EXPECT_EQ(c->GetEarnedAbilityStatByLevel().GetAt(0), 0x00040101);
    c->AddEarnedAbilityStat(kAbilityDexterity, 8, 1);
    c->AddEarnedAbilityStat(kAbilityStrength, 12, 1);
    c->AddInherentAbilityStat(kAbilityWisdom, 3, -2);
    c->AddInherentAbilityStat(kAbilityWisdom, 5, 5);
    // Dexterity counts its two entries (levels 4 and 8), and the total of 3 is one per earned
    // call.
    EXPECT_EQ(c->GetEarnedAbilityStat(kAbilityDexterity), 2);
    EXPECT_EQ(c->GetTotalEarnedAbilityStats(), 3);
    // The two Wisdom calls do not add up: the ability and the total both read 3.
    EXPECT_EQ(c->GetInherentAbilityStat(kAbilityWisdom), 3);
    EXPECT_EQ(c->GetTotalInherentAbilityStats(), 3);
    c->ClearEarnedAbilityStats();
    EXPECT_EQ(c->GetTotalEarnedAbilityStats(), 0);
}

TEST_F(CharacterRecord, WatcherIsToldOnceAndFlagsWaitForIt)
{
    FCRef<DCharacter> c(new DCharacter);
    const DCharacter::Changes acAndSaves = DCharacter::kChangeArmorClass | DCharacter::kChangeSaves;
    c->AddChangeFlag(DCharacter::kChangeArmorClass);
    // With no watcher attached, the notification is dropped and the pending flags are kept, so the
    // Saves flag added next joins Armor Class.
    c->HandleHasChanged();
    c->AddChangeFlag(DCharacter::kChangeSaves);
    EXPECT_EQ(c->GetChangeFlags(), acAndSaves);
    // A page request made with no watcher is lost; the watcher later sees only page 7.
    c->ActivateSpecificFrame(3);

    CountingWatcher watcher;
    c->SetWatcher(&watcher);
    c->HandleHasChanged();
    EXPECT_EQ(watcher.changes, 1);
    EXPECT_EQ(watcher.seenFlags, acAndSaves);
    // Flags are cleared only after a watcher has been told, so none are lost before one is
    // attached.
    EXPECT_EQ(c->GetChangeFlags(), DCharacter::Changes());
    c->ActivateSpecificFrame(7);
    EXPECT_EQ(watcher.pages, std::vector<int>{7});
    // The watcher is destroyed before the character (locals are destroyed in reverse order), so it
    // is detached first.
    c->SetWatcher(nullptr);
}

TEST_F(CharacterRecord, ACopyOwnsItsOwnRecordsAndItems)
{
    FCRef<DCharacter> original(MakeFullCharacter());
    CountingWatcher watcher;
    original->SetWatcher(&watcher);
    // The watcher is attached only while Clone runs and detached right after, so any notice that
    // reached it would have to come from the copy.
    FCRef<DCharacter> copy(static_cast<DCharacter*>(original->Clone()));
    original->SetWatcher(nullptr);

    copy->AddChangeFlag(DCharacter::kChangeStrength);
    copy->HandleHasChanged();
    // The clone does not inherit the watcher: a change on the copy reaches no one.
    EXPECT_EQ(watcher.changes, 0);
    // The race record itself is shared by pointer, while the race file object is a separate copy
    // with the same relative path.
    EXPECT_EQ(copy->GetRace(), original->GetRace());
    EXPECT_NE(copy->GetRaceFileObject(), original->GetRaceFileObject());
    EXPECT_EQ(copy->GetRaceFileObject()->GetRelativeFilePath(), QStringLiteral("Elf.rac"));
    for (int slot = 0; slot < kEquipSlotCount; ++slot) {
        DChosenItem* item = copy->GetEquipment(slot);
        ASSERT_NE(item, nullptr);
        EXPECT_NE(item, original->GetEquipment(slot));
        // Each of the copy's slots points at the copy's own item with the same id, not at the
        // original's item.
        EXPECT_EQ(item, copy->GetItem(original->GetEquipment(slot)->GetItemId()));
    }
    ASSERT_EQ(copy->GetHistoryCount(), original->GetHistoryCount());
    EXPECT_NE(copy->GetHistoryAtPosition(1), original->GetHistoryAtPosition(1));
    EXPECT_EQ(copy->GetHistoryAtPosition(1)->GetRollCount(), 3);
    EXPECT_NE(copy->GetClassAtPosition(0), original->GetClassAtPosition(0));
    // The copy keeps the choices of its classes.
    EXPECT_EQ(copy->GetClassAtPosition(0)->GetSpentBonusFeatures(), 2);
    EXPECT_EQ(copy->GetClassAtPosition(0)->GetDynamicClassFeatureGroupCount(), 1);
    EXPECT_NE(copy->GetAnimalAtIndex(0), original->GetAnimalAtIndex(0));
    EXPECT_NE(copy->GetAnimalAtIndex(0)->GetFileObject(), original->GetAnimalAtIndex(0)->GetFileObject());
    EXPECT_EQ(copy->GetText(2), original->GetText(2));
    copy->GetHistoryAtPosition(1)->setHitpoints(99);
    // The histories are separate objects, so writing 99 into the copy leaves the original's 25
    // untouched.
    EXPECT_EQ(original->GetHistoryAtPosition(1)->getHitpoints(), 25);
}

TEST_F(CharacterRecord, PortraitAndSoundOfTheUser)
{
    FCRef<DCharacter> c(WithRace(QStringLiteral("/Core/Races/Elf.rac")));
    c->SetPortraitName(FCString(QStringLiteral("kara.png")));
    EXPECT_TRUE(c->HasCharacterFlag(DCharacter::kFlagOwnPortrait));
    // A name the Elf race counts as its own clears the flag, whatever its letter case, and the
    // name is kept exactly as given.
    c->SetPortraitName(FCString(QStringLiteral("ELF.PNG")));
    EXPECT_FALSE(c->HasCharacterFlag(DCharacter::kFlagOwnPortrait));
    EXPECT_EQ(c->GetPortraitName(), QStringLiteral("ELF.PNG"));
    c->SetSoundName(FCString(QStringLiteral("elf.wav")));
    // The own-sound flag follows the same rule as the portrait: "elf.wav" is not the user's own,
    // "roar.wav" is.
    EXPECT_FALSE(c->HasCharacterFlag(DCharacter::kFlagOwnSound));
    c->SetSoundName(FCString(QStringLiteral("roar.wav")));
    EXPECT_TRUE(c->HasCharacterFlag(DCharacter::kFlagOwnSound));
}

TEST_F(CharacterRecord, LanguagePoints)
{
    FCRef<DCharacter> c(new DCharacter);
    c->SetCharacterStat(kStatIntelligenceLanguagePoints, 2);
    c->SetCharacterStat(kStatFeatureLanguagePoints, 1);
    c->SetCharacterStat(kStatLanguagesBought, 1);
    // Without the Speak Language skill there are no speak points, even though points have been
    // bought.
    EXPECT_EQ(c->GetSpeakLanguagePoints(), 0);
    FCRef<DChosenSkill> speak(new DChosenSkill(kSkillSpeakLanguage, QUuid()));
    speak->SetRanks(kFighter, 0, 2.0f);
    speak->SetMiscMod(1);
    c->AddSkill(speak.get());
    c->SetCharacterStat(kStatSpeakLanguagesBought, 2);
    // Language points are the intelligence and feature points together: 2 + 1 = 3.
    EXPECT_EQ(c->GetLanguagePoints(), 3);
    // Speak points come from the skill: 2 ranks + 1 misc = 3.
    EXPECT_EQ(c->GetSpeakLanguagePoints(), 3);
    EXPECT_EQ(c->GetTotalLanguagePoints(), 6);
    // Remaining values subtract what was bought: 3 - 1 = 2 language, 3 - 2 = 1 speak, and 6 - 3 =
    // 3 in total.
    EXPECT_EQ(c->GetRemainingLanguagePoints(), 2);
    EXPECT_EQ(c->GetRemainingSpeakLanguagePoints(), 1);
    EXPECT_EQ(c->GetRemainingTotalLanguagePoints(), 3);
}

TEST_F(CharacterRecord, HistoryLevels)
{
    FCRef<DCharacter> c(WithRace(QStringLiteral("/Modules/Races/Extra/Dwarf.rac")));
    ASSERT_EQ(c->GetRace()->GetLevelAdjustment(), 2);
    DCharHistory* racial = c->AddHistory(kHumanoidClass, 1.0f);
    racial->AddHistoryFlag(DCharHistory::kFlagRacialHitDice);
    DCharHistory* fighter = c->AddHistory(kFighter, 3.0f);
    // One racial hit-die level, 3 fighter levels and the Dwarf's level adjustment of 2 give 5.
    EXPECT_EQ(c->GetHistoryCharacterLevel(), 5);
    EXPECT_EQ(c->GetHistoryCharacterLevel(racial), 2);
    // The fighter entry means the character is not made of monster classes only.
    EXPECT_FALSE(c->IsMonsterClassOnly());

    FCRef<DCharacter> d(new DCharacter);
    DCharHistory* first = d->AddHistory(kFighter, 1.0f);
    d->AddHistory(kRogue, 1.0f);
    DCharHistory* second = d->AddHistory(kFighter, 2.0f);
    // Only the last Fighter entry gets the Fighter total (1 + 2 = 3). An earlier entry gets 0, and
    // so does an entry owned by another character.
    EXPECT_EQ(d->GetHistoryClassLevelIsLast(kFighter, first), 0.0f);
    EXPECT_EQ(d->GetHistoryClassLevelIsLast(kFighter, second), 3.0f);
    EXPECT_EQ(d->GetHistoryClassLevelIsLast(kFighter, fighter), 0.0f);
    EXPECT_EQ(d->GetHistoryClassLevel(kFighter), 3.0f);
    // Given an entry, the method returns that entry's own level, not the running class total.
    EXPECT_EQ(d->GetHistoryClassLevel(first), 1.0f);
    EXPECT_EQ(d->GetLastHistoryClassGuid(), kFighter);
    d->RemoveLastHistory();
    // Removing the same entry a second time changes nothing: one Rogue entry is left at position
    // 0.
    d->RemoveHistory(first);
    d->RemoveHistory(first);
    ASSERT_EQ(d->GetHistoryCount(), 1);
    EXPECT_EQ(d->GetHistoryAtPosition(0)->GetClassGuid(), kRogue);
    // Positions outside the list give null instead of failing.
    EXPECT_EQ(d->GetHistoryAtPosition(1), nullptr);
    EXPECT_EQ(d->GetHistoryAtPosition(-1), nullptr);
}

TEST_F(CharacterRecord, ClassListAndDescriptions)
{
    FCRef<DCharacter> c(WithRace(QStringLiteral("/Core/Races/Elf.rac")));
    DCharacterClass* fighter = c->AddClass(kFighter);
    // A class added by GUID starts at level 1.
    EXPECT_EQ(fighter->GetLevel(), 1.0f);
    fighter->SetLevel(2.5f);
    c->AddClass(kElfRaceClass)->SetLevel(2.0f);
    DCharacterClass* rogue = c->AddClass(new DCharacterClass(kRogue, 3.0f));
    // A class passed in as a new object is adopted: its one reference is the character's.
    EXPECT_EQ(rogue->GetReferenceCount(), 1);
    // The level is truncated: 2.5 reads 2, and a class the character lacks reads -1.
    EXPECT_EQ(c->GetClassLevel(kFighter), 2);
    EXPECT_EQ(c->GetClassLevel(kCleric), -1);
    EXPECT_TRUE(c->IsClassLevel(kRogue, 3));
    EXPECT_FALSE(c->IsClassLevel(kRogue, 4));
    // The Elf race class is left out of player classes and of the non-race level: fighter 2.5 plus
    // rogue 3 give 5.
    EXPECT_EQ(c->GetPlayerClassCount(), 2);
    EXPECT_EQ(c->GetNonRaceCharacterLevel(), 5);
    EXPECT_EQ(c->GetRaceClassPointer()->GetClassGuid(), kElfRaceClass);
    EXPECT_EQ(c->GetFirstNonRaceClassPointer(), fighter);
    EXPECT_EQ(c->GetLastClassGuid(), kRogue);
    EXPECT_EQ(c->GetFirstClassWithVariable(44), rogue);
    EXPECT_EQ(c->GetFirstClassWithVariable(45), nullptr);
    fighter->SetBaseSkillPoints(8);
    fighter->SetSpentSkillPoints(3);
    rogue->SetBaseSkillPoints(4);
    // Base minus spent, summed over classes: (8 - 3) + 4 = 9.
    EXPECT_EQ(c->GetRemainingSkillPoints(), 9);
    // Points spent past what an int holds (the ranks of a damaged document) stay at its end.
    rogue->AdjustSpentSkillPoints(INT32_MAX);
    rogue->AdjustSpentSkillPoints(1);
    EXPECT_EQ(rogue->GetSpentSkillPoints(), INT32_MAX);
    rogue->SetSpentSkillPoints(0);
    rogue->AddCasterFlag(DSpellCaster::kCasterKnows);
    // A mask matches if any of its bits is set on a class: the rogue knows spells but does not
    // prepare them.
    EXPECT_TRUE(c->HasClassWithCasterFlag(DSpellCaster::kCasterKnows | DSpellCaster::kCasterPrepares));
    EXPECT_FALSE(c->HasClassWithCasterFlag(DSpellCaster::kCasterPrepares));
    c->PrepareForLevelUp();
    // Preparing for a level-up copies each class's current level into its previous level.
    EXPECT_EQ(fighter->GetPreviousLevel(), 2.5f);

    fighter->SetLevel(5.0f);
    fighter->SetBonusSpellLevels(2);
    // With true the description appends the bonus spell levels as "(5+2)"; an ex-class with false
    // gets the "Ex-" prefix and no brackets.
    EXPECT_EQ(fighter->GetClassDescription(true), QStringLiteral("Fighter (5+2)"));
    fighter->SetIsExClass(true);
    EXPECT_EQ(fighter->GetClassDescription(false), QStringLiteral("Ex-Fighter"));
    DCharacterClass unknown(kUnknownClass(), 0.5f);
    unknown.SetIsExClass(true);
    // A class missing from the database is shown as its quoted GUID, without "Ex-" even when
    // flagged, and level 0.5 is written "1/2".
    EXPECT_EQ(unknown.GetClassDescription(true), QLatin1Char('\'') + kUnknownClass().toString() + QStringLiteral("' (1/2)"));

    DCharHistory step(kFighter, 1.0f);
    step.SetIsExClass(true);
    step.AddSpecialClass(QUuid());
    step.AddSpecialClass(kRogue);
    step.AddSpecialClass(kCleric);
    // The null special class is skipped; the rest are abbreviated and joined with commas.
    EXPECT_EQ(step.GetClassDescription(), QStringLiteral("Ex-Fighter (Rog, Clr)"));

    // Copies made to carry a class over leave its spent choices behind; clones keep them.
    rogue->SetSpentBonusFeatures(2);
    rogue->SetSpentClassSkills(1);
    rogue->AddDynamicClassFeatureGroup(kTemplate);
    rogue->SetSpellsKnown(2, 4);
    DCharacterClass carried(rogue);
    EXPECT_EQ(carried.GetSpentBonusFeatures(), 0);
    EXPECT_EQ(carried.GetSpentClassSkills(), 0);
    EXPECT_EQ(carried.GetDynamicClassFeatureGroupCount(), 0);
    // A class built from a pointer copies the spells known but resets spent features, skills and
    // dynamic groups to zero, while Clone keeps them.
    EXPECT_EQ(carried.GetSpellsKnown(2), 4);
    FCRef<DCharacterClass> clone(static_cast<DCharacterClass*>(rogue->Clone()));
    EXPECT_EQ(clone->GetSpentBonusFeatures(), 2);
    EXPECT_EQ(clone->GetDynamicClassFeatureGroupCount(), 1);
    c->RemoveLastClass();
    // RemoveLastClass drops the most recently added class, which is the rogue.
    EXPECT_FALSE(c->IsClass(kRogue));
}

TEST_F(CharacterRecord, SavingThrowBases)
{
    FCRef<DCharacter> c(WithRace(QStringLiteral("/Core/Races/Elf.rac")));
    DCharacterClass* fighter = c->AddClass(kFighter);
    const struct
    {
        float level;
        int fortitude;
        int reflex;
    } cases[] = {{1.0f, 2, 0}, {6.0f, 5, 2}, {3.5f, 3, 1}};
    for (const auto& row : cases) {
        fighter->SetLevel(row.level);
        // The character level is kept in step with the class level, so no epic bonus enters these
        // rows.
        c->SetCharacterLevel(row.level);
        EXPECT_EQ(c->GetSavingThrowBase(kSaveFortitude, fighter), row.fortitude) << row.level;
        EXPECT_EQ(c->GetSavingThrowBase(kSaveReflex, fighter), row.reflex) << row.level;
    }
    // The race's own class takes the race's progression.
    DCharacterClass* racial = c->AddClass(kElfRaceClass);
    // The elf race class reads Reflex 2 and Fortitude 0 from the race record, not from a class
    // table.
    EXPECT_EQ(c->GetSavingThrowBase(kSaveReflex, racial), 2);
    EXPECT_EQ(c->GetSavingThrowBase(kSaveFortitude, racial), 0);
    EXPECT_EQ(c->GetSavingThrowBase(kSaveWill, nullptr), 0);
    c->AddClass(kRogue);
    // The race class's level (its hit die) counts for no epic progression: the bonus goes by the
    // character level less it, +1 at 22 and 23, +2 at 24.
    for (const auto& [level, epic] : {std::pair{22.0f, 0}, {23.0f, 1}, {24.0f, 1}, {25.0f, 2}}) {
        c->SetCharacterLevel(level);
        EXPECT_EQ(c->GetSavingThrowBase(kSaveWill, nullptr), epic) << level;
    }

    DSavingThrowValues values;
    c->SetCharacterLevel(6.0f);
    fighter->SetLevel(6.0f);
    c->SetAbilityStatBase(kAbilityWisdom, 14);
    // Feat, magic and user stats each start at their Fortitude index, and the save index is added
    // to reach Will.
    c->SetCharacterStat(kStatFeatFortitude + int(kSaveWill), 1);
    c->SetCharacterStat(kStatMagicFortitude + int(kSaveWill), 2);
    c->SetCharacterStat(kStatUserFortitude + int(kSaveWill), -1);
    c->GetSavingThrowValues(kSaveWill, values);
    // Wisdom 14 gives +2.
    EXPECT_EQ(values.ability, 2);
    EXPECT_EQ(values.race, 2);
    EXPECT_EQ(values.feat, 1);
    EXPECT_EQ(values.magic, 2);
    EXPECT_EQ(values.user, -1);
    // Fighter 6 with a poor Will, the race class and a rogue of level 1.
    EXPECT_EQ(values.base, 2);
    // Index 3 is past the three saves, and every part read here sums to 0.
    c->GetSavingThrowValues(3, values);
    EXPECT_EQ(values.base + values.ability + values.race + values.user, 0);
}

TEST_F(CharacterRecord, EpicMultiClassSavesCountLevelsUpToTwenty)
{
    FCRef<DCharacter> c(new DCharacter);
    c->AddHistory(kHumanoidClass, 1.0f)->AddHistoryFlag(DCharHistory::kFlagRacialHitDice);
    for (int i = 0; i < 15; ++i)
        c->AddHistory(kFighter, 1.0f);
    for (int i = 0; i < 10; ++i)
        c->AddHistory(kRogue, 1.0f);
    DCharacterClass* fighter = c->AddClass(kFighter);
    fighter->SetLevel(15.0f);
    DCharacterClass* rogue = c->AddClass(kRogue);
    rogue->SetLevel(10.0f);
    c->SetCharacterLevel(26.0f);
    // Good Fortitude for 15 fighter levels: 15/2 + 2 = 9.
    EXPECT_EQ(c->GetSavingThrowBase(kSaveFortitude, fighter), 15 / 2 + 2);
    // The racial hit-die entry is not counted, so the first twenty levels are fighter 1-15 and
    // rogue 16-20. The rogue gets 5 levels: 5/2 + 2 = 4.
    EXPECT_EQ(c->GetSavingThrowBase(kSaveReflex, rogue), 5 / 2 + 2);

    // An advancing class counts the entries that give it saves.
    FCRef<DCharacter> m(new DCharacter);
    m->AddHistory(kAdvanceClass, 4.0f);
    m->AddHistory(kAdvanceClass, 2.0f)->AddHistoryFlag(DCharHistory::kFlagNoSaveProgression);
    DCharacterClass* advance = m->AddClass(kAdvanceClass);
    advance->SetLevel(6.0f);
    // The entry flagged for no save progression is skipped, so 4 of the 6 levels count: 4/2 + 2 =
    // 4 instead of 5.
    EXPECT_EQ(m->GetSavingThrowBase(kSaveFortitude, advance), 4);
}

TEST_F(CharacterRecord, ItemIdsAndEquipmentSlots)
{
    FCRef<DCharacter> c(new DCharacter);
    DChosenItem* a = c->AddItemWithInfo(nullptr);
    DChosenItem* b = c->AddItemWithInfo(nullptr);
    DChosenItem* d = c->AddItemWithInfo(nullptr);
    EXPECT_EQ(a->GetItemId(), 0);
    EXPECT_EQ(b->GetItemId(), 1);
    EXPECT_EQ(d->GetItemId(), 2);
    c->RemoveItem(1);
    // The second removal of id 1 finds nothing and changes nothing.
    c->RemoveItem(1);
    DChosenItem* e = c->AddItemWithInfo(nullptr);
    // New items take the lowest free id: the freed 1 first, then 3, after 0 and 2.
    EXPECT_EQ(e->GetItemId(), 1);
    DChosenItem* f = c->AddItemWithInfo(nullptr);
    EXPECT_EQ(f->GetItemId(), 3);

    DItem plain;
    plain.AddItemFlag(DItem::kFlagResized);
    DChosenItem loose(plain);
    // An item built outside a character has id -1 and starts as carried.
    EXPECT_EQ(loose.GetItemId(), -1);
    EXPECT_EQ(loose.GetItemLocation(), kLocationCarried);
    DChosenItem* copied = c->AddCopyOfItem(&plain);
    EXPECT_EQ(copied->GetItemId(), 4);
    // The copy added to the character gets the next free id (4), and the resized flag is not
    // carried over.
    EXPECT_FALSE(copied->HasItemFlag(DItem::kFlagResized));

    DChosenItem* armor = c->AddItemWithInfo(DDatabase::GetArmorInfo(kArmor));
    DChosenItem* first = c->AddItemWithInfo(DDatabase::GetShieldInfo(kShield));
    DChosenItem* second = c->AddItemWithInfo(DDatabase::GetShieldInfo(kTowerShield));
    DChosenItem* third = c->AddItemWithInfo(DDatabase::GetShieldInfo(kShield));
    c->EquipItem(armor);
    c->EquipItem(first);
    // Shields fill the first shield slot, then the second; the generic item is marked worn.
    c->EquipItem(second);
    c->EquipItem(a);
    EXPECT_EQ(c->GetEquipment(kEquipArmor), armor);
    EXPECT_EQ(armor->GetItemLocation(), kLocationArmorSlot);
    EXPECT_EQ(first->GetItemLocation(), kLocationShieldSlot);
    EXPECT_EQ(second->GetItemLocation(), kLocationSecondShieldSlot);
    EXPECT_EQ(a->GetItemLocation(), kLocationWorn);
    EXPECT_EQ(c->GetArmorCount(), 1);
    EXPECT_EQ(c->GetShieldCount(), 2);
    EXPECT_EQ(c->GetEquippedItemTypeCount(kItemShield), 2);
    EXPECT_EQ(c->GetEquippedItemTypeCount(kItemGeneric), 1);
    c->UnEquipItem(first);
    EXPECT_EQ(c->GetEquipment(kEquipShield), nullptr);
    // Unequipping the first shield does not move the second one up, and the next shield takes the
    // empty first slot.
    EXPECT_EQ(c->GetEquipment(kEquipSecondShield), second);
    EXPECT_EQ(first->GetItemLocation(), kLocationCarried);
    c->EquipItem(third);
    EXPECT_EQ(c->GetEquipment(kEquipShield), third);

    DChosenItem* plainShield = nullptr;
    DChosenItem* masterwork = nullptr;
    third->AddItemFlag(DItem::kFlagMasterwork);
    // The search skips the tower shield (a different info id) and sorts matches by the masterwork
    // flag: the unequipped plain shield and the masterwork third one.
    EXPECT_TRUE(c->GetItemWithTypeAndInfoId(kItemShield, kShield, &plainShield, &masterwork));
    EXPECT_EQ(plainShield, first);
    EXPECT_EQ(masterwork, third);
    EXPECT_FALSE(c->GetItemWithTypeAndInfoId(kItemArmor, kShield, &plainShield, &masterwork));
    // A failed search also resets the output pointers to null.
    EXPECT_EQ(plainShield, nullptr);

    // Worn wondrous items are counted by the body slot their record names.
    for (auto [slot, worn] : {std::pair(kMagicSubNeck, true), std::pair(kMagicSubNeck, false), std::pair(kMagicSubNeck, true),
                              std::pair(kMagicSubHead, true)}) {
        FCRef<DWondrousInfo> wondrous(new DWondrousInfo);
        wondrous->SetMagicSubType(slot);
        DChosenItem* item = c->AddItemWithInfo(wondrous.get());
        if (worn)
            c->EquipItem(item);
    }
    // Only equipped items count: of the three neck items, two are worn.
    EXPECT_EQ(c->GetEquippedWondrousItemCount(kMagicSubNeck), 2);
    EXPECT_EQ(c->GetEquippedWondrousItemCount(kMagicSubHead), 1);
    EXPECT_EQ(c->GetEquippedWondrousItemCount(kMagicSubEyes), 0);

    // A slot never keeps an item that left the character.
    c->RemoveItem(armor->GetItemId());
    // Removing an item also clears any slot that held it, and removing all items lets ids start
    // again at 0.
    EXPECT_EQ(c->GetEquipment(kEquipArmor), nullptr);
    c->RemoveAllItems();
    EXPECT_EQ(c->GetEquipment(kEquipSecondShield), nullptr);
    EXPECT_EQ(c->AddItemWithInfo(nullptr)->GetItemId(), 0);
}

TEST_F(CharacterRecord, MagicBonusesPreferOneNotApplied)
{
    FCRef<DCharacter> c(new DCharacter);
    FCRef<DMagicBonus> applied(new DMagicBonus(3, 2, 13));
    FCRef<DMagicBonus> waiting(new DMagicBonus(3, 2, 13));
    waiting->SetIsApplied(false);
    FCRef<DMagicBonus> other(new DMagicBonus(3, 2, 14));
    for (DMagicBonus* bonus : {applied.get(), waiting.get(), other.get()})
        c->AddMagicBonus(bonus);
    DMagicBonus probe(3, 2, 13);
    // Of two bonuses equal to the probe, the one not applied is returned first; the applied one is
    // found only after it is removed.
    EXPECT_EQ(c->FindMagicBonus(&probe), waiting.get());
    c->RemoveMagicBonus(waiting.get());
    EXPECT_EQ(c->FindMagicBonus(&probe), applied.get());
    probe.SetSourceItemType(kItemRing);
    // The source item type is part of the match, so setting a ring on the probe makes it match
    // nothing.
    EXPECT_EQ(c->FindMagicBonus(&probe), nullptr);
    EXPECT_EQ(c->GetMagicBonusCount(), 2);
}

TEST_F(CharacterRecord, FeatureSearches)
{
    FCRef<DCharacter> c(new DCharacter);
    auto add = [&](int array, const QUuid& feature, int type, int group, const QUuid& classGuid, int data) {
        FCRef<DChosenFeature> chosen(new DChosenFeature);
        chosen->SetFeatureGuid(feature);
        chosen->SetFeatureType(type);
        chosen->SetFeatureGroup(group);
        chosen->SetClassGuid(classGuid);
        chosen->SetFeatureData(data);
        // AddFeature returns the feature's index within the chosen array: the first feature in
        // array 0 gets 0.
        const int index = c->AddFeature(chosen.get(), array);
        return index;
    };
    EXPECT_EQ(add(0, fixture::kFeaturePlain, 7, 1, kFighter, -1), 0);
    add(1, fixture::kFeatureSkill, 12, 27, kRogue, 3);
    add(1, fixture::kFeatureMovement, 12, 27, kFighter, 4);
    add(2, fixture::kFeatureSize, 28, 5, kRogue, 5);
    FCRef<DChosenDynamicFeature> owned(new DChosenDynamicFeature(kTemplate));
    owned->SetFeatureGuid(fixture::kFeatureDynamicGroup);
    owned->SetClassGuid(kFighter);
    owned->SetFeatureDataGuid(kCleric);
    c->AddFeature(owned.get(), 1);

    EXPECT_TRUE(c->HasFeatureWithId(fixture::kFeatureSize, kFeaturesAll, QUuid()));
    // The size feature sits in array 2, so it is found across all arrays but not among the picked
    // ones, and the Fighter filter excludes it because it belongs to the Rogue.
    EXPECT_FALSE(c->HasFeatureWithId(fixture::kFeatureSize, kFeaturesPicked, QUuid()));
    EXPECT_FALSE(c->HasFeatureWithId(fixture::kFeatureSize, kFeaturesAll, kFighter));
    // Both group-27 features in array 1 count, whatever their class.
    EXPECT_EQ(c->CountFeaturesInGroup(27, 1), 2);
    EXPECT_EQ(c->GetSpentRaceBonusFeatures(), 2);
    EXPECT_EQ(c->CountFeaturesOfType(12, 1, kFighter), 1);
    // A null class GUID turns the class filter off: 2 type-12 features instead of the fighter's 1.
    EXPECT_EQ(c->CountFeaturesOfType(12, 1, QUuid()), 2);
    EXPECT_TRUE(c->HasFeature(7, -1, 0));
    EXPECT_FALSE(c->HasFeature(7, 1, 0));
    EXPECT_EQ(c->GetFeatureInGroup(5, 2)->GetFeatureGuid(), fixture::kFeatureSize);
    // The dynamic feature is matched by its owner, kTemplate; a class filter of Rogue rejects it
    // because its class is Fighter.
    EXPECT_EQ(c->GetFeatureWithOwner(kTemplate, 1, QUuid()), owned.get());
    EXPECT_EQ(c->GetFeatureWithOwner(kTemplate, 1, kRogue), nullptr);
    // A dynamic feature can also be found by its data GUID within a class.
    EXPECT_EQ(c->GetDynamicFeatureWithData(kCleric, 1, kFighter), owned.get());
    EXPECT_EQ(c->GetFeatureWithType(28, QUuid(), kFeaturesAll)->GetFeatureGuid(), fixture::kFeatureSize);
    EXPECT_FALSE(c->HasFeatureWithType(28, kCleric, kFeaturesAll));
    EXPECT_EQ(c->GetFeatureWithId(fixture::kFeatureSize, 7, QUuid()), nullptr);
    c->AddClass(kRogue);
    c->AddClass(kFighter);
    // The first class owning the feature is the Rogue; filtering on Fighter finds none.
    EXPECT_EQ(c->GetFirstClassWithFeature(fixture::kFeatureSize, QUuid())->GetClassGuid(), kRogue);
    EXPECT_EQ(c->GetFirstClassWithFeature(fixture::kFeatureSize, kFighter), nullptr);
    c->RemoveAllFeatures(1);
    // RemoveAllFeatures empties only the array it is given.
    EXPECT_EQ(c->GetFeatureArray(1).GetSize(), 0);
}

TEST_F(CharacterRecord, FeatsGrantedByTemplates)
{
    FCRef<DCharacter> c(new DCharacter);
    FCRef<DChosenFeat> held(new DChosenFeat(fixture::kFeatAlertness, QUuid(), QUuid(), kFighter));
    c->AddFeat(held.get());
    EXPECT_EQ(c->GetFeat(fixture::kFeatAlertness, QUuid(), QUuid(), QUuid()), held.get());
    // The class filter is checked against the class the feat was taken in, which is Fighter.
    EXPECT_EQ(c->GetFeat(fixture::kFeatAlertness, kRogue, QUuid(), QUuid()), nullptr);

    EXPECT_FALSE(c->HasFeat(fixture::kFeatToughness, QUuid(), QUuid()));
    DTemplateEffect* bonus = AppliedEffect(*c, 17);
    bonus->SetDataGuid1(fixture::kFeatToughness);
    bonus->SetDataGuid2(kFighter);
    // Type 17 grants the feat named by data GUID 1 for the class in data GUID 2, although nothing
    // was added to the feat list.
    DChosenFeat* granted = c->GetFeat(fixture::kFeatToughness, QUuid(), QUuid(), QUuid());
    ASSERT_NE(granted, nullptr);
    EXPECT_EQ(granted->GetFeatGuid(), fixture::kFeatToughness);
    // Asking again returns the same object, not a new one each time.
    EXPECT_EQ(c->GetFeat(fixture::kFeatToughness, QUuid(), QUuid(), QUuid()), granted);
    EXPECT_NE(c->GetFeat(fixture::kFeatToughness, kFighter, QUuid(), QUuid()), nullptr);
    EXPECT_EQ(c->GetFeat(fixture::kFeatToughness, kRogue, QUuid(), QUuid()), nullptr);
    // Fighter fits the second filter (the class) but not the third.
    EXPECT_EQ(c->GetFeat(fixture::kFeatToughness, QUuid(), kFighter, QUuid()), nullptr);
    // An int target of -1 does not filter.
    EXPECT_TRUE(c->HasFeat(fixture::kFeatToughness, QUuid(), -1));
    bonus->SetIsApplied(false);
    // Switching the effect off takes the granted feat away again.
    EXPECT_FALSE(c->HasFeat(fixture::kFeatToughness, QUuid(), QUuid()));

    // An int target is a GUID whose first field holds it.
    FCRef<DChosenFeat> targeted(new DChosenFeat(fixture::kFeatFocusSkill, DCharRaceBase::MakeTargetGuid(5), QUuid(), QUuid()));
    c->AddFeat(targeted.get());
    EXPECT_EQ(c->GetFeat(fixture::kFeatFocusSkill, QUuid(), 5), targeted.get());
    EXPECT_EQ(c->GetFeat(fixture::kFeatFocusSkill, QUuid(), 6), nullptr);
    // A -1 in the second place still finds the feat that targets 5.
    EXPECT_EQ(c->GetFeat(fixture::kFeatFocusSkill, -1, 5), targeted.get());
}

TEST_F(CharacterRecord, RacialWeaponChoiceByRaceOrFamily)
{
    FCRef<DCharacter> elf(WithRace(QStringLiteral("/Core/Races/Elf.rac")));
    // An Elf and a character with no race both read -1; the Dwarf record gives 1.
    EXPECT_EQ(elf->GetRaceBonusFeatures(), -1);
    FCRef<DCharacter> dwarf(WithRace(QStringLiteral("/Modules/Races/Extra/Dwarf.rac")));
    EXPECT_EQ(dwarf->GetRaceBonusFeatures(), 1);
    FCRef<DCharacter> none(new DCharacter);
    EXPECT_EQ(none->GetRaceBonusFeatures(), -1);
}

TEST_F(CharacterRecord, DomainsAndSchools)
{
    FCRef<DCharacter> c(new DCharacter);
    c->AddDomain(kDomainFire, 0);
    // A second add of the same domain is ignored, so its later flag 8 never reaches the stored
    // domain.
    c->AddDomain(kDomainFire, 8);
    c->AddDomain(kDomainLaw, 8);
    ASSERT_EQ(c->GetNumDomains(), 2);
    EXPECT_EQ(c->GetDomain(1), kDomainLaw);
    // Indexes outside the list give a null GUID.
    EXPECT_TRUE(c->GetDomain(-1).isNull());
    EXPECT_TRUE(c->GetDomain(2).isNull());
    EXPECT_FALSE(c->GetChosenDomain(kDomainFire)->HasDomainFlag(8));
    c->RemoveDomain(kDomainFire);
    EXPECT_FALSE(c->WorshipsDomain(kDomainFire));
    // After Fire is removed, Law still counts as a picked domain.
    EXPECT_TRUE(c->HasPickedDomain());

    DCharacterClass* cleric = c->AddClass(kCleric);
    EXPECT_EQ(c->GetAvailableDomainCount(QUuid()), 2);
    cleric->SetLevel(5.0f);
    // A cleric gets 2 domains at level 1 and 3 at level 5; a class that is not a cleric gets none.
    EXPECT_EQ(c->GetAvailableDomainCount(QUuid()), 3);
    EXPECT_EQ(c->GetAvailableDomainCount(kFighter), 0);
    EXPECT_FALSE(c->HasPickedAllDomains());

    EXPECT_EQ(c->GetMaxSchoolProhibitedCategory(), 0);
    c->AddProhibitedSchool(kSchoolMinor);
    c->AddProhibitedSchool(W(99));
    // An unknown school GUID does not raise the category; a minor school gives 1 and a major one
    // 3.
    EXPECT_EQ(c->GetMaxSchoolProhibitedCategory(), 1);
    c->AddProhibitedSchool(kSchoolMajor);
    EXPECT_EQ(c->GetMaxSchoolProhibitedCategory(), 3);
    EXPECT_TRUE(c->IsSchoolProhibited(kSchoolMajor));
}

TEST_F(CharacterRecord, SpellsAndRacialCasters)
{
    FCRef<DCharacter> c(new DCharacter);
    FCRef<DChosenSpell> known(new DChosenSpell(fixture::kSpellFireball, kFighter));
    known->AddSpellFlag(2);
    c->AddKnownSpell(known.get());
    EXPECT_TRUE(c->HasKnownSpell(fixture::kSpellFireball, kFighter, 2));
    // The third argument is checked against the spell's flags: 2 matches and 0 does not.
    EXPECT_FALSE(c->HasKnownSpell(fixture::kSpellFireball, kFighter, 0));

    FCArray<QUuid> metamagic;
    metamagic.Add(fixture::kFeatEnergy);
    for (int level : {3, 4}) {
        FCRef<DChosenSpell> prepared(new DChosenSpell(fixture::kSpellFireball, kFighter));
        prepared->SetSpellLevel(level);
        prepared->AddMetamagicFeats(metamagic);
        c->AddPreparedSpell(prepared.get());
    }
    EXPECT_NE(c->GetPreparedSpellPointer(fixture::kSpellFireball, kFighter, 0, 4, -1, metamagic), nullptr);
    // The spell level is part of the match: level 4 exists, level 5 does not.
    EXPECT_EQ(c->GetPreparedSpellPointer(fixture::kSpellFireball, kFighter, 0, 5, -1, metamagic), nullptr);
    FCPointerArray<DChosenSpell> found;
    c->GetPreparedSpellPointers(fixture::kSpellFireball, kFighter, found);
    EXPECT_EQ(found.GetSize(), 2);
    c->GetPreparedSpellPointers(fixture::kSpellLight, kFighter, found);
    // The output array is emptied before filling, so a spell with no prepared copies leaves it
    // empty, not still holding the two Fireballs.
    EXPECT_EQ(found.GetSize(), 0);

    FCRef<DSpellCaster> caster(new DSpellCaster(kHumanoidClass, 3.0f));
    c->AddRaceSpellCaster(caster.get());
    EXPECT_TRUE(c->HasRaceSpellCasters());
    EXPECT_EQ(c->GetRaceSpellCaster(kHumanoidClass), caster.get());
    // Racial casters are found by class GUID only.
    EXPECT_EQ(c->GetRaceSpellCaster(kFighter), nullptr);
}

TEST_F(CharacterRecord, CompanionsByType)
{
    FCRef<DCharacter> c(new DCharacter);
    DFileObject wolf;
    wolf.SetObjectType(kObjectTypeMonster);
    wolf.SetRelativeFilePath(FCString(QStringLiteral("Wolf.mon")));
    DChosenAnimal* companion = c->SetAnimal(&wolf, kAnimalCompanion, kFighter);
    DChosenAnimal* mount = c->SetAnimal(&wolf, kAnimalSpecialMount, kRogue);
    // A second companion replaces the first one's class on the same object instead of adding an
    // animal.
    EXPECT_EQ(c->SetAnimal(&wolf, kAnimalCompanion, kRogue), companion);
    EXPECT_EQ(companion->GetClassGuid(), kRogue);
    EXPECT_EQ(c->GetAnimalCount(), 2);
    EXPECT_EQ(c->GetAnimalOfType(kAnimalSpecialMount), mount);
    // The special mount sorts before the companion.
    EXPECT_TRUE(*mount < *companion);
    EXPECT_FALSE(*companion < *mount);
    // A null file removes the animal of that type, leaves the other one, and returns null.
    EXPECT_EQ(c->SetAnimal(nullptr, kAnimalCompanion, QUuid()), nullptr);
    EXPECT_EQ(c->GetAnimalCount(), 1);
    EXPECT_EQ(c->GetAnimalOfType(kAnimalCompanion), nullptr);
    EXPECT_EQ(c->GetAnimalAtIndex(1), nullptr);
}

// A companion's document found on the second try in the shipped folders takes the name its
// master gave it.
TEST_F(CharacterRecord, CompanionDocumentMovedToTheCoreFolders)
{
    FCRef<DCharacter> wolf(new DCharacter);
    wolf->SetCharacterName(FCString(QStringLiteral("Wolf")));
    const QString path = AppPath() + QStringLiteral("/Core/Monsters/Wolf.mon");
    ASSERT_TRUE(wolf->SaveToFile(FCString(path)));
    // The object manager is told about the save so the new document can be found by the lookup
    // below.
    DObjectManager::HandleCharacterSave(FCString(path));

    DChosenAnimal animal;
    DFileObject moved;
    moved.SetObjectType(kObjectTypeMonster);
    moved.SetObjectSet(kSetExtra);
    moved.SetRelativeFilePath(FCString(QStringLiteral("Wolf.mon")));
    animal.SetFileObject(&moved);
    animal.SetAnimalName(FCString(QStringLiteral("Grey")));
    DCharacter* creature = animal.GetAnimal();
    ASSERT_NE(creature, nullptr);
    // The Extra folder misses, the core folders hit, and the set is cleared on the file object,
    // which now points at the core copy.
    EXPECT_TRUE(animal.GetFileObject()->GetObjectSet().isNull());
    EXPECT_EQ(creature->GetCharacterName(), QStringLiteral("Grey"));
    // The loaded creature is kept: a second call returns the same pointer.
    EXPECT_EQ(animal.GetAnimal(), creature);

    DChosenAnimal nameless;
    nameless.SetFileObject(animal.GetFileObject());
    DCharacter* own = nameless.GetAnimal();
    ASSERT_NE(own, nullptr);
    // Without a name from its master, the creature keeps the name stored in its document.
    EXPECT_EQ(own->GetCharacterName(), QStringLiteral("Wolf"));
    DChosenAnimal lost;
    moved.SetRelativeFilePath(FCString(QStringLiteral("Nowhere.mon")));
    lost.SetFileObject(&moved);
    // A path found in neither folder gives no creature.
    EXPECT_EQ(lost.GetAnimal(), nullptr);
}

TEST_F(CharacterRecord, ClassSkillsVariablesAndTexts)
{
    FCRef<DCharacter> c(new DCharacter);
    c->AddClassSkill(kFighter, fixture::kCraftSkill, fixture::kSubSkillPottery);
    EXPECT_TRUE(c->HasClassSkill(kFighter, fixture::kCraftSkill, fixture::kSubSkillPottery));
    // The sub-skill is part of the match, so a null sub-skill does not find the Pottery entry.
    EXPECT_FALSE(c->HasClassSkill(kFighter, fixture::kCraftSkill, QUuid()));
    c->RemoveClassSkill(kFighter, fixture::kCraftSkill, fixture::kSubSkillPottery);
    EXPECT_EQ(c->GetClassSkillSet().GetSize(), 0);

    // The die-size variable starts at a d8; one step up is a d10.
    c->AdjustVariable(16, 1);
    EXPECT_EQ(c->GetVariable(16), 10);
    c->AdjustVariable(7, -2);
    EXPECT_EQ(c->GetVariable(7), 1);
    c->AdjustVariable(500, 4);
    // Adjusting an absent variable creates it with the step as its value: 500 becomes 4.
    EXPECT_EQ(c->GetVariable(500), 4);
    EXPECT_FALSE(c->HasVariable(-1));
    // A negative index is absent and reads 0.
    EXPECT_EQ(c->GetVariable(-1), 0);

    c->SetText(0, FCString(QStringLiteral("tall")));
    c->SetText(7, FCString(QStringLiteral("lost")));
    c->SetText(5, FCString(QStringLiteral("misc")));
    // Index 7 is outside the texts: writing there is dropped, and reading 7 or -1 returns text 0.
    EXPECT_EQ(c->GetText(7), QStringLiteral("tall"));
    EXPECT_EQ(c->GetText(-1), QStringLiteral("tall"));
    EXPECT_EQ(c->GetText(5), QStringLiteral("misc"));
    EXPECT_FALSE(c->hasText(6));
    // Text 6 is out of range and text 3 was never set; hasText is false for both.
    EXPECT_FALSE(c->hasText(3));
    EXPECT_TRUE(c->hasText(5));
}

TEST(DieSteps, MoveAlongTheRowOfDice)
{
    const struct
    {
        int sides;
        int steps;
        int result;
    } cases[] = {{8, 2, 12},  {12, 1, 20}, {20, -1, 12}, {6, -3, 2}, {1, -1, 0},  {24, -1, 20},
                 {24, 1, 24}, {5, 1, 5},   {0, 2, 0},    {3, 1, 4},  {20, 3, 20}, {2, -5, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(DHandBook::AdjustDieSides(c.sides, c.steps), c.result) << c.sides << " " << c.steps;
}

} // namespace

} // namespace character_record_test
