/*
 * Tests DDatabase's table-name lookups. GetTableName maps an index to a bracketed table name, or
 * to the empty string for gaps and indexes outside the list. GetItemTypeTableId maps an item kind
 * to a table index, or -1. The names are checked against the CREATE TABLE statements of
 * database/schema.sql under VALTOR_TEST_SOURCE.
 */
#include "core/database/DDatabase.h"
#include "core/records/DRulesTypes.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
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
    // Indexes 43 and 53 are gaps with no name. 268 is the last named index checked, and 269 lies
    // past it.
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
}

// The table names the schema creates, read from database/schema.sql.
QSet<QString> SchemaTables()
{
    // An unreadable schema gives an empty set, which the caller's size check catches.
    QSet<QString> tables;
    QFile schema(qEnvironmentVariable("VALTOR_TEST_SOURCE") + QStringLiteral("/database/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly | QIODevice::Text))
        return tables;
    // Captures the bracketed name at the start of each line that begins "CREATE TABLE".
    static const QRegularExpression create(QStringLiteral(R"(^CREATE TABLE (\[[^\]]+\]))"), QRegularExpression::MultilineOption);
    for (auto match = create.globalMatch(QString::fromUtf8(schema.readAll())); match.hasNext();)
        tables.insert(match.next().captured(1));
    return tables;
}

TEST(TableNamesTest, EveryNameIsATableOfTheSchemaAndNamesOneIndexOnly)
{
    const QSet<QString> schema = SchemaTables();
    // More than 200 tables shows the schema was actually read.
    ASSERT_GT(schema.size(), 200) << "database/schema.sql under VALTOR_TEST_SOURCE was not read";
    QMap<QString, int> seen;
    int named = 0;
    // Empty names are gaps and are skipped. Each name must be in the schema and map from one index
    // only; seen keeps the first index, so a duplicate report names both.
    for (int i = 0; i < DDatabase::kTableCount; ++i) {
        const QString name = DDatabase::GetTableName(i);
        if (name.isEmpty())
            continue;
        ++named;
        EXPECT_TRUE(schema.contains(name)) << i << " " << name.toStdString();
        EXPECT_FALSE(seen.contains(name)) << name.toStdString() << " at " << seen.value(name) << " and " << i;
        seen.insert(name, i);
    }
    EXPECT_GT(named, 200);
    // The same name each call, not a copy that could go stale.
    EXPECT_EQ(&DDatabase::GetTableName(210), &DDatabase::GetTableName(210));
}

TEST(TableNamesTest, ItemTypeTables)
{
    // The records of each item kind, where the kind has a table of its own.
    const std::pair<DItemType, const char*> cases[] = {
        {kItemWeapon, "[info Weapons]"}, {kItemArmor, "[info Armor]"}, {kItemShield, "[info Shield]"},
        {kItemGoods, "[info Goods]"},    {kItemMagic, nullptr},        {kItemPotion, "[info Potions]"},
        {kItemRing, "[info Rings]"},     {kItemRod, "[info Rods]"},    {kItemScroll, nullptr},
        {kItemStaff, "[info Staffs]"},   {kItemWand, nullptr},         {kItemWondrous, "[info Wondrous Items]"},
        {kItemCoins, "[info Coin]"},     {kItemGeneric, nullptr},      {kItemArt, "[info Art Objects]"},
        {kItemGem, "[info Gem]"},        {kItemCustomMagic, nullptr},  {kItemRacial, nullptr},
        {kItemAttack, nullptr},
    };
    for (const auto& [type, name] : cases) {
        SCOPED_TRACE(int(type));
        // A null expected name means the kind has no table of its own, so -1 is expected;
        // otherwise the index must name that table.
        const int table = DDatabase::GetItemTypeTableId(type);
        if (name == nullptr)
            EXPECT_EQ(table, -1);
        else
            EXPECT_EQ(DDatabase::GetTableName(table), QString::fromLatin1(name));
    }
    // Both ends just outside the range of item kinds give -1.
    EXPECT_EQ(DDatabase::GetItemTypeTableId(-1), -1);
    EXPECT_EQ(DDatabase::GetItemTypeTableId(kItemTypeCount), -1);
}

} // namespace

} // namespace table_names_test
