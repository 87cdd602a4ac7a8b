// Weak stand-ins for rules steps whose own sources have not landed yet: their real definitions
// replace these at link time, and each goes from here when its real one lands.
#include "character/DCharacter.h"
#include "character/DChosenSkill.h"
#include "rules/DHandBook.h"

// GCC and Clang attribute: a weak definition is used only when no strong definition of the same
// symbol is linked in, so each body below yields to any other definition of that method.
#define WEAK __attribute__((weak))

WEAK void DHandBook::AssignAbilityStats(DCharacter*) {}
// Forwards straight to the character and ignores the trailing flag; the two adjusters below differ
// only in which character method they call.
WEAK void DHandBook::SetCharacterAbilityStatBonus(DCharacter* c, DAbilityStatType a, int v, bool) { c->SetAbilityStatBonus(a, v); }
WEAK void DHandBook::AdjustCharacterAbilityStatBonus(DCharacter* c, DAbilityStatType a, int v, bool) { c->AdjustAbilityStatBonus(a, v); }
WEAK void DHandBook::AdjustCharacterAbilityStatEquipBonus(DCharacter* c, DAbilityStatType a, int v, bool) { c->AdjustAbilityStatEquipBonus(a, v); }
// Empty bodies like this one leave the character unchanged, so callers go on seeing whatever
// values it already holds.
WEAK void DHandBook::ComputeAndSetHitPoints(DCharacter*, bool, bool) {}
WEAK void DHandBook::ComputeAndSetAllSavingThrows(DCharacter*) {}
WEAK void DHandBook::ComputeAndSetInitiative(DCharacter*) {}
WEAK void DHandBook::ComputeAndSetArmorClass(DCharacter*) {}
// Reads the stored base attack back instead of deriving it, so it reports whatever value was last
// stored.
WEAK int DHandBook::ComputeBaseAttack(DCharacter* c) { return c->GetCharacterStat(kStatBaseAttack); }
WEAK void DHandBook::ComputeAndSetStartingGold(DCharacter*, bool) {}
WEAK void DHandBook::UpdateWithUntrainedSkills(DCharacter*) {}
WEAK void DHandBook::ComputeAndSetSkillPoints(DCharacter*) {}
// Ignores the int, float and bool arguments; when the character already has this skill and
// sub-skill pair, that entry is returned and nothing is added.
WEAK DChosenSkill* DHandBook::AddSkill(DCharacter* c, const QUuid& skill, const QUuid& sub, int, float, bool)
{
    if (DChosenSkill* s = c->GetSkillPointer(skill, sub))
        return s;
    auto* s = new DChosenSkill(skill, sub);
    c->AddSkill(s);
    // s is not used after Release; the result is looked up again from the character.
    s->Release();
    return c->GetSkillPointer(skill, sub);
}
WEAK void DHandBook::SetSkillAbilityMod(DCharacter*, DChosenSkill*) {}
WEAK void DHandBook::AdjustSkillMagicMods(DCharacter*, DAbilityStatType, int) {}
WEAK void DHandBook::ComputeAndSetFeatPoints(DCharacter*, bool) {}
WEAK void DHandBook::HandleFeatBonuses(DCharacter*, DChosenFeat*, bool) {}
WEAK void DHandBook::ComputeAndSetLanguagePoints(DCharacter*) {}
WEAK void DHandBook::ComputeAndSetInitialAge(DCharacter*) {}
WEAK void DHandBook::ComputeAndSetInitialHeightAndWeight(DCharacter*) {}
// Returns the stored experience unchanged and sets nothing.
WEAK int DHandBook::ComputeAndSetExperiencePoints(DCharacter* c) { return c->GetCharacterStat(kStatExperience); }
WEAK void DHandBook::ComputeAndSetEarnedAbilityPoints(DCharacter*) {}
// Resets the values to a default-constructed DSkillPointValues; the race is not consulted.
WEAK void DHandBook::GetSkillPointValues(DRace*, DSkillPointValues& v) { v = DSkillPointValues(); }
