#pragma once

#include "core/core_export.h"

// Enumerations of the character record.

// A saving throw; its statistics are the save's index plus 1 (totals) and its offsets.
enum DSaveType : int { kSaveFortitude = 0, kSaveReflex = 1, kSaveWill = 2, kSaveTypeCount = 3 };

// A row id of "[types Gender]"; stored as given.
using DGenderType = int;

// The slots of worn armour and shields.
enum DEquipSlotType : int { kEquipArmor = 0, kEquipShield = 1, kEquipSecondShield = 2, kEquipSlotCount = 3 };

// The three arrays of chosen class features; 3 asks the searches for all three, in order.
enum DCharFeatureArrayType : int {
    kFeaturesAutomatic = 0,
    kFeaturesPicked = 1,
    kFeaturesCompanion = 2,
    kFeaturesAll = 3,
    kFeatureArrayCount = 3
};

// The game master's statistics; 3 and 4 are kept but used by nobody.
enum DCharRKStatType : int { kRKAbilityRolls = 0, kRKHitPointRolls = 1, kRKHitPointAdjustments = 2, kRKStatCount = 5 };

// The statistics the rules engine computes and keeps in the record.
enum DCharStatType : int {
    kStatArmorClass = 0,
    kStatFortitude = 1,
    kStatReflex = 2,
    kStatWill = 3,
    kStatInitiative = 4,
    kStatBaseAttack = 6,
    kStatHitPoints = 7,
    kStatNaturalArmor = 8,
    kStatMagicArmor = 9,
    kStatFeatureArmor = 10,
    kStatUserArmor = 11,
    kStatAttackAdjust = 12,
    kStatOldMagicSaves = 13,
    kStatFeatFortitude = 14,
    kStatFeatReflex = 15,
    kStatFeatWill = 16,
    kStatFamiliarFortitude = 17,
    kStatFamiliarReflex = 18,
    kStatFamiliarWill = 19,
    kStatFeatureFortitude = 20,
    kStatFeatureReflex = 21,
    kStatFeatureWill = 22,
    kStatUserFortitude = 23,
    kStatUserReflex = 24,
    kStatUserWill = 25,
    kStatFeatInitiative = 26,
    kStatMagicInitiative = 27,
    kStatUserInitiative = 28,
    kStatPreviousBaseHitPoints = 29,
    kStatBaseHitPoints = 30,
    kStatFeatHitPoints = 31,
    kStatFamiliarHitPoints = 32,
    kStatFeatureHitPoints = 33,
    kStatUserHitPoints = 34,
    kStatFeatureLanguagePoints = 35,
    kStatIntelligenceLanguagePoints = 36,
    kStatLanguagesBought = 37,
    kStatSpeakLanguagesBought = 38,
    kStatFeatPoints = 39,
    kStatClassFeatPoints = 40,
    kStatRaceFeatPoints = 41,
    kStatAdvanceFeatPoints = 42,
    kStatFeatureFeatPoints = 43,
    kStatFeatsTaken = 44,
    kStatSpellCasterLevel = 45,
    kStatExperience = 46,
    kStatEarnedAbilityPoints = 47,
    kStatMagicSkills = 49,
    kStatLoad = 50,
    kStatMaxDex = 51,
    kStatArmorArmor = 52,
    kStatShieldArmor = 53,
    kStatCheckPenalty = 54,
    kStatNonProficientPenalty = 55,
    kStatLoadCheckPenalty = 56,
    kStatRunMultiplier = 57,
    kStatAge = 58,
    kStatHeight = 59,
    kStatWeight = 60,
    kStatMagicSpeed = 61,
    kStatMiscArmor = 62,
    kStatEpicClassFeatPoints = 63,
    kStatEpicFeatsTaken = 64,
    kStatEpicRaceFeatPoints = 65,
    kStatMagicFortitude = 66,
    // The rogue-like special abilities picked (their picker counts them here).
    kStatFeatTargetPoints = 69,
    kCharStatCount = 70
};

// The nine parts of one saving throw; the total is their sum.
struct VALTOR_CORE_EXPORT DSavingThrowValues
{
    int base = 0;
    int ability = 0;
    int race = 0;
    int feat = 0;
    int magic = 0;
    int familiar = 0;
    int feature = 0;
    int user = 0;
    int epic = 0;
};

// A float as an int, truncated toward zero; values a document may hold beyond the range of
// int are held at its ends, and a value that is no number gives 0.
inline int DTruncate(double value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return int(value);
}

// A sum of values a document may hold, held at the ends of the range of int.
inline int DSaturate(long long value)
{
    if (value > 2147483647LL)
        return 2147483647;
    if (value < -2147483648LL)
        return -2147483647 - 1;
    return int(value);
}
