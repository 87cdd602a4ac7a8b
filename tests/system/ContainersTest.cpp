/*
 * Tests the pointer containers' ownership modes: counting takes and releases references, deleting
 * deletes removed objects, and not-owning does neither. It also covers set and map ordering,
 * cursors, and what FCArray and FCSet do with out-of-range or missing values. Items keep one test
 * reference on each object, so reference counts start from one.
 */
#include "tests/system/TestObjects.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace containers_test {

namespace {
// Objects whose ordering is the base one (everything equal).
class Plain : public FCObject
{
};

// Holds one test reference on each item for the test's duration.
struct Items
{
    // Each item starts with a count of one from the FCRef held in list, released when Items is
    // destroyed.
    explicit Items(std::initializer_list<int> values)
    {
        for (int v : values)
            list.emplace_back(new TestItem(v));
    }
    TestItem* operator[](size_t i) const { return list[i].get(); }
    std::vector<FCRef<TestItem>> list;
};
}

TEST(FCPointerArray, CountingModeRetainsAndReleases)
{
    Items items{1, 2};
    {
        FCPointerArray<TestItem> array(kFCCounting);
        EXPECT_EQ(array.Add(items[0]), kFCSuccess);
        EXPECT_EQ(array.Add(items[0]), kFCSuccess); // the same object twice is allowed
        EXPECT_EQ(array.Add(items[1]), kFCSuccess);
        // Three is Items' own reference plus one for each of the two array entries.
        EXPECT_EQ(items[0]->GetReferenceCount(), 3);
        EXPECT_EQ(array.Remove(items[0]), kFCSuccess);
        EXPECT_EQ(items[0]->GetReferenceCount(), 2);
        EXPECT_EQ(array.GetAt(0), items[0]);
        EXPECT_EQ(array.GetAt(1), items[1]);
        EXPECT_EQ(array.GetAt(2), nullptr);
        EXPECT_EQ(array.GetAt(-1), nullptr);

        FCPointerArray<TestItem> copy;
        // Assigning copies the counting mode and adds a reference per element. items[1] goes from
        // 2 to 3, and self-assignment leaves it at 3.
        copy = array; // both arrays count the objects
        EXPECT_EQ(copy.GetOwnershipMode(), kFCCounting);
        EXPECT_EQ(items[1]->GetReferenceCount(), 3);
        copy = copy;
        EXPECT_EQ(items[1]->GetReferenceCount(), 3);

        FCPointerArray<TestItem> clones;
        // Copy makes new objects rather than sharing them, so each clone has a count of one.
        clones.Copy(array);
        ASSERT_EQ(clones.GetSize(), 2);
        EXPECT_NE(clones.GetAt(1), items[1]);
        EXPECT_EQ(clones.GetAt(1)->mValue, 2);
        EXPECT_EQ(clones.GetAt(1)->GetReferenceCount(), 1);
        const int live = LiveCount::items;
        // The live count is unchanged, so the old clones are freed as the new ones replace them.
        clones.Copy(clones); // replaces its clones by clones of themselves
        EXPECT_EQ(LiveCount::items, live);
        EXPECT_EQ(clones.GetAt(0)->mValue, 1);

        EXPECT_EQ(array.RemoveAll(), kFCSuccess);
        EXPECT_EQ(items[1]->GetReferenceCount(), 2);
        EXPECT_EQ(array.Remove(items[1]), kFCNotPresent);
    }
    EXPECT_EQ(items[0]->GetReferenceCount(), 1);
    EXPECT_EQ(items[1]->GetReferenceCount(), 1);
}

TEST(FCPointerArray, DeletingModeDeletesOnRemoval)
{
    const int before = LiveCount::items;
    FCPointerArray<TestItem> array(kFCDeleting);
    for (int v : {1, 2, 3})
        array.Add(new TestItem(v));
    // Out-of-range indices, high or negative, remove and delete nothing.
    EXPECT_EQ(array.RemoveAt(5), kFCNotPresent);
    EXPECT_EQ(array.RemoveAt(-1), kFCNotPresent);
    EXPECT_EQ(LiveCount::items, before + 3);
    EXPECT_EQ(array.RemoveAt(0), kFCSuccess);
    EXPECT_EQ(LiveCount::items, before + 2);
    EXPECT_EQ(array.GetAt(0)->mValue, 2);

    std::vector<int> seen;
    // An external cursor, so iteration does not depend on any cursor the array keeps itself.
    FCPointerArray<TestItem>::Cursor cursor;
    TestItem* item = nullptr;
    array.InitializeIterator(cursor);
    while (array.NextObject(item, cursor))
        seen.push_back(item->mValue);
    EXPECT_EQ(seen, (std::vector<int>{2, 3}));
    array.RemoveAll();
    EXPECT_EQ(LiveCount::items, before);
}

