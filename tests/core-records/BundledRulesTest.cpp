// The preloaded maps and the spell, skill, domain and language content of the rules database
// that the build stages, read through the program's own start-up and lookups.
#include "core/database/DDatabase.h"
#include "tests/common/FactsTable.h"
#include "System/FCGuid.h"
#include "tests/common/ReportRecorder.h"
#include "core/records/DAlignmentInfo.h"
#include "core/records/DDamageChangeInfo.h"
#include "core/records/DDomainInfo.h"
#include "core/records/DLanguageInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSchoolInfo.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DSkillInfo.h"
#include "core/records/DSpellInfo.h"
#include "core/records/DSpellLevelInfo.h"
#include "core/database/DSimpleInfo.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace bundled_rules_test {

namespace {

// Domain spells that domains.csv names at levels spell_levels.csv leaves out: the generator adds
// a spell-level row for each.
constexpr int kDomainOnlySpellLevels = 110;

// The rows of a facts file (database/facts).
qint64 FactRows(const char* file) { return FactsColumn(file, "name").size(); }

const QUuid kSkillCraftAlchemy = QUuid::fromString(QStringLiteral("{f9bee6a5-fa93-5003-ac5d-33d176ff7841}"));
const QUuid kSchoolConjuration = QUuid::fromString(QStringLiteral("{9de1538a-7b16-50c1-86d5-e569ed3b73a8}"));
const QUuid kDisciplineClairsentience = QUuid::fromString(QStringLiteral("{87666085-9fab-5756-8e53-490649c9c710}"));

// The staged database, copied so that nothing the program does can change the build's file.
class BundledRulesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sDir = new QTemporaryDir;
        const QString staged =
            QString::fromLocal8Bit(qgetenv("VALTOR_STAGE_DIR")) + QStringLiteral("/Database/rules_v30e.sqlite");
        sPath = sDir->path() + QStringLiteral("/rules.sqlite");
        sCopied = QFile::copy(staged, sPath);
    }
    static void TearDownTestSuite()
    {
        delete sDir;
        sDir = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(sCopied) << "no staged rules database";
        ASSERT_TRUE(DDatabase::StartUp(FCString(sPath), nullptr));
    }
    void TearDown() override
    {
        DDatabase::ShutDown();
        EXPECT_EQ(mReports.count(), 0);
    }

    // The number a query gives as its column Data; -1 when it gives no row.
    static int Count(const QString& sql)
    {
        DSimpleDataInfo count;
        if (!DDatabase::GetInfo(QStringLiteral("SELECT 0 AS Id, (%1) AS Data").arg(sql), &count))
            return -1;
        return count.GetInfoData();
    }

    static QTemporaryDir* sDir;
    static QString sPath;
    static bool sCopied;
    ReportRecorder mReports;
};

QTemporaryDir* BundledRulesTest::sDir = nullptr;
QString BundledRulesTest::sPath;
bool BundledRulesTest::sCopied = false;

