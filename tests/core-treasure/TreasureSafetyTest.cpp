// What the generator guards against: table names from rows, loops that could roll forever,
// random rows drawn outside what was counted, broken tables, and the bundled database.
#include "tests/core-treasure/TreasureFixture.h"

#include "core/documents/DTreasureGenerator.h"
#include "core/odbc/Odbc.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DMagicSpecialAbility.h"
#include "core/records/DWeaponInfo.h"

#include <QSet>

namespace treasure_safety_test {

using namespace treasure;

namespace {

TEST(TreasureSafety, OnlyDuplicateAbilitiesStillEnd)
{
    ReportRecorder reports;
    World world(QStringLiteral(R"SQL(
INSERT INTO [Table 8-15 and 8-16 Special Abilities] ([Id], [Name], [Bonus]) VALUES (1, 'Keen', 1);
INSERT INTO [Random Melee Weapon Special Abilities] ([MinorMin], [MinorMax], [Type], [Special]) VALUES (1, 100, 1, 0);
INSERT INTO [Random Magic Armor And Shields] ([MinorMin], [MinorMax], [ItemType], [Bonus]) VALUES (1, 100, 5, 0);
INSERT INTO [Random Magic Weapons] ([MinorMin], [MinorMax], [ItemType], [Bonus]) VALUES (1, 100, 3, 0);
)SQL"));
    ASSERT_TRUE(world.ok()) << world.error();
    // The ability counter is static state, so it is reset first and then set to ask for five
    // abilities. A value left by an earlier test cannot add to the request.
    DTreasureGenerator::ResetSpecialAbilityCount();
    DTreasureGenerator::AdjustSpecialAbilityCount(5);
    // The world has one ability, 'Keen', and every minor melee row draws Type 1. Each roll after
    // the first gives a duplicate. The sword must still come back, holding just that one ability,
    // so the duplicate rolls end instead of repeating forever.
    const FCRef<DCustomMagicItemInfo> sword(DTreasureGenerator::CreateCustomMagicItem(
        DDatabase::GetWeaponInfo(kLongsword), DPickItemValues(), kTreasureTypeMinor, kMagicCustomWeapon, 1));
    EXPECT_EQ(sword->GetSpecialAbilityArray().GetSize(), 1);
    // Tables whose every row says "an ability more, roll again" give no item.
    EXPECT_EQ(DTreasureGenerator::PickMagicArmorOrShield(kTreasureTypeMinor), nullptr);
    EXPECT_EQ(DTreasureGenerator::PickMagicWeapon(kTreasureTypeMinor), nullptr);
    // Running out of distinct abilities, or of item rows, is not reported as an error.
    EXPECT_EQ(reports.count(), 0);
}

// Rows 1..30 carry Type 0 and Special 2, so they name no ability. Rows 31..100 each name their own
// ability. Each draw starts from a request of one ability. In at least one of 40 draws, a roll
// landing in 1..30 must lead to two or more abilities instead of being lost.
TEST(TreasureSafety, ARowWithoutAnAbilityGrantsItsTwoRolls)
{
    ReportRecorder reports;
    QString sql =
        QStringLiteral("INSERT INTO [Random Melee Weapon Special Abilities] ([MinorMin], [MinorMax], [Type], [Special]) "
                       "VALUES (1, 30, 0, 2);\n");
    // Each id from 31 to 100 gets its own ability and a one-value row whose Type equals that id.
    // Two different rolls in that range therefore never give the same ability.
    for (int id = 31; id <= 100; ++id)
        sql += QStringLiteral(
                   "INSERT INTO [Table 8-15 and 8-16 Special Abilities] ([Id], [Name], [Bonus]) VALUES (%1, 'A%1', 0);\n"
                   "INSERT INTO [Random Melee Weapon Special Abilities] ([MinorMin], [MinorMax], [Type]) VALUES (%1, %1, %1);\n")
                   .arg(id);
    World world(sql);
    ASSERT_TRUE(world.ok()) << world.error();
    int most = 0;
    // Seeding once before the loop makes all 40 draws repeatable. The loop variable only counts;
    // it is never passed to the generator.
    FC::SeedRandom(68);
    for (unsigned seed = 1; seed <= 40; ++seed) {
        DTreasureGenerator::ResetSpecialAbilityCount();
        DTreasureGenerator::AdjustSpecialAbilityCount(1);
        const FCRef<DCustomMagicItemInfo> sword(DTreasureGenerator::CreateCustomMagicItem(
            DDatabase::GetWeaponInfo(kLongsword), DPickItemValues(), kTreasureTypeMinor, kMagicCustomWeapon, 1));
        // Only the largest count matters, so one draw that hits the 1..30 row is enough to pass.
        most = qMax(most, sword->GetSpecialAbilityArray().GetSize());
    }
    EXPECT_GE(most, 2);
    EXPECT_EQ(reports.count(), 0);
}

// Every mundane master row names a table that does not exist. Every magic master row names a real
// table followed by another statement. Level 1's item row leads to the mundane master table and
// level 2's to the magic one, as the expected messages show.
TEST(TreasureSafety, TableNamesFromRowsMustNameATableOfTheDatabase)
{
    ReportRecorder reports;
    World world(QStringLiteral(R"SQL(
UPDATE [Master Random Mundane Items Generation] SET [TableName] = '[No Such Table]';
UPDATE [Master Random Magic Items Generation] SET [TableName] = '[Random Armor Size]; DELETE FROM [info Gem]; --';
INSERT INTO [Table 7-4 Treasure Items] ([Level], [Min], [Max], [DieCount], [DieType], [TreasureType]) VALUES
 (1, 1, 100, 3, 1, 5), (2, 1, 100, 3, 1, 6);
INSERT INTO [Random Armor Type] ([Min], [Max], [ItemId]) VALUES (1, 100, '{a1000000-0000-4000-8000-000000000001}');
)SQL"));
    ASSERT_TRUE(world.ok()) << world.error();
    DTreasure hoard;
    DTreasureGenerator::GenerateTreasure(&hoard, 1, 1);
    EXPECT_EQ(hoard.GetItemArray().GetSize(), 0);
    // One message for the whole generation, naming the table.
    ASSERT_EQ(reports.count(), 1);
    EXPECT_EQ(reports.messages.at(0).text, QStringLiteral("Couldn't find table:\n[No Such Table]"));

    // The same hoard is reused for level 2. It still holds no item, because the extended name is
    // refused rather than run.
    DTreasureGenerator::GenerateTreasure(&hoard, 2, 1);
    EXPECT_EQ(hoard.GetItemArray().GetSize(), 0);
    ASSERT_EQ(reports.count(), 2);
    // The refused name is reported in full, with the appended statement.
    EXPECT_TRUE(reports.messages.at(1).text.endsWith(QStringLiteral("DELETE FROM [info Gem]; --")));
    // Both a name with an extra closing bracket and a bare name without brackets give -1.
    EXPECT_EQ(DTreasureGenerator::PickRandomSize(FCString("[info Gem]]")), -1);
    EXPECT_EQ(DTreasureGenerator::PickRandomSize(FCString("info Gem")), -1);

    // Nothing ran: the gems are all there.
    QUuid gem;
    // The loop stops at the first non-null GUID, trying at most five times. Finding a gem shows
    // the appended DELETE never ran.
    for (unsigned seed = 1; seed <= 5 && gem.isNull(); ++seed)
        gem = DTreasureGenerator::PickGoodFromCategory(&hoard, kTableInfoGem, 1);
    EXPECT_FALSE(gem.isNull());
    // The real size table, spelled in lower case, is refused here too.
    EXPECT_EQ(DTreasureGenerator::PickRandomSize(FCString("[random armor size]")), -1);
    // The size and gem calls after the second generation add exactly two more messages.
    EXPECT_EQ(reports.count(), 4);
}

// Rows whose SetType names a set that is not loaded must never be picked, even though they come
// first in the table. Sixty draws must give exactly Dwarf and Elf, and exactly the four language
// GUIDs listed.
TEST(TreasureSafety, RandomRowsComeFromTheLoadedSetsOnly)
{
    ReportRecorder reports;
    {
        // The rows of the set that is not loaded come first in the table.
        World world(QStringLiteral(R"SQL(
INSERT INTO [types Humanoid] ([Id], [Name], [SetType]) VALUES
 (1, 'Hidden One', '{eeeeeeee-0000-4000-8000-000000000001}'), (2, 'Hidden Two', '{eeeeeeee-0000-4000-8000-000000000001}'),
 (3, 'Dwarf', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'), (4, 'Elf', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
INSERT INTO [info Language] ([ID], [Guid], [Name], [SetType]) VALUES
 (9, '{ad000000-0000-4000-8000-000000000009}', 'Hidden Tongue', '{eeeeeeee-0000-4000-8000-000000000001}');
)SQL"));
        ASSERT_TRUE(world.ok()) << world.error();
        QSet<QString> humanoids;
        QSet<QUuid> languages;
        FC::SeedRandom(130);
        for (unsigned seed = 1; seed <= 60; ++seed) {
            FCString name;
            const int id = DTreasureGenerator::PickRandomHumanoid(name);
            // Joining the id and the name checks that the returned id and the name written into
            // the out-parameter belong to the same row.
            humanoids.insert(QStringLiteral("%1 %2").arg(id).arg(name));
            languages.insert(DDatabase::PickRandomGuidFromTable(kTableInfoLanguage));
        }
        EXPECT_EQ(humanoids, QSet<QString>({QStringLiteral("3 Dwarf"), QStringLiteral("4 Elf")}));
        EXPECT_EQ(languages, QSet<QUuid>({kLanguageCommon, kElven, kDwarven, kDraconic}));
    }
    EXPECT_EQ(reports.count(), 0);

    // With no rows at all, PickRandomHumanoid returns -1 and leaves its out-parameter untouched.
    World empty;
    FCString name(QStringLiteral("unchanged"));
    EXPECT_EQ(DTreasureGenerator::PickRandomHumanoid(name), -1);
    EXPECT_EQ(name, QStringLiteral("unchanged"));
}

// The goods table is dropped, so its query fails. The tools row points SizeTable at a dropped
// table. The coin row must still give 9 gold. The item row rolls 4d1, which always comes to 4, so
// four ropes are made.
TEST(TreasureSafety, ABrokenTableIsReportedOnceAndTheRestIsMade)
{
    ReportRecorder reports;
    World world(QStringLiteral(R"SQL(
INSERT INTO [Table 7-4 Treasure Coins] ([Level], [Min], [Max], [DieCount], [DieType], [CoinCount], [CoinType]) VALUES
 (1, 1, 100, 1, 1, 9, 2);
INSERT INTO [Table 7-4 Treasure Items] ([Level], [Min], [Max], [DieCount], [DieType], [TreasureType]) VALUES (1, 1, 100, 4, 1, 5);
INSERT INTO [Random Mundane Tools and Gear] ([Min], [Max], [MundaneType], [DieCount], [DieType], [GoodsId]) VALUES
 (1, 100, 4, 1, 1, '{a3000000-0000-4000-8000-000000000001}');
DROP TABLE [Table 7-4 Treasure Goods];
DROP TABLE [Random Armor Size];
UPDATE [Random Mundane Tools and Gear] SET [SizeTable] = '[Random Armor Size]';
)SQL"));
    ASSERT_TRUE(world.ok()) << world.error();
    DTreasure hoard;
    DTreasureGenerator::GenerateTreasure(&hoard, 1, 1);
    EXPECT_EQ(hoard.GetCurrencyAmount(kCoinGold), 9);
    // The rope has no size table any more: the missing table is named once for all four.
    EXPECT_EQ(Describe(hoard), QStringList(4, QStringLiteral("Rope x1 (1 gp)")));
    // Only two messages come: the failed goods query, and the missing size table named once though
    // all four ropes look it up.
    ASSERT_EQ(reports.count(), 2);
    EXPECT_EQ(reports.messages.at(0).title, QStringLiteral("Query failed"));
    EXPECT_EQ(reports.messages.at(1).text, QStringLiteral("Couldn't find table:\n[Random Armor Size]"));
    // A new generation tells again.
    DTreasureGenerator::GenerateGoods(&hoard, 1, 1);
    EXPECT_EQ(reports.count(), 3);
}

// Runs the staged bundled database from VALTOR_STAGE_DIR through 12 hoards at each level from 1 to
// 30, 360 hoards in all. Every item needs item info, a description, a count of at least 1 and a
// non-negative market cost. No level may report anything.
TEST(TreasureSafety, TheBundledDatabaseGivesTreasureForEveryLevelWithoutMessages)
{
    ReportRecorder reports;
    const QString staged = QString::fromLocal8Bit(qgetenv("VALTOR_STAGE_DIR")) + QStringLiteral("/Database/rules_v30e.sqlite");
    ASSERT_TRUE(QFile::exists(staged)) << staged.toStdString();
    FCClassInfo::InitializeClasses();
    ASSERT_TRUE(DDatabase::StartUp(FCString(staged), nullptr));
    int items = 0;
    int magic = 0;
    int copper = 0;
    for (int level = 1; level <= 30; ++level) {
        // Seeding with the level number makes each level's twelve hoards repeatable on their own,
        // whatever earlier levels drew.
        FC::SeedRandom(unsigned(level));
        for (unsigned seed = 1; seed <= 12; ++seed) {
            DTreasure hoard;
            DTreasureGenerator::GenerateTreasure(&hoard, level, 1);
            DCurrency value;
            hoard.GetTotalCost(value);
            // This counts hoards with any value above zero, not coins. More than 250 of the 360
            // must qualify.
            copper += value.GetCopperCost() > 0 ? 1 : 0;
            const DItemCollection::ItemArray& array = hoard.GetItemArray();
            for (int i = 0; i < array.GetSize(); ++i) {
                const DItem* item = array.GetAt(i);
                ASSERT_NE(item->GetItemInfo(), nullptr) << level;
                EXPECT_FALSE(item->GetItemDescription().isEmpty()) << level;
                EXPECT_GE(item->GetCount(), 1) << level;
                DCurrency cost;
                item->GetMarketCost(cost);
                EXPECT_GE(cost.GetCopperCost(), 0) << item->GetItemDescription().toStdString();
                ++items;
                magic += item->GetIsMagicItem() ? 1 : 0;
            }
        }
        // Checking after each level names the first level that reported, together with the text of
        // its first message.
        ASSERT_EQ(reports.count(), 0) << "level " << level << ": "
                                      << (reports.count() ? reports.messages.at(0).text.toStdString() : std::string());
    }
    EXPECT_GT(items, 200);
    EXPECT_GT(magic, 100);
    EXPECT_GT(copper, 250);
    DDatabase::ShutDown();
}

} // namespace

} // namespace treasure_safety_test
