#include "character/DCharacter.h"

#include "character/DChosenFeat.h"
#include "character/DRace.h"
#include "records/DTemplateEffect.h"

namespace {

// Effect types the character's queries read.
constexpr int kEffectCreatureType = 5;
constexpr int kEffectNullAbility = 15;
constexpr int kEffectBonusFeat = 17;

} // namespace

QUuid DCharacter::GetRaceClassGuid(bool withTemplates) const
{
    QUuid raceClass = mRaceClassGuid;
    if (!withTemplates)
        return raceClass;
    for (int i = 0; i < mTemplateEffects.GetSize(); ++i) {
        const DTemplateEffect* effect = mTemplateEffects.GetAt(i);
        if (effect != nullptr && effect->GetIsApplied() && effect->GetEffectType() == kEffectCreatureType)
            raceClass = effect->GetDataGuid2();
    }
    return raceClass;
}

bool DCharacter::IsNullAbility(int ability) const
{
    for (int i = 0; i < mTemplateEffects.GetSize(); ++i) {
        const DTemplateEffect* effect = mTemplateEffects.GetAt(i);
        if (effect != nullptr && effect->GetIsApplied() && effect->GetEffectType() == kEffectNullAbility &&
            effect->GetData2() == ability)
            return true;
    }
    return mRace != nullptr && mRace->GetNoAbility(ability);
}

DChosenFeat* DCharacter::TemplateFeat(const QUuid& feat, const QUuid& classGuid)
{
    bool granted = false;
    for (int i = 0; i < mTemplateEffects.GetSize() && !granted; ++i) {
        const DTemplateEffect* effect = mTemplateEffects.GetAt(i);
        granted = effect != nullptr && effect->GetIsApplied() && effect->GetEffectType() == kEffectBonusFeat &&
                  effect->GetDataGuid1() == feat && (classGuid.isNull() || effect->GetDataGuid2() == classGuid);
    }
    if (!granted)
        return nullptr;
    // One chosen feat stands for every effect that grants the feat for that class; the
    // character keeps it until it is cleared or destroyed.
    for (int i = 0; i < mTemplateFeats.GetSize(); ++i) {
        DChosenFeat* chosen = mTemplateFeats.GetAt(i);
        if (chosen != nullptr && chosen->GetFeatGuid() == feat && chosen->GetClassGuid() == classGuid)
            return chosen;
    }
    auto* chosen = new DChosenFeat(feat, QUuid(), QUuid(), classGuid);
    mTemplateFeats.Add(chosen);
    chosen->Release();
    return chosen;
}

void DCharacter::UpdateTemplateEffects(const QUuid& templateGuid)
{
    const int level = DTruncate(mCharacterLevel);
    for (int i = mTemplateEffects.GetSize() - 1; i >= 0; --i) {
        DTemplateEffect* effect = mTemplateEffects.GetAt(i);
        if (effect != nullptr && (templateGuid.isNull() || effect->GetTemplateGuid() == templateGuid))
            ApplyTemplateEffect(effect, level);
    }
}

void DCharacter::ApplyTemplateEffect(DTemplateEffect* effect, int level)
{
    if (level < effect->GetHitDiceMin() || level > effect->GetHitDiceMax())
        UnapplyTemplateEffect(effect);
    else if (!effect->GetIsApplied())
        xx(effect, true);
}

void DCharacter::UnapplyTemplateEffect(DTemplateEffect* effect)
{
    if (effect->GetIsApplied())
        xx(effect, false);
}

// What each kind of effect does to the creature comes with the templates on a character;
// until then an effect keeps the state its document gave it.
void DCharacter::xx(DTemplateEffect* effect, bool apply)
{
    Q_UNUSED(effect);
    Q_UNUSED(apply);
}
