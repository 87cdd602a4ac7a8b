/*
 * Tests FCArchive, the binary writer and reader, by writing values and object graphs into a
 * QByteArray through store and reading them back, either with Reader (a QDataStream over a copy of
 * the bytes) or with an FCArchive built straight from the bytes. Some tests pin exact byte
 * layouts, others round-trip nested TestBox documents made by makeBox and written by document.
 * Damaged, cut or over-deep input must leave the archive not IsOk and return null, and
 * LiveCount::items must be back at its starting value afterwards. Writers set the magic number and
 * versions before WriteHeader, and readers call ReadHeader before ReadObject.
 */
#include "System/DInfo.h"
#include "tests/system/TestObjects.h"

#include <QBuffer>
#include <QDataStream>
#include <functional>
#include <gtest/gtest.h>

namespace archive_test {

namespace {
// QByteArray::fromHex skips characters that are not hex digits, so the expected bytes can be
// written in spaced groups.
QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// The archive lives in an inner scope, so it is destroyed and its IsOk checked before the bytes
// are returned. A write that fails is then reported inside the test that made it.
QByteArray store(const std::function<void(FCArchive&)>& write)
{
    QByteArray bytes;
    auto* stream = new QDataStream(&bytes, QIODevice::WriteOnly);
    {
        FCArchive archive(stream, FCArchive::Storing, true);
        write(archive);
        EXPECT_TRUE(archive.IsOk());
    }
    return bytes;
}

// A reader over a copy of the bytes.
struct Reader
{
    // Members are built in declaration order: bytes, then stream over bytes, then archive over
    // stream. Reordering the fields would hand the stream or the archive an unbuilt object. The
    // copy lets callers pass temporaries such as null + hex("1234").
    explicit Reader(const QByteArray& data)
        : bytes(data), stream(&bytes, QIODevice::ReadOnly), archive(&stream, FCArchive::Loading, false)
    {
    }
    QByteArray bytes;
    QDataStream stream;
    FCArchive archive;
    // Shows how many bytes a read consumed, so tests can check that it stopped exactly where it
    // should.
    qint64 position() const { return stream.device()->pos(); }
};

// The product version 2 and object version 27 are the values the reading tests expect back. Both
// versions and the magic number must be set before WriteHeader, which writes them.
QByteArray document(const FCObject* root)
{
    return store([root](FCArchive& archive) {
        archive.SetMagicNumber(0x56544C52);
        archive.SetVersion(2, 27);
        archive.WriteHeader();
        archive.WriteObject(root);
    });
}

// Builds a TestBox with one of each container kind and depth nested children. For example,
// makeBox(2) gives three boxes, which matches the depth == 3 check in the round-trip test.
TestBox* makeBox(int depth)
{
    auto* box = new TestBox;
    box->mName = FCString(QStringLiteral("Kiste \u00e9\u4e2d"));
    box->mRatio = 1.5f;
    box->mScale = -0.1;
    // Each item is shared by the array, the set and the int map. When the local FCRef goes at the
    // end of the iteration, the containers' own references keep it alive.
    for (int v : {3, 1, 2}) {
        FCRef<TestItem> item(new TestItem(v));
        box->mArray.Add(item.get());
        box->mSet.Add(item.get());
        box->mIntMap.Add(item.get(), v * 10);
    }
    // A null element, so the round trip can show that nulls are dropped on load.
    box->mArray.Add(nullptr);
    box->mGuidMap.Add(new TestItem(7), QUuid::fromString(QLatin1String("{dd525952-4cd0-40f7-8a23-922ae7f297cb}")));
    box->mGuidMap.Add(new TestItem(8), QUuid::fromString(QLatin1String("{00000001-0000-0000-0000-000000000000}")));
    box->mNumbers.Add(-5);
    box->mNumbers.Add(6);
    box->mGuids.Add(QUuid::fromString(QLatin1String("{dd525952-4cd0-40f7-8a23-922ae7f297cb}")));
    // A null string, an empty string and a plain one, so loading must keep null apart from empty.
    box->mTexts.Add(FCString(QString()));
    box->mTexts.Add(FCString(QStringLiteral("")));
    box->mTexts.Add(FCString("text"));
    box->mNumberSet.Add(9);
    box->mNumberSet.Add(-1);
    box->mStrings.Add(new FCString("two"), 2);
    box->mStrings.Add(new FCString("one"), 1);
    if (depth > 0)
        box->mChild.reset(makeBox(depth - 1));
    return box;
}
}

// Pins the bytes each basic type writes. It then reads them back from a stream-backed and a
// memory-backed archive, which must both give the original values.
TEST(FCArchive, ValueEncodings)
{
    const QByteArray bytes = store([](FCArchive& a) {
        a << int(-2) << unsigned(0x01020304) << short(-2) << static_cast<unsigned short>(0xABCD) << true << false << 'x' << 1.0f
          << 2.0 << QUuid::fromString(QLatin1String("{DD525952-4CD0-40F7-8A23-922AE7F297CB}")) << QString() << QStringLiteral("")
          << QStringLiteral("DInfo");
    });
    // Both sides go through toHex(' '), so a mismatch prints as spaced byte groups rather than raw
    // bytes.
    EXPECT_EQ(bytes.toHex(' '), hex("FEFFFFFF 04030201 FEFF CDAB 01 00 78 0000803F 00000000000000 40"
                                    "525952DD D04C F740 8A23922AE7F297CB FFFFFFFF 00000000"
                                    "0000000A 0044 0049 006E 0066 006F")
                                    .toHex(' '));

    // From a stream and from the bytes in memory alike.
    Reader r(bytes);
    // This archive reads the array directly with no stream. The loop runs the same checks on both
    // readers, and source names the one that failed.
    FCArchive memory(bytes);
    for (FCArchive* archive : {&r.archive, &memory}) {
        const char* source = archive == &memory ? "memory" : "stream";
        int i = 0;
        unsigned u = 0;
        short s = 0;
        unsigned short us = 0;
        bool t = false, f = true;
        char c = 0;
        float fl = 0;
        double d = 0;
        QUuid g;
        // null starts as "x", so reading a null string must actively reset it. empty starts null,
        // so reading an empty string must make it non-null.
        QString null = QStringLiteral("x"), empty, name;
        *archive >> i >> u >> s >> us >> t >> f >> c >> fl >> d >> g >> null >> empty >> name;
        EXPECT_TRUE(archive->IsOk()) << source;
        EXPECT_EQ(i, -2) << source;
        EXPECT_EQ(u, 0x01020304u) << source;
        EXPECT_EQ(s, -2) << source;
        EXPECT_EQ(us, 0xABCD) << source;
        EXPECT_TRUE(t) << source;
        EXPECT_FALSE(f) << source;
        EXPECT_EQ(c, 'x') << source;
        EXPECT_EQ(fl, 1.0f) << source;
        EXPECT_EQ(d, 2.0) << source;
        EXPECT_EQ(g, QUuid::fromString(QLatin1String("{dd525952-4cd0-40f7-8a23-922ae7f297cb}"))) << source;
        EXPECT_TRUE(null.isNull()) << source;
        EXPECT_TRUE(empty.isEmpty()) << source;
        EXPECT_FALSE(empty.isNull()) << source;
        EXPECT_EQ(name, QStringLiteral("DInfo")) << source;
    }
    // The memory reader ended exactly at the last byte, with nothing left over and no overrun.
    EXPECT_EQ(memory.MemoryPosition(), bytes.size());

    // A long is stored in 32 bits, as the files were written.
    const QByteArray longs = store([](FCArchive& a) { a << -3L << 0xFFFFFFFEUL; });
    EXPECT_EQ(longs, hex("FDFFFFFF FEFFFFFF"));
    Reader lr(longs);
    FCArchive lm(longs);
    for (FCArchive* archive : {&lr.archive, &lm}) {
        long l = 0;
        unsigned long ul = 0;
        *archive >> l >> ul;
        EXPECT_EQ(l, -3L);
        EXPECT_EQ(ul, 0xFFFFFFFEUL);
    }

    // Any non-zero byte reads as true.
    Reader boolean(hex("02"));
    bool b = false;
    boolean.archive >> b;
    EXPECT_TRUE(b);
}

// A DInfo record written as a whole document, header first, must read back with the same magic
// number, versions and class.
TEST(FCArchive, DocumentBytesOfARecordAndVersionWord)
{
    DInfo record;
    const QByteArray bytes = document(&record);
    EXPECT_EQ(bytes.toHex(), hex("524C5456 1B000200 FFFF 0000000A 00440049006E0066006F").toHex());

    Reader r(bytes);
    ASSERT_TRUE(r.archive.ReadHeader());
    EXPECT_EQ(r.archive.GetMagicNumber(), 0x56544C52);
    EXPECT_EQ(r.archive.GetProductVersion(), 2);
    EXPECT_EQ(r.archive.GetObjectVersion(), 27);
    FCRef<FCObject> root(r.archive.ReadObject());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetClassInfo(), DInfo::GetStaticClassInfo());
    // A count of one after the FCRef took the object shows the archive kept no reference of its
    // own once it returned it.
    EXPECT_EQ(root->GetReferenceCount(), 1);
    root.reset();

