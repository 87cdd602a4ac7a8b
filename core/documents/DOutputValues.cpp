// The computed values of the character documents, from what the character holds.

#include "core/documents/DOutputValues.h"

#include "core/character/DCharacter.h"
#include "core/character/DChosenSpeed.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/database/DSimpleInfo.h"
#include "core/records/DClassInfo.h"
#include "core/records/DOffenseGroup.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DTemplateEffect.h"
#include "core/records/DWeaponInfo.h"
#include "core/rules/DHandBook.h"

namespace {

constexpr int kStrength = 0;

} // namespace

// The sum starts from base widened to 64 bits, so adding the six terms cannot wrap an int before
// DSaturate brings the result back; for example, base 2,000,000,000 plus ability 200,000,000 would
// wrap in int arithmetic. abilityUsed is not added, because it names the ability rather than a
// bonus.
int DOutputAttack::total() const { return DSaturate(qint64(base) + ability + size + feature + acPenalty + epic); }

namespace DOutputValues {

int AbilityModifier(DCharacter* character, int ability)
{
    // An ability the character lacks gives a modifier of 0 instead of being looked up from its
    // stat.
    if (character->IsNullAbility(ability))
        return 0;
    return DHandBook::GetAbilityModifier(character->GetAbilityStat(ability));
}

float ExperienceMultiplier(DCharacter* character) { return DHandBook::GetXPMultiplier(character); }

float ChallengeRating(DCharacter* character) { return DHandBook::ChallengeRatingValue(character->GetChallengeRating()); }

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
    // The result is reset first, so any field not copied below holds its default rather than a
    // value left from an earlier call.
    values = DOutputAttack();
    values.base = engine.base;
    values.ability = engine.abilityModifier;
    // This is the ability the engine chose for the attack. It is not a bonus, and total() leaves
    // it out.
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
    // Each call works on its own copy, because the engine takes a non-const pointer while the
    // caller's entry is const.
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

FCString WeaponRange(DCharacter* character, DWeaponInfo* weapon) { return DHandBook::BuildWeaponRangeString(character, weapon); }

void PowerPoints(DCharacter* character, int& base, int& bonus)
{
    // Both counts are asked of the handbook with a null second argument, each in its own call.
    base = DHandBook::GetBasePowerPoints(character, nullptr);
    bonus = DHandBook::GetBonusPowerPoints(character, nullptr);
}

int SpellAbility(DCharacter* character, const DClassInfo* info)
{
    // Without class info there is no spell ability, and the -1 stands for that.
    return info != nullptr ? DHandBook::GetSpellBonusAbilityId(character, const_cast<DClassInfo*>(info)) : -1;
}

void CarryingCapacity(DCharacter* character, int& light, int& medium, int& heavy)
{
    // A character with no strength score is treated as strength 0. Without size info, the carrying
    // limits are those of a medium creature.
    const int strength = character->IsNullAbility(kStrength) ? 0 : character->GetAbilityStat(kStrength);
    const DSizeInfo* size = character->GetSizeInfo();
    DCarryInfo limits;
    DHandBook::ComputeCarryingCapcity(strength, size != nullptr ? size->GetSizeId() : int(kSizeMedium), limits);
    // The handbook's limits are brought to whole numbers through DTruncate.
    light = DTruncate(limits.light);
    medium = DTruncate(limits.medium);
    heavy = DTruncate(limits.heavy);
}

} // namespace DOutputValues
