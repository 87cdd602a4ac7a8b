/*
 * Rolls tables and their rows on a seeded generator and checks what comes out. A test reseeds
 * FC::SeedRandom before computing its expectation with DDieRoller and again before the code under
 * test runs, so both draw the same numbers in the same order. Helpers build text and document rows
 * for a DTable. A DTableRoller rolls the table into a DTableRollResult, whose entries list kind,
 * name, count and first row. Separate tests cover count kinds, how rows match a roll, how entries
 * merge and how treasure rows share one hoard.
 */
#include "System/FCRandom.h"
#include "core/character/DDieRoller.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DTable.h"
#include "core/documents/DTableItem.h"
#include "core/documents/DTableRoller.h"
#include "core/documents/DTreasure.h"

#include <QList>
#include <functional>
#include <gtest/gtest.h>

namespace table_roll_test {

namespace {

// A text row matches the range from..to when to is non-zero, otherwise the single value from, and
// counts with the given kind, dice, modifier and multiplier.
FCRef<DTableItem> TextRow(int from, int to, const QString& text, int count, int number, int die = 0, int modifier = 0,
                          int multiplier = 1)
{
    FCRef<DTableItem> row(new DTableItem);
    row->setResult(to != 0 ? kTableResultRange : kTableResultValue);
    row->setResultData(from, to);
    row->setCount(count);
    row->setCountData(number, die, modifier, multiplier);
    row->setGenerate(kTableGenerateText);
    row->setGenerateData(nullptr, FCString(text));
    return row;
}

void Add(DTable& table, const FCRef<DTableItem>& row) { table.AddItem(row.get()); }

// A document row: a monster, character or treasure row naming file, with the level,
// alignment and race a character row asks for.
FCRef<DTableItem> DocumentRow(int generate, const QString& file, int count, int level = 0, int alignment = 0,
                              const QString& race = QString())
{
    FCRef<DTableItem> row(new DTableItem);
    row->setResultData(1, 0);
    row->setCountData(count, 0, 0, 1);
    row->setGenerate(generate);
    DFileObject document;
    // The named document is typed as a monster whatever generate says; the tests read only its
    // path.
    document.SetObjectType(kObjectTypeMonster);
    document.SetRelativeFilePath(FCString(file));
    row->setGenerateData(&document, FCString());
    DFileObject raceFile;
    raceFile.SetObjectType(kObjectTypeRace);
    raceFile.SetRelativeFilePath(FCString(race));
    // An empty race passes no race document, which the merge test tells apart from any named race.
    row->setMiscData(level, race.isEmpty() ? nullptr : &raceFile, alignment, FCString());
    return row;
}

struct Output
{
    QString text;
    qint64 count;
    bool operator==(const Output&) const = default;
};

// What the table generator lists of one roll: the entries' names and counts, in order.
QList<Output> Roll(DTable& table, const DTableRoller& roller = DTableRoller())
{
    DTableRollResult result;
    roller.Roll(&table, result);
    QList<Output> outputs;
    for (const DTableRollResult::Entry& entry : result.Entries())
        outputs.append({entry.name, entry.count});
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
    // Worked cases. Dice add the modifier before multiplying, (2d4+1)*10, and a negative number of
    // dice leaves just the modifier, 2. Percent takes roll*number/100 in integers, 37*50/100 = 18,
    // and a negative roll gives 0. Between 2 and 6 draws RollDie(5)+1, while reversed bounds 6 and
    // 2 give 6. Per-points divides, 25/10 = 2, and a zero divisor gives 0. Fixed ignores its die,
    // modifier and multiplier, and an unknown kind counts 0.
    const Case cases[] = {
        {kTableCountFixed, 5, 9, 9, 9, 40, [] { return 5; }},
        {kTableCountDice, 2, 4, 1, 10, 40, [] { return (DDieRoller::RollDie(4) + DDieRoller::RollDie(4) + 1) * 10; }},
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
            // Reseeding replays the draws the expectation just made, so RollCount must take them
            // from the generator in the same order.
            FC::SeedRandom(seed);
            EXPECT_EQ(row.RollCount(c.tableRoll), expected) << "kind " << c.kind << " seed " << seed;
        }
    }
}

TEST(TableRoll, RowsMatchTheirValueOrRange)
{
    // No result kind is set, so the default applies: it matches only the first value, 5, and
    // ignores the 9.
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
    // An unrecognised result kind matches no roll at all.
    unknown.setResult(5);
    EXPECT_FALSE(unknown.Matches(0));
}

TEST(TableRoll, EveryMatchingRowIsRolledOnTheSeededGenerator)
{
    DTable table;
    // The table rolls 2d6+1, from 3 to 13, so 'any' always matches, 'low' only up to 8 and 'high'
    // only from 9.
    table.setCount(2);
    table.setDie(6);
    table.setModifier(1);
    Add(table, TextRow(3, 8, QStringLiteral("low"), kTableCountFixed, 1));
    Add(table, TextRow(3, 13, QStringLiteral("any"), kTableCountDice, 1, 4, 0, 3));
    Add(table, TextRow(9, 13, QStringLiteral("high"), kTableCountPercent, 50));
    for (unsigned seed = 1; seed <= 20; ++seed) {
        FC::SeedRandom(seed);
        // The same draws as the table's own roll; each matching row's count is drawn afterwards,
        // in row order, which is why the 'any' die comes next.
        const int roll = DDieRoller::RollDie(6) + DDieRoller::RollDie(6) + 1;
        QList<Output> expected;
        if (roll <= 8)
            expected.append({QStringLiteral("low"), 1});
        expected.append({QStringLiteral("any"), DDieRoller::RollDie(4) * 3});
        if (roll >= 9)
            expected.append({QStringLiteral("high"), roll * 50 / 100});
        FC::SeedRandom(seed);
        EXPECT_EQ(Roll(table), expected) << "seed " << seed;

        FC::SeedRandom(seed);
        // RollFirst returns the text of the first matching row in table order: 'low' for a roll up
        // to 8, 'any' above.
        EXPECT_EQ(table.RollFirst(), roll <= 8 ? QStringLiteral("low") : QStringLiteral("any")) << "seed " << seed;
    }
    // No matching row: nothing, and a null text.
    DTable none;
    // Its only row wants exactly 5, and the test expects the unconfigured table never to roll
    // that.
    Add(none, TextRow(5, 0, QStringLiteral("never"), kTableCountFixed, 1));
    EXPECT_TRUE(Roll(none).isEmpty());
    EXPECT_TRUE(none.RollFirst().isNull());
}

TEST(TableRoll, ResultsMergeByKindNameAndWhatTheRowAsksFor)
{
    DTable table;
    // Traced: the two Goblin texts give 2+4 = 6, the level-1 monster rows 3+5 = 8 and the level-2
    // one 7 alone. The Elf characters of alignment 9 give 1+1 = 2, and the Orc and alignment-4
    // characters 1 each. Entries keep the order in which each group first appears.
    Add(table, TextRow(1, 0, QStringLiteral("Goblin"), kTableCountFixed, 2));
    // Document rows list under their file name without the extension, so they share the name
    // Goblin with the text rows yet stay apart by kind.
    Add(table, DocumentRow(kTableGenerateMonster, QStringLiteral("Goblin.mon"), 3, 1));
    Add(table, TextRow(1, 0, QStringLiteral("Goblin"), kTableCountFixed, 4));
    Add(table, DocumentRow(kTableGenerateMonster, QStringLiteral("Goblin.mon"), 5, 1));
    Add(table, DocumentRow(kTableGenerateMonster, QStringLiteral("Goblin.mon"), 7, 2));
    Add(table, DocumentRow(kTableGenerateCharacter, QStringLiteral("Goblin.chr"), 1, 3, 9, QStringLiteral("Elf.rac")));
    Add(table, DocumentRow(kTableGenerateCharacter, QStringLiteral("Goblin.chr"), 1, 3, 9, QStringLiteral("Elf.rac")));
    Add(table, DocumentRow(kTableGenerateCharacter, QStringLiteral("Goblin.chr"), 1, 3, 9, QStringLiteral("Orc.rac")));
    Add(table, DocumentRow(kTableGenerateCharacter, QStringLiteral("Goblin.chr"), 1, 3, 4, QStringLiteral("Elf.rac")));
    DTableRollResult result;
    DTableRoller().Roll(&table, result);
    // One entry per kind and name; monsters and characters apart by level, race and alignment.
    QStringList entries;
    for (const DTableRollResult::Entry& entry : result.Entries()) {
        QString text = QStringLiteral("%1 %2=%3").arg(entry.kind).arg(entry.name).arg(entry.count);
        if (entry.kind != kTableGenerateText)
            text += QStringLiteral(" L%1").arg(entry.row->MiscLevel());
        entries << text;
    }
    EXPECT_EQ(entries,
              QStringList({QStringLiteral("4 Goblin=6"), QStringLiteral("0 Goblin=8 L1"), QStringLiteral("0 Goblin=7 L2"),
                           QStringLiteral("1 Goblin=2 L3"), QStringLiteral("1 Goblin=1 L3"), QStringLiteral("1 Goblin=1 L3")}));
    // Each entry keeps a copy of its first row.
    EXPECT_NE(result.Entries().at(1).row, table.GetItemArray().GetAt(1));
    EXPECT_EQ(result.Entries().at(1).row->Count(), kTableCountFixed);
    EXPECT_EQ(QString(result.Entries().at(4).row->MiscRace()->GetRelativeFilePath()), QStringLiteral("Orc.rac"));
    // No treasure rows, so no treasure entry and no hoard; one table was rolled and nothing
    // cancelled it.
    EXPECT_EQ(result.Treasure(), nullptr);
    EXPECT_EQ(result.Hoard(), nullptr);
    EXPECT_EQ(result.TableRolls(), 1);
    EXPECT_FALSE(result.Cancelled());
}

TEST(TableRoll, AResultShownMergesWithALaterOneAsWithinARoll)
{
    // An entry of an earlier roll, and rows of a later one with the names they list under.
    FCRef<DTableItem> goblin(
        DocumentRow(kTableGenerateCharacter, QStringLiteral("Goblin.chr"), 1, 3, 9, QStringLiteral("Elf.rac")));
    FCRef<DTableItem> text(TextRow(1, 0, QStringLiteral("Goblin"), kTableCountFixed, 2));
    const DTableRollResult::Entry character{kTableGenerateCharacter, FCString(QStringLiteral("Goblin")), goblin.get(), 1};
    const DTableRollResult::Entry words{kTableGenerateText, FCString(QStringLiteral("Goblin")), text.get(), 2};
    const struct
    {
        const char* what;
        const DTableRollResult::Entry& entry;
        FCRef<DTableItem> row;
        const char* name;
        bool merges;
    } cases[] = {
        {"the same character", character,
         DocumentRow(kTableGenerateCharacter, QStringLiteral("Goblin.chr"), 4, 3, 9, QStringLiteral("Elf.rac")), "Goblin", true},
        {"another level", character,
         DocumentRow(kTableGenerateCharacter, QStringLiteral("Goblin.chr"), 1, 4, 9, QStringLiteral("Elf.rac")), "Goblin", false},
        {"another alignment", character,
         DocumentRow(kTableGenerateCharacter, QStringLiteral("Goblin.chr"), 1, 3, 4, QStringLiteral("Elf.rac")), "Goblin", false},
        {"another race", character,
         DocumentRow(kTableGenerateCharacter, QStringLiteral("Goblin.chr"), 1, 3, 9, QStringLiteral("Orc.rac")), "Goblin", false},
        {"no race", character, DocumentRow(kTableGenerateCharacter, QStringLiteral("Goblin.chr"), 1, 3, 9), "Goblin", false},
        {"another name", character,
         DocumentRow(kTableGenerateCharacter, QStringLiteral("Goblin.chr"), 1, 3, 9, QStringLiteral("Elf.rac")), "Goblin 2",
         false},
        {"a monster of the name", character, DocumentRow(kTableGenerateMonster, QStringLiteral("Goblin.mon"), 1, 3, 9), "Goblin",
         false},
        // Texts merge whatever else their rows ask for.
        {"the same text", words, TextRow(1, 0, QStringLiteral("Goblin"), kTableCountFixed, 7, 0, 0, 3), "Goblin", true},
        {"another text", words, TextRow(1, 0, QStringLiteral("Orc"), kTableCountFixed, 2), "Orc", false},
    };
    // Merges tells whether row, listed under name, would join entry: characters must agree on
    // kind, name, level, alignment and race, while texts need only the same kind and name,
    // whatever their counts.
    for (const auto& c : cases)
        EXPECT_EQ(DTableRollResult::Merges(c.entry, *c.row, FCString(QString::fromUtf8(c.name))), c.merges) << c.what;
}

TEST(TableRoll, TreasureRowsShareOneHoardTheFirstOneStarts)
{
    DTable table;
    Add(table, DocumentRow(kTableGenerateTreasure, QStringLiteral("First.trs"), 2, 1));
    Add(table, TextRow(1, 0, QStringLiteral("between"), kTableCountFixed, 1));
    Add(table, DocumentRow(kTableGenerateTreasure, QStringLiteral("Second.trs"), 0, 3));
    Add(table, DocumentRow(kTableGenerateTreasure, QStringLiteral("Third.trs"), 4, 2));
    QStringList asked;
    DTableRoller roller;
    // The lambda records which row asked and returns a new DTreasure with notes, so the result's
    // hoard can be recognised.
    roller.SetHoardSource([&](const DTableItem& row) {
        asked << row.getFileObject()->GetRelativeFilePath();
        auto* hoard = new DTreasure;
        hoard->SetNotes(FCString("started"));
        return hoard;
    });
    DTableRollResult result;
    roller.Roll(&table, result);
    // Asked once, by the first; the entry counts the hoards the rows' counts ask for, at the
    // first's place.
    EXPECT_EQ(asked, QStringList({QStringLiteral("First.trs")}));
    ASSERT_EQ(result.Entries().size(), 2);
    ASSERT_EQ(result.Treasure(), &result.Entries().first());
    // 2 + 0 + 4 = 6: Second.trs adds nothing to the count but still merges into the first row's
    // entry.
    EXPECT_EQ(result.Treasure()->count, 6);
    EXPECT_EQ(result.Treasure()->row->MiscLevel(), 1);
    // The merged treasure entry carries no name.
    EXPECT_EQ(result.Treasure()->name, QString());
    ASSERT_NE(result.Hoard(), nullptr);
    EXPECT_EQ(result.Hoard()->GetNotes(), QStringLiteral("started"));
    EXPECT_EQ(result.TreasureRuns(), 6);

    // No hoard given: nothing is generated, and the rows still count.
    DTableRoller none;
    none.SetHoardSource([](const DTableItem&) { return nullptr; });
    DTableRollResult empty;
    none.Roll(&table, empty);
    EXPECT_EQ(empty.Hoard(), nullptr);
    EXPECT_EQ(empty.TreasureRuns(), 6);
    EXPECT_EQ(empty.Treasure()->count, 6);

    // By default a hoard that starts empty, and stays so where the named documents do not
    // read; no runs allowed, none made or counted.
    DTableRoller plain;
    // With no runs allowed the entry's count is 0 as well, so the count follows the runs made
    // rather than the rows' 6.
    plain.SetMaxTreasureRuns(0);
    DTableRollResult missing;
    plain.Roll(&table, missing);
    EXPECT_EQ(missing.TreasureRuns(), 0);
    EXPECT_EQ(missing.Treasure()->count, 0);
    ASSERT_NE(missing.Hoard(), nullptr);
    EXPECT_EQ(missing.Hoard()->GetItemArray().GetSize(), 0);
}

} // namespace

} // namespace table_roll_test
