/*
 * Tests FCFile and FCFileManager on top of the hvl file layer. Each test starts from a reset layer
 * and a fresh temporary folder with an install subfolder, and ResetLayer runs again in TearDown so
 * search paths never leak into later tests. Some tests mount a pack built by MakePack, or the
 * install folder, with hvl_add_path and then open names relative to that search list. Together the
 * tests cover how mode numbers map to texts, stream round trips, reads and seeks in packed
 * entries, write failures that surface at close, unique names, copies, moves, listings, and how
 * folder walks treat links.
 */
#include "System/FCFile.h"
#include "System/FCFileManager.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/system-hvl/HvlTestSupport.h"
#include "System/hvl/file.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace files_test {

using namespace hvltest;

namespace {

// Gives the local 8-bit bytes that hvl_add_path and the FCFileManager calls take.
QByteArray Path(const QString& path) { return QFile::encodeName(path); }

class FilesTest : public ::testing::Test
{
protected:
    // Resets first, so search paths added by an earlier test are gone before this one mounts
    // anything.
    void SetUp() override
    {
        ResetLayer();
        ASSERT_TRUE(mDir.isValid());
        mRoot = mDir.path();
        mInstall = mRoot + "/install";
        QDir().mkpath(mInstall);
    }
    void TearDown() override { ResetLayer(); }

    // Search list: the installation folder, then a pack holding Notes\ReadMe.TXT and plain.bin.
    void MountPackBehindInstall()
    {
        // ReadMe is stored under a backslash path with mixed case and 40000 compressible bytes;
        // plain.bin is stored under a different flag value.
        WriteFile(mRoot + "/data.dat",
                  MakePack({{"Notes\\ReadMe.TXT", 2, Compressible(40000)}, {"plain.bin", 1, QByteArray("0123456789")}}));
        ASSERT_TRUE(hvl_add_path(Path(mRoot + "/data.dat")));
        ASSERT_TRUE(hvl_add_path(Path(mInstall)));
    }

    QTemporaryDir mDir;
    QString mRoot;
    QString mInstall;
};

} // namespace

