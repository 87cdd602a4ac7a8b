// Loads any bytes as a random table (.tbl), with the staged rules database and bundled
// tables, characters, monsters and treasure the program opens it with. What loads must write
// XML that parses, write itself again to the same bytes on every further save, clone, go
// through File > Export (XML and the stat block through its style sheet) and roll as the
// generators roll it (DTableRoller, within the table generator's limits): rows naming another
// table roll that table, the bundled ones included, rows naming a character or monster load it
// and treasure rows start a hoard from the document they name and generate into it. Anything
// else fails cleanly. The sanitizers and libFuzzer's limits catch crashes, leaks and hangs.
#include "fuzz/DocumentFuzz.h"
#include "fuzz/FuzzInstallation.h"

#include "System/FCRandom.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DOutput.h"
#include "core/documents/DOutputXML.h"
#include "core/documents/DTable.h"
#include "core/documents/DTableItem.h"
#include "core/documents/DTableRoller.h"
#include "core/documents/DTreasure.h"

#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

// Rolls only tables whose dice and counts stay small: a file may ask for billions of dice,
// which is slow, not wrong.
bool SmallDice(const DTable& table)
{
    if (table.Count() > 64)
        return false;
    const FCPointerArray<DTableItem>& rows = table.GetItemArray();
    for (int i = 0; i < rows.GetSize(); ++i) {
        const DTableItem* row = rows.GetAt(i);
        if (row->Count() == kTableCountDice && row->CountNumber() > 64)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartInstallation();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    DTable* table = ReadDocument<DTable>(bytes);
    if (table == nullptr)
        return 0;
    CheckXML([table](QTextStream& stream) { table->writeXML(stream); });

    // A saved table reads back to a table that saves to the same bytes.
    const QByteArray saved = SaveDocument(*table);
    DTable* again = ReadDocument<DTable>(saved);
    if (again == nullptr || SaveDocument(*again) != saved)
        std::abort();
    auto* copy = static_cast<DTable*>(table->Clone());
    if (SaveDocument(*copy) != saved)
        std::abort();

    // File > Export.
    CheckXML([table](QTextStream& stream) { writeTablesXML(table, stream, FCString()); });
    QString block;
    (void)DOutput::ExportToText(table, block);

    if (SmallDice(*table)) {
        FC::SeedRandom(unsigned(size));
        DTableRoller roller;
        // Treasure runs are slow, not wrong: a few show that they work.
        roller.SetMaxTreasureRuns(2);
        DTableRollResult result;
        roller.Roll(table, result);
        if (result.TableRolls() > DTableRoller::kMaxTableRolls || result.TreasureRuns() > 2)
            std::abort();
        // The table generator makes what a row names from the document it names; the hoard
        // holds a copy of a treasure row's document for every hoard its count asks for.
        for (const DTableRollResult::Entry& entry : result.Entries()) {
            if (entry.row == nullptr || entry.count < 0)
                std::abort();
            DFileObject* file = entry.row->GenerateFile();
            if (entry.kind != kTableGenerateText && entry.kind != kTableGenerateTreasure && file != nullptr)
                file->RestoreLoadStatus(file->EnsureLoaded(0));
        }
        if (result.Treasure() != nullptr && (result.Hoard() == nullptr || result.Treasure()->count != result.TreasureRuns()))
            std::abort();
        if (DTreasure* hoard = result.Hoard()) {
            DCurrency total;
            hoard->GetTotalCost(total);
        }
        table->RollFirst();
    }
    copy->Release();
    again->Release();
    table->Release();
    return 0;
}
