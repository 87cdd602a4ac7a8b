// Intelligent and cursed items: minds with scores, languages, abilities, powers and purpose;
// curses and the specific cursed items that take an item's place.
#include "tests/core-treasure/TreasureFixture.h"

#include "core/character/DChosenLanguage.h"
#include "core/character/DDieRoller.h"
#include "core/documents/DTreasureGenerator.h"
#include "core/records/DCursedData.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DIntelligentData.h"
#include "core/records/DIntelligentPower.h"
#include "core/records/DPotionInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/records/DWondrousInfo.h"

#include <QSet>

namespace intelligent_cursed_test {

using namespace treasure;

namespace {

// An item holding a wondrous record of the fixture, one reference for the caller.
DItem* Wondrous(const QUuid& guid)
{
    FCRef<DWondrousInfo> record(new DWondrousInfo);
    record->SetItemGuid(guid);
    // The item is returned without a reference of its own; every caller here wraps it in an FCRef
    // straight away.
    auto* item = new DItem;
    item->SetItemInfo(record.get());
    return item;
}

// Counts a mind's languages by walking NextLanguageObject until it returns false, so a mind with
// no languages gives 0.
int LanguageCount(DIntelligentData& data)
{
    int count = 0;
    // The cursor starts null so that the first call yields the first language.
    FCObject* language = nullptr;
    while (data.NextLanguageObject(&language))
        ++count;
    return count;
}

// Each mind rolls its favoured dice twice and its normal dice once. The lower favoured roll goes
// to the Medium ability and the higher to the High one, and the normal roll goes to Low.
TEST(IntelligentItems, ScoresGoLowestToLowAndHighestToHigh)
{
    // The recorder must stay at zero at the end, so a run that only passes by reporting a problem
    // still fails.
    ReportRecorder reports;
    // Favoured dice 1d6+11 (12 to 17), normal dice a fixed 9; Int high, Wis medium, Cha low.
    World world(QStringLiteral(R"SQL(
INSERT INTO [Table RFB228 Random Intelligent Scores] ([Id], [High], [Medium], [Low]) VALUES
 (1, 3, 4, 5), (2, 3, 4, 5), (3, 3, 4, 5), (4, 3, 4, 5);
INSERT INTO [Table 8-31 Item] ([Min], [Max], [FavoredDieCount], [FavoredDieType], [FavoredDieMod], [NormalDieCount],
 [NormalDieType], [Communication1], [Communication2], [CanReadLanguages], [CanReadMagic], [CoinCount], [CoinType],
 [PrimaryAbilities], [Powers]) VALUES (1, 100, 1, 6, 11, 9, 1, 1, 4, 1, 0, 1000, 2, 0, 0);
INSERT INTO [Table 8-32 Item Alignment] ([Min], [Max], [AlignmentId]) VALUES (1, 100, 9);
)SQL"));
    // Each favoured roll is 1d6+11, so 12 to 17. The normal roll is nine dice of one side, a fixed
    // 9, which is why Charisma is always exactly 9.
    ASSERT_TRUE(world.ok()) << world.error();
    // Collects each (medium, high) pair so the run can show that both ends of the favoured range
    // turn up together.
    QSet<QPair<int, int>> favoured;
    // One fixed seed makes the hundred draws repeatable, so the pair checked at the end is certain
    // to turn up and is not down to luck.
    FC::SeedRandom(72);
    for (unsigned seed = 1; seed <= 100; ++seed) {
        FCRef<DIntelligentData> mind(DTreasureGenerator::GenerateIntelligentData());
        ASSERT_NE(mind, nullptr);
        const int high = mind->GetAbilityStat(kAbilityIntelligence);
        const int medium = mind->GetAbilityStat(kAbilityWisdom);
        EXPECT_EQ(mind->GetAbilityStat(kAbilityCharisma), 9);
        // Medium never exceeds High because the higher of the two favoured rolls is always the one
        // assigned to High.
        EXPECT_LE(medium, high);
        EXPECT_GE(medium, 12);
        EXPECT_LE(high, 17);
        favoured.insert({medium, high});
        EXPECT_EQ(mind->GetAlignmentId(), 9);
        // Communication1 and Communication2 in the item row (1 and 4) both become communication
        // modes of the mind.
        EXPECT_TRUE(mind->HasCommunication(1));
        EXPECT_TRUE(mind->HasCommunication(4));
        EXPECT_TRUE(mind->GetCanReadLanguages());
        EXPECT_FALSE(mind->GetCanReadMagic());
        // The cost comes from CoinCount in the item row; here that is 1000.
        EXPECT_EQ(mind->GetCost().GetCoinCount(), 1000);
    }
    // A medium of 12 beside a high of 17 means the lowest and highest favoured rolls both
    // appeared, each on its own side.
    EXPECT_TRUE(favoured.contains({12, 17}));
    EXPECT_EQ(reports.count(), 0);
}

// A mind needs both a score row and a row in Table 8-31. Missing either one gives null and not a
// partial mind.
TEST(IntelligentItems, WithoutScoreOrItemRowsThereIsNoMind)
{
    ReportRecorder reports;
    World world;
    ASSERT_TRUE(world.ok()) << world.error();
    // The table starts with no rows at all, so there is no mind.
    EXPECT_EQ(DTreasureGenerator::GenerateIntelligentData(), nullptr);
    ASSERT_TRUE(world.exec(QStringLiteral("INSERT INTO [Table RFB228 Random Intelligent Scores] ([Id], [High], [Medium], "
                                          "[Low]) VALUES (1, 3, 4, 5), (2, 3, 4, 5), (3, 3, 4, 5), (4, 3, 4, 5);")));
    // Score rows alone are still not enough without the item row.
    EXPECT_EQ(DTreasureGenerator::GenerateIntelligentData(), nullptr);
    EXPECT_EQ(reports.count(), 0);
}

// Common is always given and is fixed. Beyond it, each full point of Intelligence modifier adds
// one language: 12 and 13 add one, 14 and 15 add two, and 10, 11 and 7 add none.
TEST(IntelligentItems, IntelligenceGivesCommonAndALanguagePerPointOfModifier)
{
    ReportRecorder reports;
    World world;
    ASSERT_TRUE(world.ok()) << world.error();
    const struct
    {
        int intelligence;
        // The expected count includes Common.
        int languages;
    } cases[] = {{10, 1},
                 {11, 1},
                 {12, 2},
                 {13, 2},
                 {14, 3},
                 {15, 3},
                 {7, 1},
                 // Five draws from three languages besides Common: drawing what it speaks
                 // again stops at the cap.
                 {20, 4}};
    // Intelligence 20 would allow five extra languages, but the fixture holds only three besides
    // Common, so 1 + 3 = 4.
    for (const auto& c : cases) {
        // A fresh mind for each case keeps languages from one case out of the next case's count.
        DIntelligentData mind;
        mind.SetAbilityStat(kAbilityIntelligence, c.intelligence);
        DTreasureGenerator::GenerateIntelligentLanguages(&mind);
        EXPECT_EQ(LanguageCount(mind), c.languages) << c.intelligence;
        const DChosenLanguage* common = mind.GetLanguagePointer(kLanguageCommon);
        ASSERT_NE(common, nullptr) << c.intelligence;
        // The fixed flag on Common is checked even when it is the only language.
        EXPECT_TRUE(common->HasLanguageFlag(DChosenLanguage::kFlagFixed));
    }
    EXPECT_EQ(reports.count(), 0);
}

// The second argument is the number of primary-ability draws and the third the number of power
// draws. The Special column of a drawn row changes how many further draws follow, or whether a
// purpose is set.
TEST(IntelligentItems, AbilitiesAndPowersFollowTheSpecialColumn)
{
    ReportRecorder reports;
    World world(QStringLiteral(R"SQL(
INSERT INTO [types Intelligent Item Extraordinary Powers] ([Id], [Name], [Frequency], [Data]) VALUES
 (5, 'Detect', 1, 2), (6, 'Fly', 2, 1), (7, 'Heal', 1, 3);
INSERT INTO [Table 8-35 Intelligent Item Purposes] ([Min], [Max], [Id]) VALUES (1, 100, 2);
INSERT INTO [Table 8-36 Intelligent Item Special Purpose Powers] ([Min], [Max], [Id]) VALUES (1, 100, 3);
)SQL"));
    ASSERT_TRUE(world.ok()) << world.error();
    // Empties both tables before refilling them with the given row lists, so each phase below sees
    // only its own rows.
    const auto tables = [&world](const char* abilities, const char* powers) {
        return world.exec(
            QStringLiteral(
                "DELETE FROM [Table 8-33 Intelligent Item Primary Abilities];\n"
                "DELETE FROM [Table 8-34 Intelligent Item Extraordinary Powers];\n"
                "INSERT INTO [Table 8-33 Intelligent Item Primary Abilities] ([Min], [Max], [Id], [Special]) VALUES %1;\n"
                "INSERT INTO [Table 8-34 Intelligent Item Extraordinary Powers] ([Min], [Max], [Id], [Special]) VALUES %2;\n")
                .arg(QLatin1String(abilities), QLatin1String(powers)));
    };

    // A primary ability row with special 3 gives a power more, even without an ability.
    ASSERT_TRUE(tables("(1, 100, 0, 3)", "(1, 100, 5, 0)"));
    DIntelligentData extra;
    // One ability draw lands on Id 0, which gives no ability, but its Special of 3 still adds one
    // power draw, which lands on Detect.
    DTreasureGenerator::GenerateIntelligentAbilitiesAndPowers(&extra, 1, 0);
    EXPECT_EQ(extra.GetAbilityArray().GetSize(), 0);
    ASSERT_NE(extra.GetPower(5), nullptr);
    EXPECT_EQ(extra.GetPower(5)->GetCount(), 1);

    // A power drawn twice is held once, counted twice, with both numbers added.
    DIntelligentData twice;
    // Two power draws, both Detect: the two Data values of 2 are added, so Data is 4 and the count
    // is 2.
    DTreasureGenerator::GenerateIntelligentAbilitiesAndPowers(&twice, 0, 2);
    EXPECT_EQ(twice.GetPowerArray().GetSize(), 1);
    EXPECT_EQ(twice.GetPower(5)->GetCount(), 2);
    EXPECT_EQ(twice.GetPower(5)->GetData(), 4);
    // No row with Special 4 was drawn, so the purpose stays at -1.
    EXPECT_EQ(twice.GetPurposeId(), -1);

    // A power of frequency 2 is drawn again; with nothing else to draw it ends at the cap.
    // The same ability drawn again is drawn anew as well.
    ASSERT_TRUE(tables("(1, 100, 8, 0)", "(1, 100, 6, 0)"));
    DIntelligentData once;
    // Three draws of each kind: every ability draw lands on Id 8 and so repeats, leaving one
    // ability. Fly has frequency 2, and with no other row the power draws end with a count of 1.
    DTreasureGenerator::GenerateIntelligentAbilitiesAndPowers(&once, 3, 3);
    EXPECT_EQ(once.GetAbilityArray().GetSize(), 1);
    ASSERT_NE(once.GetPower(6), nullptr);
    EXPECT_EQ(once.GetPower(6)->GetCount(), 1);

    // A row with special 4 marks a purpose and does not use up its draw: every mind ends
    // with one plain power drawn, and has a purpose when it drew the marking row.
    ASSERT_TRUE(tables("(1, 100, 0, 0)", "(1, 50, 5, 4), (51, 100, 7, 0)"));
    // Half of the power rows (1 to 50) are Detect with Special 4, which sets the purpose from
    // Table 8-35 (Id 2) and adds a purpose power from Table 8-36. The other half is Heal.
    int purposes = 0;
    // With the seed fixed, the number of marked minds in the forty is the same on every run.
    FC::SeedRandom(179);
    for (unsigned seed = 1; seed <= 40; ++seed) {
        DIntelligentData mind;
        DTreasureGenerator::GenerateIntelligentAbilitiesAndPowers(&mind, 0, 1);
        ASSERT_NE(mind.GetPower(7), nullptr);
        // The marking row does not use up the single draw, so every mind still ends with Heal
        // exactly once.
        EXPECT_EQ(mind.GetPower(7)->GetCount(), 1);
        const bool marked = mind.GetPower(5) != nullptr;
        EXPECT_EQ(mind.GetPurposeId(), marked ? 2 : -1);
        EXPECT_EQ(mind.GetPurposePowerArray().GetSize(), marked ? 1 : 0);
        purposes += marked ? 1 : 0;
    }
    // Roughly half of forty draws should hit the marking row; the band from 6 to 34 leaves wide
    // room for chance.
    EXPECT_GT(purposes, 5);
    EXPECT_LT(purposes, 35);

    // "Roll twice" rows add two draws.
    ASSERT_TRUE(tables("(1, 100, 0, 2)", "(1, 100, 7, 2)"));
    DIntelligentData many;
    DTreasureGenerator::GenerateIntelligentAbilitiesAndPowers(&many, 1, 1);
    // Each row is Special 2, and every draw adds two more before the cap, so Heal is counted more
    // than once.
    EXPECT_GT(many.GetPower(7)->GetCount(), 1);
    EXPECT_EQ(reports.count(), 0);
}

// Curse 3 takes its subtype from the intermittent table (Id 2) and its description from the
// dependent type that the situation table picks. Curse 5 takes its description from the drawback
// type. Curses 1 and 6 get neither.
TEST(CursedItems, ACurseGivesTheItemItsDescription)
{
    ReportRecorder reports;
    World world(QStringLiteral(R"SQL(
INSERT INTO [Text RFB231 Curses Intermittent] ([Min], [Max], [Id]) VALUES (1, 100, 2);
INSERT INTO [Table RFB231 Situation] ([Min], [Max], [Id]) VALUES (1, 100, 6);
INSERT INTO [types Curses Dependent] ([Id], [Name]) VALUES (6, 'By the full moon');
INSERT INTO [Table RFB232 Drawback] ([Min], [Max], [Id]) VALUES (1, 100, 4);
INSERT INTO [types Curses Drawback] ([Id], [Name]) VALUES (4, 'The owner smells of fish');
)SQL"));
    ASSERT_TRUE(world.ok()) << world.error();
    const struct
    {
        int curse;
        int subType;
        const char* description;
    } cases[] = {{3, 2, "By the full moon"}, {5, -1, "The owner smells of fish"}, {1, -1, ""}, {6, -1, ""}};
    for (const auto& c : cases) {
        // The common-curses table holds a single row covering 1 to 100, so every roll gives this
        // case's curse.
        ASSERT_TRUE(world.exec(
            QStringLiteral("DELETE FROM [Table 8-38 Cursed Item Common Curses];\n"
                           "INSERT INTO [Table 8-38 Cursed Item Common Curses] ([Min], [Max], [Id]) VALUES (1, 100, %1);")
                .arg(c.curse)));
        // A fresh bag for each case, so a curse from the previous case cannot carry over.
        FCRef<DItem> item(Wondrous(kBagOfHolding));
        DTreasureGenerator::GenerateCursedItem(item.get());
        // The wondrous record is a magic-item record, and the curse is stored on it.
        const auto* record = dynamic_cast<DMagicItemInfo*>(item->GetItemInfo());
        ASSERT_NE(record, nullptr);
        const DCursedData* curse = record->GetCursedData();
        ASSERT_NE(curse, nullptr) << c.curse;
        EXPECT_EQ(curse->GetCurseType(), c.curse);
        EXPECT_EQ(curse->GetCurseSubType(), c.subType);
        EXPECT_EQ(curse->GetCurseDescription(), QLatin1String(c.description));
    }
    EXPECT_EQ(reports.count(), 0);
}

// Curse 7 sends the item to the specific cursed-items table. ItemType picks the column whose guid
// becomes the new item: 0 weapon, 1 armour, 2 shield, 5 potion, 6 ring, 11 wondrous.
TEST(CursedItems, ASpecificCursedItemTakesTheItemsPlace)
{
    ReportRecorder reports;
    World world(QStringLiteral("INSERT INTO [Table 8-38 Cursed Item Common Curses] ([Min], [Max], [Id]) VALUES (1, 100, 7);"));
    ASSERT_TRUE(world.ok()) << world.error();
    // Every column that does not match the case's kind gets the null guid.
    const QString none = Sql(QUuid());
    const struct
    {
        int kind;
        QUuid guid;
        DItemType type;
        const char* cost;
        int count = 1;
    } cases[] = {
        {5, kPotionVigor, kItemPotion, "300 gp"},
        {6, kRingClimbing, kItemRing, "2500 gp"},
        {11, kDustOfSneezing, kItemWondrous, "2400 gp"},
        // The weapon's own price; the wrapper is a specific item without abilities.
        {0, kLongsword, kItemCustomMagic, "15 gp"},
        {1, kMithralShirt, kItemCustomMagic, "1100 gp"},
        // A kind the table does not know, and a record that is missing, leave the item as it was
        // (three bags of holding at 2,500 gp) rather than an empty one.
        {3, kRope, kItemWondrous, "2500 gp", 3},
        {11, kRope, kItemWondrous, "2500 gp", 3},
    };
    for (const auto& c : cases) {
        const QString id = Sql(c.guid);
        ASSERT_TRUE(world.exec(
            QStringLiteral(
                "DELETE FROM [Table 8-39 Specific Cursed Items];\n"
                "INSERT INTO [Table 8-39 Specific Cursed Items] ([Min], [Max], [ItemType], [WeaponId], "
                "[ArmorId], [ShieldId], [PotionId], [RingId], [WondrousId]) VALUES (1, 100, %1, %2, %3, %4, %5, %6, %7);")
                .arg(c.kind)
                .arg(c.kind == 0 ? id : none, c.kind == 1 ? id : none, c.kind == 2 ? id : none, c.kind == 5 ? id : none,
                     c.kind == 6 ? id : none, c.kind == 11 ? id : none)));
        FCRef<DItem> item(Wondrous(kBagOfHolding));
        // A count of 3 and a price of 2500 gp make it visible whether the item was replaced (count
        // 1, new price) or left alone.
        item->SetCount(3);
        item->AddMarketCost(2500, kCoinGold);
        // Raising the special-ability counter first shows that the cursed-item step leaves it at
        // 0, whether or not the item is replaced.
        DTreasureGenerator::AdjustSpecialAbilityCount(4);
        DTreasureGenerator::GenerateCursedItem(item.get());
        EXPECT_EQ(item->GetItemType(), c.type) << c.kind;
        EXPECT_EQ(item->GetCount(), c.count) << c.kind;
        // The counter is 0 even in the cases where the item stays as it was.
        EXPECT_EQ(DTreasureGenerator::GetSpecialAbilityCount(), 0) << c.kind;
        DCurrency cost;
        item->GetMarketCost(cost);
        EXPECT_EQ(DHandBook::BuildCoinString(cost), QLatin1String(c.cost)) << c.kind;
        // Neither a replacement nor a kept item carries curse data: curse 7 only swaps the item.
        if (const auto* record = dynamic_cast<DMagicItemInfo*>(item->GetItemInfo())) {
            EXPECT_EQ(record->GetCursedData(), nullptr) << c.kind;
            // Weapon and armour replacements are custom records flagged specific, with no
            // abilities and major quality. The longsword keeps its mundane 15 gp.
            if (const auto* custom = dynamic_cast<const DCustomMagicItemInfo*>(record)) {
                EXPECT_TRUE(custom->HasItemFlag(DCustomMagicItemInfo::kFlagSpecific));
                EXPECT_EQ(custom->GetSpecialAbilityArray().GetSize(), 0);
                EXPECT_EQ(custom->GetMagicQuality(), kMagicQualityMajor);
            }
        }
        if (const auto* potion = dynamic_cast<const DPotionInfo*>(item->GetItemInfo())) {
            EXPECT_EQ(potion->GetTargetPotion(), kPotionVigor);
        }
    }
    EXPECT_EQ(reports.count(), 0);
}

// The chance check hits when a d100 roll is at most the chance. A chance of 0 never hits, and 100
// always does.
TEST(CursedItems, AChanceIsHitWhenTheRollIsAtMostIt)
{
    ReportRecorder reports;
    World world;
    ASSERT_TRUE(world.ok()) << world.error();
    // Writes both chance tables, with rows for Ids 11 and 0, so that the bag and the sword each
    // find their row.
    const auto chances = [&world](int intelligent, int cursed) {
        return world.exec(
            QStringLiteral(
                "DELETE FROM [Text RFB228 Item Randomly Intelligent];\n"
                "DELETE FROM [Text RFB231 Item Randomly Cursed];\n"
                "INSERT INTO [Text RFB228 Item Randomly Intelligent] ([Id], [SubId], [Chance]) VALUES (11, 0, %1), (0, 0, %1);\n"
                "INSERT INTO [Text RFB231 Item Randomly Cursed] ([Id], [Chance]) VALUES (11, %2), (0, %2);\n")
                .arg(intelligent)
                .arg(cursed));
    };
    FCRef<DItem> bag(Wondrous(kBagOfHolding));
    // A magic sword counts as its base weapon, a melee one.
    FCRef<DItem> sword(new DItem);
    // The custom record is built on a longsword, so the chance lookup goes through its base
    // weapon.
    const FCRef<DCustomMagicItemInfo> custom(DTreasureGenerator::CreateCustomMagicItem(
        DDatabase::GetWeaponInfo(kLongsword), DPickItemValues(), kTreasureTypeMinor, kMagicCustomWeapon, 1));
    sword->SetItemInfo(custom.get());
    for (DItem* item : {bag.get(), sword.get()}) {
        for (int chance : {0, 100}) {
            ASSERT_TRUE(chances(chance, chance));
            // Thirty calls from one seeded stream: at 0 none may hit, and at 100 all must.
            FC::SeedRandom(318);
            for (int roll = 1; roll <= 30; ++roll) {
                EXPECT_EQ(DTreasureGenerator::ShouldItemBeIntelligent(item), chance == 100);
                EXPECT_EQ(DTreasureGenerator::ShouldItemBeCursed(item), chance == 100);
            }
        }
        // The percentile roll each seed gives, then a chance of exactly that roll (hit) and of
        // one less (missed), for either question.
        for (unsigned seed = 1; seed <= 30; ++seed) {
            // Reseeding before the roll and again before each call makes the generator's own d100
            // equal the captured roll.
            FC::SeedRandom(seed);
            const int roll = DDieRoller::RollDie(100);
            // For example, a roll of 37 makes a chance of 37 a hit and 36 a miss. A roll of 1
            // gives a chance of 0, which agrees with the never-hit case above.
            for (int chance : {roll, roll - 1}) {
                SCOPED_TRACE(QStringLiteral("seed %1, roll %2, chance %3").arg(seed).arg(roll).arg(chance).toStdString());
                // The other question's chance is set to 0, so only the question being asked is
                // live.
                ASSERT_TRUE(chances(chance, 0));
                FC::SeedRandom(seed);
                EXPECT_EQ(DTreasureGenerator::ShouldItemBeIntelligent(item), chance == roll);
                ASSERT_TRUE(chances(0, chance));
                FC::SeedRandom(seed);
                EXPECT_EQ(DTreasureGenerator::ShouldItemBeCursed(item), chance == roll);
            }
        }
    }
    // An item with no record gets neither mind nor curse, and a null item has a chance of 0 for
    // both.
    FCRef<DItem> empty(new DItem);
    EXPECT_FALSE(DTreasureGenerator::ShouldItemBeIntelligent(empty.get()));
    EXPECT_FALSE(DTreasureGenerator::ShouldItemBeCursed(empty.get()));
    EXPECT_EQ(DTreasureGenerator::GetChanceOfIntelligence(nullptr), 0);
    EXPECT_EQ(DTreasureGenerator::GetChanceOfCursed(nullptr), 0);
    EXPECT_EQ(reports.count(), 0);
}

// The one minor row makes a wondrous item. Both chances are 100, and a specific cursed item of
// kind 3 is one the table cannot build.
TEST(CursedItems, AMagicItemIsMadeIntelligentOrElseMayBeCursed)
{
    ReportRecorder reports;
    World world(QStringLiteral(R"SQL(
INSERT INTO [Random Magic Item Generation] ([MinorMin], [MinorMax], [MagicItemType]) VALUES (1, 100, 9);
INSERT INTO [Random Wondrous Minor Items] ([Min], [Max], [Id]) VALUES (1, 100, '{aa000000-0000-4000-8000-000000000001}');
INSERT INTO [Text RFB228 Item Randomly Intelligent] ([Id], [SubId], [Chance]) VALUES (11, 0, 100);
INSERT INTO [Text RFB231 Item Randomly Cursed] ([Id], [Chance]) VALUES (11, 100);
INSERT INTO [Table 8-38 Cursed Item Common Curses] ([Min], [Max], [Id]) VALUES (1, 100, 7);
INSERT INTO [Table 8-39 Specific Cursed Items] ([Min], [Max], [ItemType]) VALUES (1, 100, 3);
INSERT INTO [Table RFB228 Random Intelligent Scores] ([Id], [High], [Medium], [Low]) VALUES
 (1, 3, 4, 5), (2, 3, 4, 5), (3, 3, 4, 5), (4, 3, 4, 5);
)SQL"));
    ASSERT_TRUE(world.ok()) << world.error();
    // Intelligent only with an item row; without one the item is neither intelligent nor cursed.
    DTreasure plain;
    // The intelligence roll hits, but with no Table 8-31 row no mind is made. The item is then not
    // cursed either.
    DTreasureGenerator::PickMagicItem(&plain, kTreasureTypeMinor);
    ASSERT_EQ(plain.GetItemArray().GetSize(), 1);
    const auto* record = dynamic_cast<DMagicItemInfo*>(plain.GetItemArray().GetAt(0)->GetItemInfo());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetIntelligentData(), nullptr);
    EXPECT_EQ(record->GetCursedData(), nullptr);

    // Twelve favoured dice of one side give exactly 12, and ten normal dice give 10. The high
    // score goes to Intelligence, as in the scores test.
    ASSERT_TRUE(world.exec(QStringLiteral("INSERT INTO [Table 8-31 Item] ([Min], [Max], [FavoredDieCount], [FavoredDieType], "
                                          "[NormalDieCount], [NormalDieType]) VALUES (1, 100, 12, 1, 10, 1);")));
    DTreasure minded;
    DTreasureGenerator::PickMagicItem(&minded, kTreasureTypeMinor);
    ASSERT_EQ(minded.GetItemArray().GetSize(), 1);
    record = dynamic_cast<DMagicItemInfo*>(minded.GetItemArray().GetAt(0)->GetItemInfo());
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->GetIntelligentData(), nullptr);
    EXPECT_EQ(record->GetIntelligentData()->GetAbilityStat(kAbilityIntelligence), 12);
    // An item that gained a mind is not cursed as well, even with a cursed chance of 100.
    EXPECT_EQ(record->GetCursedData(), nullptr);

    // Not intelligent, cursed by a kind the specific table does not know: the item stays as it was,
    // never an empty one.
    ASSERT_TRUE(world.exec(QStringLiteral("DELETE FROM [Text RFB228 Item Randomly Intelligent];")));
    DTreasure cursed;
    DTreasureGenerator::PickMagicItem(&cursed, kTreasureTypeMinor);
    ASSERT_EQ(cursed.GetItemArray().GetSize(), 1);
    record = dynamic_cast<DMagicItemInfo*>(cursed.GetItemArray().GetAt(0)->GetItemInfo());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetCursedData(), nullptr);
    EXPECT_EQ(reports.count(), 0);
}

} // namespace

} // namespace intelligent_cursed_test