TEST_F(FilesTest, ModeBitsGiveTheirModeTexts)
{
    const struct
    {
        int mode;
        const char* text;
    } cases[] = {{1, "rb"}, {2, "wb"}, {3, "r+b"}, {4, "a+"}, {6, "a+"}, {7, "a+"}, {0, ""}, {8, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(FCFile::ModeText(c.mode), QString::fromLatin1(c.text)) << c.mode;

    FCFile none(mInstall + "/x.txt");
    // Mode 0 is refused before anything touches the disk, so no empty file is created.
    EXPECT_FALSE(none.open(0));
    EXPECT_FALSE(QFile::exists(mInstall + "/x.txt"));
}

TEST_F(FilesTest, DataStreamRoundTripOnDiskAndAppend)
{
    const QString path = mInstall + "/doc.bin";
    {
        FCFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QDataStream out(&file);
        out << qint32(0x08080808) << QString("Knight") << quint8(7);
        // 4 bytes of qint32, a 4-byte length plus 12 bytes of UTF-16 for "Knight", and 1 byte of
        // quint8 make 21.
        EXPECT_EQ(file.at(), 4 + 4 + 12 + 1);
        file.close();
    }
    {
        FCFile file(path);
        // Mode 6 (write and append) starts at the end of the 21 bytes already there.
        ASSERT_TRUE(file.open(6));
        EXPECT_EQ(file.at(), 21);
        EXPECT_EQ(file.writeBlock("xy", 2), 2);
        // A null buffer writes nothing and reports 0 bytes.
        EXPECT_EQ(file.writeBlock(nullptr, 2), 0);
    }
    FCFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.size(), 23);
    QDataStream in(&file);
    qint32 magic = 0;
    QString name;
    quint8 small = 0;
    in >> magic >> name >> small;
    EXPECT_EQ(magic, 0x08080808);
    EXPECT_EQ(name, QString("Knight"));
    EXPECT_EQ(small, 7);
    EXPECT_EQ(file.getch(), 'x');
    // Pushing back the byte just read moves the position back to 21.
    EXPECT_EQ(file.ungetch('x'), 'x');
    EXPECT_EQ(file.at(), 21);
    char two[3] = {};
    // Asks for 5 bytes but only 2 remain, so 2 come back.
    EXPECT_EQ(file.readBlock(two, 5), 2);
    EXPECT_STREQ(two, "xy");
    EXPECT_TRUE(file.atEnd());
    EXPECT_EQ(file.getch(), -1);
}

TEST_F(FilesTest, TextStreamWritesAndReadsLines)
{
    const QString path = mInstall + "/page.xml";
    {
        FCFile file(path);
        ASSERT_TRUE(file.open(2));
        // Destroyed before file, in reverse order of declaration, so the stream flushes its text
        // before the file closes.
        QTextStream out(&file);
        out << "<item>\n"
            << "Knight" << '\n';
    }
    FCFile file(path);
    ASSERT_TRUE(file.open(1));
    QTextStream in(&file);
    EXPECT_EQ(in.readLine(), QString("<item>"));
    EXPECT_EQ(in.readLine(), QString("Knight"));
    EXPECT_TRUE(in.atEnd());
}

TEST_F(FilesTest, ReadWriteModeUpdatesInPlace)
{
    const QString path = mInstall + "/rw.bin";
    WriteFile(path, "abcdef");
    FCFile file(path);
    // Mode 3 opens without truncating, so the seek and putch overwrite the third byte in place.
    ASSERT_TRUE(file.open(3));
    ASSERT_TRUE(file.at(2));
    EXPECT_EQ(file.putch('Z'), 'Z');
    EXPECT_EQ(file.at(), 3);
    file.close();
    EXPECT_EQ(ReadFile(path), QByteArray("abZdef"));
}

TEST_F(FilesTest, ArchiveOnlyNameReadsFromPackAndWritesToFirstFolder)
{
    MountPackBehindInstall();
    const QByteArray content = Compressible(40000);
    {
        // Lower case and a forward slash still find the entry stored as Notes\ReadMe.TXT in the
        // pack.
        FCFile file("notes/readme.txt");
        ASSERT_TRUE(file.open(1));
        EXPECT_EQ(file.size(), content.size());
        EXPECT_EQ(file.readAll(), content);
        EXPECT_TRUE(file.atEnd());
        // Seeks stay inside the content; a refused one changes nothing.
        EXPECT_FALSE(file.at(file.size()));
        EXPECT_EQ(file.at(), file.size());
        EXPECT_FALSE(file.at(-1));
        ASSERT_TRUE(file.at(0));
        EXPECT_FALSE(file.atEnd());
        EXPECT_EQ(file.readAll(), content);
    }
    {
        FCFile file("notes/readme.txt");
        ASSERT_TRUE(file.open(1));
        QByteArray first(1000, '\0');
        ASSERT_EQ(file.readBlock(first.data(), 1000), 1000);
        // The refused seek leaves the position at 1000, so the next read returns bytes 1000 to
        // 1009.
        EXPECT_FALSE(file.at(file.size() + 5));
        EXPECT_EQ(file.read(10), content.mid(1000, 10));
        ASSERT_TRUE(file.at(0));
        EXPECT_EQ(file.at(), 0);
        EXPECT_EQ(file.read(1000), first);
        EXPECT_EQ(first, content.left(1000));
    }
    FCFile writer("plain.bin");
    // plain.bin exists only in the pack, yet writing creates it in the install folder, and the
    // next read finds that disk copy ahead of the pack.
    ASSERT_TRUE(writer.open(2));
    EXPECT_EQ(writer.writeBlock("disk", 4), 4);
    writer.close();
    EXPECT_EQ(ReadFile(mInstall + "/plain.bin"), QByteArray("disk"));
    FCFile reader("plain.bin");
    ASSERT_TRUE(reader.open(1));
    EXPECT_EQ(reader.readAll(), QByteArray("disk"));
}

TEST_F(FilesTest, FailedFlushOrCloseIsAFailedWriteWithTheSystemsText)
{
    // Buffered writes fail only when the buffer goes to the disk: at the close.
    const quint64 before = FCFile::FailedWriteCount();
    if (QFile::exists("/dev/full")) {
        FCFile full(FCString("/dev/full"));
        ASSERT_TRUE(full.open(QIODevice::WriteOnly));
        EXPECT_EQ(full.write(QByteArray(100, 'x')), 100);
        EXPECT_FALSE(full.hasFailed());
        full.close();
        EXPECT_TRUE(full.hasFailed());
        EXPECT_EQ(full.errorString(), QString("No space left on device"));
        EXPECT_EQ(FCFile::FailedWriteCount(), before + 1);
        EXPECT_EQ(FCFile::LastWriteError(), QString("No space left on device"));
    }
    {
        // A disk that fills up: a tiny file-size limit.
        FileSizeLimit limit(1024);
        // Under the 1024-byte limit, the 5000 bytes fail at the close with the system's "File too
        // large" text.
        FCFile file(mRoot + "/big.bin");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(5000, 'y'));
        file.close();
        EXPECT_TRUE(file.hasFailed());
        EXPECT_EQ(file.errorString(), QString("File too large"));
    }
    // Greater-than rather than an exact count, because the /dev/full part runs only where that
    // device exists.
    EXPECT_GT(FCFile::FailedWriteCount(), before);

    // A write that went well closes without an error.
    const quint64 failures = FCFile::FailedWriteCount();
    FCFile good(mRoot + "/good.bin");
    ASSERT_TRUE(good.open(QIODevice::WriteOnly));
    EXPECT_EQ(good.write("fine"), 4);
    good.close();
    EXPECT_FALSE(good.hasFailed());
    EXPECT_EQ(FCFile::FailedWriteCount(), failures);
}

