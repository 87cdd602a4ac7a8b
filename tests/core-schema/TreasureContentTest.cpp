// Checks the treasure and random item tables of the rules database the build stages: every d%
// table covers 1 to 100 once per level, grade and column, every result points at a record that
// exists, the master tables name generation tables that exist, and the row counts follow the
// facts.
#include "core/database/DDatabase.h"
#include "tests/common/FactsTable.h"
#include "core/database/DDatabaseTables.h"
#include "tests/core-schema/StagedRules.h"

namespace treasure_content_test {

namespace {

QString Name(int table) { return DDatabase::GetTableName(table); }

const QString kNull = QStringLiteral("'{00000000-0000-0000-0000-000000000000}'");

// Rows of the facts files the treasure is generated from (database/facts).
qint64 FactsBands(const char* category)
{
    return FactsColumn("treasure_by_level.csv", "category").count(QLatin1String(category));
}
qint64 FactsRows(const char* file) { return FactsColumn(file, "low").size(); }

class StagedTreasure : public StagedRulesTest
{
protected:
    // d% values (1 to 100) that the rows of the table matching the condition hold other than
    // exactly once, per group of the grouping column (one group without one); columns min and max.
    static qint64 CoverFaults(const QString& table, const QString& min = QStringLiteral("Min"),
                              const QString& max = QStringLiteral("Max"), const QString& group = QString(),
                              const QString& condition = QStringLiteral("1"))
    {
        const QString groups = group.isEmpty() ? QStringLiteral("(SELECT 0 AS g)")
                                               : QStringLiteral("(SELECT DISTINCT %1 AS g FROM %2)").arg(group, table);
        const QString same = group.isEmpty() ? QStringLiteral("1") : QStringLiteral("t.%1=groups.g").arg(group);
        return Number(QStringLiteral("WITH RECURSIVE d(v) AS (SELECT 1 UNION ALL SELECT v+1 FROM d WHERE v<100)"
                                     " SELECT COUNT(*) FROM d, %1 AS groups WHERE (SELECT COUNT(*) FROM %2 AS t"
                                     " WHERE %3 AND (%4) AND t.[%5]<=d.v AND t.[%6]>=d.v)<>1")
                          .arg(groups, table, same, condition, min, max));
    }

    // The same for each grade column pair of a graded table that the table has rows for.
    static void ExpectGradesCovered(const QString& table, int grades)
    {
        int found = 0;
        for (const char* prefix : {"Minor", "Med", "Major"}) {
            const QString min = QLatin1String(prefix) + QLatin1String("Min");
            const QString max = QLatin1String(prefix) + QLatin1String("Max");
            if (Number(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2>0").arg(table, min)) == 0)
                continue;
            ++found;
            EXPECT_EQ(CoverFaults(table, min, max), 0) << table.toStdString() << " " << prefix;
            // A row's band lies within 1 to 100, or is 0 0 for a grade it is not in.
            EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NOT ((%2=0 AND %3=0) OR"
                                            " (%2>=1 AND %2<=%3 AND %3<=100))")
                                 .arg(table, min, max)),
                      0)
                << table.toStdString() << " " << prefix;
        }
        EXPECT_EQ(found, grades) << table.toStdString();
    }

