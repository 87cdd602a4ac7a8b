/*
 * Exercises the hvl layer's search list of folders and packs, where the most recently added path
 * is searched first. SetUp builds a pack with MakePack in the root and an installation folder
 * whose both.txt differs from the pack's copy, so every read shows which source answered.
 * ResetLayer empties the global list before and after each test. The tests cover reads, listings,
 * removals, writes, renames, reopened handles, and handles on a removed pack. They then cover
 * copy, pack and unpack round trips, damaged index files, stamps, temporary files, and the
 * start-up order FCFileManager sets up.
 */
#include "System/DOptions.h"
#include "tests/common/FileSizeLimit.h"
#include "System/FCFileManager.h"
#include "tests/system-hvl/HvlTestSupport.h"
#include "System/hvl/dbase.h"
#include "System/hvl/debug.h"
#include "System/hvl/file.h"
#include "System/hvl/memory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace search_path_test {

using namespace hvltest;

namespace {

QByteArray Path(const QString& path) { return QFile::encodeName(path); }

QByteArray ReadAll(const char* name)
{
    hvl_file* file = hvl_fopen(name, "rb");
    if (!file)
        return QByteArray("<none>");
    QByteArray bytes;
    char buffer[700];
    size_t got = 0;
    while ((got = hvl_fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.append(buffer, qsizetype(got));
    hvl_fclose(file);
    return bytes;
}

// The attributes are appended in the same order as the names, so index i of both lists refers to
// one entry; the list is destroyed before returning.
QStringList Names(const char* pattern, QList<uint32_t>* attributes = nullptr)
{
    hvl_flist_s list{0, nullptr};
    hvl_create_list(&list, pattern);
    QStringList names;
    for (uint32_t i = 0; i < list.count; ++i) {
        names << QString::fromLocal8Bit(list.entries[i].name);
        if (attributes)
            attributes->append(list.entries[i].attributes);
    }
    hvl_destroy_list(&list);
    return names;
}

// Kind 1 marks a pack, so the expected lists below carry " [pack]" after those paths.
QStringList SearchList()
{
    QStringList paths;
    for (int i = 0; i < hvl_path_count(); ++i) {
        int kind = 0;
        const char* path = hvl_path_at(i, &kind);
        paths << QString::fromLocal8Bit(path) + (kind == 1 ? " [pack]" : "");
    }
    return paths;
}

class SearchPathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The search list is global state, so anything a previous test mounted is cleared before
        // the fixture is built.
        ResetLayer();
        ASSERT_TRUE(mDir.isValid());
        mRoot = mDir.path();
        mInstall = mRoot + "/install";
        QDir().mkpath(mInstall);
        // The "Art" entry has neither data bit, so MakePack stores nothing for it. Knight and
        // packonly are compressed, and both.txt is stored as is.
        WriteFile(mRoot + "/hvl.dat", MakePack({{"Art", 0x400, {}},
                                                {"Art\\Knight.txt", 2, Compressible(3000, 2)},
                                                {"both.txt", 1, QByteArray("from pack")},
                                                {"packonly.txt", 2, Compressible(20000, 3)}}));
        WriteFile(mInstall + "/both.txt", "from folder");
        WriteFile(mInstall + "/Art/Mage.txt", "mage");
    }
    void TearDown() override { ResetLayer(); }

    // The order start-up gives: the pack first, then the installation folder in front of it.
    void MountDefaultOrder()
    {
        // Each add puts its path in front, so the installation folder, added second, is searched
        // before the pack.
        ASSERT_TRUE(hvl_add_path(Path(mRoot + "/hvl.dat")));
        ASSERT_TRUE(hvl_add_path(Path(mInstall)));
    }

    QTemporaryDir mDir;
    QString mRoot;
    QString mInstall;
};

} // namespace