// The set orders items by their value. An equal item is refused without gaining a reference, and
// Find returns the held item equal to a probe.
TEST(FCPointerSet, OrdersByObjectsAndRefusesEquals)
{
    Items items{5, 1, 3};
    Items twin{3};
    FCPointerSet<TestItem> set(kFCCounting);
    for (const FCRef<TestItem>& item : items.list)
        EXPECT_EQ(set.Add(item.get()), kFCSuccess);
    EXPECT_EQ(set.Add(twin[0]), kFCAlreadyPresent);
    EXPECT_EQ(twin[0]->GetReferenceCount(), 1);
    EXPECT_EQ(set.Add(nullptr), kFCNotPresent);
    EXPECT_EQ(set.Find(twin[0]), items[2]);

    std::vector<int> seen;
    TestItem* item = nullptr;
    set.InitializeIterator();
    while (set.NextObject(item))
        seen.push_back(item->mValue);
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 5}));

    // Removing by an equal probe releases what the set held, not the probe.
    EXPECT_EQ(set.Remove(twin[0]), kFCSuccess);
    EXPECT_EQ(items[2]->GetReferenceCount(), 1);
    EXPECT_EQ(twin[0]->GetReferenceCount(), 1);
    EXPECT_EQ(set.Remove(twin[0]), kFCNotPresent);

    FCPointerSet<TestItem> copy;
    copy = set;
    copy = copy;
    EXPECT_EQ(copy.GetSize(), 2);
    // Three is Items, the set and the copy. Self-assignment did not add or drop a reference.
    EXPECT_EQ(items[0]->GetReferenceCount(), 3);
}

TEST(FCPointerSet, BaseOrderingHoldsOneElement)
{
    const auto a = new Plain;
    const auto b = new Plain;
    FCPointerSet<Plain> set(kFCDeleting);
    EXPECT_EQ(set.Add(a), kFCSuccess);
    EXPECT_EQ(set.Add(b), kFCAlreadyPresent);
    EXPECT_EQ(set.GetSize(), 1);
    delete b; // still the caller's
}

TEST(FCPointerSet, RemovingTheCurrentElementKeepsIterating)
{
    Items items{1, 2, 3};
    FCPointerSet<TestItem> set(kFCCounting);
    for (const FCRef<TestItem>& item : items.list)
        set.Add(item.get());
    std::vector<int> seen;
    TestItem* item = nullptr;
    set.InitializeIterator();
    ASSERT_TRUE(set.NextObject(item));
    set.Remove(items[1]); // the cursor's next element
    while (set.NextObject(item))
        seen.push_back(item->mValue);
    // Removing the element the cursor would return next moves the cursor past it, so only 3 is
    // seen.
    EXPECT_EQ(seen, (std::vector<int>{3}));
}

// In counting mode, adding a second object under key 1 releases the first (back to 1) and holds
// the second (2).
TEST(FCPointerMap, ReplacingAKeyDropsTheOldElementByMode)
{
    {
        Items items{1, 2};
        FCPointerMap<int, TestItem> map(kFCCounting);
        EXPECT_EQ(map.Remove(42), kFCNotPresent);
        map.Add(items[0], 1);
        map.Add(items[1], 1);
        EXPECT_EQ(map.Find(1), items[1]);
        EXPECT_EQ(map.GetSize(), 1);
        EXPECT_EQ(items[0]->GetReferenceCount(), 1);
        EXPECT_EQ(items[1]->GetReferenceCount(), 2);
        map.Add(items[1], 1); // the same object again changes nothing
        EXPECT_EQ(items[1]->GetReferenceCount(), 2);
        EXPECT_EQ(map.Find(7), nullptr);
    }
    const int before = LiveCount::items;
    {
        FCPointerMap<int, TestItem> map(kFCDeleting);
        map.Add(new TestItem(1), 1);
        map.Add(new TestItem(2), 1);
        // In deleting mode, the replaced object is deleted, so only one of the two stays live.
        EXPECT_EQ(LiveCount::items, before + 1);
        map.Add(new TestItem(3), 3);
        EXPECT_EQ(map.Remove(3), kFCSuccess);
        EXPECT_EQ(LiveCount::items, before + 1);

        FCPointerMap<int, TestItem> alias(kFCNotOwning);
        alias = map;
        alias = alias;
        // Assignment takes the source's mode, not the mode alias was built with.
        EXPECT_EQ(alias.GetOwnershipMode(), kFCDeleting);
        alias.SetOwnershipMode(kFCNotOwning); // only one of the two may delete
    }
    EXPECT_EQ(LiveCount::items, before);
}