    static qint64 Count(const QString& table) { return Number(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)); }
};

TEST_F(StagedTreasure, TreasureByLevelCoversEveryRollOfEveryLevel)
{
    ASSERT_GT(FactsBands("coins"), 0) << "the facts are not in database/facts";
    for (int table : {kTableTable74TreasureCoins, kTableTable74TreasureGoods, kTableTable74TreasureItems}) {
        EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(DISTINCT Level) FROM %1").arg(Name(table))), 20) << table;
        EXPECT_EQ(Number(QStringLiteral("SELECT MIN(Level) FROM %1").arg(Name(table))), 1) << table;
        EXPECT_EQ(CoverFaults(Name(table), QStringLiteral("Min"), QStringLiteral("Max"), QStringLiteral("Level")), 0) << table;
    }
    EXPECT_EQ(Count(Name(kTableTable74TreasureCoins)), FactsBands("coins"));
    EXPECT_EQ(Count(Name(kTableTable74TreasureGoods)), FactsBands("goods"));
    EXPECT_EQ(Count(Name(kTableTable74TreasureItems)), FactsBands("items"));
    EXPECT_EQ(Count(Name(kTableTable74TreasureExtraItems)), FactsColumn("treasure_above_20th.csv", "level").size());
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(DISTINCT Level) FROM %1 WHERE Level BETWEEN 21 AND 30")
                         .arg(Name(kTableTable74TreasureExtraItems))),
              FactsColumn("treasure_above_20th.csv", "level").size());

    // A band with coins has dice, a multiplier and a coin type; a band of nothing has no count.
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CoinCount>0 AND (DieCount<1 OR DieType<1 OR"
                                    " CoinType NOT IN (SELECT Id FROM [info Coin]))")
                         .arg(Name(kTableTable74TreasureCoins))),
              0);
    // Goods are gems (3) or art (4); items mundane (5) or magic of a grade (6 to 8); with dice.
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DieCount>0 AND (DieType<1 OR TreasureType NOT IN"
                                    " (3, 4))")
                         .arg(Name(kTableTable74TreasureGoods))),
              0);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DieCount>0 AND (DieType<1 OR TreasureType NOT"
                                    " BETWEEN 5 AND 8)")
                         .arg(Name(kTableTable74TreasureItems))),
              0);

    // The rows the generator's own queries find, with the book's values.
    std::unique_ptr<odbc::Statement> statement(sConnection->createStatement());
    odbc::ResultSet* row = statement->executeQuery(
        QStringLiteral("SELECT * FROM %1 WHERE (Level=1) AND (Min<=20) AND (Max>=20)").arg(Name(kTableTable74TreasureCoins)));
    ASSERT_TRUE(row->next());
    EXPECT_EQ(row->getInt(QStringLiteral("DieCount")), 1);
    EXPECT_EQ(row->getInt(QStringLiteral("DieType")), 6);
    EXPECT_EQ(row->getInt(QStringLiteral("CoinCount")), 1000);
    EXPECT_EQ(row->getInt(QStringLiteral("CoinType")), 0);
    EXPECT_FALSE(row->next());
    row = statement->executeQuery(
        QStringLiteral("SELECT * FROM %1 WHERE (Level=20) AND (Min<=100) AND (Max>=100)").arg(Name(kTableTable74TreasureItems)));
    ASSERT_TRUE(row->next());
    EXPECT_EQ(row->getInt(QStringLiteral("TreasureType")), 8);
    row = statement->executeQuery(QStringLiteral("SELECT * FROM %1 WHERE (Level=30)").arg(Name(kTableTable74TreasureExtraItems)));
    ASSERT_TRUE(row->next());
    EXPECT_EQ(row->getInt(QStringLiteral("Count")), 42);
}

TEST_F(StagedTreasure, GemsAndArtObjectsHaveGoodsInEveryCategory)
{
    ASSERT_GT(FactsRows("gems.csv"), 0) << "the facts are not in database/facts";
    EXPECT_EQ(Count(Name(kTableTable75Gems)), FactsRows("gems.csv"));
    EXPECT_EQ(Count(Name(kTableTable76ArtObjects)), FactsRows("art_objects.csv"));
    // The gems of goods.csv, less the one priced for a robe.
    EXPECT_EQ(Count(Name(kTableInfoGem)), FactsColumn("goods.csv", "category").count(QStringLiteral("gem")) - 1);
    EXPECT_EQ(Count(Name(kTableInfoArtObjects)),
              FactsTable(FactsFile(QStringLiteral("art_objects.csv"))).Items(QStringLiteral("examples")).size());
    for (const auto& [values, goods] :
         {std::pair{kTableTable75Gems, kTableInfoGem}, std::pair{kTableTable76ArtObjects, kTableInfoArtObjects}}) {
        EXPECT_EQ(CoverFaults(Name(values)), 0) << values;
        // Categories are unique, and each has goods to pick (the count query of the generator).
        EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(DISTINCT Category) FROM %1").arg(Name(values))), Count(Name(values)));
        EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM %1 v WHERE (SELECT COUNT(*) AS GoodCount FROM %2 g"
                                        " WHERE g.Category=v.Category)=0")
                             .arg(Name(values), Name(goods))),
                  0)
            << goods;
        EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Category NOT IN (SELECT Category FROM %2)")
                             .arg(Name(goods), Name(values))),
                  0)
            << goods;
        EXPECT_EQ(
            Number(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DieCount<1 OR DieType<1 OR CoinCount<1").arg(Name(values))), 0);
    }
    EXPECT_EQ(Number(QStringLiteral("SELECT CoinCount FROM %1 WHERE Name='Star Ruby'").arg(Name(kTableInfoGem))), 1000);
}

