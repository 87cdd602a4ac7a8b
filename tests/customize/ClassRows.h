#pragma once

#include "tests/customize/CustomizeWorld.h"

// Rows of the class page's tests: a shipped and a user class with what their tabs and
// dialogs list (requirement kinds, race families, feats, schools, skills, features, spells).
namespace cr {

inline const QUuid kClassShipped = cw::G(500); // Fighter, shipped
inline const QUuid kClassUser = cw::G(501); // Spellblade, the user's
inline const QUuid kFeatAlertness = cw::G(510);
inline const QUuid kFeatDodge = cw::G(511);
inline const QUuid kFeatMobility = cw::G(512);
inline const QUuid kSchoolIllusion = cw::G(520);
inline const QUuid kSkillClimb = cw::G(530);
inline const QUuid kSkillKnowledge = cw::G(531); // with sub-skills
inline const QUuid kSubArcana = cw::G(532);
inline const QUuid kSubHistory = cw::G(533);
inline const QUuid kAttackClaw = cw::G(540);
inline const QUuid kSpecialBreath = cw::G(545); // "Breath %d"
inline const QUuid kSpecialScent = cw::G(546);
inline const QUuid kGroupTricks = cw::G(548);
// Features, one per kind of editor.
inline const QUuid kFeatureBonusFeat = cw::G(550); // 1
inline const QUuid kFeatureEvasion = cw::G(551); // 2
inline const QUuid kFeatureDomain = cw::G(552); // 17
inline const QUuid kFeatureSize = cw::G(553); // 28
inline const QUuid kFeatureVariable = cw::G(554); // 30
inline const QUuid kFeatureAttack = cw::G(555); // 31
inline const QUuid kFeatureNatural = cw::G(556); // 33
inline const QUuid kFeatureSpeed = cw::G(557); // 34
inline const QUuid kFeatureSkill = cw::G(558); // 35
inline const QUuid kFeatureGeneric = cw::G(559); // 50, "Smite %d/%d"
inline const QUuid kFeatureAbility = cw::G(560); // 24

QString Sql();

} // namespace cr