    // The versions an archive reports before any header is read.
    FCArchive fresh(nullptr, FCArchive::Storing, false);
    EXPECT_EQ(fresh.GetObjectVersion(), 1);
    EXPECT_EQ(fresh.GetProductVersion(), 0);
    // ReadHeader's result is not checked here, only the versions it sets from these bytes.
    Reader odd(hex("00000000 1BFF0300"));
    odd.archive.ReadHeader();
    EXPECT_EQ(odd.archive.GetObjectVersion(), 27);
    EXPECT_EQ(odd.archive.GetProductVersion(), 3);
}

// A null object is written as two bytes. Reading it stops after them (position 2) and leaves the
// trailing bytes unread.
TEST(FCArchive, NullObjectsAndGivenObjects)
{
    const QByteArray null = store([](FCArchive& a) { a.WriteObject(nullptr); });
    EXPECT_EQ(null, hex("0000"));
    Reader r(null + hex("1234"));
    EXPECT_EQ(r.archive.ReadObject(), nullptr);
    EXPECT_EQ(r.position(), 2);
    EXPECT_TRUE(r.archive.IsOk());

    TestItem existing(4);
    Reader tagged(null);
    // When the stored object is null, ReadObject hands back the object it was given.
    EXPECT_EQ(tagged.archive.ReadObject(&existing), &existing);

    TestItem stored(12);
    const QByteArray item = store([&](FCArchive& a) { a.WriteObject(&stored); });
    Reader fill(item);
    // When the stored class matches, the given object is filled in place rather than a new one
    // being made.
    EXPECT_EQ(fill.archive.ReadObject(&existing), &existing);
    EXPECT_EQ(existing.mValue, 12);

    // Bytes of another class never fill a given object.
    DInfo record;
    const QByteArray other = store([&](FCArchive& a) { a.WriteObject(&record); });
    Reader wrong(other);
    EXPECT_EQ(wrong.archive.ReadObject(&existing), nullptr);
    EXPECT_FALSE(wrong.archive.IsOk());
    EXPECT_EQ(existing.mValue, 12);
}