// Generation tables named by the master tables, in the d% form the generator reads them.
struct Generation
{
    int master;
    const char* table;
    int grades; // graded band columns in use; 0: plain Min and Max
    int rows; // rows shipped
};

// Rows per table against random_magic_items.csv and mundane_items.csv. A result that stands
// for several records shares its band among them and ships a row more for each further record
// that gets values; those extra rows are counted after the "+".
const Generation kGenerations[] = {
    {kTableMasterRandomMagicItemsGeneration, "[Random Magic Item Generation]", 3, 7 + 9 + 9},
    {kTableMasterRandomArmorAndShieldGeneration, "[Random Magic Armor And Shields]", 3, 7 + 11 + 9},
    {kTableMasterRandomArmorGeneration, "[Random Armor Type]", 0, 12},
    {kTableMasterRandomShieldGeneration, "[Random Shield Type]", 0, 6},
    {kTableMasterRandomSpecificArmorGeneration, "[Random Specific Armors]", 3, 3 + 7 + 8},
    {kTableMasterRandomSpecificShieldGeneration, "[Random Specific Shields]", 3, 4 + 7 + 5},
    {kTableMasterRandomWeaponGeneration, "[Random Magic Weapons]", 3, 4 + 6 + 5},
    {kTableMasterRandomWeaponTypeDetermination, "[Random Weapon Type Determination]", 0, 3},
    {kTableMasterRandomSpecificWeaponGeneration, "[Random Specific Weapons]", 3, 8 + 18 + 22},
    // Potions of an alignment, an energy type, or a potion or an oil.
    {kTableMasterRandomPotionGeneration, "[Random Potions and Oils]", 3, 41 + 52 + 49 + 16},
    // Rings of energy resistance of the five energies.
    {kTableMasterRandomRingGeneration, "[Random Rings]", 3, 15 + 20 + 29 + 15},
    {kTableMasterRandomRodGeneration, "[Random Rods]", 2, 17 + 29},
    {kTableMasterRandomStaffGeneration, "[Random Staffs]", 2, 8 + 21},
    {kTableMasterRandomWandGeneration, "[Random Wands]", 3, 36 + 40 + 45},
    {kTableMasterRandomArmorSpecialAbilityGeneration, "[Random Armor Special Abilities]", 3, 10 + 20 + 34},
    {kTableMasterRandomShieldSpecialAbilityGeneration, "[Random Shield Special Abilities]", 3, 8 + 17 + 31},
    {kTableMasterRandomMeleeWeaponSpecialAbilityGeneration, "[Random Melee Weapon Special Abilities]", 3, 15 + 24 + 25},
    {kTableMasterRandomRangedWeaponSpecialAbilityGeneration, "[Random Ranged Weapon Special Abilities]", 3, 10 + 17 + 18},
    // Elemental gems, horns of Valhalla and robes of the archmagi share one d% value each.
    {kTableMasterRandomWondrousMinorItemsGeneration, "[Random Wondrous Minor Items]", 0, 100},
    {kTableMasterRandomWondrousMediumItemsGeneration, "[Random Wondrous Medium Items]", 0, 100},
    {kTableMasterRandomWondrousMajorItemsGeneration, "[Random Wondrous Major Items]", 0, 100},
    {kTableMasterRandomCommonMeleeWeaponsGeneration, "[Random Common Melee Weapons]", 0, 16},
    {kTableMasterRandomUncommonWeaponsGeneration, "[Random Uncommon Weapons]", 0, 38},
    {kTableMasterRandomCommonRangedWeaponGeneration, "[Random Common Ranged Weapons]", 0, 17},
    {kTableMasterRandomWeaponsAmmunitionGeneration, "[Random Ammunition]", 0, 3},
    // The composite bows of every Strength rating are one bow.
    {kTableMasterRandomMightyCompositeShortbowGeneration, "[Random Mighty Composite Shortbows]", 0, 1},
    {kTableMasterRandomMightyCompositeLongbowGeneration, "[Random Mighty Composite Longbows]", 0, 1},
};

