/*
 * Checks the display texts of chosen feats, skills, features, speeds, languages, familiar bonuses,
 * special attacks and spells, whose names come from the fixture database. Every test runs under
 * Descriptions, which stops before the test body when that database is missing. ScoredCreature
 * supplies fixed ability scores and a table of variables for the descriptions that consult a
 * creature. Unknown guids recur throughout: depending on the kind, a text then shows the guid's
 * ODBC text from Quoted, the words "not found", or nothing, and each case table fixes which.
 */
#include "tests/core-character/CharacterFixture.h"

#include "core/character/DCharRaceBase.h"
#include "core/character/DChosenFeature.h"
#include "core/database/DDatabase.h"
#include "core/character/DChosenSpell.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DRace.h"
#include "core/character/DFamiliarBonus.h"
#include "core/character/DSpecialAttack.h"
#include "core/character/DSpecialQuality.h"
#include "System/FCGuid.h"
#include "core/records/DSpell.h"
#include "core/records/DTargetData.h"
#include "System/UIListItems.h"
#include "core/odbc/Connection.h"
#include "core/odbc/Statement.h"

#include <QApplication>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace description_test {

namespace {

using namespace fixture;

class Descriptions : public ::testing::Test
{
protected:
    // A failed ASSERT in SetUp ends the test before its body runs; why carries the reason into the
    // message.
    void SetUp() override
    {
        QString why;
        ASSERT_TRUE(CharacterDatabaseReady(&why)) << why.toStdString();
    }
};

// A creature with ability scores and variables, as the character record will offer them.
class ScoredCreature : public DCharRaceBase
{
public:
    // Only intelligence can be set; every other ability reads 10.
    int GetAbilityStat(int ability) const override { return ability == kAbilityIntelligence ? mIntelligence : 10; }
    // A variable id missing from the map reads 0.
    int GetVariable(int id) const override
    {
        auto it = mVariables.find(id);
        return it != mVariables.end() ? it->second : 0;
    }

    int mIntelligence = 10;
    std::map<int, int> mVariables;
};

// The text that an unknown record shows where its name would be.
QString Quoted(const QUuid& guid) { return toODBCString(guid); }

TEST_F(Descriptions, FeatsNameTheirTargetsByTargetType)
{
    // A count above 1 adds "xN". The sub-target made by MakeTargetGuid becomes an ordinal such as
    // (3rd) for class targets but is not shown for weapons. With an unknown target some kinds show
    // nothing after the colon, some "not found" and Favored Class the quoted guid. Craft Item
    // reads its kind from the target: -4 gives Shield, 4 Minor Ring, 5 not found. An unknown feat
    // gives an empty text.
    const struct
    {
        QUuid feat;
        int count;
        QUuid target;
        QUuid subTarget;
        QString expected;
    } cases[] = {
        {kFeatAlertness, 1, QUuid(), QUuid(), QStringLiteral("Alertness")},
        {kFeatFocusSkill, 3, kCraftSkill, kSubSkillPottery, QStringLiteral("Skill Focus x3: Craft Works (Pottery)")},
        {kFeatFocusWeapon, 1, kWeaponLongsword, DCharRaceBase::MakeTargetGuid(1), QStringLiteral("Weapon Focus: Longsword")},
        {kFeatFocusWeapon, 2, kAttackBite, QUuid(), QStringLiteral("Weapon Focus x2: Bite")},
        {kFeatFocusWeapon, 1, kUnknown, DCharRaceBase::MakeTargetGuid(1), QStringLiteral("Weapon Focus: ")},
        {kFeatFocusWeapon, 1, kUnknown, QUuid(), QStringLiteral("Weapon Focus: ")},
        {kFeatFocusSchool, 1, kSchoolEvocation, QUuid(), QStringLiteral("Spell Focus: Evocation")},
        {kFeatFocusSchool, 1, kUnknown, QUuid(), QStringLiteral("Spell Focus: not found")},
        {kFeatLinguist, 1, kUnknown, QUuid(), QStringLiteral("Linguist")},
        {kFeatToughness, 1, kUnknown, QUuid(), QStringLiteral("Toughness")},
        {kFeatDiscipline, 1, kDisciplineTelepathy, QUuid(), QStringLiteral("Discipline Focus:Telepathy")},
        {kFeatSpellMastery, 1, kSpellFireball, QUuid(), QStringLiteral("Spell Mastery:Fireball")},
        {kFeatSpellMastery, 1, kUnknown, QUuid(), QStringLiteral("Spell Mastery:not found")},
        {kFeatFeatTarget, 1, kFeatAlertness, QUuid(), QStringLiteral("Feat Mastery: Alertness")},
        {kFeatClassTarget, 1, kWizardClass, DCharRaceBase::MakeTargetGuid(3), QStringLiteral("Class Focus: Wizard (3rd)")},
        {kFeatClassLevel, 1, kUnknown, DCharRaceBase::MakeTargetGuid(11), QStringLiteral("Extra Level: not found (11th)")},
        {kFeatEnergy, 1, kEnergyFire, QUuid(), QStringLiteral("Energy Substitution:Fire")},
        {kFeatEnergy, 1, kUnknown, QUuid(), QStringLiteral("Energy Substitution:not found")},
        {kFeatCraftItem, 1, DCharRaceBase::MakeTargetGuid(-4), QUuid(), QStringLiteral("Craft Item:Shield")},
        {kFeatCraftItem, 1, DCharRaceBase::MakeTargetGuid(4), QUuid(), QStringLiteral("Craft Item:Minor Ring")},
        {kFeatCraftItem, 1, DCharRaceBase::MakeTargetGuid(5), QUuid(), QStringLiteral("Craft Item:not found")},
        {kFeatClassOrGuid, 1, kWizardClass, QUuid(), QStringLiteral("Favored Class:Wizard")},
        {kFeatClassOrGuid, 1, kUnknown, QUuid(), QStringLiteral("Favored Class:") + Quoted(kUnknown)},
        {kUnknown, 2, kWeaponLongsword, QUuid(), QString()},
    };
    DCharRaceBase race;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        DChosenFeat feat(c.feat, c.target, c.subTarget, QUuid());
        feat.SetCount(c.count);
        EXPECT_EQ(feat.GetFeatDescription(&race), c.expected);
        // Passing no creature gives the same text, so none of these cases depend on who has the
        // feat.
        EXPECT_EQ(feat.GetFeatDescription(nullptr), c.expected);
    }
}

