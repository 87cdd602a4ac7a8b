/*
 * Declares a pair of bonus type and amount that can be cloned and archived through the FCObject
 * interface.
 */
#pragma once

#include "core/core_export.h"
#include "core/records/DMagicBonus.h"

// One armour-class bonus of a bonus kind, as races keep their natural armour and the like.
class VALTOR_CORE_EXPORT DArmorClassBonus : public FCObject
{
    FC_DECLARE_DYNAMIC(DArmorClassBonus)

public:
    DArmorClassBonus() = default;
    // Builds a bonus in one step; the default constructor leaves both the type and the amount at
    // 0.
    DArmorClassBonus(DMagicBonusType bonusType, int bonus) : mBonusType(bonusType), mBonus(bonus) {}
    DArmorClassBonus(const DArmorClassBonus&) = default;
    DArmorClassBonus& operator=(const DArmorClassBonus&) = default;
    ~DArmorClassBonus() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;

    DMagicBonusType GetBonusType() const { return mBonusType; }
    void SetBonusType(DMagicBonusType type) { mBonusType = type; }
    int GetBonus() const { return mBonus; }
    void SetBonus(int bonus) { mBonus = bonus; }

private:
    DMagicBonusType mBonusType = 0;
    int mBonus = 0;
};