TEST_F(StagedTreasure, MasterTablesNameGenerationTablesThatCoverEveryRoll)
{
    // Every master table has rows to choose by weight, and every table they name exists.
    for (int master = kTableMasterRandomMagicItemsGeneration; master <= kTableMasterRandomDivineScrollGeneration; ++master) {
        EXPECT_GT(Number(QStringLiteral("SELECT SUM(Roll) AS MaxRoll FROM %1").arg(Name(master))), 0) << master;
        for (QString table : Texts(QStringLiteral("SELECT TableName FROM %1").arg(Name(master)))) {
            ASSERT_TRUE(table.startsWith(QLatin1Char('[')) && table.endsWith(QLatin1Char(']'))) << table.toStdString();
            table = table.mid(1, table.size() - 2);
            EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name='%1'").arg(table)), 1)
                << table.toStdString();
        }
    }
    for (const Generation& g : kGenerations) {
        const QString table = QLatin1String(g.table);
        EXPECT_EQ(Texts(QStringLiteral("SELECT TableName FROM %1").arg(Name(g.master))), QStringList{table});
        EXPECT_EQ(Count(table), g.rows) << g.table;
        if (g.grades > 0)
            ExpectGradesCovered(table, g.grades);
        else
            EXPECT_EQ(CoverFaults(table), 0) << g.table;
    }
    // Scroll spells by level: every level 0 to 9 covers 1 to 100 on its own. Arcane: 406 bands,
    // divine: 328 (random_magic_items.csv); a spell of each alignment shares its band.
    for (const auto& [master, rows] : {std::pair{kTableMasterRandomArcaneScrollGeneration, 406 + 6},
                                       std::pair{kTableMasterRandomDivineScrollGeneration, 328 + 11}}) {
        const QStringList tables = Texts(QStringLiteral("SELECT TableName FROM %1").arg(Name(master)));
        ASSERT_EQ(tables.size(), 1);
        EXPECT_EQ(Count(tables[0]), rows);
        EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(DISTINCT Level) FROM %1 WHERE Level BETWEEN 0 AND 9").arg(tables[0])), 10);
        EXPECT_EQ(CoverFaults(tables[0], QStringLiteral("Min"), QStringLiteral("Max"), QStringLiteral("Level")), 0);
    }

    // Mundane items: the master picks a part of the book's table by its chance in thousandths,
    // the armour part in two tables that mix the masterwork shields in the book's chances.
    EXPECT_EQ(Number(QStringLiteral("SELECT SUM(Roll) FROM %1").arg(Name(kTableMasterRandomMundaneItemsGeneration))), 1000);
    const QStringList mundane =
        Texts(QStringLiteral("SELECT TableName FROM %1").arg(Name(kTableMasterRandomMundaneItemsGeneration)));
    EXPECT_EQ(mundane.size(), 5);
    for (const QString& table : mundane) {
        EXPECT_EQ(CoverFaults(table), 0) << table.toStdString();
        // Kinds 1 to 4 hold their record in the column of their kind, kind 10 a wondrous item (the
        // everburning torch), kinds 7 to 9 pick a weapon by type; every row finds at least one.
        EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE MundaneType NOT IN (2, 3, 4, 7, 8, 9, 10) OR"
                                        " DieCount<1 OR DieType<1"
                                        " OR (MundaneType=2 AND ArmorId=%2) OR (MundaneType=3 AND ShieldId=%2)"
                                        " OR (MundaneType=4 AND GoodsId=%2) OR (MundaneType=10 AND WondrousId=%2)")
                             .arg(table, kNull)),
                  0)
            << table.toStdString();
        const QStringList sizes = Texts(QStringLiteral("SELECT DISTINCT SizeTable FROM %1 WHERE SizeTable<>''").arg(table));
        for (const QString& size : sizes) {
            EXPECT_EQ(CoverFaults(size), 0);
            EXPECT_EQ(
                Number(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SizeId NOT IN (SELECT ID FROM [info Size])").arg(size)), 0);
        }
    }
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [Random Mundane Alchemical Items] WHERE GoodsId=%1").arg(kNull)), 1);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [Random Mundane Alchemical Items] WHERE MundaneType=10 AND "
                                    "WondrousId=(SELECT Guid FROM [info Wondrous Items] WHERE Name='Everburning Torch')")),
              1);
    // mundane_items.csv: 8 alchemical items; 6 armours, 2 darkwood and 5 masterwork shields; 3
    // weapon types; 20 tools, of which the masterwork artisan's tools and musical instruments
    // share their bands among the kinds of tools the goods list has (5 and 7 of them).
    EXPECT_EQ(Count(QStringLiteral("[Random Mundane Alchemical Items]")), 8);
    EXPECT_EQ(Count(QStringLiteral("[Random Mundane Armor 1]")), 6 + 2 + 5);
    EXPECT_EQ(Count(QStringLiteral("[Random Mundane Armor 2]")), 6 + 2 + 5);
    EXPECT_EQ(Count(QStringLiteral("[Random Mundane Weapons]")), 3);
    EXPECT_EQ(Count(QStringLiteral("[Random Mundane Tools and Gear]")), 20 - 2 + 5 + 7);
}

