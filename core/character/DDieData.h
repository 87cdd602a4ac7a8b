#pragma once

#include "core/core_export.h"

class FCArchive;
namespace odbc {
class ResultSet;
}

// The number of sides of one die (4 for a d4, 100 for percentile dice).
using DDieType = int;

// A number of dice of one kind, as rules records and races store it; a plain value.
class VALTOR_CORE_EXPORT DDieData
{
public:
    DDieData() = default;
    DDieData(int count, DDieType type) : mDieCount(count), mDieType(type) {}

    void SetDieCount(int count) { mDieCount = count; }
    void SetDieType(DDieType type) { mDieType = type; }
    void Set(int count, DDieType type)
    {
        mDieCount = count;
        mDieType = type;
    }
    int GetDieCount() const { return mDieCount; }
    DDieType GetDieType() const { return mDieType; }

    // Count from the row's "DieCount", sides from its "DieType".
    void SetData(odbc::ResultSet* row);
    // The sum of the dice; a negative count rolls nothing.
    int Roll() const;

    bool operator==(const DDieData& other) const = default;

private:
    int mDieCount = 0;
    DDieType mDieType = 4;
};

// Count, then sides, each as a 32-bit integer.
VALTOR_CORE_EXPORT FCArchive& operator<<(FCArchive& archive, const DDieData& dice);
VALTOR_CORE_EXPORT FCArchive& operator>>(FCArchive& archive, DDieData& dice);
