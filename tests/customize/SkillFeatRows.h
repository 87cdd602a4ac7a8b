#pragma once

#include "tests/customize/CustomizeWorld.h"

#include <QString>
#include <QUuid>

// Rows of the skill and feat page tests, added to a fresh copy of the customisation world:
// abilities, shipped and user skills with sub-skills, classes (a psion with disciplines and a
// racial class that is never offered), usability rows, feats with requirements and class
// links, and one row or more in every table a requirement kind names.
namespace sf {

using cw::G;

inline const QUuid kSkillClimb = G(200); // shipped, Str
inline const QUuid kKnowledge = G(201); // shipped, has sub-skills
inline const QUuid kSubArcana = G(202); // shipped sub-skill of Knowledge
inline const QUuid kSubHistory = G(203);
inline const QUuid kSkillWeaving = G(204); // the user's, Dex, untrained
inline const QUuid kSkillLore = G(205); // the user's, has sub-skills
inline const QUuid kSubElves = G(206); // stored "Elves` Songs"
inline const QUuid kSubDwarves = G(207);
inline const QUuid kSubStray = G(208); // under Climb, which has none: not listed
inline const QUuid kSubOrphan = G(209); // under no skill: not listed

inline const QUuid kFighterClass = G(220); // bonus feats by its own columns
inline const QUuid kWizardClass = G(221);
inline const QUuid kMonkClass = G(222); // bonus feats by a feature of type 18
inline const QUuid kDragonClass = G(223); // racial class (type 2): never offered
inline const QUuid kDisciplineSeer = G(225);
inline const QUuid kDisciplineShaper = G(226);

inline const QUuid kFeatPowerAttack = G(230); // shipped
inline const QUuid kFeatCleave = G(231); // shipped, needs Power Attack and Str 13
inline const QUuid kFeatHedge = G(232); // the user's, needs Knowledge (Arcana) 4
inline const QUuid kReqCleaveFeat = G(240);
inline const QUuid kReqCleaveStr = G(241);
inline const QUuid kReqHedgeSkill = G(242);

inline const QUuid kFeatureSneak = G(250); // "Sneak Attack +%dd6"
inline const QUuid kFeatureOdd = G(251); // "Odd %s of %d%%"
inline const QUuid kFeatureFlurry = G(252); // type 18, the monk's
inline const QUuid kQualityDarkvision = G(255);
inline const QUuid kAttackBreath = G(256);
inline const QUuid kSpellSleep = G(257);
inline const QUuid kSchoolIllusion = G(258);

QString Sql();

} // namespace sf
