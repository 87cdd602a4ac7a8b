/*
 * Answers whether the character has a special attack, special quality or sub-type by checking its
 * race first and then its applied template effects, and finds where a template sits among those
 * applied. A race's ability counts only when no applied effect strips the race's special
 * abilities, or when one keeps that ability.
 */
#include "core/character/DCharacter.h"

#include "core/character/DRace.h"
#include "core/records/DTemplateEffect.h"

namespace {

// Whether an applied effect of the character is of one of the types and matches.
template <class Match> bool AnyAppliedEffect(const FCPointerArray<DTemplateEffect>& effects, Match match)
{
    for (int i = 0; i < effects.GetSize(); ++i) {
        const DTemplateEffect* effect = effects.GetAt(i);
        // Effects that are stored but not applied never match.
        if (effect != nullptr && effect->GetIsApplied() && match(*effect))
            return true;
    }
    return false;
}

} // namespace

int DCharacter::GetTemplateReference(const QUuid& templateGuid) const
{
    // Searches from the end and returns -1 when the template is not applied.
    for (int i = mAppliedTemplates.GetSize() - 1; i >= 0; --i)
        if (mAppliedTemplates.GetAt(i) == templateGuid)
            return i;
    return -1;
}

bool DCharacter::HasSpecialAttack(const QUuid& attack) const
{
    if (mRace != nullptr && (!LosesRaceSpecialAbilities() || IsRaceSpecialKept(attack)) && mRace->HasSpecialAttack(attack))
        return true;
    return AnyAppliedEffect(mTemplateEffects, [&attack](const DTemplateEffect& effect) {
        return effect.GetEffectType() == DTemplateEffect::kEffectSpecialAttack && effect.GetDataGuid1() == attack;
    });
}

bool DCharacter::HasSpecialQuality(const QUuid& quality) const
{
    if (mRace != nullptr && (!LosesRaceSpecialAbilities() || IsRaceSpecialKept(quality)) &&
        mRace->HasRacialSpecialQuality(quality))
        return true;
    return AnyAppliedEffect(mTemplateEffects, [&quality](const DTemplateEffect& effect) {
        // Per-hit-die qualities and damage reduction by kind count as the quality named in their
        // first data GUID.
        return (effect.GetEffectType() == DTemplateEffect::kEffectSpecialQuality ||
                effect.GetEffectType() == DTemplateEffect::kEffectQualityPerHitDie ||
                effect.GetEffectType() == DTemplateEffect::kEffectDamageReductionByKind) &&
               effect.GetDataGuid1() == quality;
    });
}

bool DCharacter::HasSubType(int subType) const
{
    // A sub-type that a template adds counts even when another applied effect marks it lost, since
    // only the race's sub-types are checked against IsSubTypeLost.
    if (AnyAppliedEffect(mTemplateEffects, [subType](const DTemplateEffect& effect) {
            return effect.GetEffectType() == DTemplateEffect::kEffectSubtype && effect.GetData1() == subType;
        }))
        return true;
    return mRace != nullptr && mRace->HasSubType(subType) && !IsSubTypeLost(subType);
}
