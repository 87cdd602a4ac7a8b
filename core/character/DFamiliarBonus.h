#pragma once

#include "core/core_export.h"
#include "System/FCObject.h"
#include "System/FCString.h"

class DTargetData;

// A kind of familiar grant: a "[types Familiar Bonus]" id.
using DFamiliarBonusType = int;

// One thing a creature grants the master that takes it as a familiar: a skill bonus, a class
// feature or another benefit, with an amount and what it applies to.
class VALTOR_CORE_EXPORT DFamiliarBonus : public FCObject
{
    FC_DECLARE_DYNAMIC(DFamiliarBonus)

public:
    static constexpr DFamiliarBonusType kBonusSkill = 10;
    static constexpr DFamiliarBonusType kBonusFeature = 11;

    DFamiliarBonus();
    // The copy gets its own clone of the target.
    DFamiliarBonus(const DFamiliarBonus& other);
    DFamiliarBonus& operator=(const DFamiliarBonus&) = delete;
    ~DFamiliarBonus() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;

    DFamiliarBonusType GetBonusType() const { return mBonusType; }
    void SetBonusType(DFamiliarBonusType type) { mBonusType = type; }
    int GetBonus() const { return mBonus; }
    void SetBonus(int bonus) { mBonus = bonus; }
    // For a skill bonus the skill and sub-skill; for a class feature the feature and the
    // number its text shows (extra data). May be null.
    DTargetData* GetTargetData() const { return mTarget.get(); }
    // Keeps a reference to the new target and gives up the old one.
    void SetTargetData(DTargetData* target);

    // The skill, the feature or the kind's name; the amount is not part of it.
    FCString GetDescription() const;

private:
    DFamiliarBonusType mBonusType = 0;
    int mBonus = 0;
    FCRef<DTargetData> mTarget;
};
