#pragma once

#include "core/core_export.h"

class FCArchive;

// Spells-per-day numbers kept with an archive form: one value and two arrays of ten.
class VALTOR_CORE_EXPORT DSpellsPerDayValues
{
public:
    static constexpr int kValueCount = 10;

    DSpellsPerDayValues() = default;
    DSpellsPerDayValues(const DSpellsPerDayValues&) = default;
    DSpellsPerDayValues& operator=(const DSpellsPerDayValues&) = default;

    // The single value, then the first ten, then the second ten, as 32-bit integers.
    void Serialize(FCArchive& archive);

private:
    int mValue = 0;
    int mFirst[kValueCount] = {};
    int mSecond[kValueCount] = {};
};
