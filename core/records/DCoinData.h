#pragma once

#include "core/core_export.h"
#include "core/records/DRulesTypes.h"

class FCArchive;
namespace odbc {
class ResultSet;
}

// A price of some coins of one kind, as the rules tables give prices. A plain value.
class VALTOR_CORE_EXPORT DCoinData
{
public:
    DCoinData() = default;
    DCoinData(const DCoinData&) = default;
    DCoinData& operator=(const DCoinData&) = default;

    DCoinType GetCoinType() const { return mCoinType; }
    void SetCoinType(DCoinType type) { mCoinType = type; }
    int GetCoinCount() const { return mCoinCount; }
    void SetCoinCount(int count) { mCoinCount = count; }

    // Reads EpicCoinCount when epic is set, else CoinCount, then CoinType.
    void SetData(odbc::ResultSet* row, bool epic);
    // Reads the count and the coin type from those columns (1-based), for a query that names
    // them in its own order.
    void SetData(odbc::ResultSet* row, int countColumn, int typeColumn);
    // The count, then the coin type; no object header.
    void Serialize(FCArchive& archive);

    // The count times the copper rate of its coin's row; the count itself when the coin
    // kind has no row.
    int GetCopperCost() const;

private:
    DCoinType mCoinType = kCoinCopper;
    int mCoinCount = 0;
};

// A coin type read from outside (a document or a rules row) names a coin only from copper
// to platinum; any other value gives the fallback.
VALTOR_CORE_EXPORT DCoinType CheckedCoinType(int type, DCoinType fallback);
