/*
 * Keeps a purse as one int count per coin type, doing arithmetic in qint64 and clamping back into
 * int with Saturate. Copper values come from the fixed kCopperWorth table, not from the rules'
 * coin rows; only GetGoldDescription reads the database. Balance folds everything into copper and
 * silver digits plus gold, while MakePositive repays each negative count from smaller coins or the
 * next larger one. A purse leaves as a "currency" XML element or, copper first, through an
 * archive.
 */
#include "core/records/DCurrency.h"

#include "core/database/DDatabase.h"
#include "core/documents/DXMLWriter.h"
#include "System/FCArchive.h"
#include "core/records/DCoinInfo.h"

#include <algorithm>
#include <limits>

namespace {

// Copper worth of one coin of each kind inside a purse.
constexpr qint64 kCopperWorth[kCoinTypeCount] = {1, 10, 100, 1000};

int Saturate(qint64 value)
{
    // For example 3,000,000,000 comes back as the int maximum.
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool IsCoin(DCoinType type) { return type >= kCoinCopper && type < kCoinTypeCount; }

} // namespace

void DCurrency::ClearAll() { std::fill(std::begin(mAmounts), std::end(mAmounts), 0); }

// A type outside the coin range reads as 0.
int DCurrency::GetAmount(DCoinType type) const { return IsCoin(type) ? mAmounts[type] : 0; }

void DCurrency::SetAmount(DCoinType type, int amount)
{
    if (IsCoin(type))
        mAmounts[type] = amount;
}

void DCurrency::AdjustAmount(DCoinType type, int amount)
{
    if (IsCoin(type))
        mAmounts[type] = Saturate(qint64(mAmounts[type]) + amount);
}

void DCurrency::SetAmount(int copper)
{
    // C++ division truncates toward zero, so 1234 gives 4 copper, 3 silver and 12 gold, and -25
    // gives -5 copper and -2 silver. Here platinum is set to 0.
    mAmounts[kCoinCopper] = copper % 10;
    mAmounts[kCoinSilver] = (copper / 10) % 10;
    mAmounts[kCoinGold] = copper / 100;
    mAmounts[kCoinPlatinum] = 0;
}

void DCurrency::AdjustAmount(int copper)
{
    // Same split as SetAmount(int), but each digit is added through the checked overload, so
    // counts saturate; for example -105 adds -5 copper and -1 gold, and the zero silver digit is
    // skipped.
    if (const int digit = copper % 10; digit != 0)
        AdjustAmount(kCoinCopper, digit);
    if (const int digit = (copper / 10) % 10; digit != 0)
        AdjustAmount(kCoinSilver, digit);
    if (const int gold = copper / 100; gold != 0)
        AdjustAmount(kCoinGold, gold);
}

void DCurrency::Balance()
{
    qint64 cp = mAmounts[kCoinCopper];
    qint64 sp = mAmounts[kCoinSilver];
    qint64 gp = mAmounts[kCoinGold];
    const qint64 pp = mAmounts[kCoinPlatinum];
    if (cp < 0) {
        // Borrow just enough silver to make copper non-negative: copper -12 gives k = 2, silver
        // drops by 2 and copper becomes 8.
        const qint64 k = -cp / 9 + 1;
        sp -= k;
        cp += 10 * k;
    }
    if (sp < 0) {
        const qint64 k = -sp / 9 + 1;
        gp -= k;
        sp += 10 * k;
    }
    // Carry up: after the borrows copper and silver are non-negative, so for example 8 copper and
    // 23 silver become 8 copper, 3 silver and 2 more gold; each platinum counts as 10 gold.
    sp += cp / 10;
    cp %= 10;
    gp += sp / 10;
    sp %= 10;
    gp += 10 * pp;
    mAmounts[kCoinCopper] = int(cp);
    mAmounts[kCoinSilver] = int(sp);
    // Copper and silver are 0 to 9 here, so only gold needs clamping; gold is negative when the
    // purse's whole value is.
    mAmounts[kCoinGold] = Saturate(gp);
    mAmounts[kCoinPlatinum] = 0;
}

void DCurrency::MakePositive()
{
    // Types are visited smallest first, so a larger count that a borrow has just pushed below zero
    // is repaid later in the same pass.
    for (int type = kCoinCopper; type < kCoinTypeCount; ++type)
        if (mAmounts[type] < 0)
            MakeCoinTypePositive(DCoinType(type));
}

void DCurrency::MakeCoinTypePositive(DCoinType type)
{
    if (!IsCoin(type))
        return;
    qint64 owed = mAmounts[type];
    if (owed >= 0)
        return;
    // Smaller coins pay whole coins of this kind only.
    for (int smaller = kCoinCopper; smaller < type && owed < 0; ++smaller) {
        const qint64 held = mAmounts[smaller];
        if (held <= 0)
            continue;
        const qint64 unit = kCopperWorth[type] / kCopperWorth[smaller];
        // Taking at most -owed keeps the smaller coins from overpaying.
        const qint64 taken = std::min(held / unit, -owed);
        mAmounts[smaller] = int(held - taken * unit);
        owed += taken;
    }
    // The rest is borrowed from the next larger coin, as Balance borrows.
    if (owed < 0 && type < kCoinPlatinum) {
        const qint64 k = -owed / 9 + 1;
        mAmounts[type + 1] = Saturate(mAmounts[type + 1] - k);
        owed += 10 * k;
    }
    mAmounts[type] = int(owed);
}

int DCurrency::GetCopperCost() const
{
    qint64 copper = 0;
    for (int type = kCoinCopper; type < kCoinTypeCount; ++type)
        copper += mAmounts[type] * kCopperWorth[type];
    // The sum is taken in 64 bits and clamped only at the end, so large counts of several kinds do
    // not wrap.
    return Saturate(copper);
}

int DCurrency::GetCopperCost(int count, DCoinType type)
{
    // A type outside the coin range returns the count unchanged.
    if (!IsCoin(type))
        return count;
    return Saturate(count * kCopperWorth[type]);
}

int DCurrency::GetConvertedToGoldAmount() const
{
    qint64 copper = 0;
    for (int type = kCoinCopper; type < kCoinTypeCount; ++type)
        copper += mAmounts[type] * kCopperWorth[type];
    // Division truncates toward zero: 250 copper give 2 gold, -250 give -2.
    return Saturate(copper / 100);
}

float DCurrency::GetCostAsFloat(DCoinType& type) const
{
    int largest = kCoinPlatinum;
    // The largest type with a non-zero count, negative counts included.
    while (largest >= kCoinCopper && mAmounts[largest] == 0)
        --largest;
    qint64 copper = 0;
    for (int coin = kCoinCopper; coin < kCoinTypeCount; ++coin)
        copper += mAmounts[coin] * kCopperWorth[coin];
    // A purse whose counts cancel out, such as 10 copper and -1 silver, is treated like an empty
    // one.
    if (copper == 0 || largest < kCoinCopper) {
        type = kCoinGold;
        return 0.0f;
    }
    type = DCoinType(largest);
    float value = float(copper);
    // For example 1 gold, 5 silver and 3 copper make 153 copper, divided by 10 twice to give 1.53
    // with type gold.
    for (int step = kCoinCopper; step < largest; ++step)
        value /= 10.0f;
    return value;
}

DCurrency& DCurrency::operator+=(const DCurrency& other)
{
    // Each count is added on its own, with no balancing between kinds.
    for (int type = kCoinCopper; type < kCoinTypeCount; ++type)
        mAmounts[type] = Saturate(qint64(mAmounts[type]) + other.mAmounts[type]);
    return *this;
}

DCurrency& DCurrency::operator-=(const DCurrency& other)
{
    for (int type = kCoinCopper; type < kCoinTypeCount; ++type)
        mAmounts[type] = Saturate(qint64(mAmounts[type]) - other.mAmounts[type]);
    return *this;
}

DCurrency& DCurrency::operator*=(int factor)
{
    for (int& amount : mAmounts)
        amount = Saturate(qint64(amount) * factor);
    return *this;
}

FCString DCurrency::GetGoldDescription() const
{
    // Only positive counts of the other kinds add the "+"; 12 gold and 3 copper read as the count
    // 12, "+ ", then gold's short name.
    const bool hasMore = mAmounts[kCoinCopper] > 0 || mAmounts[kCoinSilver] > 0 || mAmounts[kCoinPlatinum] > 0;
    const DCoinInfo* gold = DDatabase::GetCoinInfo(kCoinGold);
    if (gold == nullptr)
        return FCString();
    return FCString(QString::number(mAmounts[kCoinGold]) + (hasMore ? QStringLiteral("+ ") : QStringLiteral(" ")) +
                    gold->GetShortName());
}

void DCurrency::GetPrimaryCoinData(DCoinData& out) const
{
    // Each positive count overwrites the one before, so the largest positive kind wins.
    for (int type = kCoinCopper; type < kCoinTypeCount; ++type)
        if (mAmounts[type] > 0) {
            out.SetCoinCount(mAmounts[type]);
            out.SetCoinType(DCoinType(type));
        }
}

void DCurrency::writeXML(QTextStream& stream) const
{
    qint64 sum = 0;
    for (int amount : mAmounts)
        sum += amount;
    // The test sums the raw counts, so counts that cancel out, such as 5 copper and -5 silver,
    // write nothing.
    if (sum == 0)
        return;
    static const char* const kElements[kCoinTypeCount] = {"cp", "sp", "gp", "pp"};
    startXMLElement(stream, "currency");
    // Elements go platinum first, and only for non-zero counts.
    for (int type = kCoinPlatinum; type >= kCoinCopper; --type)
        if (mAmounts[type] != 0)
            writeXMLElement(stream, kElements[type], mAmounts[type]);
    endXMLElement(stream, "currency");
}

void DCurrency::Serialize(FCArchive& archive)
{
    // Storing and loading walk the same copper-first order, so archives stay in step.
    for (int& amount : mAmounts) {
        if (archive.IsStoring())
            archive << amount;
        else
            archive >> amount;
    }
}
