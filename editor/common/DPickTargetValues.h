#pragma once

#include "editor/editor_export.h"
#include <QList>
#include <QUuid>

class DCharacter;
class DItemInfo;
class DMagicSpecialAbility;

// The pick types (DPickTargetValues::pickType): what a picker picks. The single-choice picker
// (Picker) takes 0, 1, 2, 9 and 13, the multi-choice picker (PickerMulti) the others.
namespace picktype {
enum Type : int {
    kDesignatedFoe = 0,
    kAbilityFoe = 1,
    kOneWondrousTarget = 2,
    kWondrousTargets = 3, // the targets of a wondrous item
    kFavoredEnemies = 4,
    kRogueSpecials = 5, // rogue-like special abilities
    kBardWeapon = 6, // a bard's weapon proficiency
    kClassSkills = 7, // the class skills of the active class
    kLoremasterSecrets = 8,
    kBonusCasterClass = 9,
    kFeatTargets = 10, // the targets of one feat
    kCommonerWeapon = 11, // a commoner's simple weapon proficiency
    kRacialWeapon = 12, // a racial weapon proficiency
    kDeityWeapon = 13,
    kEnemyBonus = 14, // the favoured enemy that takes an additional bonus
    kFeatureGroup = 15, // the features of a dynamic feature group
    kMetamagic = 16 // metamagic feats for a spell being prepared
};
} // namespace picktype

// The set-up of a pick-type choice, shared by the single-choice and multi-choice pickers.
// The opener builds it on its stack and sets only the fields its pick type reads.
struct VALTOR_EDITOR_EXPORT DPickTargetValues
{
    int pickType = 0;
    // The custom magic item (single picker 0), the wondrous item (single picker 2, multi 3).
    DItemInfo* item = nullptr;
    DMagicSpecialAbility* specialAbility = nullptr;
    DCharacter* character = nullptr;
    // Candidate classes of a bonus caster level; the dynamic feature group first for the
    // multi picker's feature choice.
    QList<QUuid> guids;
    int count = 0;
};
