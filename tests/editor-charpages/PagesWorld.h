#pragma once

#include "tests/editor-character/EditorWorld.h"
#include "tests/common/WidgetTexts.h"

#include <QStringList>
#include <QUuid>

class DCharacter;
class QTreeWidget;
class QTreeWidgetItem;
class UIListViewGuidItem;

// The character editor's world with the feats, templates, skills and languages these pages
// offer, and small helpers of the page tests.
namespace pages {

using namespace world;

// Feats.
inline const QUuid kToughness = W(700);
inline const QUuid kSkillFocus = W(701);
inline const QUuid kEpicToughness = W(702);
inline const QUuid kPowerAttack = W(703);
// Skills: Climb and Jump are the fighter's class skills, Hide is cross-class for everyone,
// Craft has two sub-skills.
inline const QUuid kHide = W(720);
inline const QUuid kCraft = W(721);
inline const QUuid kCraftAlchemy = W(722);
inline const QUuid kCraftBows = W(723);
// A class that lets its members pick two class skills.
inline const QUuid kExpert = W(730);
// Languages.
inline const QUuid kCommon = W(800);
inline const QUuid kDwarven = W(801);
inline const QUuid kElven = W(802);
inline const QUuid kGiant = W(803);
// A secret language its class alone teaches.
inline const QUuid kSecretLanguage = W(804);
// Templates: Skyborn and Gloomtouched ask for nothing, Wizardmarked (the user's) for a wizard level.
inline const QUuid kSkyborn = W(900);
inline const QUuid kGloomtouched = W(901);
inline const QUuid kWizardmarked = W(902);

// Starts the world and adds the rows; the database is opened again so every map sees them.
bool Start(QString* why);

// A human fighter of the level with the given normal feat points and skill points to spend.
DCharacter* Fighter(int level, int featPoints = 0, int skillPoints = 0);

// As a click does it: the row current and selected.
void Choose(QTreeWidget* list, QTreeWidgetItem* row);
// The top-level row carrying the GUID (UIListViewGuidItem rows).
UIListViewGuidItem* GuidRow(QTreeWidget* list, const QUuid& guid);

} // namespace pages
