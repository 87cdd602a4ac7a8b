#pragma once

#include "core/core_export.h"
#include "System/FCString.h"
#include "core/documents/DTableItem.h"

#include <QHash>
#include <QList>
#include <functional>

class DTable;
class DTreasure;

// What one roll of a random table yields, merged as the table generator lists it: one entry
// per kind and name (monsters and characters also per level, alignment and race), in the order
// they first came up, and one hoard that every treasure row of the roll adds to.
class VALTOR_CORE_EXPORT DTableRollResult
{
public:
    struct Entry
    {
        DTableGenerateType kind = kTableGenerateText;
        // The text of a text row; the base file name of the document a monster or character
        // row names; empty for the treasure.
        FCString name;
        // A copy of the first table row that gave the entry; the result holds one reference.
        DTableItem* row = nullptr;
        // The rows' counts added up; for the treasure, the hoards put into the one hoard.
        qint64 count = 0;
    };

    DTableRollResult();
    DTableRollResult(const DTableRollResult&) = delete;
    DTableRollResult& operator=(const DTableRollResult&) = delete;
    ~DTableRollResult();

    // Whether a row's result of that name counts toward the entry: one kind and name, and for
    // monsters and characters the same level, alignment and race. Results of later rolls
    // shown beside an entry merge by the same rule.
    static bool Merges(const Entry& entry, const DTableItem& row, const FCString& name);

    const QList<Entry>& Entries() const { return mEntries; }
    // The treasure rows' entry, or null when none came up.
    const Entry* Treasure() const { return mTreasure >= 0 ? &mEntries.at(mTreasure) : nullptr; }
    // The hoard the treasure rows added to; null when none came up or no hoard was given for
    // them. The result holds one reference.
    DTreasure* Hoard() const { return mHoard.get(); }
    // Hoards the treasure rows rolled, one per count of every treasure row that came up, as
    // far as the roller's limit lets them; put into the hoard when there is one.
    int TreasureRuns() const { return mTreasureRuns; }
    // Tables asked to be rolled, those refused for their depth included.
    int TableRolls() const { return mTableRolls; }
    bool Cancelled() const { return mCancelled; }

private:
    friend class DTableRoller;

    QList<Entry> mEntries;
    // The treasure documents the treasure rows name, read once, by path; null where one
    // does not read. One reference each.
    QHash<QString, DTreasure*> mDocuments;
    int mTreasure = -1;
    FCRef<DTreasure> mHoard;
    bool mHoardAsked = false;
    int mTreasureRuns = 0;
    int mTableRolls = 0;
    bool mCancelled = false;
};

// Rolls a random table as the table generator does. Every row that matches the table's roll
// counts, with the count its kind gives; a row naming another table rolls that table count
// times one level deeper (found by name among the table documents of the row's source set,
// and kept loaded there), down to DTable::kMaxDepth. Monster, character and text rows become
// entries of the result; treasure rows add to one hoard: count hoards each time one comes up,
// each hoard a copy of the treasure document the row names and the treasure generated at its
// encounter level (when it has one).
//
// One roll asks for at most kMaxTableRolls tables, every call counting, those refused for
// their depth too, so a table that names itself cannot keep it busy; its treasure rows
// together add at most kMaxTreasureRuns hoards (an encounter level 30 run reads the item
// tables for tens of milliseconds, and every copy holds the document's items once more).
class VALTOR_CORE_EXPORT DTableRoller
{
public:
    static constexpr int kMaxTableRolls = 10000;
    static constexpr int kMaxTreasureRuns = 50;

    // Asked before every table roll with the result so far; false cancels the roll, and what
    // was rolled stays in the result.
    using Progress = std::function<bool(const DTableRollResult& sofar)>;
    // The hoard the treasure rows add to, asked once, at the first treasure row that comes up,
    // with that row; a null hoard takes no treasure. The result takes the reference. Without
    // a source the hoard starts empty.
    using HoardSource = std::function<DTreasure*(const DTableItem& row)>;

    void SetProgress(Progress progress) { mProgress = std::move(progress); }
    void SetHoardSource(HoardSource source) { mHoardSource = std::move(source); }
    // Fewer runs for callers that cannot wait for treasure; never more than kMaxTreasureRuns.
    void SetMaxTreasureRuns(int runs) { mMaxTreasureRuns = qBound(0, runs, kMaxTreasureRuns); }

    // Rolls the table into result, a new one: its counts are the roll's budget.
    void Roll(DTable* table, DTableRollResult& result) const;

    // The treasure document the row names, read anew; null when it does not read. One
    // reference.
    static DTreasure* DocumentOf(const DTableItem& row);

private:
    bool KeepRolling(DTableRollResult& result) const;
    void RollTable(DTable* table, int depth, DTableRollResult& result) const;
    void AddEntry(DTableItem* row, qint64 count, DTableRollResult& result) const;
    void AddTreasure(DTableItem* row, qint64 count, DTableRollResult& result) const;

    Progress mProgress;
    HoardSource mHoardSource;
    int mMaxTreasureRuns = kMaxTreasureRuns;
};
