/*
 * Fills each character-creation rules record from a one-row table that the fixture's SQL creates,
 * then checks every getter against that row. It also checks what a record holds before any SetData
 * call, and what it returns for enum arguments outside their range. Each test builds a record,
 * passes a row fetched with Row to SetData, and reads the values back. The last two tests cover a
 * row that lacks columns, which throws odbc::SQLException part-way through a fill, and the by-name
 * creation of the rules record classes as kinds of DInfo.
 */
#include "tests/core-records/RecordRows.h"
#include "core/records/DAgeChangeInfo.h"
#include "core/records/DAlignmentInfo.h"
#include "core/records/DDamageChangeInfo.h"
#include "core/records/DLoadInfo.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DSpeedModTypeInfo.h"
#include "core/records/DSpeedTypeInfo.h"

namespace creation_records_test {

namespace {

// Alignments, ages, sizes, loads, damage dice and movement types, one row or two each.
class CreationRecordsTest : public RecordRowsTest
{
protected:
    // Each table holds exactly one row, so a SELECT * through Row always gives that row. The
    // values are mostly distinct, so two swapped columns would fail an expectation instead of
    // passing unnoticed.
    CreationRecordsTest()
        : RecordRowsTest(QStringLiteral(R"SQL(
CREATE TABLE al (ID INTEGER, SORTNUM INTEGER, NAME TEXT, ShortName TEXT, ONEOFF0 INTEGER, ONEOFF1 INTEGER, ONEOFF2 INTEGER);
INSERT INTO al VALUES (12, 2, 'Neutral Good', 'NG', 9, 10, 4);
CREATE TABLE age (Id INTEGER, AdjStr INTEGER, AdjDex INTEGER, AdjCon INTEGER, AdjInt INTEGER, AdjWis INTEGER, AdjCha INTEGER);
INSERT INTO age VALUES (1, -3, 2, -1, 4, 5, 6);
CREATE TABLE size (ID INTEGER, NAME TEXT, CapMod REAL, ArmorMod INTEGER, DimMin REAL, DimMax REAL, WtMin REAL,
 WtMax REAL, ModStr INTEGER, ModDex INTEGER, ModCon INTEGER, ModNatAC INTEGER, EHDMod INTEGER, CostMod REAL,
 WeightMod REAL, ArmorBonusMod REAL);
INSERT INTO size VALUES (5, 'Large', 2.0, -1, 8.0, 16.0, 500.0, 4000.0, 8, -2, 4, 2, 3, 2.0, 2.5, 0.5);
CREATE TABLE load (Id INTEGER, Name TEXT, MaxDex INTEGER, CheckPenalty INTEGER, SpeedMultiplier REAL, RunMultiplier INTEGER);
INSERT INTO load VALUES (1, 'Medium', 3, -3, 0.75, 3);
CREATE TABLE dmg (FromDieId INTEGER, UpDieCount INTEGER, UpDieId INTEGER, DownDieCount INTEGER, DownDieId INTEGER);
INSERT INTO dmg VALUES (8, 2, 6, 1, 6);
CREATE TABLE speed (ID INTEGER, NAME TEXT, LightArmorMult REAL, MedArmorMult REAL, HeavyArmorMult REAL,
 LightLoadMult REAL, MedLoadMult REAL, HeavyLoadMult REAL, OverLoadMult REAL);
INSERT INTO speed VALUES (2, 'Climb', 1.0, 0.75, 0.5, 0.9, 0.8, 0.7, 0);
CREATE TABLE speedmod (Id INTEGER, Name TEXT);
INSERT INTO speedmod VALUES (3, 'Good');
)SQL"))
    {
    }
};

TEST_F(CreationRecordsTest, AlignmentIsOneOffFromItselfAndItsListedNeighbours)
{
    // An alignment that was never filled has primary key -1 and sort value 0, which is why the -1
    // self-match on the next lines holds.
    DAlignmentInfo fresh;
    EXPECT_EQ(fresh.GetPrimaryKey(), -1);
    EXPECT_EQ(fresh.GetSortValue(), 0);
    // Never filled: its own id and its one-off ids are all -1.
    EXPECT_TRUE(fresh.GetIsOneOffAlignment(-1));
    // 4 is one of the filled row's one-off ids; an empty record must not match it.
    EXPECT_FALSE(fresh.GetIsOneOffAlignment(4));

    DAlignmentInfo good;
    // SetData takes id 12, sort value 2, both names, and the one-off ids 9, 10 and 4 from ONEOFF0
    // to ONEOFF2.
    good.SetData(Row(QStringLiteral("SELECT * FROM al")));
    EXPECT_EQ(good.GetAlignmentId(), 12);
    EXPECT_EQ(good.GetPrimaryKey(), 12);
    EXPECT_EQ(good.GetSortValue(), 2);
    EXPECT_EQ(good.GetAlignmentName(), QStringLiteral("Neutral Good"));
    EXPECT_EQ(good.GetAlignmentShortName(), QStringLiteral("NG"));
    // The matching set is the record's own id plus its three one-off ids. Nearby values such as 5
    // and 17, and the empty-record id -1, all fail.
    for (int id : {12, 9, 10, 4})
        EXPECT_TRUE(good.GetIsOneOffAlignment(id)) << id;
    for (int id : {-1, 0, 5, 17, 20})
        EXPECT_FALSE(good.GetIsOneOffAlignment(id)) << id;
    // Changing the id moves the self-match from 12 to 20. The check therefore reads the current id
    // and not a copy taken during SetData.
    good.SetAlignmentId(20);
    EXPECT_TRUE(good.GetIsOneOffAlignment(20));
    EXPECT_FALSE(good.GetIsOneOffAlignment(12));
}

TEST_F(CreationRecordsTest, AgeChangesAreStoredByAbilityIndex)
{
    // A fresh age record has key 0 and an adjustment of 0 for every ability index from 0 to
    // kAbilityCount - 1.
    DAgeChangeInfo fresh;
    EXPECT_EQ(fresh.GetPrimaryKey(), 0);
    for (int ability = 0; ability < kAbilityCount; ++ability)
        EXPECT_EQ(fresh.GetAdjustValue(DAbilityStatType(ability)), 0);

    DAgeChangeInfo age;
    // AdjStr through AdjCha map in order to strength through charisma. The distinct values -3, 2,
    // -1, 4, 5 and 6 expose any swapped pair.
    age.SetData(Row(QStringLiteral("SELECT * FROM age")));
    EXPECT_EQ(age.GetPrimaryKey(), 1);
    EXPECT_EQ(age.GetAdjustValue(kAbilityStrength), -3);
    EXPECT_EQ(age.GetAdjustValue(kAbilityDexterity), 2);
    EXPECT_EQ(age.GetAdjustValue(kAbilityConstitution), -1);
    EXPECT_EQ(age.GetAdjustValue(kAbilityIntelligence), 4);
    EXPECT_EQ(age.GetAdjustValue(kAbilityWisdom), 5);
    EXPECT_EQ(age.GetAdjustValue(kAbilityCharisma), 6);
    // Ability ids come from rules rows too; one that names no ability changes nothing.
    EXPECT_EQ(age.GetAdjustValue(DAbilityStatType(-1)), 0);
    // kAbilityCount is one past the last ability, so this is the upper out-of-range case; -1 above
    // is the lower one.
    EXPECT_EQ(age.GetAdjustValue(kAbilityCount), 0);
}

TEST_F(CreationRecordsTest, SizeStartsNeutralAndReadsEveryColumn)
{
    // A fresh size is neutral. Capacity, cost, weight and armour-bonus multipliers are 1.0, the
    // additive modifiers and ranges are 0, and the id is -1.
    DSizeInfo fresh;
    EXPECT_EQ(fresh.GetSizeId(), -1);
    EXPECT_EQ(fresh.GetPrimaryKey(), -1);
    EXPECT_TRUE(fresh.GetSizeName().isEmpty());
    EXPECT_FLOAT_EQ(fresh.GetSizeCapacityMod(), 1.0f);
    EXPECT_FLOAT_EQ(fresh.GetCostMod(), 1.0f);
    EXPECT_FLOAT_EQ(fresh.GetWeightMod(), 1.0f);
    EXPECT_FLOAT_EQ(fresh.GetArmorBonusMod(), 1.0f);
    EXPECT_EQ(fresh.GetAttackArmorMod(), 0);
    EXPECT_EQ(fresh.GetExtraHitDieMod(), 0);
    for (DRangeType end : {kRangeMinimum, kRangeMaximum}) {
        EXPECT_FLOAT_EQ(fresh.GetDimensionRange(end), 0.0f);
        EXPECT_FLOAT_EQ(fresh.GetWeightRange(end), 0.0f);
    }
    for (int value = 0; value < kChangeSizeValueCount; ++value)
        EXPECT_EQ(fresh.GetChangeSizeValue(DChangeSizeValueType(value)), 0);

    DSizeInfo large;
    // CapMod gives the capacity multiplier and ArmorMod the attack-armour modifier. DimMin/DimMax
    // and WtMin/WtMax give the two ranges, ModStr, ModDex, ModCon and ModNatAC give the
    // change-size values, and EHDMod gives the extra hit dice.
    large.SetData(Row(QStringLiteral("SELECT * FROM size")));
    EXPECT_EQ(large.GetSizeId(), 5);
    EXPECT_EQ(large.GetPrimaryKey(), 5);
    EXPECT_EQ(large.GetSizeName(), QStringLiteral("Large"));
    EXPECT_FLOAT_EQ(large.GetSizeCapacityMod(), 2.0f);
    EXPECT_EQ(large.GetAttackArmorMod(), -1);
    EXPECT_FLOAT_EQ(large.GetDimensionRange(kRangeMinimum), 8.0f);
    EXPECT_FLOAT_EQ(large.GetDimensionRange(kRangeMaximum), 16.0f);
    EXPECT_FLOAT_EQ(large.GetWeightRange(kRangeMinimum), 500.0f);
    EXPECT_FLOAT_EQ(large.GetWeightRange(kRangeMaximum), 4000.0f);
    EXPECT_EQ(large.GetChangeSizeValue(kChangeSizeStrength), 8);
    EXPECT_EQ(large.GetChangeSizeValue(kChangeSizeDexterity), -2);
    EXPECT_EQ(large.GetChangeSizeValue(kChangeSizeConstitution), 4);
    EXPECT_EQ(large.GetChangeSizeValue(kChangeSizeNaturalArmor), 2);
    EXPECT_EQ(large.GetExtraHitDieMod(), 3);
    EXPECT_FLOAT_EQ(large.GetCostMod(), 2.0f);
    EXPECT_FLOAT_EQ(large.GetWeightMod(), 2.5f);
    EXPECT_FLOAT_EQ(large.GetArmorBonusMod(), 0.5f);
    // DRangeType(2) lies past minimum and maximum, and DChangeSizeValueType(-1) lies before the
    // first value; both read as 0.
    EXPECT_FLOAT_EQ(large.GetDimensionRange(DRangeType(2)), 0.0f);
    EXPECT_EQ(large.GetChangeSizeValue(DChangeSizeValueType(-1)), 0);
}

TEST_F(CreationRecordsTest, LoadAndDamageDiceReadTheirRows)
{
    DLoadInfo load;
    load.SetData(Row(QStringLiteral("SELECT * FROM load")));
    EXPECT_EQ(load.GetPrimaryKey(), 1);
    EXPECT_EQ(load.GetLoadName(), QStringLiteral("Medium"));
    EXPECT_EQ(load.GetMaxDex(), 3);
    EXPECT_EQ(load.GetCheckPenalty(), -3);
    EXPECT_FLOAT_EQ(load.GetSpeedMultiplier(), 0.75f);
    EXPECT_EQ(load.GetRunMultiplier(), 3);

    // A damage change that was never filled holds zero dice of type 4 in the up direction, and
    // type 4 in the down direction.
    DDamageChangeInfo fresh;
    EXPECT_EQ(fresh.GetUpDieData().GetDieCount(), 0);
    EXPECT_EQ(fresh.GetUpDieData().GetDieType(), 4);
    EXPECT_EQ(fresh.GetDownDieData().GetDieType(), 4);

    DDamageChangeInfo d8;
    // FromDieId 8 becomes the primary key. UpDieCount/UpDieId give 2 dice of type 6, and
    // DownDieCount/DownDieId give 1 die of type 6.
    d8.SetData(Row(QStringLiteral("SELECT * FROM dmg")));
    EXPECT_EQ(d8.GetPrimaryKey(), 8);
    EXPECT_EQ(d8.GetUpDieData().GetDieCount(), 2);
    EXPECT_EQ(d8.GetUpDieData().GetDieType(), 6);
    EXPECT_EQ(d8.GetDownDieData().GetDieCount(), 1);
    EXPECT_EQ(d8.GetDownDieData().GetDieType(), 6);
}

TEST_F(CreationRecordsTest, MovementTypesScaleByArmourAndLoad)
{
    // A fresh speed type has id 0 and a multiplier of 1.0 for every armour weight and every load.
    DSpeedTypeInfo fresh;
    EXPECT_EQ(fresh.GetSpeedTypeId(), 0);
    EXPECT_EQ(fresh.GetPrimaryKey(), 0);
    for (int weight = 0; weight < kWeightTypeCount; ++weight)
        EXPECT_FLOAT_EQ(fresh.GetArmorWeightMult(DWeightType(weight)), 1.0f);
    for (int load = 0; load < kLoadTypeCount; ++load)
        EXPECT_FLOAT_EQ(fresh.GetLoadMult(DLoadType(load)), 1.0f);

    DSpeedTypeInfo climb;
    // The three armour columns map to light, medium and heavy armour. The four load columns map to
    // light, medium, heavy and overloaded, and the overloaded multiplier is 0.
    climb.SetData(Row(QStringLiteral("SELECT * FROM speed")));
    EXPECT_EQ(climb.GetSpeedTypeId(), 2);
    EXPECT_EQ(climb.GetPrimaryKey(), 2);
    EXPECT_EQ(climb.GetSpeedTypeName(), QStringLiteral("Climb"));
    EXPECT_FLOAT_EQ(climb.GetArmorWeightMult(kWeightLight), 1.0f);
    EXPECT_FLOAT_EQ(climb.GetArmorWeightMult(kWeightMedium), 0.75f);
    EXPECT_FLOAT_EQ(climb.GetArmorWeightMult(kWeightHeavy), 0.5f);
    EXPECT_FLOAT_EQ(climb.GetLoadMult(kLoadLight), 0.9f);
    EXPECT_FLOAT_EQ(climb.GetLoadMult(kLoadMedium), 0.8f);
    EXPECT_FLOAT_EQ(climb.GetLoadMult(kLoadHeavy), 0.7f);
    EXPECT_FLOAT_EQ(climb.GetLoadMult(kLoadOverloaded), 0.0f);
    // A value that names no armour weight or load leaves the speed as it is.
    EXPECT_FLOAT_EQ(climb.GetArmorWeightMult(DWeightType(3)), 1.0f);
    EXPECT_FLOAT_EQ(climb.GetLoadMult(DLoadType(-1)), 1.0f);

    DSpeedModTypeInfo good;
    // The speed modifier type's id is 0 until SetData fills it.
    EXPECT_EQ(good.GetSpeedModTypeId(), 0);
    good.SetData(Row(QStringLiteral("SELECT * FROM speedmod")));
    EXPECT_EQ(good.GetSpeedModTypeId(), 3);
    EXPECT_EQ(good.GetPrimaryKey(), 3);
    EXPECT_EQ(good.GetSpeedModTypeName(), QStringLiteral("Good"));
}

TEST_F(CreationRecordsTest, MissingColumnThrowsAndKeepsWhatWasRead)
{
    DSpeedTypeInfo speed;
    // Only ID and NAME are selected, so SetData throws when it reaches the multiplier columns. The
    // name has already been set to Climb while medium armour is still 1.0. Fields are therefore
    // assigned one by one as they are read, and a throw leaves the record half filled.
    EXPECT_THROW(speed.SetData(Row(QStringLiteral("SELECT ID, NAME FROM speed"))), odbc::SQLException);
    EXPECT_EQ(speed.GetSpeedTypeName(), QStringLiteral("Climb"));
    EXPECT_FLOAT_EQ(speed.GetArmorWeightMult(kWeightMedium), 1.0f);
}

TEST(RulesRecordClasses, CreatedByNameAsTheirOwnClass)
{
    // Runs before the by-name lookups below.
    FCClassInfo::InitializeClasses();
    for (const char* name : {"DAlignmentInfo", "DAgeChangeInfo", "DSizeInfo", "DLoadInfo", "DDamageChangeInfo", "DSpeedTypeInfo",
                             "DSpeedModTypeInfo", "DSkillInfo", "DSchoolInfo", "DDisciplineInfo", "DDomainInfo", "DGodInfo",
                             "DLanguageInfo", "DFamiliarMountInfo"}) {
        SCOPED_TRACE(name);
        // Each name must create an object whose class name is that exact name, whose first base
        // class name is DInfo, and which IsKindOf DInfo.
        FCRef<FCObject> object(FCCreateDynamicObject(name));
        ASSERT_NE(object, nullptr);
        EXPECT_STREQ(object->GetClassInfo()->GetClassName(), name);
        EXPECT_STREQ(object->GetClassInfo()->GetBaseClassName1(), "DInfo");
        EXPECT_TRUE(object->IsKindOf(DInfo::GetStaticClassInfo()));
    }
    // Records filled by lookups only are not made by name.
    for (const char* name : {"DSubSkillInfo", "DSpellInfo", "DSpellLevelInfo", "DSpellsPerInfo"})
        EXPECT_EQ(FCCreateDynamicObject(name), nullptr) << name;
}

} // namespace

} // namespace creation_records_test