TEST_F(SearchPathTest, FolderInFrontOverridesThePackUntilItsCopyIsRemoved)
{
    MountDefaultOrder();
    EXPECT_EQ(ReadAll("both.txt"), QByteArray("from folder"));
    EXPECT_EQ(ReadAll("BOTH.TXT"), QByteArray("from folder"));
    EXPECT_EQ(ReadAll("packonly.txt"), Compressible(20000, 3));
    EXPECT_EQ(ReadAll("art\\knight.txt"), Compressible(3000, 2));
    EXPECT_EQ(ReadAll("Art/Mage.txt"), QByteArray("mage"));

    // The first remove deletes the folder copy and returns 0. The next lookup then falls through
    // to the pack, whose entry cannot be removed, so remove returns 1.
    EXPECT_EQ(hvl_remove("both.txt"), 0);
    EXPECT_EQ(ReadAll("both.txt"), QByteArray("from pack"));
    // Archive entries are never removed.
    EXPECT_EQ(hvl_remove("both.txt"), 1);
    EXPECT_EQ(ReadAll("both.txt"), QByteArray("from pack"));

    // A new disk copy written through the layer takes over again.
    hvl_file* writer = hvl_fopen("both.txt", "wb");
    ASSERT_NE(writer, nullptr);
    EXPECT_FALSE(hvl_is_packed(writer));
    EXPECT_GE(hvl_fputs("rewritten", writer), 0);
    hvl_fclose(writer);
    EXPECT_EQ(ReadFile(mInstall + "/both.txt"), QByteArray("rewritten"));
    EXPECT_EQ(ReadAll("both.txt"), QByteArray("rewritten"));
}

TEST_F(SearchPathTest, FolderBehindThePackDoesNotOverride)
{
    ASSERT_TRUE(hvl_add_path(Path(mInstall)));
    // Added last, the pack is searched first, and its both.txt wins. Mage.txt exists only in the
    // folder, so it is still found.
    ASSERT_TRUE(hvl_add_path(Path(mRoot + "/hvl.dat")));
    EXPECT_EQ(ReadAll("both.txt"), QByteArray("from pack"));
    EXPECT_EQ(ReadAll("Art/Mage.txt"), QByteArray("mage"));
}

TEST_F(SearchPathTest, AddingAPathAgainMovesItWithoutDuplicating)
{
    const QString other = mRoot + "/other";
    QDir().mkpath(other);
    MountDefaultOrder();
    ASSERT_TRUE(hvl_add_path(Path(other)));
    const QStringList start = {other, mInstall, mRoot + "/hvl.dat [pack]"};
    EXPECT_EQ(SearchList(), start);
    // Adding a path that is already listed moves it to the front. Here other is already first, so
    // nothing changes.
    EXPECT_TRUE(hvl_add_path(Path(other)));
    EXPECT_EQ(SearchList(), start);
    // The pack is recognized despite the different case and moves to the front. It keeps its
    // original spelling and is not listed twice.
    EXPECT_TRUE(hvl_add_path(Path(mRoot + "/HVL.DAT")));
    EXPECT_EQ(SearchList(), (QStringList{mRoot + "/hvl.dat [pack]", other, mInstall}));

    // A missing path and a file with no pack directory are both refused, and the count stays at 3.
    EXPECT_FALSE(hvl_add_path(Path(mRoot + "/missing")));
    WriteFile(mRoot + "/notapack.dat", "just text, no directory");
    EXPECT_FALSE(hvl_add_path(Path(mRoot + "/notapack.dat")));
    EXPECT_EQ(hvl_path_count(), 3);

    unsigned char guid[16];
    // The GUID is read from the pack's trailer; MakePack's default is 16 bytes of 0x5a. A folder
    // has no GUID to give.
    EXPECT_TRUE(hvl_archive_guid(Path(mRoot + "/hvl.dat"), guid));
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(guid), 16), QByteArray(16, '\x5a'));
    EXPECT_FALSE(hvl_archive_guid(Path(other), guid));

    EXPECT_TRUE(hvl_remove_path(Path(mRoot + "/hvl.dat")));
    EXPECT_FALSE(hvl_remove_path(Path(mRoot + "/hvl.dat")));
    EXPECT_EQ(ReadAll("packonly.txt"), QByteArray("<none>"));
}

