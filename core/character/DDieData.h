#pragma once

// The number of sides of one die (4 for a d4, 100 for percentile dice).
using DDieType = int;

// A number of dice of one kind, as rules records and races store it; a plain value.
class DDieData
{
public:
    DDieData() = default;

    void SetDieCount(int count) { mDieCount = count; }
    void SetDieType(DDieType type) { mDieType = type; }
    int GetDieCount() const { return mDieCount; }
    DDieType GetDieType() const { return mDieType; }

private:
    int mDieCount = 0;
    DDieType mDieType = 4;
};
