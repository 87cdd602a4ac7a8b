#pragma once

#include <QUuid>

// The rules records the program recognises by identity. The values are the keys of those
// rows in the shipped rules database; a record with another GUID is not recognised.

// Source sets
extern const QUuid kSetCore;
extern const QUuid kSetUser;
// Classes
extern const QUuid kClassBarbarian;
extern const QUuid kClassBard;
extern const QUuid kClassCleric;
extern const QUuid kClassDruid;
extern const QUuid kClassMonk;
extern const QUuid kClassPaladin;
extern const QUuid kClassRanger;
extern const QUuid kClassRogue;
extern const QUuid kClassSorcerer;
extern const QUuid kClassWizard;
extern const QUuid kClassCommoner;
extern const QUuid kClassPsion;
extern const QUuid kClassArcaneArcher;
extern const QUuid kClassBlackguard;
extern const QUuid kClassLoremaster;
// Racial classes of creature types
extern const QUuid kAbberation;
extern const QUuid kHumanoid;
// Deities and domains
extern const QUuid kNoDevotionGod;
extern const QUuid kDomainWar;
// Feats
extern const QUuid kFeatAmbidexterity;
extern const QUuid kFeatArmorProfLight;
extern const QUuid kFeatArmorProfMedium;
extern const QUuid kFeatArmorProfHeavy;
extern const QUuid kFeatExoticWeaponProf;
extern const QUuid kFeatFarShot;
extern const QUuid kFeatGreaterWeaponFocus;
extern const QUuid kFeatGreaterWeaponSpecialization;
extern const QUuid kFeatImprovedCritical;
extern const QUuid kFeatImprovedTwoWeaponFighting;
extern const QUuid kFeatMartialWeaponProf;
extern const QUuid kFeatMonkeyGrip;
extern const QUuid kFeatShieldProf;
extern const QUuid kFeatSimpleWeaponProf;
extern const QUuid kFeatSkillFocus;
extern const QUuid kFeatSpellCastingProdigy;
extern const QUuid kFeatSpellFocus;
extern const QUuid kFeatTwoWeaponFighting;
extern const QUuid kFeatWeaponFinesse;
extern const QUuid kFeatWeaponFocus;
extern const QUuid kFeatWeaponSpecialization;
extern const QUuid kFeatMultiAttack;
extern const QUuid kFeatMultidexterity;
extern const QUuid kFeatMultiWeaponFighting;
extern const QUuid kFeatGreaterPsionicFocus;
extern const QUuid kFeatPsionicBody;
extern const QUuid kFeatPsionicFocus;
extern const QUuid kFeatInnerStrength;
extern const QUuid kFeatMetacreative;
extern const QUuid kFeatTriggerPower;
extern const QUuid kFeatAdditionalItemSpace;
extern const QUuid kFeatArmorSkin;
extern const QUuid kFeatAutomaticQuickenSpell;
extern const QUuid kFeatAutomaticSilentSpell;
extern const QUuid kFeatAutomaticStillSpell;
extern const QUuid kFeatDevastatingCritical;
extern const QUuid kFeatEfficientItemCreation;
extern const QUuid kFeatEpicProwess;
extern const QUuid kFeatEpicSkillFocus;
extern const QUuid kFeatEpicSpeed;
extern const QUuid kFeatEpicSpellCastingArcane;
extern const QUuid kFeatEpicSpellCastingNature;
extern const QUuid kFeatEpicSpellCastingReligion;
extern const QUuid kFeatEpicSpellFocus;
extern const QUuid kFeatEpicWeaponFocus;
extern const QUuid kFeatEpicWeaponSpecialization;
extern const QUuid kFeatExtendedLifeSpan;
extern const QUuid kFeatFamiliarSpell_INT;
extern const QUuid kFeatFamiliarSpell_CHA;
extern const QUuid kFeatIgnoreMaterialComponents;
extern const QUuid kFeatImprovedSpellCapacity;
extern const QUuid kFeatImprovedSpellResistance;
extern const QUuid kFeatImprovedSneakAttack;
extern const QUuid kFeatInstantReload;
extern const QUuid kFeatKeenStrike;
extern const QUuid kFeatOverwhelmingCritical;
extern const QUuid kFeatPerfectMultiWeaponFighting;
extern const QUuid kFeatPerfectTwoWeaponFighting;
extern const QUuid kFeatPolyglot;
extern const QUuid kFeatTenaciousMagic;
extern const QUuid kFeatEschewMaterials;
extern const QUuid kFeatGreaterMultiWeaponFighting;
extern const QUuid kFeatGreaterSpellFocus;
extern const QUuid kFeatGreaterTwoWeaponFighting;
extern const QUuid kFeatImprovedMultiAttack;
extern const QUuid kFeatImprovedMultiWeaponFighting;
extern const QUuid kFeatRapidReload;
extern const QUuid kFeatCosmopolitan;
extern const QUuid kFeatEducation;
extern const QUuid kFeatJackOfAllTrades;
// Skills
extern const QUuid kSkillCraft;
extern const QUuid kSkillJump;
extern const QUuid kSkillKnowledge;
extern const QUuid kSkillLiteracy;
extern const QUuid kSkillSpeakLanguage;
// Class features
extern const QUuid kFeatureBardWeaponProf;
extern const QUuid kFeatureBonusCasterLevel;
extern const QUuid kFeatureCommonerWeaponProf;
extern const QUuid kFeatureDoNotAdvance;
extern const QUuid kFeatureExoticFocus;
extern const QUuid kFeatureExoticSpecialization;
extern const QUuid kFeatureFavoredEnemy;
extern const QUuid kFeatureFavoredEnemies;
extern const QUuid kFeatureRacialWeaponProf;
extern const QUuid kFeatureSpellbooks;
extern const QUuid kFeatureStrengthBonusToAC;
extern const QUuid kFeatureConstitutionBonusToAC;
extern const QUuid kFeatureIntelligenceBonusToAC;
extern const QUuid kFeatureWisdomBonusToAC;
extern const QUuid kFeatureCharismaBonusToAC;
// Weapons
extern const QUuid kWeaponBastardSword;
extern const QUuid kWeaponDwarvenWaraxe;
extern const QUuid kWeaponDwarvenUrgrosh;
extern const QUuid kWeaponUnarmed;
extern const QUuid kWeaponRapier;
extern const QUuid kWeaponSpikedChain;
extern const QUuid kWeaponWhip;
extern const QUuid kSpecificWeaponSlayingArrow;
extern const QUuid kSpecificWeaponSlayingArrowGreater;
// Languages
extern const QUuid kLanguageAbyssal;
extern const QUuid kLanguageCelestial;
extern const QUuid kLanguageCommon;
extern const QUuid kLanguageDraconic;
extern const QUuid kLanguageInfernal;
// Spell schools
extern const QUuid kSchoolUniversal;
extern const QUuid kPsionicAttackMode;
extern const QUuid kPsionicDefenseMode;
// Racial special attacks and qualities
extern const QUuid kRaceSpecialAttackSuperiorTwoWeaponFighting_Ex;
extern const QUuid kRaceSpecialAttackPsionics_Sp;
extern const QUuid kSpecialQualityDR;
// Special materials
extern const QUuid kMaterialColdIron;
extern const QUuid kMaterialDragonhide;
extern const QUuid kMaterialAlchemicalSilver;
// Rings and wondrous items
extern const QUuid kRingWizardry[4];
extern const QUuid kWondrousBracersOfArcheryLesser;
extern const QUuid kWondrousBracersOfArcheryGreater;
extern const QUuid kWondrousAmuletOfMightyFists[6];