// Storing and releasing the box first returns LiveCount to before, which proves makeBox's objects
// are all freed. The same count at the end then proves the loaded tree is freed too. The loop
// walks the mChild chain and checks every level.
TEST(FCArchive, NestedObjectsAndContainersRoundTrip)
{
    const int before = LiveCount::items;
    FCRef<TestBox> box(makeBox(2));
    const QByteArray bytes = document(box.get());
    box.reset();
    EXPECT_EQ(LiveCount::items, before);

    Reader r(bytes);
    ASSERT_TRUE(r.archive.ReadHeader());
    FCRef<FCObject> root(r.archive.ReadObject());
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(r.archive.IsOk());
    // The whole document was consumed and nothing beyond it.
    EXPECT_EQ(r.position(), bytes.size());
    auto* loaded = dynamic_cast<TestBox*>(root.get());
    ASSERT_NE(loaded, nullptr);
    int depth = 0;
    for (TestBox* at = loaded; at != nullptr; at = at->mChild.get(), ++depth) {
        EXPECT_EQ(at->mName, QStringLiteral("Kiste \u00e9\u4e2d"));
        EXPECT_EQ(at->mRatio, 1.5f);
        EXPECT_EQ(at->mScale, -0.1);
        // The null element is not restored.
        ASSERT_EQ(at->mArray.GetSize(), 3);
        EXPECT_EQ(at->mArray.GetOwnershipMode(), kFCCounting);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(at->mArray.GetAt(i)->GetReferenceCount(), 1);
            // Array order survives the round trip: 3, 1, 2 as inserted.
            EXPECT_EQ(at->mArray.GetAt(i)->mValue, std::vector<int>({3, 1, 2})[size_t(i)]);
        }
        // Shared objects come back as separate copies, each held once.
        ASSERT_EQ(at->mSet.GetSize(), 3);
        TestItem* item = nullptr;
        std::vector<int> setValues;
        at->mSet.InitializeIterator();
        while (at->mSet.NextObject(item)) {
            setValues.push_back(item->mValue);
            EXPECT_EQ(item->GetReferenceCount(), 1);
        }
        // The set iterates in item order (1, 2, 3), not in insertion order (3, 1, 2).
        EXPECT_EQ(setValues, (std::vector<int>{1, 2, 3}));
        // Keys are value times ten, so key 20 must hold the item with value 2.
        ASSERT_NE(at->mIntMap.Find(20), nullptr);
        EXPECT_EQ(at->mIntMap.Find(20)->mValue, 2);
        EXPECT_EQ(at->mIntMap.Find(20)->GetReferenceCount(), 1);
        EXPECT_EQ(at->mGuidMap.GetOwnershipMode(), kFCDeleting);
        EXPECT_EQ(at->mGuidMap.Find(QUuid::fromString(QLatin1String("{00000001-0000-0000-0000-000000000000}")))->mValue, 8);
        EXPECT_EQ(at->mNumbers.GetAt(0), -5);
        EXPECT_EQ(at->mNumbers.GetSize(), 2);
        EXPECT_EQ(at->mGuids.GetAt(0).toString(), QStringLiteral("{dd525952-4cd0-40f7-8a23-922ae7f297cb}"));
        ASSERT_EQ(at->mTexts.GetSize(), 3);
        EXPECT_TRUE(at->mTexts.GetAt(0).isNull());
        EXPECT_FALSE(at->mTexts.GetAt(1).isNull());
        EXPECT_EQ(at->mTexts.GetAt(2), QStringLiteral("text"));
        EXPECT_TRUE(at->mNumberSet.Contains(-1));
        EXPECT_EQ(at->mStrings.GetSize(), 2);
        EXPECT_EQ(*at->mStrings.Find(1), QStringLiteral("one"));
    }
    EXPECT_EQ(depth, 3);
    root.reset();
    EXPECT_EQ(LiveCount::items, before);
}

