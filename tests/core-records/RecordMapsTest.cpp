/*
 * Tests the record maps that DDatabase fills from the rules fixture database when it starts. The
 * tests cover how often the progress callback is called, how records are stored by GUID or integer
 * key with rows of excluded sets left out, how list cursors walk a map, and what reloads, failed
 * loads, a missing settings table and a failed connect leave behind. Each test begins with Start,
 * passing SQL built from BaseSql and sometimes SettingsSql, then checks the static state DDatabase
 * keeps between calls. mReports counts the messages raised with their titles and texts, and
 * gProgressCalls counts the calls to CountProgress.
 */
#include "core/database/DSimpleInfo.h"
#include "core/records/DSkillInfo.h"
#include "System/FCGuid.h"
#include "tests/core-records/RulesFixture.h"
#include "core/odbc/Odbc.h"

#include <gtest/gtest.h>

namespace record_maps_test {

using namespace rules;

namespace {

// Adds no members, so every test below runs with RulesDatabaseTest's setup and teardown unchanged.
class RecordMapsTest : public RulesDatabaseTest
{
};

TEST_F(RecordMapsTest, PreloadCallsProgressOncePerRowAndOnlyOnce)
{
    ASSERT_TRUE(Start(BaseSql() + SettingsSql()));
    // One call before the first map, then one per row read, records of classes not built
    // yet and dropped rows included.
    EXPECT_EQ(gProgressCalls, 1 + kBaseRowsRead);
    // No message was raised, so no load query failed during this start.
    EXPECT_EQ(mReports.count(), 0);

    // A second preload after a full start does no work: the maps are already filled, so the
    // callback is never reached.
    gProgressCalls = 0;
    DDatabase::PreloadIfNeeded(&CountProgress);
    EXPECT_EQ(gProgressCalls, 0);

    // Without a callback nothing is called, and the maps fill all the same.
    DDatabase::ShutDown();
    // StartUp with a null callback must still fill the maps; the set map ends up with the four set
    // rows of BaseSql.
    gProgressCalls = 0;
    EXPECT_TRUE(DDatabase::StartUp(FCString(mDb->path()), nullptr));
    EXPECT_EQ(gProgressCalls, 0);
    EXPECT_EQ(DDatabase::GetSetInfoMap().GetSize(), 4);
}

TEST_F(RecordMapsTest, MapsHoldTheRegisteredRecordsByKey)
{
    ASSERT_TRUE(Start(BaseSql()));
    // Set records are keyed by GUID, and a GUID with no row gives null rather than a new record.
    const DSimpleGuidInfo* core = DDatabase::GetSetInfo(rules::kSetCore);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->GetInfoName(), QStringLiteral("Core Rules"));
    // Off One is an excluded set, yet its own set record is kept; exclusion drops the rows that
    // other tables assign to that set.
    EXPECT_NE(DDatabase::GetSetInfo(kSetOff1), nullptr);
    EXPECT_EQ(DDatabase::GetSetInfo(kNowhere), nullptr);
    // The map owns its records: one holder each.
    EXPECT_EQ(core->GetReferenceCount(), 1);

    // Helper records take two integer keys: the index of the helper map and the row's Id.
    const DSimpleInfo* minute = DDatabase::GetHelperInfo(0, 7);
    ASSERT_NE(minute, nullptr);
    EXPECT_EQ(minute->GetInfoName(), QStringLiteral("Minute"));
    EXPECT_EQ(DDatabase::GetHelperInfo(0, 8), nullptr) << "row of an excluded set";
    EXPECT_EQ(DDatabase::GetHelperInfo(0, -1), nullptr) << "a negative key is dropped";
    // The row of the excluded set and the row with a negative Id are both left out, so map 0 holds
    // 2 records.
    EXPECT_EQ(DDatabase::mHelperTableInfoMap[0].GetSize(), 2);
    // Same key twice: the later row wins and the earlier record is not leaked or kept.
    ASSERT_NE(DDatabase::GetHelperInfo(4, 3), nullptr);
    // Two rows share the key 3 in map 4, and only the later one, Melee again, is kept.
    EXPECT_EQ(DDatabase::GetHelperInfo(4, 3)->GetInfoName(), QStringLiteral("Melee again"));
    EXPECT_EQ(DDatabase::GetHelperInfo(6, 2)->GetInfoName(), QStringLiteral("Heavy"));
    // Indexes 7 and -1 name no filled helper map, and the lookup gives null for both.
    EXPECT_EQ(DDatabase::GetHelperInfo(7, 0), nullptr);
    EXPECT_EQ(DDatabase::GetHelperInfo(-1, 0), nullptr);

