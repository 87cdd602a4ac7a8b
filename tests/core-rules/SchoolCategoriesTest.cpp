// Specialist and prohibited schools of every category outside the revised rules, on schools of
// categories 1 to 3 of their own.
#include "tests/core-records/RulesFixture.h"

#include "core/character/DCharacter.h"
#include "core/database/DDatabase.h"
#include "System/FCObject.h"
#include "core/rules/DHandBook.h"

#include <gtest/gtest.h>

namespace school_categories_test {

namespace {

// A file-local copy of the GUID parser. Like the shared one, bad text yields a null `QUuid`.
QUuid Guid(const char* text) { return QUuid::fromString(QLatin1String(text)); }

// Each constant matches a school row inserted in `SetUp`. The second-to-last digit is the school's
// category and the last digit tells same-category schools apart: 11 and 12 are category 1, 21 and
// 22 are category 2, and 31 is category 3.
const QUuid kMinorA = Guid("{5c000000-0000-4000-8000-000000000011}");
const QUuid kMinorB = Guid("{5c000000-0000-4000-8000-000000000012}");
const QUuid kMiddleA = Guid("{5c000000-0000-4000-8000-000000000021}");
const QUuid kMiddleB = Guid("{5c000000-0000-4000-8000-000000000022}");
const QUuid kMajor = Guid("{5c000000-0000-4000-8000-000000000031}");

class SchoolCategories : public rules::RulesDatabaseTest
{
protected:
    void SetUp() override
    {
        FCClassInfo::InitializeClasses();
        // Two schools each of categories 1 and 2 and one of category 3, so every test can compare
        // schools of equal, lower and higher category.
        ASSERT_TRUE(Start(rules::BaseSql() + QStringLiteral(R"SQL(
INSERT INTO [info Spell Schools] (Id, Guid, Name, Category, SetType) VALUES
 (11, '{5c000000-0000-4000-8000-000000000011}', 'Minor A', 1, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (12, '{5c000000-0000-4000-8000-000000000012}', 'Minor B', 1, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (21, '{5c000000-0000-4000-8000-000000000021}', 'Middle A', 2, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (22, '{5c000000-0000-4000-8000-000000000022}', 'Middle B', 2, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (31, '{5c000000-0000-4000-8000-000000000031}', 'Major', 3, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
)SQL")));
        // A static shared across tests, pinned here and reset in `TearDown` so that every case
        // runs under the same rules setting.
        DDatabase::gameStyle = 0;
    }
    void TearDown() override
    {
        DDatabase::gameStyle = 0;
        RulesDatabaseTest::TearDown();
    }
};

// With one prohibited school, the specialist school's category may not exceed any prohibited
// school's category, and before any prohibited school is chosen every category is open.
TEST_F(SchoolCategories, OneProhibitedSchoolIsAtLeastAsLargeAsTheSpecialistSchool)
{
    DCharacter wizard;
    wizard.SetNumProhibitedSchools(1);
    EXPECT_TRUE(DHandBook::CanChooseSchool(&wizard, kMinorA));
    EXPECT_TRUE(DHandBook::CanChooseSchool(&wizard, kMajor));
    // No specialist school yet: any prohibited school.
    EXPECT_TRUE(DHandBook::CanChooseProhibitedSchool(&wizard, kMinorA));
    // After a prohibited school of category 1 the specialist school is no larger.
    wizard.AddProhibitedSchool(kMinorA);
    // The prohibited school is category 1, so the category 2 school `kMiddleA` is refused, the
    // category 1 school `kMinorB` is allowed, and `kMinorA` is refused because it is already
    // prohibited.
    EXPECT_FALSE(DHandBook::CanChooseSchool(&wizard, kMiddleA));
    EXPECT_TRUE(DHandBook::CanChooseSchool(&wizard, kMinorB));
    EXPECT_FALSE(DHandBook::CanChooseSchool(&wizard, kMinorA));
    // Clears the prohibited list so that the next case is judged only by its own prohibited
    // school.
    wizard.RemoveAllProhibitedSchools();
    wizard.AddProhibitedSchool(kMiddleA);
    // The prohibited school is category 2, so specialist schools of categories 1 and 2 are both
    // allowed.
    EXPECT_TRUE(DHandBook::CanChooseSchool(&wizard, kMinorA));
    EXPECT_TRUE(DHandBook::CanChooseSchool(&wizard, kMiddleB));
    wizard.RemoveAllProhibitedSchools();

    // Specialist school of category 2: a prohibited school must be category 2 or higher, so
    // `kMinorA` (1) is refused while `kMiddleB` (2) and `kMajor` (3) pass.
    DHandBook::SetCharacterSchool(&wizard, kMiddleA);
    EXPECT_FALSE(DHandBook::CanChooseProhibitedSchool(&wizard, kMinorA));
    EXPECT_TRUE(DHandBook::CanChooseProhibitedSchool(&wizard, kMiddleB));
    EXPECT_TRUE(DHandBook::CanChooseProhibitedSchool(&wizard, kMajor));
}

// With two prohibited schools, the specialist school sits one category above them: the category 1
// school `kMinorA` can never be the specialist school, and a category 3 school cannot be
// prohibited before a specialist school is set.
TEST_F(SchoolCategories, TwoProhibitedSchoolsAreOneCategoryBelowTheSpecialistSchool)
{
    DCharacter wizard;
    wizard.SetNumProhibitedSchools(2);
    EXPECT_FALSE(DHandBook::CanChooseSchool(&wizard, kMinorA));
    EXPECT_TRUE(DHandBook::CanChooseSchool(&wizard, kMiddleA));
    EXPECT_TRUE(DHandBook::CanChooseSchool(&wizard, kMajor));
    // No specialist school yet: categories 1 and 2, not 3.
    EXPECT_TRUE(DHandBook::CanChooseProhibitedSchool(&wizard, kMinorA));
    EXPECT_TRUE(DHandBook::CanChooseProhibitedSchool(&wizard, kMiddleA));
    EXPECT_FALSE(DHandBook::CanChooseProhibitedSchool(&wizard, kMajor));
    // After a prohibited school of category 1 only a specialist school of category 2.
    wizard.AddProhibitedSchool(kMinorA);
    // After prohibiting the category 1 school `kMinorA`, only a category 2 specialist fits, so
    // `kMiddleA` passes and `kMajor` is refused.
    EXPECT_TRUE(DHandBook::CanChooseSchool(&wizard, kMiddleA));
    EXPECT_FALSE(DHandBook::CanChooseSchool(&wizard, kMajor));
    wizard.RemoveAllProhibitedSchools();

    // Specialist school of category 3: a prohibited school must be exactly category 2, so
    // `kMiddleA` passes while `kMinorA` (1) and `kMajor` (3) are refused.
    DHandBook::SetCharacterSchool(&wizard, kMajor);
    EXPECT_TRUE(DHandBook::CanChooseProhibitedSchool(&wizard, kMiddleA));
    EXPECT_FALSE(DHandBook::CanChooseProhibitedSchool(&wizard, kMinorA));
    EXPECT_FALSE(DHandBook::CanChooseProhibitedSchool(&wizard, kMajor));

    // Any other number of prohibited schools puts no condition on them.
    wizard.SetNumProhibitedSchools(3);
    EXPECT_TRUE(DHandBook::CanChooseProhibitedSchool(&wizard, kMinorB));
}

} // namespace

} // namespace school_categories_test