TEST_F(Descriptions, LanguageFeatsWithoutTargetShowAnIntelligenceBonusOnlyForCharacters)
{
    DChosenFeat linguist(kFeatLinguist, QUuid(), QUuid(), QUuid());
    ScoredCreature creature;
    creature.mIntelligence = 8;
    // Neither a race nor this stand-in is a character record.
    EXPECT_EQ(linguist.GetFeatDescription(&creature), QStringLiteral("Linguist"));
    EXPECT_EQ(linguist.GetFeatDescription(nullptr), QStringLiteral("Linguist"));
}

TEST_F(Descriptions, FeatTypesAndClassBonusFeats)
{
    DChosenFeat general(kFeatAlertness, QUuid(), QUuid(), kWizardClass);
    EXPECT_EQ(general.GetFeatTypeDescription(), QStringLiteral("General"));
    // With the class-bonus flag the type names the feat's class.
    general.AddFeatFlag(DChosenFeat::kFlagClassBonus);
    EXPECT_EQ(general.GetFeatTypeDescription(), QStringLiteral("Wizard Bonus"));
    // An unknown class drops back to the feat's own type.
    general.SetClassGuid(kUnknown);
    EXPECT_EQ(general.GetFeatTypeDescription(), QStringLiteral("General"));
    EXPECT_EQ(DChosenFeat(kFeatCraftItem, QUuid(), QUuid(), QUuid()).GetFeatTypeDescription(), QStringLiteral("Item Creation"));
    // An unknown feat has no type text.
    EXPECT_EQ(DChosenFeat(kUnknown, QUuid(), QUuid(), QUuid()).GetFeatTypeDescription(), QString());
}

