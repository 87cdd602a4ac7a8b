#pragma once

#include "core/core_export.h"
#include "System/FCObject.h"

class DTargetData;

// One special ability of a custom magic item: a row of the special ability table of its base's
// kind, its group and rank, and what it is worth: a bonus equivalent below 100, a flat price
// in gold pieces from 100 up.
class VALTOR_CORE_EXPORT DMagicSpecialAbility : public FCObject
{
    FC_DECLARE_DYNAMIC(DMagicSpecialAbility)

public:
    // Bonuses from here up are flat prices in gold pieces. Bonus equivalents are a few points,
    // and flat prices start in the hundreds (heartening, 720 gp).
    static constexpr int kFlatPriceFrom = 100;

    DMagicSpecialAbility();
    DMagicSpecialAbility(int type, int category, int rank, int bonus);
    // The target is cloned.
    DMagicSpecialAbility(const DMagicSpecialAbility& other);
    DMagicSpecialAbility& operator=(const DMagicSpecialAbility&) = delete;
    ~DMagicSpecialAbility() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;

    // Abilities are the same ability when their types are.
    bool operator==(const DMagicSpecialAbility& other) const { return mType == other.mType; }

    int GetType() const { return mType; }
    void SetType(int type) { mType = type; }
    int GetCategory() const { return mCategory; }
    void SetCategory(int category) { mCategory = category; }
    int GetRank() const { return mRank; }
    void SetRank(int rank) { mRank = rank; }
    int GetBonus() const { return mBonus; }
    void SetBonus(int bonus) { mBonus = bonus; }
    bool IsFlatPrice() const { return mBonus >= kFlatPriceFrom; }

    DTargetData* GetTargetData() const { return mTargetData.get(); }
    // Releases the old target and retains the new one (null allowed).
    void SetTargetData(DTargetData* target);

private:
    int mType = -1;
    int mCategory = -1;
    int mRank = -1;
    int mBonus = 0;
    FCRef<DTargetData> mTargetData;
};