TEST_F(StagedTreasure, ResultsPointAtRecordsThatExist)
{
    const struct
    {
        const char* table;
        const char* column;
        const char* target;
        int nulls; // rows without a record, counted in the generators' notes
    } refs[] = {
        {"[Random Mundane Alchemical Items]", "GoodsId", "[info Goods]", 1}, // everburning torch
        {"[Random Mundane Alchemical Items]", "WondrousId", "[info Wondrous Items]", 7}, // the goods
        {"[Random Mundane Tools and Gear]", "GoodsId", "[info Goods]", 0},
        {"[Random Mundane Armor 1]", "ArmorId", "[info Armor]", 7},
        {"[Random Mundane Armor 1]", "ShieldId", "[info Shield]", 6},
        {"[Random Mundane Armor 2]", "ArmorId", "[info Armor]", 7},
        {"[Random Mundane Armor 2]", "ShieldId", "[info Shield]", 6},
        {"[Random Common Melee Weapons]", "ItemId", "[info Weapons]", 0},
        {"[Random Uncommon Weapons]", "ItemId", "[info Weapons]", 0},
        {"[Random Common Ranged Weapons]", "ItemId", "[info Weapons]", 1}, // the ammunition row
        {"[Random Ammunition]", "ItemId", "[info Weapons]", 0},
        {"[Random Mighty Composite Shortbows]", "ItemId", "[info Weapons]", 0},
        {"[Random Mighty Composite Longbows]", "ItemId", "[info Weapons]", 0},
        {"[Random Armor Type]", "ItemId", "[info Armor]", 0},
        {"[Random Shield Type]", "ItemId", "[info Shield]", 0},
        {"[Random Specific Armors]", "ItemId", "[info Armor]", 0},
        {"[Random Specific Shields]", "ItemId", "[info Shield]", 0},
        {"[Random Specific Weapons]", "ItemId", "[info Weapons]", 0},
        {"[Random Potions and Oils]", "SpecificId", "[info Potions]", 0},
        {"[Random Rings]", "RingId", "[info Rings]", 0},
        {"[Random Rods]", "ItemId", "[info Rods]", 0},
        {"[Random Staffs]", "ItemId", "[info Staffs]", 0},
        {"[Random Wands]", "SpellId", "[info Spell]", 0},
        {"[Random Wands]", "CasterClass", "[info Class]", 0},
        {"[Random Arcane Spell Scrolls]", "SpellId", "[info Spell]", 0},
        {"[Random Arcane Spell Scrolls]", "CasterClass", "[info Class]", 0},
        {"[Random Divine Spell Scrolls]", "SpellId", "[info Spell]", 0},
        {"[Random Divine Spell Scrolls]", "CasterClass", "[info Class]", 0},
        {"[Random Wondrous Minor Items]", "Id", "[info Wondrous Items]", 0},
        {"[Random Wondrous Medium Items]", "Id", "[info Wondrous Items]", 0},
        {"[Random Wondrous Major Items]", "Id", "[info Wondrous Items]", 0},
        {"[Table RFB186 Designated Foe]", "Id", "[info Class]", 0},
        // 20 wondrous records; the bag of devouring and the crystal hypnosis ball have none.
        {"[Table 8-39 Specific Cursed Items]", "WondrousId", "[info Wondrous Items]", 30 - 20},
        {"[Table 8-39 Specific Cursed Items]", "WeaponId", "[info Weapons]", 30 - 5},
        {"[Table 8-39 Specific Cursed Items]", "ArmorId", "[info Armor]", 30 - 2},
        {"[Table 8-39 Specific Cursed Items]", "ShieldId", "[info Shield]", 30},
        {"[Table 8-39 Specific Cursed Items]", "PotionId", "[info Potions]", 30},
        {"[Table 8-39 Specific Cursed Items]", "RingId", "[info Rings]", 30 - 1},
    };
    for (const auto& r : refs) {
        const QString table = QLatin1String(r.table);
        const QString column = QLatin1String(r.column);
        EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [%2]<>%3 AND [%2] NOT IN (SELECT Guid FROM %4)")
                             .arg(table, column, kNull, QLatin1String(r.target))),
                  0)
            << r.table << " " << r.column;
        EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [%2]=%3").arg(table, column, kNull)), r.nulls)
            << r.table << " " << r.column;
    }
    // Potions are listed potions; a cursed item's kind names the column that holds it.
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [Random Potions and Oils] WHERE PotionType<>2")), 0);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NOT ((ItemType=0 AND WeaponId<>%2) OR"
                                    " (ItemType=1 AND ArmorId<>%2) OR (ItemType=6 AND RingId<>%2) OR (ItemType=11))")
                         .arg(Name(kTableTable839SpecificCursedItems), kNull)),
              0);

    // Special abilities: ids of the abilities tables, or 0 for a row that rolls twice more.
    for (const auto& [table, abilities] :
         {std::pair{"[Random Armor Special Abilities]", kTableTable86And87SpecialAbilities},
          std::pair{"[Random Shield Special Abilities]", kTableTable86And87SpecialAbilities},
          std::pair{"[Random Melee Weapon Special Abilities]", kTableTable815And816SpecialAbilities},
          std::pair{"[Random Ranged Weapon Special Abilities]", kTableTable815And816SpecialAbilities}}) {
        EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NOT ((Type>0 AND Special=0 AND Type IN"
                                        " (SELECT Id FROM %2)) OR (Type=0 AND Special=2))")
                             .arg(QLatin1String(table), Name(abilities))),
                  0)
            << table;
        EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Special=2").arg(QLatin1String(table))), 3) << table;
    }
    // Kinds and bonuses the generator branches on.
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [Random Magic Item Generation] WHERE MagicItemType NOT"
                                    " BETWEEN 1 AND 9")),
              0);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [Random Magic Armor And Shields] WHERE ItemType NOT BETWEEN 1"
                                    " AND 5 OR (ItemType<=2 AND Bonus NOT BETWEEN 1 AND 5)")),
              0);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [Random Magic Weapons] WHERE ItemType NOT BETWEEN 1 AND 3 OR"
                                    " (ItemType=1 AND Bonus NOT BETWEEN 1 AND 5)")),
              0);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [Random Weapon Type Determination] WHERE ItemType NOT IN"
                                    " (7, 8, 9)")),
              0);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [Random Common Ranged Weapons] WHERE PickAmmunition<>0 AND"
                                    " ItemId<>%1")
                         .arg(kNull)),
              0);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [Random Wands] WHERE OvrLevel NOT BETWEEN 0 AND 9 OR"
                                    " OvrCasterLevel<0")),
              0);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE AlignId NOT IN (SELECT Id FROM [types Alignment Flags])")
                         .arg(Name(kTableTableRFB186DesignatedFoe))),
              0);

    // The graded lookup of the generator on the kind of item: minor 47-81 are scrolls.
    EXPECT_EQ(Number(QStringLiteral("SELECT MagicItemType FROM [Random Magic Item Generation] WHERE (MinorMin<=50) AND"
                                    " (MinorMax>=50)")),
              6);
}

