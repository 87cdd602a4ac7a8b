/*
 * Builds the rules databases the treasure-generator tests run against. BaseSql returns one insert
 * script with the rows every test shares: sets, coins, sizes, masterwork costs, a few records of
 * each item kind, spells, classes and languages, plus one master row for every generation table in
 * kMasters. World appends a test's own rows to that script and hands the result to
 * TestRulesDatabase. The GUID constants repeat the GUIDs written in the script, so tests can
 * compare picked items against them. Describe and Coins turn a generated DTreasure into plain text
 * for assertions.
 */
#pragma once

#include "System/FCObject.h"
#include "System/FCRandom.h"
#include "tests/common/ReportRecorder.h"
#include "tests/common/TestWorld.h"
#include "core/database/DDatabase.h"
#include "core/documents/DTreasure.h"
#include "core/records/DCurrency.h"
#include "core/records/DItem.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHandBook.h"

#include <QFile>
#include <QStringList>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable failures for texts and lists of texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// Rules databases for the treasure generator: the project's schema, a few records of every
// item kind, a master row naming each generation table, and the rows a test adds.
namespace treasure {

// QUuid::fromString yields a null QUuid for malformed text, so a typo here gives a null GUID
// rather than a parse error.
inline QUuid Guid(const char* text) { return QUuid::fromString(QLatin1String(text)); }
// The SQL literal of a GUID, for fixture rows only.
inline QString Sql(const QUuid& guid) { return QLatin1Char('\'') + guid.toString() + QLatin1Char('\''); }

// Same GUID as the 'Off' row of [types Set] in BaseSql, the set whose Load is 0.
inline const QUuid kSetOff = Guid("{eeeeeeee-0000-4000-8000-000000000001}");

// Each item constant must equal the GUID in its BaseSql row: tests compare generated item GUIDs
// with these, so changing one side alone breaks those checks. The first hex group sorts the
// records by kind, for example a0 for weapons, a1 for armor and a4 for gems.
inline const QUuid kLongsword = Guid("{a0000000-0000-4000-8000-000000000001}");
inline const QUuid kWarhammer = Guid("{a0000000-0000-4000-8000-000000000002}");
inline const QUuid kQuarterstaff = Guid("{a0000000-0000-4000-8000-000000000003}");
inline const QUuid kLongbow = Guid("{a0000000-0000-4000-8000-000000000004}");
inline const QUuid kChainShirt = Guid("{a1000000-0000-4000-8000-000000000001}");
inline const QUuid kMithralShirt = Guid("{a1000000-0000-4000-8000-000000000002}");
inline const QUuid kBuckler = Guid("{a2000000-0000-4000-8000-000000000001}");
inline const QUuid kRope = Guid("{a3000000-0000-4000-8000-000000000001}");
inline const QUuid kBandedAgate = Guid("{a4000000-0000-4000-8000-000000000001}");
inline const QUuid kEyeAgate = Guid("{a4000000-0000-4000-8000-000000000002}");
inline const QUuid kSilverEwer = Guid("{a5000000-0000-4000-8000-000000000001}");
inline const QUuid kPotionVigor = Guid("{a6000000-0000-4000-8000-000000000001}");
inline const QUuid kRingClimbing = Guid("{a7000000-0000-4000-8000-000000000001}");
inline const QUuid kRodMetal = Guid("{a8000000-0000-4000-8000-000000000001}");
inline const QUuid kStaffFrost = Guid("{a9000000-0000-4000-8000-000000000001}");
inline const QUuid kBagOfHolding = Guid("{aa000000-0000-4000-8000-000000000001}");
inline const QUuid kDustOfSneezing = Guid("{aa000000-0000-4000-8000-000000000002}");
inline const QUuid kCureLight = Guid("{ab000000-0000-4000-8000-000000000001}");
inline const QUuid kFireball = Guid("{ab000000-0000-4000-8000-000000000002}");
// Class GUIDs from [info Class]. Giant is the only class with ClassType 6, and it is the only Id
// in the designated-foe table.
inline const QUuid kClassCleric = Guid("{ac000000-0000-4000-8000-000000000001}");
inline const QUuid kClassWizard = Guid("{ac000000-0000-4000-8000-000000000002}");
inline const QUuid kClassGiant = Guid("{ac000000-0000-4000-8000-000000000003}");
// Language GUIDs from [info Language]. Common's row uses another GUID and has no constant here.
inline const QUuid kElven = Guid("{ad000000-0000-4000-8000-000000000002}");
inline const QUuid kDwarven = Guid("{ad000000-0000-4000-8000-000000000003}");
inline const QUuid kDraconic = Guid("{ad000000-0000-4000-8000-000000000004}");

// Master tables by index and the generation table each names.
struct Master
{
    // Passed to DDatabase::GetTableName to get the name of the master table the row is inserted
    // into.
    int index;
    // Written as the row's TableName value with its square brackets included.
    const char* table;
};
// Thirty entries with indexes 235 through 264 and no gaps. BaseSql writes one master row for each
// entry, in this order.
inline const Master kMasters[] = {
    {235, "[Random Magic Item Generation]"},
    {236, "[Random Mundane Tools and Gear]"},
    {237, "[Random Wondrous Minor Items]"},
    {238, "[Random Wondrous Medium Items]"},
    {239, "[Random Wondrous Major Items]"},
    {240, "[Random Magic Armor And Shields]"},
    {241, "[Random Armor Type]"},
    {242, "[Random Shield Type]"},
    {243, "[Random Specific Armors]"},
    {244, "[Random Specific Shields]"},
    {245, "[Random Magic Weapons]"},
    {246, "[Random Weapon Type Determination]"},
    {247, "[Random Mighty Composite Shortbows]"},
    {248, "[Random Mighty Composite Longbows]"},
    {249, "[Random Common Melee Weapons]"},
    {250, "[Random Uncommon Weapons]"},
    {251, "[Random Common Ranged Weapons]"},
    {252, "[Random Ammunition]"},
    {253, "[Random Specific Weapons]"},
    {254, "[Random Potions and Oils]"},
    {255, "[Random Rings]"},
    {256, "[Random Rods]"},
    {257, "[Random Staffs]"},
    {258, "[Random Wands]"},
    {259, "[Random Armor Special Abilities]"},
    {260, "[Random Shield Special Abilities]"},
    {261, "[Random Melee Weapon Special Abilities]"},
    {262, "[Random Ranged Weapon Special Abilities]"},
    {263, "[Random Arcane Spell Scrolls]"},
    {264, "[Random Divine Spell Scrolls]"},
};

// Uses a raw string literal so the bracketed names and quotes need no escaping. The masterwork
// costs drive the prices the tests check. Id 1 is 300 gp, used by weapons whose Masterwork is 1: a
// masterwork longsword is 15 + 300 = 315 gp. Id 2 is 150 gp, used by armor and shields: a
// masterwork chain shirt is 100 + 150 = 250 gp. Both gem rows have category 1, which tests rely on
// when they roll categories with no gem.
inline QString BaseSql()
{
    QString sql = QStringLiteral(R"SQL(
INSERT INTO [types Set] ([Guid], [Name], [Title], [Load], [BaseDir], [Dir]) VALUES
 ('{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 'Core Rules', 'Core', 1, 'Core', ''),
 ('{eeeeeeee-0000-4000-8000-000000000001}', 'Off', 'Off', 0, 'Core', 'Off');
INSERT INTO [info Coin] ([Id], [Name], [ShortName], [CopperEx], [SilverEx], [GoldEx], [PlatinumEx]) VALUES
 (0, 'Copper', 'cp', 1, 0.1, 0.01, 0.001), (1, 'Silver', 'sp', 10, 1, 0.1, 0.01),
 (2, 'Gold', 'gp', 100, 10, 1, 0.1), (3, 'Platinum', 'pp', 1000, 100, 10, 1);
INSERT INTO [info Size] ([ID], [NAME]) VALUES (3, 'Small'), (4, 'Medium'), (5, 'Large');
INSERT INTO [info Masterwork Costs] ([Id], [CoinCount], [CoinType]) VALUES (1, 300, 2), (2, 150, 2);
INSERT INTO [info Alignment] ([ID], [NAME]) VALUES (1, 'Lawful Good'), (2, 'Neutral Good'), (5, 'True Neutral'),
 (9, 'Chaotic Evil');
INSERT INTO [info Weapons] ([ID], [Guid], [Name], [CoinCount], [Masterwork], [DamageType], [RangeId], [WeaponUse],
 [IsMagic], [MagicBonus]) VALUES
 (1, '{a0000000-0000-4000-8000-000000000001}', 'Longsword', 15, 1, 2, 0, 0, 0, 0),
 (2, '{a0000000-0000-4000-8000-000000000002}', 'Warhammer', 12, 1, 1, 0, 0, 0, 0),
 (3, '{a0000000-0000-4000-8000-000000000003}', 'Quarterstaff', 0, 1, 1, 0, 3, 0, 0),
 (4, '{a0000000-0000-4000-8000-000000000004}', 'Longbow', 75, 1, 4, 1, 0, 0, 0),
 (5, '{cce80eed-cb40-425d-b476-569acee161a8}', 'Slaying Arrow', 2282, 0, 4, 1, 0, 1, 1);
INSERT INTO [info Armor] ([ID], [Guid], [Name], [CoinCount], [Masterwork], [IsMagic], [MagicBonus]) VALUES
 (1, '{a1000000-0000-4000-8000-000000000001}', 'Chain Shirt', 100, 2, 0, 0),
 (2, '{a1000000-0000-4000-8000-000000000002}', 'Mithral Shirt', 1100, 2, 1, 1);
INSERT INTO [info Shield] ([ID], [Guid], [Name], [CoinCount], [Masterwork]) VALUES
 (1, '{a2000000-0000-4000-8000-000000000001}', 'Buckler', 15, 2);
INSERT INTO [info Goods] ([ID], [Guid], [Name], [CoinCount]) VALUES (1, '{a3000000-0000-4000-8000-000000000001}', 'Rope', 1);
INSERT INTO [info Gem] ([Guid], [Name], [Category], [CoinCount]) VALUES
 ('{a4000000-0000-4000-8000-000000000001}', 'Banded Agate', 1, 10),
 ('{a4000000-0000-4000-8000-000000000002}', 'Eye Agate', 1, 10);
INSERT INTO [info Art Objects] ([Guid], [Name], [Category], [CoinCount]) VALUES
 ('{a5000000-0000-4000-8000-000000000001}', 'Silver Ewer', 1, 70);
INSERT INTO [info Potions] ([Guid], [Name], [CoinCount]) VALUES ('{a6000000-0000-4000-8000-000000000001}', 'Potion of Vigor', 300);
INSERT INTO [info Rings] ([Guid], [Name], [CoinCount]) VALUES ('{a7000000-0000-4000-8000-000000000001}', 'Ring of Climbing', 2500);
INSERT INTO [info Rods] ([Guid], [Name], [CoinCount]) VALUES ('{a8000000-0000-4000-8000-000000000001}', 'Rod of Metal', 10000);
INSERT INTO [info Staffs] ([Guid], [Name], [CoinCount]) VALUES ('{a9000000-0000-4000-8000-000000000001}', 'Staff of Frost', 28500);
INSERT INTO [info Wondrous Items] ([Guid], [Name], [CoinCount], [QualityType]) VALUES
 ('{aa000000-0000-4000-8000-000000000001}', 'Bag of Holding', 2500, 1),
 ('{aa000000-0000-4000-8000-000000000002}', 'Dust of Sneezing', 2400, 1);
INSERT INTO [info Spell] ([Id], [Guid], [Name]) VALUES (1, '{ab000000-0000-4000-8000-000000000001}', 'Cure Light Wounds'),
 (2, '{ab000000-0000-4000-8000-000000000002}', 'Fireball');
INSERT INTO [info Spell Level] ([Id], [ClassId], [Level]) VALUES
 ('{ab000000-0000-4000-8000-000000000001}', '{ac000000-0000-4000-8000-000000000001}', 1),
 ('{ab000000-0000-4000-8000-000000000002}', '{ac000000-0000-4000-8000-000000000002}', 3);
INSERT INTO [info Spells Per Day] ([Id], [SubId], [0], [1], [2], [3]) VALUES
 ('{ac000000-0000-4000-8000-000000000001}', 1, 3, 1, -1, -1),
 ('{ac000000-0000-4000-8000-000000000002}', 1, 3, 1, -1, -1),
 ('{ac000000-0000-4000-8000-000000000002}', 5, 4, 3, 2, 1);
INSERT INTO [info Class] ([Id], [Guid], [Name], [ClassType]) VALUES
 (1, '{ac000000-0000-4000-8000-000000000001}', 'Cleric', 0), (2, '{ac000000-0000-4000-8000-000000000002}', 'Wizard', 0),
 (3, '{ac000000-0000-4000-8000-000000000003}', 'Giant', 6);
INSERT INTO [info Language] ([ID], [Guid], [Name]) VALUES (1, '{e3628ef2-a099-49f1-bb56-b996f64b04e9}', 'Common'),
 (2, '{ad000000-0000-4000-8000-000000000002}', 'Elven'), (3, '{ad000000-0000-4000-8000-000000000003}', 'Dwarven'),
 (4, '{ad000000-0000-4000-8000-000000000004}', 'Draconic');
INSERT INTO [info Item Cost by Bonus] ([ItemType], [Bonus], [CoinCount], [EpicCoinCount], [CoinType]) VALUES
 (0, 1, 2000, 2000, 2), (0, 2, 8000, 8000, 2), (0, 3, 18000, 18000, 2), (0, 4, 32000, 32000, 2), (0, 5, 50000, 50000, 2),
 (1, 1, 1000, 1000, 2), (1, 2, 4000, 4000, 2), (1, 3, 9000, 9000, 2), (1, 4, 16000, 16000, 2), (1, 5, 25000, 25000, 2),
 (2, 1, 1000, 1000, 2), (2, 2, 4000, 4000, 2), (2, 3, 9000, 9000, 2);
INSERT INTO [Table RFB186 Designated Foe] ([Min], [Max], [Id], [AlignId]) VALUES (1, 100, '{ac000000-0000-4000-8000-000000000003}', 0);
)SQL");
    // Numbers the master rows from 1. Each row's GUID ends in this number, zero-padded to twelve
    // digits, so the first master gets ...000000000001 and the thirtieth gets ...000000000030.
    int row = 1;
    for (const Master& master : kMasters)
        sql += QStringLiteral("INSERT INTO %1 ([Roll], [TableName], [Guid]) VALUES (1, '%2', '{f0000000-0000-4000-8000-%3}');\n")
                   .arg(DDatabase::GetTableName(master.index), QLatin1String(master.table))
                   .arg(row++, 12, 10, QLatin1Char('0'));
    // Every master row has Roll 1 and a distinct GUID.
    return sql;
}

// A rules database of the schema, the base rows and the given rows, connected for one test.
class World : public TestRulesDatabase
{
public:
    // Test rows come after the base rows, so they can refer to base records such as item GUIDs.
    // With the default empty text, the database holds only the base rows. Tests call ok() and
    // error() before using the database.
    explicit World(const QString& rows = QString()) : TestRulesDatabase(BaseSql() + rows) {}
};

// The items of a treasure, one line each: description, count and market cost.
inline QStringList Describe(const DTreasure& hoard)
{
    // Lines follow the item array's order. Example: a stack of three art objects gives "Silver
    // Ewer x1 (30 sp)" three times only when they are separate entries. A single entry of three
    // would read "x3".
    QStringList lines;
    const DItemCollection::ItemArray& items = hoard.GetItemArray();
    for (int i = 0; i < items.GetSize(); ++i) {
        const DItem* item = items.GetAt(i);
        DCurrency cost;
        // The market cost covers the whole stack. Four coils of rope at 1 gp each read "Rope x4 (4
        // gp)".
        item->GetMarketCost(cost);
        lines.append(QStringLiteral("%1 x%2 (%3)")
                         .arg(item->GetItemDescription())
                         .arg(item->GetCount())
                         .arg(DHandBook::BuildCoinString(cost)));
    }
    return lines;
}

// Formats only the hoard's loose coins, with the same coin string the item lines use.
inline QString Coins(const DTreasure& hoard) { return DHandBook::BuildCoinString(hoard.GetCurrency()); }

} // namespace treasure
