#include "core/database/DDatabase.h"

#include <QMap>
#include <gtest/gtest.h>

namespace table_names_test {

namespace {

TEST(TableNamesTest, NamesByIndex)
{
    struct Case
    {
        int index;
        const char* name;
    };
    const Case cases[] = {
        {0, "[info Coin]"},
        {kTableTable74TreasureCoins, "[Table 7-4 Treasure Coins]"},
        {43, ""},
        {53, ""},
        {kTableTableRFB186DesignatedFoe, "[Table RFB186 Designated Foe]"},
        {kTableTable822NumberOfSpellsOnAScroll, "[Table 8-22 Number of Spells on a Scroll]"},
        {kTableTable64CRBRandomStartingAges, "[Table 6-4 CRB Random Starting Ages]"},
        {kTableTypesSet, "[types Set]"},
        {kTableInfoItemCostByBonus, "[info Item Cost by Bonus]"},
        {kTableCacheCompanion, "[cache Companion]"},
        {268, "[info Metamagic Spell Level]"},
        // Outside the list: the empty name, never a stray read.
        {-1, ""},
        {269, ""},
        {100000, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(DDatabase::GetTableName(c.index), QString::fromLatin1(c.name));
    }
    EXPECT_EQ(kTableInfoCoin, 0);
    EXPECT_EQ(kTableInfoMetamagicSpellLevel, 268);
    EXPECT_EQ(&DDatabase::GetTableName(210), &DDatabase::GetTableName(210));
}

TEST(TableNamesTest, EveryIndexHasItsKind)
{
    int empty = 0;
    QMap<QString, int> kinds;
    for (int i = 0; i < DDatabase::kTableCount; ++i) {
        const QString name = DDatabase::GetTableName(i);
        if (name.isEmpty()) {
            ++empty;
            continue;
        }
        ASSERT_TRUE(name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']'))) << i;
        kinds[name.mid(1).section(QLatin1Char(' '), 0, 0)]++;
    }
    EXPECT_EQ(empty, 40);
    const QMap<QString, int> expected{{"info", 87}, {"types", 80},  {"lookup", 4}, {"Table", 24},
                                      {"Text", 3},  {"Master", 30}, {"cache", 1}};
    EXPECT_EQ(kinds, expected);
}

TEST(TableNamesTest, ItemTypeTables)
{
    const int expected[19] = {111, 112, 113, 114, -1, 66, 68, 70, -1, 77, -1, 80, 0, -1, 41, 39, -1, -1, -1};
    for (int type = 0; type < 19; ++type)
        EXPECT_EQ(DDatabase::GetItemTypeTableId(type), expected[type]) << type;
    EXPECT_EQ(DDatabase::GetItemTypeTableId(-1), -1);
    EXPECT_EQ(DDatabase::GetItemTypeTableId(19), -1);
}

} // namespace

} // namespace table_names_test
