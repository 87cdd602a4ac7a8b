// Checks the content of the rules database that creating characters and monsters reads: race
// categories, treasure amounts, alignments, class help texts and the bonus-caster-level features.
#include "System/FCGuid.h"
#include "core/records/DRulesGuids.h"
#include "tests/core-schema/StagedRules.h"

#include <QString>

#include <gtest/gtest.h>

namespace creation_content_test {

namespace {

class CreationContent : public StagedRulesTest
{
protected:
    static QString ClassGuid(const char* name)
    {
        return Text(QStringLiteral("SELECT Guid FROM [info Class] WHERE Name = '%1'").arg(QLatin1String(name)));
    }
    // The caster-kind masks of a class level's bonus-caster-level rows, in order.
    static QStringList BonusCaster(const char* className, int level)
    {
        return Texts(QStringLiteral("SELECT Data FROM [info Class Features] WHERE ClassId = '%1' AND Level = %2 "
                                    "AND FeatureId = %3 ORDER BY Data")
                         .arg(ClassGuid(className))
                         .arg(level)
                         .arg(toODBCString(kFeatureBonusCasterLevel)));
    }
};

TEST_F(CreationContent, RaceCategoriesAndTreasureAmountsAreThere)
{
    EXPECT_EQ(Texts(QStringLiteral("SELECT Id || ' ' || Name FROM [types Race Category] ORDER BY Id")),
              QStringList({QStringLiteral("1 Player Races"), QStringLiteral("2 Monsters"), QStringLiteral("3 Monster Races")}));
    // 1 none, 2 once, 3 a part of the coins, 4 a chance of goods or items, then twice and three times.
    EXPECT_EQ(Texts(QStringLiteral("SELECT Id FROM [types Creature Treasure] ORDER BY Id")),
              QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                           QStringLiteral("5"), QStringLiteral("6")}));
}

TEST_F(CreationContent, TheNineAlignmentsComeInTheirSortOrder)
{
    EXPECT_EQ(
        Texts(QStringLiteral("SELECT ShortName FROM [info Alignment] WHERE Id > 0 AND Id <= 20 ORDER BY SortNum")),
        QStringList({QStringLiteral("LG"), QStringLiteral("NG"), QStringLiteral("CG"), QStringLiteral("LN"), QStringLiteral("N"),
                     QStringLiteral("CN"), QStringLiteral("LE"), QStringLiteral("NE"), QStringLiteral("CE")}));
}

TEST_F(CreationContent, EveryClassHasItsHelpLine)
{
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Class] WHERE Guid <> '{00000000-0000-0000-0000-000000000000}' "
                                    "AND (HelpText IS NULL OR HelpText = '')")),
              0);
    EXPECT_EQ(Text(QStringLiteral("SELECT HelpText FROM [info Class] WHERE Name = 'Fighter'")),
              QStringLiteral("Fighter: d10 hit die; 2 + Int skill points per level; good base attack; good saves: Fortitude."));
    EXPECT_EQ(Text(QStringLiteral("SELECT HelpText FROM [info Class] WHERE Name = 'Paladin'")),
              QStringLiteral("Paladin: d10 hit die; 2 + Int skill points per level; good base attack; good saves: Fortitude; "
                             "divine spells (Wisdom); alignment: LG."));
    EXPECT_TRUE(Text(QStringLiteral("SELECT HelpText FROM [info Class] WHERE Name = 'Archmage'"))
                    .endsWith(QStringLiteral("; 5 levels.")));
    // No line breaks: the dialog shows one line.
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Class] WHERE HelpText LIKE '%' || char(10) || '%'")), 0);
}

TEST_F(CreationContent, CasterLevelsOfPrestigeClassesRaiseAnExistingCastingClass)
{
    // Bits of the caster kinds: arcane 1, divine 2, psionic 4; "any spellcasting class" both spell kinds.
    const QStringList arcane = {QStringLiteral("1")};
    EXPECT_EQ(BonusCaster("Archmage", 1), arcane);
    EXPECT_EQ(BonusCaster("Eldritch Knight", 2), arcane);
    EXPECT_TRUE(BonusCaster("Eldritch Knight", 1).isEmpty());
    EXPECT_EQ(BonusCaster("Mystic Theurge", 1), QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(BonusCaster("Arcane Trickster", 10), QStringList({QStringLiteral("3")}));
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Class Features] WHERE FeatureId = %1 AND Data = 4")
                         .arg(toODBCString(kFeatureBonusCasterLevel))),
              45);
    // class_levels.csv names 114 such levels.
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Class Features] WHERE FeatureId = %1")
                         .arg(toODBCString(kFeatureBonusCasterLevel))),
              114);
}

} // namespace

} // namespace creation_content_test
