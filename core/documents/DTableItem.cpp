/*
 * Implements one table row: its match test, the rolling of its count, its display texts, and its
 * archive and XML forms. The row owns a DFileObject for the file it generates from and,
 * optionally, a copy of a race entry, both reached through FCRef. Serialize writes only the fields
 * the row's result, count and generate kinds use, so reading has to take the same branches in the
 * same order; the count multiplier comes last and is read only for object versions above 1.
 * RollCount and CountText both switch on the count kind, so a new kind needs a case in each.
 */
#include "core/documents/DTableItem.h"

#include "System/FCArchive.h"
#include "core/character/DDieRoller.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DXMLWriter.h"

#include <QTextStream>
#include <climits>

FC_IMPLEMENT_DYNAMIC(DTableItem, "FCObject", nullptr)

DTableItem::DTableItem() : mFileObject(new DFileObject) {}

// The source's file object is dereferenced; the default constructor always creates one and no
// setter clears it.
DTableItem::DTableItem(const DTableItem& other)
    : FCObject(other),
      mCondition(other.mCondition),
      mResult(other.mResult),
      mResultFrom(other.mResultFrom),
      mResultTo(other.mResultTo),
      mCount(other.mCount),
      mCountNumber(other.mCountNumber),
      mCountDie(other.mCountDie),
      mCountModifier(other.mCountModifier),
      mCountMultiplier(other.mCountMultiplier),
      mGenerate(other.mGenerate),
      mFileObject(new DFileObject(*other.mFileObject)),
      mText(other.mText),
      mMiscLevel(other.mMiscLevel),
      mMiscRace(other.mMiscRace != nullptr ? new DFileObject(*other.mMiscRace) : nullptr),
      mMiscAlignment(other.mMiscAlignment)
{
}

DTableItem::~DTableItem() = default;

FCObject* DTableItem::Clone() const { return new DTableItem(*this); }

void DTableItem::Serialize(FCArchive& archive)
{
    FCObject::Serialize(archive);
    if (archive.IsStoring()) {
        archive << mCondition << mResult << mResultFrom;
        // A value row stores only its from value; a range row adds its to value.
        if (mResult == kTableResultRange)
            archive << mResultTo;
        archive << mCount << mCountNumber;
        if (mCount == kTableCountDice)
            archive << mCountDie << mCountModifier;
        else if (mCount == kTableCountBetween)
            archive << mCountDie;
        archive << mGenerate;
        if (mGenerate == kTableGenerateText)
            archive << static_cast<const QString&>(mText);
        else
            mFileObject->Serialize(archive);
        // The race entry is preceded by a 1 or 0 flag so the reader knows whether one follows.
        archive << mMiscLevel << int(mMiscRace != nullptr ? 1 : 0);
        if (mMiscRace != nullptr)
            mMiscRace->Serialize(archive);
        archive << mMiscAlignment << mCountMultiplier;
        return;
    }

    // Fields a branch does not read keep their current values, such as the to value of a value
    // row.
    archive >> mCondition >> mResult >> mResultFrom;
    if (mResult == kTableResultRange)
        archive >> mResultTo;
    archive >> mCount >> mCountNumber;
    if (mCount == kTableCountDice)
        archive >> mCountDie >> mCountModifier;
    else if (mCount == kTableCountBetween)
        archive >> mCountDie;
    archive >> mGenerate;
    if (mGenerate == kTableGenerateText)
        archive >> mText;
    else
        mFileObject->Serialize(archive);
    int hasRace = 0;
    archive >> mMiscLevel >> hasRace;
    if (hasRace != 0) {
        // The entry is read fully into a new object before it replaces the row's race.
        FCRef<DFileObject> race(new DFileObject);
        race->Serialize(archive);
        mMiscRace = std::move(race);
    }
    archive >> mMiscAlignment;
    // Older files end before the multiplier, which then keeps its value, 1 for a new row.
    if (archive.GetObjectVersion() > 1)
        archive >> mCountMultiplier;
}

void DTableItem::setResultData(int from, int to)
{
    mResultFrom = from;
    mResultTo = to;
}

void DTableItem::setCountData(int number, int die, int modifier, int multiplier)
{
    mCountNumber = number;
    mCountDie = die;
    mCountModifier = modifier;
    mCountMultiplier = multiplier;
}

void DTableItem::setFileObject(const DFileObject* file)
{
    // A null file leaves the current one; assigning into the existing object keeps pointers handed
    // out by GenerateFile pointing at the updated entry.
    if (file != nullptr)
        *mFileObject = *file;
}

void DTableItem::setGenerateData(const DFileObject* file, const FCString& text)
{
    if (file != nullptr)
        setFileObject(file);
    // The text is set even when no file is given.
    mText = text;
}

void DTableItem::setMiscData(int level, DFileObject* race, int alignment, const FCString& alignmentText)
{
    mMiscLevel = level;
    mMiscAlignment = alignment;
    mAlignmentText = alignmentText;
    if (race == mMiscRace.get())
        return;
    // The row keeps its own copy of the race entry: the document sets may drop theirs.
    mMiscRace.reset(race != nullptr ? new DFileObject(*race) : nullptr);
}

