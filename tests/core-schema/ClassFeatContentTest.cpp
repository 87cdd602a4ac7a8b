// Checks the class, feat and fixed-GUID content of the rules database the build stages.
#include "core/database/DDatabase.h"
#include "tests/common/FactsTable.h"
#include "System/FCGuid.h"
#include "tests/common/ReportRecorder.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DClassLevelInfo.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/Feat.h"
#include "tests/core-schema/StagedRules.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace class_feat_content_test {

namespace {

// Adds nothing to StagedRulesTest; it gives these tests a fixture name of their own while they use
// the query helpers and staged database of the base.
class StagedContent : public StagedRulesTest
{
};

// Row counts of the facts files the content is generated from (database/facts).
struct ClassFacts
{
    // Every member is read when a ClassFacts is built, so each instance reads the four files
    // again; two of the tests below each build one.
    qint64 classes = FactsColumn("classes.csv", "name").size();
    qint64 creatureTypes = FactsColumn("creature_types.csv", "creature_type").size();
    // One row of class_levels.csv per class and level, so this count is also the number of
    // spell-table rows before the epic rows are added.
    qint64 classLevels = FactsColumn("class_levels.csv", "class").size();
    // With, say, 100 rows here, ShippedFeats gives 100 - 1 + 2 + 1 + 11 = 113.
    qint64 feats = FactsColumn("feats.csv", "name").size();

    // Every class of the facts, a racial class of each creature type and a class each type's
    // monsters advance in by hit dice (class type 6).
    qint64 ShippedClasses() const { return classes + 2 * creatureTypes; }
    // feats.csv repeats Power Specialization once (same kind); Epic Spellcasting is shipped as
    // three feats and Familiar Spell as two, one per way to qualify; and 11 feats the program
    // knows by a constant are not in the facts.
    qint64 ShippedFeats() const { return feats - 1 + 2 + 1 + 11; }
};
// The eleven casters of twenty levels keep their 20th-level spells from 21st to 40th.
constexpr int kEpicCasterLevels = 11 * 20;

// Compares the row counts of the staged tables with counts taken from the facts files, then checks
// that the level tables hold no orphan and no repeated class level.
TEST_F(StagedContent, ClassesLevelRowsAndFeatsMatchTheFacts)
{
    // If any of the four counts is zero, the assertion below stops the test before any count is
    // compared with a total that would be meaningless.
    const ClassFacts facts;
    ASSERT_TRUE(facts.classes > 0 && facts.creatureTypes > 0 && facts.classLevels > 0 && facts.feats > 0)
        << "the facts are not in database/facts";
    // Appended to the class and feat counts so that rows carrying this one Guid are left out of
    // the totals compared with the facts; the ClassType and level-table counts are taken without
    // it.
    const QString notNone = QStringLiteral(" WHERE Guid <> '{00000000-0000-0000-0000-000000000000}'");
    // As a worked case, 30 classes and 14 creature types would need 30 + 2 * 14 = 58 rows.
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Class]") + notNone), facts.ShippedClasses());
    // ClassType 2 and ClassType 6 must each match the number of creature types, one racial class
    // and one hit-dice class per type.
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Class] WHERE ClassType = 2")), facts.creatureTypes);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Class] WHERE ClassType = 6")), facts.creatureTypes);
    // Both spell tables get the same rows: one per facts level plus the 220 epic rows (11 casters
    // times the 20 levels from 21st to 40th).
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Spells Per Day]")), facts.classLevels + kEpicCasterLevels);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Spells Can Know]")), facts.classLevels + kEpicCasterLevels);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Feat]") + notNone), facts.ShippedFeats());
    // Every level row belongs to a class, once.
    EXPECT_EQ(
        Number(QStringLiteral("SELECT COUNT(*) FROM [info Spells Per Day] WHERE Id NOT IN (SELECT Guid FROM [info Class])")), 0);
    // The inner query lists each (Id, SubId) pair that occurs more than once, and a zero count of
    // such pairs means each class level appears once; only Spells Per Day is checked this way.
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM (SELECT Id, SubId FROM [info Spells Per Day] GROUP BY Id, SubId "
                                    "HAVING COUNT(*) > 1)")),
              0);
}