    // Registered record classes fill their maps, without the rows of excluded sets.
    EXPECT_EQ(DDatabase::GetAlignmentInfoMap()->GetSize(), 2);
    EXPECT_EQ(DDatabase::GetSkillInfoMap()->GetSize(), 1);
    EXPECT_EQ(DDatabase::GetWeaponInfoMap().GetSize(), 1);
}

TEST_F(RecordMapsTest, ListsWalkTheirMapInKeyOrder)
{
    ASSERT_TRUE(Start(BaseSql()));
    // InitializeListOfType rewinds the single cursor kept for a list type; NextObjectInList hands
    // out records as FCObject and returns false past the end.
    DDatabase::InitializeListOfType(DDatabase::kListSets);
    QStringList names;
    FCObject* object = nullptr;
    // The list yields FCObject pointers, so the cast is needed to read the set's name.
    while (DDatabase::NextObjectInList(DDatabase::kListSets, &object))
        names << static_cast<DSimpleGuidInfo*>(object)->GetInfoName();
    // GUID keys in ascending order of their text.
    EXPECT_EQ(names, QStringList({QStringLiteral("Revised Psionics"), QStringLiteral("Off One"), QStringLiteral("Off Two"),
                                  QStringLiteral("Core Rules")}));

    // One cursor per map: starting again restarts the walk for every user.
    DDatabase::InitializeListOfType(DDatabase::kListSets);
    // A second InitializeListOfType rewinds the shared cursor, so the next object is again the
    // first in key order.
    ASSERT_TRUE(DDatabase::NextObjectInList(DDatabase::kListSets, &object));
    DDatabase::InitializeListOfType(DDatabase::kListSets);
    ASSERT_TRUE(DDatabase::NextObjectInList(DDatabase::kListSets, &object));
    EXPECT_EQ(static_cast<DSimpleGuidInfo*>(object)->GetInfoName(), QStringLiteral("Revised Psionics"));

    // These list types give no object on the first call, including the negative one.
    for (int type : {11, -1, 99}) {
        DDatabase::InitializeListOfType(type);
        EXPECT_FALSE(DDatabase::NextObjectInList(type, &object)) << type;
    }
    // An empty map (no damage-change rows) ends at once.
    DDatabase::InitializeListOfType(2);
    // List type 2 walks a map the fixture leaves empty, so the first call already returns false.
    EXPECT_FALSE(DDatabase::NextObjectInList(2, &object));
}

TEST_F(RecordMapsTest, ReloadStartsAfreshAndEndsARunningWalk)
{
    ASSERT_TRUE(Start(BaseSql()));
    // The map is held by reference so the reload below can be checked on the same map the getter
    // hands out.
    FCPointerMap<QUuid, FCObject>& sets = DDatabase::GetSetInfoMap();
    DDatabase::InitializeListOfType(DDatabase::kListSets);
    FCObject* object = nullptr;
    ASSERT_TRUE(DDatabase::NextObjectInList(DDatabase::kListSets, &object));

    // Same GUID twice: the row later in name order wins.
    ASSERT_TRUE(mDb->exec(QStringLiteral("DELETE FROM [types Set] WHERE Name='Off Two';"
                                         "INSERT INTO [types Set] VALUES ('{DD525952-4CD0-40F7-8A23-922AE7F297CB}',"
                                         " 'A copy of core', 'Copy', 1);")));
    // The table now holds four rows, two of them with the core GUID, named Core Rules and A copy
    // of core. Core Rules sorts later by name and is the one kept.
    gProgressCalls = 0;
    // The reload clears the map first, then reads each row and calls the callback once per row: 4
    // calls for 4 rows, 3 records after the duplicate GUID collapses.
    DDatabase::LoadGuidObjectPtrMapODBC(193, "DSimpleGuidInfo", sets, &CountProgress);
    EXPECT_EQ(gProgressCalls, 4);
    EXPECT_EQ(sets.GetSize(), 3);
    // Off Two's record went away with its row, so nothing of the previous load is left.
    EXPECT_EQ(DDatabase::GetSetInfo(kSetOff2), nullptr);
    ASSERT_NE(DDatabase::GetSetInfo(rules::kSetCore), nullptr);
    EXPECT_EQ(DDatabase::GetSetInfo(rules::kSetCore)->GetInfoName(), QStringLiteral("Core Rules"));
    // The walk under way does not step into the released records.
    EXPECT_FALSE(DDatabase::NextObjectInList(DDatabase::kListSets, &object));

    // An unregistered class name reads the rows and keeps nothing.
    gProgressCalls = 0;
    // Every row is still read and counted, but no record is built for the unknown class name. The
    // cleared map stays empty and no message is raised.
    DDatabase::LoadGuidObjectPtrMapODBC(193, "DNoSuchInfo", sets, &CountProgress);
    EXPECT_EQ(gProgressCalls, 4);
    EXPECT_EQ(sets.GetSize(), 0);
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(RecordMapsTest, FailedLoadReportsOnceAndKeepsTheOtherMaps)
{
    // Dropping the weight table makes one load query fail, while the start as a whole still
    // succeeds.
    ASSERT_TRUE(Start(BaseSql() + QStringLiteral("DROP TABLE [types Weight];")));
    // Exactly one report is raised, by the failing load.
    ASSERT_EQ(mReports.count(), 1);
    EXPECT_EQ(mReports.messages[0].title, QStringLiteral("Query failed"));
    // Map 6, fed by the dropped table, is empty, while map 0 loads its 2 records as usual.
    EXPECT_EQ(DDatabase::mHelperTableInfoMap[6].GetSize(), 0);
    EXPECT_EQ(DDatabase::mHelperTableInfoMap[0].GetSize(), 2);
    // The three rows of the dropped table are never read, so progress falls short of a full start
    // by exactly three calls.
    EXPECT_EQ(gProgressCalls, 1 + kBaseRowsRead - 3);
}

TEST_F(RecordMapsTest, RevisedPsionicsFollowsTheSetsLoadColumn)
{
    ASSERT_TRUE(Start(BaseSql()));
    // BaseSql loads the Revised Psionics set, which turns this switch on.
    EXPECT_TRUE(DDatabase::bUsingRevisedPsionics);
    // Records stay valid after shut-down; the next start reads everything anew.
    const DSimpleGuidInfo* kept = DDatabase::GetSetInfo(rules::kSetCore);
    DDatabase::ShutDown();
    // ShutDown leaves the set entries and their records in place, and GetSetInfo still gives the
    // same pointer.
    ASSERT_EQ(DDatabase::GetSetInfo(rules::kSetCore), kept);
    EXPECT_EQ(kept->GetInfoName(), QStringLiteral("Core Rules"));

    // After a new start with that set's Load column at 0, the switch is off, yet the set's record
    // is still kept in the set map.
    ASSERT_TRUE(Start(BaseSql() + QStringLiteral("UPDATE [types Set] SET Load=0 WHERE Name='Revised Psionics';")));
    EXPECT_FALSE(DDatabase::bUsingRevisedPsionics);
    EXPECT_NE(DDatabase::GetSetInfo(kSetPsionics), nullptr);
}

TEST_F(RecordMapsTest, RuleOptionsComeFromTheSettingsRows)
{
    ASSERT_TRUE(Start(BaseSql() + SettingsSql()));
    EXPECT_TRUE(DDatabase::bUseRevisedWeaponSize);
    // These values are the ones SettingsSql writes; -3 and 4 differ from the defaults -1 and 0
    // checked in the next test.
    EXPECT_EQ(DDatabase::XMLOption_SpellSortOrder, -3);
    EXPECT_TRUE(DDatabase::XMLOption_OffHandText);
    EXPECT_EQ(DDatabase::gameStyle, 4);
    // A ring count of 0 and a maximum level of 30 differ from the defaults 2 and 20, so both were
    // read rather than defaulted.
    EXPECT_EQ(DDatabase::mMaxRingCount, 0);
    EXPECT_TRUE(DDatabase::bArmorAsDR);
    EXPECT_TRUE(DDatabase::bClassDefenseBonus);
    EXPECT_EQ(DDatabase::DebugFlags, 5u);
    EXPECT_EQ(DDatabase::GetMaxCharacterLevel(), 30);
}

TEST_F(RecordMapsTest, WithoutSettingsTableEverySwitchHasItsDefault)
{
    // Switches left at other values by an earlier start must not survive.
    ASSERT_TRUE(Start(BaseSql() + SettingsSql()));
    // The second start runs without the settings table, so every switch must fall back to its
    // default rather than keep the 30, -3 or 4 read just before.
    DDatabase::ShutDown();
    ASSERT_TRUE(Start(BaseSql() + QStringLiteral("DROP TABLE [Valtor Internal];")));
    EXPECT_FALSE(DDatabase::bUseRevisedWeaponSize);
    EXPECT_EQ(DDatabase::XMLOption_SpellSortOrder, -1);
    EXPECT_FALSE(DDatabase::XMLOption_OffHandText);
    EXPECT_EQ(DDatabase::gameStyle, 0);
    EXPECT_EQ(DDatabase::mMaxRingCount, 2);
    EXPECT_FALSE(DDatabase::bArmorAsDR);
    EXPECT_FALSE(DDatabase::bClassDefenseBonus);
    EXPECT_EQ(DDatabase::DebugFlags, 0u);
    EXPECT_EQ(DDatabase::GetMaxCharacterLevel(), 20);
    // The maps were filled all the same.
    EXPECT_EQ(DDatabase::GetSetInfoMap().GetSize(), 4);
    // The missing table raises at least one report, and every report is a failed query.
    EXPECT_GE(mReports.count(), 1);
    for (const auto& message : mReports.messages)
        EXPECT_EQ(message.title, QStringLiteral("Query failed"));
}

TEST_F(RecordMapsTest, FailedConnectStillPreloadsNothingAndSaysSo)
{
    // There is no Start here: StartUp is called directly with a path in a folder that does not
    // exist.
    gProgressCalls = 0;
    EXPECT_FALSE(DDatabase::StartUp(FCString("/nonexistent/folder/rules.sqlite"), &CountProgress));
    ASSERT_EQ(mReports.count(), 1);
    EXPECT_EQ(mReports.messages[0].title, QStringLiteral("Connect failed."));
    EXPECT_EQ(DDatabase::GetConnection(), nullptr);
    // The callback still runs once, the call made before the first map, even though no map is
    // loaded.
    EXPECT_EQ(gProgressCalls, 1);
    EXPECT_EQ(DDatabase::GetSetInfoMap().GetSize(), 0);
    // Nothing was read, so the switches keep their defaults.
    EXPECT_EQ(DDatabase::mMaxRingCount, 2);
    EXPECT_EQ(DDatabase::GetMaxCharacterLevel(), 20);
    // A failed connect must not create the database file.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/nonexistent/folder/rules.sqlite")));
}

TEST_F(RecordMapsTest, SkillNamesFallBackToSubSkillsAndGuidText)
{
    ASSERT_TRUE(Start(BaseSql()));
    EXPECT_EQ(DDatabase::GetSkillName(kSkillClimb), QStringLiteral("Climb"));
    // A sub-skill GUID names the parent skill with the sub-skill in brackets, as Climb (Rope).
    EXPECT_EQ(DDatabase::GetSkillName(kSubSkillRope), QStringLiteral("Climb (Rope)"));
    // An unknown GUID falls back to its ODBC text, and no message is raised.
    EXPECT_EQ(DDatabase::GetSkillName(kNowhere), toODBCString(kNowhere));
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(RecordMapsTest, OnDemandWeaponLookupReadsAMissedRowOnceAndKeepsIt)
{
    ASSERT_TRUE(Start(BaseSql()));
    const QUuid dagger = QUuid::fromString(QStringLiteral("{dddddddd-0000-4000-8000-000000000001}"));
    const QUuid added = QUuid::fromString(QStringLiteral("{dddddddd-0000-4000-8000-000000000002}"));
    ASSERT_NE(DDatabase::GetWeaponInfo<DInfo>(dagger), nullptr);
    // A GUID with no row adds nothing to the map, so its size stays 1.
    EXPECT_EQ(DDatabase::GetWeaponInfo<DInfo>(kNowhere), nullptr);
    EXPECT_EQ(DDatabase::GetWeaponInfoMap().GetSize(), 1);

    // A row added after the preload is read on its first lookup and kept from then on.
    ASSERT_TRUE(mDb->exec(QStringLiteral("INSERT INTO [info Weapons] (Id, Guid, Name, SetType) VALUES (2,"
                                         " '{dddddddd-0000-4000-8000-000000000002}', 'Club',"
                                         " '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');")));
    // The Club row was inserted after the preload; the first lookup reads it from the database and
    // stores it in the map.
    DInfo* club = DDatabase::GetWeaponInfo<DInfo>(added);
    ASSERT_NE(club, nullptr);
    // The second lookup returns the same pointer without reading the row again, and the map grows
    // to 2.
    EXPECT_EQ(DDatabase::GetWeaponInfo<DInfo>(added), club);
    EXPECT_EQ(DDatabase::GetWeaponInfoMap().GetSize(), 2);
    EXPECT_EQ(mReports.count(), 0);
}

} // namespace

} // namespace record_maps_test
