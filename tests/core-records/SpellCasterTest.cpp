/*
 * Tests the spell and spell-caster records: copies and clones, the exact bytes that Serialize and
 * WriteObject produce, the reading of current and older archive forms, and spell names looked up
 * in a rules database. Expected streams are built from the Ints, ClassName and Float helpers and
 * compared as hex, so a failure shows the differing bytes. A DSpellCaster keeps one
 * DSpellCasterLevelInfo entry per spell level. A setter creates an entry only when its value
 * differs from what a missing level reads, and an adjuster only for a nonzero amount. Reading an
 * archive replaces every entry the caster had.
 */
#include "tests/core-records/ItemArchive.h"
#include "tests/core-records/RulesFixture.h"
#include "core/records/DSpell.h"
#include "core/records/DSpellCaster.h"

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace spell_caster_test {

using namespace itemarchive;

namespace {

// The core set's GUID and its stored bytes.
const QUuid kCoreGuid = QUuid::fromString(QStringLiteral("{dd525952-4cd0-40f7-8a23-922ae7f297cb}"));
// The byte form the archive writes for kCoreGuid, used wherever an expected stream holds that
// GUID.
const QByteArray kCoreBytes = QByteArray::fromHex("525952ddd04cf7408a23922ae7f297cb");
const QUuid kWizard = QUuid::fromString(QStringLiteral("{01234567-89ab-4cde-8f01-23456789abcd}"));
// The same byte form for kWizard.
const QByteArray kWizardBytes = QByteArray::fromHex("67452301ab89de4c8f0123456789abcd");

const QUuid kMagicMissile = QUuid::fromString(QStringLiteral("{11111111-0000-4000-8000-000000000001}"));
const QUuid kHiddenSpell = QUuid::fromString(QStringLiteral("{11111111-0000-4000-8000-000000000002}"));

// A class name as an archive stores it: a big-endian byte count, then big-endian UTF-16.
QByteArray ClassName(const char* name)
{
    QByteArray bytes;
    const int count = int(qstrlen(name)) * 2;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((count >> shift) & 0xFF));
    for (const char* c = name; *c != '\0'; ++c) {
        bytes.append('\0');
        bytes.append(*c);
    }
    return bytes;
}

QByteArray Float(float value)
{
    quint32 raw = 0;
    // The float's bit pattern goes through Ints like any integer. The caster ArchiveLayout test
    // expects exactly this at the level field.
    std::memcpy(&raw, &value, sizeof raw);
    return Ints({int(raw)});
}

// The eight counts of one spell level in getter order: per day, bonus per day, extra class
// per day, prepared, extra class prepared, known, can know, possible per day.
using Counts = std::array<int, 8>;

Counts CountsOf(const DSpellCaster& caster, int level)
{
    return {caster.GetSpellsPerDay(level),   caster.GetBonusSpellsPerDay(level),        caster.GetExtraClassSpellsPerDay(level),
            caster.GetSpellsPrepared(level), caster.GetExtraClassSpellsPrepared(level), caster.GetSpellsKnown(level),
            caster.GetSpellsCanKnow(level),  caster.GetPossibleSpellsPerDay(level)};
}

// What every getter reads for a level without an entry: spells per day and possible per day read
// -1, and the rest read 0.
constexpr Counts kNoEntry = {-1, 0, 0, 0, 0, 0, 0, -1};

// Counts of a fresh entry with one count changed.
Counts EntryWith(int index, int value)
{
    // A created entry differs from kNoEntry in its last count: possible per day starts at 0, while
    // a missing level reads -1.
    Counts counts = {-1, 0, 0, 0, 0, 0, 0, 0};
    counts[size_t(index)] = value;
    return counts;
}

// Passing false only looks the entry up, so this check never creates one.
bool HasEntry(DSpellCaster& caster, int level) { return caster.CreateSpellInfo(level, false) != nullptr; }

// A caster of a class at level 2.5 with entries for levels 0 and 1.
DSpellCaster MakeCaster()
{
    // Entries exist for levels 0 and 1 only. The caster also has max spell level 1, two bonus
    // spell levels, and the Casts and Prepares flags.
    DSpellCaster caster(kWizard, 2.5f);
    caster.SetSpellsPerDay(0, 4);
    caster.SetBonusSpellsPerDay(0, 1);
    caster.SetSpellsPrepared(0, 3);
    caster.SetSpellsPerDay(1, 2);
    caster.SetExtraClassSpellsPerDay(1, 1);
    caster.SetExtraClassSpellsPrepared(1, 1);
    caster.SetSpellsKnown(1, 5);
    caster.SetSpellsCanKnow(1, 6);
    caster.AdjustPossiblePerDay(1, 1);
    caster.SetMaxSpellLevel(1);
    caster.SetBonusSpellLevels(2);
    caster.AddCasterFlag(DSpellCaster::kCasterCasts | DSpellCaster::kCasterPrepares);
    return caster;
}

// Compares every scalar, the flag bits 1, 2, 4 and 8 one at a time, and the counts of levels 0 to
// 9. An extra or missing entry shows as a mismatch, because an entry reads possible per day 0
// where a missing level reads -1.
void ExpectSameCaster(const DSpellCaster& read, const DSpellCaster& expected)
{
    EXPECT_EQ(read.GetClassGuid(), expected.GetClassGuid());
    EXPECT_EQ(read.GetLevel(), expected.GetLevel());
    EXPECT_EQ(read.GetMaxSpellLevel(), expected.GetMaxSpellLevel());
    EXPECT_EQ(read.GetBonusSpellLevels(), expected.GetBonusSpellLevels());
    for (unsigned flag : {1u, 2u, 4u, 8u})
        EXPECT_EQ(read.HasCasterFlag(flag), expected.HasCasterFlag(flag)) << "flag " << flag;
    EXPECT_EQ(read.GetMaxSpellInfoLevel(), expected.GetMaxSpellInfoLevel());
    for (int level = 0; level <= 9; ++level)
        EXPECT_EQ(CountsOf(read, level), CountsOf(expected, level)) << "level " << level;
}

} // namespace

