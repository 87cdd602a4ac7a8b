#pragma once

// Requirement kinds of creature templates: the Type column of "[info Template Requirements]",
// the ids of "[types Template Requirements]". The template map tests them; the template page
// edits them. (The effect kinds are DTemplateEffectInfo's.)
namespace templatereq {
enum Kind : int {
    kAlignment = 0,
    // The creature's race class (its creature type), or one it must not be.
    kRaceClass = 1,
    kAbility = 2,
    kRacialQuality = 3,
    kRaceSubtype = 4,
    // Levels of a class.
    kClass = 5,
    // Another template the creature has, or must not have.
    kTemplate = 6,
    // A least caster level (Data).
    kCasterLevel = 7,
    kLastKind = kCasterLevel
};

// The Data of a race-class row that names a type the template excludes. Such a row used to
// carry -1 as its plain Data (the template page stored it so), so the mark cannot be -1 as on
// the sub-type and template rows.
inline constexpr int kExcludedRaceClass = 1;
// The Data (DataId for a racial quality) of a sub-type or template row the creature must not have.
inline constexpr int kExcluded = -1;
} // namespace templatereq