// map is declared before item, so item is destroyed first. RemoveAll drops the map's count while
// item still exists.
TEST(FCArchive, ContainerBytesAndDuplicateSetMembers)
{
    FCPointerMap<int, TestItem> map(kFCCounting);
    TestItem item(5);
    map.Add(&item, 3);
    EXPECT_EQ(store([&](FCArchive& a) { map.Serialize(a); }).toHex(),
              hex("02000000 01000000 03000000 FFFF 00000010 0054006500730074004900740065006D 05000000").toHex());
    map.RemoveAll();

    // A set stored by another writer with two equal members keeps one and frees the other.
    const QByteArray set = hex("02000000 02000000 FFFF 00000010 0054006500730074004900740065006D 05000000"
                               "FFFF 00000010 0054006500730074004900740065006D 05000000");
    const int before = LiveCount::items;
    {
        FCPointerSet<TestItem> loaded;
        Reader r(set);
        loaded.Serialize(r.archive);
        EXPECT_TRUE(r.archive.IsOk());
        EXPECT_EQ(loaded.GetSize(), 1);
        // One loaded item remains live while the set exists. The other equal member was freed
        // during the load, and leaving the scope frees the last one.
        EXPECT_EQ(LiveCount::items, before + 1);
    }
    EXPECT_EQ(LiveCount::items, before);
}

