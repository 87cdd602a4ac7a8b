// What a class feature amounts to for a character: the numbers in braces of its uses figured from
// his level, hit dice, size and ability modifiers, and the form of the uses whose conditions hold.
#include "core/records/DFeatureInfo.h"

#include <gtest/gtest.h>

namespace feature_uses_test {

namespace {

DFeatureInfo::UsesValues Values(int level, int hitDice, int size, int wisdom, int charisma)
{
    DFeatureInfo::UsesValues values;
    values.level = level;
    values.hitDice = hitDice;
    values.size = size;
    values.modifiers[4] = wisdom;
    values.modifiers[5] = charisma;
    return values;
}

} // namespace

TEST(FeatureUses, FiguresNumbersAndChoosesTheFormThatHolds)
{
    struct Case
    {
        const char* uses;
        DFeatureInfo::UsesValues values;
        const char* shown;
    };
    const Case cases[] = {
        // Sums, products and quotients left to right, * and / first; parentheses group.
        {"{1+level/5}/day", Values(10, 10, 4, 0, 0), "3/day"},
        {"{(level+2)/3} targets", Values(4, 4, 4, 0, 0), "2 targets"},
        {"{((level))*2} hp", Values(7, 7, 4, 0, 0), "14 hp"},
        // Hit dice and the levels of other classes.
        {"{level+other/4}/day, DC {10+HD/2+Wis}", Values(7, 11, 4, 3, 0), "8/day, DC 18"},
        // A signed number keeps its sign; any other stays at 0 or more.
        {"{+Cha}/{level-3}", Values(1, 1, 4, 0, -1), "-1/0"},
        // The first form whose conditions hold; none holding shows nothing.
        {"level>=16:magic, lawful, adamantine|level>=10:magic, lawful|magic", Values(12, 12, 4, 0, 0), "magic, lawful"},
        {"level>=16:a|level>=10:b", Values(4, 4, 4, 0, 0), ""},
        {"size<4,level>=12:1d10|size<4:1d4|1d6", Values(12, 12, 3, 0, 0), "1d10"},
        {"size<4,level>=12:1d10|size<4:1d4|1d6", Values(12, 12, 4, 0, 0), "1d6"},
        // A condition compares with a word too.
        {"Int<=0:+0 AC|level<Int:+{level} AC|{+Int} AC",
         [] {
             DFeatureInfo::UsesValues values = Values(1, 7, 4, 0, 0);
             values.modifiers[3] = 2;
             return values;
         }(),
         "+1 AC"},
        // Text before a colon that reads as no condition is text.
        {"targets: {level}", Values(2, 2, 4, 0, 0), "targets: 2"},
        // A brace that does not read as a number stays as written; a division by 0 too.
        {"{level/0} and {Foo}", Values(2, 2, 4, 0, 0), "{level/0} and {Foo}"},
        {"{(level} ({level})", Values(2, 2, 4, 0, 0), "{(level} (2)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DFeatureInfo::FigureUses(QString::fromLatin1(c.uses), c.values), QString::fromLatin1(c.shown)) << c.uses;
}

} // namespace feature_uses_test