bool DTableItem::Matches(int roll) const
{
    // A value row matches one number; a range row with from 3 and to 7 matches 3 to 7 inclusive.
    // Any other result kind matches nothing.
    if (mResult == kTableResultValue)
        return roll == mResultFrom;
    if (mResult == kTableResultRange)
        return mResultFrom <= roll && roll <= mResultTo;
    return false;
}

int DTableItem::RollCount(int tableRoll) const
{
    // Every count passes through this clamp to 0..kMaxCount; the 64-bit argument lets products and
    // sums exceed int first.
    const auto capped = [](qint64 count) { return int(qBound(qint64(0), count, qint64(kMaxCount))); };
    const qint64 number = mCountNumber;
    switch (mCount) {
    case kTableCountFixed: return capped(number);
    case kTableCountDice: {
        // More dice than the cap would only take time: the count is capped anyway.
        const unsigned dice = unsigned(qBound(qint64(0), number, qint64(kMaxCount)));
        const qint64 sum = DDieRoller::RollDiceSum(mCountDie, dice);
        // For 2d4+1*10 with dice summing 5: (5 + 1) * 10 = 60.
        return capped((sum + mCountModifier) * qint64(mCountMultiplier));
    }
    // A table roll of 80 on a 25% row gives 80 * 25 / 100 = 20.
    case kTableCountPercent: return capped(qint64(tableRoll) * number / 100);
    case kTableCountBetween: {
        // Both bounds can come up.
        const qint64 upper = mCountDie;
        // When the upper bound does not exceed the lower, the lower bound is the count.
        if (upper <= number)
            return capped(number);
        // For 3 to 7 there are 7 - 3 + 1 = 5 sides, so 3 + roll - 1 spans 3 to 7; the side count
        // is capped to fit RollDie's int.
        const qint64 sides = qMin(upper - number + 1, qint64(INT_MAX));
        return capped(number + DDieRoller::RollDie(int(sides)) - 1);
    }
    // A row counting one per 0 points yields nothing rather than dividing by zero.
    case kTableCountPerPoints: return number > 0 ? capped(qint64(tableRoll) / number) : 0;
    default: return 0;
    }
}

FCString DTableItem::CountText() const
{
    QString text;
    switch (mCount) {
    case kTableCountFixed: text = QString::number(mCountNumber); break;
    case kTableCountDice:
        // Count 2, die 4, modifier 1 and multiplier 10 give "2d4+1*10"; a modifier of 0 and a
        // multiplier of 1 are left out.
        text = QString::number(mCountNumber) + QLatin1Char('d') + QString::number(mCountDie);
        if (mCountModifier != 0)
            text += QLatin1Char('+') + QString::number(mCountModifier);
        if (mCountMultiplier != 1)
            text += QLatin1Char('*') + QString::number(mCountMultiplier);
        break;
    case kTableCountPercent: text = QString::number(mCountNumber) + QLatin1Char('%'); break;
    case kTableCountBetween: text = QString::number(mCountNumber) + QLatin1Char('-') + QString::number(mCountDie); break;
    case kTableCountPerPoints: text = QStringLiteral("per ") + QString::number(mCountNumber); break;
    default: break;
    }
    return FCString(text);
}

FCString DTableItem::ExtraText() const
{
    switch (mGenerate) {
    // The same misc level is shown as hit dice, character level, effective character level or text
    // order, depending on what the row generates.
    case kTableGenerateMonster: return FCString(QStringLiteral("HD %1").arg(mMiscLevel));
    case kTableGenerateCharacter: {
        QString text = QStringLiteral("Lvl %1").arg(mMiscLevel);
        // The race shows as its entry's base file name, between the level and the alignment text.
        if (mMiscRace != nullptr)
            text += QStringLiteral(", ") + mMiscRace->GetBaseFileName();
        return FCString(text + QStringLiteral(", ") + mAlignmentText);
    }
    case kTableGenerateTreasure: return FCString(QStringLiteral("ECL %1").arg(mMiscLevel));
    case kTableGenerateTable: return CountText();
    case kTableGenerateText: return FCString(QStringLiteral("Order %1").arg(mMiscLevel));
    default: return FCString("");
    }
}

void DTableItem::writeXML(QTextStream& stream) const
{
    startXMLElement(stream, "table-item");
    QString test = QString::number(mResultFrom);
    if (mResult == kTableResultRange)
        test += QLatin1Char('-') + QString::number(mResultTo);
    writeXMLElement(stream, "test", test);
    writeXMLElement(stream, "count", CountText());
    // Text rows write their text; every other kind writes its file's base name.
    writeXMLElement(stream, "text", mGenerate == kTableGenerateText ? mText : mFileObject->GetBaseFileName());
    // Rows with level 0 get no extra element, including table rows whose extra would be their
    // count text.
    if (mMiscLevel != 0)
        writeXMLElement(stream, "extra", ExtraText());
    endXMLElement(stream, "table-item");
}
