#pragma once

#include "core/core_export.h"
#include "System/FCObject.h"
#include "System/FCString.h"

class DFileObject;
class QTextStream;

// What a row matches (DTableResultType): one roll value, or a range.
using DTableResultType = int;
enum : int { kTableResultValue = 0, kTableResultRange = 1 };

// How a row counts what it yields (DTableCountType).
using DTableCountType = int;
enum : int {
    kTableCountFixed = 0, // CountNumber
    kTableCountDice = 1, // CountNumber dice of CountDie sides plus CountModifier, times CountMultiplier
    kTableCountPercent = 2, // CountNumber per cent of the table roll
    kTableCountBetween = 3, // one die of CountDie - CountNumber sides plus CountNumber
    kTableCountPerPoints = 4, // one per CountNumber points of the table roll
};

// What a row yields (DTableGenerateType).
using DTableGenerateType = int;
enum : int {
    kTableGenerateMonster = 0,
    kTableGenerateCharacter = 1,
    kTableGenerateTreasure = 2,
    kTableGenerateTable = 3,
    kTableGenerateText = 4,
};

// One row of a random table: which rolls it matches, how many of what it yields (a
// monster, character, treasure or table file, or a line of text), and for characters the
// level, race and alignment wanted.
class VALTOR_CORE_EXPORT DTableItem : public FCObject
{
    FC_DECLARE_DYNAMIC(DTableItem)

public:
    DTableItem();
    // Every field but the alignment text; the file objects are copied into new ones.
    DTableItem(const DTableItem& other);
    DTableItem& operator=(const DTableItem&) = delete;
    ~DTableItem() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;

    int Condition() const { return mCondition; }
    DTableResultType Result() const { return mResult; }
    int ResultFrom() const { return mResultFrom; }
    int ResultTo() const { return mResultTo; }
    DTableCountType Count() const { return mCount; }
    int CountNumber() const { return mCountNumber; }
    int CountDie() const { return mCountDie; }
    int CountModifier() const { return mCountModifier; }
    int CountMultiplier() const { return mCountMultiplier; }
    DTableGenerateType Generate() const { return mGenerate; }
    int MiscLevel() const { return mMiscLevel; }
    int MiscAlignment() const { return mMiscAlignment; }
    DFileObject* GenerateFile() const { return mFileObject.get(); }
    DFileObject* getFileObject() const { return mFileObject.get(); }
    DFileObject* MiscRace() const { return mMiscRace.get(); }
    FCString GenerateString() const { return mText; }
    const FCString& AlignmentText() const { return mAlignmentText; }

    void setCondition(int condition) { mCondition = condition; }
    void setResult(DTableResultType result) { mResult = result; }
    void setCount(DTableCountType count) { mCount = count; }
    void setGenerate(DTableGenerateType generate) { mGenerate = generate; }
    void setResultData(int from, int to);
    void setCountData(int number, int die, int modifier, int multiplier);
    // Copies the given file object's kind, set and path into the row's own.
    void setFileObject(const DFileObject* file);
    void setGenerateData(const DFileObject* file, const FCString& text);
    // The row keeps a copy of the race entry; a null race clears it.
    void setMiscData(int level, DFileObject* race, int alignment, const FCString& alignmentText);

    // True when a table roll selects this row.
    bool Matches(int roll) const;
    // How many the row yields for a table roll, as its count kind says: never below 0 nor above
    // kMaxCount, so a 999d999×100000 row cannot hang nested tables or treasure; a range "3-7"
    // gives 3 to 7.
    static constexpr int kMaxCount = 10000;
    int RollCount(int tableRoll) const;
    // The text of the "count" element: 3, 2d4+1*10, 50%, 1-6, per 10.
    FCString CountText() const;
    // The text of the "extra" element: HD 3, Lvl 5, Elf, Lawful Good, ECL 4, Order 2.
    FCString ExtraText() const;

    void writeXML(QTextStream& stream) const;

private:
    int mCondition = 0;
    DTableResultType mResult = kTableResultValue;
    int mResultFrom = 0;
    int mResultTo = 0;
    DTableCountType mCount = kTableCountFixed;
    int mCountNumber = 0;
    int mCountDie = 0;
    int mCountModifier = 0;
    int mCountMultiplier = 1;
    DTableGenerateType mGenerate = kTableGenerateMonster;
    FCRef<DFileObject> mFileObject;
    FCString mText;
    int mMiscLevel = 0;
    FCRef<DFileObject> mMiscRace;
    int mMiscAlignment = 0;
    FCString mAlignmentText;
};
