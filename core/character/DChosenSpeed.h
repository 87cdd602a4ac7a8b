#pragma once

#include "core/core_export.h"
#include "System/FCObject.h"
#include "System/FCString.h"

// One movement speed of a race: the kind ("[info Speed]" id; 1 is land), feet, and a
// qualifier ("[types Speed]" id, such as manoeuvrability; 1 and below are not shown).
class VALTOR_CORE_EXPORT DChosenSpeed : public FCObject
{
    FC_DECLARE_DYNAMIC(DChosenSpeed)

public:
    static constexpr int kLandSpeed = 1;

    DChosenSpeed() = default;
    DChosenSpeed(const DChosenSpeed& other) = default;
    DChosenSpeed& operator=(const DChosenSpeed& other) = default;
    ~DChosenSpeed() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;

    int GetSpeedId() const { return mSpeedId; }
    void SetSpeedId(int id) { mSpeedId = id; }
    int GetSpeedValue() const { return mSpeedValue; }
    void SetSpeedValue(int value) { mSpeedValue = value; }
    int GetSpeedModId() const { return mSpeedModId; }
    void SetSpeedModId(int id) { mSpeedModId = id; }

    // The kind's name, and ", " with the qualifier's name when there is one.
    FCString GetSpeedDescriptionBase() const;
    // The base text, then the speed in feet.
    virtual FCString GetSpeedDescription() const;

protected:
    int mSpeedId = -1;
    int mSpeedValue = 0;
    int mSpeedModId = -1;
};

// A character's speed: the race's speed and what is left of it after armour and load.
class VALTOR_CORE_EXPORT DAdjChosenSpeed : public DChosenSpeed
{
    FC_DECLARE_DYNAMIC(DAdjChosenSpeed)

public:
    DAdjChosenSpeed() = default;
    // Starts with the race's speed as the adjusted value.
    explicit DAdjChosenSpeed(const DChosenSpeed& speed) : DChosenSpeed(speed), mAdjSpeedValue(speed.GetSpeedValue()) {}
    DAdjChosenSpeed(const DAdjChosenSpeed& other) = default;
    DAdjChosenSpeed& operator=(const DAdjChosenSpeed& other) = default;
    ~DAdjChosenSpeed() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;

    int GetAdjSpeedValue() const { return mAdjSpeedValue; }
    void SetAdjSpeedValue(int value) { mAdjSpeedValue = value; }

    // The base text, then the adjusted speed in feet.
    FCString GetSpeedDescription() const override;

private:
    int mAdjSpeedValue = 0;
};