TEST(FCPointerMap, KeysIterateInTheirOrder)
{
    const char* guids[] = {
        "{80000000-0000-0000-0000-000000000000}", "{7fffffff-ffff-ffff-ffff-ffffffffffff}",
        "{00000001-0000-0000-0000-000000000000}", "{00000001-0001-0000-0000-000000000000}",
        "{00000001-0000-0001-0000-000000000000}", "{00000001-0000-0000-0100-000000000000}",
        "{00000001-0000-0000-0000-0000000000ff}", "{dd525952-4cd0-40f7-8a23-922ae7f297cb}",
    };
    FCPointerMap<QUuid, TestItem> map;
    Items item{0};
    for (const char* text : guids)
        map.Add(item[0], QUuid::fromString(QLatin1String(text)));
    QStringList order;
    QUuid key;
    TestItem* value = nullptr;
    map.InitializeIterator();
    while (map.NextObject(key, value))
        order << key.toString();
    QStringList expected;
    for (const char* text : guids)
        expected << QLatin1String(text);
    // The map's key order equals the sorted braced text. For example, {7fff...} comes before
    // {8000...}.
    expected.sort(); // the braced text order
    EXPECT_EQ(order, expected);

    FCPointerMap<FCString, TestItem> names;
    for (const char* name : {"b", "B", "a", "\xe4"})
        names.Add(item[0], FCString(name));
    FCString name;
    QStringList nameOrder;
    names.InitializeIterator();
    while (names.NextObject(name, value))
        nameOrder << name;
    // FCString keys sort by character code: upper case before lower case, and the Latin-1 letter
    // after both.
    EXPECT_EQ(nameOrder, (QStringList{"B", "a", "b", QString::fromLatin1("\xe4")}));
}

TEST(FCArray, ValuesFindRemoveAndDefaultOutsideRange)
{
    FCArray<int> numbers;
    for (int v : {4, 7, 4})
        numbers.Add(v);
    // Find gives the first matching index. Remove(4) removes the first 4, so {4, 7, 4} becomes {7,
    // 4}.
    EXPECT_EQ(numbers.Find(4), 0);
    EXPECT_EQ(numbers.Find(9), -1);
    EXPECT_TRUE(numbers.Remove(4));
    EXPECT_FALSE(numbers.Remove(9));
    EXPECT_EQ(numbers.GetSize(), 2);
    EXPECT_EQ(numbers.GetAt(1), 4);
    // Out of range, GetAt returns the default value (0 here, a null QUuid below) instead of
    // failing.
    EXPECT_EQ(numbers.GetAt(2), 0);
    numbers.GetAt(-1) = 5; // a careless write does not stick
    EXPECT_EQ(numbers.GetAt(-1), 0);
    EXPECT_FALSE(numbers.RemoveAt(2));
    EXPECT_TRUE(numbers.RemoveAt(0));

    FCArray<QUuid> guids;
    EXPECT_TRUE(guids.GetAt(0).isNull());
    FCArray<int> copy = numbers;
    copy = copy;
    EXPECT_EQ(copy.GetAt(0), 4);
}

TEST(FCSet, ResultsOrderAndCursors)
{
    FCSet<int> set;
    EXPECT_EQ(set.Add(3), kFCSuccess);
    EXPECT_EQ(set.Add(1), kFCSuccess);
    EXPECT_EQ(set.Add(3), kFCAlreadyPresent);
    EXPECT_EQ(set.Remove(8), kFCNotPresent);
    EXPECT_TRUE(set.Contains(1));
    set.Add(2);
    // own and the built-in cursor advance separately. Moving the built-in one to 1 does not stop
    // own from seeing 1, 2 and 3.
    FCSet<int>::Cursor own;
    int value = 0;
    std::vector<int> seen;
    set.InitializeIterator(&own);
    set.InitializeIterator();
    set.NextObject(value); // the built-in cursor moves alone
    while (set.NextObject(value, &own))
        seen.push_back(value);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(set.Remove(2), kFCSuccess);
    // After 2 is removed, the built-in cursor, left on 1, continues with 3.
    EXPECT_TRUE(set.NextObject(value));
    EXPECT_EQ(value, 3);
    set = set;
    EXPECT_EQ(set.GetSize(), 2);
}

} // namespace containers_test
