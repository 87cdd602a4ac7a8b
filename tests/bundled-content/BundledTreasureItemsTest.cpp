// What the treasure generator's magic items come out as on the bundled rules: every band of the
// random wondrous item tables gives the item random_magic_items.csv names (the talisman of the
// sphere and the 6 ft. by 9 ft. carpet of flying too, at the table's prices), and a specific
// cursed item the rules have no record of never leaves an empty item behind.
#include "tests/bundled-content/StagedWorld.h"
#include "tests/common/FactsTable.h"
#include "core/database/DDatabase.h"
#include "core/documents/DTreasureGenerator.h"
#include "System/FCRandom.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/records/DCoinData.h"
#include "core/records/DCurrency.h"
#include "core/records/DItem.h"
#include "core/records/DItemInfo.h"
#include "core/records/DPotionInfo.h"
#include "core/rules/DHandBook.h"

#include <gtest/gtest.h>

#include <memory>

namespace bundled_treasure_items_test {

namespace {

struct Wondrous
{
    QString name;
    qint64 copper = -1;
};

// The wondrous item the band of a random wondrous table that holds the roll names.
Wondrous RolledWondrous(const char* table, int roll)
{
    std::unique_ptr<odbc::PreparedStatement> statement(DDatabase::GetConnection()->prepareStatement(
        QStringLiteral("SELECT w.Name, w.CoinCount, w.CoinType FROM [%1] r INNER JOIN [info Wondrous Items] w "
                       "ON w.Guid = r.Id WHERE r.Min <= ? AND r.Max >= ?")
            .arg(QLatin1String(table))));
    statement->setInt(1, roll);
    statement->setInt(2, roll);
    odbc::ResultSet* row = statement->executeQuery();
    Wondrous found;
    if (row->next()) {
        found.name = row->getString(1);
        found.copper = DCurrency::GetCopperCost(row->getInt(2), DCoinType(row->getInt(3)));
    }
    return found;
}

class BundledTreasureItems : public StagedWorldTest
{
};

struct TableRow
{
    const char* table;
    const char* column;
    int roll;
};

} // namespace

TEST_F(BundledTreasureItems, EveryWondrousBandNamesAnItem)
{
    const FactsTable facts(FactsFile(QStringLiteral("random_magic_items.csv")));
    ASSERT_FALSE(facts.IsEmpty());
    // The two rows whose items the shipped records lacked, with the facts' names and prices.
    for (const TableRow& c :
         {TableRow{"Random Wondrous Medium Items", "medium", 20}, TableRow{"Random Wondrous Major Items", "major", 35}}) {
        QString name;
        double gold = 0;
        for (int row = 0; row < facts.RowCount(); ++row)
            if (facts.Cell(row, QStringLiteral("table")) == QLatin1String("Wondrous Items") &&
                facts.Cell(row, QStringLiteral("column")) == QLatin1String(c.column) &&
                facts.Cell(row, QStringLiteral("low")).toInt() == c.roll) {
                name = facts.Cell(row, QStringLiteral("result"));
                gold = facts.Cell(row, QStringLiteral("price_gp")).toDouble();
            }
        ASSERT_FALSE(name.isEmpty()) << c.table;
        const Wondrous rolled = RolledWondrous(c.table, c.roll);
        EXPECT_EQ(rolled.name.compare(name, Qt::CaseInsensitive), 0) << qPrintable(rolled.name) << " for " << qPrintable(name);
        EXPECT_EQ(rolled.copper, qRound64(gold * 100)) << qPrintable(name);
    }
    // Every band of the three tables, each roll from 1 to 100.
    for (const char* table : {"Random Wondrous Minor Items", "Random Wondrous Medium Items", "Random Wondrous Major Items"})
        for (int roll = 1; roll <= 100; ++roll)
            EXPECT_FALSE(RolledWondrous(table, roll).name.isEmpty()) << table << " " << roll;

    // And so the generator drops none of the items it rolls.
    FC::SeedRandom(19);
    for (int grade : {kTreasureTypeMedium, kTreasureTypeMajor}) {
        int made = 0;
        constexpr int kRolls = 3000;
        for (int i = 0; i < kRolls; ++i) {
            const FCRef<DItem> item(DTreasureGenerator::PickWondrous(grade));
            if (item != nullptr && item->GetItemInfo() != nullptr && !QString(item->GetItemDescription()).isEmpty())
                ++made;
        }
        EXPECT_EQ(made, kRolls) << grade;
    }
}

// A cursed item turned into a specific cursed item the rules hold no record of (the bag of
// devouring, the crystal hypnosis ball) stays the item it was.
TEST_F(BundledTreasureItems, ACursedItemNeverComesOutEmpty)
{
    FC::SeedRandom(23);
    int kept = 0;
    constexpr int kCurses = 3000;
    for (int i = 0; i < kCurses; ++i) {
        const FCRef<DItem> potion(DTreasureGenerator::PickPotion(kTreasureTypeMinor));
        ASSERT_NE(potion, nullptr);
        DTreasureGenerator::GenerateCursedItem(potion.get());
        ASSERT_NE(potion->GetItemInfo(), nullptr) << i;
        EXPECT_FALSE(QString(potion->GetItemDescription()).isEmpty()) << i;
        if (dynamic_cast<DPotionInfo*>(potion->GetItemInfo()) != nullptr)
            ++kept;
    }
    // Most curses are common ones that keep the potion.
    EXPECT_GT(kept, kCurses / 2);
}

} // namespace bundled_treasure_items_test
