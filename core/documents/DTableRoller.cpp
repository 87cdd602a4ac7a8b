/*
 * Rolls a table into a DTableRollResult. RollTable rolls the dice, walks the matching rows in
 * order, recurses into nested tables found through DObjectManager, gathers monster, character and
 * text rows into merged entries, and pours treasure rows into a single hoard. KeepRolling is asked
 * before each table roll and each nested repeat; it stops on cancellation or kMaxTableRolls, and a
 * false answer from the progress callback sets the cancelled flag for the rest of the roll. The
 * result holds copies of the rows it lists and the treasure documents it read, and its destructor
 * releases them.
 */
#include "core/documents/DTableRoller.h"

#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DTable.h"
#include "core/documents/DTreasure.h"
#include "core/documents/DTreasureGenerator.h"

namespace {

bool SameDocument(const DFileObject* a, const DFileObject* b)
{
    // Two null entries count as the same document; one null and one not do not.
    if (a == nullptr || b == nullptr)
        return a == b;
    return *a == *b;
}

} // namespace

bool DTableRollResult::Merges(const Entry& entry, const DTableItem& row, const FCString& name)
{
    // Entries merge only for the same kind and name; text rows need nothing more, while other
    // kinds also need equal level, alignment and race. Two "Orc" monster rows of HD 3 add their
    // counts, but an HD 4 row gets its own entry.
    if (entry.kind != row.Generate() || entry.name != name)
        return false;
    const DTableItem& other = *entry.row;
    return row.Generate() == kTableGenerateText ||
           (other.MiscLevel() == row.MiscLevel() && other.MiscAlignment() == row.MiscAlignment() &&
            SameDocument(other.MiscRace(), row.MiscRace()));
}

DTableRollResult::DTableRollResult() = default;

DTableRollResult::~DTableRollResult()
{
    // Each entry holds a row copy made with new by AddEntry or AddTreasure.
    for (const Entry& entry : std::as_const(mEntries))
        entry.row->Release();
    for (DTreasure* document : std::as_const(mDocuments))
        if (document != nullptr)
            document->Release();
}

DTreasure* DTableRoller::DocumentOf(const DTableItem& row)
{
    DFileObject* file = row.getFileObject();
    // A new treasure read from the file, or null; AddTreasure caches the null too, so an
    // unreadable file is tried once per roll.
    return file != nullptr ? DTreasure::CreateFromFile(file->GetAccessFilePath()) : nullptr;
}

void DTableRoller::Roll(DTable* table, DTableRollResult& result) const { RollTable(table, 0, result); }

bool DTableRoller::KeepRolling(DTableRollResult& result) const
{
    // The limit is checked before the caller counts the roll, so no more than kMaxTableRolls calls
    // get past this check.
    if (result.mCancelled || result.mTableRolls >= kMaxTableRolls)
        return false;
    if (mProgress && !mProgress(result))
        result.mCancelled = true;
    return !result.mCancelled;
}

void DTableRoller::RollTable(DTable* table, int depth, DTableRollResult& result) const
{
    // Every call counts, one refused for its depth too.
    if (!KeepRolling(result))
        return;
    ++result.mTableRolls;
    if (table == nullptr || depth > DTable::kMaxDepth)
        return;
    ++depth;
    // A nested roll may reach this very table again.
    const FCRef<DTable> held = FCRetain(table);
    const int roll = table->Roll();
    const FCPointerArray<DTableItem>& rows = table->GetItemArray();
    for (int i = 0; i < rows.GetSize() && !result.mCancelled; ++i) {
        DTableItem* row = rows.GetAt(i);
        if (row == nullptr || !row->Matches(roll))
            continue;
        const qint64 count = row->RollCount(roll);
        switch (row->Generate()) {
        case kTableGenerateTable: {
            DFileObject* file = row->getFileObject();
            // No lookup is made for a count of 0; the nested table is found by base file name and
            // set in kObjectSetTables.
            DFileObject* nested =
                file != nullptr && count > 0
                    ? DObjectManager::FindObject(kObjectSetTables, file->GetBaseFileName(), file->GetObjectSet())
                    : nullptr;
            if (nested == nullptr)
                break;
            // A null or non-table object still passes through RollTable, which counts the call and
            // returns.
            auto* next = dynamic_cast<DTable*>(nested->GetCoreObject(0));
            for (qint64 n = 0; n < count && KeepRolling(result); ++n)
                RollTable(next, depth, result);
            break;
        }
        case kTableGenerateTreasure: AddTreasure(row, count, result); break;
        case kTableGenerateMonster:
        case kTableGenerateCharacter:
        case kTableGenerateText: AddEntry(row, count, result); break;
        default: break;
        }
    }
}

void DTableRoller::AddEntry(DTableItem* row, qint64 count, DTableRollResult& result) const
{
    FCString name;
    if (row->Generate() == kTableGenerateText)
        name = row->GenerateString();
    else if (const DFileObject* file = row->getFileObject())
        name = file->GetBaseFileName();
    for (DTableRollResult::Entry& entry : result.mEntries)
        if (DTableRollResult::Merges(entry, *row, name)) {
            entry.count += count;
            return;
        }
    // The entry keeps a copy of the first row it was made from; later merges only add to its
    // count.
    result.mEntries.append({row->Generate(), name, new DTableItem(*row), count});
}

void DTableRoller::AddTreasure(DTableItem* row, qint64 count, DTableRollResult& result) const
{
    // One treasure entry serves the whole roll; its index is kept, and it is added with count 0
    // before the limit check, so it appears even when no hoard fits.
    if (result.mTreasure < 0) {
        result.mTreasure = int(result.mEntries.size());
        result.mEntries.append({kTableGenerateTreasure, FCString(), new DTableItem(*row), 0});
    }
    if (!result.mHoardAsked) {
        result.mHoardAsked = true;
        // The hoard is made once, from the first treasure row when a hoard source is set; a null
        // hoard still counts runs but receives nothing.
        result.mHoard.reset(mHoardSource ? mHoardSource(*row) : new DTreasure);
    }
    // The hoards rolled are the hoards shown: those past the limit are not counted either.
    const int hoards = int(qMin(count, qint64(mMaxTreasureRuns - result.mTreasureRuns)));
    if (hoards <= 0)
        return;
    result.mTreasureRuns += hoards;
    result.mEntries[result.mTreasure].count += hoards;
    DTreasure* hoard = result.mHoard.get();
    if (hoard == nullptr)
        return;
    const DFileObject* file = row->getFileObject();
    const QString path = file != nullptr ? QString(file->GetAccessFilePath()) : QString();
    if (!path.isEmpty()) {
        // Documents are cached by path, so each file is read at most once per roll.
        auto known = result.mDocuments.constFind(path);
        if (known == result.mDocuments.constEnd())
            known = result.mDocuments.insert(path, DocumentOf(*row));
        if (const DTreasure* document = known.value()) {
            hoard->AddContents(*document, hoards);
            // The hoard goes by the notes of the first document that has some.
            if (hoard->GetNotes().isEmpty())
                hoard->SetNotes(document->GetNotes());
        }
    }
    // Only rows with a positive level add generated treasure, passing that level and the hoard
    // count after any document contents.
    if (row->MiscLevel() > 0)
        DTreasureGenerator::GenerateTreasure(hoard, row->MiscLevel(), hoards);
}