TEST_F(Descriptions, SkillsNameSkillAndSubSkill)
{
    // The blank form always shows a line for the sub-skill, even for Climb. A sub-skill guid with
    // no record leaves empty brackets in the full text. An unknown skill has no full text, yet its
    // simple text is the quoted guid.
    const struct
    {
        QUuid skill;
        QUuid subSkill;
        QString full;
        QString blank;
        QString simple;
        QString subSimple;
    } cases[] = {
        {kSkillClimb, QUuid(), QStringLiteral("Climb"), QStringLiteral("Climb (__________)"), QStringLiteral("Climb"), QString()},
        {kCraftSkill, kSubSkillPottery, QStringLiteral("Craft Works (Pottery)"), QStringLiteral("Craft Works (__________)"),
         QStringLiteral("Craft Works"), QStringLiteral("Pottery")},
        {kCraftSkill, kSubSkillMissing, QStringLiteral("Craft Works ()"), QStringLiteral("Craft Works (__________)"),
         QStringLiteral("Craft Works"), QString()},
        {kCraftSkill, QUuid(), QStringLiteral("Craft Works"), QStringLiteral("Craft Works (__________)"),
         QStringLiteral("Craft Works"), QString()},
        {kSkillUnknown, kSubSkillPottery, QString(), QString(), Quoted(kSkillUnknown), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.full.toStdString());
        const DChosenSkill skill(c.skill, c.subSkill);
        EXPECT_EQ(skill.GetSkillDescription(), c.full);
        EXPECT_EQ(skill.GetSkillDescriptionEmptySubSkill(), c.blank);
        EXPECT_EQ(skill.GetSkillDescriptionSimple(), c.simple);
        EXPECT_EQ(skill.GetSubSkillDescriptionSimple(), c.subSimple);
    }
}

