/*
 * Tests the offense entry value type and the group that keeps an ordered list of those entries and
 * derives group flags from them. Each entry has a type, an id and a flag word. When entries are
 * added, removed or moved, the group sets the main-hand, primary, several and light-partner bits
 * from the whole list and leaves the other bits as the caller gave them. Moving, removing and
 * finding match an entry by type and id alone. Later tests check that copies, assignments and
 * clones own their entries, and that the archive form is a count followed by type, id and flags
 * per entry, where a malformed count fails the load.
 */
#include "tests/core-records/ItemArchive.h"
#include "core/records/DOffenseGroup.h"

#include <gtest/gtest.h>
#include <vector>

namespace offense_group_test {

using namespace itemarchive;

namespace {

// Short aliases keep the case tables on one line. The group recomputes kMain, kPrimary, kSeveral
// and kLightPartner and keeps the rest.
constexpr int kAttack = DOffenseItem::kOffenseAttack;
constexpr int kWeapon = DOffenseItem::kOffenseWeapon;
constexpr int kNone = DOffenseItem::kOffenseNone;
constexpr quint32 kOne = DOffenseItem::kFlagOneHand;
constexpr quint32 kTwo = DOffenseItem::kFlagTwoHands;
constexpr quint32 kDouble = DOffenseItem::kFlagDouble;
constexpr quint32 kSeveral = DOffenseItem::kFlagSeveral;
constexpr quint32 kMain = DOffenseItem::kFlagMainHand;
constexpr quint32 kPrimary = DOffenseItem::kFlagPrimary;
constexpr quint32 kLight = DOffenseItem::kFlagLight;
constexpr quint32 kLightPartner = DOffenseItem::kFlagLightPartner;
// The group neither sets nor clears this bit, so the tests use it to check that caller flags
// survive recomputation.
constexpr quint32 kKept = DOffenseItem::kFlagFlurry;

// Reads the flag words in index order, so a whole group can be compared with an expected vector in
// one assertion.
std::vector<quint32> FlagsOf(DOffenseGroup& group)
{
    std::vector<quint32> flags;
    for (int i = 0; i < group.GetOffenseItemCount(); ++i)
        flags.push_back(group.GetOffenseItem(i)->GetOffenseFlags());
    return flags;
}

std::vector<int> IdsOf(DOffenseGroup& group)
{
    std::vector<int> ids;
    for (int i = 0; i < group.GetOffenseItemCount(); ++i)
        ids.push_back(group.GetOffenseItem(i)->GetOffenseId());
    return ids;
}

std::vector<FCString> OrderTextsOf(DOffenseGroup& group)
{
    std::vector<FCString> texts;
    for (int i = 0; i < group.GetOffenseItemCount(); ++i)
        texts.push_back(group.GetOffenseItem(i)->GetOrderDescription());
    return texts;
}

// Two weapons and a claw, added in that order.
DOffenseGroup MakeGroup()
{
    DOffenseGroup group;
    group.AddOffenseItem(DOffenseItem(kWeapon, 1, kOne));
    group.AddOffenseItem(DOffenseItem(kWeapon, 2, kOne | kLight));
    // After the three adds, id 1 holds main, several and light partner, id 2 holds light and
    // several, and the lone claw holds nothing, as the later tests assert.
    group.AddOffenseItem(DOffenseItem(kAttack, 3, 0));
    return group;
}

} // namespace

TEST(DOffenseItem, ValueOperations)
{
    DOffenseItem item;
    EXPECT_EQ(item.GetOffenseType(), -1);
    EXPECT_EQ(item.GetOffenseId(), -1);
    EXPECT_EQ(item.GetOffenseFlags(), 0u);

    // HasOffenseFlag is true when any bit of the mask is set: kTwo | kLight matches through
    // kLight, while kTwo | kDouble matches nothing.
    item.AddOffenseFlag(kOne | kLight);
    EXPECT_TRUE(item.HasOffenseFlag(kOne));
    EXPECT_TRUE(item.HasOffenseFlag(kTwo | kLight));
    EXPECT_FALSE(item.HasOffenseFlag(kTwo | kDouble));
    // Only the bits in the mask are cleared. Clearing kTwo, which was never set, does nothing, so
    // only kLight is left.
    item.RemoveOffenseFlag(kOne | kTwo);
    EXPECT_EQ(item.GetOffenseFlags(), kLight);
    item.SetOffenseFlags(kKept);
    EXPECT_EQ(item.GetOffenseFlags(), kKept);

    // Type and id make an entry; the flags do not count.
    EXPECT_TRUE(DOffenseItem(kWeapon, 4, kOne) == DOffenseItem(kWeapon, 4, kTwo | kMain));
    EXPECT_FALSE(DOffenseItem(kWeapon, 4, 0) == DOffenseItem(kAttack, 4, 0));
    EXPECT_FALSE(DOffenseItem(kWeapon, 4, 0) == DOffenseItem(kWeapon, 5, 0));
    DOffenseItem copy;
    copy = DOffenseItem(kAttack, 9, kPrimary);
    EXPECT_EQ(copy.GetOffenseType(), kAttack);
    EXPECT_EQ(copy.GetOffenseId(), 9);
    EXPECT_EQ(copy.GetOffenseFlags(), kPrimary);
}

TEST(DOffenseItem, Texts)
{
    struct Case
    {
        int type;
        quint32 flags;
        const char* order;
        const char* handed;
    };
    // A natural attack reads Primary only with kPrimary, whatever else is set; any other type
    // reads MainHand only with kMain. The handed text appears only for weapons, where kOne wins
    // over kDouble and kDouble over kTwo, so kOne | kDouble | kTwo reads "1 Hand".
    const Case cases[] = {
        {kAttack, kPrimary, "Primary", ""},
        {kAttack, kMain | kOne, "Secondary", ""},
        {kWeapon, kMain | kOne, "MainHand", "1 Hand"},
        {kWeapon, kOne | kDouble | kTwo, "OffHand", "1 Hand"},
        {kWeapon, kDouble | kTwo, "OffHand", "Double"},
        {kWeapon, kTwo | kPrimary, "OffHand", "2 Hands"},
        {kWeapon, 0, "OffHand", ""},
        {kNone, 0, "OffHand", ""},
        {kNone, kMain | kOne, "MainHand", ""},
    };
    for (const Case& c : cases) {
        const DOffenseItem item(c.type, 1, c.flags);
        EXPECT_EQ(item.GetOrderDescription(), FCString(c.order)) << c.type << " " << c.flags;
        EXPECT_EQ(item.GetHandedDescription(), FCString(c.handed)) << c.type << " " << c.flags;
    }
}

// The flags the group sets as entries are added in order.
TEST(DOffenseGroup, FlagCases)
{
    struct Entry
    {
        int type;
        quint32 flags;
    };
    struct Case
    {
        const char* name;
        std::vector<Entry> entries;
        std::vector<quint32> expected;
        std::vector<const char*> orders;
    };
    // The first weapon gets kMain. With two or more weapons, or a lone double weapon, the weapons
    // get kSeveral. A light off-hand weapon puts kLightPartner on the main hand, while a double
    // weapon carries that bit itself. Natural attacks get kSeveral only when there are at least
    // two, and the first gets kPrimary only when the group holds no weapon.
    const Case cases[] = {
        {"one weapon", {{kWeapon, kOne}}, {kOne | kMain}, {"MainHand"}},
        {"second weapon light",
         {{kWeapon, kOne}, {kWeapon, kOne | kLight}},
         {kOne | kMain | kSeveral | kLightPartner, kOne | kLight | kSeveral},
         {"MainHand", "OffHand"}},
        {"two weapons, neither light",
         {{kWeapon, kOne}, {kWeapon, kOne}},
         {kOne | kMain | kSeveral, kOne | kSeveral},
         {"MainHand", "OffHand"}},
        // Only an off-hand weapon's lightness counts.
        {"light main hand",
         {{kWeapon, kLight}, {kWeapon, kOne}},
         {kLight | kMain | kSeveral, kOne | kSeveral},
         {"MainHand", "OffHand"}},
        {"third weapon light",
         {{kWeapon, kTwo}, {kWeapon, kOne}, {kWeapon, kLight}},
         {kTwo | kMain | kSeveral | kLightPartner, kOne | kSeveral, kLight | kSeveral},
         {"MainHand", "OffHand", "OffHand"}},
        {"double weapon alone", {{kWeapon, kDouble}}, {kDouble | kMain | kLightPartner | kSeveral}, {"MainHand"}},
        {"weapon and double weapon",
         {{kWeapon, kOne}, {kWeapon, kDouble}},
         {kOne | kMain | kSeveral, kDouble | kLightPartner | kSeveral},
         {"MainHand", "OffHand"}},
        {"bite and two claws",
         {{kAttack, 0}, {kAttack, 0}, {kAttack, 0}},
         {kPrimary | kSeveral, kSeveral, kSeveral},
         {"Primary", "Secondary", "Secondary"}},
        {"one claw", {{kAttack, 0}}, {kPrimary}, {"Primary"}},
        {"weapon then claw", {{kWeapon, kOne}, {kAttack, 0}}, {kOne | kMain, 0}, {"MainHand", "Secondary"}},
        // The claw is primary in the first pass and loses it in the second.
        {"claw then weapon", {{kAttack, 0}, {kWeapon, kOne}}, {0, kOne | kMain}, {"Secondary", "MainHand"}},
        {"weapon then two claws",
         {{kWeapon, kOne}, {kAttack, 0}, {kAttack, 0}},
         {kOne | kMain, kSeveral, kSeveral},
         {"MainHand", "Secondary", "Secondary"}},
        // Flags of the group that the caller passed in are recomputed; the rest stay.
        {"stale group flags",
         {{kAttack, kSeveral | kMain | kLightPartner | kKept}, {kWeapon, kPrimary | kSeveral | kLight}},
         {kKept, kMain | kLight},
         {"Secondary", "MainHand"}},
        // An entry of no type counts as a natural attack.
        {"entry of no type", {{kNone, 0}}, {kPrimary}, {"OffHand"}},
    };
    for (const Case& c : cases) {
        DOffenseGroup group;
        // Ids start at 1 in add order. Each add recomputes the whole list, which is why an earlier
        // entry can lose a flag when a later one arrives.
        int id = 0;
        for (const Entry& entry : c.entries)
            group.AddOffenseItem(DOffenseItem(entry.type, ++id, entry.flags));
        EXPECT_EQ(FlagsOf(group), c.expected) << c.name;
        std::vector<FCString> orders;
        for (const char* order : c.orders)
            orders.push_back(FCString(order));
        EXPECT_EQ(OrderTextsOf(group), orders) << c.name;
    }
}

TEST(DOffenseGroup, MoveRecomputes)
{
    DOffenseGroup group = MakeGroup();
    // Id 1 holds the main hand with kLightPartner because id 2, the off hand, is light.
    ASSERT_EQ(FlagsOf(group), (std::vector<quint32>{kOne | kMain | kSeveral | kLightPartner, kOne | kLight | kSeveral, 0}));

    // The first weapon moves behind the light one, which becomes the main hand.
    group.MoveOffenseItem(DOffenseItem(kWeapon, 1, 0), 1);
    // The offset is relative to the entry's current index: id 1 at index 0 moved by 1 lands at
    // index 1. Now id 2 is the main hand, and since the off-hand id 1 is not light, no weapon gets
    // kLightPartner.
    EXPECT_EQ(IdsOf(group), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(FlagsOf(group), (std::vector<quint32>{kOne | kLight | kMain | kSeveral, kOne | kSeveral, 0}));

    struct Case
    {
        int id;
        int type;
        int offset;
        std::vector<int> ids;
    };
    // Each case starts from {2, 1, 3}. Nothing moves when the target index is below zero or at the
    // count, or when no entry matches type and id. The last case shows that a move exchanges two
    // entries rather than shifting those between: id 3 at index 2 moved by -2 gives {3, 1, 2}, not
    // {3, 2, 1}.
    const Case cases[] = {
        {2, kWeapon, -1, {2, 1, 3}}, // before the first place
        {2, kWeapon, 3, {2, 1, 3}}, // beyond the last
        {9, kWeapon, 1, {2, 1, 3}}, // not in the group
        {3, kWeapon, -1, {2, 1, 3}}, // same id, other type
        {3, kAttack, -2, {3, 1, 2}}, // two places up: swapped with the first
    };
    for (const Case& c : cases) {
        DOffenseGroup moved;
        moved = group;
        // Spoil a flag: every move recomputes, also when nothing moves.
        moved.GetOffenseItem(0)->SetOffenseFlags(moved.GetOffenseItem(0)->GetOffenseFlags() ^ kSeveral ^ kPrimary);
        moved.MoveOffenseItem(DOffenseItem(c.type, c.id, 0), c.offset);
        EXPECT_EQ(IdsOf(moved), c.ids) << c.id << " by " << c.offset;
        DOffenseGroup fresh;
        for (int i = 0; i < moved.GetOffenseItemCount(); ++i) {
            DOffenseItem entry = *moved.GetOffenseItem(i);
            // The reference group is rebuilt from the kept bits alone, so it holds what adding the
            // same entries in the same order produces. These masked bits are the only caller bits
            // these entries carry.
            entry.SetOffenseFlags(entry.GetOffenseFlags() & (kOne | kLight));
            fresh.AddOffenseItem(entry);
        }
        EXPECT_EQ(FlagsOf(moved), FlagsOf(fresh)) << c.id << " by " << c.offset;
    }
}

TEST(DOffenseGroup, RemoveFindAndIndex)
{
    DOffenseGroup group = MakeGroup();
    EXPECT_TRUE(group.HasOffenseItem(1, kWeapon));
    EXPECT_TRUE(group.HasOffenseItem(3, kAttack));
    EXPECT_FALSE(group.HasOffenseItem(3, kWeapon));
    EXPECT_FALSE(group.HasOffenseItem(4, kAttack));
    // An index outside 0 to count minus one gives null rather than failing.
    EXPECT_EQ(group.GetOffenseItem(-1), nullptr);
    EXPECT_EQ(group.GetOffenseItem(3), nullptr);
    // GetOffenseItem returns a pointer into the group's own storage, the same element the array
    // accessor returns, so writes through it change the group.
    EXPECT_EQ(&group.GetOffenseItemArray().GetAt(2), group.GetOffenseItem(2));

    // An entry that is not there changes nothing.
    group.RemoveOffenseItem(DOffenseItem(kAttack, 1, 0));
    EXPECT_EQ(IdsOf(group), (std::vector<int>{1, 2, 3}));

    // Removed by type and id whatever the flags; the light weapon left is now the main hand alone.
    group.RemoveOffenseItem(DOffenseItem(kWeapon, 1, kTwo));
    EXPECT_EQ(IdsOf(group), (std::vector<int>{2, 3}));
    // A single remaining weapon keeps only kMain among the group bits, losing kSeveral and
    // kLightPartner.
    EXPECT_EQ(FlagsOf(group), (std::vector<quint32>{kOne | kLight | kMain, 0}));
    group.RemoveOffenseItem(DOffenseItem(kWeapon, 2, 0));
    // With no weapon left, the claw becomes the primary attack.
    EXPECT_EQ(FlagsOf(group), (std::vector<quint32>{kPrimary}));
    group.RemoveOffenseItem(DOffenseItem(kAttack, 3, 0));
    EXPECT_EQ(group.GetOffenseItemCount(), 0);
    EXPECT_EQ(group.GetOffenseItem(0), nullptr);

    DOffenseGroup full = MakeGroup();
    full.RemoveAllOffenseItems();
    EXPECT_EQ(full.GetOffenseItemCount(), 0);
    EXPECT_FALSE(full.HasOffenseItem(1, kWeapon));
}

TEST(DOffenseGroup, CopiesStandApart)
{
    DOffenseGroup group = MakeGroup();
    const std::vector<quint32> flags = FlagsOf(group);
    // Copy construction, assignment over a group that already held an entry, and Clone must each
    // end up with the same three entries. The clone is held by FCRef with a reference count of
    // one.
    DOffenseGroup copy(group);
    DOffenseGroup assigned;
    assigned.AddOffenseItem(DOffenseItem(kAttack, 8, 0));
    assigned = group;
    FCRef<DOffenseGroup> clone(dynamic_cast<DOffenseGroup*>(group.Clone()));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetReferenceCount(), 1);
    EXPECT_STREQ(clone->GetClassInfo()->GetClassName(), "DOffenseGroup");
    // Changing a flag and swapping entries in each duplicate must leave the original's ids and
    // flags untouched, so no duplicate shares entries with it.
    for (DOffenseGroup* other : {&copy, &assigned, clone.get()}) {
        EXPECT_EQ(IdsOf(*other), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(FlagsOf(*other), flags);
        other->GetOffenseItem(0)->AddOffenseFlag(kKept);
        other->MoveOffenseItem(DOffenseItem(kAttack, 3, 0), -2);
    }
    EXPECT_EQ(IdsOf(group), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(FlagsOf(group), flags);
}

TEST(DOffenseGroup, ArchiveLayout)
{
    DOffenseGroup group;
    group.AddOffenseItem(DOffenseItem(kWeapon, 7, kOne));
    group.AddOffenseItem(DOffenseItem(kAttack, 3, 0));
    // Stored flags come back as they are, even where the group would set others.
    group.GetOffenseItem(1)->SetOffenseFlags(kPrimary | kKept);
    const QByteArray bytes = Store([&group](FCArchive& archive) { group.Serialize(archive); });
    // The layout is the entry count, then type, id and flags per entry, as Ints builds it. Flags
    // are written as held, so the computed kMain is stored and the hand-set kPrimary | kKept on
    // the claw is not recomputed.
    EXPECT_EQ(bytes.toHex(), Ints({2, kWeapon, 7, int(kOne | kMain), kAttack, 3, int(kPrimary | kKept)}).toHex());

    // Loading appends to what the group holds.
    Reader reader(bytes);
    DOffenseGroup read;
    read.AddOffenseItem(DOffenseItem(kAttack, 1, 0));
    read.Serialize(reader.archive);
    EXPECT_TRUE(reader.archive.IsOk());
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(IdsOf(read), (std::vector<int>{1, 7, 3}));
    // Loading does not recompute flags. The existing claw keeps kPrimary although a weapon is now
    // in the group, and neither claw gets kSeveral although there are two.
    EXPECT_EQ(FlagsOf(read), (std::vector<quint32>{kPrimary, kOne | kMain, kPrimary | kKept}));
    EXPECT_EQ(read.GetOffenseItem(1)->GetOffenseType(), kWeapon);

    // Classes are initialised before the round trip through WriteObject and ReadObject. ReadObject
    // is given the expected class info, and the result must be a DOffenseGroup with the written
    // entries, with the reader fully consumed.
    FCClassInfo::InitializeClasses();
    const QByteArray object = Store([&group](FCArchive& archive) { archive.WriteObject(&group); });
    Reader objectReader(object);
    FCRef<DOffenseGroup> loaded(
        dynamic_cast<DOffenseGroup*>(objectReader.archive.ReadObject(nullptr, DOffenseGroup::GetStaticClassInfo())));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(objectReader.AtEnd());
    EXPECT_EQ(IdsOf(*loaded), (std::vector<int>{7, 3}));
}

TEST(DOffenseGroup, BadCountsFailTheLoad)
{
    // One well-formed weapon entry. Each case pairs it with a count that does not match the data,
    // or cuts it to its first ten bytes so the single entry announced is incomplete.
    const QByteArray entry = Ints({kWeapon, 7, int(kOne)});
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"count beyond the data", Ints({2}) + entry},
        {"huge count", Ints({0x7FFFFFFF}) + entry},
        {"negative count", Ints({-1}) + entry},
        {"entry cut short", Ints({1}) + entry.left(10)},
    };
    for (const Case& c : cases) {
        Reader reader(c.bytes);
        DOffenseGroup read;
        read.Serialize(reader.archive);
        EXPECT_FALSE(reader.archive.IsOk()) << c.name;
        // A failed load must leave the archive in error and add no entries, not even the complete
        // first entry in the count-of-two case.
        EXPECT_EQ(read.GetOffenseItemCount(), 0) << c.name;
    }
}

} // namespace offense_group_test
