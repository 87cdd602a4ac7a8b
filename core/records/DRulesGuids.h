/*
 * Declares, grouped by kind, the exported GUID constants that rules rows are compared against to
 * pick out particular sets, classes, feats, skills, features, items and attacks. Each is an extern
 * const whose single definition is shared by every user of the library. Because they are
 * namespace-scope objects of another translation unit, another global's initializer should not
 * read them, since the language leaves the order between the two open. kRingWizardry is declared
 * with four elements (indices 0 to 3), so any value used to index it must be checked against that
 * bound first.
 */
#pragma once

#include "core/core_export.h"
#include <QUuid>

// The rules records the program recognises by identity. The values are the keys of those
// rows in the shipped rules database; a record with another GUID is not recognised.

// Source sets
extern VALTOR_CORE_EXPORT const QUuid kSetCore;
// These are two distinct source-set keys. QUuid equality compares all 128 bits, so a row belongs
// to one of these sets only when its set GUID equals the constant exactly.
extern VALTOR_CORE_EXPORT const QUuid kSetUser;
// Classes
extern VALTOR_CORE_EXPORT const QUuid kClassBarbarian;
extern VALTOR_CORE_EXPORT const QUuid kClassBard;
extern VALTOR_CORE_EXPORT const QUuid kClassCleric;
extern VALTOR_CORE_EXPORT const QUuid kClassDruid;
extern VALTOR_CORE_EXPORT const QUuid kClassMonk;
extern VALTOR_CORE_EXPORT const QUuid kClassPaladin;
extern VALTOR_CORE_EXPORT const QUuid kClassRanger;
extern VALTOR_CORE_EXPORT const QUuid kClassRogue;
extern VALTOR_CORE_EXPORT const QUuid kClassSorcerer;
extern VALTOR_CORE_EXPORT const QUuid kClassWizard;
extern VALTOR_CORE_EXPORT const QUuid kClassCommoner;
extern VALTOR_CORE_EXPORT const QUuid kClassPsion;
extern VALTOR_CORE_EXPORT const QUuid kClassArcaneArcher;
extern VALTOR_CORE_EXPORT const QUuid kClassBlackguard;
extern VALTOR_CORE_EXPORT const QUuid kClassLoremaster;
// Racial classes of creature types
extern VALTOR_CORE_EXPORT const QUuid kAbberation;
// kHumanoid, kHumanoidFortitude and kHumanoidWill are three separate keys, as are kCreatureAnimal
// and kCreatureAnimalWill. A test against one of them matches only that one.
extern VALTOR_CORE_EXPORT const QUuid kHumanoid;
extern VALTOR_CORE_EXPORT const QUuid kCreatureAnimal;
extern VALTOR_CORE_EXPORT const QUuid kCreatureAnimalWill;
extern VALTOR_CORE_EXPORT const QUuid kCreatureDragon;
extern VALTOR_CORE_EXPORT const QUuid kCreatureMagicalBeast;
extern VALTOR_CORE_EXPORT const QUuid kCreatureMonstrousHumanoid;
extern VALTOR_CORE_EXPORT const QUuid kCreatureOutsider;
extern VALTOR_CORE_EXPORT const QUuid kHumanoidFortitude;
extern VALTOR_CORE_EXPORT const QUuid kHumanoidWill;
extern VALTOR_CORE_EXPORT const QUuid kCreatureGiant;
// Deities and domains
extern VALTOR_CORE_EXPORT const QUuid kNoDevotionGod;
extern VALTOR_CORE_EXPORT const QUuid kDomainWar;
// Feats
extern VALTOR_CORE_EXPORT const QUuid kFeatAmbidexterity;
extern VALTOR_CORE_EXPORT const QUuid kFeatArmorProfLight;
extern VALTOR_CORE_EXPORT const QUuid kFeatArmorProfMedium;
extern VALTOR_CORE_EXPORT const QUuid kFeatArmorProfHeavy;
extern VALTOR_CORE_EXPORT const QUuid kFeatExoticWeaponProf;
extern VALTOR_CORE_EXPORT const QUuid kFeatFarShot;
extern VALTOR_CORE_EXPORT const QUuid kFeatGreaterWeaponFocus;
extern VALTOR_CORE_EXPORT const QUuid kFeatGreaterWeaponSpecialization;
extern VALTOR_CORE_EXPORT const QUuid kFeatImprovedCritical;
extern VALTOR_CORE_EXPORT const QUuid kFeatImprovedNaturalAttack;
extern VALTOR_CORE_EXPORT const QUuid kFeatImprovedTwoWeaponFighting;
extern VALTOR_CORE_EXPORT const QUuid kFeatMartialWeaponProf;
extern VALTOR_CORE_EXPORT const QUuid kFeatMonkeyGrip;
extern VALTOR_CORE_EXPORT const QUuid kFeatShieldProf;
extern VALTOR_CORE_EXPORT const QUuid kFeatSimpleWeaponProf;
extern VALTOR_CORE_EXPORT const QUuid kFeatSkillFocus;
extern VALTOR_CORE_EXPORT const QUuid kFeatSpellCastingProdigy;
extern VALTOR_CORE_EXPORT const QUuid kFeatSpellFocus;
extern VALTOR_CORE_EXPORT const QUuid kFeatTwoWeaponFighting;
extern VALTOR_CORE_EXPORT const QUuid kFeatWeaponFinesse;
extern VALTOR_CORE_EXPORT const QUuid kFeatWeaponFocus;
extern VALTOR_CORE_EXPORT const QUuid kFeatWeaponSpecialization;
extern VALTOR_CORE_EXPORT const QUuid kFeatMultiAttack;
extern VALTOR_CORE_EXPORT const QUuid kFeatMultidexterity;
extern VALTOR_CORE_EXPORT const QUuid kFeatMultiWeaponFighting;
extern VALTOR_CORE_EXPORT const QUuid kFeatGreaterPsionicFocus;
extern VALTOR_CORE_EXPORT const QUuid kFeatPsionicBody;
extern VALTOR_CORE_EXPORT const QUuid kFeatPsionicFocus;
extern VALTOR_CORE_EXPORT const QUuid kFeatInnerStrength;
extern VALTOR_CORE_EXPORT const QUuid kFeatMetacreative;
extern VALTOR_CORE_EXPORT const QUuid kFeatTriggerPower;
extern VALTOR_CORE_EXPORT const QUuid kFeatAdditionalItemSpace;
extern VALTOR_CORE_EXPORT const QUuid kFeatArmorSkin;
extern VALTOR_CORE_EXPORT const QUuid kFeatAutomaticQuickenSpell;
extern VALTOR_CORE_EXPORT const QUuid kFeatAutomaticSilentSpell;
extern VALTOR_CORE_EXPORT const QUuid kFeatAutomaticStillSpell;
extern VALTOR_CORE_EXPORT const QUuid kFeatDevastatingCritical;
extern VALTOR_CORE_EXPORT const QUuid kFeatEfficientItemCreation;
extern VALTOR_CORE_EXPORT const QUuid kFeatEpicProwess;
extern VALTOR_CORE_EXPORT const QUuid kFeatEpicSkillFocus;
extern VALTOR_CORE_EXPORT const QUuid kFeatEpicSpeed;
extern VALTOR_CORE_EXPORT const QUuid kFeatEpicSpellCastingArcane;
extern VALTOR_CORE_EXPORT const QUuid kFeatEpicSpellCastingNature;
extern VALTOR_CORE_EXPORT const QUuid kFeatEpicSpellCastingReligion;
extern VALTOR_CORE_EXPORT const QUuid kFeatEpicSpellFocus;
extern VALTOR_CORE_EXPORT const QUuid kFeatEpicWeaponFocus;
extern VALTOR_CORE_EXPORT const QUuid kFeatEpicWeaponSpecialization;
extern VALTOR_CORE_EXPORT const QUuid kFeatExtendedLifeSpan;
// The _INT and _CHA familiar-spell feats are two keys, so a test against one does not match the
// other.
extern VALTOR_CORE_EXPORT const QUuid kFeatFamiliarSpell_INT;
extern VALTOR_CORE_EXPORT const QUuid kFeatFamiliarSpell_CHA;
extern VALTOR_CORE_EXPORT const QUuid kFeatIgnoreMaterialComponents;
extern VALTOR_CORE_EXPORT const QUuid kFeatImprovedSpellCapacity;
extern VALTOR_CORE_EXPORT const QUuid kFeatImprovedSpellResistance;
extern VALTOR_CORE_EXPORT const QUuid kFeatImprovedSneakAttack;
extern VALTOR_CORE_EXPORT const QUuid kFeatInstantReload;
extern VALTOR_CORE_EXPORT const QUuid kFeatKeenStrike;
extern VALTOR_CORE_EXPORT const QUuid kFeatOverwhelmingCritical;
// The plain, improved, greater and perfect forms of two-weapon and multi-weapon fighting each have
// their own key, spread through this list rather than kept together.
extern VALTOR_CORE_EXPORT const QUuid kFeatPerfectMultiWeaponFighting;
extern VALTOR_CORE_EXPORT const QUuid kFeatPerfectTwoWeaponFighting;
extern VALTOR_CORE_EXPORT const QUuid kFeatPolyglot;
extern VALTOR_CORE_EXPORT const QUuid kFeatTenaciousMagic;
extern VALTOR_CORE_EXPORT const QUuid kFeatEschewMaterials;
extern VALTOR_CORE_EXPORT const QUuid kFeatGreaterMultiWeaponFighting;
extern VALTOR_CORE_EXPORT const QUuid kFeatGreaterSpellFocus;
extern VALTOR_CORE_EXPORT const QUuid kFeatGreaterTwoWeaponFighting;
extern VALTOR_CORE_EXPORT const QUuid kFeatImprovedMultiAttack;
extern VALTOR_CORE_EXPORT const QUuid kFeatImprovedMultiWeaponFighting;
extern VALTOR_CORE_EXPORT const QUuid kFeatRapidReload;
extern VALTOR_CORE_EXPORT const QUuid kFeatCosmopolitan;
extern VALTOR_CORE_EXPORT const QUuid kFeatEducation;
extern VALTOR_CORE_EXPORT const QUuid kFeatJackOfAllTrades;
// Skills
extern VALTOR_CORE_EXPORT const QUuid kSkillCraft;
extern VALTOR_CORE_EXPORT const QUuid kSkillJump;
extern VALTOR_CORE_EXPORT const QUuid kSkillKnowledge;
extern VALTOR_CORE_EXPORT const QUuid kSkillLiteracy;
extern VALTOR_CORE_EXPORT const QUuid kSkillSpeakLanguage;
// Class features
extern VALTOR_CORE_EXPORT const QUuid kFeatureBardWeaponProf;
extern VALTOR_CORE_EXPORT const QUuid kFeatureBonusCasterLevel;
extern VALTOR_CORE_EXPORT const QUuid kFeatureCommonerWeaponProf;
extern VALTOR_CORE_EXPORT const QUuid kFeatureDoNotAdvance;
extern VALTOR_CORE_EXPORT const QUuid kFeatureExoticFocus;
extern VALTOR_CORE_EXPORT const QUuid kFeatureExoticSpecialization;
extern VALTOR_CORE_EXPORT const QUuid kFeatureFavoredEnemy;
extern VALTOR_CORE_EXPORT const QUuid kFeatureFavoredEnemies;
extern VALTOR_CORE_EXPORT const QUuid kFeatureRacialWeaponProf;
extern VALTOR_CORE_EXPORT const QUuid kFeatureSpellbooks;
extern VALTOR_CORE_EXPORT const QUuid kFeatureStrengthBonusToAC;
// Each ability has its own bonus-to-AC feature key, so each of these five matches only its own
// row.
extern VALTOR_CORE_EXPORT const QUuid kFeatureConstitutionBonusToAC;
extern VALTOR_CORE_EXPORT const QUuid kFeatureIntelligenceBonusToAC;
extern VALTOR_CORE_EXPORT const QUuid kFeatureWisdomBonusToAC;
extern VALTOR_CORE_EXPORT const QUuid kFeatureCharismaBonusToAC;
// The cleric's bar on spells of an alignment opposed to his or his deity's.
extern VALTOR_CORE_EXPORT const QUuid kFeatureAlignedSpells;
// Weapons
extern VALTOR_CORE_EXPORT const QUuid kWeaponBastardSword;
extern VALTOR_CORE_EXPORT const QUuid kWeaponDwarvenWaraxe;
extern VALTOR_CORE_EXPORT const QUuid kWeaponDwarvenUrgrosh;
extern VALTOR_CORE_EXPORT const QUuid kWeaponUnarmed;
extern VALTOR_CORE_EXPORT const QUuid kWeaponRapier;
extern VALTOR_CORE_EXPORT const QUuid kWeaponSpikedChain;
extern VALTOR_CORE_EXPORT const QUuid kWeaponWhip;
extern VALTOR_CORE_EXPORT const QUuid kWeaponSling;
// The slaying arrow and the greater slaying arrow are distinct keys, as are the lesser and greater
// bracers below.
extern VALTOR_CORE_EXPORT const QUuid kSpecificWeaponSlayingArrow;
extern VALTOR_CORE_EXPORT const QUuid kSpecificWeaponSlayingArrowGreater;
// Shields: the buckler leaves its hand free for a weapon held in two.
extern VALTOR_CORE_EXPORT const QUuid kShieldBuckler;
// Languages
extern VALTOR_CORE_EXPORT const QUuid kLanguageAbyssal;
extern VALTOR_CORE_EXPORT const QUuid kLanguageCelestial;
extern VALTOR_CORE_EXPORT const QUuid kLanguageCommon;
extern VALTOR_CORE_EXPORT const QUuid kLanguageDraconic;
extern VALTOR_CORE_EXPORT const QUuid kLanguageInfernal;
// Spell schools
extern VALTOR_CORE_EXPORT const QUuid kSchoolUniversal;
extern VALTOR_CORE_EXPORT const QUuid kSchoolIllusion;
extern VALTOR_CORE_EXPORT const QUuid kPsionicAttackMode;
extern VALTOR_CORE_EXPORT const QUuid kPsionicDefenseMode;
// Racial special attacks and qualities
extern VALTOR_CORE_EXPORT const QUuid kRaceSpecialAttackSuperiorTwoWeaponFighting_Ex;
extern VALTOR_CORE_EXPORT const QUuid kRaceSpecialAttackPsionics_Sp;
extern VALTOR_CORE_EXPORT const QUuid kSpecialQualityDR;
// A race's spell-like abilities, and those it has only with a Charisma of at least its number.
extern VALTOR_CORE_EXPORT const QUuid kRaceSpecialAttackSpellLike;
extern VALTOR_CORE_EXPORT const QUuid kRaceSpecialAttackSpellLikeByCharisma;
// Spell resistance of its number plus the character's class levels; bonus power points a day.
extern VALTOR_CORE_EXPORT const QUuid kSpecialQualitySpellResistanceByLevel;
extern VALTOR_CORE_EXPORT const QUuid kSpecialQualityBonusPowerPoints;
// Special materials
extern VALTOR_CORE_EXPORT const QUuid kMaterialColdIron;
extern VALTOR_CORE_EXPORT const QUuid kMaterialDragonhide;
extern VALTOR_CORE_EXPORT const QUuid kMaterialAlchemicalSilver;
// Rings and wondrous items
extern VALTOR_CORE_EXPORT const QUuid kRingWizardry[4];
// kRingWizardry above has a declared bound of four, so std::size gives 4 for it.
extern VALTOR_CORE_EXPORT const QUuid kWondrousBracersOfArcheryLesser;
extern VALTOR_CORE_EXPORT const QUuid kWondrousBracersOfArcheryGreater;
// The array has six keys with indices 0 to 5, and any value used to index it must be checked
// against that bound first.
extern VALTOR_CORE_EXPORT const QUuid kWondrousAmuletOfMightyFists[6];
// Natural attacks
extern VALTOR_CORE_EXPORT const QUuid kRaceAttackClaw;
extern VALTOR_CORE_EXPORT const QUuid kRaceAttackSlam;
