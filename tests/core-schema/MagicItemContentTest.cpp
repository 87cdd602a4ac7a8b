// Checks the magic items of the rules database the build stages: counts per kind against the
// facts, the rows the program knows by a constant, and records built from them.
#include "core/database/DDatabase.h"
#include "tests/common/FactsTable.h"
#include "tests/common/ReportRecorder.h"
#include "core/records/DRingInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DWeaponInfo.h"
#include "core/records/DWondrousInfo.h"
#include "core/rules/DHandBook.h"
#include "tests/core-schema/StagedRules.h"

#include <QFile>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace magic_item_content_test {

namespace {

// The items of magic_items.csv (database/facts) of those kinds: a name repeated among them is
// one record.
qint64 FactsItems(std::initializer_list<const char*> kinds)
{
    const FactsTable items(FactsFile(QStringLiteral("magic_items.csv")));
    QSet<QString> names;
    for (int row = 0; row < items.RowCount(); ++row)
        for (const char* kind : kinds)
            if (items.Cell(row, QStringLiteral("kind")).trimmed() == QLatin1String(kind))
                names.insert(items.Cell(row, QStringLiteral("name")).trimmed());
    return names.size();
}

// The distinct spells of the wands: a wand's price is its spell's WandCost.
qint64 FactsWandSpells()
{
    const FactsTable items(FactsFile(QStringLiteral("magic_items.csv")));
    QSet<QString> spells;
    for (int row = 0; row < items.RowCount(); ++row)
        if (items.Cell(row, QStringLiteral("kind")).trimmed() == QLatin1String("wand"))
            spells.insert(items.Cell(row, QStringLiteral("spell")).trimmed());
    return spells.size();
}

class StagedMagicItems : public StagedRulesTest
{
};

TEST_F(StagedMagicItems, CountsPerKindMatchTheFacts)
{
    ASSERT_GT(FactsItems({"potion"}), 0) << "the facts are not in database/facts";
    const struct
    {
        const char* query;
        qint64 count;
    } cases[] = {
        {"SELECT COUNT(*) FROM [info Potions]", FactsItems({"potion"})},
        {"SELECT COUNT(*) FROM [info Rings]", FactsItems({"ring", "epic ring", "psionic ring"})},
        {"SELECT COUNT(*) FROM [info Rods]", FactsItems({"rod", "epic rod"})},
        // Staff of Necromancy is both a staff and an epic staff: one record.
        {"SELECT COUNT(*) FROM [info Staffs]", FactsItems({"staff", "epic staff"})},
        // And the two the random wondrous item table names that the facts list as no wondrous
        // item: the talisman of the sphere and the 6 ft. by 9 ft. carpet of flying.
        {"SELECT COUNT(*) FROM [info Wondrous Items]",
         FactsItems({"wondrous", "epic wondrous", "universal item", "psionic wondrous", "cognizance crystal", "psicrown",
                     "psionic tattoo"}) +
             2},
        // Sun Blade is listed twice; Luck Blade is one name at four prices, four weapons.
        {"SELECT COUNT(*) FROM [info Weapons] WHERE IsMagic<>0", FactsItems({"specific weapon", "epic specific weapon"}) + 3},
        {"SELECT COUNT(*) FROM [info Armor] WHERE IsMagic<>0", FactsItems({"specific armor", "epic specific armor"})},
        {"SELECT COUNT(*) FROM [info Shield] WHERE IsMagic<>0", FactsItems({"specific shield", "epic specific shield"})},
        {"SELECT COUNT(*) FROM [Table 8-15 and 8-16 Special Abilities]", FactsItems({"weapon special ability"})},
        {"SELECT COUNT(*) FROM [Table 8-6 and 8-7 Special Abilities]", FactsItems({"armor special ability"})},
        {"SELECT COUNT(*) FROM [info Spell] WHERE WandCost>0", FactsWandSpells()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Number(QString::fromLatin1(c.query)), c.count) << c.query;

    // Every priced item is priced; names are unique within each table.
    for (const char* table : {"[info Potions]", "[info Rings]", "[info Rods]", "[info Staffs]", "[info Wondrous Items]"}) {
        EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CoinCount<=0").arg(QLatin1String(table))), 0) << table;
        EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM (SELECT Name FROM %1 GROUP BY Name HAVING COUNT(*)>1)")
                             .arg(QLatin1String(table))),
                  0)
            << table;
    }
    // Wondrous items are worn in a slot of [types Magic Item Sub] and have a quality of their own.
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Wondrous Items] WHERE SubType NOT IN"
                                    " (SELECT Id FROM [types Magic Item Sub])")),
              0);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Wondrous Items] WHERE QualityType NOT IN"
                                    " (SELECT Id FROM [types Magic Item Quality])")),
              0);
}

TEST_F(StagedMagicItems, ConstantRowsBuildTheirRecords)
{
    ReportRecorder reports;
    FCClassInfo::InitializeClasses();
    ASSERT_TRUE(DDatabase::StartUp(FCString(StagedDatabase()), nullptr));

    FCRef<DItemInfo> built(DHandBook::BuildItemInfo(kItemRing, kRingWizardry[0]));
    ASSERT_NE(built, nullptr);
    auto* ring = dynamic_cast<DRingInfo*>(built.get());
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->GetDescription(true), QStringLiteral("Ring: Ring of Wizardry I"));
    EXPECT_EQ(ring->GetCost(), 20000);
    EXPECT_EQ(ring->GetCostCoinType(), kCoinGold);

    const DWondrousInfo* bracers = DDatabase::GetWondrousInfo(kWondrousBracersOfArcheryLesser);
    ASSERT_NE(bracers, nullptr);
    EXPECT_EQ(bracers->GetItemName(), QStringLiteral("Bracers of Archery, Lesser"));
    EXPECT_EQ(bracers->GetCost(), 5000);
    EXPECT_EQ(bracers->GetMagicSubType(), kMagicSubArms);
    EXPECT_EQ(bracers->GetMagicQuality(), kMagicQualityMinor);
    for (const QUuid* amulet = kWondrousAmuletOfMightyFists; !amulet->isNull(); ++amulet)
        EXPECT_NE(DDatabase::GetWondrousInfo(*amulet), nullptr);

    // The slaying arrows are +1 arrows, priced whole.
    const DWeaponInfo* arrow = DDatabase::GetWeaponInfo(kSpecificWeaponSlayingArrow);
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->GetIsMagic());
    EXPECT_EQ(arrow->GetMagicBonus(), 1);
    EXPECT_EQ(arrow->GetCost(), 2282);
    EXPECT_EQ(arrow->GetMasterWorkType(), 0);
    EXPECT_NE(DDatabase::GetWeaponInfo(kSpecificWeaponSlayingArrowGreater), nullptr);
    EXPECT_EQ(reports.count(), 0);
    EXPECT_NE(DDatabase::GetItemCollection(), nullptr);
    DDatabase::ShutDown();
    EXPECT_EQ(DDatabase::GetItemCollection(), nullptr);
}

} // namespace

} // namespace magic_item_content_test