TEST_F(BundledRulesTest, PreloadFillsTheAlignmentSizeSkillSchoolAndDamageMaps)
{
    // Nine alignments and six open choices of monster races; nine sizes; eight dice.
    EXPECT_EQ(DDatabase::GetAlignmentInfoMap()->GetSize(), 15);
    EXPECT_EQ(DDatabase::GetSizeInfoMap()->GetSize(), 9);
    EXPECT_EQ(DDatabase::mDamageChangeInfoMap.GetSize(), 8);
    // The "None" skill under the null GUID is not kept.
    EXPECT_EQ(DDatabase::GetSkillInfoMap()->GetSize(),
              Count(QStringLiteral("SELECT COUNT(*) FROM [info Skill] WHERE Guid <> '{00000000-0000-0000-0000-000000000000}'")));
    EXPECT_EQ(DDatabase::GetSchoolInfoMap().GetSize(),
              Count(QStringLiteral(
                  "SELECT COUNT(*) FROM [info Spell Schools] WHERE Guid <> '{00000000-0000-0000-0000-000000000000}'")));

    const auto* neutralGood = DDatabase::GetAlignmentInfo(12);
    ASSERT_NE(neutralGood, nullptr);
    EXPECT_EQ(neutralGood->GetAlignmentShortName(), QStringLiteral("NG"));
    EXPECT_TRUE(neutralGood->GetIsOneOffAlignment(9));
    EXPECT_FALSE(neutralGood->GetIsOneOffAlignment(20));

    const auto* large = DDatabase::GetSizeInfo(5);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->GetSizeName(), QStringLiteral("Large"));
    EXPECT_EQ(large->GetAttackArmorMod(), -1);

    const auto* d8 = DDatabase::GetDamageChangeInfo(8);
    ASSERT_NE(d8, nullptr);
    EXPECT_EQ(d8->GetUpDieData().GetDieCount(), 2);
    EXPECT_EQ(d8->GetUpDieData().GetDieType(), 6);

    const auto* craft = DDatabase::GetSkillInfo(kSkillCraft);
    ASSERT_NE(craft, nullptr);
    EXPECT_EQ(craft->GetSkillName(), QStringLiteral("Craft"));
    EXPECT_TRUE(craft->GetIsMultiType());
    EXPECT_EQ(craft->GetAbilityModId(), 3);

    const auto* universal = DDatabase::GetSchoolInfo(kSchoolUniversal);
    ASSERT_NE(universal, nullptr);
    EXPECT_EQ(universal->GetSchoolName(), QStringLiteral("Universal"));
}

TEST_F(BundledRulesTest, SubSkillDisplayNameJoinsSkillAndSubSkill)
{
    EXPECT_EQ(DDatabase::GetSkillName(kSkillCraftAlchemy), QStringLiteral("Craft (Alchemy)"));
    EXPECT_EQ(DDatabase::GetSkillName(kSkillKnowledge), QStringLiteral("Knowledge"));
}

TEST_F(BundledRulesTest, ContentCountsMatchTheFacts)
{
    const qint64 spells = FactRows("spells.csv");
    const qint64 powers = FactRows("powers.csv");
    const qint64 spellLevels = FactsColumn("spell_levels.csv", "spell").size();
    const qint64 powerLevels = FactsColumn("power_levels.csv", "power").size();
    ASSERT_TRUE(spells > 0 && powers > 0 && spellLevels > 0 && powerLevels > 0) << "the facts are not in database/facts";
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM [info Spell]")), spells + powers);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM [info Spell] s JOIN [info Spell Schools] k"
                                   " ON s.SchoolId = k.Guid JOIN [info Psion Disciplines] p ON k.Name = p.Name")),
              powers);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM [info Spell Level]")),
              spellLevels + kDomainOnlySpellLevels + powerLevels);
    // Every spell-level row names a spell and a class or domain that exist.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM [info Spell Level] l WHERE NOT EXISTS"
                                   " (SELECT 1 FROM [info Spell] s WHERE s.Guid = l.Id)")),
              0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM [info Spell Level] l WHERE NOT EXISTS"
                                   " (SELECT 1 FROM [info Class] c WHERE c.Guid = l.ClassId)")),
              0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM [info Spell Level] l WHERE NOT EXISTS"
                                   " (SELECT 1 FROM [info Domain] d WHERE d.Guid = l.DomainId) AND NOT EXISTS"
                                   " (SELECT 1 FROM [info Psion Disciplines] p WHERE p.Guid = l.DomainId)")),
              0);
    // The "None" domain under the null GUID comes on top.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM [info Domain]")), FactsColumn("domains.csv", "domain").size() + 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM [info Language]")), FactRows("languages.csv"));
    // Speak Language and Literacy are skills the program knows by a constant beyond the facts,
    // and "None" stands under the null GUID.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM [info Skill] WHERE Name NOT IN"
                                   " ('Speak Language', 'Literacy', 'None')")),
              FactRows("skills.csv"));
}

