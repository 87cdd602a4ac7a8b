#pragma once

// Requirement kinds of classes (prestige classes): the Type column of
// "[info Class Requirements]", the ids of "[types Class Requirements]". The rules test them; the
// class page edits them.
namespace classreq {
enum Kind : int {
    kRace = 0,
    kBaseAttack = 1,
    kFeat = 2,
    kSkill = 3,
    kAlignment = 4,
    kSchoolLevel = 5,
    kSchoolNumber = 6,
    kEffectiveLevel = 7,
    kBasePowerPoints = 8,
    kBaseFortitude = 9,
    kBaseReflex = 10,
    kBaseWill = 11,
    kSubSkill = 12,
    kVariable = 13,
    kLanguage = 14,
    // A spell level of a caster kind (DSpellCasterType in AlignmentId): "2nd-level divine spells".
    kSpellcasting = 15,
    // A spell the character can cast (DataGuid).
    kCanCast = 16,
    // Spells of a kind (AlignmentId) cast without preparing them.
    kSpontaneous = 17,
    // A class feature (DataGuid), with the sum of its numbers over his classes at least Data.
    kClassFeature = 18,
    // A caster level of a kind (AlignmentId) of at least Data.
    kCasterLevel = 19,
    // At least Data feats of a type (AlignmentId).
    kFeatType = 20,
    kLastKind = kFeatType
};
} // namespace classreq