// Reads single values out of the wizard and paladin rows. The wizard's class flags are compared as
// one concatenated string, so "1113" reads CastType 1, SpPrepares 1, SpKnows 1 and SpAbility 3
// only because each value is a single digit.
TEST_F(StagedContent, SpellTablesOfTheWizardAndThePaladin)
{
    // The GUID is turned into the text form the queries splice in through arg. In the expected
    // "4/4/1/-1/-1", columns 0, 1 and 5 hold 4, 4 and 1, while column 6 and LevelNeedingBonus hold
    // -1 at 9th level.
    const QString wizard = toODBCString(kClassWizard);
    // 9th-level wizard: 4/4/4/3/2/1, nothing above; the digit columns read by their names.
    EXPECT_EQ(Text(QStringLiteral("SELECT [0] || '/' || [1] || '/' || [5] || '/' || [6] || '/' || [LevelNeedingBonus] "
                                  "FROM [info Spells Per Day] WHERE Id = %1 AND SubId = 9")
                       .arg(wizard)),
              QStringLiteral("4/4/1/-1/-1"));
    // Levels at which the paladin's column 1 is negative are ignored by the MIN below, so 4 means
    // levels 1 to 3 have no non-negative entry there.
    const QString paladin = toODBCString(kClassPaladin);
    // The paladin casts from 4th level, first with bonus spells only.
    EXPECT_EQ(Number(QStringLiteral("SELECT MIN(SubId) FROM [info Spells Per Day] WHERE Id = %1 AND [1] >= 0").arg(paladin)), 4);
    // At 4th level the bonus-spell marker is 1, which matches the first-level spells coming only
    // from bonus spells.
    EXPECT_EQ(
        Number(QStringLiteral("SELECT [LevelNeedingBonus] FROM [info Spells Per Day] WHERE Id = %1 AND SubId = 4").arg(paladin)),
        1);
    // The class row repeats the first casting level that the spell table shows, so the two tables
    // must agree on 4.
    EXPECT_EQ(Number(QStringLiteral("SELECT SpMinLevel FROM [info Class] WHERE Guid = %1").arg(paladin)), 4);
    // The wizard prepares from a spellbook that also limits what it knows.
    EXPECT_EQ(Text(QStringLiteral("SELECT CastType || SpPrepares || SpKnows || SpAbility FROM [info Class] WHERE Guid = %1")
                       .arg(wizard)),
              QStringLiteral("1113"));
}

// Ties a constant's printed name to the GUID it holds and to the table whose Guid column must
// contain it.
struct NamedRow
{
    // Used only in the failure message, so that a missing row names its constant.
    const char* constant;
    // A reference to the namespace-scope constant, so the array refers to the constants themselves
    // and holds no copies of them.
    const QUuid& guid;
    // Spliced into the FROM clause as written, so it keeps its square brackets.
    const char* table;
};

