#pragma once

#include "core/core_export.h"
#include "System/FCString.h"

#include <QList>

class DCharacter;
class DClassInfo;
class DItem;
class DOffenseItem;
class DWeaponInfo;

// The computed values the character documents show that the rules engine does not hand out
// in the form the documents need. Initiative and armour-class parts come from the engine's
// own breakdowns directly.

struct VALTOR_CORE_EXPORT DOutputAttack
{
    int base = 0;
    int ability = 0;
    int abilityUsed = 0;
    int size = 0;
    int feature = 0;
    int acPenalty = 0;
    int epic = 0;
    int total() const;
};

namespace DOutputValues {

// The ability's modifier, 0 for an absent ability.
VALTOR_CORE_EXPORT int AbilityModifier(DCharacter* character, int ability);
VALTOR_CORE_EXPORT float ExperienceMultiplier(DCharacter* character);
VALTOR_CORE_EXPORT float ChallengeRating(DCharacter* character);
// The sub-types of the race and of applied templates: " (Orc,Fire)", empty without any.
VALTOR_CORE_EXPORT FCString SubTypeString(DCharacter* character);
// range 0 melee, 1 ranged.
VALTOR_CORE_EXPORT void Attack(DCharacter* character, int range, DOutputAttack& values);
// The attack bonus with its sign; full gives every attack of a full attack ("+16/+11/+6").
VALTOR_CORE_EXPORT FCString AttackString(DCharacter* character, int range, bool full);
// An offense entry's attack bonus ("+9"), its attack text (empty when it has none) and its
// damage; a weapon's critical range and range increment.
VALTOR_CORE_EXPORT FCString OffenseBonus(DCharacter* character, const DOffenseItem& entry);
VALTOR_CORE_EXPORT FCString OffenseAttackString(DCharacter* character, const DOffenseItem& entry);
VALTOR_CORE_EXPORT FCString OffenseDamage(DCharacter* character, const DOffenseItem& entry);
VALTOR_CORE_EXPORT FCString WeaponCritical(DCharacter* character, DItem* item, bool bothEnds);
VALTOR_CORE_EXPORT FCString WeaponRange(DCharacter* character, DWeaponInfo* weapon);
// Psionic power points; 0 and 0 leave the element out.
VALTOR_CORE_EXPORT void PowerPoints(DCharacter* character, int& base, int& bonus);
// The ability whose score sets a class's spell save DCs; -1 for none.
VALTOR_CORE_EXPORT int SpellAbility(DCharacter* character, const DClassInfo* info);
// The load limits in pounds for the creature's Strength and size; 0 each without a row.
VALTOR_CORE_EXPORT void CarryingCapacity(DCharacter* character, int& light, int& medium, int& heavy);

} // namespace DOutputValues
