#pragma once

// Small enumerations that several rules records and the rules engine share.

// An ability score, also the index of the per-ability arrays.
enum DAbilityStatType : int {
    kAbilityStrength = 0,
    kAbilityDexterity = 1,
    kAbilityConstitution = 2,
    kAbilityIntelligence = 3,
    kAbilityWisdom = 4,
    kAbilityCharisma = 5,
    kAbilityCount = 6
};

// The weight category of armour.
enum DWeightType : int { kWeightLight = 0, kWeightMedium = 1, kWeightHeavy = 2, kWeightTypeCount = 3 };

// The load a creature carries.
enum DLoadType : int { kLoadLight = 0, kLoadMedium = 1, kLoadHeavy = 2, kLoadOverloaded = 3, kLoadTypeCount = 4 };
