#include "FCRandom.h"
#include "character/DDieRoller.h"
#include "documents/DFileObject.h"
#include "documents/DTable.h"
#include "documents/DTableItem.h"

#include <QList>
#include <functional>
#include <gtest/gtest.h>

namespace table_roll_test {

namespace {

DTableItem* TextRow(int from, int to, const QString& text, int count, int number, int die = 0, int modifier = 0,
                    int multiplier = 1)
{
    auto* row = new DTableItem;
    row->setResult(to != 0 ? kTableResultRange : kTableResultValue);
    row->setResultData(from, to);
    row->setCount(count);
    row->setCountData(number, die, modifier, multiplier);
    row->setGenerate(kTableGenerateText);
    row->setGenerateData(nullptr, FCString(text));
    return row;
}

void Add(DTable& table, DTableItem* row)
{
    table.AddItem(row);
    row->Release();
}

struct Output
{
    QString text;
    int count;
    int depth;
    bool operator==(const Output&) const = default;
};

QList<Output> RollAll(DTable& table)
{
    QList<Output> outputs;
    table.RollAll([&](DTableItem* item, int count, int depth) {
        outputs.append({item->GenerateString(), count, depth});
    });
    return outputs;
}

TEST(TableRoll, CountsFollowTheirKind)
{
    struct Case
    {
        int kind;
        int number;
        int die;
        int modifier;
        int multiplier;
        int tableRoll;
        std::function<int()> expected; // drawn after the same seed
    };
    const Case cases[] = {
        {kTableCountFixed, 5, 9, 9, 9, 40, [] { return 5; }},
        {kTableCountDice, 2, 4, 1, 10, 40,
         [] { return (DDieRoller::RollDie(4) + DDieRoller::RollDie(4) + 1) * 10; }},
        {kTableCountDice, -3, 4, 2, 1, 40, [] { return 2; }},
        {kTableCountPercent, 50, 0, 0, 1, 37, [] { return 18; }},
        {kTableCountPercent, 50, 0, 0, 1, -37, [] { return 0; }},
        {kTableCountBetween, 2, 6, 0, 1, 40, [] { return DDieRoller::RollDie(5) + 1; }},
        {kTableCountBetween, 6, 2, 0, 1, 40, [] { return 6; }},
        {kTableCountPerPoints, 10, 0, 0, 1, 25, [] { return 2; }},
        {kTableCountPerPoints, 0, 0, 0, 1, 25, [] { return 0; }},
        {9, 5, 5, 5, 5, 25, [] { return 0; }},
    };
    for (const Case& c : cases) {
        DTableItem row;
        row.setCount(c.kind);
        row.setCountData(c.number, c.die, c.modifier, c.multiplier);
        for (unsigned seed : {1u, 77u, 4242u}) {
            FC::SeedRandom(seed);
            const int expected = c.expected();
            FC::SeedRandom(seed);
            EXPECT_EQ(row.RollCount(c.tableRoll), expected) << "kind " << c.kind << " seed " << seed;
        }
    }
}

TEST(TableRoll, RowsMatchTheirValueOrRange)
{
    DTableItem value;
    value.setResultData(5, 9);
    EXPECT_TRUE(value.Matches(5));
    EXPECT_FALSE(value.Matches(6));
    DTableItem range;
    range.setResult(kTableResultRange);
    range.setResultData(3, 6);
    EXPECT_FALSE(range.Matches(2));
    EXPECT_TRUE(range.Matches(3));
    EXPECT_TRUE(range.Matches(6));
    EXPECT_FALSE(range.Matches(7));
    DTableItem unknown;
    unknown.setResult(5);
    EXPECT_FALSE(unknown.Matches(0));
}

TEST(TableRoll, EveryMatchingRowIsRolledOnTheSeededGenerator)
{
    DTable table;
    table.setCount(2);
    table.setDie(6);
    table.setModifier(1);
    Add(table, TextRow(3, 8, QStringLiteral("low"), kTableCountFixed, 1));
    Add(table, TextRow(3, 13, QStringLiteral("any"), kTableCountDice, 1, 4, 0, 3));
    Add(table, TextRow(9, 13, QStringLiteral("high"), kTableCountPercent, 50));
    for (unsigned seed = 1; seed <= 20; ++seed) {
        FC::SeedRandom(seed);
        const int roll = DDieRoller::RollDie(6) + DDieRoller::RollDie(6) + 1;
        QList<Output> expected;
        if (roll <= 8)
            expected.append({QStringLiteral("low"), 1, 0});
        expected.append({QStringLiteral("any"), DDieRoller::RollDie(4) * 3, 0});
        if (roll >= 9)
            expected.append({QStringLiteral("high"), roll * 50 / 100, 0});
        FC::SeedRandom(seed);
        EXPECT_EQ(RollAll(table), expected) << "seed " << seed;

        FC::SeedRandom(seed);
        EXPECT_EQ(table.RollFirst(), roll <= 8 ? QStringLiteral("low") : QStringLiteral("any")) << "seed " << seed;
    }
    // No matching row: nothing, and a null text.
    DTable none;
    Add(none, TextRow(5, 0, QStringLiteral("never"), kTableCountFixed, 1));
    EXPECT_TRUE(RollAll(none).isEmpty());
    EXPECT_TRUE(none.RollFirst().isNull());
}

} // namespace

} // namespace table_roll_test