// Each case breaks the input in one way. It must fail on both readers, leave the archive damaged
// and free any object it created.
TEST(FCArchive, DamagedDataFailsCleanly)
{
    const QByteArray item = hex("FFFF 00000010 0054006500730074004900740065006D 05000000");
    const QByteArray record = hex("FFFF 0000000A 00440049006E0066006F");
    struct Case
    {
        const char* what;
        QByteArray bytes;
        std::function<bool(FCArchive&)> read; // true when the read came out usable
    };
    // Counting mode means whatever the array loaded is released when the lambda returns, which the
    // LiveCount check relies on.
    auto readArray = [](FCArchive& a) {
        FCPointerArray<TestItem> array(kFCCounting);
        array.Serialize(a);
        return a.IsOk();
    };
    auto readValues = [](FCArchive& a) {
        FCArray<QUuid> values;
        values.Serialize(a);
        return a.IsOk();
    };
    auto readString = [](FCArchive& a) {
        QString text;
        a >> text;
        return a.IsOk();
    };
    // Succeeds only if an object came back; the FCRef releases it at once.
    auto readObject = [](FCArchive& a) {
        const FCRef<FCObject> object(a.ReadObject());
        return object != nullptr;
    };
    // The item and record byte runs from above are reused as container contents, so each case
    // differs from good input only where it is broken.
    const Case cases[] = {
        {"unknown class", hex("FFFF 00000008 004E006F00700065 00000000"), readObject},
        {"class without creator", hex("FFFF 00000010 00460043004F0062006A006500630074"), readObject},
        {"non-ASCII class name", hex("FFFF 00000002 00E4"), readObject},
        {"odd string length", hex("00000003 004100"), readString},
        {"string longer than the data", hex("7FFFFFF0 0041"), readString},
        {"count beyond the data", hex("02000000 FFFFFF7F") + item, readArray},
        {"negative count", hex("02000000 FFFFFFFF"), readArray},
        {"unknown ownership mode", hex("07000000 01000000") + item, readArray},
        {"other class in a container", hex("02000000 01000000") + record, readArray},
        {"values beyond the data", hex("00000010") + QByteArray(40, 'x'), readValues},
    };
    const int before = LiveCount::items;
    for (const Case& c : cases) {
        // From a stream and from the bytes in memory alike.
        Reader r(c.bytes);
        FCArchive memory(c.bytes);
        for (FCArchive* archive : {&r.archive, &memory}) {
            const char* source = archive == &memory ? " (memory)" : " (stream)";
            EXPECT_FALSE(c.read(*archive)) << c.what << source;
            EXPECT_FALSE(archive->IsOk()) << c.what << source;
            // Once damaged, nothing more is taken from the stream.
            int after = 7;
            *archive >> after;
            EXPECT_EQ(after, 0) << c.what << source;
            // guid starts random, so a null result shows that a read on a damaged archive
            // overwrote it with a null value.
            QUuid guid = QUuid::createUuid();
            *archive >> guid;
            EXPECT_TRUE(guid.isNull()) << c.what << source;
        }
    }
    EXPECT_EQ(LiveCount::items, before);

    // A typed read refuses a stored object of another class.
    Reader typed(record);
    // Passing the expected class info makes ReadObject refuse a stored object of another class,
    // even when it has no object to fill.
    EXPECT_EQ(typed.archive.ReadObject(nullptr, TestItem::GetStaticClassInfo()), nullptr);
    EXPECT_FALSE(typed.archive.IsOk());
}

// Every prefix of a valid document, from empty up to one byte short, must yield no root and leave
// no live objects. When ReadHeader fails, ReadObject is not called.
TEST(FCArchive, EveryCutOfADocumentFails)
{
    FCRef<TestBox> box(makeBox(1));
    const QByteArray bytes = document(box.get());
    box.reset();
    const int before = LiveCount::items;
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        Reader r(bytes.left(cut));
        FCRef<FCObject> root(r.archive.ReadHeader() ? r.archive.ReadObject() : nullptr);
        EXPECT_EQ(root, nullptr) << "cut at " << cut;
        root.reset();
        EXPECT_EQ(LiveCount::items, before) << "cut at " << cut;
    }
}

