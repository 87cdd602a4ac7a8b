/*
 * Keeps one shared subtractive generator behind the FC free functions, plus a millisecond
 * application clock. SetSeed fills the 55-word table from the seed and stirs it four rounds; each
 * draw subtracts the word 31 places ahead (mod 55) from the current one. ScopedRandomSeed swaps a
 * freshly seeded generator into the shared slot and swaps the old one back when it goes.
 */
#include "System/FCRandom.h"

#include <chrono>
#include <utility>

FCRandomGenerator::FCRandomGenerator(unsigned seed) { SetSeed(seed); }

void FCRandomGenerator::SetSeed(unsigned seed)
{
    mSeed = seed;
    for (unsigned& word : mTable)
        word = 0;
    mTable[54] = seed;
    unsigned running = 1;
    for (int i = 0; i < 55; ++i) {
        // k reaches every slot once because 21 and 55 share no factor: i = 1 gives 21, i = 2 gives
        // 42, i = 3 gives 8.
        const int k = (21 * i) % 55;
        mTable[k] = running;
        running = mSeed - running;
        mSeed = mTable[k];
    }
    for (int round = 0; round < 4; ++round)
        for (int j = 0; j < 55; ++j)
            mTable[j] -= mTable[(j + 31) % 55];
    mFirst = 0;
    mSecond = 31;
}

unsigned FCRandomGenerator::GetRandom()
{
    mFirst = (mFirst + 1) % 55;
    mSecond = (mSecond + 1) % 55;
    mTable[mFirst] -= mTable[mSecond];
    return mTable[mFirst];
}

int FCRandomGenerator::GetRandom(unsigned n) { return GetRandom(0, int(n)); }

int FCRandomGenerator::GetRandom(int lo, int hi)
{
    if (lo >= hi)
        return 0;
    // Unsigned arithmetic keeps the span exact across the whole int range: lo = -5, hi = 5 gives
    // span 10 and results -5 to 4.
    const unsigned span = unsigned(hi) - unsigned(lo);
    return int(unsigned(lo) + GetRandom() % span);
}

namespace FC {
unsigned theAppStartTime = 0;
unsigned theCurrentRunTime = 0;

namespace {
FCRandomGenerator& generator()
{
    static FCRandomGenerator instance(161803398u);
    return instance;
}
// Constructed when the library loads, as the fixed start seed requires.
[[maybe_unused]] const bool kGeneratorReady = (generator(), true);
}

unsigned GetSystemTime()
{
    using namespace std::chrono;
    return unsigned(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void ResetAppTime() { theAppStartTime = GetSystemTime(); }
// Unsigned subtraction still gives the elapsed time after the clock word wraps.
unsigned GetAppTime() { return GetSystemTime() - theAppStartTime; }
unsigned GetCurrentRunTime() { return theCurrentRunTime; }
void SetCurrentRunTime(unsigned time) { theCurrentRunTime = time; }

void SeedRandom() { generator().SetSeed(GetSystemTime()); }
void SeedRandom(unsigned seed) { generator().SetSeed(seed); }
int GetRandom(unsigned n) { return generator().GetRandom(n); }
int GetRandom(int lo, int hi) { return generator().GetRandom(lo, hi); }
int GetRandomPercent() { return generator().GetRandom(0, 101); }

ScopedRandomSeed::ScopedRandomSeed(unsigned seed) : mKept(seed) { std::swap(generator(), mKept); }

ScopedRandomSeed::~ScopedRandomSeed() { std::swap(generator(), mKept); }
}
