/*
 * Tests DDatabase's queries against the rules fixture. These cover the source filter built from
 * sets whose Load column is 0, single-row lookups by ids, GUIDs and sub ids, name caching under
 * LookupScope, how failed queries are reported, weighted picks from master random tables, random
 * GUID picks and the prepared spell statements. Most tests start from BaseSql plus extra tables,
 * call one family of lookups and check both the found and the not-found result, with mReports
 * showing how many messages each path raised. The list of excluded sets is read at start and kept
 * until the next StartUp, which Restart uses to show what only changes after a new start.
 */
#include "core/character/DDieRoller.h"
#include "core/database/DSimpleInfo.h"
#include "System/FCGuid.h"
#include "System/FCRandom.h"
#include "tests/core-records/RulesFixture.h"
#include "core/odbc/Odbc.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace record_queries_test {

using namespace rules;

namespace {

// The two excluded sets as ODBC GUID text, joined by a comma in the order the filter lists them.
const QString kOffList = toODBCString(kSetOff1) + QLatin1Char(',') + toODBCString(kSetOff2);

class RecordQueriesTest : public RulesDatabaseTest
{
protected:
    // The database started anew, as at the program's next start.
    bool Restart()
    {
        // ShutDown comes first so that StartUp reads the sets and settings again rather than
        // keeping the old ones; no progress callback is passed.
        DDatabase::ShutDown();
        return DDatabase::StartUp(FCString(mDb->path()), nullptr);
    }
};

TEST_F(RecordQueriesTest, SourceFilterNamesEveryExcludedSet)
{
    ASSERT_TRUE(Start(BaseSql()));
    // Table 10's filter uses the [info Skill] column; the flag chooses WHERE or AND, so the clause
    // can either start a condition or extend one.
    EXPECT_EQ(DDatabase::MakeSourceFilter(10, true, FCString()),
              QStringLiteral(" WHERE ([info Skill].[SetType] NOT IN (") + kOffList + QStringLiteral("))"));
    EXPECT_EQ(DDatabase::MakeSourceFilter(10, false, FCString()),
              QStringLiteral(" AND ([info Skill].[SetType] NOT IN (") + kOffList + QStringLiteral("))"));
    // A prefix, when given, replaces the table name as the qualifier, giving s.[SetType].
    EXPECT_EQ(DDatabase::MakeSourceFilter(30, false, FCString("s")),
              QStringLiteral(" AND (s.[SetType] NOT IN (") + kOffList + QStringLiteral("))"));
    // These table indexes get no filter at all, even with sets excluded.
    for (int unfiltered : {193, 4, 7, 15, 268})
        EXPECT_TRUE(DDatabase::MakeSourceFilter(unfiltered, true, FCString()).isEmpty()) << unfiltered;

    // GetExcludedDirectories returns a new list that the caller owns and must delete. It holds
    // each excluded set's name as a folder between slashes.
    QStringList* directories = DDatabase::GetExcludedDirectories();
    EXPECT_EQ(*directories, QStringList({QStringLiteral("/Off One/"), QStringLiteral("/Off Two/")}));
    delete directories;
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(RecordQueriesTest, RowsOfExcludedSetsAreNotFound)
{
    ASSERT_TRUE(Start(BaseSql()));
    DSimpleGuidInfo skill;
    // Climb belongs to a loaded set and the hidden skill to an excluded one, so only the first
    // lookup finds a row.
    EXPECT_TRUE(DDatabase::GetInfo(10, kSkillClimb, &skill));
    EXPECT_EQ(skill.GetInfoName(), QStringLiteral("Climb"));
    DSimpleGuidInfo hidden;
    EXPECT_FALSE(DDatabase::GetInfo(10, kSkillHidden, &hidden));
    // A failed lookup leaves the target untouched, so its name stays empty.
    EXPECT_TRUE(hidden.GetInfoName().isEmpty());

    DSimpleInfo time;
    // The integer-keyed lookup finds Id 7; Id 8 is of an excluded set and is not found.
    EXPECT_TRUE(DDatabase::GetInfo(180, 7, &time));
    EXPECT_EQ(time.GetInfoName(), QStringLiteral("Minute"));
    EXPECT_FALSE(DDatabase::GetInfo(180, 8, &time));
    // Counting and random picks see the same rows.
    EXPECT_EQ(DDatabase::GetRecordCount(180), 3);
    EXPECT_EQ(DDatabase::GetRecordCount(10), 1);
    // With one skill left after filtering, the random pick can only be Climb.
    EXPECT_EQ(DDatabase::PickRandomGuidFromTable(10), kSkillClimb);
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(RecordQueriesTest, EverySetLoadedGivesNoFilterKeptUntilTheNextStart)
{
    // With every set loaded, the exclusion list is empty and no filter is built.
    ASSERT_TRUE(Start(BaseSql() + QStringLiteral("UPDATE [types Set] SET Load=1;")));
    EXPECT_TRUE(DDatabase::MakeSourceFilter(10, true, FCString()).isEmpty());
    DSimpleGuidInfo skill;
    EXPECT_TRUE(DDatabase::GetInfo(10, kSkillHidden, &skill));
    // The empty list is kept as read, as any other: a set switched off counts from the next start.
    ASSERT_TRUE(mDb->exec(QStringLiteral("UPDATE [types Set] SET Load=0 WHERE Name='Off One';")));
    // The Load change is in the database but not yet read, so the empty list still stands and the
    // hidden skill is still found.
    EXPECT_TRUE(DDatabase::MakeSourceFilter(10, true, FCString()).isEmpty());
    EXPECT_TRUE(DDatabase::GetInfo(10, kSkillHidden, &skill));
    // After the restart only Off One is excluded, and the filter names its GUID alone.
    ASSERT_TRUE(Restart());
    EXPECT_EQ(DDatabase::MakeSourceFilter(10, true, FCString()),
              QStringLiteral(" WHERE ([info Skill].[SetType] NOT IN (") + toODBCString(kSetOff1) + QStringLiteral("))"));
    // And back: every set loaded again gives no filter after a start.
    ASSERT_TRUE(mDb->exec(QStringLiteral("UPDATE [types Set] SET Load=1;")));
    ASSERT_TRUE(Restart());
    EXPECT_TRUE(DDatabase::MakeSourceFilter(10, true, FCString()).isEmpty());
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(RecordQueriesTest, NamesAreFoundAsTheRowsAndKeptOnlyWhileALookupScopeLives)
{
    ASSERT_TRUE(Start(BaseSql() + QStringLiteral("UPDATE [types Set] SET Load=1;")));
    FCString name;
    // Without a scope, each answer is read straight from the database.
    EXPECT_TRUE(DDatabase::GetName(10, kSkillClimb, name));
    EXPECT_EQ(name, QStringLiteral("Climb"));
    EXPECT_TRUE(DDatabase::GetName(180, 7, name));
    EXPECT_EQ(name, QStringLiteral("Minute"));
    name = FCString("untouched");
    // Misses by id and by an unknown GUID both leave name as it was.
    EXPECT_FALSE(DDatabase::GetName(180, 99, name));
    EXPECT_FALSE(DDatabase::GetName(10, QUuid::createUuid(), name));
    EXPECT_EQ(name, QStringLiteral("untouched"));
    {
        // While a LookupScope is alive, answers are kept, and table changes made in the meantime
        // are not seen.
        DDatabase::LookupScope outer;
        // Every set was loaded at start, so the hidden skill is found.
        EXPECT_TRUE(DDatabase::GetName(10, kSkillHidden, name));
        EXPECT_TRUE(DDatabase::GetName(180, 7, name));
        ASSERT_TRUE(mDb->exec(QStringLiteral("UPDATE [info Skill] SET Name='Scale' WHERE Name='Climb';"
                                             "UPDATE [types Set] SET Load=0 WHERE Name='Off Two';")));
        {
            // Nested: the answers of the outer scope still hold.
            DDatabase::LookupScope inner;
            // The inner scope still gives the outer scope's answers.
            EXPECT_TRUE(DDatabase::GetName(10, kSkillHidden, name));
        }
        // This is the answer kept from the first lookup inside the outer scope.
        EXPECT_TRUE(DDatabase::GetName(180, 7, name));
        EXPECT_EQ(name, QStringLiteral("Minute"));
    }
    // Past the last scope every answer is read afresh: the rename shows; the set switched off
    // counts from the next start, as every set's loading does.
    EXPECT_TRUE(DDatabase::GetName(10, kSkillClimb, name));
    // With no scope left, the rename made inside the scope shows.
    EXPECT_EQ(name, QStringLiteral("Scale"));
    // The hidden skill is still found, because the exclusion list read at start has not changed.
    EXPECT_TRUE(DDatabase::GetName(10, kSkillHidden, name));
    ASSERT_TRUE(Restart());
    // The restart reads Off Two as excluded; the hidden skill, found while only Off One was
    // excluded, is now missing.
    EXPECT_FALSE(DDatabase::GetName(10, kSkillHidden, name));
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(RecordQueriesTest, BrokenSetTableIsReportedOnceNotPerQuery)
{
    ASSERT_TRUE(Start(BaseSql() + QStringLiteral("UPDATE [types Set] SET Load=1;")));
    // Without the set table, the next start cannot read which sets are excluded.
    ASSERT_TRUE(mDb->exec(QStringLiteral("DROP TABLE [types Set];")));
    // The start reads the sets and says once what failed.
    ASSERT_TRUE(Restart());
    // With no set rows read, the filter is empty on every call, and no call raises a report of its
    // own.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(DDatabase::MakeSourceFilter(10, true, FCString()).isEmpty());
    DSimpleGuidInfo skill;
    EXPECT_TRUE(DDatabase::GetInfo(10, kSkillClimb, &skill));
    // The only report comes from the start; neither the filter calls nor the lookup add one.
    ASSERT_EQ(mReports.count(), 1);
    EXPECT_EQ(mReports.messages[0].title, QStringLiteral("Query failed"));
}

TEST_F(RecordQueriesTest, LookupsOfAbsentRowsGiveTheirNothingResult)
{
    ASSERT_TRUE(Start(BaseSql() + QStringLiteral(R"SQL(
CREATE TABLE [info Race Special Attack] (Guid TEXT COLLATE NOCASE, Type INTEGER, SetType TEXT);
INSERT INTO [info Race Special Attack] VALUES ('{bbbbbbbb-0000-4000-8000-000000000001}', 3, '');
)SQL")));
    // Climb's help index is 12, and a GUID with no row gives -1.
    EXPECT_EQ(DDatabase::GetHelpIndex(10, kSkillClimb), 12);
    EXPECT_EQ(DDatabase::GetHelpIndex(10, kNowhere), -1);
    // The special attack type comes from the table added above; an absent GUID gives 0.
    EXPECT_EQ(DDatabase::GetSpecialAttackType(kSkillClimb), 3);
    EXPECT_EQ(DDatabase::GetSpecialAttackType(kNowhere), 0);
    FCString help("unchanged");
    // The two-GUID help text for table 11 finds Knots.; the miss leaves help unchanged.
    EXPECT_TRUE(DDatabase::GetHelpText(11, kSkillClimb, kSubSkillRope, help));
    EXPECT_EQ(help, QStringLiteral("Knots."));
    help = FCString("unchanged");
    EXPECT_FALSE(DDatabase::GetHelpText(11, kSkillClimb, kNowhere, help));
    EXPECT_EQ(help, QStringLiteral("unchanged"));
    EXPECT_EQ(DDatabase::GetGuid(10, 1), kSkillClimb);
    // Id 99 has no row, so the result is the null GUID.
    EXPECT_TRUE(DDatabase::GetGuid(10, 99).isNull());
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(RecordQueriesTest, EachLookupFindsItsRowAndOnlyIt)
{
    // Adds the tables these lookups read, each with one row, so a hit and a miss can be told
    // apart.
    ASSERT_TRUE(Start(BaseSql() + QStringLiteral(R"SQL(
CREATE TABLE [info Size Scale] (ID INTEGER, SubId INTEGER, SubGuid TEXT, Name TEXT, HelpText TEXT);
INSERT INTO [info Size Scale] VALUES (4, 2, '{cccccccc-0000-4000-8000-000000000001}', 'Scale', 'Scaled.');
CREATE TABLE [info Spells Per Day] (Id TEXT COLLATE NOCASE, SubId INTEGER, Guid TEXT, Name TEXT);
INSERT INTO [info Spells Per Day] VALUES ('{c1000000-0000-4000-8000-000000000001}', 3, '{c1000000-0000-4000-8000-000000000001}', 'Per day');
CREATE TABLE [info Spell] (Id INTEGER, Guid TEXT COLLATE NOCASE, Name TEXT, SchoolId TEXT COLLATE NOCASE, HelpText TEXT, SetType TEXT);
INSERT INTO [info Spell] VALUES (9, '{f0000000-0000-4000-8000-000000000001}', 'Light', '{5c000000-0000-4000-8000-000000000001}', 'Bright.', '');
CREATE TABLE [info Spell Level] (Id TEXT COLLATE NOCASE, ClassId TEXT COLLATE NOCASE, Guid TEXT, Name TEXT, SetType TEXT);
INSERT INTO [info Spell Level] VALUES ('{f0000000-0000-4000-8000-000000000001}', '{c1000000-0000-4000-8000-000000000001}', '{f0000000-0000-4000-8000-000000000001}', 'Light 0', '');
CREATE TABLE [info Companion] (Id INTEGER, Name TEXT, Type INTEGER, MasterLevelMin INTEGER, MasterLevelMax INTEGER);
INSERT INTO [info Companion] VALUES (1, 'Familiar 3-4', 0, 3, 4);
)SQL")));
    const QUuid wizard = QUuid::fromString(QStringLiteral("{c1000000-0000-4000-8000-000000000001}"));
    const QUuid light = QUuid::fromString(QStringLiteral("{f0000000-0000-4000-8000-000000000001}"));
    const QUuid school = QUuid::fromString(QStringLiteral("{5c000000-0000-4000-8000-000000000001}"));
    DSimpleInfo byId;
    DSimpleGuidInfo byGuid;
    FCString text;
    // Each case pairs a call that must find its row with one that differs in a single key and must
    // not.
    struct Case
    {
        const char* what;
        std::function<bool()> hit;
        std::function<bool()> miss;
    };
    // Each miss changes one key: sub id 3 instead of 2, a GUID searched in the wrong column, a
    // level outside the 3 to 4 range, type 1 instead of 0, or two ids swapped.
    const Case cases[] = {
        {"id and sub id", [&] { return DDatabase::GetInfo(9, 4, 2, &byId); }, [&] { return DDatabase::GetInfo(9, 4, 3, &byId); }},
        {"guid in a named column", [&] { return DDatabase::GetInfo(30, school, &byGuid, FCString("SchoolId")); },
         [&] { return DDatabase::GetInfo(30, light, &byGuid, FCString("SchoolId")); }},
        {"guid and sub id", [&] { return DDatabase::GetInfo(32, wizard, 3, &byGuid); },
         [&] { return DDatabase::GetInfo(32, wizard, 4, &byGuid); }},
        {"guid and sub id in named columns",
         [&] { return DDatabase::GetInfo(32, wizard, 3, &byGuid, FCString("Guid"), FCString("SubId")); },
         [&] { return DDatabase::GetInfo(32, light, 3, &byGuid, FCString("Guid"), FCString("SubId")); }},
        {"spells per day", [&] { return DDatabase::GetSpellsPerDayInfo(wizard, 3, &byGuid); },
         [&] { return DDatabase::GetSpellsPerDayInfo(light, 3, &byGuid); }},
        {"spell level with class", [&] { return DDatabase::GetSpellLevelInfoWithClass(light, wizard, &byGuid); },
         [&] { return DDatabase::GetSpellLevelInfoWithClass(wizard, light, &byGuid); }},
        {"companion by master level", [&] { return DDatabase::GetFamiliarMountInfo(4, 0, &byId); },
         [&] { return DDatabase::GetFamiliarMountInfo(5, 0, &byId); }},
        {"companion row exists", [&] { return DDatabase::GetFamiliarMountInfo(3, 0, nullptr); },
         [&] { return DDatabase::GetFamiliarMountInfo(3, 1, nullptr); }},
        {"help text by id", [&] { return DDatabase::GetHelpText(30, 9, text); },
         [&] { return DDatabase::GetHelpText(30, 8, text); }},
        {"help text by id and sub id", [&] { return DDatabase::GetHelpText(9, 4, 2, text); },
         [&] { return DDatabase::GetHelpText(9, 2, 4, text); }},
        {"help text by guid", [&] { return DDatabase::GetHelpText(30, light, text); },
         [&] { return DDatabase::GetHelpText(30, school, text); }},
        {"sub guid", [&] { return DDatabase::GetSubGuid(9, 4, 2) == kSubSkillRope; },
         [&] { return !DDatabase::GetSubGuid(9, 4, 1).isNull(); }},
        {"spell school", [&] { return DDatabase::GetSpellSchool(light) == school; },
         [&] { return !DDatabase::GetSpellSchool(school).isNull(); }},
        {"help index by two guids", [&] { return DDatabase::GetHelpIndex(11, kSkillClimb, kSubSkillRope) == 21; },
         [&] { return DDatabase::GetHelpIndex(11, kSkillHidden, kSubSkillRope) != -1; }},
    };
    // The calls run case by case, so later hits overwrite byId, byGuid and text.
    for (const Case& c : cases) {
        EXPECT_TRUE(c.hit()) << c.what;
        EXPECT_FALSE(c.miss()) << c.what;
    }
    // byId was last written by the companion hit for master level 4, which is the row for levels 3
    // to 4.
    EXPECT_EQ(byId.GetInfoName(), QStringLiteral("Familiar 3-4"));
    // text was last filled by the help-by-GUID hit on Light; the miss that followed left it alone.
    EXPECT_EQ(text, QStringLiteral("Bright."));
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(RecordQueriesTest, TwoGuidLookupLeavesOutANullFirstGuid)
{
    ASSERT_TRUE(Start(BaseSql()));
    DSimpleGuidInfo byBoth;
    EXPECT_TRUE(DDatabase::GetInfo(11, kSkillClimb, kSubSkillRope, &byBoth));
    DSimpleGuidInfo bySubOnly;
    // A null first GUID leaves that column out of the match, so the row is found by the sub GUID
    // alone.
    EXPECT_TRUE(DDatabase::GetInfo(11, kNullGuid, kSubSkillRope, &bySubOnly));
    EXPECT_EQ(bySubOnly.GetInfoName(), QStringLiteral("Rope"));
    DSimpleGuidInfo wrongSkill;
    // A non-null first GUID must match too, so the hidden skill with Rope finds nothing.
    EXPECT_FALSE(DDatabase::GetInfo(11, kSkillHidden, kSubSkillRope, &wrongSkill));
}

TEST_F(RecordQueriesTest, FailedQueryReportsOnceAndFindsNothing)
{
    ASSERT_TRUE(Start(BaseSql()));
    ASSERT_EQ(mReports.count(), 0);
    DSimpleInfo info;
    // Raw SQL lookup: the failing query is reported once, with a non-empty text.
    EXPECT_FALSE(DDatabase::GetInfo(QStringLiteral("SELECT * FROM [no such table]"), &info));
    ASSERT_EQ(mReports.count(), 1);
    EXPECT_EQ(mReports.messages[0].title, QStringLiteral("Query failed"));
    EXPECT_FALSE(mReports.messages[0].text.isEmpty());

    // Tables the fixture lacks: every lookup gives its nothing-found result.
    FCString help("kept");
    // BaseSql lacks the tables these four lookups read. Each one raises one report and gives its
    // nothing-found result, so the count reaches 1 + 4 = 5.
    EXPECT_EQ(DDatabase::GetRecordCount(30), 0);
    EXPECT_TRUE(DDatabase::GetSpellSchool(kSkillClimb).isNull());
    EXPECT_FALSE(DDatabase::GetHelpText(30, 1, help));
    EXPECT_EQ(help, QStringLiteral("kept"));
    EXPECT_FALSE(DDatabase::GetFamiliarMountInfo(3, 0, nullptr));
    EXPECT_EQ(mReports.count(), 5);
}

TEST_F(RecordQueriesTest, WithoutConnectionNothingRunsAndNothingIsShown)
{
    // After the failed connect, later calls must run no query and add no message.
    EXPECT_FALSE(DDatabase::StartUp(FCString("/nonexistent/rules.sqlite"), nullptr));
    const int connectMessages = mReports.count();
    DSimpleInfo info;
    EXPECT_FALSE(DDatabase::GetInfo(180, 7, &info));
    EXPECT_TRUE(DDatabase::MakeSourceFilter(10, true, FCString()).isEmpty());
    // Even with no connection a new empty list is returned, and the caller still deletes it.
    QStringList* directories = DDatabase::GetExcludedDirectories();
    EXPECT_TRUE(directories->isEmpty());
    delete directories;
    EXPECT_TRUE(DDatabase::PickRandomGuidFromTable(10).isNull());
    EXPECT_TRUE(DDatabase::GetRandomTableNameFromMaster(254).isEmpty());
    // Without a connection no statement can be prepared, so the result is null.
    EXPECT_EQ(DDatabase::GetSpellsForClassStmt(), nullptr);
    EXPECT_EQ(mReports.count(), connectMessages);
}

// Master table of potions (index 254) with weights 2, 3 and 5 in set order.
QString MasterSql(const QString& rows)
{
    // Only creates the table; each caller appends its own INSERT.
    return BaseSql() +
           QStringLiteral(
               "CREATE TABLE [Master Random Potion Generation] (Roll INTEGER, TableName TEXT, Guid TEXT, SetType TEXT);") +
           rows;
}

TEST_F(RecordQueriesTest, MasterTablePickFollowsTheWeights)
{
    // Stored out of set order; the third row is of an excluded set and must never be picked.
    ASSERT_TRUE(Start(MasterSql(QStringLiteral("INSERT INTO [Master Random Potion Generation] VALUES"
                                               " (5, 'Third', '', '{dd525952-4cd0-40f7-8a23-922ae7f297cc}'),"
                                               " (2, 'First', '', '{dd525952-4cd0-40f7-8a23-922ae7f297ca}'),"
                                               " (7, 'Hidden', '', '{aaaaaaaa-0000-4000-8000-000000000001}'),"
                                               " (3, 'Second', '', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');"))));
    // In set order the rows weigh 2, 3 and 5, and the excluded row is left out. A roll of 1 to 10
    // is matched against the running totals 2, 5 and 10, so roll 4 passes 2, falls within 5 and
    // gives Second.
    const std::map<int, QString> expected = {{1, "First"}, {2, "First"}, {3, "Second"}, {4, "Second"}, {5, "Second"},
                                             {6, "Third"}, {7, "Third"}, {8, "Third"},  {9, "Third"},  {10, "Third"}};
    std::map<int, int> rollsSeen;
    // A twin of the global generator, seeded alike, foretells each roll of the pick.
    FCRandomGenerator twin(4242u);
    FC::SeedRandom(4242u);
    // The loop stops once every roll from 1 to 10 has been seen, or after 300 draws.
    for (int i = 0; i < 300 && rollsSeen.size() < expected.size(); ++i) {
        // GetRandom(1, 11) gives the rolls 1 to 10 that the expected map covers.
        const int roll = twin.GetRandom(1, 11);
        const FCString name = DDatabase::GetRandomTableNameFromMaster(254);
        ASSERT_EQ(name, expected.at(roll)) << "roll " << roll;
        ++rollsSeen[roll];
    }
    // Every roll was seen at least once.
    EXPECT_EQ(rollsSeen.size(), expected.size());
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(RecordQueriesTest, MasterTableEdgeCases)
{
    ASSERT_TRUE(Start(MasterSql(
        QStringLiteral("INSERT INTO [Master Random Potion Generation] VALUES (0, 'Only', '', 'b'), (0, 'Later', '', 'c');"))));
    // Weights summing to 0: the first row in set order is taken.
    EXPECT_EQ(DDatabase::GetRandomTableNameFromMaster(254), QStringLiteral("Only"));
    EXPECT_EQ(mReports.count(), 0);

    ASSERT_TRUE(mDb->exec(QStringLiteral("DELETE FROM [Master Random Potion Generation];")));
    // The emptied table gives an empty name and raises one warning.
    EXPECT_TRUE(DDatabase::GetRandomTableNameFromMaster(254).isEmpty());
    // A missing table: no driver message, only the table's own warning.
    EXPECT_TRUE(DDatabase::GetRandomTableNameFromMaster(255).isEmpty());
    // There are two warnings, one for the empty table and one for the missing one, and no
    // query-failed report.
    ASSERT_EQ(mReports.count(), 2);
    for (const auto& message : mReports.messages) {
        EXPECT_EQ(message.title, QStringLiteral("Valtor"));
        EXPECT_TRUE(message.text.startsWith(QStringLiteral("Table: [Master Random")));
        EXPECT_TRUE(message.text.endsWith(QStringLiteral(" missing or empty.")));
    }
}

TEST_F(RecordQueriesTest, RandomGuidPickCoversTheFilteredRows)
{
    ASSERT_TRUE(Start(
        BaseSql() +
        QStringLiteral(
            "INSERT INTO [info Skill] (Id, Guid, Name, HelpIndex, SetType) VALUES (3, '{bbbbbbbb-0000-4000-8000-000000000003}', 'Swim', 0, '');")));
    const QUuid swim = QUuid::fromString(QStringLiteral("{bbbbbbbb-0000-4000-8000-000000000003}"));
    // Seed 7 makes the 50 draws repeatable; both skills outside excluded sets get picked.
    FC::SeedRandom(7u);
    std::map<QString, int> picks;
    for (int i = 0; i < 50; ++i)
        ++picks[toGuidText(DDatabase::PickRandomGuidFromTable(10))];
    // Only Climb and Swim appear, because the hidden skill's row is filtered out.
    EXPECT_EQ(picks.size(), 2u);
    EXPECT_GT(picks[toGuidText(kSkillClimb)], 0);
    EXPECT_GT(picks[toGuidText(swim)], 0);

    // Nothing left after the filter: the null GUID, and no error.
    ASSERT_TRUE(mDb->exec(QStringLiteral("DELETE FROM [info Skill] WHERE Id <> 2;")));
    // Only the row with Id 2 remains, and its set is excluded, so nothing is left to pick and no
    // error is raised.
    EXPECT_TRUE(DDatabase::PickRandomGuidFromTable(10).isNull());
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(RecordQueriesTest, SpellStatementsArePreparedOnceAndFilterExcludedSpells)
{
    ASSERT_TRUE(Start(BaseSql() + QStringLiteral(R"SQL(
CREATE TABLE [info Spell] (Id INTEGER, Guid TEXT COLLATE NOCASE, Name TEXT, SchoolId TEXT, CastTime INTEGER,
 TimeType INTEGER, Range INTEGER, Duration INTEGER, Save INTEGER, SetType TEXT COLLATE NOCASE);
CREATE TABLE [info Spell Level] (Id TEXT COLLATE NOCASE, ClassId TEXT COLLATE NOCASE, DomainId TEXT COLLATE NOCASE,
 Level INTEGER, SetType TEXT COLLATE NOCASE);
INSERT INTO [info Spell] VALUES
 (1, '{f0000000-0000-4000-8000-000000000001}', 'Light', '', 1, 1, 0, 0, 0, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (2, '{f0000000-0000-4000-8000-000000000002}', 'Gloom', '', 1, 1, 0, 0, 0, '{aaaaaaaa-0000-4000-8000-000000000001}'),
 (3, '{f0000000-0000-4000-8000-000000000003}', 'Flare', '', 1, 1, 0, 0, 0, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
INSERT INTO [info Spell Level] VALUES
 ('{f0000000-0000-4000-8000-000000000001}', '{c1000000-0000-4000-8000-000000000001}', '', 0, ''),
 ('{f0000000-0000-4000-8000-000000000002}', '{c1000000-0000-4000-8000-000000000001}', '', 0, ''),
 ('{f0000000-0000-4000-8000-000000000003}', '{c1000000-0000-4000-8000-000000000001}', '', 1, '');
)SQL")));
    const QUuid wizard = QUuid::fromString(QStringLiteral("{c1000000-0000-4000-8000-000000000001}"));

    // The statement is prepared on first request, and the same object is returned from then on.
    odbc::PreparedStatement* byLevel = DDatabase::GetSpellsForClassLevelStmt();
    ASSERT_NE(byLevel, nullptr);
    EXPECT_EQ(DDatabase::GetSpellsForClassLevelStmt(), byLevel);
    // The parameters are the class GUID, then the spell level. Light is the only level-0 spell
    // returned, since Gloom's set is excluded.
    byLevel->setGUID(1, wizard);
    byLevel->setInt(2, 0);
    QStringList names;
    for (odbc::ResultSet* row = byLevel->executeQuery(); row->next();)
        names << row->getString(QStringLiteral("Name"));
    EXPECT_EQ(names, QStringList({QStringLiteral("Light")}));

    // This statement takes the class alone and counts all 3 spells, Gloom included.
    odbc::PreparedStatement* all = DDatabase::GetSpellsForClassStmt();
    ASSERT_NE(all, nullptr);
    all->setGUID(1, wizard);
    int count = 0;
    for (odbc::ResultSet* row = all->executeQuery(); row->next();)
        ++count;
    EXPECT_EQ(count, 3);

    // The detailed form gives both level-0 spells, Gloom and then Light.
    odbc::PreparedStatement* detailed = DDatabase::GetSpellsDetailedForClassLevelStmt();
    ASSERT_NE(detailed, nullptr);
    detailed->setGUID(1, wizard);
    detailed->setInt(2, 0);
    names.clear();
    for (odbc::ResultSet* row = detailed->executeQuery(); row->next();)
        names << row->getString(QStringLiteral("Name"));
    EXPECT_EQ(names, QStringList({QStringLiteral("Gloom"), QStringLiteral("Light")}));

    ASSERT_NE(DDatabase::GetSpellsDetailedForDomainLevelStmt(), nullptr);
    odbc::PreparedStatement* info = DDatabase::GetSpellInfoStmt();
    ASSERT_NE(info, nullptr);
    // The spell info statement takes the integer Id; Id 3 is Flare.
    info->setInt(1, 3);
    odbc::ResultSet* row = info->executeQuery();
    ASSERT_TRUE(row->next());
    EXPECT_EQ(row->getString(QStringLiteral("Name")), QStringLiteral("Flare"));
    EXPECT_EQ(mReports.count(), 0);
    // TearDown's ShutDown drops the five statements before the connection.
}

TEST_F(RecordQueriesTest, StatementThatCannotBePreparedIsRetried)
{
    ASSERT_TRUE(Start(BaseSql()));
    // BaseSql has no spell tables, so preparing fails, is reported once and gives null.
    EXPECT_EQ(DDatabase::GetSpellsForClassStmt(), nullptr);
    EXPECT_EQ(mReports.count(), 1);
    ASSERT_TRUE(
        mDb->exec(QStringLiteral("CREATE TABLE [info Spell] (Guid TEXT, Name TEXT, SetType TEXT);"
                                 "CREATE TABLE [info Spell Level] (Id TEXT, ClassId TEXT, Level INTEGER, SetType TEXT);")));
    // Once the tables exist, the next request prepares the statement again rather than keeping the
    // earlier failure.
    EXPECT_NE(DDatabase::GetSpellsForClassStmt(), nullptr);
}

} // namespace

} // namespace record_queries_test
