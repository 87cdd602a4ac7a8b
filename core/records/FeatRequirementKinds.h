#pragma once

// Requirement kinds of feats: the Type column of "[info Feat Requirements]", the ids of
// "[types Feat Requirements]". The rules test them; the feat page edits them.
namespace featreq {
enum Kind : int {
    kFeat = 0,
    kSkill = 1,
    kBaseAttack = 2,
    kWeaponProficiency = 3,
    kAbility = 4,
    kCasterLevel = 5,
    kClass = 6,
    kCharacterLevel = 7,
    kSpeed = 8,
    kRacialFeat = 9,
    kEffectiveLevel = 10,
    kRaceFamily = 11,
    kQuality = 12,
    kAttack = 13,
    kFeatType = 14,
    kSpell = 15,
    kDomainSpells = 16,
    kSchoolSpells = 17,
    kDomain = 18,
    kAlignment = 19,
    kPartialAlignment = 20,
    kClassFeature = 21,
    kSpellLevel = 22,
    kCastsHighest = 23,
    kBasePowerPoints = 24,
    kBaseFortitude = 25,
    kBaseReflex = 26,
    kBaseWill = 27,
    kVariable = 28,
    kPowerPoints = 29,
    kManifesterLevel = 30,
    // Kinds beyond the original thirty: what the feats of the rules ask for besides.
    kNotPsionic = 31,
    kSizeAtLeast = 32,
    kNaturalArmor = 33,
    kNaturalWeapon = 34,
    kLanguages = 35,
    // A requirement the program cannot test (a leadership score, a kingdom): shown, not tested.
    kCondition = 36,
    // A feat that comes with something else (an item's) and is never taken on its own.
    kGranted = 37,
    // A spell-like ability at a caster level of at least the data.
    kSpellLike = 38,
    kLastKind = kSpellLike
};

// The caster kinds a spellcasting requirement names: the SubData of kSpellLevel, the Data of
// kCastsHighest (which has no kArcaneAndDivine).
enum CasterKind : int {
    kArcaneOrDivine = 0,
    kArcane = 1,
    kDivine = 2,
    kArcaneAndDivine = 3,
    kPsionic = 4,
    kLastCasterKind = kPsionic
};
} // namespace featreq