// Every constant that names a record, with its table.
const NamedRow kConstantRows[] = {
    {"kSetCore", kSetCore, "[types Set]"},
    {"kSetUser", kSetUser, "[types Set]"},
    {"kClassBarbarian", kClassBarbarian, "[info Class]"},
    {"kClassBard", kClassBard, "[info Class]"},
    {"kClassCleric", kClassCleric, "[info Class]"},
    {"kClassDruid", kClassDruid, "[info Class]"},
    {"kClassMonk", kClassMonk, "[info Class]"},
    {"kClassPaladin", kClassPaladin, "[info Class]"},
    {"kClassRanger", kClassRanger, "[info Class]"},
    {"kClassRogue", kClassRogue, "[info Class]"},
    {"kClassSorcerer", kClassSorcerer, "[info Class]"},
    {"kClassWizard", kClassWizard, "[info Class]"},
    {"kClassCommoner", kClassCommoner, "[info Class]"},
    {"kClassPsion", kClassPsion, "[info Class]"},
    {"kClassArcaneArcher", kClassArcaneArcher, "[info Class]"},
    {"kClassBlackguard", kClassBlackguard, "[info Class]"},
    {"kClassLoremaster", kClassLoremaster, "[info Class]"},
    {"kAbberation", kAbberation, "[info Class]"},
    {"kHumanoid", kHumanoid, "[info Class]"},
    {"kNoDevotionGod", kNoDevotionGod, "[info God]"},
    {"kDomainWar", kDomainWar, "[info Domain]"},
    {"kFeatAmbidexterity", kFeatAmbidexterity, "[info Feat]"},
    {"kFeatArmorProfLight", kFeatArmorProfLight, "[info Feat]"},
    {"kFeatArmorProfMedium", kFeatArmorProfMedium, "[info Feat]"},
    {"kFeatArmorProfHeavy", kFeatArmorProfHeavy, "[info Feat]"},
    {"kFeatExoticWeaponProf", kFeatExoticWeaponProf, "[info Feat]"},
    {"kFeatFarShot", kFeatFarShot, "[info Feat]"},
    {"kFeatGreaterWeaponFocus", kFeatGreaterWeaponFocus, "[info Feat]"},
    {"kFeatGreaterWeaponSpecialization", kFeatGreaterWeaponSpecialization, "[info Feat]"},
    {"kFeatImprovedCritical", kFeatImprovedCritical, "[info Feat]"},
    {"kFeatImprovedTwoWeaponFighting", kFeatImprovedTwoWeaponFighting, "[info Feat]"},
    {"kFeatMartialWeaponProf", kFeatMartialWeaponProf, "[info Feat]"},
    {"kFeatMonkeyGrip", kFeatMonkeyGrip, "[info Feat]"},
    {"kFeatShieldProf", kFeatShieldProf, "[info Feat]"},
    {"kFeatSimpleWeaponProf", kFeatSimpleWeaponProf, "[info Feat]"},
    {"kFeatSkillFocus", kFeatSkillFocus, "[info Feat]"},
    {"kFeatSpellCastingProdigy", kFeatSpellCastingProdigy, "[info Feat]"},
    {"kFeatSpellFocus", kFeatSpellFocus, "[info Feat]"},
    {"kFeatTwoWeaponFighting", kFeatTwoWeaponFighting, "[info Feat]"},
    {"kFeatWeaponFinesse", kFeatWeaponFinesse, "[info Feat]"},
    {"kFeatWeaponFocus", kFeatWeaponFocus, "[info Feat]"},
    {"kFeatWeaponSpecialization", kFeatWeaponSpecialization, "[info Feat]"},
    {"kFeatMultiAttack", kFeatMultiAttack, "[info Feat]"},
    {"kFeatMultidexterity", kFeatMultidexterity, "[info Feat]"},
    {"kFeatMultiWeaponFighting", kFeatMultiWeaponFighting, "[info Feat]"},
    {"kFeatGreaterPsionicFocus", kFeatGreaterPsionicFocus, "[info Feat]"},
    {"kFeatPsionicBody", kFeatPsionicBody, "[info Feat]"},
    {"kFeatPsionicFocus", kFeatPsionicFocus, "[info Feat]"},
    {"kFeatInnerStrength", kFeatInnerStrength, "[info Feat]"},
    {"kFeatMetacreative", kFeatMetacreative, "[info Feat]"},
    {"kFeatTriggerPower", kFeatTriggerPower, "[info Feat]"},
    {"kFeatAdditionalItemSpace", kFeatAdditionalItemSpace, "[info Feat]"},
    {"kFeatArmorSkin", kFeatArmorSkin, "[info Feat]"},
    {"kFeatAutomaticQuickenSpell", kFeatAutomaticQuickenSpell, "[info Feat]"},
    {"kFeatAutomaticSilentSpell", kFeatAutomaticSilentSpell, "[info Feat]"},
    {"kFeatAutomaticStillSpell", kFeatAutomaticStillSpell, "[info Feat]"},
    {"kFeatDevastatingCritical", kFeatDevastatingCritical, "[info Feat]"},
    {"kFeatEfficientItemCreation", kFeatEfficientItemCreation, "[info Feat]"},
    {"kFeatEpicProwess", kFeatEpicProwess, "[info Feat]"},
    {"kFeatEpicSkillFocus", kFeatEpicSkillFocus, "[info Feat]"},
    {"kFeatEpicSpeed", kFeatEpicSpeed, "[info Feat]"},
    {"kFeatEpicSpellCastingArcane", kFeatEpicSpellCastingArcane, "[info Feat]"},
    {"kFeatEpicSpellCastingNature", kFeatEpicSpellCastingNature, "[info Feat]"},
    {"kFeatEpicSpellCastingReligion", kFeatEpicSpellCastingReligion, "[info Feat]"},
    {"kFeatEpicSpellFocus", kFeatEpicSpellFocus, "[info Feat]"},
    {"kFeatEpicWeaponFocus", kFeatEpicWeaponFocus, "[info Feat]"},
    {"kFeatEpicWeaponSpecialization", kFeatEpicWeaponSpecialization, "[info Feat]"},
    {"kFeatExtendedLifeSpan", kFeatExtendedLifeSpan, "[info Feat]"},
    {"kFeatFamiliarSpell_INT", kFeatFamiliarSpell_INT, "[info Feat]"},
    {"kFeatFamiliarSpell_CHA", kFeatFamiliarSpell_CHA, "[info Feat]"},
    {"kFeatIgnoreMaterialComponents", kFeatIgnoreMaterialComponents, "[info Feat]"},
    {"kFeatImprovedSpellCapacity", kFeatImprovedSpellCapacity, "[info Feat]"},
    {"kFeatImprovedSpellResistance", kFeatImprovedSpellResistance, "[info Feat]"},
    {"kFeatImprovedSneakAttack", kFeatImprovedSneakAttack, "[info Feat]"},
    {"kFeatInstantReload", kFeatInstantReload, "[info Feat]"},
    {"kFeatKeenStrike", kFeatKeenStrike, "[info Feat]"},
    {"kFeatOverwhelmingCritical", kFeatOverwhelmingCritical, "[info Feat]"},
    {"kFeatPerfectMultiWeaponFighting", kFeatPerfectMultiWeaponFighting, "[info Feat]"},
    {"kFeatPerfectTwoWeaponFighting", kFeatPerfectTwoWeaponFighting, "[info Feat]"},
    {"kFeatPolyglot", kFeatPolyglot, "[info Feat]"},
    {"kFeatTenaciousMagic", kFeatTenaciousMagic, "[info Feat]"},
    {"kFeatEschewMaterials", kFeatEschewMaterials, "[info Feat]"},
    {"kFeatGreaterMultiWeaponFighting", kFeatGreaterMultiWeaponFighting, "[info Feat]"},
    {"kFeatGreaterSpellFocus", kFeatGreaterSpellFocus, "[info Feat]"},
    {"kFeatGreaterTwoWeaponFighting", kFeatGreaterTwoWeaponFighting, "[info Feat]"},
    {"kFeatImprovedMultiAttack", kFeatImprovedMultiAttack, "[info Feat]"},
    {"kFeatImprovedMultiWeaponFighting", kFeatImprovedMultiWeaponFighting, "[info Feat]"},
    {"kFeatRapidReload", kFeatRapidReload, "[info Feat]"},
    {"kFeatCosmopolitan", kFeatCosmopolitan, "[info Feat]"},
    {"kFeatEducation", kFeatEducation, "[info Feat]"},
    {"kFeatJackOfAllTrades", kFeatJackOfAllTrades, "[info Feat]"},
    {"kSkillCraft", kSkillCraft, "[info Skill]"},
    {"kSkillJump", kSkillJump, "[info Skill]"},
    {"kSkillKnowledge", kSkillKnowledge, "[info Skill]"},
    {"kSkillLiteracy", kSkillLiteracy, "[info Skill]"},
    {"kSkillSpeakLanguage", kSkillSpeakLanguage, "[info Skill]"},
    {"kFeatureBardWeaponProf", kFeatureBardWeaponProf, "[info Features]"},
    {"kFeatureBonusCasterLevel", kFeatureBonusCasterLevel, "[info Features]"},
    {"kFeatureCommonerWeaponProf", kFeatureCommonerWeaponProf, "[info Features]"},
    {"kFeatureDoNotAdvance", kFeatureDoNotAdvance, "[info Features]"},
    {"kFeatureExoticFocus", kFeatureExoticFocus, "[info Features]"},
    {"kFeatureExoticSpecialization", kFeatureExoticSpecialization, "[info Features]"},
    {"kFeatureFavoredEnemy", kFeatureFavoredEnemy, "[info Features]"},
    {"kFeatureFavoredEnemies", kFeatureFavoredEnemies, "[info Features]"},
    {"kFeatureRacialWeaponProf", kFeatureRacialWeaponProf, "[info Features]"},
    {"kFeatureSpellbooks", kFeatureSpellbooks, "[info Features]"},
    {"kFeatureStrengthBonusToAC", kFeatureStrengthBonusToAC, "[info Features]"},
    {"kFeatureConstitutionBonusToAC", kFeatureConstitutionBonusToAC, "[info Features]"},
    {"kFeatureIntelligenceBonusToAC", kFeatureIntelligenceBonusToAC, "[info Features]"},
    {"kFeatureWisdomBonusToAC", kFeatureWisdomBonusToAC, "[info Features]"},
    {"kFeatureCharismaBonusToAC", kFeatureCharismaBonusToAC, "[info Features]"},
    {"kWeaponBastardSword", kWeaponBastardSword, "[info Weapons]"},
    {"kWeaponDwarvenWaraxe", kWeaponDwarvenWaraxe, "[info Weapons]"},
    {"kWeaponDwarvenUrgrosh", kWeaponDwarvenUrgrosh, "[info Weapons]"},
    {"kWeaponUnarmed", kWeaponUnarmed, "[info Weapons]"},
    {"kWeaponRapier", kWeaponRapier, "[info Weapons]"},
    {"kWeaponSpikedChain", kWeaponSpikedChain, "[info Weapons]"},
    {"kWeaponWhip", kWeaponWhip, "[info Weapons]"},
    {"kWeaponSling", kWeaponSling, "[info Weapons]"},
    {"kSpecificWeaponSlayingArrow", kSpecificWeaponSlayingArrow, "[info Weapons]"},
    {"kSpecificWeaponSlayingArrowGreater", kSpecificWeaponSlayingArrowGreater, "[info Weapons]"},
    {"kShieldBuckler", kShieldBuckler, "[info Shield]"},
    {"kLanguageAbyssal", kLanguageAbyssal, "[info Language]"},
    {"kLanguageCelestial", kLanguageCelestial, "[info Language]"},
    {"kLanguageCommon", kLanguageCommon, "[info Language]"},
    {"kLanguageDraconic", kLanguageDraconic, "[info Language]"},
    {"kLanguageInfernal", kLanguageInfernal, "[info Language]"},
    {"kSchoolUniversal", kSchoolUniversal, "[info Spell Schools]"},
    {"kSchoolIllusion", kSchoolIllusion, "[info Spell Schools]"},
    {"kPsionicAttackMode", kPsionicAttackMode, "[info Spell Schools]"},
    {"kPsionicDefenseMode", kPsionicDefenseMode, "[info Spell Schools]"},
    {"kRaceSpecialAttackSuperiorTwoWeaponFighting_Ex", kRaceSpecialAttackSuperiorTwoWeaponFighting_Ex,
     "[info Race Special Attack]"},
    {"kRaceSpecialAttackPsionics_Sp", kRaceSpecialAttackPsionics_Sp, "[info Race Special Attack]"},
    {"kSpecialQualityDR", kSpecialQualityDR, "[info Race Special Quality]"},
    {"kRaceSpecialAttackSpellLike", kRaceSpecialAttackSpellLike, "[info Race Special Attack]"},
    {"kRaceSpecialAttackSpellLikeByCharisma", kRaceSpecialAttackSpellLikeByCharisma, "[info Race Special Attack]"},
    {"kSpecialQualitySpellResistanceByLevel", kSpecialQualitySpellResistanceByLevel, "[info Race Special Quality]"},
    {"kSpecialQualityBonusPowerPoints", kSpecialQualityBonusPowerPoints, "[info Race Special Quality]"},
    {"kMaterialColdIron", kMaterialColdIron, "[info Exotic Material]"},
    {"kMaterialDragonhide", kMaterialDragonhide, "[info Exotic Material]"},
    {"kMaterialAlchemicalSilver", kMaterialAlchemicalSilver, "[info Exotic Material]"},
    {"kRingWizardry[0]", kRingWizardry[0], "[info Rings]"},
    {"kRingWizardry[1]", kRingWizardry[1], "[info Rings]"},
    {"kRingWizardry[2]", kRingWizardry[2], "[info Rings]"},
    {"kRingWizardry[3]", kRingWizardry[3], "[info Rings]"},
    {"kWondrousBracersOfArcheryLesser", kWondrousBracersOfArcheryLesser, "[info Wondrous Items]"},
    {"kWondrousBracersOfArcheryGreater", kWondrousBracersOfArcheryGreater, "[info Wondrous Items]"},
    {"kWondrousAmuletOfMightyFists[0]", kWondrousAmuletOfMightyFists[0], "[info Wondrous Items]"},
    {"kWondrousAmuletOfMightyFists[1]", kWondrousAmuletOfMightyFists[1], "[info Wondrous Items]"},
    {"kWondrousAmuletOfMightyFists[2]", kWondrousAmuletOfMightyFists[2], "[info Wondrous Items]"},
    {"kWondrousAmuletOfMightyFists[3]", kWondrousAmuletOfMightyFists[3], "[info Wondrous Items]"},
    {"kWondrousAmuletOfMightyFists[4]", kWondrousAmuletOfMightyFists[4], "[info Wondrous Items]"},
};

