/*
 * Checks the simple record classes against rows in a throwaway database. Each test runs a query,
 * moves the result set to its first row and hands it to a record's SetData, then reads the
 * getters. The fixture opens one connection and one statement in SetUp, and Row reuses that
 * statement for every query. Further tests create the record classes by name, clone a record, and
 * check the die roller's range and its use of the shared random generator.
 */
#include "core/character/DDieRoller.h"
#include "core/database/DSimpleInfo.h"
#include "System/FCRandom.h"
#include "tests/common/TestDatabase.h"
#include "core/odbc/Odbc.h"

#include <gtest/gtest.h>

#include <memory>

namespace simple_records_test {

namespace {

// Matches the Guid column of row 7 in table t and the Id of the single row of table g.
const QUuid kGuidA = QUuid::fromString(QStringLiteral("{0a1b2c3d-0000-4000-8000-000000000001}"));
// Matches the SetType column of row 7.
const QUuid kSetB = QUuid::fromString(QStringLiteral("{0a1b2c3d-0000-4000-8000-0000000000b2}"));

// One row per record kind, read back through the driver as the loaders do.
class SimpleRecordsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stops the test before any query when the database could not be built, and prints its
        // error.
        ASSERT_TRUE(mDb.isValid()) << mDb.error().toStdString();
        mConnection.reset(odbc::DriverManager::getConnection(mDb.connectString()));
        // Row runs every query on this one statement, so each test reads a result set through
        // SetData before it calls Row again.
        mStatement.reset(mConnection->createStatement());
    }

    // The first row of sql, positioned for SetData.
    odbc::ResultSet* Row(const QString& sql)
    {
        odbc::ResultSet* row = mStatement->executeQuery(sql);
        // An empty result only marks the test failed; the result set is still returned to the
        // caller.
        EXPECT_TRUE(row->next());
        return row;
    }

    // Row 7 fills every column. The 'Wide' row has Id and Data values beyond 32 bits and NULL
    // SetType and Guid. Table g keys its one row by GUID text.
    TestDatabase mDb{
        QStringLiteral("CREATE TABLE t (Id INTEGER, Name TEXT, SetType TEXT, Data INTEGER, Guid TEXT, StrengthDamage INTEGER);"
                       "INSERT INTO t VALUES (7, 'Minute', '{0a1b2c3d-0000-4000-8000-0000000000b2}', -12,"
                       " '{0a1b2c3d-0000-4000-8000-000000000001}', 1);"
                       "INSERT INTO t VALUES (4294967302, 'Wide', NULL, 8589934593, NULL, 0);"
                       "CREATE TABLE g (Id TEXT, Data INTEGER);"
                       "INSERT INTO g VALUES ('{0a1b2c3d-0000-4000-8000-000000000001}', 42);")};
    std::unique_ptr<odbc::Connection> mConnection;
    std::unique_ptr<odbc::Statement> mStatement;
};

TEST_F(SimpleRecordsTest, IdRecordsReadIdNameAndSet)
{
    DSimpleSetInfo info;
    // Before SetData, an id-keyed record reads key 0 and a null set id.
    EXPECT_EQ(info.GetPrimaryKey(), 0);
    EXPECT_TRUE(info.GetSetId().isNull());
    info.SetData(Row(QStringLiteral("SELECT * FROM t WHERE Id=7")));
    EXPECT_EQ(info.GetPrimaryKey(), 7);
    // The info id is the same integer as the primary key.
    EXPECT_EQ(info.GetInfoId(), 7);
    EXPECT_EQ(info.GetInfoName(), QStringLiteral("Minute"));
    EXPECT_EQ(info.GetSetId(), kSetB);
    // An id-keyed record leaves its GUID key null even though the row has a Guid column.
    EXPECT_TRUE(info.GetPrimaryKeyGuid().isNull());

    DSimpleDataInfo data;
    data.SetData(Row(QStringLiteral("SELECT * FROM t WHERE Id=7")));
    EXPECT_EQ(data.GetPrimaryKey(), 7);
    // Data is read as a signed integer, so -12 keeps its sign.
    EXPECT_EQ(data.GetInfoData(), -12);
}

TEST_F(SimpleRecordsTest, WideIntegersKeepTheirLow32Bits)
{
    DSimpleInfo info;
    info.SetData(Row(QStringLiteral("SELECT * FROM t WHERE Name='Wide'")));
    // 4294967302 is 2^32 + 6, so keeping the low 32 bits gives 6. Likewise Data 8589934593 is
    // 2·2^32 + 1 and reads 1.
    EXPECT_EQ(info.GetInfoId(), 6);
    DSimpleDataInfo data;
    data.SetData(Row(QStringLiteral("SELECT * FROM t WHERE Name='Wide'")));
    EXPECT_EQ(data.GetInfoId(), 6);
    EXPECT_EQ(data.GetInfoData(), 1);
}