TEST(DSpell, CopiesCarryEveryFieldAndStayApart)
{
    DSpell spell(kMagicMissile, 1);
    spell.SetCasterClassGuid(kWizard);
    spell.SetCasterLevel(5);
    spell.SetTimesPerDay(3);

    const DSpell copy(spell);
    DSpell assigned;
    assigned = spell;
    // Clone returns a base pointer, and the FCRef holds the clone's only reference.
    FCRef<DSpell> clone(dynamic_cast<DSpell*>(spell.Clone()));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetReferenceCount(), 1);
    for (const DSpell* other : {&copy, static_cast<const DSpell*>(&assigned), static_cast<const DSpell*>(clone.get())}) {
        EXPECT_EQ(other->GetSpellGuid(), kMagicMissile);
        EXPECT_EQ(other->GetSpellLevel(), 1);
        EXPECT_EQ(other->GetCasterClassGuid(), kWizard);
        EXPECT_EQ(other->GetCasterLevel(), 5);
        EXPECT_EQ(other->GetTimesPerDay(), 3);
    }
    // Changing the clone must leave the source unchanged.
    clone->SetTimesPerDay(1);
    clone->SetCasterLevel(9);
    EXPECT_EQ(spell.GetTimesPerDay(), 3);
    EXPECT_EQ(spell.GetCasterLevel(), 5);
}

TEST(DSpell, ArchiveLayout)
{
    // The body is the spell GUID, spell level, caster class GUID, caster level and times per day,
    // in that order, with no class tag.
    DSpell spell(kCoreGuid, 3);
    spell.SetCasterClassGuid(kWizard);
    spell.SetCasterLevel(7);
    spell.SetTimesPerDay(2);
    const QByteArray bytes = Store([&spell](FCArchive& archive) { spell.Serialize(archive); });
    EXPECT_EQ(bytes.toHex(), (kCoreBytes + Ints({3}) + kWizardBytes + Ints({7, 2})).toHex());

    FCClassInfo::InitializeClasses();
    const QByteArray object = Store([&spell](FCArchive& archive) { archive.WriteObject(&spell); });
    // WriteObject puts the two bytes ffff and the class name in front of the same body that
    // Serialize wrote.
    EXPECT_EQ(object, QByteArray::fromHex("ffff") + ClassName("DSpell") + bytes);
    Reader reader(object);
    FCRef<DSpell> read(dynamic_cast<DSpell*>(reader.archive.ReadObject(nullptr, DSpell::GetStaticClassInfo())));
    ASSERT_NE(read, nullptr);
    // ReadObject must consume the stream exactly, leaving the reader at its end.
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(read->GetSpellGuid(), kCoreGuid);
    EXPECT_EQ(read->GetSpellLevel(), 3);
    EXPECT_EQ(read->GetCasterClassGuid(), kWizard);
    EXPECT_EQ(read->GetCasterLevel(), 7);
    EXPECT_EQ(read->GetTimesPerDay(), 2);

    // Cut inside the uses per day: nothing is handed out.
    Reader cut(object.left(object.size() - 2));
    EXPECT_EQ(cut.archive.ReadObject(nullptr, DSpell::GetStaticClassInfo()), nullptr);
    EXPECT_FALSE(cut.archive.IsOk());
}

TEST(DSpell, TimesPerDayDescription)
{
    DSpell spell;
    // A fresh spell's times per day is 0, which reads as At Will; a positive count reads as the
    // number.
    EXPECT_EQ(spell.GetTimesPerDayDescription(), FCString("At Will"));
    spell.SetTimesPerDay(3);
    EXPECT_EQ(spell.GetTimesPerDayDescription(), FCString("3"));
}

