/*
 * Fills the domain, deity and language records from one-row tables and checks their defaults,
 * their guid and integer keys, and a text conversion. It then looks up companion advancement rows
 * through DDatabase by master level and companion type. The first fixture builds its tables
 * through RecordRowsTest. The second starts a rules database that also holds an [info Companion]
 * table, and finds rows whose level range holds the given level.
 */
#include "tests/core-records/RecordRows.h"
#include "tests/core-records/RulesFixture.h"
#include "core/records/DDomainInfo.h"
#include "core/records/DFamiliarMountInfo.h"
#include "core/records/DGodInfo.h"
#include "core/records/DLanguageInfo.h"

namespace deity_companion_records_test {

namespace {

// These match the guid strings in the SQL below, so the tests can compare them with what SetData
// parses.
const QUuid kWar = QUuid::fromString(QStringLiteral("{8d975011-fe51-42e4-a32e-dd1cdbb8b687}"));
const QUuid kPeace = QUuid::fromString(QStringLiteral("{d0000000-0000-4000-8000-000000000002}"));
const QUuid kGod = QUuid::fromString(QStringLiteral("{60000000-0000-4000-8000-000000000001}"));
const QUuid kDruidic = QUuid::fromString(QStringLiteral("{41bc8ffc-a9d3-5b50-8b70-0a2b48503736}"));

class DeityRecordsTest : public RecordRowsTest
{
protected:
    DeityRecordsTest()
        : RecordRowsTest(QStringLiteral(R"SQL(
CREATE TABLE domain (Guid TEXT, Name TEXT, DomainAbility TEXT, RequiredAlignmentFlag INTEGER, OpposingDomain TEXT);
INSERT INTO domain VALUES ('{8d975011-fe51-42e4-a32e-dd1cdbb8b687}', 'War', 'Weapon Focus (deity`s favored weapon)', 16,
 '{d0000000-0000-4000-8000-000000000002}');
CREATE TABLE god (Id INTEGER, Guid TEXT, Name TEXT, AlignmentId INTEGER, RestrictedAlignment INTEGER, RestrictedByRace INTEGER);
INSERT INTO god VALUES (7, '{60000000-0000-4000-8000-000000000001}', 'Storm Lord', 18, 9, 1);
CREATE TABLE lang (ID INTEGER, Guid TEXT, Name TEXT, IsSecret INTEGER, AutoOnly INTEGER, HelpText TEXT);
INSERT INTO lang VALUES (17, '{41bc8ffc-a9d3-5b50-8b70-0a2b48503736}', 'Druidic', 1, 1, 'Secret.');
)SQL"))
    {
    }
};

TEST_F(DeityRecordsTest, FreshRecordsHaveTheirDefaults)
{
    DGodInfo god;
    // A deity that was never filled has alignment id 4, restricts nothing, and has a null guid.
    EXPECT_EQ(god.GetAlignmentId(), 4);
    EXPECT_EQ(god.GetRestrictedAlignment(), 0);
    EXPECT_FALSE(god.GetIsRestrictedByRace());
    EXPECT_TRUE(god.GetGodGuid().isNull());

    DLanguageInfo language;
    EXPECT_EQ(language.GetLanguageId(), -1);
    EXPECT_EQ(language.GetPrimaryKey(), -1);
    EXPECT_FALSE(language.GetIsSecret());
    EXPECT_FALSE(language.GetIsAutoOnly());

    DDomainInfo domain;
    EXPECT_EQ(domain.GetRequiredAlignmentFlag(), 0);
    EXPECT_TRUE(domain.GetOpposingDomain().isNull());
    EXPECT_TRUE(domain.GetDomainGuid().isNull());
}

TEST_F(DeityRecordsTest, RowsFillDomainDeityAndLanguage)
{
    DDomainInfo war;
    // A domain is keyed by guid alone: its integer key stays -1, and the guid key follows the
    // domain guid, including after SetDomainGuid.
    war.SetData(Row(QStringLiteral("SELECT * FROM domain")));
    EXPECT_EQ(war.GetDomainGuid(), kWar);
    EXPECT_EQ(war.GetPrimaryKeyGuid(), kWar);
    EXPECT_EQ(war.GetPrimaryKey(), -1);
    EXPECT_EQ(war.GetDomainName(), QStringLiteral("War"));
    // The apostrophe the database stores as a backtick reads as one.
    EXPECT_EQ(war.GetDomainAbility(), QStringLiteral("Weapon Focus (deity's favored weapon)"));
    EXPECT_EQ(war.GetRequiredAlignmentFlag(), 16);
    EXPECT_EQ(war.GetOpposingDomain(), kPeace);
    war.SetDomainGuid(kPeace);
    EXPECT_EQ(war.GetPrimaryKeyGuid(), kPeace);

    // A deity has no integer key, whatever its row holds.
    DGodInfo god;
    god.SetData(Row(QStringLiteral("SELECT * FROM god")));
    EXPECT_EQ(god.GetPrimaryKey(), -1);
    EXPECT_EQ(god.GetGodGuid(), kGod);
    EXPECT_EQ(god.GetPrimaryKeyGuid(), kGod);
    EXPECT_EQ(god.GetGodName(), QStringLiteral("Storm Lord"));
    EXPECT_EQ(god.GetAlignmentId(), 18);
    EXPECT_EQ(god.GetRestrictedAlignment(), 9);
    // RestrictedByRace 1 reads as true.
    EXPECT_TRUE(god.GetIsRestrictedByRace());

    DLanguageInfo druidic;
    druidic.SetData(Row(QStringLiteral("SELECT * FROM lang")));
    EXPECT_EQ(druidic.GetLanguageId(), 17);
    EXPECT_EQ(druidic.GetPrimaryKey(), 17);
    EXPECT_EQ(druidic.GetLanguageGuid(), kDruidic);
    EXPECT_EQ(druidic.GetPrimaryKeyGuid(), kDruidic);
    EXPECT_EQ(druidic.GetLanguageName(), QStringLiteral("Druidic"));
    EXPECT_TRUE(druidic.GetIsSecret());
    EXPECT_TRUE(druidic.GetIsAutoOnly());
    // No column fills the help text.
    EXPECT_TRUE(druidic.GetHelpText().isEmpty());
    // Both keys follow the setters, so neither is a copy taken during SetData.
    druidic.SetLanguageId(3);
    druidic.SetLanguageGuid(kGod);
    EXPECT_EQ(druidic.GetPrimaryKey(), 3);
    EXPECT_EQ(druidic.GetPrimaryKeyGuid(), kGod);
}

// Two kinds of companion; the familiar's rows meet at master levels 2 and 3.
QString CompanionSql()
{
    // Type 0 rows cover levels 1 to 2 and 3 to 4, with Int 6 and 7. Type 3 covers levels 1 to 2.
    return rules::BaseSql() + QStringLiteral(R"SQL(
CREATE TABLE [info Companion] (Type INTEGER, MasterLevelMin INTEGER, MasterLevelMax INTEGER, BonusHD INTEGER,
 NaturalArmor INTEGER, StrAdj INTEGER, DexAdj INTEGER, Int INTEGER, NaturalArmorAdj INTEGER);
INSERT INTO [info Companion] VALUES
 (0, 1, 2, 0, 1, 0, 0, 6, 1),
 (0, 3, 4, 0, 2, 0, 0, 7, 1),
 (3, 1, 2, 2, 4, 1, 2, 0, 0);
)SQL");
}

class CompanionRecordsTest : public rules::RulesDatabaseTest
{
};

TEST_F(CompanionRecordsTest, MasterLevelBoundsAreInclusive)
{
    ASSERT_TRUE(Start(CompanionSql()));
    struct Case
    {
        int level;
        int type;
        bool found;
        int min;
        int intelligence;
    };
    // Level 2 of type 0 finds the first row (min 1, Int 6), and level 3 finds the second (min 3,
    // Int 7). Levels 0 and 5 fall outside, level 3 of type 3 is past its row, and type 1 has no
    // rows. A failed lookup leaves min and INT at 0.
    const Case cases[] = {
        {1, 0, true, 1, 6},  {2, 0, true, 1, 6}, {3, 0, true, 3, 7},  {4, 0, true, 3, 7},  {0, 0, false, 0, 0},
        {5, 0, false, 0, 0}, {2, 3, true, 1, 0}, {3, 3, false, 0, 0}, {1, 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " type " << c.type);
        DFamiliarMountInfo info;
        EXPECT_EQ(DDatabase::GetFamiliarMountInfo(c.level, c.type, &info), c.found);
        EXPECT_EQ(info.GetMasterLevelMin(), c.min);
        EXPECT_EQ(info.GetINT(), c.intelligence);
    }
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(CompanionRecordsTest, RowGivesEveryAdvancement)
{
    ASSERT_TRUE(Start(CompanionSql()));
    DFamiliarMountInfo companion;
    ASSERT_TRUE(DDatabase::GetFamiliarMountInfo(2, 3, &companion));
    EXPECT_EQ(companion.GetMasterLevelMin(), 1);
    EXPECT_EQ(companion.GetMasterLevelMax(), 2);
    EXPECT_EQ(companion.GetBonusHD(), 2);
    EXPECT_EQ(companion.GetNaturalArmor(), 4);
    EXPECT_EQ(companion.GetSTRAdjust(), 1);
    EXPECT_EQ(companion.GetDEXAdjust(), 2);
    EXPECT_EQ(companion.GetINT(), 0);
    // NaturalArmorAdj 0 reads as false; the familiar's row holds 1 and reads as true.
    EXPECT_FALSE(companion.IsNaturalArmorAdjusted());
    // Companion records carry neither an integer key nor a guid key.
    EXPECT_EQ(companion.GetPrimaryKey(), -1);
    EXPECT_TRUE(companion.GetPrimaryKeyGuid().isNull());

    DFamiliarMountInfo familiar;
    ASSERT_TRUE(DDatabase::GetFamiliarMountInfo(3, 0, &familiar));
    EXPECT_TRUE(familiar.IsNaturalArmorAdjusted());
    EXPECT_EQ(familiar.GetNaturalArmor(), 2);
    // Without a record it only tells whether the row exists.
    EXPECT_TRUE(DDatabase::GetFamiliarMountInfo(4, 0, nullptr));
    EXPECT_FALSE(DDatabase::GetFamiliarMountInfo(9, 0, nullptr));
}

} // namespace

} // namespace deity_companion_records_test
