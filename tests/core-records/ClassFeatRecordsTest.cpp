/*
 * Tests the class and feat records, the lazily loaded Class and Feat maps, the starting-gold
 * preload and DColumnCache against a small rules database. ClassFeatSql adds classes, class
 * features, feats and feat types. Some rows belong to sets that are not loaded, and some sit under
 * the null GUID. The fixture reloads both maps before and after each test, so every lookup loads
 * from this test's database. The tests change the database after start-up, drop tables or shut the
 * connection down to show when a map reads, when it keeps what it has, and how failures are
 * answered.
 */
#include "core/database/DColumnCache.h"
#include "core/database/DSimpleInfo.h"
#include "System/FCGuid.h"
#include "tests/core-records/RulesFixture.h"
#include "core/odbc/Odbc.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DClassLevelInfo.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DFeatInfoWithSet.h"
#include "core/records/DRulesGuids.h"
#include "core/records/Feat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace class_feat_records_test {

using namespace rules;

namespace {

// These GUIDs name rows of ClassFeatSql. kClassOffSet belongs to an excluded set and kClassLate is
// added inside one test, so neither is in the map at start.
const QUuid kClassFighter = QUuid::fromString(QStringLiteral("{f1f1f1f1-0000-4000-8000-000000000001}"));
const QUuid kClassFeatured = QUuid::fromString(QStringLiteral("{f1f1f1f1-0000-4000-8000-000000000002}"));
const QUuid kClassHiddenFeatures = QUuid::fromString(QStringLiteral("{f1f1f1f1-0000-4000-8000-000000000003}"));
const QUuid kClassOffSet = QUuid::fromString(QStringLiteral("{f1f1f1f1-0000-4000-8000-000000000004}"));
const QUuid kClassLate = QUuid::fromString(QStringLiteral("{f1f1f1f1-0000-4000-8000-000000000005}"));
const QUuid kFeatToughness = QUuid::fromString(QStringLiteral("{fefefefe-0000-4000-8000-000000000001}"));
const QUuid kFeatHidden = QUuid::fromString(QStringLiteral("{fefefefe-0000-4000-8000-000000000002}"));
const QUuid kFeatLate = QUuid::fromString(QStringLiteral("{fefefefe-0000-4000-8000-000000000003}"));

// Classes, class features, feats and feat types, with rows of loaded and excluded sets.
QString ClassFeatSql()
{
    // The [info Class] columns map onto the getters. GNumDie, GDieId and GMultiply are start-gold
    // data 0 to 2, HIFORT, HIREF and HIWILL are saves 0 to 2, and the six Pro columns are
    // proficiencies 0 to 5. Type 18 marks a bonus-feat feature. The Level Gold rows cover only
    // levels 1 and 5.
    return QStringLiteral(R"SQL(
CREATE TABLE [info Class] (Id INTEGER, Guid TEXT COLLATE NOCASE, Name TEXT, ShortName TEXT, ClassType INTEGER,
 DieId INTEGER, AgeCat INTEGER, HIFORT INTEGER, HIREF INTEGER, HIWILL INTEGER, AttackBonusMultiplier REAL,
 SkillPPL INTEGER, BonusFP INTEGER, LevelsForBonusFP INTEGER, ClassSkills INTEGER, ExclusiveClassSkills INTEGER,
 GNumDie INTEGER, GDieId INTEGER, GMultiply INTEGER, CastType INTEGER, SpAbility INTEGER, SpPrepares INTEGER,
 SpKnows INTEGER, SpMinLevel INTEGER, SpLevelMultiplier REAL, LevelForAnimal INTEGER, AnimalType INTEGER,
 ProSimple INTEGER, ProMartial INTEGER, ProLArmor INTEGER, ProMArmor INTEGER, ProHArmor INTEGER, ProShield INTEGER,
 MaxLevel INTEGER, MaxEpicLevel INTEGER, SetType TEXT COLLATE NOCASE);
INSERT INTO [info Class] VALUES
 (11, '{dc103390-3378-411f-9a3a-cab0cfd00b68}', 'Wizard', 'Wiz', 1, 4, 2, 0, 0, 1, 0.5, 2, 0, 5, 6, 0, 3, 4, 10,
  1, 3, 1, 1, 1, 1.0, 1, 0, 0, 0, 0, 0, 0, 0, 20, 40, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (12, '{f1f1f1f1-0000-4000-8000-000000000001}', 'Fighter', 'Ftr', 1, 10, 1, 1, 0, 0, 1.0, 2, 1, 2, 7, 0, 6, 4, 10,
  0, -1, 0, 0, 0, 0.0, 0, 0, 1, 1, 1, 1, 1, 1, 20, 40, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (13, '{f1f1f1f1-0000-4000-8000-000000000002}', 'Featured', 'Fea', 4, 8, 0, 0, 1, 0, 0.75, 4, 0, 0, 9, 0, 0, 0, 0,
  2, 4, 0, 1, 4, 0.5, 5, 1, 1, 0, 1, 0, 0, 1, 10, 10, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (14, '{f1f1f1f1-0000-4000-8000-000000000003}', 'Hidden Features', 'Hid', 4, 8, 0, 0, 0, 0, 0.5, 2, 0, 0, 0, 0, 0,
  0, 0, 0, -1, 0, 0, 0, 0.0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 10, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (15, '{f1f1f1f1-0000-4000-8000-000000000004}', 'Off Set Class', 'Off', 1, 6, 0, 0, 0, 0, 0.5, 2, 0, 0, 0, 0, 0, 0, 0,
  0, -1, 0, 0, 0, 0.0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 20, '{aaaaaaaa-0000-4000-8000-000000000001}'),
 (0, '{00000000-0000-0000-0000-000000000000}', 'None', 'None', 0, 0, 0, 0, 0, 0, 0.0, 0, 0, 0, 0, 0, 0, 0, 0,
  0, -1, 0, 0, 0, 0.0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 20, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
CREATE TABLE [info Class Features] (ClassId TEXT COLLATE NOCASE, Level INTEGER, FeatureId TEXT COLLATE NOCASE);
INSERT INTO [info Class Features] VALUES
 ('{f1f1f1f1-0000-4000-8000-000000000002}', 1, '{cfcfcfcf-0000-4000-8000-000000000001}'),
 ('{f1f1f1f1-0000-4000-8000-000000000002}', 3, '{cfcfcfcf-0000-4000-8000-000000000002}'),
 ('{f1f1f1f1-0000-4000-8000-000000000002}', 2, '{cfcfcfcf-0000-4000-8000-000000000004}'),
 ('{f1f1f1f1-0000-4000-8000-000000000003}', 1, '{cfcfcfcf-0000-4000-8000-000000000003}'),
 ('{f1f1f1f1-0000-4000-8000-000000000003}', 2, '{cfcfcfcf-0000-4000-8000-000000000004}');
CREATE TABLE [info Features] (Guid TEXT COLLATE NOCASE, Name TEXT, [Group] INTEGER, Type INTEGER, SetType TEXT COLLATE NOCASE);
INSERT INTO [info Features] VALUES
 ('{cfcfcfcf-0000-4000-8000-000000000001}', 'Bonus Feat', 0, 18, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 ('{cfcfcfcf-0000-4000-8000-000000000002}', 'Bonus Feat Again', 0, 18, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 ('{cfcfcfcf-0000-4000-8000-000000000003}', 'Hidden Bonus Feat', 0, 18, '{aaaaaaaa-0000-4000-8000-000000000002}'),
 ('{cfcfcfcf-0000-4000-8000-000000000004}', 'Evasion', 0, 3, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
CREATE TABLE [info Feat] (Guid TEXT COLLATE NOCASE, Name TEXT, ShortName TEXT, Type INTEGER, StackType INTEGER,
 Target INTEGER, HelpIndex INTEGER, Description TEXT, SetType TEXT COLLATE NOCASE);
INSERT INTO [info Feat] VALUES
 ('{684f1421-b863-476a-a3f3-2871910be259}', 'Weapon Focus', 'WF', 0, 0, 1, 31, 'A chosen weapon.',
  '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 ('{fefefefe-0000-4000-8000-000000000001}', 'Toughness', '', 0, 2, 0, 32, '', '{1c163fa7-a5f6-4728-a5b1-db682419b930}'),
 ('{fefefefe-0000-4000-8000-000000000002}', 'Hidden Feat', '', 3, 0, 0, 33, 'Hidden.',
  '{aaaaaaaa-0000-4000-8000-000000000001}'),
 ('{00000000-0000-0000-0000-000000000000}', 'None', '', 0, 0, 0, -1, '', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
CREATE TABLE [types Feat] (Id INTEGER, Name TEXT, SetType TEXT COLLATE NOCASE);
INSERT INTO [types Feat] VALUES (0, 'General', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (2, 'Metamagic', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'), (9, 'Hidden Kind', '{aaaaaaaa-0000-4000-8000-000000000001}');
INSERT INTO [info Level Gold] VALUES (1, 0), (5, 900);
)SQL");
}

// Each test starts with empty class and feat maps and leaves them so.
class ClassFeatTest : public RulesDatabaseTest
{
protected:
    void SetUp() override
    {
        // Clears both maps before the database starts, so their first use loads from this test's
        // tables and not from a previous test's.
        Class::reloadMap();
        Feat::reloadMap();
        ASSERT_TRUE(Start(BaseSql() + ClassFeatSql()));
    }
    void TearDown() override
    {
        // Clears them again so the records of this database do not outlive it.
        Class::reloadMap();
        Feat::reloadMap();
        RulesDatabaseTest::TearDown();
    }

    // Runs a query on the rules connection and moves to its first row.
    odbc::ResultSet* FirstRow(const QString& sql)
    {
        mStatement.reset(DDatabase::GetConnection()->createStatement());
        odbc::ResultSet* row = mStatement->executeQuery(sql);
        // Reports a failure when the query gives no row, but still returns the result set so the
        // caller can continue.
        EXPECT_TRUE(row->next()) << sql.toStdString();
        return row;
    }

    std::unique_ptr<odbc::Statement> mStatement;
};

TEST_F(ClassFeatTest, ClassMapLoadsOnFirstUseAndGivesTheWizardWithItsSpellFlags)
{
    // Rows added after start-up are there: nothing read the class table before.
    ASSERT_TRUE(mDb->exec(QStringLiteral(
        "INSERT INTO [info Class] (Id, Guid, Name, ShortName, ClassType, CastType, SpPrepares, SpKnows, MaxLevel, "
        "MaxEpicLevel, SetType) VALUES (16, '{f1f1f1f1-0000-4000-8000-000000000005}', 'Late', 'Lat', 1, 0, 0, 0, 20, "
        "20, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');")));

    // This first lookup loads the class map, so it also picks up the Late row inserted just above.
    const DClassInfo* wizard = Class::getInfo(kClassWizard);
    ASSERT_NE(wizard, nullptr);
    EXPECT_NE(Class::getInfo(kClassLate), nullptr);
    EXPECT_EQ(wizard->GetClassFullName(), QStringLiteral("Wizard"));
    EXPECT_EQ(wizard->GetClassShortName(), QStringLiteral("Wiz"));
    EXPECT_EQ(wizard->GetClassId(), 11);
    EXPECT_EQ(wizard->GetPrimaryKey(), 11);
    EXPECT_EQ(wizard->GetPrimaryKeyGuid(), kClassWizard);
    EXPECT_TRUE(wizard->GetIsSpellCaster());
    EXPECT_EQ(wizard->GetSpellCasterType(), 1);
    // SpPrepares and SpKnows are both 1 for the wizard, so both flags are set. CastType 1 gives
    // caster type 1, and SpAbility 3 gives bonus ability 3.
    EXPECT_TRUE(wizard->HasInfoFlag(DClassInfo::kPreparesSpells));
    EXPECT_TRUE(wizard->HasInfoFlag(DClassInfo::kKnowsSpells));
    EXPECT_EQ(wizard->GetSpellBonusAbilityId(), 3);
    EXPECT_EQ(wizard->GetMinSpellCasterLevel(), 1);
    EXPECT_FLOAT_EQ(wizard->GetSpellCasterLevelMultiplier(), 1.0f);
    EXPECT_EQ(wizard->GetHitDieId(), 4);
    EXPECT_EQ(wizard->GetAgeCategory(), 2);
    EXPECT_FALSE(wizard->GetHasHighSaves(0));
    EXPECT_FALSE(wizard->GetHasHighSaves(1));
    // HIFORT 0, HIREF 0, HIWILL 1: only save index 2 is high.
    EXPECT_TRUE(wizard->GetHasHighSaves(2));
    EXPECT_FLOAT_EQ(wizard->GetBaseAttackMultiplier(), 0.5f);
    EXPECT_EQ(wizard->GetLevelsForBonusFeatPoint(), 5);
    EXPECT_EQ(wizard->GetNumClassSkills(), 6);
    EXPECT_EQ(wizard->GetStartGoldData(0), 3);
    EXPECT_EQ(wizard->GetStartGoldData(1), 4);
    EXPECT_EQ(wizard->GetStartGoldData(2), 10);
    EXPECT_EQ(wizard->GetLevelForAnimal(), 1);
    EXPECT_EQ(wizard->GetAnimalType(), kAnimalFamiliar);
    EXPECT_EQ(wizard->GetMaxLevel(), 20);
    EXPECT_EQ(wizard->GetMaxEpicLevel(), 40);
    // The map owns its records.
    EXPECT_EQ(wizard->GetReferenceCount(), 1);

    // Loaded once: a later row waits for the next reload.
    ASSERT_TRUE(mDb->exec(QStringLiteral("DELETE FROM [info Class] WHERE Name = 'Late';")));
    // The deleted row is still found because the map was loaded once. It disappears only after
    // reloadMap.
    EXPECT_NE(Class::getInfo(kClassLate), nullptr);
    Class::reloadMap();
    EXPECT_EQ(Class::getInfo(kClassLate), nullptr);
    EXPECT_NE(Class::getInfo(kClassWizard), nullptr);
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(ClassFeatTest, ClassMapHoldsTheLoadedSetsByGuidAndWalksInKeyOrder)
{
    // Classes of excluded sets and the "None" row under the null GUID stay out.
    EXPECT_EQ(Class::getInfo(kClassOffSet), nullptr);
    EXPECT_EQ(Class::getInfo(kNullGuid), nullptr);
    EXPECT_EQ(Class::getInfo(kNowhere), nullptr);
    // Six class rows give four records: Wizard, Fighter, Featured and Hidden Features. The off-set
    // class and the None row are left out.
    EXPECT_EQ(Class::getMap()->GetSize(), 4);

    Class::reloadMap();
    // Run straight after reloadMap, InitClassMap loads the map itself, so GetNextClass walks all
    // four records with no lookup first.
    Class::InitClassMap(); // loads the map itself
    QList<QUuid> walked;
    FCObject* object = nullptr;
    while (Class::GetNextClass(&object))
        walked << static_cast<DClassInfo*>(object)->GetClassGuid();
    EXPECT_EQ(walked.size(), 4);
    EXPECT_TRUE(
        std::is_sorted(walked.begin(), walked.end(), [](const QUuid& a, const QUuid& b) { return a.toString() < b.toString(); }));
}

TEST_F(ClassFeatTest, ClassRecordsReadEveryColumnAndKeepTheirFlags)
{
    const DClassInfo* featured = Class::getInfo(kClassFeatured);
    ASSERT_NE(featured, nullptr);
    EXPECT_EQ(featured->GetClassType(), kClassTypePrestige);
    EXPECT_TRUE(featured->GetHasHighSaves(1));
    EXPECT_FLOAT_EQ(featured->GetBaseAttackMultiplier(), 0.75f);
    EXPECT_EQ(featured->GetSkillPointsPerLevel(), 4);
    EXPECT_EQ(featured->GetSpellCasterType(), 2);
    EXPECT_FALSE(featured->HasInfoFlag(DClassInfo::kPreparesSpells));
    EXPECT_TRUE(featured->HasInfoFlag(DClassInfo::kKnowsSpells));
    // A mask of both flags is true when either bit is set. Featured only knows spells.
    EXPECT_TRUE(featured->HasInfoFlag(DClassInfo::kPreparesSpells | DClassInfo::kKnowsSpells));
    EXPECT_EQ(featured->GetMinSpellCasterLevel(), 4);
    EXPECT_FLOAT_EQ(featured->GetSpellCasterLevelMultiplier(), 0.5f);
    EXPECT_EQ(featured->GetLevelForAnimal(), 5);
    EXPECT_EQ(featured->GetAnimalType(), kAnimalSpecialMount);
    // Taken from ProSimple 1, ProMartial 0, ProLArmor 1, ProMArmor 0, ProHArmor 0, ProShield 1.
    const bool proficient[6] = {true, false, true, false, false, true};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(featured->GetIsProficient(i), proficient[i]) << i;
    EXPECT_EQ(featured->GetMaxLevel(), 10);

    // Casting kind 0 and only that makes a class no spell caster.
    const DClassInfo* fighter = Class::getInfo(kClassFighter);
    ASSERT_NE(fighter, nullptr);
    EXPECT_FALSE(fighter->GetIsSpellCaster());
    EXPECT_FALSE(fighter->HasInfoFlag(DClassInfo::kPreparesSpells | DClassInfo::kKnowsSpells));

    // A second row that clears the flags leaves those set by the first.
    DClassInfo record;
    record.SetData(FirstRow(QStringLiteral("SELECT * FROM [info Class] WHERE Name = 'Wizard'")));
    // SetData sets flags but never clears them, so the wizard's flags survive. The cast type is
    // overwritten, so the record is no longer a caster.
    record.SetData(FirstRow(QStringLiteral("SELECT * FROM [info Class] WHERE Name = 'Fighter'")));
    EXPECT_EQ(record.GetClassFullName(), QStringLiteral("Fighter"));
    EXPECT_TRUE(record.HasInfoFlag(DClassInfo::kPreparesSpells));
    EXPECT_TRUE(record.HasInfoFlag(DClassInfo::kKnowsSpells));
    EXPECT_FALSE(record.GetIsSpellCaster());

    // A clone and a copy are whole records.
    FCRef<FCObject> clone(featured->Clone());
    auto* cloned = dynamic_cast<DClassInfo*>(clone.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->GetClassGuid(), kClassFeatured);
    EXPECT_TRUE(cloned->HasInfoFlag(DClassInfo::kKnowsSpells));

    // A fresh record has no key.
    const DClassInfo fresh;
    EXPECT_EQ(fresh.GetPrimaryKey(), -1);
    EXPECT_TRUE(fresh.GetPrimaryKeyGuid().isNull());
    EXPECT_FALSE(fresh.HasInfoFlag(DClassInfo::kPreparesSpells | DClassInfo::kKnowsSpells));
}

TEST_F(ClassFeatTest, BonusFeatsComeFromPointsOrFromVisibleBonusFeatFeatures)
{
    // Bonus feat points answer without a query.
    ASSERT_NE(Class::getInfo(kClassFighter), nullptr);
    // Fighter has BonusFP 1.
    EXPECT_TRUE(Class::getInfo(kClassFighter)->HasBonusFeats());
    // No points, two bonus-feat features of a loaded set.
    ASSERT_NE(Class::getInfo(kClassFeatured), nullptr);
    // Two type-18 features in the core set: Bonus Feat and Bonus Feat Again.
    EXPECT_TRUE(Class::getInfo(kClassFeatured)->HasBonusFeats());
    // Its only bonus-feat feature belongs to an excluded set.
    ASSERT_NE(Class::getInfo(kClassHiddenFeatures), nullptr);
    // Its type-18 feature is in an excluded set, and Evasion has type 3.
    EXPECT_FALSE(Class::getInfo(kClassHiddenFeatures)->HasBonusFeats());

    // A broken feature table counts as none, without a message.
    const DClassInfo featured = *Class::getInfo(kClassFeatured);
    ASSERT_TRUE(mDb->exec(QStringLiteral("DROP TABLE [info Features];")));
    EXPECT_FALSE(featured.HasBonusFeats());
    EXPECT_EQ(mReports.count(), 0);

    // Without a connection only the points answer.
    DDatabase::ShutDown();
    EXPECT_FALSE(featured.HasBonusFeats());
    // The fighter still answers from its points with no connection open.
    EXPECT_TRUE(Class::getInfo(kClassFighter)->HasBonusFeats());
}

TEST_F(ClassFeatTest, WithoutAConnectionTheClassMapStaysEmptyUntilReloaded)
{
    DDatabase::ShutDown();
    // Reloading with no connection leaves the map empty.
    Class::reloadMap();
    EXPECT_EQ(Class::getInfo(kClassWizard), nullptr);
    ASSERT_TRUE(DDatabase::StartUp(FCString(mDb->path()), nullptr));
    // The failed load is not retried on every lookup.
    EXPECT_EQ(Class::getInfo(kClassWizard), nullptr);
    Class::reloadMap();
    // After a reload the next lookup loads again.
    EXPECT_NE(Class::getInfo(kClassWizard), nullptr);
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(ClassFeatTest, PreloadKeepsTheStartingGoldOfEveryLevel)
{
    const DClassLevelInfo* fifth = DDatabase::GetClassLevelInfo(5);
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth->GetPrimaryKey(), 5);
    EXPECT_EQ(fifth->GetClassLevel(), 5);
    EXPECT_EQ(fifth->GetStartingGold(), 900);
    ASSERT_NE(DDatabase::GetClassLevelInfo(1), nullptr);
    EXPECT_EQ(DDatabase::GetClassLevelInfo(1)->GetStartingGold(), 0);
    // Level 2 has no Level Gold row, so it has no record.
    EXPECT_EQ(DDatabase::GetClassLevelInfo(2), nullptr);
}

TEST_F(ClassFeatTest, ColumnPositionsFollowEachResultSet)
{
    // The same records read from result sets whose columns stand in other orders, one
    // statement after the other (so a new result set may well reuse the old one's memory).
    DClassInfo first;
    first.SetData(FirstRow(QStringLiteral("SELECT * FROM [info Class] WHERE Name = 'Wizard'")));
    // Frees the first statement before the second runs.
    mStatement.reset();
    DClassInfo second;
    second.SetData(FirstRow(QStringLiteral(
        "SELECT MaxEpicLevel, ProShield, ProHArmor, ProMArmor, ProLArmor, ProMartial, ProSimple, GMultiply, GDieId, "
        "GNumDie, HIWILL, HIREF, HIFORT, SpLevelMultiplier, SpMinLevel, SpKnows, SpPrepares, SpAbility, AnimalType, "
        "LevelForAnimal, CastType, ExclusiveClassSkills, ClassSkills, LevelsForBonusFP, BonusFP, SkillPPL, "
        "AttackBonusMultiplier, AgeCat, DieId, ClassType, ShortName, Name, Guid, Id, MaxLevel "
        "FROM [info Class] WHERE Name = 'Featured'")));
    EXPECT_EQ(first.GetClassFullName(), QStringLiteral("Wizard"));
    EXPECT_EQ(second.GetClassFullName(), QStringLiteral("Featured"));
    EXPECT_EQ(second.GetClassShortName(), QStringLiteral("Fea"));
    EXPECT_EQ(second.GetClassGuid(), kClassFeatured);
    EXPECT_EQ(second.GetClassId(), 13);
    EXPECT_EQ(second.GetHitDieId(), 8);
    EXPECT_EQ(second.GetSpellCasterType(), 2);
    EXPECT_TRUE(second.GetIsProficient(5));
    EXPECT_FALSE(second.GetIsProficient(1));
    // MaxEpicLevel is the first column here and MaxLevel the last, so a reader using the first
    // result set's positions would swap them.
    EXPECT_EQ(second.GetMaxEpicLevel(), 10);

    DFeatInfo feat;
    feat.SetData(FirstRow(QStringLiteral("SELECT * FROM [info Feat] WHERE Name = 'Weapon Focus'")));
    DFeatInfo other;
    // Only five columns. The feat record still reads from the columns it finds.
    other.SetData(
        FirstRow(QStringLiteral("SELECT Target, StackType, Type, Name, Guid FROM [info Feat] WHERE Name = 'Toughness'")));
    EXPECT_EQ(feat.GetFeatName(), QStringLiteral("Weapon Focus"));
    EXPECT_EQ(feat.GetFeatTargetType(), DFeatInfo::kTargetWeapon);
    EXPECT_EQ(other.GetFeatName(), QStringLiteral("Toughness"));
    EXPECT_EQ(other.GetFeatGuid(), kFeatToughness);
    EXPECT_EQ(other.GetFeatStackType(), DFeatInfo::kStackMultipleWithoutTarget);
    EXPECT_EQ(other.GetFeatTargetType(), 0);
}

TEST_F(ClassFeatTest, ColumnCacheLooksUpOncePerResultSetAndFailsOnAMissingColumn)
{
    // Positions are 1-based and looked up by name for each new result set: in "Id, Name", Name is
    // 2 and Id is 1.
    DColumnCache cache{"Name", "Id"};
    mStatement.reset(DDatabase::GetConnection()->createStatement());
    odbc::ResultSet* rows = mStatement->executeQuery(QStringLiteral("SELECT Id, Name FROM [info Class] ORDER BY Id"));
    int read = 0;
    while (rows->next()) {
        cache.Update(rows);
        EXPECT_EQ(cache[0], 2);
        EXPECT_EQ(cache[1], 1);
        ++read;
    }
    // All six class rows, including the None and off-set rows, because this query reads the table
    // directly.
    EXPECT_EQ(read, 6);

    odbc::ResultSet* other = FirstRow(QStringLiteral("SELECT Name, Guid, Id FROM [info Class]"));
    cache.Update(other);
    EXPECT_EQ(cache[0], 1);
    EXPECT_EQ(cache[1], 3);

    odbc::ResultSet* without = FirstRow(QStringLiteral("SELECT Name FROM [info Class]"));
    // A result set without Id throws odbc::SQLException.
    EXPECT_THROW(cache.Update(without), odbc::SQLException);
    // The failed lookup kept the last good positions, and the next good result set is used.
    EXPECT_EQ(cache[0], 1);
    EXPECT_EQ(cache[1], 3);
    cache.Update(FirstRow(QStringLiteral("SELECT Guid, Id, ShortName, Name FROM [info Class]")));
    // In "Guid, Id, ShortName, Name", Name is at 4 and Id at 2.
    EXPECT_EQ(cache[0], 4);
    EXPECT_EQ(cache[1], 2);
}

TEST_F(ClassFeatTest, FeatRecordsKeepTheirNameShortNameAndSet)
{
    const DFeatInfo* focus = Feat::getInfo(kFeatWeaponFocus);
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->GetFeatName(), QStringLiteral("Weapon Focus"));
    // No column fills the short name, so the name stands in for it.
    EXPECT_EQ(focus->GetFeatShortName(), QStringLiteral("Weapon Focus"));
    // Type 0 is general and Target 1 is a weapon target.
    EXPECT_EQ(focus->GetFeatType(), kFeatTypeGeneral);
    EXPECT_EQ(focus->GetFeatTargetType(), DFeatInfo::kTargetWeapon);
    // Feats are keyed by GUID. Their integer key stays -1.
    EXPECT_EQ(focus->GetPrimaryKey(), -1);
    EXPECT_EQ(focus->GetPrimaryKeyGuid(), kFeatWeaponFocus);
    EXPECT_FALSE(focus->HasRaceRequirement());
    auto* withSet = dynamic_cast<const DFeatInfoWithSet*>(focus);
    ASSERT_NE(withSet, nullptr);
    EXPECT_EQ(withSet->GetSetType(), ::kSetCore);
    ASSERT_NE(Feat::getInfo(kFeatToughness), nullptr);
    EXPECT_EQ(static_cast<DFeatInfoWithSet*>(Feat::getInfo(kFeatToughness))->GetSetType(), kSetPsionics);
    // Excluded sets and the "None" row stay out.
    EXPECT_EQ(Feat::getInfo(kFeatHidden), nullptr);
    EXPECT_EQ(Feat::getInfo(kNullGuid), nullptr);
    // Four feat rows give two records. Hidden Feat is in an excluded set and None is under the
    // null GUID.
    EXPECT_EQ(Feat::getMap()->GetSize(), 2);

    // A copy carries the race requirement along.
    DFeatInfoWithSet original = *static_cast<DFeatInfoWithSet*>(Feat::getInfo(kFeatToughness));
    original.SetHasRaceRequirement(true);
    const DFeatInfoWithSet copy(original);
    EXPECT_TRUE(copy.HasRaceRequirement());
    EXPECT_EQ(copy.GetFeatName(), QStringLiteral("Toughness"));
    EXPECT_EQ(copy.GetSetType(), kSetPsionics);
    EXPECT_EQ(copy.GetReferenceCount(), 1);
    DFeatInfo assigned;
    // Assigning to the base DFeatInfo keeps both the race requirement and the stack type.
    assigned = copy;
    EXPECT_TRUE(assigned.HasRaceRequirement());
    EXPECT_EQ(assigned.GetFeatStackType(), DFeatInfo::kStackMultipleWithoutTarget);

    // Read again, a record keeps its race requirement.
    assigned.SetData(FirstRow(QStringLiteral("SELECT * FROM [info Feat] WHERE Name = 'Weapon Focus'")));
    EXPECT_TRUE(assigned.HasRaceRequirement());
    EXPECT_EQ(assigned.GetFeatName(), QStringLiteral("Weapon Focus"));

    // An integer-keyed map drops feats.
    FCPointerMap<int, FCObject> byId;
    // No feat enters a map keyed by int.
    DDatabase::LoadObjectPtrMapODBC(kTableInfoFeat, "DFeatInfo", byId, nullptr);
    EXPECT_EQ(byId.GetSize(), 0);
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(ClassFeatTest, FeatMapAndTypeMapLoadEachOnTheirOwn)
{
    // Walking before any lookup walks the empty map.
    Feat::InitObjectIterator();
    FCObject* object = nullptr;
    // Iterating before any lookup does not load the map, so the walk ends at once.
    EXPECT_FALSE(Feat::NextObject(&object));

    // The type map alone; the feat map still loads on its first lookup.
    const DSimpleInfo* metamagic = Feat::getTypesInfo(2);
    ASSERT_NE(metamagic, nullptr);
    EXPECT_EQ(metamagic->GetInfoName(), QStringLiteral("Metamagic"));
    EXPECT_EQ(Feat::getTypesInfo(9), nullptr) << "type of an excluded set";
    EXPECT_EQ(Feat::getTypesInfo(7), nullptr);
    ASSERT_TRUE(mDb->exec(QStringLiteral(
        "INSERT INTO [info Feat] VALUES ('{fefefefe-0000-4000-8000-000000000003}', 'Late Feat', '', 0, 0, 0, 34, '',"
        " '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');"
        "INSERT INTO [types Feat] VALUES (7, 'Late Kind', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');")));
    // The feat map loads here, after the insert, so Late Feat is in it. The type map was read
    // before the insert, so type 7 stays missing.
    EXPECT_NE(Feat::getInfo(kFeatLate), nullptr);
    EXPECT_EQ(Feat::getTypesInfo(7), nullptr) << "the type map is read once";

    Feat::InitObjectIterator();
    int walked = 0;
    while (Feat::NextObject(&object))
        ++walked;
    // Weapon Focus, Toughness and Late Feat.
    EXPECT_EQ(walked, 3);

    // A reload reads the feats again, never the types.
    ASSERT_TRUE(mDb->exec(QStringLiteral("DELETE FROM [info Feat] WHERE Name = 'Late Feat';")));
    EXPECT_NE(Feat::getInfo(kFeatLate), nullptr);
    // Reloads the feats only. The types stay as first read, with type 0 present and type 7 absent.
    Feat::reloadMap();
    EXPECT_EQ(Feat::getInfo(kFeatLate), nullptr);
    EXPECT_NE(Feat::getInfo(kFeatWeaponFocus), nullptr);
    EXPECT_EQ(Feat::getTypesInfo(7), nullptr);
    EXPECT_NE(Feat::getTypesMap()->Find(0), nullptr);
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(ClassFeatTest, FeatHelpAndDescriptionComeFromTheFeatRow)
{
    // The help number is the row's HelpIndex.
    EXPECT_EQ(Feat::getHelp(kFeatWeaponFocus), 31);
    // Help and description look at the row whatever its set.
    EXPECT_EQ(Feat::getHelp(kFeatHidden), 33);
    FCString text("unchanged");
    EXPECT_TRUE(Feat::getDescription(kFeatWeaponFocus, text));
    EXPECT_EQ(text, QStringLiteral("A chosen weapon."));

    // A feat without a row.
    text = FCString("unchanged");
    EXPECT_EQ(Feat::getHelp(kNowhere), -1);
    // With no row, help gives -1 and the description is false with the text left unchanged.
    EXPECT_FALSE(Feat::getDescription(kNowhere, text));
    EXPECT_EQ(text, QStringLiteral("unchanged"));
    EXPECT_EQ(mReports.count(), 0);

    // A failed query says so and answers as for no row.
    ASSERT_TRUE(mDb->exec(QStringLiteral("ALTER TABLE [info Feat] RENAME COLUMN Description TO Text;")));
    EXPECT_FALSE(Feat::getDescription(kFeatWeaponFocus, text));
    EXPECT_EQ(text, QStringLiteral("unchanged"));
    EXPECT_TRUE(mReports.saw(QStringLiteral("Query failed")));

    // Without a connection nothing runs and nothing is shown.
    DDatabase::ShutDown();
    const int reports = mReports.count();
    // Without a connection, help is -1, the description is false and nothing more is reported.
    EXPECT_EQ(Feat::getHelp(kFeatWeaponFocus), -1);
    EXPECT_FALSE(Feat::getDescription(kFeatWeaponFocus, text));
    EXPECT_EQ(mReports.count(), reports);
}

TEST(FeatTables, NamesByIndex)
{
    const char* names[] = {"[info Feat]",         "[info Feat Bonuses]",       "[info Feat Requirements]",
                           "[types Feat]",        "[types Feat Requirements]", "[types Feat Stacking]",
                           "[types Feat Targets]"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Feat::getTableName(i), QString::fromLatin1(names[i])) << i;
    // Indices outside 0 to 6 give an empty name.
    EXPECT_TRUE(Feat::getTableName(7).isEmpty());
    EXPECT_TRUE(Feat::getTableName(-1).isEmpty());
}

} // namespace

} // namespace class_feat_records_test