TEST_F(FilesTest, ReadAllOfAPackedEntryNeverAllocatesWhatItsDataLacks)
{
    // Entries whose records claim more than their bytes give: the read fails cleanly.
    WriteFile(mRoot + "/claims.dat", MakePack({{.name = "short.txt", .flags = 2, .content = "tiny", .size = 10000},
                                               {.name = "none.bin", .flags = 0, .size = 300000000},
                                               {.name = "good.txt", .flags = 2, .content = Compressible(100000)}}));
    ASSERT_TRUE(hvl_add_path(Path(mRoot + "/claims.dat")));
    FCFile shortened("short.txt");
    ASSERT_TRUE(shortened.open(QIODevice::ReadOnly));
    // Open succeeds and reports the claimed size, but reading yields nothing and sets an error
    // text instead of handing back a 10000-byte buffer.
    EXPECT_EQ(shortened.size(), 10000);
    EXPECT_EQ(shortened.readAll(), QByteArray());
    EXPECT_FALSE(shortened.errorString().isEmpty());
    FCFile none("none.bin");
    // An entry with no data at all is refused at open.
    EXPECT_FALSE(none.open(QIODevice::ReadOnly));
    FCFile good("good.txt");
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    // The failed entries leave the pack readable, so a sound entry still reads in full.
    EXPECT_EQ(good.readAll(), Compressible(100000));
}

TEST_F(FilesTest, MissingFileDoesNotOpen)
{
    MountPackBehindInstall();
    // A relative name found in no search location, an absolute path that does not exist, and a
    // folder all fail to open.
    FCFile missing("nothing/here.txt");
    EXPECT_FALSE(missing.open(1));
    EXPECT_FALSE(missing.isOpen());
    FCFile rooted(mRoot + "/missing.txt");
    EXPECT_FALSE(rooted.open(1));
    FCFile folder(mInstall);
    EXPECT_FALSE(folder.open(1));
}

TEST_F(FilesTest, UniqueNamesUseTheThreeDigitCounter)
{
    FCString result;
    // The plain name is used first; once it and 001 are taken, the counter moves to 002.
    EXPECT_TRUE(FCFileManager::FindUniqueFileName(mInstall, "Orc", "chr", result));
    EXPECT_EQ(result, QString("Orc.chr"));
    WriteFile(mInstall + "/Orc.chr", "a");
    WriteFile(mInstall + "/Orc001.chr", "b");
    EXPECT_TRUE(FCFileManager::FindUniqueFileName(mInstall, "Orc", "chr", result));
    EXPECT_EQ(result, QString("Orc002.chr"));

    QDir().mkpath(mInstall + "/Band");
    EXPECT_TRUE(FCFileManager::FindUniqueFolderName(mInstall, "Band", result));
    // An existing folder name gets the counter too.
    EXPECT_EQ(result, QString("Band001"));

    // Fills 002 to 998, so with 001 already taken every counter value below 999 is used.
    for (int i = 2; i < 999; ++i)
        WriteFile(mInstall + QString::asprintf("/Orc%03d.chr", i), "");
    EXPECT_FALSE(FCFileManager::FindUniqueFileName(mInstall, "Orc", "chr", result));
    // The search fails, and the result is left as "Orc999" with no extension.
    EXPECT_EQ(result, QString("Orc999"));
}