// Each constant must have exactly one row in its table. A count of 0 means the record is missing,
// and a count of 2 means the Guid is repeated in that table.
TEST_F(StagedContent, EveryConstantThatNamesARecordHasItsRow)
{
    // All 153 values but the amulet list's null end.
    EXPECT_EQ(std::size(kConstantRows), std::size_t(152));
    // The loop runs one query per entry, and a failure on one entry does not stop the others
    // because EXPECT is used.
    for (const NamedRow& row : kConstantRows) {
        // Both the table name and the GUID text go into a single arg call, which fills %1 and %2
        // in order.
        const qint64 rows = Number(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Guid = %2")
                                       .arg(QString::fromLatin1(row.table), toODBCString(row.guid)));
        // Streaming the constant and the table makes a failure say which of the 152 entries is
        // wrong.
        EXPECT_EQ(rows, 1) << row.constant << " in " << row.table;
    }
}

// Looks up a sample of constants by Guid in several tables and checks the Name stored for each.
TEST_F(StagedContent, ConstantRecordsCarryTheirNames)
{
    // The pairs hold references to the constants, as NamedRow does, together with the expected
    // display name.
    const std::pair<const QUuid&, const char*> names[] = {
        {kClassWizard, "Wizard"},
        {kAbberation, "Aberration"},
        {kFeatWeaponFocus, "Weapon Focus"},
        {kFeatTwoWeaponFighting, "Two-Weapon Fighting"},
        {kFeatEpicSpellCastingNature, "Epic Spellcasting (Nature)"},
        {kRingWizardry[3], "Ring of Wizardry IV"},
        {kWondrousAmuletOfMightyFists[4], "Amulet of Mighty Fists +5"},
        {kSpecificWeaponSlayingArrowGreater, "Greater Slaying Arrow"},
        {kFeatureSpellbooks, "Spellbooks"},
    };
    // The names list does not say which table holds each Guid, so every lookup searches these six
    // tables.
    const char* tables[] = {"[info Class]",          "[info Feat]",    "[info Rings]",
                            "[info Wondrous Items]", "[info Weapons]", "[info Features]"};
    // Each guid and name comes from the structured binding of one pair.
    for (const auto& [guid, name] : names) {
        // Stays empty when no table yields a row, so the expectation below then fails with an
        // empty actual value.
        QString found;
        for (const char* table : tables) {
            // Runs one query per table for each Guid, which makes nine names times six tables, or
            // 54 queries.
            const QString text =
                Text(QStringLiteral("SELECT Name FROM %1 WHERE Guid = %2").arg(QString::fromLatin1(table), toODBCString(guid)));
            // Text's "<no row>" result is treated as absence. If a Guid were found in two tables,
            // the later table in the list would win.
            if (text != QStringLiteral("<no row>"))
                found = text;
        }
        // The comparison uses the name as Latin-1 text, the same way the table names are converted
        // above.
        EXPECT_EQ(found, QString::fromLatin1(name));
    }
}

