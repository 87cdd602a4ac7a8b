#pragma once

#include "FCString.h"

#include <QList>

class DCharacter;
class DChosenSpell;
class DWeaponInfo;
class DAttackInfo;

// The computed values the character documents show, read from what the character holds:
// the statistics the rules engine keeps in the record, its size and its race. The engine's
// own breakdowns take their place here as they land.

struct DOutputInitiative
{
    int dexterity = 0;
    int feat = 0;
    int magic = 0;
    int user = 0;
};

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

struct DOutputArmorClass
{
    int base = 10;
    int natural = 0;
    int dexterity = 0;
    int size = 0;
    int armor = 0;
    int shield = 0;
    int magic = 0;
    int feature = 0;
    int classPart = 0;
    int user = 0;
    int damageReduction = 0;
    int classDefense = 0;
};

namespace DOutputValues {

// The ability's modifier, 0 for an absent ability.
int AbilityModifier(DCharacter* character, int ability);
float ExperienceMultiplier(DCharacter* character);
float ChallengeRating(DCharacter* character);
// The race's sub-types by name, joined by ", ".
FCString SubTypeString(DCharacter* character);
void Initiative(DCharacter* character, DOutputInitiative& values);
// range 0 melee, 1 ranged.
void Attack(DCharacter* character, int range, DOutputAttack& values);
// The attack bonus with its sign; full gives every attack of a full attack ("+16/+11/+6").
FCString AttackString(DCharacter* character, int range, bool full);
void ArmorClass(DCharacter* character, DOutputArmorClass& values);
// The land speed the creature moves at.
int LandSpeed(DCharacter* character);
// A weapon's or natural attack's attack bonus, damage, critical range and range increment.
FCString WeaponBonus(DCharacter* character, const DWeaponInfo* weapon, int magicBonus);
FCString WeaponDamage(DCharacter* character, const DWeaponInfo* weapon, int magicBonus);
FCString WeaponCritical(const DWeaponInfo* weapon);
FCString WeaponRange(const DWeaponInfo* weapon);
FCString NaturalAttackBonus(DCharacter* character, const DAttackInfo* attack);
FCString NaturalAttackDamage(DCharacter* character, const DAttackInfo* attack);
// The load limits in pounds for the creature's Strength and size; 0 each without a row.
void CarryingCapacity(DCharacter* character, int& light, int& medium, int& heavy);
// Every spell the creature has prepared or knows, prepared first, in their sets' orders.
QList<DChosenSpell*> CompleteSpellList(DCharacter* character);

} // namespace DOutputValues
