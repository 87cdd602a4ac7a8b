#include "character/DCharacter.h"
#include "character/DCharacterClass.h"
#include "records/DSizeInfo.h"
#include "rules/DHandBook.h"

int DHandBook::GetAttackValues(DCharacter* character, int rangeType, DAttackValues& values)
{
    values = DAttackValues();
    values.base = character->GetCharacterStat(kStatBaseAttack);
    // Melee uses Strength unless the creature has none; everything else Dexterity.
    values.ability = rangeType == 0 && !character->IsNullAbility(0) ? 0 : 1;
    values.abilityModifier = GetAbilityModifier(character->GetAbilityStat(values.ability));
    if (const DSizeInfo* size = character->GetSizeInfo())
        values.size = size->GetAttackArmorMod();
    values.misc = character->GetCharacterStat(kStatAttackAdjust);
    values.armorPenalty = character->GetCharacterStat(kStatNonProficientPenalty);
    const int level = character->GetEffectiveCharacterLevel();
    const bool raceClassOnly = character->GetRaceClassPointer() != nullptr && character->GetClassCount() <= 1;
    if (level > 20 && !raceClassOnly)
        values.epic = (level - 21) / 2 + 1;
    return values.base + values.abilityModifier + values.size + values.misc + values.armorPenalty + values.epic;
}
