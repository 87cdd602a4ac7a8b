// Checks the magic items of the rules database the build stages: counts per kind against the
// facts, the rows the program knows by a constant, and records built from them.
#include "database/DDatabase.h"
#include "ReportRecorder.h"
#include "records/DRingInfo.h"
#include "records/DRulesGuids.h"
#include "records/DWeaponInfo.h"
#include "records/DWondrousInfo.h"
#include "rules/DHandBook.h"
#include "StagedRules.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace magic_item_content_test {

namespace {

// Rows of ../shared/rules-facts/magic_items.csv by kind (the facts are not there when the tests
// run, so their counts stand here). A name repeated within one table is one row.
constexpr int kFactsPotions = 109;            // potion
constexpr int kFactsRings = 61 + 31 + 1;      // ring, epic ring, psionic ring
constexpr int kFactsRods = 36 + 25;           // rod, epic rod
constexpr int kFactsStaffs = 21 + 16 - 1;     // staff, epic staff; Staff of Necromancy is in both
// wondrous, epic wondrous, universal item, psionic wondrous, cognizance crystal, psicrown,
// psionic tattoo
constexpr int kFactsWondrous = 356 + 41 + 76 + 1 + 9 + 10 + 2;
constexpr int kFactsSpecificWeapons = 102 + 13 - 1; // specific and epic specific weapon; Sun Blade twice (the four Luck Blades are its variants)
constexpr int kFactsSpecificArmor = 14 + 15;  // specific armor, epic specific armor
constexpr int kFactsSpecificShields = 8 + 10; // specific shield, epic specific shield
constexpr int kFactsWeaponAbilities = 53;     // weapon special ability
constexpr int kFactsArmorAbilities = 62;      // armor special ability
// wand: the distinct spells of the 83 wands; a wand's price is its spell's WandCost.
constexpr int kFactsWandSpells = 67;

class StagedMagicItems : public StagedRulesTest
{
};

TEST_F(StagedMagicItems, CountsPerKindMatchTheFacts)
{
    const struct
    {
        const char* query;
        int count;
    } cases[] = {
        {"SELECT COUNT(*) FROM [info Potions]", kFactsPotions},
        {"SELECT COUNT(*) FROM [info Rings]", kFactsRings},
        {"SELECT COUNT(*) FROM [info Rods]", kFactsRods},
        {"SELECT COUNT(*) FROM [info Staffs]", kFactsStaffs},
        {"SELECT COUNT(*) FROM [info Wondrous Items]", kFactsWondrous},
        {"SELECT COUNT(*) FROM [info Weapons] WHERE IsMagic<>0", kFactsSpecificWeapons},
        {"SELECT COUNT(*) FROM [info Armor] WHERE IsMagic<>0", kFactsSpecificArmor},
        {"SELECT COUNT(*) FROM [info Shield] WHERE IsMagic<>0", kFactsSpecificShields},
        {"SELECT COUNT(*) FROM [Table 8-15 and 8-16 Special Abilities]", kFactsWeaponAbilities},
        {"SELECT COUNT(*) FROM [Table 8-6 and 8-7 Special Abilities]", kFactsArmorAbilities},
        {"SELECT COUNT(*) FROM [info Spell] WHERE WandCost>0", kFactsWandSpells},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Number(QString::fromLatin1(c.query)), c.count) << c.query;

    // Every priced item is priced; names are unique within each table.
    for (const char* table : {"[info Potions]", "[info Rings]", "[info Rods]", "[info Staffs]", "[info Wondrous Items]"}) {
        EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CoinCount<=0").arg(QLatin1String(table))), 0)
            << table;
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

    DItemInfo* built = DHandBook::BuildItemInfo(kItemRing, kRingWizardry[0]);
    ASSERT_NE(built, nullptr);
    auto* ring = dynamic_cast<DRingInfo*>(built);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->GetDescription(true), QStringLiteral("Ring: Ring of Wizardry I"));
    EXPECT_EQ(ring->GetCost(), 20000);
    EXPECT_EQ(ring->GetCostCoinType(), kCoinGold);
    built->Release();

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
