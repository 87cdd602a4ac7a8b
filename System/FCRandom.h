#pragma once

#include "System/system_export.h"

// Subtractive lagged generator (55 words, lags 55 and 24, modulo 2^32).
class VALTOR_SYSTEM_EXPORT FCRandomGenerator
{
public:
    explicit FCRandomGenerator(unsigned seed = 161803398u);

    void SetSeed(unsigned seed);
    // The seed word as SetSeed left it (its last running value, not the seed given).
    unsigned GetSeed() const { return mSeed; }

    unsigned GetRandom();
    // GetRandom(0, n) with n taken as signed.
    int GetRandom(unsigned n);
    // lo .. hi - 1; 0 without drawing when the range is empty.
    int GetRandom(int lo, int hi);

private:
    unsigned mSeed = 0;
    unsigned mTable[55] = {};
    int mFirst = 0;
    int mSecond = 31;
};

namespace FC {
extern VALTOR_SYSTEM_EXPORT unsigned theAppStartTime;
extern VALTOR_SYSTEM_EXPORT unsigned theCurrentRunTime;

// Milliseconds of a monotonic clock; wraps after 2^32 ms.
VALTOR_SYSTEM_EXPORT unsigned GetSystemTime();
VALTOR_SYSTEM_EXPORT void ResetAppTime();
VALTOR_SYSTEM_EXPORT unsigned GetAppTime();
VALTOR_SYSTEM_EXPORT unsigned GetCurrentRunTime();
VALTOR_SYSTEM_EXPORT void SetCurrentRunTime(unsigned time);

VALTOR_SYSTEM_EXPORT void SeedRandom();
VALTOR_SYSTEM_EXPORT void SeedRandom(unsigned seed);
VALTOR_SYSTEM_EXPORT int GetRandom(unsigned n);
VALTOR_SYSTEM_EXPORT int GetRandom(int lo, int hi);
// 0 .. 100 inclusive.
VALTOR_SYSTEM_EXPORT int GetRandomPercent();

// While it lives, the program's random numbers run from a sequence of their own started at
// seed; afterwards the program's sequence goes on where it was. So a result rebuilt from the
// same seed comes out the same every time.
class VALTOR_SYSTEM_EXPORT ScopedRandomSeed
{
public:
    explicit ScopedRandomSeed(unsigned seed);
    ~ScopedRandomSeed();
    ScopedRandomSeed(const ScopedRandomSeed&) = delete;
    ScopedRandomSeed& operator=(const ScopedRandomSeed&) = delete;

private:
    FCRandomGenerator mKept;
};
}
