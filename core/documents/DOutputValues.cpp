// The computed values of the character documents, from what the character holds.

#include "documents/DOutputValues.h"

#include "character/DCharacter.h"
#include "character/DChosenSpeed.h"
#include "character/DRace.h"
#include "database/DDatabase.h"
#include "database/DDatabaseTables.h"
#include "database/DSimpleInfo.h"
#include "records/DClassInfo.h"
#include "records/DOffenseGroup.h"
#include "records/DSizeInfo.h"
#include "records/DTemplateEffect.h"
#include "records/DWeaponInfo.h"
#include "rules/DHandBook.h"

namespace {

constexpr int kStrength = 0;

} // namespace

int DOutputAttack::total() const
{
    return DSaturate(qint64(base) + ability + size + feature + acPenalty + epic);
}

namespace DOutputValues {

int AbilityModifier(DCharacter* character, int ability)
{
    if (character->IsNullAbility(ability))
        return 0;
    return DHandBook::GetAbilityModifier(character->GetAbilityStat(ability));
}

float ExperienceMultiplier(DCharacter* character)
{
    return DHandBook::GetXPMultiplier(character);
}

float ChallengeRating(DCharacter* character) { return character->GetChallengeRating(); }

FCString SubTypeString(DCharacter* character)
{
    FCString text;
    DHandBook::BuildSubTypeString(character, text);
    return text;
}

void Attack(DCharacter* character, int range, DOutputAttack& values)
{
    DAttackValues engine;
    DHandBook::GetAttackValues(character, range, engine);
    values = DOutputAttack();
    values.base = engine.base;
    values.ability = engine.abilityModifier;
    values.abilityUsed = engine.ability;
    values.size = engine.size;
    values.feature = engine.misc;
    values.acPenalty = engine.armorPenalty;
    values.epic = engine.epic;
}

FCString AttackString(DCharacter* character, int range, bool full)
{
    FCString text(QStringLiteral(""));
    DHandBook::BuildAttackString(character, range, false, text, full);
    return text;
}

// The engine takes the entry as a pointer but only reads it.
FCString OffenseBonus(DCharacter* character, const DOffenseItem& entry)
{
    DOffenseItem copy = entry;
    return DHandBook::BuildOffenseBonusString(character, &copy, nullptr);
}

FCString OffenseAttackString(DCharacter* character, const DOffenseItem& entry)
{
    DOffenseItem copy = entry;
    return DHandBook::BuildOffenseAttackString(character, &copy);
}

FCString OffenseDamage(DCharacter* character, const DOffenseItem& entry)
{
    DOffenseItem copy = entry;
    return DHandBook::BuildOffenseDamageString(character, &copy);
}

FCString WeaponCritical(DCharacter* character, DItem* item, bool bothEnds)
{
    return DHandBook::BuildWeaponCriticalString(character, item, bothEnds);
}

FCString WeaponRange(DCharacter* character, DWeaponInfo* weapon)
{
    return DHandBook::BuildWeaponRangeString(character, weapon);
}

void PowerPoints(DCharacter* character, int& base, int& bonus)
{
    base = DHandBook::GetBasePowerPoints(character, nullptr);
    bonus = DHandBook::GetBonusPowerPoints(character, nullptr);
}

int SpellAbility(DCharacter* character, const DClassInfo* info)
{
    return info != nullptr ? DHandBook::GetSpellBonusAbilityId(character, const_cast<DClassInfo*>(info)) : -1;
}

void CarryingCapacity(DCharacter* character, int& light, int& medium, int& heavy)
{
    const int strength = character->IsNullAbility(kStrength) ? 0 : character->GetAbilityStat(kStrength);
    const DSizeInfo* size = character->GetSizeInfo();
    DCarryInfo limits;
    DHandBook::ComputeCarryingCapcity(strength, size != nullptr ? size->GetSizeId() : int(kSizeMedium), limits);
    light = DTruncate(limits.light);
    medium = DTruncate(limits.medium);
    heavy = DTruncate(limits.heavy);
}

} // namespace DOutputValues
