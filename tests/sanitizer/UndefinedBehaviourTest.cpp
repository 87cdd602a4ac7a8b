#include <gtest/gtest.h>

#include <climits>

namespace {

// Kept out of line and fed through a volatile, so the compiler cannot fold the overflow away.
[[gnu::noinline]] int NextNumber(int number) { return number + 1; }

volatile int gLargest = INT_MAX;
volatile int gSink = 0;

// In recover mode UBSan only prints "runtime error" and the program goes on, so a test meeting
// undefined behaviour would pass; the sanitizer build stops the program instead.
TEST(UndefinedBehaviour, SignedOverflowStopsTheProgram) { EXPECT_DEATH(gSink = NextNumber(gLargest), "signed integer overflow"); }

} // namespace