TEST_F(FilesTest, CopyFileChecksEveryWriteAndMovesOnlyAfterACompleteCopy)
{
    const QString source = mInstall + "/source.chr";
    const QString target = mInstall + "/target.chr";
    WriteFile(source, Compressible(5000));
    EXPECT_TRUE(FCFileManager::CopyFile(Path(source), Path(target), false));
    EXPECT_EQ(ReadFile(target), Compressible(5000));

    // An empty file copies like any other.
    WriteFile(mInstall + "/empty.chr", "");
    EXPECT_TRUE(FCFileManager::CopyFile(Path(mInstall + "/empty.chr"), Path(mInstall + "/empty2.chr"), false));
    EXPECT_TRUE(QFile::exists(mInstall + "/empty2.chr"));

    // Writes that fail keep the source of a move.
    if (QFile::exists("/dev/full")) {
        // The write failure aborts a move before anything is removed, so the source survives and
        // /dev/full is left in place.
        EXPECT_FALSE(FCFileManager::CopyFile(Path(source), "/dev/full", true));
        EXPECT_TRUE(QFile::exists(source));
        EXPECT_TRUE(QFile::exists("/dev/full"));
    }
    EXPECT_FALSE(FCFileManager::CopyFile(Path(source), Path(mInstall + "/no/such/folder.chr"), true));
    EXPECT_TRUE(QFile::exists(source));

    // A copy onto the source itself, by any spelling, is refused and leaves it whole.
    ASSERT_TRUE(hvl_add_path(Path(mInstall)));
    // The same path, a path through "./", and a bare name resolved by search, each refused for
    // both copy and move.
    const QByteArray sameFile[][2] = {
        {Path(source), Path(source)}, {Path(source), Path(mInstall + "/./source.chr")}, {"source.chr", Path(source)}};
    for (const auto& [from, to] : sameFile) {
        EXPECT_FALSE(FCFileManager::CopyFile(from, to, false)) << to.constData();
        EXPECT_FALSE(FCFileManager::CopyFile(from, to, true)) << to.constData();
        EXPECT_EQ(ReadFile(source), Compressible(5000)) << to.constData();
    }

    const QString moved = mInstall + "/moved.chr";
    EXPECT_TRUE(FCFileManager::CopyFile(Path(source), Path(moved), true));
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_EQ(ReadFile(moved), Compressible(5000));
}

