/*
 * Implements the random table: its dice, its rows held by reference in a counting FCPointerArray,
 * archive and XML forms, and two ways of rolling. Roll gives a dice total, MatchingItems filters
 * the rows by it in order, and RollFirst follows the first matching row into nested tables,
 * loading each through its row's file object, no deeper than kMaxDepth. File reading and writing
 * go through DDocumentFile with the table's magic number, and both name the table after the path
 * only when they succeed.
 */
#include "core/documents/DTable.h"

#include "System/FCArchive.h"
#include "core/character/DDieRoller.h"
#include "core/documents/DDocumentFile.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DXMLWriter.h"

#include <QTextStream>
#include <climits>

FC_IMPLEMENT_DYNAMIC(DTable, "FCObject", nullptr)

DTable::DTable() : mItems(kFCCounting) {}

DTable::DTable(const DTable& other)
    : FCObject(other),
      mItems(kFCCounting),
      mCount(other.mCount),
      mDie(other.mDie),
      mModifier(other.mModifier),
      mNotes(other.mNotes)
{
    // Null rows of the source are skipped, so the copy can hold fewer rows than the original.
    for (int i = 0; i < other.mItems.GetSize(); ++i) {
        if (const DTableItem* item = other.mItems.GetAt(i))
            mItems.Add(FCRef<DTableItem>(new DTableItem(*item)).get());
    }
}

// Emptying the counting array drops the table's reference to each row before the array itself
// goes.
DTable::~DTable() { mItems.RemoveAll(); }

FCObject* DTable::Clone() const { return new DTable(*this); }

void DTable::Serialize(FCArchive& archive)
{
    FCObject::Serialize(archive);
    // The mode is set before the array is written so the stored array names counting ownership;
    // the field order after it must match the reading branch below.
    if (archive.IsStoring()) {
        mItems.SetOwnershipMode(kFCCounting);
        mItems.Serialize(archive);
        archive << mCount << mDie << mModifier << static_cast<const QString&>(mNotes);
        return;
    }
    // Rows already held are dropped first so a loaded table does not keep them alongside the rows
    // read from the archive.
    mItems.RemoveAll();
    mItems.Serialize(archive);
    // Whatever mode the file names, the table holds a reference to each of its rows, as
    // AddItem and RemoveItem expect.
    mItems.SetOwnershipMode(kFCCounting);
    archive >> mCount >> mDie >> mModifier >> mNotes;
}

void DTable::AddItem(DTableItem* item)
{
    if (item != nullptr)
        mItems.Add(item);
}

void DTable::RemoveItem(DTableItem* item)
{
    if (item != nullptr)
        mItems.Remove(item);
}

void DTable::RemoveAllItems() { mItems.RemoveAll(); }

DTable* DTable::CreateFromFile(const FCString& path)
{
    // ReadFile checks the magic number and the class; a null result is passed back without a name.
    auto* table = static_cast<DTable*>(DDocumentFile::ReadFile(path, kMagicNumber, GetStaticClassInfo()));
    if (table != nullptr)
        table->setName(DDocumentFile::NameFromPath(path));
    return table;
}

bool DTable::SaveToFile(const FCString& path)
{
    if (!DDocumentFile::WriteFile(path, kMagicNumber, this))
        return false;
    // The name changes only after a successful write, so a failed save leaves it as it was.
    setName(DDocumentFile::NameFromPath(path));
    return true;
}

void DTable::writeXML(QTextStream& stream) const
{
    startXMLElement(stream, "table");
    writeXMLElement(stream, "name", mName);
    writeXMLElement(stream, "notes", mNotes);
    // Count 2, die 6 and modifier 3 give "2d6+3"; a modifier of 0 gives just "2d6".
    QString roll = QStringLiteral("%1d%2").arg(mCount).arg(mDie);
    if (mModifier != 0)
        roll += QLatin1Char('+') + QString::number(mModifier);
    writeXMLElement(stream, "roll", roll);
    startXMLElement(stream, "table-items");
    for (int i = 0; i < mItems.GetSize(); ++i)
        if (const DTableItem* item = mItems.GetAt(i))
            item->writeXML(stream);
    endXMLElement(stream, "table-items");
    endXMLElement(stream, "table");
}

int DTable::Roll() const
{
    // A negative count rolls no dice.
    const qint64 sum = DDieRoller::RollDiceSum(mDie, unsigned(mCount));
    // The sum is 64-bit and clamped after the modifier is added, so a large modifier cannot
    // overflow int.
    return int(qBound(qint64(INT_MIN), sum + mModifier, qint64(INT_MAX)));
}

QList<DTableItem*> DTable::MatchingItems(int roll) const
{
    QList<DTableItem*> items;
    for (int i = 0; i < mItems.GetSize(); ++i) {
        DTableItem* item = mItems.GetAt(i);
        if (item != nullptr && item->Matches(roll))
            items.append(item);
    }
    return items;
}

namespace {

// Loads the table a row names for as long as f runs, then drops it again.
template <class F> void WithNestedTable(DTableItem* item, F f)
{
    // EnsureLoaded returns the file's earlier load status so it can be put back.
    DFileObject* file = item->GenerateFile();
    const unsigned previous = file->EnsureLoaded(0);
    // The retained reference keeps the table alive after RestoreLoadStatus, which is why f can run
    // after the restore; a loaded object that is not a DTable reaches f as null.
    const FCRef<DTable> nested = FCRetain(dynamic_cast<DTable*>(file->GetCoreObjectRaw()));
    file->RestoreLoadStatus(previous);
    f(nested.get());
}

} // namespace

FCString DTable::RollFirst(int depth)
{
    if (depth > kMaxDepth)
        return FCString();
    const QList<DTableItem*> items = MatchingItems(Roll());
    if (items.isEmpty())
        return FCString();
    DTableItem* item = items.first();
    // Every row kind but a table gives its stored text.
    if (item->Generate() != kTableGenerateTable)
        return item->GenerateString();
    // Checked before the nested file is loaded, so a table at the limit never loads another.
    if (depth + 1 > kMaxDepth)
        return FCString();
    FCString text;
    WithNestedTable(item, [&](DTable* nested) {
        if (nested != nullptr)
            text = nested->RollFirst(depth + 1);
    });
    return text;
}
