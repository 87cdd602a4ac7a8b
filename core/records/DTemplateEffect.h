#pragma once

#include "core/core_export.h"
#include "core/records/DTemplateEffectInfo.h"

class DCharacter;
class DSpecialAttack;
class DSpecialQuality;

// A template effect as a creature has it: the effect row and whether the character model
// has applied it to the creature. Kept in the creature's document.
class VALTOR_CORE_EXPORT DTemplateEffect : public DTemplateEffectInfo
{
    FC_DECLARE_DYNAMIC(DTemplateEffect)

public:
    DTemplateEffect() = default;
    DTemplateEffect(const DTemplateEffect&) = default;
    DTemplateEffect& operator=(const DTemplateEffect&) = default;
    ~DTemplateEffect() override;

    FCObject* Clone() const override;
    // Effect GUID, template GUID, type, hit dice min and max, data GUIDs, data, applied.
    void Serialize(FCArchive& archive) override;

    // Effects of the same template.
    bool operator==(const DTemplateEffect& other) const { return mTemplateGuid == other.mTemplateGuid; }

    bool GetIsApplied() const { return mApplied; }
    void SetIsApplied(bool applied) { mApplied = applied; }

    // The special attack an applied effect of type 1 gives the character (spell-like
    // abilities, casting as a class, or a plain attack with data 1 and 2), or null. The caller
    // owns it.
    DSpecialAttack* MakeSpecialAttackFromEffect(DCharacter* character) const;
    // The special quality an applied effect of type 2 (or 9, per character level) gives, or
    // null. The caller owns it.
    DSpecialQuality* MakeSpecialQualityFromEffect(DCharacter* character) const;
    // The second number of a special attack: data 2, or for an attack whose text has a save DC
    // and whose data 2 names an ability, the creature's DC of that ability.
    int SaveDifficulty(const DCharacter* character) const;
    // The attack's text names its save DC as its first number.
    bool SaveDifficultyComesFirst() const;

private:
    bool mApplied = false;
};
