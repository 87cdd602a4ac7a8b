/*
 * Tests DSkillInfo as filled from rows of a skill table, and DSubSkillInfo as found through
 * DDatabase. The SQL handed to RecordRowsTest creates the skill table that Row queries, and
 * RulesDatabaseTest's Start loads the rules data for the sub-skill lookup. The skill tests check
 * that five boolean columns fold into one flag word, that columns are located by name in every
 * result set, and that reading a second row replaces the first row's state.
 */
#include "tests/core-records/RecordRows.h"
#include "tests/core-records/RulesFixture.h"
#include "core/records/DSkillInfo.h"
#include "core/records/DSubSkillInfo.h"

namespace skill_records_test {

namespace {

// Guid values of the Tumble and Craft rows. kSet is the SetType that both rows share.
const QUuid kTumble = QUuid::fromString(QStringLiteral("{bbbbbbbb-0000-4000-8000-0000000000a1}"));
const QUuid kCraft = QUuid::fromString(QStringLiteral("{bbbbbbbb-0000-4000-8000-0000000000a2}"));
const QUuid kSet = QUuid::fromString(QStringLiteral("{dd525952-4cd0-40f7-8a23-922ae7f297cb}"));

class SkillRecordsTest : public RecordRowsTest
{
protected:
    // Tumble sets Untrain and ACPen and has 5 penalty pounds. Craft sets IsMulti, NPACPen and
    // Exclusive and has an empty ShortName.
    SkillRecordsTest()
        : RecordRowsTest(QStringLiteral(R"SQL(
CREATE TABLE skill (ID INTEGER, Guid TEXT, NAME TEXT, ShortName TEXT, IsMulti INTEGER, StatId INTEGER,
 Untrain INTEGER, ACPen INTEGER, NPACPen INTEGER, Exclusive INTEGER, PenaltyPounds INTEGER, SetType TEXT);
INSERT INTO skill VALUES
 (37, '{bbbbbbbb-0000-4000-8000-0000000000a1}', 'Tumble', 'Tmb', 0, 1, 1, 1, 0, 0, 5, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (8, '{bbbbbbbb-0000-4000-8000-0000000000a2}', 'Craft', '', 1, 3, 0, 0, 1, 1, 0, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
)SQL"))
    {
    }
};

TEST_F(SkillRecordsTest, FreshSkillHasNoKeyAbilityOrFlags)
{
    DSkillInfo skill;
    EXPECT_EQ(skill.GetPrimaryKey(), -1);
    EXPECT_TRUE(skill.GetPrimaryKeyGuid().isNull());
    // With no row read, the ability id is -1, not 0.
    EXPECT_EQ(skill.GetAbilityModId(), -1);
    EXPECT_EQ(skill.GetPenaltyPounds(), 0);
    // HasSkillInfoFlag is true when any bit of the mask is set. An all-ones mask reading false
    // therefore means the flag word is empty.
    EXPECT_FALSE(skill.HasSkillInfoFlag(0xFFFFFFFFu));
    EXPECT_TRUE(skill.GetSkillShortName().isEmpty());
    EXPECT_TRUE(skill.GetSetType().isNull());
}

TEST_F(SkillRecordsTest, FlagsComeFromTheFiveBooleanColumns)
{
    DSkillInfo tumble;
    tumble.SetData(Row(QStringLiteral("SELECT * FROM skill WHERE ID=37")));
    EXPECT_EQ(tumble.GetPrimaryKey(), 37);
    EXPECT_EQ(tumble.GetPrimaryKeyGuid(), kTumble);
    EXPECT_EQ(tumble.GetSkillGuid(), kTumble);
    EXPECT_EQ(tumble.GetSkillName(), QStringLiteral("Tumble"));
    // No column fills the short name: the name stands in for it.
    EXPECT_EQ(tumble.GetSkillShortName(), QStringLiteral("Tumble"));
    // The ability id comes from the StatId column.
    EXPECT_EQ(tumble.GetAbilityModId(), 1);
    EXPECT_EQ(tumble.GetPenaltyPounds(), 5);
    EXPECT_EQ(tumble.GetSetType(), kSet);
    // Untrain and ACPen: bits 2 and 4.
    EXPECT_TRUE(tumble.GetUseUntrained());
    EXPECT_TRUE(tumble.GetDoesACPenaltyApply());
    EXPECT_FALSE(tumble.GetIsMultiType());
    EXPECT_FALSE(tumble.GetDoesNonProfACPenaltyApply());
    EXPECT_FALSE(tumble.GetIsExclusive());
    // 9 is IsMulti and NPACPen (1 | 8), and neither is set on Tumble. 12 is ACPen and NPACPen (4 |
    // 8), and it is true because ACPen alone matches.
    EXPECT_FALSE(tumble.HasSkillInfoFlag(9));
    EXPECT_TRUE(tumble.HasSkillInfoFlag(12));

    DSkillInfo craft;
    craft.SetData(Row(QStringLiteral("SELECT * FROM skill WHERE ID=8")));
    EXPECT_TRUE(craft.GetIsMultiType());
    EXPECT_FALSE(craft.GetUseUntrained());
    EXPECT_FALSE(craft.GetDoesACPenaltyApply());
    EXPECT_TRUE(craft.GetDoesNonProfACPenaltyApply());
    EXPECT_TRUE(craft.GetIsExclusive());
    // From Craft's columns, the bits are IsMulti 1, NPACPen 8 and Exclusive 16; Untrain 2 and
    // ACPen 4 are clear.
    EXPECT_TRUE(craft.HasSkillInfoFlag(1 | 8 | 16));
    EXPECT_FALSE(craft.HasSkillInfoFlag(2 | 4));

    // The skill GUID is the record's GUID key, so setting it changes GetPrimaryKeyGuid too. A null
    // QUuid clears the set type.
    craft.SetSkillGuid(kTumble);
    craft.SetSetType(QUuid());
    EXPECT_EQ(craft.GetPrimaryKeyGuid(), kTumble);
    EXPECT_TRUE(craft.GetSetType().isNull());
}

TEST_F(SkillRecordsTest, ColumnsAreFoundAgainInEveryResultSet)
{
    // The column positions of the first result set must not be used for another layout,
    // nor for another query run on the same statement.
    std::unique_ptr<odbc::Statement> statement(mConnection->createStatement());
    // A loader that kept the column positions of this result set would read the wrong columns from
    // the reversed one below.
    odbc::ResultSet* all = statement->executeQuery(QStringLiteral("SELECT * FROM skill WHERE ID=37"));
    ASSERT_TRUE(all->next());
    DSkillInfo first;
    first.SetData(all);

    const QString reversed = QStringLiteral("SELECT SetType, PenaltyPounds, Exclusive, NPACPen, ACPen, Untrain, StatId,"
                                            " IsMulti, NAME, Guid, ID FROM skill WHERE ID=8");
    // Same statement, same columns, reverse order. Every value below matching shows that columns
    // are looked up by name for this result set.
    odbc::ResultSet* other = statement->executeQuery(reversed);
    ASSERT_TRUE(other->next());
    DSkillInfo craft;
    craft.SetData(other);
    EXPECT_EQ(craft.GetPrimaryKey(), 8);
    EXPECT_EQ(craft.GetSkillGuid(), kCraft);
    EXPECT_EQ(craft.GetSkillName(), QStringLiteral("Craft"));
    EXPECT_EQ(craft.GetAbilityModId(), 3);
    EXPECT_EQ(craft.GetPenaltyPounds(), 0);
    EXPECT_TRUE(craft.HasSkillInfoFlag(1 | 8 | 16));
    EXPECT_FALSE(craft.HasSkillInfoFlag(2 | 4));

    // Back to the first layout, on a statement of its own.
    DSkillInfo tumble;
    // Row uses the fixture's statement, not the one created above.
    tumble.SetData(Row(QStringLiteral("SELECT * FROM skill WHERE ID=37")));
    EXPECT_EQ(tumble.GetSkillName(), QStringLiteral("Tumble"));
    EXPECT_EQ(tumble.GetPenaltyPounds(), 5);

    // A result set without one of the columns fails instead of reading another column.
    DSkillInfo partial;
    // Only ID, Guid and NAME are selected, so the first missing column raises SQLException.
    EXPECT_THROW(partial.SetData(Row(QStringLiteral("SELECT ID, Guid, NAME FROM skill WHERE ID=37"))), odbc::SQLException);
}

TEST_F(SkillRecordsTest, RecordFilledAgainTakesTheNewRowsFlagsOnly)
{
    DSkillInfo skill;
    skill.SetData(Row(QStringLiteral("SELECT * FROM skill WHERE ID=8")));
    // Craft's IsMulti and Exclusive bits are gone after reading Tumble, so SetData replaces the
    // flag word rather than adding to it.
    skill.SetData(Row(QStringLiteral("SELECT * FROM skill WHERE ID=37")));
    EXPECT_EQ(skill.GetSkillName(), QStringLiteral("Tumble"));
    EXPECT_FALSE(skill.GetIsMultiType());
    EXPECT_FALSE(skill.GetIsExclusive());
    EXPECT_TRUE(skill.GetUseUntrained());
}

class SubSkillLookupTest : public rules::RulesDatabaseTest
{
};

TEST_F(SubSkillLookupTest, SubSkillIsFoundBySkillAndSubSkill)
{
    // Start loads the base rules data, and the test stops if that fails.
    ASSERT_TRUE(Start(rules::BaseSql()));
    DSubSkillInfo fresh;
    EXPECT_EQ(fresh.GetPrimaryKey(), -1);
    EXPECT_TRUE(fresh.GetPrimaryKeyGuid().isNull());
    // A sub-skill record reports DInfo's class name, unlike the simple records, which each report
    // their own.
    EXPECT_STREQ(fresh.GetClassInfo()->GetClassName(), "DInfo");

    DSubSkillInfo rope;
    // The lookup uses the skill GUID and the sub-skill GUID. It fills the record but leaves its
    // integer and GUID keys unset.
    ASSERT_TRUE(DDatabase::GetInfo(11, rules::kSkillClimb, rules::kSubSkillRope, &rope));
    EXPECT_EQ(rope.GetSkillGuid(), rules::kSkillClimb);
    EXPECT_EQ(rope.GetSubSkillGuid(), rules::kSubSkillRope);
    EXPECT_EQ(rope.GetSubSkillName(), QStringLiteral("Rope"));
    // No column fills the help text.
    EXPECT_TRUE(rope.GetHelpText().isEmpty());
    EXPECT_EQ(rope.GetPrimaryKey(), -1);
    EXPECT_TRUE(rope.GetPrimaryKeyGuid().isNull());

    DSubSkillInfo none;
    // This pair finds no row, so GetInfo returns false and the record's name stays empty.
    EXPECT_FALSE(DDatabase::GetInfo(11, rules::kSkillHidden, rules::kSubSkillRope, &none));
    EXPECT_TRUE(none.GetSubSkillName().isEmpty());

    // The display name joins skill and sub-skill.
    EXPECT_EQ(DDatabase::GetSkillName(rules::kSubSkillRope), QStringLiteral("Climb (Rope)"));
    // None of the lookups, the failed one included, adds an entry to mReports.
    EXPECT_EQ(mReports.count(), 0);
}

} // namespace

} // namespace skill_records_test
