/*
 * Checks the layer's name-pattern functions against fixed expectations. A parameterized table
 * feeds pattern and name pairs to hvl_pattern_match, with one test per row. Separate tests cover
 * many-star patterns on a long name, hvl_pattern_valid and hvl_name_depth, and
 * hvl_safe_relative_name on names that could leave a target folder.
 */
#include "System/hvl/dbase.h"

#include <gtest/gtest.h>
#include <string>

namespace pattern_test {

namespace {

// One row of the table: the pattern, the name tested against it, and whether a match is expected.
struct PatternCase
{
    const char* pattern;
    const char* name;
    bool matches;
};

class PatternTest : public ::testing::TestWithParam<PatternCase>
{
};

} // namespace

TEST_P(PatternTest, Matches)
{
    const PatternCase& c = GetParam();
    // The streamed text labels a failing row with its pattern and name; otherwise the report shows
    // only the parameter index.
    EXPECT_EQ(hvl_pattern_match(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
}

// The rows show that matching ignores case, '?' takes exactly one character, and '*' may take
// nothing and crosses '/'. Sets allow ranges and a leading '!' to negate. A backquote makes the
// next character literal. A '!' negates the rest of the pattern from where it stands, so "x!y*"
// accepts "xzz" but not "xyz".
INSTANTIATE_TEST_SUITE_P(
    Language, PatternTest,
    ::testing::Values(PatternCase{"readme.txt", "ReadMe.TXT", true}, PatternCase{"abc", "abd", false},
                      PatternCase{"a?c", "abc", true}, PatternCase{"a?c", "ac", false}, PatternCase{"*.txt", "a.txt", true},
                      PatternCase{"*.txt", "docs/b.txt", true}, PatternCase{"*", "", true}, PatternCase{"*.*", "noext", false},
                      PatternCase{"*a*b", "xxaxxbxxb", true}, PatternCase{"\x1a.bmp", "knight.bmp", true},
                      PatternCase{"\x1a.bmp", "a.b.bmp", false}, PatternCase{"\x1a", "a.b", false},
                      PatternCase{"[a-c]*", "Bear", true}, PatternCase{"[!a-c]*", "dragon", true},
                      PatternCase{"[!a-c]*", "Bear", false}, PatternCase{"[xyz]", "Y", true}, PatternCase{"[`]]x", "]x", true},
                      PatternCase{"[`!]", "!", true}, PatternCase{"`*", "*", true}, PatternCase{"`*", "a", false},
                      PatternCase{"a`?", "a?", true}, PatternCase{"!*.bmp", "a.txt", true}, PatternCase{"!*.bmp", "a.bmp", false},
                      PatternCase{"x!y*", "xzz", true}, PatternCase{"x!y*", "xyz", false},
                      // Invalid patterns match nothing.
                      PatternCase{"abc`", "abc", false}, PatternCase{"abc!", "abc", false}, PatternCase{"[abc", "a", false},
                      PatternCase{"[a`]", "a", false}, PatternCase{"", "", true}, PatternCase{"", "a", false}));

// Every star tries each length; a pattern of many stars on a long name must still finish.
TEST(PatternMatching, ManyStarsOnALongName)
{
    // Appended rather than concatenated: GCC 12 warns falsely on the inlined concatenation.
    std::string name(200, 'a');
    // The name is 204 characters, so each of the 12 stars has many places to stop. The "*b" tail
    // never matches, so every split must be rejected, and the test only needs the call to return.
    name += ".txt";
    std::string pattern;
    for (int i = 0; i < 12; ++i)
        pattern += "*a";
    EXPECT_FALSE(hvl_pattern_match((pattern + "*b").c_str(), name.c_str()));
    EXPECT_TRUE(hvl_pattern_match((pattern + "*.txt").c_str(), name.c_str()));
    // A leading '!' turns the failed match above into true.
    EXPECT_TRUE(hvl_pattern_match(("!" + pattern + "*b").c_str(), name.c_str()));
}

TEST(PatternValidity, EndingsAndSets)
{
    EXPECT_TRUE(hvl_pattern_valid("docs\\*.txt"));
    // A doubled backquote is an escaped backquote, while a single one at the end has nothing to
    // escape and makes the pattern invalid.
    EXPECT_TRUE(hvl_pattern_valid("a``"));
    EXPECT_FALSE(hvl_pattern_valid("abc`"));
    EXPECT_FALSE(hvl_pattern_valid("!"));
    EXPECT_FALSE(hvl_pattern_valid("[!a-c"));
    EXPECT_FALSE(hvl_pattern_valid(nullptr));
    EXPECT_EQ(hvl_name_depth("a.txt"), 0);
    // Both '\' and '/' count as separators, so this name has depth 2.
    EXPECT_EQ(hvl_name_depth("docs\\sub/b.txt"), 2);
}

// Names are judged per component. ".." alone is rejected wherever it stands, but "..a" and "a..b"
// are ordinary names. A leading '/' or '\', a drive-style "C:" and the empty name are rejected.
TEST(PatternSafety, NamesThatLeaveTheTarget)
{
    const struct
    {
        const char* name;
        bool safe;
    } cases[] = {{"a/b.txt", true},    {"..a/b", true},     {"a..b", true}, {"../a", false},
                 {"a/../../b", false}, {"a\\..\\b", false}, {"..", false},  {"/etc/passwd", false},
                 {"\\root", false},    {"C:x", false},      {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(hvl_safe_relative_name(c.name), c.safe) << c.name;
}

} // namespace pattern_test
