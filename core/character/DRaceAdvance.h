#pragma once

#include "core/core_export.h"
#include "System/FCObject.h"

// One monster-advancement row of a race: the hit dice from lowest to highest that give the
// creature the size of the row.
class VALTOR_CORE_EXPORT DRaceAdvance : public FCObject
{
    FC_DECLARE_DYNAMIC(DRaceAdvance)

public:
    DRaceAdvance() = default;
    DRaceAdvance(int minHitDie, int maxHitDie, int sizeId) : mMinHitDie(minHitDie), mMaxHitDie(maxHitDie), mSizeId(sizeId) {}
    DRaceAdvance(const DRaceAdvance& other) = default;
    DRaceAdvance& operator=(const DRaceAdvance& other) = default;
    ~DRaceAdvance() override;

    // A real copy, so that copying a list of rows never yields bare objects.
    FCObject* Clone() const override;
    // Lowest hit dice, highest hit dice, size id: three 32-bit integers.
    void Serialize(FCArchive& archive) override;

    int GetMinHitDie() const { return mMinHitDie; }
    void SetMinHitDie(int hitDie) { mMinHitDie = hitDie; }
    int GetMaxHitDie() const { return mMaxHitDie; }
    void SetMaxHitDie(int hitDie) { mMaxHitDie = hitDie; }
    int GetSizeId() const { return mSizeId; }
    void SetSizeId(int sizeId) { mSizeId = sizeId; }

private:
    int mMinHitDie = 0;
    int mMaxHitDie = 0;
    int mSizeId = -1;
};
