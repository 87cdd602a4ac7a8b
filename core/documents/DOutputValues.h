#pragma once

#include "FCString.h"

#include <QList>

class DCharacter;
class DClassInfo;
class DItem;
class DOffenseItem;
class DWeaponInfo;

// The computed values the character documents show that the rules engine does not hand out
// in the form the documents need. Initiative and armour-class parts come from the engine's
// own breakdowns directly.

struct DOutputAttack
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
int AbilityModifier(DCharacter* character, int ability);
float ExperienceMultiplier(DCharacter* character);
float ChallengeRating(DCharacter* character);
// The sub-types of the race and of applied templates: " (Orc,Fire)", empty without any.
FCString SubTypeString(DCharacter* character);
// range 0 melee, 1 ranged.
void Attack(DCharacter* character, int range, DOutputAttack& values);
// The attack bonus with its sign; full gives every attack of a full attack ("+16/+11/+6").
FCString AttackString(DCharacter* character, int range, bool full);
// An offense entry's attack bonus ("+9"), its attack text (empty when it has none) and its
// damage; a weapon's critical range and range increment.
FCString OffenseBonus(DCharacter* character, const DOffenseItem& entry);
FCString OffenseAttackString(DCharacter* character, const DOffenseItem& entry);
FCString OffenseDamage(DCharacter* character, const DOffenseItem& entry);
FCString WeaponCritical(DCharacter* character, DItem* item, bool bothEnds);
FCString WeaponRange(DCharacter* character, DWeaponInfo* weapon);
// Psionic power points; 0 and 0 leave the element out.
void PowerPoints(DCharacter* character, int& base, int& bonus);
// The ability whose score sets a class's spell save DCs; -1 for none.
int SpellAbility(DCharacter* character, const DClassInfo* info);
// The load limits in pounds for the creature's Strength and size; 0 each without a row.
void CarryingCapacity(DCharacter* character, int& light, int& medium, int& heavy);

} // namespace DOutputValues