TEST_F(SearchPathTest, RelativeListingMergesSearchPaths)
{
    MountDefaultOrder();
    QList<uint32_t> attributes;
    // Matches from all paths are merged, so both.txt appears once. The folder's copy answers,
    // which is why its packed bit is clear.
    EXPECT_EQ(Names("*.txt", &attributes), (QStringList{"both.txt", "packonly.txt"}));
    EXPECT_EQ(attributes.value(0) & kHvlAttrPacked, 0u);
    EXPECT_EQ(attributes.value(1), 0x82u);
    // The listing of Art merges Knight.txt from the pack with Mage.txt from the folder, after the
    // "." and ".." entries.
    EXPECT_EQ(Names("Art/*.*"), (QStringList{".", "..", "Knight.txt", "Mage.txt"}));
    QList<uint32_t> folderAttributes;
    EXPECT_EQ(Names("A*", &folderAttributes), (QStringList{"Art"}));
    EXPECT_EQ(folderAttributes.value(0) & kHvlAttrFolder, kHvlAttrFolder);

    hvl_finfo_s info;
    ASSERT_TRUE(hvl_file_exists("PACKONLY.TXT", &info));
    // The stored spelling is returned for a query in another case. The size is the uncompressed
    // length, not the stored zlib length.
    EXPECT_STREQ(info.name, "packonly.txt");
    EXPECT_EQ(info.attributes, 0x82u);
    EXPECT_EQ(info.size, 20000u);
    ASSERT_TRUE(hvl_file_exists("Art", &info));
    EXPECT_TRUE(hvl_dir_exists("Art"));
    EXPECT_FALSE(hvl_file_exists("nothing.txt", nullptr));
    EXPECT_TRUE(hvl_any_match("*.txt"));
    EXPECT_FALSE(hvl_any_match("*.none"));
}

TEST_F(SearchPathTest, RelativeFolderOperationsUseTheFirstFolder)
{
    MountDefaultOrder();
    // Relative folder operations act on the first folder, so the nested folders appear under the
    // installation folder.
    EXPECT_EQ(hvl_mkdir("a\\b\\c"), 0);
    EXPECT_TRUE(QFileInfo(mInstall + "/a/b/c").isDir());
    EXPECT_TRUE(hvl_dir_is_empty("a/b/c"));
    EXPECT_FALSE(hvl_dir_is_empty("a/b"));
    // A folder that is not empty is kept and -1 is returned. Only the empty leaf c is removed.
    EXPECT_EQ(hvl_rmdir_if_empty("a/b"), -1);
    EXPECT_EQ(hvl_rmdir_if_empty("a/b/c"), 0);
    EXPECT_FALSE(QFileInfo::exists(mInstall + "/a/b/c"));
    EXPECT_EQ(hvl_rename("both.txt", "renamed.txt"), 0);
    // Renaming an entry that exists only in the pack fails with 1, as remove did above.
    EXPECT_EQ(hvl_rename("packonly.txt", "x.txt"), 1);
    EXPECT_EQ(ReadAll("renamed.txt"), QByteArray("from folder"));
}