TEST_F(Descriptions, FeaturesFillTheirNumbers)
{
    // Puts number in data1 and number2 in data2 of an otherwise null guid, which is how movement
    // and plain features carry their numbers here.
    auto data = [](int number, int number2) {
        QUuid guid;
        guid.data1 = uint(number);
        guid.data2 = ushort(number2);
        return guid;
    };
    // A natural attack reads var2 as three numbers: 20106 is 2 attacks of 1d6, and 10208 is 2d8
    // with the count of 1 left out. Movement takes its kind from data1 and its qualifier from
    // data2 (2,3 gives Fly, Good), and adds var2 in brackets, though not for 0 or -1. A special
    // attack fills only its first %d. Variable features look up var1 and var2 as variable ids. A
    // plain feature fills %d from data1 unless it is -1.
    const struct
    {
        QUuid feature;
        QUuid data;
        int var1;
        int var2;
        QString expected;
    } cases[] = {
        {kFeatureSpecialAttack, kSpecialBreath, -1, 4, QStringLiteral("Attack: Breath weapon 4/%d")},
        {kFeatureSpecialAttack, kUnknown, -1, 4, QStringLiteral("Attack: ") + Quoted(kUnknown)},
        {kFeatureSpecialAttack, kSpecialPercent, -1, 4, QStringLiteral("Attack: Frightful %s presence %n")},
        {kFeatureSpecialQuality, kSpecialDarkvision, -1, 60, QStringLiteral("Quality: Darkvision 60 ft.")},
        {kFeatureNaturalAttack, kAttackBite, -1, 20106, QStringLiteral("Attack: 2 Bite 1d6")},
        {kFeatureNaturalAttack, kAttackBite, -1, 10208, QStringLiteral("Attack: Bite 2d8")},
        {kFeatureNaturalAttack, kUnknown, -1, 30104, QStringLiteral("Attack: 3 ") + Quoted(kUnknown) + QStringLiteral(" 1d4")},
        {kFeatureMovement, data(2, 3), -1, 90, QStringLiteral("Move: Fly, Good (90)")},
        {kFeatureMovement, data(9, 1), -1, 0, QStringLiteral("Move: 9")},
        {kFeatureMovement, data(1, 7), -1, -1, QStringLiteral("Move: Land")},
        {kFeatureSkill, kSkillClimb, -1, 0, QStringLiteral("Skill: Climb +0")},
        {kFeatureSkill, kSkillClimb, -1, -2, QStringLiteral("Skill: Climb -2")},
        {kFeatureDynamicGroup, kDynamicGroupShapes, -1, 0, QStringLiteral("Wild Shapes")},
        {kFeatureDynamicGroup, kUnknown, -1, 0, QStringLiteral("Dynamic Group: ") + Quoted(kUnknown)},
        {kFeatureVariables, kUnknown, 1, 2, QStringLiteral("Smite 3/day, +7 damage")},
        {kFeatureVariables, kUnknown, 1, 9, QStringLiteral("Smite 3/day, +0 damage")},
        {kFeaturePlain, data(3, 0), -1, -1, QStringLiteral("Sneak Attack +3d6")},
        {kFeaturePlain, data(-1, 0), -1, -1, QStringLiteral("Sneak Attack +%dd6")},
        {kUnknown, kUnknown, -1, -1, QString()},
    };
    ScoredCreature creature;
    // Variable 1 is 3 and variable 2 is 7; id 9 is absent and reads 0, giving +0 damage.
    creature.mVariables = {{1, 3}, {2, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        DChosenFeature feature;
        feature.SetFeatureGuid(c.feature);
        feature.SetFeatureDataGuid(c.data);
        feature.SetVar1(c.var1);
        feature.SetVar2(c.var2);
        EXPECT_EQ(feature.GetFeatureDescription(&creature), c.expected);
        // Without a creature every feature text is empty, even for kinds that never read it.
        EXPECT_EQ(feature.GetFeatureDescription(nullptr), QString());
    }
}

// A feature row of each kind that adds the chosen data to its name.
TEST_F(Descriptions, ClassFeaturesShowTheirChosenData)
{
    // Only data1 is set, as the feature's chosen number.
    auto number = [](int n) {
        QUuid guid;
        guid.data1 = uint(n);
        return guid;
    };
    // The intelligence bonus shows "(3 + n)" for its data and only its name for -1. Favored enemy
    // 3 has no name, so only the row name shows. Size 5 is named Large, 6 prints as the number and
    // -1 gives Grow.
    const struct
    {
        QUuid row;
        QUuid data;
        QString expected;
    } cases[] = {
        {kFeatureIntBonus, number(2), QStringLiteral("Insight (3 + 2)")},
        {kFeatureIntBonus, number(-1), QStringLiteral("Insight")},
        {kFeatureWeaponChoice, kWeaponLongsword, QStringLiteral("Weapon Training Longsword")},
        {kFeatureWeaponChoice, kUnknown, QStringLiteral("Weapon Training ") + Quoted(kUnknown)},
        {fixture::kFeatureFavoredEnemy, number(2), QStringLiteral("Favored Enemy: Giants")},
        {fixture::kFeatureFavoredEnemy, number(3), QStringLiteral("Favored Enemy")},
        {kFeatureSize, number(5), QStringLiteral("Large")},
        {kFeatureSize, number(6), QStringLiteral("6")},
        {kFeatureSize, number(-1), QStringLiteral("Grow")},
        {kFeaturePlain, number(4), QStringLiteral("Sneak Attack +4d6")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        DFeatureInfo info;
        // The row must exist in the fixture's feature table; a missing row stops the test.
        ASSERT_TRUE(DDatabase::GetInfo(kTableInfoFeatures, c.row, &info));
        EXPECT_EQ(info.GetFeatureGuid(), c.row);
        EXPECT_EQ(info.GetDescription(c.data), c.expected);
    }
}

TEST_F(Descriptions, IntelligenceFeaturesTakeTheModifierAsTheirData)
{
    ScoredCreature creature;
    DChosenFeature feature;
    feature.SetFeatureGuid(kFeatureIntBonus);
    // Intelligence 14 gives a modifier of 2, and the description also writes it into the feature
    // data.
    creature.mIntelligence = 14;
    EXPECT_EQ(feature.GetFeatureDescription(&creature), QStringLiteral("Insight (3 + 2)"));
    EXPECT_EQ(feature.GetFeatureData(), 2);
    // A score of 7, below 10, gives 0 in both the text and the data.
    creature.mIntelligence = 7;
    EXPECT_EQ(feature.GetFeatureDescription(&creature), QStringLiteral("Insight (3 + 0)"));
    EXPECT_EQ(feature.GetFeatureData(), 0);
}

TEST_F(Descriptions, SpeedsShowKindQualifierAndFeet)
{
    DChosenSpeed speed;
    speed.SetSpeedId(1);
    speed.SetSpeedValue(30);
    EXPECT_EQ(speed.GetSpeedDescription(), QStringLiteral("Land 30 ft."));
    // Qualifier 3 adds ", Good"; qualifier 1 adds nothing.
    speed.SetSpeedModId(3);
    EXPECT_EQ(speed.GetSpeedDescription(), QStringLiteral("Land, Good 30 ft."));
    speed.SetSpeedModId(1);
    EXPECT_EQ(speed.GetSpeedDescription(), QStringLiteral("Land 30 ft."));

    // The adjusted copy shows the base value until its own is set; after that the text follows the
    // adjusted value, even when it is called through a DChosenSpeed reference.
    DAdjChosenSpeed adjusted(speed);
    EXPECT_EQ(adjusted.GetSpeedDescription(), QStringLiteral("Land 30 ft."));
    adjusted.SetAdjSpeedValue(20);
    EXPECT_EQ(adjusted.GetSpeedDescription(), QStringLiteral("Land 20 ft."));
    const DChosenSpeed& asSpeed = adjusted;
    EXPECT_EQ(asSpeed.GetSpeedDescription(), QStringLiteral("Land 20 ft."));

    // An unknown speed id leaves the kind empty but keeps the feet.
    speed.SetSpeedId(9);
    EXPECT_EQ(speed.GetSpeedDescription(), QStringLiteral(" 30 ft."));
}

TEST_F(Descriptions, UnknownLanguagesShowTheirGuidAndBecomeRemovable)
{
    DChosenLanguage common(kCommonLanguage);
    common.AddLanguageFlag(8);
    EXPECT_EQ(common.GetLanguageDescription(), QStringLiteral("Common"));
    EXPECT_TRUE(common.HasLanguageFlag(8));

    DChosenLanguage unknown(kUnknown);
    // On an unknown language flag 8 is not kept while flag 1 is; on Common flag 8 stays.
    unknown.AddLanguageFlag(8 | 1);
    EXPECT_EQ(unknown.GetLanguageDescription(), Quoted(kUnknown));
    EXPECT_FALSE(unknown.HasLanguageFlag(8));
    EXPECT_TRUE(unknown.HasLanguageFlag(1));
}

TEST_F(Descriptions, FamiliarBonusesNameSkillFeatureOrKind)
{
    // Every bonus has the value 4, and target data is attached only when a target guid is given,
    // so only the type and the target shape the text.
    auto bonus = [](int type, const QUuid& target, const QUuid& sub, int extra) {
        auto* made = new DFamiliarBonus();
        made->SetBonusType(type);
        made->SetBonus(4);
        if (!target.isNull()) {
            FCRef<DTargetData> data(new DTargetData());
            data->SetTargetGuid(target);
            data->SetTargetSubGuid(sub);
            data->SetExtraData(extra);
            made->SetTargetData(data.get());
        }
        return made;
    };
    // Type 10 names a skill and adds its sub-skill after a colon only when the sub-skill has a
    // record. Type 11 names a feature and fills it from the extra data (5 gives +5d6). Type 12 has
    // a fixed text with no target. Type 13, a missing target, or an unknown skill gives an empty
    // text.
    const struct
    {
        int type;
        QUuid target;
        QUuid sub;
        int extra;
        QString expected;
    } cases[] = {
        {10, kCraftSkill, kSubSkillPottery, -1, QStringLiteral("Craft Works: Pottery")},
        {10, kCraftSkill, QUuid(), -1, QStringLiteral("Craft Works")},
        {10, kCraftSkill, kSubSkillMissing, -1, QStringLiteral("Craft Works")},
        {10, QUuid(), QUuid(), -1, QString()},
        {10, kSkillUnknown, QUuid(), -1, QString()},
        {11, kFeaturePlain, QUuid(), 5, QStringLiteral("Sneak Attack +5d6")},
        {11, kFeatureMovement, QUuid(), 5, QStringLiteral("Movement")},
        {11, QUuid(), QUuid(), 5, QString()},
        {12, QUuid(), QUuid(), -1, QStringLiteral("Master gains Alertness")},
        {13, QUuid(), QUuid(), -1, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        FCRef<DFamiliarBonus> made(bonus(c.type, c.target, c.sub, c.extra));
        EXPECT_EQ(made->GetDescription(), c.expected);
    }
}

TEST_F(Descriptions, SpecialAttacksAndQualitiesFillTheirParameters)
{
    DSpecialAttack breath;
    breath.SetAttackId(kSpecialBreath);
    breath.SetParam(0, 2);
    breath.SetParam(1, 6);
    breath.SetParam(3, 99); // ignored
    // Index 3 is not stored and reads -1, as index -1 does.
    EXPECT_EQ(breath.GetParam(3), -1);
    EXPECT_EQ(breath.GetParam(-1), -1);
    // The argument is added to the first parameter, so 2 + 1 shows 3/6; the print form with 0
    // shows the stored 2.
    EXPECT_EQ(breath.GetDescription(1), QStringLiteral("Breath weapon 3/6"));
    EXPECT_EQ(breath.GetPrintDescription(0), QStringLiteral("Breath weapon 2/6"));

    DSpecialAttack percent;
    percent.SetAttackId(kSpecialPercent);
    // With no parameters set, the format markers stay in the text as they are.
    EXPECT_EQ(percent.GetDescription(0), QStringLiteral("Frightful %s presence %n"));
    DSpecialAttack unknown;
    unknown.SetAttackId(kUnknown);
    EXPECT_EQ(unknown.GetDescription(0), Quoted(kUnknown));

    EXPECT_EQ(DSpecialQuality(kSpecialDarkvision, 60, 0, 0).GetDescription(0), QStringLiteral("Darkvision 60 ft."));
    // The argument is added to the range: 60 + 30 gives 90 ft.
    EXPECT_EQ(DSpecialQuality(kSpecialDarkvision, 60, 0, 0).GetDescription(30), QStringLiteral("Darkvision 90 ft."));
    EXPECT_EQ(DSpecialQuality(kUnknown, 60, 0, 0).GetDescription(0), QString());
}

// A race's save DC is given at the race's own hit dice; a creature advanced past them adds half
// of its racial hit dice over them (10 + half the hit dice + an ability modifier).
TEST_F(Descriptions, RaceSaveDCsFollowTheRacialHitDice)
{
    const QUuid savingBreath = G(9101);
    const QUuid raceClass = G(9102);
    {
        std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
        // INSERT OR IGNORE adds this attack row, whose name carries a DC marker, only once, so a
        // second run on the same database does not fail on the existing row.
        statement->executeUpdate(QStringLiteral("INSERT OR IGNORE INTO [info Race Special Attack] (ID, Guid, Name) VALUES"
                                                " (9101, '%1', 'Breath weapon 2d6 (DC %d)')")
                                     .arg(savingBreath.toString()));
    }
    // The offset is half the racial level minus half the race's hit dice, each rounded down: 12
    // over 11 gives 6 - 5 = 1, 16 over 10 gives 8 - 5 = 3, and 3 over 0.5 gives 1 - 0 = 1.
    const struct
    {
        float raceHitDice;
        float racialLevel;
        QUuid attack;
        int dc;
        int offset;
    } cases[] = {
        {10, 10, savingBreath, 15, 0},
        {10, 11, savingBreath, 15, 0},
        {10, 12, savingBreath, 15, 1},
        {10, 16, savingBreath, 15, 3},
        {11, 12, savingBreath, 15, 1},
        {0.5f, 3, savingBreath, 12, 1},
        // Not a save DC, or no number at all: as the race gives it.
        {10, 16, kSpecialBreath, 4, 0},
        {10, 16, savingBreath, -1, 0},
    };
    for (const auto& c : cases) {
        FCRef<DRace> race(new DRace);
        race->SetRaceClassGuid(raceClass);
        race->SetHitDieCount(c.raceHitDice);
        FCRef<DCharacter> creature(new DCharacter);
        creature->SetRace(race.get());
        creature->AddClass(raceClass)->SetLevel(c.racialLevel);
        DSpecialAttack attack;
        attack.SetAttackId(c.attack);
        attack.SetParam(0, c.dc);
        EXPECT_EQ(attack.GetRaceAttackOffset(creature.get()), c.offset) << c.raceHitDice << " " << c.racialLevel;
    }
    DSpecialAttack attack;
    attack.SetAttackId(savingBreath);
    attack.SetParam(0, 15);
    // Without a creature there is no offset.
    EXPECT_EQ(attack.GetRaceAttackOffset(nullptr), 0);
}

TEST_F(Descriptions, SpellLikeAbilitiesListTheirSpellsOnce)
{
    DSpecialAttackSpells attack;
    attack.SetAttackId(kSpecialBreath);
    auto spell = [](const QUuid& guid, const QUuid& casterClass, int casterLevel, int perDay) {
        auto* made = new DSpell(guid, 1);
        made->SetCasterClassGuid(casterClass);
        made->SetCasterLevel(casterLevel);
        made->SetTimesPerDay(perDay);
        return made;
    };
    // The third spell repeats the first one's guid and class, differing only in caster level and
    // uses, and is refused; the fourth has a class and is added, so three entries remain.
    for (DSpell* added : {spell(kSpellFireball, QUuid(), 5, 3), spell(kSpellLight, QUuid(), -1, 0),
                          spell(kSpellFireball, QUuid(), 9, 1), spell(kSpellFireball, kWizardClass, 0, 1)}) {
        const FCRef<DSpell> held(added);
        attack.AddSpell(added);
    }
    ASSERT_EQ(attack.GetSpellArray().GetSize(), 3);
    // The print text runs the spell list on straight after the attack text with no separator;
    // caster levels -1 and 0 both print as (-).
    EXPECT_EQ(attack.GetPrintDescription(0), QStringLiteral("Breath weapon 0/0Fireball (5), Light (-), Fireball (-)"));

    int argc = 1;
    char name[] = "core-character";
    char* argv[] = {name};
    // Widgets need a QApplication, which is made only when none exists; view is declared after
    // app, so it is destroyed first.
    std::unique_ptr<QApplication> app;
    if (QApplication::instance() == nullptr)
        app = std::make_unique<QApplication>(argc, argv);
    QTreeWidget view;
    // The offset 1 is added to the first parameter as in GetDescription. The row holds the
    // attack's address, starts expanded and has one child per spell.
    UIListViewItem* row = attack.AddItemToList(&view, 1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(0), QStringLiteral("Breath weapon 1/0"));
    EXPECT_EQ(row->data(0, Qt::UserRole).value<void*>(), static_cast<void*>(&attack));
    EXPECT_TRUE(row->isExpanded());
    ASSERT_EQ(row->childCount(), 3);
    // Children add the uses per day, where 0 reads At Will.
    EXPECT_EQ(row->child(0)->text(0), QStringLiteral("Fireball (5) 3 per day"));
    EXPECT_EQ(row->child(1)->text(0), QStringLiteral("Light (-) At Will"));
    EXPECT_EQ(static_cast<UIListViewItem*>(row->child(1))->GetData(), 0);

    DSpecialAttackSpellCaster caster;
    caster.SetAttackId(kSpecialBreath);
    caster.SetCasterClassGuid(kWizardClass);
    caster.SetCasterLevel(5);
    // A caster attack adds the class name and level to the print text.
    EXPECT_EQ(caster.GetPrintDescription(0), QStringLiteral("Breath weapon 0/0 Wizard (Lvl: 5)"));
    UIListViewItem* casterRow = caster.AddItemToList(&view, 0);
    ASSERT_EQ(casterRow->childCount(), 1);
    EXPECT_EQ(casterRow->child(0)->text(0), QStringLiteral("Wizard (Lvl: 5)"));
    // With an unknown class the print text drops the name, while the list row shows the quoted
    // guid.
    caster.SetCasterClassGuid(kUnknown);
    EXPECT_EQ(caster.GetPrintDescription(0), QStringLiteral("Breath weapon 0/0 (Lvl: 5)"));
    UIListViewItem* unknownRow = caster.AddItemToList(&view, 0);
    EXPECT_EQ(unknownRow->child(0)->text(0), Quoted(kUnknown) + QStringLiteral(" (Lvl: 5)"));
}

TEST_F(Descriptions, OldSpecialAttacksAreFoundByTheirId)
{
    DSpecialAttack old;
    old.SetParam(0, 9);
    // The old form holds only a numeric id, here 5, which is looked up to the attack's guid; the 9
    // set before the load remains.
    EXPECT_TRUE(Load(
        Bytes().I32(5), [&old](FCArchive& archive) { old.Serialize(archive); }, 17));
    EXPECT_EQ(old.GetAttackId(), kSpecialBreath);
    EXPECT_EQ(old.GetParam(0), 9); // parameters are not in the old form

    DSpecialAttack missing;
    // An id with no matching row leaves the guid null, while the load still succeeds.
    EXPECT_TRUE(Load(
        Bytes().I32(77), [&missing](FCArchive& archive) { missing.Serialize(archive); }, 17));
    EXPECT_TRUE(missing.GetAttackId().isNull());
}

TEST_F(Descriptions, SpellsShowDomainOrSpecialistMarks)
{
    DChosenSpell spell(kSpellFireball, kWizardClass);
    EXPECT_EQ(spell.GetSpellDescription(), QStringLiteral("Fireball"));
    spell.AddSpellFlag(DChosenSpell::kFlagSpecialist);
    EXPECT_EQ(spell.GetSpellDescription(), QStringLiteral("Fireball (s)"));
    spell.AddSpellFlag(DChosenSpell::kFlagDomain);
    // With both flags set, the domain mark wins.
    EXPECT_EQ(spell.GetSpellDescription(), QStringLiteral("Fireball (d)"));
    DChosenSpell unknown(kUnknown, kWizardClass);
    EXPECT_EQ(unknown.GetSpellDescription(), QString());
    unknown.AddSpellFlag(DChosenSpell::kFlagSpecialist);
    // An unknown spell loses its name but keeps the mark.
    EXPECT_EQ(unknown.GetSpellDescription(), QStringLiteral(" (s)"));

    DSpell light(kSpellLight, 0);
    EXPECT_EQ(light.GetSpellDescription(false), QStringLiteral("Light"));
    // With true the caster level is added, and an unset level shows as (-).
    EXPECT_EQ(light.GetSpellDescription(true), QStringLiteral("Light (-)"));
    light.SetCasterLevel(7);
    EXPECT_EQ(light.GetSpellDescription(true), QStringLiteral("Light (7)"));
    EXPECT_EQ(DSpell(kUnknown, 0).GetSpellDescription(true), QString());
    // Zero uses per day read At Will, while 3 prints as the number.
    EXPECT_EQ(light.GetTimesPerDayDescription(), QStringLiteral("At Will"));
    light.SetTimesPerDay(3);
    EXPECT_EQ(light.GetTimesPerDayDescription(), QStringLiteral("3"));
}

TEST_F(Descriptions, ListsSortByTheirTexts)
{
    // The vector is sized once, so the addresses the list takes below stay valid for the whole
    // test.
    std::vector<DChosenSpell> spells(4);
    const struct
    {
        QUuid spell;
        int level;
    } made[] = {{kSpellLight, 2}, {kSpellFireball, 2}, {kSpellLight, 1}, {kSpellFireball, 1}};
    std::vector<FCPointer<DChosenSpell>> list;
    for (size_t i = 0; i < spells.size(); ++i) {
        spells[i].SetSpellGuid(made[i].spell);
        spells[i].SetPreparedLevel(made[i].level);
        list.emplace_back(&spells[i]);
    }
    // Sorted by prepared level first and by name second, so both level-1 spells come before the
    // level-2 ones.
    std::sort(list.begin(), list.end(), CompareDChosenSpellByLevelName);
    QStringList order;
    for (const auto& p : list)
        order << QStringLiteral("%1 %2").arg(p.Get()->GetSpellDescription()).arg(p.Get()->GetPreparedLevel());
    EXPECT_EQ(order.join(QStringLiteral(", ")), QStringLiteral("Fireball 1, Light 1, Fireball 2, Light 2"));
    // After the sort list[0] is Fireball 1 and list[1] is Light 1, so the id comparison follows
    // their guid texts.
    EXPECT_EQ(CompareDChosenSpellById(list[0], list[1]), GuidTextLess(kSpellFireball, kSpellLight));

    DChosenSkill craft(kCraftSkill, kSubSkillPottery);
    DChosenSkill climb(kSkillClimb, QUuid());
    // Skills and feats compare by their description texts: Climb before Craft Works, Alertness
    // before Skill Focus.
    EXPECT_TRUE(CompareChosenSkillByName(&climb, &craft));
    EXPECT_FALSE(CompareChosenSkillByName(&craft, &climb));

    DChosenFeat focus(kFeatFocusSkill, kSkillClimb, QUuid(), QUuid());
    DChosenFeat alertness(kFeatAlertness, QUuid(), QUuid(), QUuid());
    EXPECT_TRUE(CompareChosenFeatByName(&alertness, &focus));
    EXPECT_FALSE(CompareChosenFeatByName(&focus, &alertness));

    DChosenLanguage common(kCommonLanguage);
    DChosenLanguage unknown(kUnknown);
    EXPECT_TRUE(CompareChosenLanguageByName(&unknown, &common)); // "'{..." sorts before "C"

    DSpecialAttack a;
    a.SetAttackId(kSpecialBreath);
    DSpecialAttack b;
    b.SetAttackId(kSpecialPercent);
    // Breath weapon sorts before Frightful by print text.
    EXPECT_TRUE(CompareSpecialAttackByPrintName(&a, &b));
}

} // namespace

} // namespace description_test
