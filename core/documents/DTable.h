#pragma once

#include "core/core_export.h"
#include "System/FCContainers.h"
#include "System/FCObject.h"
#include "System/FCString.h"
#include "core/documents/DTableItem.h"

class QTextStream;

// A random table (.tbl document): dice to roll and the rows that say what each result
// yields. The rows are tested and written in their order.
class VALTOR_CORE_EXPORT DTable : public FCObject
{
    FC_DECLARE_DYNAMIC(DTable)

public:
    static constexpr int kMagicNumber = 0x09090909;
    // Nested tables are rolled down to this depth; a table reached deeper is ignored.
    static constexpr int kMaxDepth = 32;

    DTable();
    // Copies of the rows, the dice and the notes; the name stays empty.
    DTable(const DTable& other);
    DTable& operator=(const DTable&) = delete;
    ~DTable() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;

    int Count() const { return mCount; }
    void setCount(int count) { mCount = count; }
    int Die() const { return mDie; }
    void setDie(int die) { mDie = die; }
    int Modifier() const { return mModifier; }
    void setModifier(int modifier) { mModifier = modifier; }
    const FCString& Notes() const { return mNotes; }
    void setNotes(const FCString& notes) { mNotes = notes; }
    const FCString& Name() const { return mName; }
    void setName(const FCString& name) { mName = name; }

    FCPointerArray<DTableItem>& GetItemArray() { return mItems; }
    const FCPointerArray<DTableItem>& GetItemArray() const { return mItems; }
    // Appends and retains the row.
    void AddItem(DTableItem* item);
    // Takes the row out and releases it; nothing happens for a row of another table.
    void RemoveItem(DTableItem* item);
    void RemoveAllItems();

    // A new table with one reference, named after the file; null when the file does not
    // open, is not a table, or is damaged or cut short.
    static DTable* CreateFromFile(const FCString& path);
    // False, with any old file left as it was, when the file could not be written.
    bool SaveToFile(const FCString& path);

    void writeXML(QTextStream& stream) const;

    // Count dice of Die sides plus Modifier.
    int Roll() const;
    // The rows a roll selects, in row order.
    QList<DTableItem*> MatchingItems(int roll) const;

    // The table generator's roll is DTableRoller's.
    // The character generator's roll: the first matching row's text, or for a row naming
    // another table that table's result; a null text when no row matches.
    FCString RollFirst(int depth = 0);

private:
    FCPointerArray<DTableItem> mItems;
    int mCount = 1;
    int mDie = 1;
    int mModifier = 0;
    FCString mNotes;
    FCString mName;
};