TEST(FCArchive, ReadingFromMemoryAsFromAStream)
{
    FCRef<TestBox> box(makeBox(2));
    const QByteArray bytes = document(box.get());
    box.reset();
    const int before = LiveCount::items;
    {
        FCArchive archive(bytes);
        ASSERT_TRUE(archive.ReadHeader());
        EXPECT_EQ(archive.GetObjectVersion(), 27);
        // The header took 8 bytes, so the reserve is capped by how many 2-byte elements the
        // remaining bytes could hold. For example, 1000 is granted only if at least 2000 bytes
        // remain.
        EXPECT_EQ(archive.ReserveCount(1000, 2), qMin<qint64>(1000, (bytes.size() - 8) / 2));
        FCRef<FCObject> root(archive.ReadObject());
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(archive.IsOk());
        EXPECT_EQ(archive.MemoryPosition(), bytes.size());
        // What was read is what a stream gives: it writes the same bytes.
        Reader r(bytes);
        ASSERT_TRUE(r.archive.ReadHeader());
        FCRef<FCObject> fromStream(r.archive.ReadObject());
        ASSERT_NE(fromStream, nullptr);
        // Writing both loaded trees again gives identical bytes, and both readers stopped at the
        // same offset.
        EXPECT_EQ(document(root.get()).toHex(), document(fromStream.get()).toHex());
        EXPECT_EQ(r.position(), archive.MemoryPosition());
        fromStream.reset();
        root.reset();
        // Past the end: zeros, and the archive is damaged.
        int after = 7;
        archive >> after;
        EXPECT_EQ(after, 0);
        EXPECT_FALSE(archive.IsOk());
    }
    EXPECT_EQ(LiveCount::items, before);
    // Every cut fails and frees what it made, as from a stream.
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        const QByteArray part = bytes.left(cut);
        FCArchive archive(part);
        FCRef<FCObject> root(archive.ReadHeader() ? archive.ReadObject() : nullptr);
        EXPECT_EQ(root, nullptr) << "cut at " << cut;
        root.reset();
        EXPECT_FALSE(archive.IsOk()) << "cut at " << cut;
        EXPECT_EQ(LiveCount::items, before) << "cut at " << cut;
    }
    // A count beyond the bytes is refused before anything is made room for.
    const QByteArray claim = hex("02000000 FFFFFF7F 0000");
    FCArchive archive(claim);
    FCPointerArray<TestItem> array;
    array.Serialize(archive);
    EXPECT_FALSE(archive.IsOk());
    EXPECT_EQ(array.GetSize(), 0);
}

// The writer accepts both chains, since store checks IsOk. A chain of 200 boxes loads and one of
// 400 does not, so the reader's nesting bound lies between the two.
TEST(FCArchive, NestingDepthIsBounded)
{
    auto chain = [](int depth) {
        auto* root = new TestBox;
        TestBox* at = root;
        for (int i = 1; i < depth; ++i) {
            at->mChild.reset(new TestBox);
            at = at->mChild.get();
        }
        return root;
    };
    for (const auto& [depth, loads] : {std::pair{200, true}, std::pair{400, false}}) {
        FCRef<TestBox> root(chain(depth));
        const QByteArray bytes = document(root.get());
        root.reset();
        Reader r(bytes);
        r.archive.ReadHeader();
        FCRef<FCObject> loaded(r.archive.ReadObject());
        EXPECT_EQ(loaded.get() != nullptr, loads) << depth;
    }
}

// A not-owning map with a stack string can be written. The map read back is in deleting mode
// afterwards, so the strings it created are freed with it.
TEST(FCArchive, StringMapOwnsWhatItReads)
{
    FCPointerMap<int, FCString> map(kFCNotOwning);
    FCString one("one");
    map.Add(&one, 1);
    const QByteArray bytes = store([&](FCArchive& a) { SerializeStringMap(a, map); });
    EXPECT_EQ(bytes.toHex(), hex("00000000 01000000 01000000 00000006 006F006E0065").toHex());
    FCPointerMap<int, FCString> loaded;
    Reader r(bytes);
    SerializeStringMap(r.archive, loaded);
    EXPECT_TRUE(r.archive.IsOk());
    ASSERT_NE(loaded.Find(1), nullptr);
    EXPECT_EQ(*loaded.Find(1), QStringLiteral("one"));
    EXPECT_EQ(loaded.GetOwnershipMode(), kFCDeleting);
}

} // namespace archive_test
