/*
 * Defines small persistent classes for the tests. LiveCount keeps a tally that goes up in every
 * TestItem constructor and down in its destructor. TestItem stores one int after its base data.
 * TestBox holds a nested child and one container of each kind, and writes and reads them in one
 * fixed order.
 */
#pragma once

#include "System/FCArchive.h"
#include "System/FCContainers.h"
#include "System/FCObject.h"

// Small persistent classes for the object, container and archive tests.

// Counts live instances so tests can see leaks and double deletes.
struct LiveCount
{
    // An inline static, so every test file shares one counter. TestBox is not counted.
    static inline int items = 0;
};

class TestItem : public FCObject
{
    FC_DECLARE_DYNAMIC(TestItem)

public:
    TestItem() { ++LiveCount::items; }
    explicit TestItem(int value) : mValue(value) { ++LiveCount::items; }
    // A copy is a new instance, so it raises the count.
    TestItem(const TestItem& other) : FCObject(other), mValue(other.mValue) { ++LiveCount::items; }
    // Assignment creates no instance, so the count stays the same.
    TestItem& operator=(const TestItem&) = default;
    ~TestItem() override { --LiveCount::items; }

    FCObject* Clone() const override { return new TestItem(*this); }
    bool operator<(const FCObject& other) const override
    {
        const auto* item = dynamic_cast<const TestItem*>(&other);
        // Only mValue decides order. Any object that is not a TestItem compares as not less.
        return item != nullptr && mValue < item->mValue;
    }
    void Serialize(FCArchive& archive) override
    {
        FCObject::Serialize(archive);
        if (archive.IsStoring())
            archive << mValue;
        else
            archive >> mValue;
    }

    int mValue = 0;
};

// A document-like object: nested objects and one container of each kind.
class TestBox : public FCObject
{
    FC_DECLARE_DYNAMIC(TestBox)

public:
    // The array, set and int map count references, while the GUID map deletes its objects.
    TestBox() : mArray(kFCCounting), mSet(kFCCounting), mIntMap(kFCCounting), mGuidMap(kFCDeleting) {}

    void Serialize(FCArchive& archive) override
    {
        FCObject::Serialize(archive);
        if (archive.IsStoring()) {
            archive << mName << mRatio << mScale;
            archive.WriteObject(mChild.get());
        } else {
            archive >> mName >> mRatio >> mScale;
            // The read expects a TestBox, and reset takes the returned pointer.
            mChild.reset(static_cast<TestBox*>(archive.ReadObject(nullptr, TestBox::GetStaticClassInfo())));
        }
        // Storing and loading run these same calls, so their order defines the format.
        mArray.Serialize(archive);
        mSet.Serialize(archive);
        mIntMap.Serialize(archive);
        mGuidMap.Serialize(archive);
        mNumbers.Serialize(archive);
        mGuids.Serialize(archive);
        mTexts.Serialize(archive);
        mNumberSet.Serialize(archive);
        SerializeStringMap(archive, mStrings);
    }

    FCString mName;
    float mRatio = 0;
    double mScale = 0;
    FCRef<TestBox> mChild;
    FCPointerArray<TestItem> mArray;
    FCPointerSet<TestItem> mSet;
    FCPointerMap<int, TestItem> mIntMap;
    FCPointerMap<QUuid, TestItem> mGuidMap;
    FCArray<int> mNumbers;
    FCArray<QUuid> mGuids;
    FCArray<FCString> mTexts;
    FCSet<int> mNumberSet;
    FCPointerMap<int, FCString> mStrings{kFCDeleting};
};