TEST_F(SearchPathTest, ReopenMovesAHandleOrFreesIt)
{
    MountDefaultOrder();
    hvl_file* file = hvl_fopen("both.txt", "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(hvl_is_packed(file));
    // freopen returns the same handle, now pointing at the pack entry. One fgetc moves the
    // position to 1.
    ASSERT_EQ(hvl_freopen("packonly.txt", "rb", file), file);
    EXPECT_TRUE(hvl_is_packed(file));
    EXPECT_EQ(hvl_fsize(file), 20000);
    int64_t position = -1;
    EXPECT_EQ(hvl_fgetc(file), static_cast<unsigned char>(Compressible(20000, 3)[0]));
    EXPECT_EQ(hvl_fgetpos(file, &position), 0);
    EXPECT_EQ(position, 1);
    // A packed handle is read-only: fwrite writes no items, and fputc and fprintf return -1.
    EXPECT_EQ(hvl_fwrite("x", 1, 1, file), 0u);
    EXPECT_EQ(hvl_fputc('x', file), -1);
    EXPECT_EQ(hvl_fprintf(file, "%d", 5), -1);
    // The handle is not used after a failed reopen.
    EXPECT_EQ(hvl_freopen("missing.txt", "rb", file), nullptr);
}

TEST_F(SearchPathTest, HandlesOnAPackThatGoesAwayFailInsteadOfDangling)
{
    MountDefaultOrder();
    hvl_file* file = hvl_fopen("packonly.txt", "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(hvl_is_packed(file));
    // The pack is removed from the list while a handle on it is still open.
    EXPECT_TRUE(hvl_remove_path(Path(mRoot + "/hvl.dat")));
    char c;
    EXPECT_EQ(hvl_fread(&c, 1, 1, file), 0u);
    // No item was filled in, however many were asked for, and the handle says so.
    char buffer[64];
    // Each read reports zero items whatever the item size and count, and sets the handle's error
    // flag.
    EXPECT_EQ(hvl_fread(buffer, 1, sizeof(buffer), file), 0u);
    EXPECT_EQ(hvl_fread(buffer, 8, 4, file), 0u);
    EXPECT_NE(hvl_ferror(file), 0);
    EXPECT_EQ(hvl_fgetc(file), -1);
    // Closing a handle whose pack is gone also reports failure.
    EXPECT_EQ(hvl_fclose(file), -1);
}

TEST_F(SearchPathTest, CopyPackAndUnpackKeepEveryByte)
{
    const QString tree = mRoot + "/tree";
    WriteFile(tree + "/empty.bin", "");
    WriteFile(tree + "/exact.bin", Noise(65536));
    WriteFile(tree + "/Sub/inner.txt", Compressible(777));
    QDir().mkpath(tree + "/Sub/Deeper");

    // The empty file and the 65536-byte file cover the zero-length copy and a size that is a power
    // of two.
    for (const char* name : {"empty.bin", "exact.bin"}) {
        const QString from = tree + "/" + name;
        const QString to = mRoot + "/copied-" + name;
        EXPECT_TRUE(hvl_copy_file(Path(to), Path(from)));
        EXPECT_EQ(ReadFile(to), ReadFile(from));
    }
    EXPECT_FALSE(hvl_copy_file(Path(mRoot + "/x"), Path(mRoot + "/missing")));

    ASSERT_TRUE(hvl_pack_folder(Path(mRoot + "/packed"), Path(tree)));
    ASSERT_TRUE(hvl_unpack(Path(mRoot + "/packed"), Path(mRoot + "/out")));
    EXPECT_EQ(ReadFile(mRoot + "/out/empty.bin"), QByteArray());
    EXPECT_TRUE(QFileInfo::exists(mRoot + "/out/empty.bin"));
    EXPECT_EQ(ReadFile(mRoot + "/out/exact.bin"), Noise(65536));
    EXPECT_EQ(ReadFile(mRoot + "/out/Sub/inner.txt"), Compressible(777));
    EXPECT_TRUE(QFileInfo(mRoot + "/out/Sub/Deeper").isDir());
    EXPECT_FALSE(hvl_pack_folder(Path(mRoot + "/none"), Path(mRoot + "/no-such-folder")));
}

TEST_F(SearchPathTest, FailedCopyPackAndUnpackKeepTheOldFiles)
{
    // Every file is written beside the one it replaces and renamed only when complete.
    auto leftovers = [](const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System); };
    const QString source = mRoot + "/source.bin";
    const QString target = mRoot + "/out/target.bin";
    WriteFile(source, Noise(20000));
    WriteFile(target, "old target");
    {
        // A disk that fills up halfway through the copy.
        FileSizeLimit limit(4096);
        // FileSizeLimit caps writes at 4096 bytes, so copying 20000 bytes fails partway. The old
        // target and the folder listing must stay as they were.
        EXPECT_FALSE(hvl_copy_file(Path(target), Path(source)));
    }
    EXPECT_EQ(ReadFile(target), QByteArray("old target"));
    EXPECT_EQ(leftovers(mRoot + "/out"), QStringList{"target.bin"});
    // Relative names go through the search list, into the first folder.
    ASSERT_TRUE(hvl_add_path(Path(mRoot + "/out")));
    // The relative name resolves into mRoot/out, the only folder in the list, and this time the
    // copy completes.
    EXPECT_TRUE(hvl_copy_file("target.bin", Path(source)));
    EXPECT_EQ(ReadFile(target), Noise(20000));
    EXPECT_EQ(leftovers(mRoot + "/out"), QStringList{"target.bin"});

    // An unpack whose data file ends early.
    auto le = [](std::initializer_list<uint32_t> values) {
        QByteArray bytes;
        for (uint32_t v : values)
            for (int i = 0; i < 4; ++i)
                bytes.append(char(v >> (8 * i)));
        return bytes;
    };
    const QString unpacked = mRoot + "/unpacked";
    WriteFile(unpacked + "/x.bin", "old x");
    // The word 100 after the name exceeds the 10 bytes the data file holds, so the unpack must
    // fail and leave the old x.bin.
    WriteFile(mRoot + "/short.hfai", le({0, 5}) + "x.bin" + le({100, 3}));
    WriteFile(mRoot + "/short.hfaf", QByteArray(10, 'n'));
    EXPECT_FALSE(hvl_unpack(Path(mRoot + "/short"), Path(unpacked)));
    EXPECT_EQ(ReadFile(unpacked + "/x.bin"), QByteArray("old x"));
    EXPECT_EQ(leftovers(unpacked), QStringList{"x.bin"});

    // A pack that cannot be completed keeps the old pair.
    const QString tree = mRoot + "/tree";
    WriteFile(tree + "/big.bin", Noise(20000));
    WriteFile(mRoot + "/packs/p.hfai", "old index");
    WriteFile(mRoot + "/packs/p.hfaf", "old data");
    {
        FileSizeLimit limit(4096);
        // The limit stops the new pair partway. Both old files must keep their contents, with no
        // partial files beside them.
        EXPECT_FALSE(hvl_pack_folder(Path(mRoot + "/packs/p"), Path(tree)));
    }
    EXPECT_EQ(ReadFile(mRoot + "/packs/p.hfai"), QByteArray("old index"));
    EXPECT_EQ(ReadFile(mRoot + "/packs/p.hfaf"), QByteArray("old data"));
    EXPECT_EQ(leftovers(mRoot + "/packs"), (QStringList{"p.hfaf", "p.hfai"}));
    EXPECT_TRUE(hvl_pack_folder(Path(mRoot + "/packs/p"), Path(tree)));
    ASSERT_TRUE(hvl_unpack(Path(mRoot + "/packs/p"), Path(unpacked)));
    EXPECT_EQ(ReadFile(unpacked + "/big.bin"), Noise(20000));
}

TEST_F(SearchPathTest, DamagedFolderPacksFailAndStayInsideTheDestination)
{
    auto le = [](std::initializer_list<uint32_t> values) {
        QByteArray bytes;
        for (uint32_t v : values)
            for (int i = 0; i < 4; ++i)
                bytes.append(char(v >> (8 * i)));
        return bytes;
    };
    // Each case is a differently damaged index: bad tags, names that try to leave the destination,
    // a name length near 2^31, and data too short for the declared size.
    const struct
    {
        const char* label;
        QByteArray index;
    } cases[] = {
        {"no end tag", le({0, 1}) + "a" + le({0})},
        {"unknown tag", le({9})},
        {"climbs out", le({2, 0, 4}) + "evil" + le({0, 3})},
        {"dot-dot folder", le({1, 2}) + ".." + le({0, 4}) + "evil" + le({0, 3})},
        {"separator in name", le({0, 7}) + "../evil" + le({0, 3})},
        {"huge name", le({0, 0x7fffffff})},
        {"data too short", le({0, 4}) + "evil" + le({100, 3})},
    };
    for (const auto& c : cases) {
        WriteFile(mRoot + "/bad.hfai", c.index);
        WriteFile(mRoot + "/bad.hfaf", "xyz");
        // The destination is dest/inner, so a name that climbed one or two levels would create
        // dest/evil or mRoot/evil. Both are checked to be absent.
        EXPECT_FALSE(hvl_unpack(Path(mRoot + "/bad"), Path(mRoot + "/dest/inner"))) << c.label;
        EXPECT_FALSE(QFileInfo::exists(mRoot + "/dest/evil")) << c.label;
        EXPECT_FALSE(QFileInfo::exists(mRoot + "/evil")) << c.label;
    }
}

TEST_F(SearchPathTest, StampsAndTemporaryFiles)
{
    MountDefaultOrder();
    const char data[] = "stamp-data";
    // The stamp holds 11 bytes, because sizeof counts the terminating zero. The second write is
    // refused because the stamp already exists.
    EXPECT_TRUE(hvl_write_stamp("lock.stp", data, sizeof(data)));
    EXPECT_FALSE(hvl_write_stamp("lock.stp", data, sizeof(data)));
    EXPECT_TRUE(hvl_check_stamp("lock.stp", data, sizeof(data)));
    // "other-data" is also 11 bytes with its zero, so this check fails on content, not on length.
    EXPECT_FALSE(hvl_check_stamp("lock.stp", "other-data", 11));
    WriteFile(mInstall + "/foreign.stp", "foreign!!!!");
    // The call returns false, yet the stamp with matching data is removed and the foreign one
    // stays.
    EXPECT_FALSE(hvl_remove_stamps("*.stp", data, sizeof(data)));
    EXPECT_FALSE(QFileInfo::exists(mInstall + "/lock.stp"));
    EXPECT_TRUE(QFileInfo::exists(mInstall + "/foreign.stp"));

    hvl_file* temporary = hvl_tmpfile();
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(hvl_fwrite("abc", 1, 3, temporary), 3u);
    EXPECT_EQ(hvl_fsize(temporary), 3);
    EXPECT_EQ(hvl_fclose(temporary), 0);
}

TEST_F(SearchPathTest, StartUpRunsOnceAndShutDownEmptiesTheList)
{
    const QString previous = QDir::currentPath();
    QDir::setCurrent(mRoot);
    QFile::copy(mRoot + "/hvl.dat", mInstall + "/hvl.dat");
    DOptions::SetAppPath(mInstall);
    DOptions::SetUserPath(FCString());
    hvl_set_command_line(0, nullptr);
    // The pack copied into the installation folder is mounted behind that folder. The copy left in
    // the working folder, mRoot, is not mounted.
    FCFileManager::StartUp();
    EXPECT_TRUE(hvl_is_started());
    EXPECT_EQ(SearchList(), (QStringList{mInstall, mInstall + "/hvl.dat [pack]"}));
    // After FCFileManager has started the layer, a direct start returns 2, and a second StartUp
    // leaves the list unchanged.
    EXPECT_EQ(hvl_startup(), 2);
    FCFileManager::StartUp();
    EXPECT_EQ(SearchList(), (QStringList{mInstall, mInstall + "/hvl.dat [pack]"}));
    EXPECT_EQ(ReadAll("packonly.txt"), Compressible(20000, 3));
    // ShutDown stops the layer and empties the search list.
    FCFileManager::ShutDown();
    EXPECT_FALSE(hvl_is_started());
    EXPECT_EQ(hvl_path_count(), 0);

    // Without hvl.dat the program's own file is tried; ours carries no pack.
    QFile::remove(mInstall + "/hvl.dat");
    // A lambda converted to a plain function pointer cannot capture, so the sink writes to a
    // static list; the list is cleared first in case of repeated runs.
    static QStringList received;
    received.clear();
    const hvl_sink_fn recorder = [](const char* text) { received << QString::fromLocal8Bit(text); };
    hvl_install_sink(recorder);
    QDir::setCurrent(mInstall);
    // With no hvl.dat, start-up tries the program's own file, which holds no pack. Nothing is
    // mounted, and the invalid path is reported to the sink.
    EXPECT_EQ(hvl_startup(), 0);
    EXPECT_EQ(hvl_path_count(), 0);
    EXPECT_TRUE(received.contains(QString("HVL File: Error - Invalid path \"%1\"\n").arg(hvl_program_path(false))))
        << received.join("|").toStdString();
    // The layer, the sink and the report function are reset, and the working folder restored, so
    // later tests start clean.
    hvl_shutdown();
    hvl_remove_sink(recorder);
    hvl_set_report_function(nullptr);
    QDir::setCurrent(previous);
}

TEST_F(SearchPathTest, StartUpMountsPacksOnlyFromTheInstallationAndUserFolders)
{
    // The pack of the fixture lies in the working folder: a document folder, a download
    // folder, wherever the program was started from.
    const QString previous = QDir::currentPath();
    // The fixture's pack lies in mRoot, so working from there tests that start-up ignores packs in
    // the working folder.
    QDir::setCurrent(mRoot);
    const QString user = mRoot + "/user";
    QDir().mkpath(user);
    hvl_set_command_line(0, nullptr);
    const struct
    {
        const char* label;
        QStringList packs; // folders given a copy of the pack
        QString userPath;
        QStringList expected;
    } cases[] = {
        {"working folder only", {}, QString(), {mInstall}},
        {"working folder only, with a user folder", {}, user, {user, mInstall}},
        {"installation folder", {mInstall}, QString(), {mInstall, mInstall + "/hvl.dat [pack]"}},
        {"user folder", {user}, user, {user, mInstall, user + "/hvl.dat [pack]"}},
        {"both, the user's searched first",
         {mInstall, user},
         user,
         {user, mInstall, user + "/hvl.dat [pack]", mInstall + "/hvl.dat [pack]"}},
    };
    // Each case copies the pack into the chosen folders, starts up, checks the list and a
    // pack-only read, then shuts down and deletes the copies before the next case.
    for (const auto& c : cases) {
        for (const QString& folder : c.packs)
            ASSERT_TRUE(QFile::copy(mRoot + "/hvl.dat", folder + "/hvl.dat")) << c.label;
        DOptions::SetAppPath(mInstall);
        DOptions::SetUserPath(c.userPath);
        FCFileManager::StartUp();
        EXPECT_EQ(SearchList(), c.expected) << c.label;
        // What only the pack holds is read exactly when a pack of ours is mounted.
        EXPECT_EQ(ReadAll("packonly.txt"), c.packs.isEmpty() ? QByteArray("<none>") : Compressible(20000, 3)) << c.label;
        FCFileManager::ShutDown();
        for (const QString& folder : c.packs)
            QFile::remove(folder + "/hvl.dat");
    }
    DOptions::SetUserPath(FCString());
    hvl_set_report_function(nullptr);
    QDir::setCurrent(previous);
}

} // namespace search_path_test