// Starts the database on the staged file, reloads the class and feat maps from it, and checks
// their sizes and a few flags against the facts and the SQL results above.
TEST_F(StagedContent, PreloadAndTheClassAndFeatMapsReadEveryRow)
{
    // Collects the reports raised while it lives; at the end the test expects none.
    ReportRecorder reports;
    // ASSERT ends the test here if StartUp fails, so none of the lookups below run on a database
    // that is not open.
    ASSERT_TRUE(DDatabase::StartUp(FCString(StagedDatabase()), nullptr));
    // Level 20 must be present, and its starting gold must read 760000.
    const DClassLevelInfo* twentieth = DDatabase::GetClassLevelInfo(20);
    ASSERT_NE(twentieth, nullptr);
    EXPECT_EQ(twentieth->GetStartingGold(), 760000);

    // Both maps are reloaded after StartUp, so they are filled from the staged database this test
    // has just opened.
    Class::reloadMap();
    Feat::reloadMap();
    // A fresh ClassFacts reads the files again, giving the same totals the SQL counts were
    // compared with.
    const ClassFacts facts;
    // The map size must equal the filtered SQL count, so the map holds the same number of classes
    // as the rows apart from the one excluded Guid.
    EXPECT_EQ(Class::getMap()->GetSize(), facts.ShippedClasses());
    EXPECT_EQ(Feat::getMap()->GetSize(), facts.ShippedFeats());
    // Each Class::getInfo result is checked against nullptr before use, because ASSERT stops the
    // test on a miss.
    const DClassInfo* wizard = Class::getInfo(kClassWizard);
    ASSERT_NE(wizard, nullptr);
    // These two flags agree with SpPrepares 1 and SpKnows 1 in the wizard's class row checked
    // above.
    EXPECT_TRUE(wizard->HasInfoFlag(DClassInfo::kPreparesSpells));
    EXPECT_TRUE(wizard->HasInfoFlag(DClassInfo::kKnowsSpells));
    EXPECT_TRUE(wizard->HasBonusFeats());
    const DClassInfo* sorcerer = Class::getInfo(kClassSorcerer);
    ASSERT_NE(sorcerer, nullptr);
    // The sorcerer sets only the knows flag, which tells apart a class that prepares and a class
    // that knows.
    EXPECT_FALSE(sorcerer->HasInfoFlag(DClassInfo::kPreparesSpells));
    EXPECT_TRUE(sorcerer->HasInfoFlag(DClassInfo::kKnowsSpells));
    EXPECT_FALSE(sorcerer->HasBonusFeats());
    ASSERT_NE(Feat::getInfo(kFeatWeaponFocus), nullptr);
    // Weapon Focus targets a weapon.
    EXPECT_EQ(Feat::getInfo(kFeatWeaponFocus)->GetFeatTargetType(), DFeatInfo::kTargetWeapon);
    // When a report exists, the ternary prints the first report's text; with no reports it never
    // calls front() on an empty list.
    EXPECT_EQ(reports.count(), 0) << (reports.count() ? reports.messages.front().text.toStdString() : std::string());

    // The maps are reloaded once more before ShutDown, repeating the pair of calls made after
    // StartUp.
    Class::reloadMap();
    Feat::reloadMap();
    // Pairs with the StartUp call at the start of this test.
    DDatabase::ShutDown();
}

} // namespace

} // namespace class_feat_content_test