class SpellDescriptionTest : public rules::RulesDatabaseTest
{
protected:
    void SetUp() override
    {
        // Spell rows are added to the base rules data. The GUID columns use NOCASE collation, so
        // lookups match GUID text in either letter case. The second spell's SetType is not the
        // core set.
        ASSERT_TRUE(Start(rules::BaseSql() + QStringLiteral(R"SQL(
CREATE TABLE [info Spell] (Id INTEGER, Guid TEXT COLLATE NOCASE, Name TEXT, SetType TEXT COLLATE NOCASE);
INSERT INTO [info Spell] VALUES
 (1, '{11111111-0000-4000-8000-000000000001}', 'Magic Missile', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (2, '{11111111-0000-4000-8000-000000000002}', 'Hidden Bolt', '{aaaaaaaa-0000-4000-8000-000000000001}');
)SQL")));
    }
};

TEST_F(SpellDescriptionTest, NameWithCasterLevel)
{
    struct Case
    {
        QUuid spell;
        int casterLevel;
        bool withLevel;
        const char* expected;
    };
    // A caster level of 0 or below prints a dash and a positive one prints the number. With
    // withLevel false, the parenthesis is dropped entirely.
    const Case cases[] = {
        {kMagicMissile, -1, true, "Magic Missile (-)"},
        {kMagicMissile, 0, true, "Magic Missile (-)"},
        {kMagicMissile, 7, true, "Magic Missile (7)"},
        {kMagicMissile, 7, false, "Magic Missile"},
        // Unknown, or in a source set that is not loaded: nothing, whatever the flag.
        {kHiddenSpell, 7, true, ""},
        {rules::kNowhere, 7, true, ""},
        {rules::kNowhere, 7, false, ""},
    };
    for (const Case& c : cases) {
        DSpell spell(c.spell, 1);
        spell.SetCasterLevel(c.casterLevel);
        EXPECT_EQ(spell.GetSpellDescription(c.withLevel), FCString(c.expected))
            << c.expected << " " << c.casterLevel << " " << c.withLevel;
    }
    // No case, the unknown ones included, raises a report.
    EXPECT_EQ(mReports.count(), 0);
}

// A spell given only its spell and level, as a race's or an item's spell-like ability starts,
// reads with no caster level and usable at will, and is stored with no caster class and no
// caster level; one given nothing names no spell and no level either.
TEST_F(SpellDescriptionTest, SpellWithoutCasterReadsAndIsStoredAsNone)
{
    DSpell magicMissile(kMagicMissile, 1);
    EXPECT_EQ(magicMissile.GetSpellDescription(true), FCString("Magic Missile (-)"));
    EXPECT_EQ(magicMissile.GetTimesPerDayDescription(), FCString("At Will"));
    const QByteArray noGuid(16, '\0');
    const QByteArray magicMissileBytes = QByteArray::fromHex("11111111000000408000000000000001");
    // A spell with only a GUID and level stores 16 zero bytes for its caster class, then caster
    // level -1 and times per day 0.
    EXPECT_EQ(Store([&magicMissile](FCArchive& archive) { magicMissile.Serialize(archive); }).toHex(),
              (magicMissileBytes + Ints({1}) + noGuid + Ints({-1, 0})).toHex());
    DSpell nothing;
    // With no spell GUID the description is empty, and the stored spell level is -1.
    EXPECT_EQ(nothing.GetSpellDescription(true), FCString());
    EXPECT_EQ(Store([&nothing](FCArchive& archive) { nothing.Serialize(archive); }).toHex(),
              (noGuid + Ints({-1}) + noGuid + Ints({-1, 0})).toHex());
    EXPECT_STREQ(nothing.GetClassInfo()->GetClassName(), "DSpell");
    EXPECT_EQ(mReports.count(), 0);
}

TEST(DSpellCaster, FreshCaster)
{
    const DSpellCaster caster;
    // A default caster has a null class, level 0, max spell level -1, no flags and no entries.
    EXPECT_TRUE(caster.GetClassGuid().isNull());
    EXPECT_EQ(caster.GetLevel(), 0.0f);
    EXPECT_EQ(caster.GetMaxSpellLevel(), -1);
    EXPECT_EQ(caster.GetBonusSpellLevels(), 0);
    EXPECT_FALSE(caster.HasCasterFlag(0xFFFFFFFFu));
    EXPECT_EQ(caster.GetMaxSpellInfoLevel(), -1);
    EXPECT_EQ(CountsOf(caster, 2), kNoEntry);
    EXPECT_EQ(caster.GetRemainingSpellsPerDay(2), -1);
    EXPECT_EQ(caster.GetRemainingExtraClassSpellsPerDay(2), 0);
    EXPECT_EQ(caster.GetRemainingSpellsCanKnow(2), 0);

    const DSpellCaster wizard(kWizard, 3.5f);
    EXPECT_EQ(wizard.GetClassGuid(), kWizard);
    EXPECT_EQ(wizard.GetLevel(), 3.5f);
    EXPECT_EQ(wizard.GetMaxSpellLevel(), -1);
    EXPECT_EQ(wizard.GetMaxSpellInfoLevel(), -1);
    EXPECT_STREQ(wizard.GetClassInfo()->GetClassName(), "DSpellCaster");

    // The pointer constructor accepts null and yields a default caster.
    const DSpellCaster fromNull(static_cast<const DSpellCaster*>(nullptr));
    EXPECT_TRUE(fromNull.GetClassGuid().isNull());
    EXPECT_EQ(fromNull.GetMaxSpellInfoLevel(), -1);
}

// Each setter or adjuster on a fresh caster: whether it makes the level's entry, and what
// all counts of the level read afterwards.
TEST(DSpellCaster, SetterTable)
{
    struct Case
    {
        const char* name;
        std::function<void(DSpellCaster&)> act;
        bool creates;
        Counts counts;
    };
    // Levels L - 1 and L + 1 are checked too, so a setter that touches a neighbour shows up.
    constexpr int L = 3;
    // The table shows the rule. A setter makes an entry only when its value differs from the
    // missing-level reading (per day -1, the rest 0), so per day 0 and can know -1 each create
    // one. An adjuster makes an entry only for a nonzero amount, and repeated adjusts add up: 2 +
    // 2 = 4.
    const Case cases[] = {
        {"per day -1", [](DSpellCaster& c) { c.SetSpellsPerDay(L, -1); }, false, kNoEntry},
        {"per day 0", [](DSpellCaster& c) { c.SetSpellsPerDay(L, 0); }, true, EntryWith(0, 0)},
        {"per day 4", [](DSpellCaster& c) { c.SetSpellsPerDay(L, 4); }, true, EntryWith(0, 4)},
        {"bonus 0", [](DSpellCaster& c) { c.SetBonusSpellsPerDay(L, 0); }, false, kNoEntry},
        {"bonus 1", [](DSpellCaster& c) { c.SetBonusSpellsPerDay(L, 1); }, true, EntryWith(1, 1)},
        {"extra per day 0", [](DSpellCaster& c) { c.SetExtraClassSpellsPerDay(L, 0); }, false, kNoEntry},
        {"extra per day 1", [](DSpellCaster& c) { c.SetExtraClassSpellsPerDay(L, 1); }, true, EntryWith(2, 1)},
        {"prepared 0", [](DSpellCaster& c) { c.SetSpellsPrepared(L, 0); }, false, kNoEntry},
        {"prepared 2", [](DSpellCaster& c) { c.SetSpellsPrepared(L, 2); }, true, EntryWith(3, 2)},
        {"extra prepared 0", [](DSpellCaster& c) { c.SetExtraClassSpellsPrepared(L, 0); }, false, kNoEntry},
        {"extra prepared 1", [](DSpellCaster& c) { c.SetExtraClassSpellsPrepared(L, 1); }, true, EntryWith(4, 1)},
        {"known 0", [](DSpellCaster& c) { c.SetSpellsKnown(L, 0); }, false, kNoEntry},
        {"known 3", [](DSpellCaster& c) { c.SetSpellsKnown(L, 3); }, true, EntryWith(5, 3)},
        {"can know 0", [](DSpellCaster& c) { c.SetSpellsCanKnow(L, 0); }, false, kNoEntry},
        {"can know -1", [](DSpellCaster& c) { c.SetSpellsCanKnow(L, -1); }, true, EntryWith(6, -1)},
        {"adjust prepared 0", [](DSpellCaster& c) { c.AdjustSpellsPrepared(L, 0); }, false, kNoEntry},
        {"adjust prepared 2", [](DSpellCaster& c) { c.AdjustSpellsPrepared(L, 2); }, true, EntryWith(3, 2)},
        {"adjust extra prepared 0", [](DSpellCaster& c) { c.AdjustExtraClassSpellsPrepared(L, 0); }, false, kNoEntry},
        {"adjust extra prepared -1", [](DSpellCaster& c) { c.AdjustExtraClassSpellsPrepared(L, -1); }, true, EntryWith(4, -1)},
        {"adjust known 0", [](DSpellCaster& c) { c.AdjustSpellsKnown(L, 0); }, false, kNoEntry},
        {"adjust known 2 twice",
         [](DSpellCaster& c) {
             c.AdjustSpellsKnown(L, 2);
             c.AdjustSpellsKnown(L, 2);
         },
         true, EntryWith(5, 4)},
        {"adjust possible 0", [](DSpellCaster& c) { c.AdjustPossiblePerDay(L, 0); }, false, kNoEntry},
        // The new entry starts at 0, not at the -1 read without it.
        {"adjust possible 1", [](DSpellCaster& c) { c.AdjustPossiblePerDay(L, 1); }, true, EntryWith(7, 1)},
        // With the entry there, a setter stores the default value as well.
        {"bonus 1 then 0",
         [](DSpellCaster& c) {
             c.SetBonusSpellsPerDay(L, 1);
             c.SetBonusSpellsPerDay(L, 0);
         },
         true, EntryWith(1, 0)},
        {"per day 2 then -1",
         [](DSpellCaster& c) {
             c.SetSpellsPerDay(L, 2);
             c.SetSpellsPerDay(L, -1);
         },
         true, EntryWith(0, -1)},
    };
    for (const Case& c : cases) {
        DSpellCaster caster;
        c.act(caster);
        EXPECT_EQ(HasEntry(caster, L), c.creates) << c.name;
        // GetMaxSpellInfoLevel is the highest level with an entry, or -1 when there is none.
        EXPECT_EQ(caster.GetMaxSpellInfoLevel(), c.creates ? L : -1) << c.name;
        EXPECT_EQ(CountsOf(caster, L), c.counts) << c.name;
        // Other levels are untouched.
        EXPECT_EQ(CountsOf(caster, L - 1), kNoEntry) << c.name;
        EXPECT_EQ(CountsOf(caster, L + 1), kNoEntry) << c.name;
    }
}

TEST(DSpellCaster, EntriesRemainingCountsAndClearing)
{
    DSpellCaster caster;
    // With create false, a missing level yields null and nothing is made.
    EXPECT_EQ(caster.CreateSpellInfo(4, false), nullptr);
    DSpellCasterLevelInfo* four = caster.CreateSpellInfo(4, true);
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->GetSpellLevel(), 4);
    // Count 1: the entry is not retained again on its way to the caller.
    EXPECT_EQ(four->GetReferenceCount(), 1);
    // A second create call returns the existing entry instead of making another.
    EXPECT_EQ(caster.CreateSpellInfo(4, true), four);
    EXPECT_EQ(CountsOf(caster, 4), EntryWith(0, -1));

    caster.SetSpellsPerDay(1, 5);
    caster.SetSpellsPrepared(1, 2);
    caster.SetExtraClassSpellsPerDay(1, 1);
    caster.SetSpellsCanKnow(1, 6);
    caster.SetSpellsKnown(1, 4);
    caster.SetBonusSpellsPerDay(1, 2);
    // The highest level with an entry, not the last made.
    EXPECT_EQ(caster.GetMaxSpellInfoLevel(), 4);
    // Remaining per day is per day minus prepared, 5 - 2 = 3, with the bonus of 2 not added.
    // Remaining extra is 1 - 0 = 1, and remaining can-know is 6 - 4 = 2.
    EXPECT_EQ(caster.GetRemainingSpellsPerDay(1), 3);
    EXPECT_EQ(caster.GetRemainingExtraClassSpellsPerDay(1), 1);
    EXPECT_EQ(caster.GetRemainingSpellsCanKnow(1), 2);
    // A level without an entry: -1 - 0, 0 - 0, 0 - 0.
    EXPECT_EQ(caster.GetRemainingSpellsPerDay(7), -1);

    // Clearing sets per day and extra per day to 0 on every existing entry, so level 4 goes from
    // -1 to 0. Bonus and prepared keep their values, and level 7, which has no entry, still reads
    // -1.
    caster.ClearSpellsPerDay();
    EXPECT_EQ(caster.GetSpellsPerDay(1), 0);
    EXPECT_EQ(caster.GetExtraClassSpellsPerDay(1), 0);
    EXPECT_EQ(caster.GetBonusSpellsPerDay(1), 2);
    EXPECT_EQ(caster.GetSpellsPrepared(1), 2);
    EXPECT_EQ(caster.GetSpellsPerDay(4), 0);
    EXPECT_EQ(caster.GetSpellsPerDay(7), -1);
    EXPECT_EQ(caster.GetSpellsCanKnow(1), 6);
    // Only the can-know count is zeroed; spells known stay at 4.
    caster.ClearSpellsCanKnow();
    EXPECT_EQ(caster.GetSpellsCanKnow(1), 0);
    EXPECT_EQ(caster.GetSpellsKnown(1), 4);
    // Clearing removes no entry and makes none.
    EXPECT_TRUE(HasEntry(caster, 1));
    EXPECT_TRUE(HasEntry(caster, 4));
    EXPECT_FALSE(HasEntry(caster, 7));
    EXPECT_EQ(caster.GetMaxSpellInfoLevel(), 4);
}

TEST(DSpellCaster, CasterLevelAndFlags)
{
    struct Case
    {
        float level;
        int bonus;
        int expected;
    };
    // The expected values are level plus bonus, truncated toward zero: 2.5 + 1 = 3.5 gives 3, and
    // 0.5 - 1 = -0.5 gives 0, not -1. NaN and infinity read 0, and finite values past the int
    // range clamp to its ends.
    const Case cases[] = {
        {2.5f, 1, 3},
        {3.9f, 0, 3},
        {0.0f, 0, 0},
        {0.5f, -1, 0},
        {1.0f, -3, -2},
        {20.0f, 4, 24},
        // Levels read from files stay defined.
        {std::numeric_limits<float>::quiet_NaN(), 0, 0},
        {std::numeric_limits<float>::infinity(), 0, 0},
        {1e30f, 0, std::numeric_limits<int>::max()},
        {-1e30f, 0, std::numeric_limits<int>::min()},
    };
    for (const Case& c : cases) {
        DSpellCaster caster(kWizard, c.level);
        caster.SetBonusSpellLevels(c.bonus);
        EXPECT_EQ(caster.GetSpellCasterLevel(), c.expected) << c.level << " + " << c.bonus;
    }

    DSpellCaster caster;
    caster.AddCasterFlag(DSpellCaster::kCasterCasts | DSpellCaster::kCasterKnows);
    // HasCasterFlag is true when any bit of the mask is set. Here 2 | 4 matches through Knows
    // alone, since Prepares (4) was never added.
    EXPECT_TRUE(caster.HasCasterFlag(1));
    EXPECT_TRUE(caster.HasCasterFlag(2 | 4));
    EXPECT_FALSE(caster.HasCasterFlag(4));
    // Removing Prepares, which is not set, changes nothing else, and Casts stays set.
    caster.RemoveCasterFlag(DSpellCaster::kCasterKnows | DSpellCaster::kCasterPrepares);
    EXPECT_TRUE(caster.HasCasterFlag(1));
    EXPECT_FALSE(caster.HasCasterFlag(2 | 4));
}

TEST(DSpellCaster, CopiesOwnTheirEntries)
{
    // Allocated on the heap so the source can be destroyed while the copies live on.
    auto source = std::make_unique<DSpellCaster>(MakeCaster());
    DSpellCaster copy(*source);
    DSpellCaster fromPointer(source.get());
    DSpellCaster assigned(kCoreGuid, 9.0f);
    // This caster's own level-7 entry must disappear when the source is assigned over it.
    assigned.SetSpellsKnown(7, 3);
    assigned = *source;
    FCRef<DSpellCaster> clone(dynamic_cast<DSpellCaster*>(source->Clone()));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetReferenceCount(), 1);

    for (DSpellCaster* other : {&copy, &fromPointer, &assigned, clone.get()}) {
        ExpectSameCaster(*other, *source);
        // The assigned caster's own entry of level 7 is gone.
        EXPECT_FALSE(HasEntry(*other, 7));
        for (int level : {0, 1}) {
            DSpellCasterLevelInfo* entry = other->CreateSpellInfo(level, false);
            ASSERT_NE(entry, nullptr);
            // Each copy has entry objects of its own, not pointers shared with the source.
            EXPECT_NE(entry, source->CreateSpellInfo(level, false));
            EXPECT_EQ(entry->GetReferenceCount(), 1);
        }
        // Writes to each copy, including a new level-2 entry, must not reach the source.
        other->SetSpellsPerDay(0, 9);
        other->AdjustSpellsKnown(1, 1);
        other->SetSpellsKnown(2, 1);
    }
    EXPECT_EQ(source->GetSpellsPerDay(0), 4);
    EXPECT_EQ(source->GetSpellsKnown(1), 5);
    EXPECT_FALSE(HasEntry(*source, 2));

    // The copies outlive their source.
    source.reset();
    // 5 from the source, plus the adjust of 1 made in the loop.
    EXPECT_EQ(copy.GetSpellsKnown(1), 6);
    EXPECT_EQ(clone->GetSpellsPerDay(0), 9);
}

TEST(DSpellCaster, ArchiveLayout)
{
    FCClassInfo::InitializeClasses();
    DSpellCaster caster(kCoreGuid, 2.5f);
    caster.SetSpellsPerDay(1, 4);
    caster.SetBonusSpellsPerDay(1, 1);
    caster.AdjustPossiblePerDay(1, 2);
    caster.SetMaxSpellLevel(1);
    caster.SetBonusSpellLevels(3);
    caster.AddCasterFlag(DSpellCaster::kCasterCasts | DSpellCaster::kCasterKnows);

    const QByteArray bytes = Store([&caster](FCArchive& archive) { caster.Serialize(archive); });
    // The stream holds the class GUID, the level as float bits, the mode value 2 and an entry
    // count of 1. Each entry follows as an object with its level and eight counts. Then come max
    // spell level 1, bonus spell levels 3 and flags 3 (Casts | Knows).
    const QByteArray expected = kCoreBytes + Float(2.5f) + Ints({2, 1}) + QByteArray::fromHex("ffff") +
                                ClassName("DSpellCasterLevelInfo") + Ints({1, 4, 1, 0, 0, 0, 0, 0, 2}) + Ints({1, 3, 3});
    EXPECT_EQ(bytes.toHex(), expected.toHex());

    Reader reader(bytes);
    DSpellCaster read;
    read.Serialize(reader.archive);
    EXPECT_TRUE(reader.archive.IsOk());
    EXPECT_TRUE(reader.AtEnd());
    ExpectSameCaster(read, caster);
    EXPECT_EQ(read.GetPossibleSpellsPerDay(1), 2);
    // Each entry that is read in is held by the caster with a single reference.
    EXPECT_EQ(read.CreateSpellInfo(1, false)->GetReferenceCount(), 1);
    // Object version 15 is the first of this form.
    Reader first(bytes, 15);
    DSpellCaster readFirst;
    readFirst.Serialize(first.archive);
    EXPECT_TRUE(first.AtEnd());
    ExpectSameCaster(readFirst, caster);

    // Whole, as an object.
    const QByteArray object = Store([&caster](FCArchive& archive) { archive.WriteObject(&caster); });
    // As with DSpell, the object form is ffff and the class name in front of the Serialize body.
    EXPECT_EQ(object, QByteArray::fromHex("ffff") + ClassName("DSpellCaster") + bytes);
    Reader objectReader(object);
    FCRef<DSpellCaster> loaded(
        dynamic_cast<DSpellCaster*>(objectReader.archive.ReadObject(nullptr, DSpellCaster::GetStaticClassInfo())));
    ASSERT_NE(loaded, nullptr);
    ExpectSameCaster(*loaded, caster);
}

TEST(DSpellCaster, ReadingReplacesEntriesAndCapsTheMaxSpellLevel)
{
    FCClassInfo::InitializeClasses();
    DSpellCaster caster = MakeCaster();
    // Written as 12, and capped at 9 when read.
    caster.SetMaxSpellLevel(12);
    const QByteArray bytes = Store([&caster](FCArchive& archive) { caster.Serialize(archive); });

    Reader reader(bytes);
    DSpellCaster read(kWizard, 1.0f);
    // Any entry the reading caster already had is dropped, not merged.
    read.SetSpellsKnown(6, 2);
    read.Serialize(reader.archive);
    EXPECT_TRUE(reader.archive.IsOk());
    EXPECT_EQ(read.GetMaxSpellLevel(), 9);
    EXPECT_FALSE(HasEntry(read, 6));
    caster.SetMaxSpellLevel(9);
    ExpectSameCaster(read, caster);
}

// The caster's entries belong to it whatever ownership mode the file names.
TEST(DSpellCaster, StoredModeDoesNotChangeOwnership)
{
    FCClassInfo::InitializeClasses();
    DSpellCaster caster(kWizard, 1.0f);
    caster.SetSpellsPerDay(0, 3);
    QByteArray bytes = Store([&caster](FCArchive& archive) { caster.Serialize(archive); });
    // The mode follows the class GUID and the level.
    ASSERT_EQ(bytes.mid(20, 4), Ints({2}));
    // Mode 0 is written in place of 2 to check that reading still gives the caster ownership of
    // its entries.
    bytes.replace(20, 4, Ints({0}));

    Reader reader(bytes);
    DSpellCaster read;
    read.Serialize(reader.archive);
    ASSERT_TRUE(reader.archive.IsOk());
    read.SetSpellsPerDay(1, 2);
    EXPECT_EQ(read.CreateSpellInfo(0, false)->GetReferenceCount(), 1);
    EXPECT_EQ(read.CreateSpellInfo(1, false)->GetReferenceCount(), 1);
    DSpellCaster copy(read);
    EXPECT_EQ(copy.GetSpellsPerDay(1), 2);
    const QByteArray again = Store([&read](FCArchive& archive) { read.Serialize(archive); });
    // Written again, the mode is back to 2, and the count is 2 for the entries of levels 0 and 1.
    EXPECT_EQ(again.mid(20, 8), Ints({2, 2}));
}

// Before object version 15 a caster stored ten blocks of seven counts for spell levels 0
// to 9; a block of defaults makes no entry.
TEST(DSpellCaster, OldVersionRead)
{
    QByteArray counts;
    for (int level = 0; level < 10; ++level) {
        // Each block holds seven counts in getter order, without possible per day. Levels 0, 2 and
        // 5 differ from the default block.
        if (level == 0)
            counts += Ints({3, 1, 0, 2, 0, 0, 0});
        else if (level == 2)
            counts += Ints({-1, 0, 0, 0, 0, 4, 5});
        else if (level == 5)
            counts += Ints({0, 0, 1, 0, 1, 0, 0});
        else
            counts += Ints({-1, 0, 0, 0, 0, 0, 0});
    }
    // After the blocks come max spell level 12, bonus spell levels 1 and flags 5, that is, Casts |
    // Prepares.
    const QByteArray bytes = kWizardBytes + Float(4.0f) + counts + Ints({12, 1, 5});

    // Version 14 selects the older block form.
    Reader reader(bytes, 14);
    DSpellCaster read;
    read.Serialize(reader.archive);
    EXPECT_TRUE(reader.archive.IsOk());
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(read.GetClassGuid(), kWizard);
    EXPECT_EQ(read.GetLevel(), 4.0f);
    // 12 is capped at 9, as in the current form.
    EXPECT_EQ(read.GetMaxSpellLevel(), 9);
    EXPECT_EQ(read.GetBonusSpellLevels(), 1);
    EXPECT_TRUE(read.HasCasterFlag(DSpellCaster::kCasterCasts));
    EXPECT_FALSE(read.HasCasterFlag(DSpellCaster::kCasterKnows));
    EXPECT_TRUE(read.HasCasterFlag(DSpellCaster::kCasterPrepares));

    EXPECT_EQ(CountsOf(read, 0), (Counts{3, 1, 0, 2, 0, 0, 0, 0}));
    EXPECT_EQ(CountsOf(read, 2), (Counts{-1, 0, 0, 0, 0, 4, 5, 0}));
    // A spells-per-day of 0 is a value of its own, unlike -1.
    EXPECT_EQ(CountsOf(read, 5), (Counts{0, 0, 1, 0, 1, 0, 0, 0}));
    // Levels whose block equals the defaults get no entry, so they read kNoEntry.
    for (int level : {1, 3, 4, 6, 7, 8, 9}) {
        EXPECT_FALSE(HasEntry(read, level)) << level;
        EXPECT_EQ(CountsOf(read, level), kNoEntry) << level;
    }
    // Level 5 is the highest with an entry, because its per day of 0 differs from the default -1.
    EXPECT_EQ(read.GetMaxSpellInfoLevel(), 5);

    // Written again, it takes the current form.
    const QByteArray again = Store([&read](FCArchive& archive) { read.Serialize(archive); });
    Reader current(again);
    DSpellCaster reread;
    reread.Serialize(current.archive);
    EXPECT_TRUE(current.AtEnd());
    ExpectSameCaster(reread, read);

    // Cut inside the last block: the load fails.
    Reader cut(bytes.left(20 + 280 - 4), 14);
    DSpellCaster partial;
    partial.Serialize(cut.archive);
    EXPECT_FALSE(cut.archive.IsOk());
}

TEST(DSpellCaster, DamagedEntriesFailTheLoad)
{
    FCClassInfo::InitializeClasses();
    // The head is the class GUID and level, and the tail is max spell level, bonus spell levels
    // and flags. The mode, the count and the entries go between them.
    const QByteArray head = kWizardBytes + Float(1.0f);
    const QByteArray tail = Ints({0, 0, 0});
    // One well-formed level-0 entry with per day 1.
    const QByteArray entry = QByteArray::fromHex("ffff") + ClassName("DSpellCasterLevelInfo") + Ints({0, 1, 0, 0, 0, 0, 0, 0, 0});
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // Each case breaks one part of the frame: a count far past the bytes left, a negative count,
    // the unknown mode value 7, a DSpell object where an entry belongs, and an entry missing its
    // last bytes.
    const Case cases[] = {
        {"count beyond the data", head + Ints({2, 1000000}) + entry + tail},
        {"negative count", head + Ints({2, -1}) + tail},
        {"unknown mode", head + Ints({7, 1}) + entry + tail},
        {"entry of another class", head + Ints({2, 1}) + QByteArray::fromHex("ffff") + ClassName("DSpell") + kCoreBytes +
                                       Ints({1}) + kCoreBytes + Ints({1, 0}) + tail},
        {"entry cut short", head + Ints({2, 1}) + entry.left(entry.size() - 3)},
    };
    for (const Case& c : cases) {
        Reader reader(c.bytes);
        FCRef<DSpellCaster> caster(dynamic_cast<DSpellCaster*>(FCCreateDynamicObject("DSpellCaster")));
        ASSERT_NE(caster, nullptr);
        caster->Serialize(reader.archive);
        EXPECT_FALSE(reader.archive.IsOk()) << c.name;

        // As an object, nothing is handed out.
        Reader whole(QByteArray::fromHex("ffff") + ClassName("DSpellCaster") + c.bytes);
        // Wrapped as a whole object, the same damage makes ReadObject return null.
        EXPECT_EQ(whole.archive.ReadObject(nullptr, DSpellCaster::GetStaticClassInfo()), nullptr) << c.name;
    }

    // The same frame with a sound count reads.
    Reader sound(head + Ints({2, 1}) + entry + tail);
    DSpellCaster caster;
    caster.Serialize(sound.archive);
    EXPECT_TRUE(sound.archive.IsOk());
    EXPECT_TRUE(sound.AtEnd());
    EXPECT_EQ(caster.GetSpellsPerDay(0), 1);
}

TEST(DSpellCasterLevelInfo, DefaultsCloneAndArchive)
{
    DSpellCasterLevelInfo info(6);
    EXPECT_EQ(info.GetSpellLevel(), 6);
    // The defaults are per day -1 and possible per day 0, the same as a fresh entry inside a
    // caster.
    EXPECT_EQ(info.GetSpellsPerDay(), -1);
    EXPECT_EQ(info.GetPossibleSpellsPerDay(), 0);
    info.SetSpellsPerDay(1);
    info.SetBonusSpellsPerDay(2);
    info.SetExtraClassSpellsPerDay(3);
    info.SetSpellsPrepared(4);
    info.SetExtraClassSpellsPrepared(5);
    info.SetSpellsKnown(6);
    info.SetSpellsCanKnow(7);
    info.SetPossibleSpellsPerDay(8);
    const QByteArray bytes = Store([&info](FCArchive& archive) { info.Serialize(archive); });
    // The level comes first, then the eight counts in setter order.
    EXPECT_EQ(bytes.toHex(), Ints({6, 1, 2, 3, 4, 5, 6, 7, 8}).toHex());

    FCRef<DSpellCasterLevelInfo> clone(dynamic_cast<DSpellCasterLevelInfo*>(info.Clone()));
    ASSERT_NE(clone, nullptr);
    clone->SetSpellsKnown(0);
    const QByteArray cloned = Store([&clone](FCArchive& archive) { clone->Serialize(archive); });
    EXPECT_EQ(cloned.toHex(), Ints({6, 1, 2, 3, 4, 5, 0, 7, 8}).toHex());
    // Changing the clone leaves the original's spells known at 6.
    EXPECT_EQ(info.GetSpellsKnown(), 6);

    Reader reader(bytes);
    // Default-constructed. Its level is taken from the stream, so writing it back reproduces the
    // bytes exactly.
    DSpellCasterLevelInfo read;
    read.Serialize(reader.archive);
    EXPECT_TRUE(reader.AtEnd());
    const QByteArray again = Store([&read](FCArchive& archive) { read.Serialize(archive); });
    EXPECT_EQ(again, bytes);
}

} // namespace spell_caster_test