// The classes with bonus feats find theirs: feats.csv marks 50 fighter and 18 wizard bonus feats.
TEST_F(BundledRulesTest, BonusFeatsOfTheClasses)
{
    const auto count = [](const char* className, const char* where) {
        return Count(QStringLiteral("SELECT COUNT(*) FROM [info Class Bonus Feats] b JOIN [info Class] c ON c.Guid = b.ClassId"
                                    " JOIN [info Feat] f ON f.Guid = b.FeatId WHERE c.Name = '%1'%2")
                         .arg(QLatin1String(className), QLatin1String(where)));
    };
    EXPECT_EQ(count("Fighter", ""), 50);
    EXPECT_EQ(count("Eldritch Knight", ""), 50);
    EXPECT_EQ(count("Wizard", ""), 18);
    EXPECT_EQ(count("Fighter", " AND f.Name IN ('Power Attack', 'Weapon Specialization')"), 2);
    EXPECT_EQ(count("Fighter", " AND f.Name IN ('Alertness', 'Empower Spell')"), 0);
    EXPECT_EQ(count("Wizard", " AND f.Name IN ('Empower Spell', 'Scribe Scroll', 'Spell Mastery')"), 3);
    EXPECT_EQ(count("Psion", " AND f.Name IN ('Psionic Meditation', 'Craft Dorje', 'Power Attack', 'Scribe Scroll')"), 2);
    EXPECT_EQ(count("Psychic Warrior", " AND f.Name IN ('Psionic Meditation', 'Power Attack', 'Craft Dorje')"), 2);
    // Every row names a class and a feat that exist.
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) FROM [info Class Bonus Feats] b WHERE NOT EXISTS (SELECT 1 FROM [info Feat] f"
                             " WHERE f.Guid = b.FeatId) OR NOT EXISTS (SELECT 1 FROM [info Class] c WHERE c.Guid = b.ClassId)")),
        0);
}

TEST_F(BundledRulesTest, SpellsCarryTheirSchoolCostsAndLevels)
{
    DSpellInfo acidArrow;
    ASSERT_TRUE(DDatabase::GetInfo(QStringLiteral("SELECT * FROM [info Spell] WHERE Name = 'Acid Arrow'"), &acidArrow));
    EXPECT_EQ(acidArrow.GetSchoolId(), kSchoolConjuration);
    // V, S, M, F; long range; one standard action.
    EXPECT_EQ(acidArrow.GetComponentsId(), 15);
    EXPECT_EQ(acidArrow.GetRangeType(), 5);
    EXPECT_EQ(acidArrow.GetCastingTime(), 1);
    EXPECT_EQ(acidArrow.GetCastingTimeType(), 4);
    EXPECT_EQ(acidArrow.GetWandCost(), 4500);
    EXPECT_EQ(DDatabase::GetSpellSchool(acidArrow.GetSpellGuid()), kSchoolConjuration);

    DSpellLevelInfo wizard;
    ASSERT_TRUE(DDatabase::GetSpellLevelInfoWithClass(acidArrow.GetSpellGuid(), kClassWizard, &wizard));
    EXPECT_EQ(wizard.GetLevel(), 2);
    EXPECT_TRUE(wizard.GetDomainId().isNull());

    // A power of one discipline's list: the class row names the discipline.
    DSpellInfo navigation;
    ASSERT_TRUE(DDatabase::GetInfo(QStringLiteral("SELECT * FROM [info Spell] WHERE Name = 'Anchored Navigation'"), &navigation));
    DSpellLevelInfo seer;
    ASSERT_TRUE(DDatabase::GetSpellLevelInfoWithClass(navigation.GetSpellGuid(), kClassPsion, &seer));
    EXPECT_EQ(seer.GetLevel(), 4);
    EXPECT_EQ(seer.GetDomainId(), kDisciplineClairsentience);

    // The war domain under its constant, with its nine spells.
    DDomainInfo war;
    ASSERT_TRUE(DDatabase::GetInfo(135, kDomainWar, &war));
    EXPECT_EQ(war.GetDomainName(), QStringLiteral("War"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM [info Spell Level] WHERE DomainId = %1").arg(toODBCString(kDomainWar))),
              9);

    DLanguageInfo druidic;
    ASSERT_TRUE(DDatabase::GetInfo(QStringLiteral("SELECT * FROM [info Language] WHERE Name = 'Druidic'"), &druidic));
    EXPECT_TRUE(druidic.GetIsSecret());
    DLanguageInfo common;
    ASSERT_TRUE(DDatabase::GetInfo(16, kLanguageCommon, &common));
    EXPECT_FALSE(common.GetIsSecret());
}

} // namespace

} // namespace bundled_rules_test
