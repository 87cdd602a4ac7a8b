#pragma once

#include "core/core_export.h"
#include "System/FCString.h"
#include "core/records/DCoinData.h"

class QTextStream;

// A purse: a count of every coin kind. A plain value. Counts may be negative while money
// moves; Balance and MakePositive repair them. Inside a purse a silver coin is always
// worth 10 copper, a gold 100 and a platinum 1000.
//
// Sums are taken in 64 bits and kept within int, so no amount wraps round; a coin type
// outside copper to platinum holds nothing and takes nothing.
class VALTOR_CORE_EXPORT DCurrency
{
public:
    DCurrency() = default;
    DCurrency(const DCurrency&) = default;
    DCurrency& operator=(const DCurrency&) = default;

    void ClearAll();

    int GetAmount(DCoinType type) const;
    void SetAmount(DCoinType type, int amount);
    void AdjustAmount(DCoinType type, int amount);
    // Spread a copper value over copper, silver and gold (platinum is left alone).
    void SetAmount(int copper);
    void AdjustAmount(int copper);

    // Copper and silver end between 0 and 9, everything else in gold; the value stays.
    void Balance();
    // Pays every negative count from smaller coins or by borrowing from the next larger.
    void MakePositive();

    int GetCopperCost() const;
    static int GetCopperCost(int count, DCoinType type);
    int GetConvertedToGoldAmount() const;
    // The value in the largest coin held; type tells which (gold for an empty purse).
    float GetCostAsFloat(DCoinType& type) const;

    DCurrency& operator+=(const DCurrency& other);
    DCurrency& operator-=(const DCurrency& other);
    DCurrency& operator*=(int factor);

    // The gold count and the gold coin's short name, "+" after the count when other coins
    // are held; empty when gold has no row in the rules database.
    FCString GetGoldDescription() const;
    // The largest coin with a positive count; out is left as it was when there is none.
    void GetPrimaryCoinData(DCoinData& out) const;
    // A "currency" element with one element per coin held; nothing for an empty purse.
    void writeXML(QTextStream& stream) const;

    // The four counts, copper first; no object header.
    void Serialize(FCArchive& archive);

protected:
    void MakeCoinTypePositive(DCoinType type);

private:
    int mAmounts[kCoinTypeCount] = {0, 0, 0, 0};
};