TEST_F(StagedTreasure, ScrollIntelligentAndCursedTablesFollowTheFacts)
{
    // random_magic_items.csv: 2 scroll types, 3 spell counts, 14 spell level bands.
    EXPECT_EQ(Count(Name(kTableTable821ScrollTypes)), 2);
    EXPECT_EQ(CoverFaults(Name(kTableTable821ScrollTypes)), 0);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CastType NOT IN (1, 2)").arg(Name(kTableTable821ScrollTypes))),
              0);
    // Spell counts by quality: 1 minor, 2 medium, 3 major.
    EXPECT_EQ(Count(Name(kTableTable822NumberOfSpellsOnAScroll)), 3);
    EXPECT_EQ(
        Number(QStringLiteral("SELECT DieType FROM %1 WHERE (MagicType=3)").arg(Name(kTableTable822NumberOfSpellsOnAScroll))), 6);
    EXPECT_EQ(Count(Name(kTableTable823ScrollSpellLevel)), 4 + 4 + 6);
    ExpectGradesCovered(Name(kTableTable823ScrollSpellLevel), 3);
    EXPECT_EQ(Number(QStringLiteral("SELECT Level FROM %1 WHERE (MajorMin<=100) AND (MajorMax>=100)")
                         .arg(Name(kTableTable823ScrollSpellLevel))),
              9);

    // The 31 designated foes of the facts come to 19 class and alignment pairs: the humanoid
    // subtypes are one humanoid, the elemental outsiders one outsider.
    EXPECT_EQ(Count(Name(kTableTableRFB186DesignatedFoe)), 31 - 9 - 3);
    EXPECT_EQ(CoverFaults(Name(kTableTableRFB186DesignatedFoe)), 0);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM (SELECT Id, AlignId FROM %1 GROUP BY Id, AlignId"
                                    " HAVING COUNT(*)>1)")
                         .arg(Name(kTableTableRFB186DesignatedFoe))),
              0);
    EXPECT_EQ(Count(Name(kTableTypesHumanoid)), 10);

    // intelligent_item_capabilities.csv (8 rows) and intelligent_items.csv (9 alignments, 22
    // lesser and 22 greater powers, 11 purposes, 17 dedicated powers).
    const struct
    {
        int table;
        int rows;
    } intelligent[] = {{kTableTable831Item, 8},
                       {kTableTable832ItemAlignment, 9},
                       {kTableTable833IntelligentItemPrimaryAbilities, 22},
                       {kTableTable834IntelligentItemExtraordinaryPowers, 22},
                       {kTableTable835IntelligentItemPurposes, 11},
                       {kTableTable836IntelligentItemSpecialPurposePowers, 17},
                       {kTableTableRFB231Situation, 20}, // cursed_items.csv: dependent situations
                       {kTableTableRFB232Drawback, 31}, // cursed_items.csv: drawbacks
                       {kTableTable838CursedItemCommonCurses, 7}, // cursed_items.csv: common curses
                       {kTableTable839SpecificCursedItems, 29 + 1}, // the gauntlets of fumbling are two
                       {kTableTextRFB231CursesIntermittent, 1}};
    for (const auto& i : intelligent) {
        EXPECT_EQ(Count(Name(i.table)), i.rows) << i.table;
        EXPECT_EQ(CoverFaults(Name(i.table)), 0) << i.table;
    }
    // Ids the rows give exist in the tables they name.
    const struct
    {
        int table;
        const char* column;
        int target;
    } ids[] = {{kTableTable832ItemAlignment, "AlignmentId", kTableInfoAlignment},
               {kTableTable833IntelligentItemPrimaryAbilities, "Id", kTableTypesIntelligentItemAbilities},
               {kTableTable834IntelligentItemExtraordinaryPowers, "Id", kTableTypesIntelligentItemExtraordinaryPowers},
               {kTableTable835IntelligentItemPurposes, "Id", kTableTypesIntelligentItemPurposes},
               {kTableTable836IntelligentItemSpecialPurposePowers, "Id", kTableTypesIntelligentItemSpecialPurposePowers},
               {kTableTable838CursedItemCommonCurses, "Id", kTableTypesCurses},
               {kTableTextRFB231CursesIntermittent, "Id", kTableTypesCursesIntermittent},
               {kTableTableRFB231Situation, "Id", kTableTypesCursesDependent},
               {kTableTableRFB232Drawback, "Id", kTableTypesCursesDrawback},
               {kTableTableRFB228RandomIntelligentScores, "High", kTableTypesAbilities},
               {kTableTableRFB228RandomIntelligentScores, "Medium", kTableTypesAbilities},
               {kTableTableRFB228RandomIntelligentScores, "Low", kTableTypesAbilities}};
    for (const auto& i : ids)
        EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [%2] NOT IN (SELECT Id FROM %3)")
                             .arg(Name(i.table), QLatin1String(i.column), Name(i.target))),
                  0)
            << i.table << " " << i.column;
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE (Communication1 NOT IN (SELECT Id FROM %2)) OR"
                                    " (Communication2<>0 AND Communication2 NOT IN (SELECT Id FROM %2))")
                         .arg(Name(kTableTable831Item), Name(kTableTypesIntelligentCommunication))),
              0);
    // Every row of the d4 table exists, and names three different mental scores.
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Id BETWEEN 1 AND 4 AND High<>Medium AND High<>Low AND"
                                    " Medium<>Low AND High+Medium+Low=12")
                         .arg(Name(kTableTableRFB228RandomIntelligentScores))),
              4);
    // random_magic_items.csv: rings, rods and wondrous items are intelligent on a d% of 01.
    EXPECT_EQ(Count(Name(kTableTextRFB228ItemRandomlyIntelligent)), 3);
    EXPECT_EQ(Number(QStringLiteral("SELECT SUM(Chance) FROM %1 WHERE SubId=0 AND Id IN (6, 7, 11)")
                         .arg(Name(kTableTextRFB228ItemRandomlyIntelligent))),
              3);
    // The scores of the best row: two at 19, one at 10, fixed by dice of one side.
    std::unique_ptr<odbc::Statement> statement(sConnection->createStatement());
    odbc::ResultSet* row =
        statement->executeQuery(QStringLiteral("SELECT * FROM %1 WHERE (Min<=100) AND (Max>=100)").arg(Name(kTableTable831Item)));
    ASSERT_TRUE(row->next());
    EXPECT_EQ(row->getInt(QStringLiteral("FavoredDieCount")) * row->getInt(QStringLiteral("FavoredDieType")) +
                  row->getInt(QStringLiteral("FavoredDieMod")),
              19);
    EXPECT_EQ(row->getInt(QStringLiteral("NormalDieCount")) * row->getInt(QStringLiteral("NormalDieType")), 10);
    EXPECT_EQ(row->getInt(QStringLiteral("Communication2")), 4);
    EXPECT_TRUE(row->getBoolean(QStringLiteral("CanReadMagic")));
    EXPECT_EQ(row->getInt(QStringLiteral("PrimaryAbilities")), 4);
    EXPECT_EQ(row->getInt(QStringLiteral("Powers")), 3);
    EXPECT_EQ(row->getInt(QStringLiteral("CoinCount")), 15000);
}

} // namespace

} // namespace treasure_content_test