TEST_F(FilesTest, ListingsAndFolderOperations)
{
    WriteFile(mInstall + "/a.chr", "1");
    WriteFile(mInstall + "/sub/b.chr", "22");
    WriteFile(mInstall + "/sub/c.txt", "333");
    QDir().mkpath(mInstall + "/x.chr/inner");
    WriteFile(mInstall + "/x.chr/inner/d.chr", "4");

    hvl_flist_s list;
    // "*.chr" matches in subfolders too, giving names relative to the listed folder, and it
    // matches the x.chr folder without descending into it, so inner/d.chr is absent.
    FCFileManager::CreateFileInfoList(&list, Path(mInstall + "/*.chr"));
    ASSERT_EQ(list.count, 3u);
    EXPECT_STREQ(list.entries[0].name, "a.chr");
    EXPECT_STREQ(list.entries[1].name, "sub/b.chr");
    EXPECT_STREQ(list.entries[2].name, "x.chr");
    EXPECT_TRUE(FCFileManager::IsFile(&list, 0));
    EXPECT_EQ(list.entries[1].size, 2u);
    EXPECT_TRUE(FCFileManager::IsDirectory(&list, 2));
    // Index 3 is past the three entries and -1 is before them, so both answer false.
    EXPECT_FALSE(FCFileManager::IsFile(&list, 3));
    EXPECT_FALSE(FCFileManager::IsDirectory(&list, -1));
    // Listing into the same list replaces its earlier entries.
    FCFileManager::CreateFileInfoList(&list, Path(mInstall + "/sub/*.txt"));
    ASSERT_EQ(list.count, 1u);
    EXPECT_STREQ(list.entries[0].name, "c.txt");
    FCFileManager::DestroyFileInfolist(&list);
    EXPECT_EQ(list.count, 0u);
    EXPECT_EQ(list.entries, nullptr);

    // Names are matched regardless of case.
    EXPECT_TRUE(FCFileManager::FileExists(Path(mInstall + "/SUB/B.CHR"), nullptr));
    EXPECT_TRUE(FCFileManager::RenameFile(Path(mInstall + "/a.chr"), Path(mInstall + "/e.chr")));
    // The first rename moved a.chr away, so renaming it again fails.
    EXPECT_FALSE(FCFileManager::RenameFile(Path(mInstall + "/a.chr"), Path(mInstall + "/f.chr")));
    EXPECT_TRUE(FCFileManager::RemoveFile(Path(mInstall + "/e.chr")));
    EXPECT_FALSE(FCFileManager::RemoveFile(Path(mInstall + "/e.chr")));
    // RemoveFile refuses a folder.
    EXPECT_FALSE(FCFileManager::RemoveFile(Path(mInstall + "/sub")));

    // The destination comes first and the source second, and the copy reaches nested folders.
    EXPECT_TRUE(FCFileManager::CopyDirectory(Path(mRoot + "/copy"), Path(mInstall)));
    EXPECT_EQ(ReadFile(mRoot + "/copy/x.chr/inner/d.chr"), QByteArray("4"));
    // A folder that still holds entries cannot be removed until it is emptied.
    EXPECT_FALSE(FCFileManager::RemoveDirectory(Path(mRoot + "/copy")));
    EXPECT_TRUE(FCFileManager::EmptyDirectory(Path(mRoot + "/copy")));
    EXPECT_TRUE(QDir(mRoot + "/copy").isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
    EXPECT_TRUE(FCFileManager::RemoveDirectory(Path(mRoot + "/copy")));
    // A folder that no longer exists can be neither emptied nor copied.
    EXPECT_FALSE(FCFileManager::EmptyDirectory(Path(mRoot + "/copy")));
    EXPECT_FALSE(FCFileManager::CopyDirectory(Path(mRoot + "/copy2"), Path(mRoot + "/copy")));
}

TEST_F(FilesTest, CopyDirectoryRefusesItsOwnInside)
{
    WriteFile(mInstall + "/work/own.txt", "own");
    ASSERT_TRUE(hvl_add_path(Path(mInstall)));
    // Each spelling names work itself or a folder inside it, whether by case, "." or "..", so
    // every copy is refused and nothing is created.
    const char* const destinations[] = {"work", "WORK/copy", "work/./copy/deeper", "other/../work/copy"};
    for (const char* destination : destinations) {
        EXPECT_FALSE(FCFileManager::CopyDirectory(destination, "work")) << destination;
        EXPECT_EQ(ReadFile(mInstall + "/work/own.txt"), QByteArray("own")) << destination;
    }
    EXPECT_FALSE(QFileInfo::exists(mInstall + "/work/copy"));
    EXPECT_TRUE(FCFileManager::CopyDirectory("workcopy", "work"));
    EXPECT_EQ(ReadFile(mInstall + "/workcopy/own.txt"), QByteArray("own"));
    // "work/../other" resolves outside work, so this copy is allowed.
    EXPECT_TRUE(FCFileManager::CopyDirectory("work/../other", "work"));
    EXPECT_EQ(ReadFile(mInstall + "/other/own.txt"), QByteArray("own"));
}

TEST_F(FilesTest, FolderWalksDoNotFollowLinks)
{
    const QString outside = mRoot + "/outside";
    WriteFile(outside + "/keep.txt", "keep");
    WriteFile(mInstall + "/work/own.txt", "own");
    ASSERT_TRUE(QFile::link(outside, mInstall + "/work/link"));
    ASSERT_TRUE(QFile::link(outside + "/keep.txt", mInstall + "/work/filelink"));

    // Neither the folder link nor the file link is copied, only the real file.
    EXPECT_TRUE(FCFileManager::CopyDirectory(Path(mRoot + "/copy"), Path(mInstall + "/work")));
    EXPECT_TRUE(QFile::exists(mRoot + "/copy/own.txt"));
    EXPECT_FALSE(QFileInfo::exists(mRoot + "/copy/link"));
    EXPECT_FALSE(QFileInfo::exists(mRoot + "/copy/filelink"));

    // Emptying removes the link itself and leaves the file behind it untouched.
    EXPECT_TRUE(FCFileManager::EmptyDirectory(Path(mInstall + "/work")));
    EXPECT_FALSE(QFileInfo(mInstall + "/work/link").isSymLink());
    EXPECT_EQ(ReadFile(outside + "/keep.txt"), QByteArray("keep"));
}

TEST_F(FilesTest, MakeDirectoryReportsItsResult)
{
    // A trailing slash is accepted, and every missing parent is created.
    EXPECT_TRUE(FCFileManager::MakeDirectory(Path(mInstall + "/a/b/c/")));
    EXPECT_TRUE(QFileInfo(mInstall + "/a/b/c").isDir());
    // An existing folder counts as success.
    EXPECT_TRUE(FCFileManager::MakeDirectory(Path(mInstall + "/a/b")));
    WriteFile(mInstall + "/file", "x");
    // A path below a regular file cannot be created.
    EXPECT_FALSE(FCFileManager::MakeDirectory(Path(mInstall + "/file/sub")));
}

} // namespace files_test
