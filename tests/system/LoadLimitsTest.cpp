// What a load may cost: objects a load made go with their container, and a count from
// the file never makes room for more than the bytes that really arrive.
#include "tests/system/TestObjects.h"

#include <QBuffer>
#include <QDataStream>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <new>

// The largest single allocation of the program while a test watches.
namespace {
std::atomic<bool> gWatching{false};
std::atomic<size_t> gLargest{0};

struct LargestAllocation
{
    LargestAllocation()
    {
        gLargest = 0;
        gWatching = true;
    }
    ~LargestAllocation() { gWatching = false; }
    size_t bytes() const { return gLargest; }
};
} // namespace

// Every plain form is replaced, so that all of them pair with each other (the sanitizers
// check that memory goes back the way it came).
namespace {
void* Allocate(size_t size) noexcept
{
    if (gWatching && size > gLargest)
        gLargest = size;
    return std::malloc(size ? size : 1);
}
} // namespace

void* operator new(size_t size)
{
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size)
{
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// A device that holds a few bytes but claims a size of 4 GB, as a packed entry's record may.
class ClaimingDevice : public QIODevice
{
public:
    explicit ClaimingDevice(const QByteArray& bytes) : mBytes(bytes) { open(QIODevice::ReadOnly); }
    qint64 size() const override { return Q_INT64_C(4) << 30; }
    bool isSequential() const override { return mSequential; }
    bool mSequential = false;

protected:
    qint64 readData(char* data, qint64 length) override
    {
        const qint64 step = qMin(length, qint64(mBytes.size()) - pos());
        if (step <= 0)
            return -1;
        std::memcpy(data, mBytes.constData() + pos(), size_t(step));
        return step;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray mBytes;
};

QByteArray store(const std::function<void(FCArchive&)>& write)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    FCArchive archive(&stream, FCArchive::Storing, false);
    write(archive);
    return bytes;
}

} // namespace

TEST(LoadLimits, ObjectsALoadMadeGoWithTheirContainerInEveryMode)
{
    // Containers written in mode 0 (not owning): the file names the mode, the objects are
    // the load's own.
    const int before = LiveCount::items;
    for (int mode : {kFCNotOwning, kFCDeleting, kFCCounting}) {
        SCOPED_TRACE(mode);
        FCPointerArray<TestItem> array(mode);
        FCPointerSet<TestItem> set(mode);
        FCPointerMap<int, TestItem> map(mode);
        TestItem* written[] = {new TestItem(1), new TestItem(2), new TestItem(3)};
        for (TestItem* item : written) {
            array.Add(item);
            set.Add(item);
            map.Add(item, item->mValue);
        }
        const QByteArray bytes = store([&](FCArchive& archive) {
            array.Serialize(archive);
            set.Serialize(archive);
            map.Serialize(archive);
        });
        // The written objects go: counted ones are released by their containers, and
        // deleting containers must not delete the shared objects thrice.
        if (mode == kFCDeleting) {
            array.SetOwnershipMode(kFCNotOwning);
            set.SetOwnershipMode(kFCNotOwning);
            map.SetOwnershipMode(kFCNotOwning);
        }
        array.RemoveAll();
        set.RemoveAll();
        map.RemoveAll();
        // The test's own references go here by hand: what follows counts the objects left.
        for (TestItem* item : written)
            item->Release();
        {
            QDataStream stream(bytes);
            FCArchive archive(&stream, FCArchive::Loading, false);
            FCPointerArray<TestItem> loadedArray;
            FCPointerSet<TestItem> loadedSet;
            FCPointerMap<int, TestItem> loadedMap;
            loadedArray.Serialize(archive);
            loadedSet.Serialize(archive);
            loadedMap.Serialize(archive);
            ASSERT_TRUE(archive.IsOk());
            EXPECT_EQ(loadedArray.GetOwnershipMode(), mode);
            EXPECT_EQ(LiveCount::items, before + 9);
            EXPECT_EQ(loadedArray.GetAt(0)->GetReferenceCount(), 1);
            // Removing one loaded object frees it; a map key replaced frees the old one.
            EXPECT_EQ(loadedArray.RemoveAt(0), kFCSuccess);
            EXPECT_EQ(LiveCount::items, before + 8);
            FCRef<TestItem> mine(new TestItem(9));
            loadedMap.Add(mine.get(), 2);
            EXPECT_EQ(LiveCount::items, before + 8);
            if (mode == kFCDeleting)
                loadedMap.SetOwnershipMode(kFCNotOwning);
            loadedMap.Remove(2);
            loadedMap.SetOwnershipMode(mode);
            EXPECT_EQ(mine->GetReferenceCount(), 1);
        }
        EXPECT_EQ(LiveCount::items, before);
    }
    EXPECT_EQ(LiveCount::items, before);

    // Mode 0 keeps its meaning for objects callers add: they are never touched.
    const QByteArray one = hex("00000000 01000000 FFFF 00000010 0054006500730074004900740065006D 05000000");
    FCRef<TestItem> mine(new TestItem(4));
    {
        QDataStream stream(one);
        FCArchive archive(&stream, FCArchive::Loading, false);
        FCPointerArray<TestItem> loaded;
        loaded.Serialize(archive);
        ASSERT_EQ(loaded.GetSize(), 1);
        loaded.Add(mine.get());
        loaded.Add(mine.get());
        EXPECT_EQ(loaded.Remove(mine.get()), kFCSuccess);
        EXPECT_EQ(mine->GetReferenceCount(), 1);
    }
    EXPECT_EQ(mine->GetReferenceCount(), 1);
    EXPECT_EQ(LiveCount::items, before + 1);
}

TEST(LoadLimits, CountsMakeRoomOnlyForWhatCanArrive)
{
    // A mode-2 array claiming 2^31 - 1 elements, then one null element and the end.
    const QByteArray bytes = hex("02000000 FFFFFF7F 0000");
    for (bool sequential : {false, true}) {
        SCOPED_TRACE(sequential ? "device without a size" : "device claiming 4 GB");
        ClaimingDevice device(bytes);
        device.mSequential = sequential;
        QDataStream stream(&device);
        FCArchive archive(&stream, FCArchive::Loading, false);
        FCPointerArray<TestItem> array;
        {
            LargestAllocation largest;
            array.Serialize(archive);
            EXPECT_LT(largest.bytes(), size_t(1) << 20);
        }
        EXPECT_FALSE(archive.IsOk());
        EXPECT_EQ(array.GetSize(), 0);
        // The archive answers how much room a loader may make.
        EXPECT_LE(archive.ReserveCount(Q_INT64_C(1) << 31, 2), sequential ? 0 : 4096);
    }
    // A sized device holding the bytes: never more than they can hold.
    QBuffer small;
    small.setData(QByteArray(10, '\0'));
    small.open(QIODevice::ReadOnly);
    QDataStream stream(&small);
    FCArchive archive(&stream, FCArchive::Loading, false);
    EXPECT_EQ(archive.ReserveCount(1000, 2), 5);
    EXPECT_EQ(archive.ReserveCount(3, 2), 3);
}
