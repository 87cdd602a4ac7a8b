#include "System/DInfo.h"
#include "System/FCContainers.h"
#include "System/FCGuid.h"
#include "tests/system/TestObjects.h"

#include <gtest/gtest.h>
#include <type_traits>

namespace object_test {

namespace {
// Descriptors without classes: enough to test lookup and the kind-of walk.
FCClassInfo gAlpha("TAlpha", "FCObject", nullptr, 0, nullptr);
FCClassInfo gBeta("TBeta", "DInfo", "TNowhere", 0, nullptr);
FCClassInfo gGamma("TGamma", "TAlpha", "TBeta", 0, nullptr);

// The same name twice; each creator marks which registration made the object.
FCObject* makeFirst() { return new TestItem(1); }
FCObject* makeSecond() { return new TestItem(2); }
FCClassInfo gDupFirst("TDup", "FCObject", nullptr, 0, &makeFirst);
FCClassInfo gDupSecond("TDup", "FCObject", nullptr, 0, &makeSecond);

int createdValue(const char* name)
{
    const FCRef<FCObject> object(FCCreateDynamicObject(name));
    if (object == nullptr)
        return -1;
    return static_cast<TestItem*>(object.get())->mValue;
}
}

TEST(FCObject, CountsHoldersAndDeletesOnLastRelease)
{
    const int before = LiveCount::items;
    // Retain and Release by hand: they are what this test checks.
    auto* item = new TestItem(3);
    EXPECT_EQ(item->GetReferenceCount(), 1);
    item->Retain();
    EXPECT_EQ(item->GetReferenceCount(), 2);
    item->Release();
    EXPECT_EQ(LiveCount::items, before + 1);
    EXPECT_EQ(item->GetReferenceCount(), 1);
    item->Release();
    EXPECT_EQ(LiveCount::items, before);
}

// A call that shares the caller's object keeps a reference of its own: a temporary FCRef handed
// to it gives its reference back once the call is over, the caller's own stays the caller's, and
// a bare pointer (a `new` that nobody would give back) is refused when compiling.
TEST(FCShared, TakesOnlyHeldObjectsAndLeavesTheCallersReference)
{
    static_assert(!std::is_convertible_v<TestItem*, FCShared<TestItem>>);
    static_assert(std::is_convertible_v<const FCRef<TestItem>&, FCShared<FCObject>>);
    const int before = LiveCount::items;
    {
        FCPointerArray<TestItem> kept(kFCCounting);
        const auto keep = [&kept](FCShared<TestItem> item) { kept.Add(item.get()); };
        keep(FCRef<TestItem>(new TestItem(1)));
        ASSERT_EQ(kept.GetSize(), 1);
        EXPECT_EQ(kept.GetAt(0)->GetReferenceCount(), 1);
        const FCRef<TestItem> mine(new TestItem(2));
        keep(mine);
        EXPECT_EQ(mine->GetReferenceCount(), 2);
        kept.RemoveAll();
        EXPECT_EQ(LiveCount::items, before + 1);
        EXPECT_EQ(mine->GetReferenceCount(), 1);
    }
    EXPECT_EQ(LiveCount::items, before);
}

TEST(FCObject, CopiesAndClonesStartWithOneHolder)
{
    TestItem source(9);
    source.Retain();
    source.Retain();
    TestItem copy(source);
    EXPECT_EQ(copy.GetReferenceCount(), 1);
    copy.Retain();
    copy = source; // assignment keeps the target's own holders
    EXPECT_EQ(copy.GetReferenceCount(), 2);
    EXPECT_EQ(copy.mValue, 9);

    const FCRef<FCObject> clone(source.Clone());
    EXPECT_EQ(clone->GetReferenceCount(), 1);
    EXPECT_EQ(static_cast<TestItem*>(clone.get())->mValue, 9);

    DInfo record;
    const FCRef<FCObject> recordClone(record.Clone());
    EXPECT_EQ(recordClone->GetClassInfo(), DInfo::GetStaticClassInfo());
}

TEST(FCClassInfo, CreatesByNameBeforeAndAfterTheTable)
{
    FCClassInfo::CleanUpClasses();
    ASSERT_EQ(FCClassInfo::mClassTable, nullptr);
    // List walk: newest registration first, so the later "TDup" answers.
    EXPECT_EQ(createdValue("TDup"), 2);
    FCRef<FCObject> record(FCCreateDynamicObject("DInfo"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetClassInfo(), DInfo::GetStaticClassInfo());

    FCClassInfo::InitializeClasses();
    ASSERT_NE(FCClassInfo::mClassTable, nullptr);
    // Table: the earliest registration of a name stays.
    EXPECT_EQ(createdValue("TDup"), 1);
    for (const char* missing : {"FCObject", "dinfo", "DINFO", "TAlpha", "", "NoSuchClass"})
        EXPECT_EQ(FCCreateDynamicObject(missing), nullptr) << missing;
    record.reset(FCCreateDynamicObject("DInfo"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetReferenceCount(), 1);
    EXPECT_EQ(FCCreateDynamicObject(nullptr), nullptr);

    // A second initialisation rebuilds rather than leaks.
    FCClassInfo::InitializeClasses();
    EXPECT_EQ(createdValue("TestItem"), 0);
}

TEST(FCClassInfo, ResolvesBasesAndWalksBothChains)
{
    FCClassInfo::InitializeClasses();
    FCClassInfo* info = DInfo::GetStaticClassInfo();
    EXPECT_STREQ(info->GetClassName(), "DInfo");
    EXPECT_STREQ(info->GetBaseClassName1(), "FCObject");
    EXPECT_EQ(info->GetBaseClass1(), &FCObject::mClassInfo);
    EXPECT_EQ(info->GetBaseClass2(), nullptr);
    EXPECT_EQ(info->GetSize(), int(sizeof(DInfo)));
    EXPECT_EQ(FCClassInfo::FindClass("TGamma"), &gGamma);
    EXPECT_EQ(FCClassInfo::FindClass("tgamma"), nullptr);
    EXPECT_EQ(gBeta.GetBaseClass2(), nullptr); // a name no class bears

    for (const FCClassInfo* kind : {&gGamma, &gAlpha, &gBeta, DInfo::GetStaticClassInfo(), &FCObject::mClassInfo})
        EXPECT_TRUE(gGamma.IsKindOf(kind)) << kind->GetClassName();
    EXPECT_FALSE(gGamma.IsKindOf(nullptr));
    EXPECT_FALSE(gAlpha.IsKindOf(&gGamma));
    EXPECT_FALSE(gAlpha.IsKindOf(DInfo::GetStaticClassInfo()));
    EXPECT_EQ(gAlpha.CreateObject(), nullptr);

    DInfo record;
    EXPECT_TRUE(record.IsKindOf(&FCObject::mClassInfo));
    EXPECT_TRUE(record.IsKindOf(DInfo::GetStaticClassInfo()));
    EXPECT_FALSE(record.IsKindOf(TestItem::GetStaticClassInfo()));
    EXPECT_FALSE(record.IsKindOf(nullptr));
}

TEST(DInfo, BaseRecordHasNoKeyAndIgnoresRows)
{
    const FCRef<FCObject> object(FCCreateDynamicObject("DInfo"));
    ASSERT_NE(object, nullptr);
    auto* record = dynamic_cast<DInfo*>(object.get());
    ASSERT_NE(record, nullptr);
    record->SetData(17);
    record->SetData(static_cast<odbc::ResultSet*>(nullptr));
    EXPECT_EQ(record->GetPrimaryKey(), -1);
    EXPECT_EQ(record->GetPrimaryKeyGuid(), kNullGuid);
    EXPECT_EQ(record->GetReferenceCount(), 1);
}

} // namespace object_test
