// Seeds of fuzz-table: random tables written by the table's own writer.
#include "core/documents/DFileObject.h"
#include "core/documents/DTable.h"
#include "core/documents/DTableItem.h"
#include "core/records/DRulesGuids.h"

#include <QDir>

namespace {

// Builds a row the caller owns one reference to. A nonzero to makes a range from..to and a zero to
// makes a single value: Row(4, 6, ...) is the range 4 to 6, and Row(2, 0, ...) is the value 2.
DTableItem* Row(int from, int to, int count, int number, int die, int modifier, int multiplier, int generate, DObjectType type,
                const QUuid& set, const QString& path, const QString& text)
{
    auto* row = new DTableItem;
    row->setResult(to != 0 ? kTableResultRange : kTableResultValue);
    row->setResultData(from, to);
    row->setCount(count);
    row->setCountData(number, die, modifier, multiplier);
    row->setGenerate(generate);
    // The document the row generates is described by type, set and relative path alone.
    DFileObject file;
    file.SetObjectType(type);
    file.SetObjectSet(set);
    file.SetRelativeFilePath(path);
    row->setGenerateData(&file, text);
    return row;
}

// Writes a table with the given count, die and modifier, and with notes that need XML escaping and
// hold a non-ASCII character. Each row is released once the table has it, so the list hands its
// references over.
bool Save(const QString& path, int count, int die, int modifier, const QList<DTableItem*>& rows)
{
    DTable table;
    table.setCount(count);
    table.setDie(die);
    table.setModifier(modifier);
    table.setNotes(FCString(QStringLiteral("Notes & <more> \u00e9")));
    for (DTableItem* row : rows) {
        table.AddItem(row);
        row->Release();
    }
    return table.SaveToFile(FCString(path));
}

} // namespace

bool TableSeeds(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    // The character row is built before the others because its misc data also needs a race file
    // set on it.
    DTableItem* character = Row(4, 6, kTableCountBetween, 1, 6, 0, 1, kTableGenerateCharacter, kObjectTypeCharacter, kSetUser,
                                QStringLiteral("Kara.chr"), QString());
    DFileObject race;
    race.SetRelativeFilePath(QStringLiteral("Elf, Drow.rac"));
    character->setMiscData(5, &race, 4, FCString(QStringLiteral("Chaotic Good")));
    // The every-kind table gives its five rows five different count kinds and five different
    // generate kinds. Its paths are a relative one with backslashes, a bare name and an absolute
    // drive path, plus a text row with a tab and no set.
    return Save(folder + QStringLiteral("/empty.tbl"), 1, 1, 0, {}) &&
           Save(folder + QStringLiteral("/every-kind.tbl"), 2, 6, -1,
                {Row(2, 0, kTableCountDice, 2, 4, 1, 10, kTableGenerateMonster, kObjectTypeMonster, kSetCore,
                     QStringLiteral("monsters\\Extra\\Goblin.mon"), QString()),
                 character,
                 Row(7, 0, kTableCountPercent, 50, 0, 0, 1, kTableGenerateTreasure, kObjectTypeTreasure, kSetCore,
                     QStringLiteral("Hoard.trs"), QString()),
                 Row(8, 12, kTableCountPerPoints, 3, 0, 0, 1, kTableGenerateTable, kObjectTypeTable, kSetCore,
                     QStringLiteral("C:\\Tables\\Inner.tbl"), QString()),
                 Row(9, 0, kTableCountFixed, 2, 0, 0, 1, kTableGenerateText, kObjectTypeRace, QUuid(), QString(),
                     QStringLiteral("A line\twith a tab"))}) &&
           Save(folder + QStringLiteral("/nested.tbl"), 1, 1, 0,
                {Row(1, 0, kTableCountFixed, 1, 0, 0, 1, kTableGenerateTable, kObjectTypeTable, kSetCore,
                     QStringLiteral("nested"), QString())});
}
