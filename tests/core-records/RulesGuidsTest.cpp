/*
 * Checks every GUID constant of DRulesGuids.h against fixed text. kFixedGuids pairs each
 * constant's name with a reference to the constant and its expected text. One test compares each
 * value with its text. A second reads the header itself from VALTOR_TEST_SOURCE and requires the
 * table and the header to name the same constants, with no GUID used twice. A third walks the
 * amulet array up to its null end.
 */
#include "core/records/DRulesGuids.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QUuid>

#include <gtest/gtest.h>

#include <set>

namespace rules_guids_test {

namespace {

// One row of kFixedGuids: a constant's name, the constant itself and its expected text.
struct FixedGuid
{
    // The name as written in the header, with [i] for an array element, so that it can be matched
    // against the names DeclaredConstants builds.
    const char* name;
    // Held as a reference rather than a copy, so each check sees the constant as it is while the
    // test runs, not a value taken during static initialization.
    const QUuid& value;
    // Expected text in upper case with braces; the text comparison ignores case because QUuid
    // prints lower case.
    const char* text;
};

// Every constant with the GUID text of the shipped rules database; documents store these.
const FixedGuid kFixedGuids[] = {
    {"kSetCore", kSetCore, "{DD525952-4CD0-40F7-8A23-922AE7F297CB}"},
    {"kSetUser", kSetUser, "{ECF081C0-069D-4899-AAE9-9B5A241C64C6}"},
    {"kClassBarbarian", kClassBarbarian, "{BB5836F4-5ACE-4886-8FC7-2FC12DA105A0}"},
    {"kClassBard", kClassBard, "{C5CFC8E8-2BA1-490F-AEDB-8142D07B8D22}"},
    {"kClassCleric", kClassCleric, "{2F44209F-DA52-4037-83BB-7DDFD24D4CE1}"},
    {"kClassDruid", kClassDruid, "{FBAC04C7-057E-4E2C-AF8F-EC73605904A8}"},
    {"kClassMonk", kClassMonk, "{AEF68B92-24C2-4C29-A201-C916A7E2024E}"},
    {"kClassPaladin", kClassPaladin, "{369261F4-1D0C-473F-B053-59D862213469}"},
    {"kClassRanger", kClassRanger, "{E1B6DCA8-1F86-4FA7-931F-A6EA20709364}"},
    {"kClassRogue", kClassRogue, "{D6BD23C8-0DC0-4510-91C4-4A4F7126F083}"},
    {"kClassSorcerer", kClassSorcerer, "{46FBFE80-C7CE-4BEA-B211-CE668C73ED38}"},
    {"kClassWizard", kClassWizard, "{DC103390-3378-411F-9A3A-CAB0CFD00B68}"},
    {"kClassCommoner", kClassCommoner, "{7A37CA07-6B99-4401-A6DC-4CCD457B59AD}"},
    {"kClassPsion", kClassPsion, "{684EB0ED-0ECB-4668-8170-5D2E93ACC4AD}"},
    {"kClassArcaneArcher", kClassArcaneArcher, "{07C8B6F1-8394-4B4A-AB08-0AB2313D88E9}"},
    {"kClassBlackguard", kClassBlackguard, "{5B843E97-F701-44F4-92F9-CCAB92220BBA}"},
    {"kClassLoremaster", kClassLoremaster, "{B2DD6C2B-0750-43FB-8BF1-D349A570E8DF}"},
    {"kAbberation", kAbberation, "{22CAEBD6-5489-4909-9F0C-97B46DF0AEA6}"},
    {"kHumanoid", kHumanoid, "{98A55D06-667B-4897-9F3B-E643FBE82CAD}"},
    {"kCreatureAnimal", kCreatureAnimal, "{F348873D-4691-5216-903D-EADC895A0871}"},
    {"kCreatureAnimalWill", kCreatureAnimalWill, "{BF23F429-57F2-57FA-B480-662FE3226862}"},
    {"kCreatureDragon", kCreatureDragon, "{EB2032C5-059C-53D4-B7B7-7F83E2DBDE0B}"},
    {"kCreatureMagicalBeast", kCreatureMagicalBeast, "{B05B009C-0B0E-533A-B9C1-609A8482B3BC}"},
    {"kCreatureMonstrousHumanoid", kCreatureMonstrousHumanoid, "{0DBF7DFB-2E48-5467-BF26-F438723BF6D7}"},
    {"kCreatureOutsider", kCreatureOutsider, "{07201D1D-5523-5A39-AAB5-5DD389E069FD}"},
    {"kHumanoidFortitude", kHumanoidFortitude, "{4F68516E-2052-5EE0-B5C3-DC7EB8B6AB38}"},
    {"kHumanoidWill", kHumanoidWill, "{1BFF2169-C568-51F6-96A6-2D8DEA0A8E4A}"},
    {"kCreatureGiant", kCreatureGiant, "{642BBE7E-E31F-5B0D-8767-6801632AC670}"},
    {"kNoDevotionGod", kNoDevotionGod, "{18E7A571-28C3-486F-83D0-9ADDD438C272}"},
    {"kDomainWar", kDomainWar, "{8D975011-FE51-42E4-A32E-DD1CDBB8B687}"},
    {"kFeatAmbidexterity", kFeatAmbidexterity, "{F7340B7E-99FB-43F5-B179-F4F24A6AC1C3}"},
    {"kFeatArmorProfLight", kFeatArmorProfLight, "{E581206B-AD49-46A2-8018-784314A1248A}"},
    {"kFeatArmorProfMedium", kFeatArmorProfMedium, "{6B1FCE75-3D26-429F-81F1-80833960C32D}"},
    {"kFeatArmorProfHeavy", kFeatArmorProfHeavy, "{044A50A4-4204-4312-92B9-7E212BAADC28}"},
    {"kFeatExoticWeaponProf", kFeatExoticWeaponProf, "{BF016F1C-A08B-4980-9B0C-0A6407AFD18F}"},
    {"kFeatFarShot", kFeatFarShot, "{FAB50AE8-84BA-42D3-8048-D08144845E55}"},
    {"kFeatGreaterWeaponFocus", kFeatGreaterWeaponFocus, "{7472452D-A9EE-4E7B-B7FD-68B607F00685}"},
    {"kFeatGreaterWeaponSpecialization", kFeatGreaterWeaponSpecialization, "{92BA01AE-F769-4B08-A3CA-994BF54BF98B}"},
    {"kFeatImprovedCritical", kFeatImprovedCritical, "{AB454B65-2A0E-492A-9794-DD168A22CDBE}"},
    {"kFeatImprovedNaturalAttack", kFeatImprovedNaturalAttack, "{801E2D1E-844C-58B2-A038-35D2BFE39779}"},
    {"kFeatImprovedTwoWeaponFighting", kFeatImprovedTwoWeaponFighting, "{787EC485-5504-490A-BBD5-60A2E1A14B77}"},
    {"kFeatMartialWeaponProf", kFeatMartialWeaponProf, "{09848A9A-458C-47C8-A419-B361F5540611}"},
    {"kFeatMonkeyGrip", kFeatMonkeyGrip, "{E721A958-9C3D-11D7-BE2F-A21E463EAD0C}"},
    {"kFeatShieldProf", kFeatShieldProf, "{A4D4790D-A6ED-4FEA-A88E-7BDD46052D99}"},
    {"kFeatSimpleWeaponProf", kFeatSimpleWeaponProf, "{96903E21-156F-4F3D-92F4-67DA5ED4EE0F}"},
    {"kFeatSkillFocus", kFeatSkillFocus, "{97ABBF44-222C-4F8D-8B7E-E1F64703806F}"},
    {"kFeatSpellCastingProdigy", kFeatSpellCastingProdigy, "{9DD1DA43-BACB-4CC3-9539-0618E94EB224}"},
    {"kFeatSpellFocus", kFeatSpellFocus, "{8580002B-F168-4E1F-ACC1-3A7747BF2821}"},
    {"kFeatTwoWeaponFighting", kFeatTwoWeaponFighting, "{D14EB75C-9E8F-4D88-8075-390D47BDF6B0}"},
    {"kFeatWeaponFinesse", kFeatWeaponFinesse, "{CAADBD12-FF01-48E1-A1D4-217D58312AD3}"},
    {"kFeatWeaponFocus", kFeatWeaponFocus, "{684F1421-B863-476A-A3F3-2871910BE259}"},
    {"kFeatWeaponSpecialization", kFeatWeaponSpecialization, "{0AEE3129-CDC2-493D-A184-1E58DCC7C490}"},
    {"kFeatMultiAttack", kFeatMultiAttack, "{FB29E4DF-9EB7-4925-ACBC-E70931232E27}"},
    {"kFeatMultidexterity", kFeatMultidexterity, "{F7545877-A413-42EF-951B-7B828E460A9F}"},
    {"kFeatMultiWeaponFighting", kFeatMultiWeaponFighting, "{47D95450-2E41-477D-88C3-B49CB60568F4}"},
    {"kFeatGreaterPsionicFocus", kFeatGreaterPsionicFocus, "{DD61B8DF-ECB9-4CBA-AC0D-34833BD69434}"},
    {"kFeatPsionicBody", kFeatPsionicBody, "{33820C67-6693-4A63-AA47-79F57436BAF0}"},
    {"kFeatPsionicFocus", kFeatPsionicFocus, "{A2F5B2D5-B1AA-48A2-A73F-D04F4D23F2B1}"},
    {"kFeatInnerStrength", kFeatInnerStrength, "{B8B13900-8B20-43D4-85D3-FA2193565629}"},
    {"kFeatMetacreative", kFeatMetacreative, "{B8CA7B8F-CDFD-4EEB-9192-C88AC7877C85}"},
    {"kFeatTriggerPower", kFeatTriggerPower, "{6B39E418-91F0-44CB-A0F3-6928338CE28F}"},
    {"kFeatAdditionalItemSpace", kFeatAdditionalItemSpace, "{208932AC-0613-4A7A-B382-C15A7690A814}"},
    {"kFeatArmorSkin", kFeatArmorSkin, "{6A8E8F3A-6C43-4CD1-BA15-FE1DF58E8B4E}"},
    {"kFeatAutomaticQuickenSpell", kFeatAutomaticQuickenSpell, "{3B8D7C8B-9DE0-4983-9428-4B3FEE246794}"},
    {"kFeatAutomaticSilentSpell", kFeatAutomaticSilentSpell, "{424FBDA7-3C70-48DF-8C32-C569F281E991}"},
    {"kFeatAutomaticStillSpell", kFeatAutomaticStillSpell, "{FA06B746-05FF-49C7-A2FF-96775B21DAD5}"},
    {"kFeatDevastatingCritical", kFeatDevastatingCritical, "{4AE13AED-0117-4C4D-AA91-F18757311FFA}"},
    {"kFeatEfficientItemCreation", kFeatEfficientItemCreation, "{501DEAC6-5202-4828-BEF5-097D23D5817F}"},
    {"kFeatEpicProwess", kFeatEpicProwess, "{7F6ACE5A-12B8-4623-8485-6555FF907F4C}"},
    {"kFeatEpicSkillFocus", kFeatEpicSkillFocus, "{C93F50EC-FFA4-49E5-A579-685E01B22842}"},
    {"kFeatEpicSpeed", kFeatEpicSpeed, "{7A441789-BB77-4B9E-9A07-10CD51997CBD}"},
    {"kFeatEpicSpellCastingArcane", kFeatEpicSpellCastingArcane, "{9ACCA81E-E2B9-464C-BF35-5C9A797C8BE2}"},
    {"kFeatEpicSpellCastingNature", kFeatEpicSpellCastingNature, "{2BCCBA06-9AFD-43AC-ACC5-4E2C7FCB7A90}"},
    {"kFeatEpicSpellCastingReligion", kFeatEpicSpellCastingReligion, "{9BB12FA3-1B23-4E1A-9CF2-2283671E369C}"},
    {"kFeatEpicSpellFocus", kFeatEpicSpellFocus, "{62EDBC3E-8B0E-4684-BCDF-E2178E81F696}"},
    {"kFeatEpicWeaponFocus", kFeatEpicWeaponFocus, "{60C193C4-7B87-410F-83FF-1807F85ED819}"},
    {"kFeatEpicWeaponSpecialization", kFeatEpicWeaponSpecialization, "{551480F3-AE0E-442E-8882-0318F411337D}"},
    {"kFeatExtendedLifeSpan", kFeatExtendedLifeSpan, "{FDF75590-DD7C-4456-8A51-9C63EDAEF85D}"},
    {"kFeatFamiliarSpell_INT", kFeatFamiliarSpell_INT, "{D0703030-2490-45D8-8F73-A6B0688116DB}"},
    {"kFeatFamiliarSpell_CHA", kFeatFamiliarSpell_CHA, "{A3D50891-B6C6-4820-A448-C6D1C47A6A18}"},
    {"kFeatIgnoreMaterialComponents", kFeatIgnoreMaterialComponents, "{7C97BAA8-2E65-4CB0-80D9-8DBF68FC8DAA}"},
    {"kFeatImprovedSpellCapacity", kFeatImprovedSpellCapacity, "{D5E652E2-EC87-4774-99DA-9F1E447DE27F}"},
    {"kFeatImprovedSpellResistance", kFeatImprovedSpellResistance, "{42F4A437-DFEA-472B-B2E2-BCFD3558F94B}"},
    {"kFeatImprovedSneakAttack", kFeatImprovedSneakAttack, "{9997B402-D420-4FA4-9AA6-59FAF3D4418E}"},
    {"kFeatInstantReload", kFeatInstantReload, "{F8E2405E-177B-4659-990E-56B24BA14993}"},
    {"kFeatKeenStrike", kFeatKeenStrike, "{2E9C7AF8-DCF5-4EC3-A4C6-35E663987B71}"},
    {"kFeatOverwhelmingCritical", kFeatOverwhelmingCritical, "{E0F671F7-131F-451B-AEA1-5EDACC3E1AE4}"},
    {"kFeatPerfectMultiWeaponFighting", kFeatPerfectMultiWeaponFighting, "{5C664890-62F8-4F47-84B6-A1110A7C4B28}"},
    {"kFeatPerfectTwoWeaponFighting", kFeatPerfectTwoWeaponFighting, "{CA978E30-A2A1-43C2-82EC-A99101D43D41}"},
    {"kFeatPolyglot", kFeatPolyglot, "{E5AD9F69-EC56-4C07-AE41-F00B1BF47F63}"},
    {"kFeatTenaciousMagic", kFeatTenaciousMagic, "{F0CFD7ED-940B-4465-A7FC-A51016DEE102}"},
    {"kFeatEschewMaterials", kFeatEschewMaterials, "{6FDEDBC1-EF51-4DC1-95AC-5B7BAA145FC2}"},
    {"kFeatGreaterMultiWeaponFighting", kFeatGreaterMultiWeaponFighting, "{DB50E0A3-B2B2-46DB-8906-B6725B1430EC}"},
    {"kFeatGreaterSpellFocus", kFeatGreaterSpellFocus, "{A11073B6-B97F-4C82-ADE2-0405DF2009B0}"},
    {"kFeatGreaterTwoWeaponFighting", kFeatGreaterTwoWeaponFighting, "{F8560596-9AEE-46A2-8957-C8548FD27FF3}"},
    {"kFeatImprovedMultiAttack", kFeatImprovedMultiAttack, "{B2EF1874-35AF-42BA-9E93-C15B72338189}"},
    {"kFeatImprovedMultiWeaponFighting", kFeatImprovedMultiWeaponFighting, "{2345732D-A8DF-4FC0-9E29-3EFE73CDFD78}"},
    {"kFeatRapidReload", kFeatRapidReload, "{E721A95E-9C3D-11D7-BE2F-A21E463EAD0C}"},
    {"kFeatCosmopolitan", kFeatCosmopolitan, "{67080A1B-4367-46F5-9C4B-9302CC5A6ADD}"},
    {"kFeatEducation", kFeatEducation, "{9B9111B5-9DE1-4DCF-B3A7-1010529BE827}"},
    {"kFeatJackOfAllTrades", kFeatJackOfAllTrades, "{C0A5B9BE-C205-4DEC-AA0E-CD7E6966FAD5}"},
    {"kSkillCraft", kSkillCraft, "{D4E72521-E417-4223-B5B9-9D3E6CB5E11C}"},
    {"kSkillJump", kSkillJump, "{ABFDFEAC-A579-4986-A3F9-C3F585587E73}"},
    {"kSkillKnowledge", kSkillKnowledge, "{D515ECE3-0A1F-43A8-9485-F43F9EBB1615}"},
    {"kSkillLiteracy", kSkillLiteracy, "{ECC06A6C-CE33-4842-BACC-B2F18A9713C3}"},
    {"kSkillSpeakLanguage", kSkillSpeakLanguage, "{2B86EDD4-618D-423D-9256-8DFBD3C7D88B}"},
    {"kFeatureBardWeaponProf", kFeatureBardWeaponProf, "{60B63C9A-0863-4A99-A018-11F1D4544615}"},
    {"kFeatureBonusCasterLevel", kFeatureBonusCasterLevel, "{98BA1581-0C7A-417A-9AEC-9D68CE8C1739}"},
    {"kFeatureCommonerWeaponProf", kFeatureCommonerWeaponProf, "{56788DCD-1B79-4515-91A2-6D55C37473B6}"},
    {"kFeatureDoNotAdvance", kFeatureDoNotAdvance, "{05CB47C0-CA49-4077-9044-7859B395F4C4}"},
    {"kFeatureExoticFocus", kFeatureExoticFocus, "{CE7FD8CC-27C7-4F04-9DC5-C9C514707355}"},
    {"kFeatureExoticSpecialization", kFeatureExoticSpecialization, "{7A2EB308-92D6-4132-B7A9-7B078E3F546B}"},
    {"kFeatureFavoredEnemy", kFeatureFavoredEnemy, "{AFCB9534-090A-4FEB-97F8-C871A37A269D}"},
    {"kFeatureFavoredEnemies", kFeatureFavoredEnemies, "{9FD40D27-F9F1-4739-972E-3222BE70CB8A}"},
    {"kFeatureRacialWeaponProf", kFeatureRacialWeaponProf, "{50EA18E2-A1DF-4A70-AD51-A4691E51AF16}"},
    {"kFeatureSpellbooks", kFeatureSpellbooks, "{7B435CAE-9207-467F-B814-1F3730AE214B}"},
    {"kFeatureStrengthBonusToAC", kFeatureStrengthBonusToAC, "{A91630A7-49FE-4F83-B2B4-9653CF7794B9}"},
    {"kFeatureConstitutionBonusToAC", kFeatureConstitutionBonusToAC, "{02809CD7-4E8B-434D-BE71-08A38C1314F8}"},
    {"kFeatureIntelligenceBonusToAC", kFeatureIntelligenceBonusToAC, "{792AFD31-1156-4767-BAA0-FD4AE8432BC9}"},
    {"kFeatureWisdomBonusToAC", kFeatureWisdomBonusToAC, "{3015AF5A-CBD5-4CB5-900C-2698D7AD331C}"},
    {"kFeatureCharismaBonusToAC", kFeatureCharismaBonusToAC, "{3085F55A-A320-4C70-8C33-1019207B7EC9}"},
    {"kFeatureAlignedSpells", kFeatureAlignedSpells, "{F54989F0-61DA-5F9D-9AF3-B727FB8B7981}"},
    {"kWeaponBastardSword", kWeaponBastardSword, "{974869FE-44B9-4EE4-B8A9-3B65007C4A3F}"},
    {"kWeaponDwarvenWaraxe", kWeaponDwarvenWaraxe, "{91B4C62B-A1C3-4C6A-8461-9B60BE0E6BE3}"},
    {"kWeaponDwarvenUrgrosh", kWeaponDwarvenUrgrosh, "{671FD3B9-3DE4-4B11-B3CD-06519D9FE052}"},
    {"kWeaponUnarmed", kWeaponUnarmed, "{C1A1E4F7-8D20-4CF7-A9A9-4D9DA567A6AF}"},
    {"kWeaponRapier", kWeaponRapier, "{D68A9C21-C5C1-4620-B2B0-9CD33AD415CA}"},
    {"kWeaponSpikedChain", kWeaponSpikedChain, "{0EF77A23-387A-428F-82BE-80D6AF96BAA2}"},
    {"kWeaponWhip", kWeaponWhip, "{8C5A04FA-DCAC-4A95-99AD-0BC655A6C295}"},
    {"kWeaponSling", kWeaponSling, "{B77248E8-3F15-5D2D-BBD1-0A6595459322}"},
    {"kSpecificWeaponSlayingArrow", kSpecificWeaponSlayingArrow, "{CCE80EED-CB40-425D-B476-569ACEE161A8}"},
    {"kSpecificWeaponSlayingArrowGreater", kSpecificWeaponSlayingArrowGreater, "{CCF148B2-0866-48D5-ABE4-FC75D0B66AC6}"},
    {"kShieldBuckler", kShieldBuckler, "{6AA97226-8DB1-50A7-82B1-0C53F1A21C76}"},
    {"kLanguageAbyssal", kLanguageAbyssal, "{9AC2B3F2-E101-48F3-A1A4-98FEF94D61E4}"},
    {"kLanguageCelestial", kLanguageCelestial, "{1D32D556-BE0A-41D3-B80C-B56028E1E6A5}"},
    {"kLanguageCommon", kLanguageCommon, "{E3628EF2-A099-49F1-BB56-B996F64B04E9}"},
    {"kLanguageDraconic", kLanguageDraconic, "{E3C1D5C5-E5B0-4D76-A795-BCD369106834}"},
    {"kLanguageInfernal", kLanguageInfernal, "{0E2BDB92-4EB6-427A-A763-53606D6D88FD}"},
    {"kSchoolUniversal", kSchoolUniversal, "{F54D8591-441E-4DD0-85F9-C326FFE1E1BB}"},
    {"kSchoolIllusion", kSchoolIllusion, "{3E2A7264-A19C-5734-ABA7-2DDD2C0EBDD6}"},
    {"kPsionicAttackMode", kPsionicAttackMode, "{65DC4B58-46FC-4A4D-AAD0-B0362E414FAE}"},
    {"kPsionicDefenseMode", kPsionicDefenseMode, "{5BE8A688-4A0B-4825-8367-6F0EA1F813B1}"},
    {"kRaceSpecialAttackSuperiorTwoWeaponFighting_Ex", kRaceSpecialAttackSuperiorTwoWeaponFighting_Ex,
     "{6DCCDCFD-B6A4-40BA-93A6-8163BE36725F}"},
    {"kRaceSpecialAttackPsionics_Sp", kRaceSpecialAttackPsionics_Sp, "{C3FED1B4-A2AC-4A69-8CF8-C94AF4F19AF3}"},
    {"kSpecialQualityDR", kSpecialQualityDR, "{3DCB4553-E11B-4455-8476-11D4C960EA21}"},
    {"kRaceSpecialAttackSpellLike", kRaceSpecialAttackSpellLike, "{40CB5F0E-814E-4A0A-8874-5C3806DAB6B3}"},
    {"kRaceSpecialAttackSpellLikeByCharisma", kRaceSpecialAttackSpellLikeByCharisma, "{A53C37F3-8F0B-4B30-98E1-777D2C293DDE}"},
    {"kSpecialQualitySpellResistanceByLevel", kSpecialQualitySpellResistanceByLevel, "{80574625-85F8-4EE6-8186-F9729DDD0F7E}"},
    {"kSpecialQualityBonusPowerPoints", kSpecialQualityBonusPowerPoints, "{47D9F54F-2B87-49B3-9187-0CB82FA389A7}"},
    {"kMaterialColdIron", kMaterialColdIron, "{810ADCB4-407D-470E-B2AD-98486607233B}"},
    {"kMaterialDragonhide", kMaterialDragonhide, "{46CA899C-F843-4B7E-869C-16F4EA396E4F}"},
    {"kMaterialAlchemicalSilver", kMaterialAlchemicalSilver, "{BF35E1B2-85EA-4D77-82E3-CA0853787775}"},
    {"kRingWizardry[0]", kRingWizardry[0], "{7255A543-FAA9-4C6E-AA7E-078E1658D923}"},
    {"kRingWizardry[1]", kRingWizardry[1], "{DFB4FB18-0899-4E4B-937F-A3962AE91842}"},
    {"kRingWizardry[2]", kRingWizardry[2], "{1D4CF253-3C35-4A60-99DE-913EEB43DCDD}"},
    {"kRingWizardry[3]", kRingWizardry[3], "{26D4FE80-2779-418D-BFAB-3FDE1DB2914C}"},
    {"kWondrousBracersOfArcheryLesser", kWondrousBracersOfArcheryLesser, "{A7A85461-B5EF-44C5-8680-0A4CB4739D99}"},
    {"kWondrousBracersOfArcheryGreater", kWondrousBracersOfArcheryGreater, "{0F2A3527-525C-468F-94D8-6068FAAAAC00}"},
    {"kWondrousAmuletOfMightyFists[0]", kWondrousAmuletOfMightyFists[0], "{4880C4F3-22A4-47FB-B15E-69DF29DCF79A}"},
    {"kWondrousAmuletOfMightyFists[1]", kWondrousAmuletOfMightyFists[1], "{EAB76034-B543-4C3F-9471-B9F44EC7D153}"},
    {"kWondrousAmuletOfMightyFists[2]", kWondrousAmuletOfMightyFists[2], "{D1587C6B-C85D-46EC-A71C-FE102519E04F}"},
    {"kWondrousAmuletOfMightyFists[3]", kWondrousAmuletOfMightyFists[3], "{23C2FE1F-3021-402A-BD3A-9EE56669ECA8}"},
    {"kWondrousAmuletOfMightyFists[4]", kWondrousAmuletOfMightyFists[4], "{2A114999-4403-415A-B77A-EED4F25865D8}"},
    {"kWondrousAmuletOfMightyFists[5]", kWondrousAmuletOfMightyFists[5], "{00000000-0000-0000-0000-000000000000}"},
    {"kRaceAttackClaw", kRaceAttackClaw, "{EF06C224-FF28-575D-8CA5-B63D604C9EE7}"},
    {"kRaceAttackSlam", kRaceAttackSlam, "{0406A4B7-A4DD-5918-873C-5C3D740124E0}"},
};

// For each row, the text must parse, the constant must equal the parsed value, and the constant
// printed with braces must match the text, ignoring case.
TEST(RulesGuids, EveryConstantHasItsShippedValue)
{
    // Every row is checked, so one wrong constant fails by name without hiding the others; only an
    // unparsable text stops the loop through ASSERT.
    for (const FixedGuid& fixed : kFixedGuids) {
        // fromString gives a null QUuid for text it cannot parse; the guard below lets that pass
        // only for a text beginning with an all-zero first group.
        const QUuid expected = QUuid::fromString(QLatin1StringView(fixed.text));
        // A text that did not parse would compare equal to an unset constant.
        ASSERT_TRUE(!expected.isNull() || QLatin1StringView(fixed.text).startsWith(QLatin1StringView("{00000000-")))
            << fixed.name;
        // Compares the two values; the text comparison below checks the printed brace form as
        // well.
        EXPECT_EQ(fixed.value, expected) << fixed.name;
        // toString with braces gives lower-case text such as
        // {dd525952-4cd0-40f7-8a23-922ae7f297cb}, so the comparison ignores case, and 0 means the
        // two texts are equal.
        EXPECT_EQ(fixed.value.toString(QUuid::WithBraces).compare(QLatin1StringView(fixed.text), Qt::CaseInsensitive), 0)
            << fixed.name;
    }
}


// The constants DRulesGuids.h declares, arrays as one name per element ("kRingWizardry[2]").
std::set<QString> DeclaredConstants()
{
    // The header path comes from VALTOR_TEST_SOURCE. When the variable is unset or the file cannot
    // be opened, the set comes back empty, which the caller turns into a failure.
    QFile header(qEnvironmentVariable("VALTOR_TEST_SOURCE") + QStringLiteral("/core/records/DRulesGuids.h"));
    if (!header.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // A std::set keeps the names sorted with no repeats, so a name declared twice is counted once.
    std::set<QString> names;
    // Matches a line that starts with 'extern', an optional word ending in _EXPORT, 'const QUuid',
    // a name and an optional [N], then ';'. MultilineOption makes ^ match at the start of every
    // line. A declaration split across lines, spaced differently or of another type is not matched
    // and so is not counted. The pattern is static so it is compiled only once.
    static const QRegularExpression declaration(QStringLiteral(R"(^extern (?:\w+_EXPORT )?const QUuid (\w+)(?:\[(\d+)\])?;)"),
                                                QRegularExpression::MultilineOption);
    // The whole header is read as UTF-8, and globalMatch visits each match in file order.
    for (const QRegularExpressionMatch& match : declaration.globalMatch(QString::fromUtf8(header.readAll()))) {
        // Group 2 is empty when the declaration has no array size, and then the name goes in
        // unchanged.
        if (match.captured(2).isEmpty()) {
            names.insert(match.captured(1));
            continue;
        }
        // An array of size N adds N names, from index 0 to N-1. For example, a size of 4 would add
        // kRingWizardry[0] to kRingWizardry[3]. A size of 0 adds nothing.
        for (int i = 0; i < match.captured(2).toInt(); ++i)
            names.insert(QStringLiteral("%1[%2]").arg(match.captured(1)).arg(i));
    }
    return names;
}

// Three checks compare the names of the table and the header, and a final loop checks that the
// values are distinct.
TEST(RulesGuids, EveryConstantIsListedAndNoTwoShareAGuid)
{
    // The table above names each declared constant once, so a constant added to the header
    // without its shipped value is seen here.
    const std::set<QString> declared = DeclaredConstants();
    // An empty set means the header was not read or held no matching line; every later check would
    // then be meaningless.
    ASSERT_FALSE(declared.empty()) << "DRulesGuids.h not read";
    // Collects the table's names, used both to find repeats and to compare against the header.
    std::set<QString> listed;
    // insert reports false for a name already present, which catches a row listed twice.
    for (const FixedGuid& fixed : kFixedGuids)
        EXPECT_TRUE(listed.insert(QLatin1StringView(fixed.name)).second) << fixed.name << " listed twice";
    // From header to table: a declared name missing from kFixedGuids fails here.
    for (const QString& name : declared)
        EXPECT_TRUE(listed.count(name)) << name.toStdString() << " is declared but not listed";
    // From table to header: a listed name the header does not declare fails here. The table lists
    // kWondrousAmuletOfMightyFists[5], so the header must declare that array with a size of at
    // least 6.
    for (const QString& name : listed)
        EXPECT_TRUE(declared.count(name)) << name.toStdString() << " is listed but not declared";
    // Values are keyed by their text form, so two constants with the same GUID collide in this
    // set.
    std::set<QString> seen;
    for (const FixedGuid& fixed : kFixedGuids) {
        // Null values are left out, so the null amulet terminator is never counted as a repeat of
        // any other null value.
        if (!fixed.value.isNull()) {
            // The name reported is that of the later constant in table order, since the first one
            // with a given value is the one that got inserted.
            EXPECT_TRUE(seen.insert(fixed.value.toString()).second) << fixed.name;
        }
    }
}

// The amulet array must end in a null GUID at index 5, and a scan that stops at the first null
// must pass exactly five entries, which means none of the earlier entries is null.
TEST(RulesGuids, AmuletListEndsWithTheNullGuidAfterFiveAmulets)
{
    // Checks the terminator directly, before the scan below depends on it.
    EXPECT_TRUE(kWondrousAmuletOfMightyFists[5].isNull());
    int visited = 0;
    // The loop reads entries until it meets a null GUID, so it relies on the terminator at index 5
    // to stop inside the array.
    for (const QUuid* amulet = kWondrousAmuletOfMightyFists; !amulet->isNull(); ++amulet)
        ++visited;
    // Five entries means the scan stopped at index 5 and not at an earlier null.
    EXPECT_EQ(visited, 5);
}

} // namespace

} // namespace rules_guids_test