TEST_F(SimpleRecordsTest, GuidRecordsAreKeyedByGuidNotById)
{
    DSimpleGuidInfo info;
    info.SetData(Row(QStringLiteral("SELECT * FROM t WHERE Id=7")));
    // A GUID-keyed record reports -1 as its integer key and takes its key from the Guid column
    // instead of Id.
    EXPECT_EQ(info.GetPrimaryKey(), -1);
    EXPECT_EQ(info.GetPrimaryKeyGuid(), kGuidA);
    EXPECT_EQ(info.GetInfoName(), QStringLiteral("Minute"));

    DSimpleBoolGuidInfo flagged;
    // A fresh record reads false, and reading row 7 turns it true.
    EXPECT_FALSE(flagged.GetInfoBool());
    flagged.SetData(Row(QStringLiteral("SELECT * FROM t WHERE Id=7")));
    EXPECT_EQ(flagged.GetPrimaryKey(), -1);
    EXPECT_EQ(flagged.GetPrimaryKeyGuid(), kGuidA);
    EXPECT_TRUE(flagged.GetInfoBool());

    DSimpleGuidDataInfo data;
    data.SetData(Row(QStringLiteral("SELECT * FROM g")));
    EXPECT_EQ(data.GetPrimaryKey(), -1);
    // Here the info id is itself a GUID, read from g.Id, and the GUID key holds the same value.
    EXPECT_EQ(data.GetInfoId(), kGuidA);
    EXPECT_EQ(data.GetPrimaryKeyGuid(), kGuidA);
    EXPECT_EQ(data.GetInfoData(), 42);
}

TEST_F(SimpleRecordsTest, MissingColumnThrowsAndKeepsWhatWasRead)
{
    DSimpleSetInfo info;
    // The query leaves out SetType, so SetData throws. The checks below show that Id and Name were
    // already stored and the set id was left null.
    EXPECT_THROW(info.SetData(Row(QStringLiteral("SELECT Id, Name FROM t WHERE Id=7"))), odbc::SQLException);
    EXPECT_EQ(info.GetInfoId(), 7);
    EXPECT_EQ(info.GetInfoName(), QStringLiteral("Minute"));
    EXPECT_TRUE(info.GetSetId().isNull());
}

TEST(SimpleRecordClasses, CreatedByNameAsTheirOwnClass)
{
    for (const char* name :
         {"DSimpleInfo", "DSimpleSetInfo", "DSimpleDataInfo", "DSimpleGuidInfo", "DSimpleBoolGuidInfo", "DSimpleGuidDataInfo"}) {
        SCOPED_TRACE(name);
        // Each class is created from its name alone and must report that same name, not the name
        // of a base class.
        FCRef<FCObject> object(FCCreateDynamicObject(name));
        ASSERT_NE(object, nullptr);
        EXPECT_STREQ(object->GetClassInfo()->GetClassName(), name);
        // The FCRef holds the only reference to the new object.
        EXPECT_EQ(object->GetReferenceCount(), 1);
        EXPECT_NE(dynamic_cast<DInfo*>(object.get()), nullptr);
    }
    // DSimpleSetInfo derives from DSimpleInfo, while DSimpleGuidDataInfo derives from DInfo
    // directly.
    EXPECT_STREQ(DSimpleSetInfo::GetStaticClassInfo()->GetBaseClassName1(), "DSimpleInfo");
    EXPECT_STREQ(DSimpleGuidDataInfo::GetStaticClassInfo()->GetBaseClassName1(), "DInfo");
}

TEST_F(SimpleRecordsTest, CloneKeepsClassAndFields)
{
    DSimpleSetInfo info;
    info.SetData(Row(QStringLiteral("SELECT * FROM t WHERE Id=7")));
    // The source's count is raised so that the clone's count of 1 below shows the count is not
    // copied.
    info.Retain();
    FCRef<FCObject> clone(info.Clone());
    auto* copy = dynamic_cast<DSimpleSetInfo*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetReferenceCount(), 1);
    EXPECT_EQ(copy->GetInfoId(), 7);
    EXPECT_EQ(copy->GetInfoName(), QStringLiteral("Minute"));
    EXPECT_EQ(copy->GetSetId(), kSetB);
}

TEST(DieRoller, RollsOneToSidesAndZeroForNoDie)
{
    // A fixed seed makes the 600 rolls repeatable, so the check that every face appears is stable.
    FC::SeedRandom(12345u);
    // Indexed by roll value, so slot 0 stays unused.
    bool seen[7] = {};
    for (int i = 0; i < 600; ++i) {
        const int roll = DDieRoller::RollDie(6);
        ASSERT_GE(roll, 1);
        ASSERT_LE(roll, 6);
        seen[roll] = true;
    }
    for (int face = 1; face <= 6; ++face)
        EXPECT_TRUE(seen[face]) << face;
    EXPECT_EQ(DDieRoller::RollDie(1), 1);
    // Zero or negative sides give 0 instead of a roll.
    EXPECT_EQ(DDieRoller::RollDie(0), 0);
    EXPECT_EQ(DDieRoller::RollDie(-3), 0);
    // The largest side count still yields a positive roll.
    EXPECT_GE(DDieRoller::RollDie(INT_MAX), 1);

    // The same seed gives the same rolls: the generator is the foundation's one.
    FC::SeedRandom(99u);
    const int first = DDieRoller::RollDie(20);
    FC::SeedRandom(99u);
    // The same seed gives the same first value, so the roller draws from the shared generator,
    // here with bounds 1 and 21.
    EXPECT_EQ(FC::GetRandom(1, 21), first);

    const DDieData dice;
    // A default die set holds no dice, of type 4.
    EXPECT_EQ(dice.GetDieCount(), 0);
    EXPECT_EQ(dice.GetDieType(), 4);
}

} // namespace

} // namespace simple_records_test
