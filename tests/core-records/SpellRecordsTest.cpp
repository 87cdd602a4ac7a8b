/*
 * Tests that the spell, spell-level, spells-per-day, school and discipline records fill their
 * getters from SQL rows, that spell levels sort in a fixed order, and that spells-per-day values
 * round-trip through an archive. SpellRecordsTest builds a small schema with one or two known rows
 * per table. Each test reads those rows back, either through Row or through a statement of its
 * own, hands them to SetData and compares every getter with the inserted values. SpellLookupTest
 * instead starts a rules database and checks that the static DDatabase lookups return filled
 * records and false when no row matches.
 */
#include "tests/core-records/ItemDataSupport.h"
#include "tests/core-records/RecordRows.h"
#include "tests/core-records/RulesFixture.h"
#include "core/records/DDisciplineInfo.h"
#include "core/records/DSchoolInfo.h"
#include "core/records/DSpellInfo.h"
#include "core/records/DSpellLevelInfo.h"
#include "core/records/DSpellsPerDayValues.h"
#include "core/records/DSpellsPerInfo.h"

namespace spell_records_test {

namespace {

// Each GUID's text matches the text inserted in the tables below, so a record read back from a row
// compares equal to these constants.
const QUuid kSpellA = QUuid::fromString(QStringLiteral("{10000000-0000-4000-8000-000000000001}"));
const QUuid kSpellB = QUuid::fromString(QStringLiteral("{20000000-0000-4000-8000-000000000001}"));
const QUuid kClassA = QUuid::fromString(QStringLiteral("{a0000000-0000-4000-8000-000000000001}"));
const QUuid kClassB = QUuid::fromString(QStringLiteral("{b0000000-0000-4000-8000-000000000001}"));
// The domain constants are chosen so that the text of kDomainLow sorts before the text of
// kDomainHigh, which the ordering cases rely on.
const QUuid kDomainLow = QUuid::fromString(QStringLiteral("{00000000-0000-4000-8000-0000000000d1}"));
const QUuid kDomainHigh = QUuid::fromString(QStringLiteral("{f0000000-0000-4000-8000-0000000000d1}"));
const QUuid kSchool = QUuid::fromString(QStringLiteral("{5c000000-0000-4000-8000-000000000001}"));

class SpellRecordsTest : public RecordRowsTest
{
protected:
    // In lvl the spell has one class row at level 2, with an all-zero domain GUID, and one domain
    // row at level 7, with an all-zero class GUID. In per the columns [0] to [9] hold 10 to 19, so
    // the count for any level n is 10 + n.
    SpellRecordsTest()
        : RecordRowsTest(QStringLiteral(R"SQL(
CREATE TABLE spell (Id INTEGER, Guid TEXT, Name TEXT, SchoolId TEXT, CastTime INTEGER, TimeType INTEGER,
 Components INTEGER, [Target/Area] TEXT, Range INTEGER, Duration INTEGER, Save INTEGER, [Spell Resistance] INTEGER,
 Descriptors INTEGER, MaterialCost INTEGER, WandCost INTEGER);
INSERT INTO spell VALUES (3, '{10000000-0000-4000-8000-000000000001}', 'Acid Arrow',
 '{5c000000-0000-4000-8000-000000000001}', 1, 4, 7, 'One arrow', 5, 9, 0, 1, 1, 25, 4500);
CREATE TABLE lvl (Id TEXT, ClassId TEXT, DomainId TEXT, Level INTEGER);
INSERT INTO lvl VALUES
 ('{10000000-0000-4000-8000-000000000001}', '{a0000000-0000-4000-8000-000000000001}', '{00000000-0000-0000-0000-000000000000}', 2),
 ('{10000000-0000-4000-8000-000000000001}', '{00000000-0000-0000-0000-000000000000}', '{f0000000-0000-4000-8000-0000000000d1}', 7);
CREATE TABLE per (Id TEXT, SubId INTEGER, [0] INTEGER, [1] INTEGER, [2] INTEGER, [3] INTEGER, [4] INTEGER,
 [5] INTEGER, [6] INTEGER, [7] INTEGER, [8] INTEGER, [9] INTEGER, LevelNeedingBonus INTEGER);
INSERT INTO per VALUES ('{a0000000-0000-4000-8000-000000000001}', 17, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 9);
CREATE TABLE school (Id INTEGER, Guid TEXT, Name TEXT, Category INTEGER);
INSERT INTO school VALUES (4, '{5c000000-0000-4000-8000-000000000001}', 'Conjuration', 2);
CREATE TABLE disc (Guid TEXT, Name TEXT, NickName TEXT, AbilityType INTEGER);
INSERT INTO disc VALUES ('{d1000000-0000-4000-8000-000000000001}', 'Clairsentience', 'Seer', 4);
)SQL"))
    {
    }
};

// Builds a spell level without reading a row, so its level keeps the default of -1, as checked
// further down.
DSpellLevelInfo Level(const QUuid& spell, const QUuid& classId, const QUuid& domain)
{
    DSpellLevelInfo level;
    level.SetSpellId(spell);
    level.SetClassId(classId);
    level.SetDomainId(domain);
    return level;
}

// Starts from a default record, then checks each column of the single spell row against its
// getter.
TEST_F(SpellRecordsTest, SpellReadsEveryColumn)
{
    DSpellInfo spell;
    EXPECT_TRUE(spell.GetSpellGuid().isNull());
    EXPECT_EQ(spell.GetWandCost(), 0);
    EXPECT_STREQ(spell.GetClassInfo()->GetClassName(), "DInfo");

    spell.SetData(Row(QStringLiteral("SELECT * FROM spell")));
    EXPECT_EQ(spell.GetSpellId(), 3);
    EXPECT_EQ(spell.GetPrimaryKey(), 3);
    EXPECT_EQ(spell.GetSpellGuid(), kSpellA);
    EXPECT_EQ(spell.GetPrimaryKeyGuid(), kSpellA);
    EXPECT_EQ(spell.GetSpellName(), QStringLiteral("Acid Arrow"));
    EXPECT_EQ(spell.GetSchoolId(), kSchool);
    EXPECT_EQ(spell.GetCastingTime(), 1);
    EXPECT_EQ(spell.GetCastingTimeType(), 4);
    EXPECT_EQ(spell.GetComponentsId(), 7);
    EXPECT_EQ(spell.GetRangeType(), 5);
    EXPECT_EQ(spell.GetDurationType(), 9);
    EXPECT_EQ(spell.GetSaveType(), 0);
    EXPECT_EQ(spell.GetResistanceId(), 1);
    EXPECT_EQ(spell.GetDescriptorsId(), 1);
    EXPECT_EQ(spell.GetMaterialCost(), 25);
    EXPECT_EQ(spell.GetWandCost(), 4500);

    // The primary key and primary key GUID follow the spell id and GUID setters, not the values
    // read from the row.
    spell.SetSpellId(9);
    spell.SetSpellGuid(kSpellB);
    EXPECT_EQ(spell.GetPrimaryKey(), 9);
    EXPECT_EQ(spell.GetPrimaryKeyGuid(), kSpellB);
}

// SubId is read as the level, and each bracketed column gives the count for the spell level of the
// same name.
TEST_F(SpellRecordsTest, SpellsPerReadsTheColumnsNamedByTheSpellLevel)
{
    DSpellsPerInfo per;
    per.SetData(Row(QStringLiteral("SELECT * FROM per")));
    EXPECT_EQ(per.GetClassId(), kClassA);
    EXPECT_EQ(per.GetLevel(), 17);
    for (int level = 0; level <= 9; ++level)
        EXPECT_EQ(per.GetSpellsPer(level), 10 + level) << level;
    EXPECT_EQ(per.GetLevelNeedingBonus(), 9);
    // Levels outside 0 to 9 have no count.
    EXPECT_EQ(per.GetSpellsPer(-1), 0);
    EXPECT_EQ(per.GetSpellsPer(10), 0);
    // A spells-per record has no integer key column, so its primary key stays at -1.
    EXPECT_EQ(per.GetPrimaryKey(), -1);

    // The columns are found by name, whatever their order.
    DSpellsPerInfo reordered;
    // The column order here differs from the table's, so positional reads would return the wrong
    // counts, for example [9] first would give 19 for level 0.
    reordered.SetData(Row(QStringLiteral("SELECT [9], [0], LevelNeedingBonus, SubId, Id, [5], [1], [2], [3], [4], [6],"
                                         " [7], [8] FROM per")));
    EXPECT_EQ(reordered.GetSpellsPer(0), 10);
    EXPECT_EQ(reordered.GetSpellsPer(9), 19);
    EXPECT_EQ(reordered.GetLevel(), 17);
}

// Each case gives two records and whether left < right; the loop below checks them all.
TEST_F(SpellRecordsTest, SpellLevelsOrderBySpellThenClassRowsThenDomainRows)
{
    const QUuid none;
    struct Case
    {
        DSpellLevelInfo left;
        DSpellLevelInfo right;
        bool less;
    };
    const Case cases[] = {
        // Spells by their GUID text, whatever else the rows hold.
        {Level(kSpellA, kClassB, none), Level(kSpellB, kClassA, none), true},
        {Level(kSpellB, kClassA, none), Level(kSpellA, kClassB, none), false},
        {Level(kSpellA, none, kDomainHigh), Level(kSpellB, kClassA, none), true},
        // One spell: the class row first, whatever the GUIDs.
        {Level(kSpellA, kClassB, none), Level(kSpellA, none, kDomainLow), true},
        {Level(kSpellA, none, kDomainLow), Level(kSpellA, kClassB, none), false},
        // Class rows by class, domain rows by domain.
        {Level(kSpellA, kClassA, none), Level(kSpellA, kClassB, none), true},
        {Level(kSpellA, kClassB, none), Level(kSpellA, kClassA, none), false},
        {Level(kSpellA, none, kDomainLow), Level(kSpellA, none, kDomainHigh), true},
        {Level(kSpellA, none, kDomainHigh), Level(kSpellA, none, kDomainLow), false},
        // A row with neither class nor domain is never less than a row of its spell.
        {Level(kSpellA, none, none), Level(kSpellA, kClassA, none), false},
        {Level(kSpellA, none, none), Level(kSpellA, none, kDomainHigh), false},
        {Level(kSpellA, none, none), Level(kSpellA, none, none), false},
        {Level(kSpellA, kClassA, none), Level(kSpellA, none, none), true},
        {Level(kSpellA, none, kDomainLow), Level(kSpellA, none, none), false},
    };
    // The case index is printed on failure so a mismatch can be traced to its row in the table.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].left < cases[i].right, cases[i].less) << "case " << i;

    // The level takes no part: equal spell and class order equal.
    DSpellLevelInfo two;
    // The level-2 class row and a hand-built record with the same spell and class differ only in
    // level (2 against -1), yet neither is less than the other.
    two.SetData(Row(QStringLiteral("SELECT * FROM lvl WHERE Level=2")));
    DSpellLevelInfo other = Level(kSpellA, kClassA, none);
    EXPECT_EQ(other.GetLevel(), -1);
    EXPECT_FALSE(two < other);
    EXPECT_FALSE(other < two);

    // Against an object that is no spell level.
    DInfo plain;
    // Comparing against a plain DInfo yields false rather than an ordering.
    EXPECT_FALSE(two < plain);
}

// One statement runs two queries in turn, and SetData must look up the column positions again for
// each result set it is given.
TEST_F(SpellRecordsTest, SpellLevelColumnsAreFoundAgainInEveryResultSet)
{
    DSpellLevelInfo fresh;
    EXPECT_EQ(fresh.GetLevel(), -1);
    EXPECT_TRUE(fresh.GetSpellId().isNull());
    EXPECT_STREQ(fresh.GetClassInfo()->GetClassName(), "DInfo");

    // The statement is owned by the unique_ptr, and both result sets below come from it.
    std::unique_ptr<odbc::Statement> statement(mConnection->createStatement());
    odbc::ResultSet* all = statement->executeQuery(QStringLiteral("SELECT * FROM lvl WHERE Level=2"));
    ASSERT_TRUE(all->next());
    DSpellLevelInfo classRow;
    classRow.SetData(all);
    EXPECT_EQ(classRow.GetSpellId(), kSpellA);
    EXPECT_EQ(classRow.GetClassId(), kClassA);
    // The all-zero GUID text stored in DomainId reads back as a null QUuid.
    EXPECT_TRUE(classRow.GetDomainId().isNull());
    EXPECT_EQ(classRow.GetLevel(), 2);

    // Another layout on the same statement.
    odbc::ResultSet* joined = statement->executeQuery(
        QStringLiteral("SELECT s.Name, l.Level, l.DomainId, l.ClassId, l.Id FROM spell s JOIN lvl l ON s.Guid = l.Id"
                       " WHERE l.Level=7"));
    ASSERT_TRUE(joined->next());
    DSpellLevelInfo domainRow;
    domainRow.SetData(joined);
    EXPECT_EQ(domainRow.GetSpellId(), kSpellA);
    EXPECT_TRUE(domainRow.GetClassId().isNull());
    EXPECT_EQ(domainRow.GetDomainId(), kDomainHigh);
    EXPECT_EQ(domainRow.GetLevel(), 7);
}

TEST_F(SpellRecordsTest, SchoolAndDisciplineRecords)
{
    // A default school has category 0 and a null id, while a default discipline below has stat
    // type -1.
    DSchoolInfo freshSchool;
    EXPECT_EQ(freshSchool.GetCategory(), 0);
    EXPECT_TRUE(freshSchool.GetSchoolId().isNull());
    DSchoolInfo school;
    school.SetData(Row(QStringLiteral("SELECT * FROM school")));
    EXPECT_EQ(school.GetPrimaryKey(), 4);
    EXPECT_EQ(school.GetSchoolId(), kSchool);
    EXPECT_EQ(school.GetPrimaryKeyGuid(), kSchool);
    EXPECT_EQ(school.GetSchoolName(), QStringLiteral("Conjuration"));
    EXPECT_EQ(school.GetCategory(), 2);
    // Setting the school id also moves the primary key GUID.
    school.SetSchoolId(kSpellB);
    EXPECT_EQ(school.GetPrimaryKeyGuid(), kSpellB);

    DDisciplineInfo freshDiscipline;
    EXPECT_EQ(freshDiscipline.GetStatType(), -1);
    DDisciplineInfo seer;
    seer.SetData(Row(QStringLiteral("SELECT * FROM disc")));
    EXPECT_EQ(seer.GetDisciplineId(), QUuid::fromString(QStringLiteral("{d1000000-0000-4000-8000-000000000001}")));
    EXPECT_EQ(seer.GetPrimaryKeyGuid(), seer.GetDisciplineId());
    // The disc table has no integer Id column, so the discipline's primary key stays at -1.
    EXPECT_EQ(seer.GetPrimaryKey(), -1);
    EXPECT_EQ(seer.GetDisciplineName(), QStringLiteral("Clairsentience"));
    EXPECT_EQ(seer.GetNickname(), QStringLiteral("Seer"));
    // The stored AbilityType of 4 is expected to equal kAbilityWisdom.
    EXPECT_EQ(seer.GetStatType(), kAbilityWisdom);
}

// The archive form is 21 32-bit integers, 84 bytes in all. A default object stores all zeros.
TEST(DSpellsPerDayValues, ArchiveFormIsTwentyOneIntegers)
{
    DSpellsPerDayValues fresh;
    EXPECT_EQ(itemdata::Store([&fresh](FCArchive& archive) { fresh.Serialize(archive); }), QByteArray(84, '\0'));

    QByteArray stored;
    // The stored values run -7, -4, -1 and so on up to 53, so every slot differs and any swapped
    // or skipped slot would fail the final comparison.
    for (int i = 0; i < 21; ++i)
        stored += itemdata::Int32(i * 3 - 7);
    itemdata::Reader reader(stored);
    DSpellsPerDayValues values;
    values.Serialize(reader.archive);
    EXPECT_TRUE(reader.archive.IsOk());
    // AtEnd confirms that reading consumed exactly the 84 bytes, no more and no fewer.
    EXPECT_TRUE(reader.AtEnd());
    DSpellsPerDayValues copy;
    // The copy made by assignment must write back byte-for-byte what was read.
    copy = values;
    EXPECT_EQ(itemdata::Store([&copy](FCArchive& archive) { copy.Serialize(archive); }), stored);
}

// Lookups of the rules database hand out the records filled from their rows.
class SpellLookupTest : public rules::RulesDatabaseTest
{
};

TEST_F(SpellLookupTest, LookupsFillSpellLevelAndSpellsPerRecords)
{
    // The tables add COLLATE NOCASE to the text columns, so GUID text compares without regard to
    // case.
    ASSERT_TRUE(Start(rules::BaseSql() + QStringLiteral(R"SQL(
CREATE TABLE [info Spell Level] (Id TEXT COLLATE NOCASE, ClassId TEXT COLLATE NOCASE, DomainId TEXT COLLATE NOCASE,
 Level INTEGER, SetType TEXT COLLATE NOCASE);
INSERT INTO [info Spell Level] VALUES
 ('{10000000-0000-4000-8000-000000000001}', '{a0000000-0000-4000-8000-000000000001}', '{00000000-0000-0000-0000-000000000000}', 2, ''),
 ('{10000000-0000-4000-8000-000000000001}', '{b0000000-0000-4000-8000-000000000001}', '{00000000-0000-0000-0000-000000000000}', 3, '');
CREATE TABLE [info Spells Per Day] (Id TEXT COLLATE NOCASE, SubId INTEGER, [0] INTEGER, [1] INTEGER, [2] INTEGER,
 [3] INTEGER, [4] INTEGER, [5] INTEGER, [6] INTEGER, [7] INTEGER, [8] INTEGER, [9] INTEGER, LevelNeedingBonus INTEGER);
INSERT INTO [info Spells Per Day] VALUES
 ('{a0000000-0000-4000-8000-000000000001}', 1, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1),
 ('{a0000000-0000-4000-8000-000000000001}', 3, 4, 2, 1, 0, 0, 0, 0, 0, 0, 0, 2);
)SQL")));
    DSpellLevelInfo level;
    // The spell has rows for both classes, and asking for kClassB must pick the level-3 row, not
    // the level-2 row of kClassA.
    ASSERT_TRUE(DDatabase::GetSpellLevelInfoWithClass(kSpellA, kClassB, &level));
    EXPECT_EQ(level.GetClassId(), kClassB);
    EXPECT_EQ(level.GetLevel(), 3);
    DSpellLevelInfo missing;
    // kSpellB has no level rows, so the lookup returns false and leaves the record at its default
    // level of -1.
    EXPECT_FALSE(DDatabase::GetSpellLevelInfoWithClass(kSpellB, kClassB, &missing));
    EXPECT_EQ(missing.GetLevel(), -1);

    DSpellsPerInfo per;
    // The level argument 3 matches the SubId 3 row, whose counts are 4, 2, 1 and whose level
    // needing bonus is 2.
    ASSERT_TRUE(DDatabase::GetSpellsPerDayInfo(kClassA, 3, &per));
    EXPECT_EQ(per.GetLevel(), 3);
    EXPECT_EQ(per.GetSpellsPer(0), 4);
    EXPECT_EQ(per.GetSpellsPer(2), 1);
    EXPECT_EQ(per.GetLevelNeedingBonus(), 2);
    // No row has SubId 2, so the lookup fails even though the class has rows for levels 1 and 3.
    EXPECT_FALSE(DDatabase::GetSpellsPerDayInfo(kClassA, 2, &per));
    // None of the lookups, including the ones that fail, may log a report.
    EXPECT_EQ(mReports.count(), 0);
}

} // namespace

} // namespace spell_records_test
