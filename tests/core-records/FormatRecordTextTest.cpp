/*
 * Checks that FormatRecordText replaces each plain %d or %i with the next number in order and
 * turns %% into one %. Every other percent sequence, and any specifier left after the numbers run
 * out, stays as written.
 */
#include "core/database/FormatRecordText.h"

#include <gtest/gtest.h>

namespace format_record_text_test {

namespace {

struct Case
{
    const char* format;
    // Numbers are 64-bit, so the last case can pass a value beyond the 32-bit range.
    std::initializer_list<qint64> numbers;
    const char* expected;
};

TEST(FormatRecordText, ReplacesOnlyIntegerSpecifiersAndDoublePercent)
{
    const Case cases[] = {
        {"Rage %d/day", {3}, "Rage 3/day"},
        {"Sneak attack +%id6", {2}, "Sneak attack +2d6"},
        {"%d of %d", {1, -4}, "1 of -4"},
        {"100%% sure, %d", {7}, "100% sure, 7"},
        {"No number", {5}, "No number"},
        // Numbers run out: the specifier stays as written.
        {"%d and %d", {9}, "9 and %d"},
        {"%d", {}, "%d"},
        // Anything else is text, never an argument read.
        {"%s %n %x %5d %ld %", {1}, "%s %n %x %5d %ld %"},
        {"%%d", {4}, "%d"},
        {"", {1}, ""},
        {"big %d", {9000000000LL}, "big 9000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatRecordText(QString::fromLatin1(c.format), c.numbers), QString::fromLatin1(c.expected)) << c.format;
}

} // namespace

} // namespace format_record_text_test
