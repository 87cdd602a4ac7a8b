/*
 * Tests the hvl_dbase pack reader, and the builder and extractor run through the Build and Extract
 * helpers. Each test writes packs into a fresh temporary folder, either built from a source tree
 * or assembled byte by byte with MakePack. It then opens them with hvl_dbase_open and reads
 * entries through the stdio-like calls. The cases cover name lookup, wildcard search, seeking in
 * deflated entries and text mode. They also cover refusal of damaged or escaping packs, random
 * corruption, and failed builds and extractions that leave existing files as they were.
 */
#include "tests/system-hvl/HvlTestSupport.h"
#include "System/hvl/dbase.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>
#include <QTemporaryDir>
#include <unistd.h>
#include <cstring>
#include <vector>
#include <zlib.h>
#include <gtest/gtest.h>

namespace dbase_test {

using namespace hvltest;

namespace {

// Encodes the path in the file system's encoding, the byte form hvl_dbase_open and ::link take
// here.
QByteArray Path(const QString& path) { return QFile::encodeName(path); }

// Reads a whole entry in reads of piece bytes. Instead of content it can return one of three
// markers: <missing> when no entry has the name, <refused> when the entry will not open in mode,
// and <error> when the handle's error flag is set after the loop. The <error> marker replaces any
// bytes already read, so a failing entry never compares equal to real content, not even to empty
// content.
QByteArray ReadEntry(hvl_dbase* dbase, const char* name, const char* mode = "rb", size_t piece = 1000)
{
    hvl_dbase_entry* entry = hvl_dbase_find(dbase, name);
    if (!entry)
        return QByteArray("<missing>");
    hvl_dbase_file* file = hvl_dbase_fopen(dbase, entry, mode);
    if (!file)
        return QByteArray("<refused>");
    QByteArray bytes;
    std::vector<char> buffer(piece);
    size_t got = 0;
    // Stops at the first read that gives zero bytes, whether that comes from the end of the
    // content or from an error; ferror tells the two apart below.
    while ((got = hvl_dbase_fread(buffer.data(), 1, piece, file)) > 0)
        bytes.append(buffer.data(), qsizetype(got));
    if (hvl_dbase_ferror(file))
        bytes = "<error>";
    hvl_dbase_fclose(file);
    return bytes;
}

// Gives each test its own temporary folder, which QTemporaryDir removes when the fixture is
// destroyed; mRoot holds its path.
class DbaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so no test runs without its folder.
        ASSERT_TRUE(mDir.isValid());
        mRoot = mDir.path();
    }

    QTemporaryDir mDir;
    QString mRoot;
};

} // namespace

TEST_F(DbaseTest, BuiltPackReadsBackByteEqual)
{
    const QString source = mRoot + "/src";
    WriteFile(source + "/Readme.txt", Compressible(100000));
    WriteFile(source + "/noise.bin", Noise(5000));
    WriteFile(source + "/empty.txt", "");
    WriteFile(source + "/Portraits/Knight.bmp", Compressible(70000, 5));
    WriteFile(source + "/Portraits/Deep/x.txt", "deep");

    QStringList errors;
    QStringList messages;
    // The output name is resolved from source, so ../built.dat is the mRoot/built.dat opened
    // below.
    ASSERT_EQ(Build(source, {"-r", "../built.dat", "*"}, &errors, &messages), 0) << errors.join("").toStdString();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(messages.contains("Building file list...\n"));
    // The empty file reports 0->0 and the noise file 5000->5000: neither saves anything, and the
    // noise is kept stored, as its entry shows below.
    EXPECT_TRUE(messages.contains("0->0 (0%).\n")) << messages.join("|").toStdString();
    EXPECT_TRUE(messages.contains("5000->5000 (0%).\n"));
    EXPECT_TRUE(messages.contains("Added directory Portraits...\n"));
    EXPECT_TRUE(messages.last().startsWith("Database ../built.dat created: "));

    hvl_dbase* dbase = hvl_dbase_open(Path(mRoot + "/built.dat"));
    ASSERT_NE(dbase, nullptr);
    // Seven entries: five files plus the Portraits and Portraits/Deep folders, each folder counted
    // as an entry of its own.
    EXPECT_EQ(dbase->count, 7u);
    EXPECT_NE(QByteArray(reinterpret_cast<char*>(dbase->guid), 16), QByteArray(16, '\0'));

    // Lookup ignores case, so NOISE.BIN finds the file written as noise.bin.
    hvl_dbase_entry* noise = hvl_dbase_find(dbase, "NOISE.BIN");
    ASSERT_NE(noise, nullptr);
    // The storage kind is compared on the low byte of flags alone, so higher flag bits do not
    // disturb the check.
    EXPECT_EQ(noise->flags & 0xFF, kHvlEntryStored);
    EXPECT_EQ(noise->size, noise->packed);
    hvl_dbase_entry* readme = hvl_dbase_find(dbase, "readme.txt");
    ASSERT_NE(readme, nullptr);
    EXPECT_EQ(readme->flags & 0xFF, kHvlEntryCompressed);
    EXPECT_LT(readme->packed, readme->size);
    hvl_dbase_entry* folder = hvl_dbase_find(dbase, "portraits");
    ASSERT_NE(folder, nullptr);
    EXPECT_TRUE(folder->flags & kHvlEntryFolder);

    EXPECT_EQ(ReadEntry(dbase, "readme.txt"), Compressible(100000));
    EXPECT_EQ(ReadEntry(dbase, "noise.bin"), Noise(5000));
    EXPECT_EQ(ReadEntry(dbase, "empty.txt"), QByteArray());
    // Names match with either slash and in any case; a name without its extension, as in the last
    // check, finds nothing.
    EXPECT_EQ(ReadEntry(dbase, "portraits\\knight.bmp"), Compressible(70000, 5));
    EXPECT_EQ(ReadEntry(dbase, "Portraits/Deep/X.TXT"), QByteArray("deep"));
    EXPECT_EQ(ReadEntry(dbase, "Portraits/knight"), QByteArray("<missing>"));

    hvl_dbase_find_s search;
    QStringList found;
    for (bool ok = hvl_dbase_findfirst(dbase, "*.txt", &search); ok; ok = hvl_dbase_findnext(dbase, &search))
        found << QString::fromStdString(search.name);
    // Names come back in their stored case with '/' between parts, and *.txt matches only the top
    // level: Portraits/Deep/x.txt is not listed.
    EXPECT_EQ(found, (QStringList{"empty.txt", "Readme.txt"}));
    found.clear();
    for (bool ok = hvl_dbase_findfirst(dbase, "portraits\\*", &search); ok; ok = hvl_dbase_findnext(dbase, &search))
        found << QString::fromStdString(search.name) + (search.folder ? "/" : "");
    // A folder pattern lists only its direct children: Deep is listed as a folder, but the x.txt
    // inside it is not.
    EXPECT_EQ(found, (QStringList{"Portraits/Deep/", "Portraits/Knight.bmp"}));
    // A malformed pattern makes findfirst fail instead of matching anything.
    EXPECT_FALSE(hvl_dbase_findfirst(dbase, "[bad", &search));
    EXPECT_TRUE(hvl_dbase_close(dbase));
    // A second close of the same pack reports failure.
    EXPECT_FALSE(hvl_dbase_close(dbase));
}

TEST_F(DbaseTest, SeeksInsideACompressedEntry)
{
    const QByteArray content = Compressible(100000, 9);
    // big.txt is compressed (flags 2) and small.txt stored (flags 1); the seeks below work on the
    // compressed one.
    WriteFile(mRoot + "/p.dat", MakePack({{"big.txt", 2, content}, {"small.txt", 1, QByteArray("0123456789")}}));
    hvl_dbase* dbase = hvl_dbase_open(Path(mRoot + "/p.dat"));
    ASSERT_NE(dbase, nullptr);
    hvl_dbase_file* file = hvl_dbase_fopen(dbase, hvl_dbase_find(dbase, "big.txt"), "rb");
    ASSERT_NE(file, nullptr);

    QByteArray chunk(30000, '\0');
    ASSERT_EQ(hvl_dbase_fread(chunk.data(), 1, 30000, file), 30000u);
    // A forward seek past what has been read; the next 100 bytes must be the content at 60000.
    ASSERT_EQ(hvl_dbase_fseek(file, 60000, SEEK_SET), 0);
    ASSERT_EQ(hvl_dbase_fread(chunk.data(), 1, 100, file), 100u);
    EXPECT_EQ(chunk.left(100), content.mid(60000, 100));
    // Backwards: inflation restarts from the entry's start.
    ASSERT_EQ(hvl_dbase_fseek(file, 12345, SEEK_SET), 0);
    EXPECT_EQ(hvl_dbase_ftell(file), 12345);
    ASSERT_EQ(hvl_dbase_fread(chunk.data(), 1, 30000, file), 30000u);
    EXPECT_EQ(chunk, content.mid(12345, 30000));
    // After reading 30000 bytes from 12345 the position is 42345, and going back 10 gives 42335,
    // the byte that fgetc must return.
    ASSERT_EQ(hvl_dbase_fseek(file, -10, SEEK_CUR), 0);
    EXPECT_EQ(hvl_dbase_fgetc(file), static_cast<unsigned char>(content[42335]));
    // SEEK_END with -1 lands on the last byte, 99999; the fgetc after it returns -1 and sets end
    // of file.
    ASSERT_EQ(hvl_dbase_fseek(file, -1, SEEK_END), 0);
    EXPECT_EQ(hvl_dbase_fgetc(file), static_cast<unsigned char>(content.back()));
    EXPECT_EQ(hvl_dbase_fgetc(file), -1);
    EXPECT_TRUE(hvl_dbase_feof(file));

    // The content's end is outside 0 .. size - 1: the seek fails and sets the error.
    EXPECT_EQ(hvl_dbase_fseek(file, 0, SEEK_END), -1);
    EXPECT_TRUE(hvl_dbase_ferror(file));
    // While the error flag is set, even a seek to 0 fails; only rewind clears the flag, and
    // reading starts again at byte 0.
    EXPECT_EQ(hvl_dbase_fseek(file, 0, SEEK_SET), -1);
    hvl_dbase_rewind(file);
    EXPECT_FALSE(hvl_dbase_ferror(file));
    EXPECT_EQ(hvl_dbase_fgetc(file), static_cast<unsigned char>(content[0]));
    // An origin other than SEEK_SET, SEEK_CUR or SEEK_END, here 7, is refused.
    EXPECT_EQ(hvl_dbase_fseek(file, 5, 7), -1);

    // Pushed-back characters come first and move the position.
    EXPECT_EQ(hvl_dbase_ungetc('Q', file), 'Q');
    // Only one character can be pushed back, so the second ungetc fails.
    EXPECT_EQ(hvl_dbase_ungetc('R', file), -1);
    // The fgetc at byte 0 had moved the position to 1, and the push back brings it back to 0.
    EXPECT_EQ(hvl_dbase_ftell(file), 0);
    char three[3];
    ASSERT_EQ(hvl_dbase_fread(three, 1, 3, file), 3u);
    // The pushed Q is read in place of byte 0, then the content goes on with bytes 1 and 2.
    EXPECT_EQ(QByteArray(three, 3), QByteArray("Q") + content.mid(1, 2));

    // Whole items only, cut at the content's end.
    hvl_dbase_file* small = hvl_dbase_fopen(dbase, hvl_dbase_find(dbase, "small.txt"), "rb");
    ASSERT_NE(small, nullptr);
    char items[12] = {};
    // Ten bytes hold two whole four-byte items, 8 bytes; the two bytes left over are not counted
    // as an item, and end of file is set.
    EXPECT_EQ(hvl_dbase_fread(items, 4, 3, small), 2u);
    EXPECT_TRUE(hvl_dbase_feof(small));
    // An item size of zero reads nothing.
    EXPECT_EQ(hvl_dbase_fread(items, 0, 3, small), 0u);
    // Even after end of file, a seek to 8 works and fgetc gives the character '8'.
    ASSERT_EQ(hvl_dbase_fseek(small, 8, SEEK_SET), 0);
    EXPECT_EQ(hvl_dbase_fgetc(small), '8');
    // Closing the archive closes the handles still open on it.
    EXPECT_TRUE(hvl_dbase_close(dbase));
}

TEST_F(DbaseTest, TextModeLinesAndWritesRefused)
{
    // The content mixes a CRLF, a lone CR, an LF and a last line with no line end.
    WriteFile(mRoot + "/t.dat", MakePack({{"lines.txt", 2, QByteArray("one\r\ntwo\rthree\nlast")}}, false));
    hvl_dbase* dbase = hvl_dbase_open(Path(mRoot + "/t.dat"));
    ASSERT_NE(dbase, nullptr);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(dbase->guid), 16), QByteArray(16, '\0'));
    hvl_dbase_entry* entry = hvl_dbase_find(dbase, "lines.txt");
    // A write mode is refused at open; only read modes give a handle.
    EXPECT_EQ(hvl_dbase_fopen(dbase, entry, "wb"), nullptr);
    hvl_dbase_file* file = hvl_dbase_fopen(dbase, entry, "rt");
    ASSERT_NE(file, nullptr);
    char line[64];
    ASSERT_NE(hvl_dbase_fgets(line, sizeof(line), file), nullptr);
    // In text mode a CRLF reads as a single LF, while a lone CR stays inside the line, as the next
    // read shows.
    EXPECT_STREQ(line, "one\n");
    ASSERT_NE(hvl_dbase_fgets(line, sizeof(line), file), nullptr);
    EXPECT_STREQ(line, "two\rthree\n");
    // With size 3, fgets reads at most 2 characters plus the terminating zero, so the last line
    // takes two calls.
    ASSERT_NE(hvl_dbase_fgets(line, 3, file), nullptr);
    EXPECT_STREQ(line, "la");
    ASSERT_NE(hvl_dbase_fgets(line, sizeof(line), file), nullptr);
    EXPECT_STREQ(line, "st");
    // At the end of the content fgets returns null.
    EXPECT_EQ(hvl_dbase_fgets(line, sizeof(line), file), nullptr);
    // A relative seek past the end fails.
    EXPECT_EQ(hvl_dbase_fseek(file, 2, SEEK_CUR), -1);

    // Every write-side call fails on a read handle: the int-returning ones give -1, and fwrite
    // gives zero items.
    EXPECT_EQ(hvl_dbase_fputc('a', file), -1);
    EXPECT_EQ(hvl_dbase_fputs("a", file), -1);
    EXPECT_EQ(hvl_dbase_fprintf(file, "%d", 1), -1);
    EXPECT_EQ(hvl_dbase_fwrite("a", 1, 1, file), 0u);
    EXPECT_EQ(hvl_dbase_fflush(file), -1);
    EXPECT_EQ(hvl_dbase_setvbuf(file, nullptr, _IOFBF, 10), -1);
    EXPECT_EQ(hvl_dbase_fclose(file), 0);
    EXPECT_TRUE(hvl_dbase_close(dbase));
}

TEST_F(DbaseTest, PackAppendedToAnotherFileAndIgnoreList)
{
    // The pack follows 3333 bytes of other data, so the reader has to find it from the end of the
    // file.
    QByteArray file = Noise(3333, 4);
    file += MakePack({{"a.txt", 1, "alpha"}, {"B.TXT", 2, Compressible(5000)}, {"docs\\b.txt", 1, "beta"}});
    WriteFile(mRoot + "/program", file);
    // A file named like the pack plus .ignore hides the entries that match its patterns. b.* hides
    // B.TXT whatever its case. The invalid pattern line does not stop the pack from opening, and
    // lines may end in CRLF or LF.
    WriteFile(mRoot + "/program.ignore", "b.*\r\nnot[valid\n");
    hvl_dbase* dbase = hvl_dbase_open(Path(mRoot + "/program"));
    ASSERT_NE(dbase, nullptr);
    EXPECT_EQ(ReadEntry(dbase, "a.txt"), QByteArray("alpha"));
    EXPECT_EQ(ReadEntry(dbase, "b.txt"), QByteArray("<missing>"));
    // docs\b.txt stays readable because the ignore pattern is matched against the whole name.
    EXPECT_EQ(ReadEntry(dbase, "docs/b.txt"), QByteArray("beta"));
    hvl_dbase_find_s search;
    QStringList found;
    for (bool ok = hvl_dbase_findfirst(dbase, "*.txt", &search); ok; ok = hvl_dbase_findnext(dbase, &search))
        found << QString::fromStdString(search.name);
    // The search sees only a.txt: B.TXT is hidden, and docs/b.txt does not match a top-level
    // *.txt.
    EXPECT_EQ(found, (QStringList{"a.txt"}));
    EXPECT_TRUE(hvl_dbase_findfirst(dbase, "docs\\*.txt", &search));
    EXPECT_EQ(search.name, "docs/b.txt");
    EXPECT_TRUE(hvl_dbase_close(dbase));
}

TEST_F(DbaseTest, DamagedPacksAreRefusedWhole)
{
    const QByteArray good = MakePack({{"a.txt", 1, "alpha"}, {"b.txt", 2, Compressible(3000)}});
    QByteArray badMagic = good;
    // The byte 8 from the end lies in the part of the trailer that the case list treats as its
    // magic.
    badMagic[badMagic.size() - 8] = 'X';
    QByteArray hugeDirectory = good;
    hugeDirectory[hugeDirectory.size() - 1] = '\x7f';
    QByteArray hugeBlock = good;
    // The last four bytes hold the directory size, little endian; the bad-directory case above
    // sets its top byte to 0x7f.
    const uint32_t directorySize = qFromLittleEndian<quint32>(good.constData() + good.size() - 4);
    hugeBlock[good.size() - directorySize - 4 + 3] = '\x10';
    // The extra MakePack fields override the record it writes: the fourth is the name length, the
    // fifth the offset and the sixth the occupied size, with -1 leaving a field as computed.
    const struct
    {
        const char* label;
        QByteArray bytes;
    } cases[] = {
        {"empty file", QByteArray()},
        {"truncated tail", good.left(good.size() - 3)},
        {"truncated front", good.mid(40)},
        {"only the trailer", good.right(12)},
        {"bad magic", badMagic},
        {"directory larger than the file", hugeDirectory},
        {"data block larger than the file", hugeBlock},
        {"name length zero", MakePack({{"a.txt", 1, "alpha", 0}})},
        {"name length past the end", MakePack({{"a.txt", 1, "alpha", 0x7fffffff}})},
        {"name length past its zero byte", MakePack({{"a.txt", 1, "alpha", 9}, {"bbbbbbb.txt", 1, "b"}})},
        {"name too long", MakePack({{QByteArray(300, 'n'), 1, "alpha"}})},
        {"offset past the end", MakePack({{"a.txt", 1, "alpha", -1, 100000}})},
        {"occupied size past the end", MakePack({{"a.txt", 2, "alpha", -1, -1, 100000}})},
        {"stored size beyond occupied", MakePack({{"a.txt", 1, "alpha", -1, -1, 2}})},
        {"parent name", MakePack({{"..\\evil.txt", 1, "evil"}})},
        {"nested parent name", MakePack({{"a\\..\\..\\evil.txt", 1, "evil"}})},
        {"rooted name", MakePack({{"\\etc\\evil", 1, "evil"}})},
        {"drive name", MakePack({{"C:evil", 1, "evil"}})},
    };
    // Each damaged pack must be refused at open, as a whole, rather than opening with fewer
    // entries. A pack that opens by mistake is closed, so the next case starts clean.
    for (const auto& c : cases) {
        const QString path = mRoot + "/bad.dat";
        WriteFile(path, c.bytes);
        hvl_dbase* dbase = hvl_dbase_open(Path(path));
        EXPECT_EQ(dbase, nullptr) << c.label;
        if (dbase)
            hvl_dbase_close(dbase);
    }
    // A path with no file behind it is refused the same way.
    EXPECT_EQ(hvl_dbase_open(Path(mRoot + "/missing.dat")), nullptr);
}

TEST_F(DbaseTest, RandomDamageNeverReadsOutsideThePack)
{
    const QByteArray good = MakePack({{"a.txt", 1, "alpha"}, {"b\\c.txt", 2, Compressible(4000)}, {"d", 0x400, {}}});
    // A fixed seed makes the 400 rounds the same on every run, so a failure repeats.
    QRandomGenerator random(7);
    const QString path = mRoot + "/fuzz.dat";
    int opened = 0;
    int refused = 0;
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        QByteArray bytes = good;
        // Sets one to three random bytes to random values in each round; a byte may keep its old
        // value.
        for (int flips = 1 + int(random.bounded(3)); flips > 0; --flips)
            bytes[qsizetype(random.bounded(int(bytes.size())))] = char(random.bounded(256));
        WriteFile(path, bytes);
        hvl_dbase* dbase = hvl_dbase_open(Path(path));
        if (!dbase) {
            ++refused;
            continue;
        }
        ++opened;
        // Every entry of a pack that opened is tried; an entry that refuses to open is simply
        // skipped.
        for (uint32_t i = 0; i < dbase->count; ++i) {
            const hvl_dbase_entry& entry = dbase->entries[i];
            hvl_dbase_file* file = hvl_dbase_fopen(dbase, &dbase->entries[i], "rb");
            if (!file)
                continue;
            // An entry that opens lies inside the file, whatever its record says.
            if (!(entry.flags & kHvlEntryFolder)) {
                EXPECT_LE(entry.offset + entry.packed, uint64_t(bytes.size())) << entry.name;
            }
            QByteArray content;
            char buffer[512];
            size_t got = 0;
            while ((got = hvl_dbase_fread(buffer, 1, sizeof(buffer), file)) > 0) {
                ASSERT_LE(got, sizeof(buffer));
                content.append(buffer, qsizetype(got));
            }
            // The content size is what reading should give; for a folder it is 0 whatever the
            // record says, as a later test checks.
            const uint32_t size = hvl_dbase_content_size(&entry);
            // Never more than the entry declares; all of it unless the read failed.
            EXPECT_LE(uint64_t(content.size()), size) << entry.name;
            const bool failed = hvl_dbase_ferror(file);
            if (!failed) {
                EXPECT_EQ(uint64_t(content.size()), size) << entry.name;
            }
            // A stored entry gives the very bytes of the file at its offset.
            if (!failed && (entry.flags & kHvlEntryStored) && !(entry.flags & (kHvlEntryCompressed | kHvlEntryFolder))) {
                EXPECT_EQ(content, bytes.mid(qsizetype(entry.offset), qsizetype(size))) << entry.name;
            }
            // A seek back to byte 1 after reading to the end must give the same byte the
            // sequential read gave.
            if (!failed && content.size() > 1 && hvl_dbase_fseek(file, 1, SEEK_SET) == 0) {
                EXPECT_EQ(hvl_dbase_fgetc(file), static_cast<unsigned char>(content[1])) << entry.name;
            }
            hvl_dbase_fclose(file);
        }
        hvl_dbase_close(dbase);
    }
    // The damage both spares and breaks packs, so each path above is taken.
    EXPECT_GT(opened, 0);
    EXPECT_GT(refused, 0);
}

TEST_F(DbaseTest, DamagedCompressedDataFailsOnRead)
{
    QByteArray pack = MakePack({{"a.txt", 2, Compressible(20000)}});
    // The pack still opens, so these two bytes lie where only reading notices them, and the read
    // must report <error>.
    pack[20] = char(pack[20] ^ 0x55);
    pack[21] = char(pack[21] ^ 0x55);
    WriteFile(mRoot + "/z.dat", pack);
    hvl_dbase* dbase = hvl_dbase_open(Path(mRoot + "/z.dat"));
    ASSERT_NE(dbase, nullptr);
    EXPECT_EQ(ReadEntry(dbase, "a.txt"), QByteArray("<error>"));

    // A stream shorter than the size the directory claims is an error, not a hang.
    QByteArray shortStream = MakePack({{"a.txt", 2, QByteArray("tiny")}});
    hvl_dbase_close(dbase);
    // 0x2710 little endian, the 10000 written over the entry's declared size.
    const QByteArray claimed = QByteArray("\x10\x27\0\0", 4); // 10000
    // The name "a.txt" and its zero byte take 6 bytes, and the size field starts 8 bytes after
    // them.
    shortStream.replace(shortStream.indexOf("a.txt") + 6 + 8, 4, claimed);
    WriteFile(mRoot + "/s.dat", shortStream);
    dbase = hvl_dbase_open(Path(mRoot + "/s.dat"));
    ASSERT_NE(dbase, nullptr);
    EXPECT_EQ(ReadEntry(dbase, "a.txt"), QByteArray("<error>"));
    hvl_dbase_close(dbase);
}

TEST_F(DbaseTest, EntriesThatCannotGiveTheirContentAreErrors)
{
    // A pack of a few hundred bytes whose records declare what their bytes cannot hold.
    const QByteArray pack = MakePack({{.name = "none.bin", .flags = 0, .size = 300000000},
                                      {.name = "folder", .flags = 0x400, .size = 5000},
                                      {.name = "tiny.txt", .flags = 2, .content = "tiny", .size = 100000000},
                                      {.name = "fine.txt", .flags = 2, .content = Compressible(3000)}});
    WriteFile(mRoot + "/p.dat", pack);
    hvl_dbase* dbase = hvl_dbase_open(Path(mRoot + "/p.dat"));
    ASSERT_NE(dbase, nullptr);
    // Neither stored nor compressed: no bytes at all behind the 300 MB it claims.
    EXPECT_EQ(ReadEntry(dbase, "none.bin"), QByteArray("<refused>"));
    // hvl_dbase_readable gives the same verdict without opening a handle.
    EXPECT_FALSE(hvl_dbase_readable(hvl_dbase_find(dbase, "none.bin")));
    // A compressed entry cannot inflate to more than about a thousand times its bytes.
    EXPECT_EQ(ReadEntry(dbase, "tiny.txt"), QByteArray("<refused>"));
    // A folder reads nothing, whatever its record says.
    hvl_dbase_entry* folder = hvl_dbase_find(dbase, "folder");
    EXPECT_EQ(hvl_dbase_content_size(folder), 0u);
    EXPECT_EQ(ReadEntry(dbase, "folder"), QByteArray());
    hvl_dbase_file* file = hvl_dbase_fopen(dbase, folder, "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(hvl_dbase_fgetc(file), -1);
    EXPECT_TRUE(hvl_dbase_feof(file));
    hvl_dbase_fclose(file);
    // A sound entry in the same pack still reads whole, so each refusal affects only its own
    // entry.
    EXPECT_EQ(ReadEntry(dbase, "fine.txt"), Compressible(3000));
    hvl_dbase_close(dbase);
}

TEST_F(DbaseTest, ReadsAgreeWhateverThePieceSize)
{
    const QByteArray content = Compressible(60000, 4);
    // Deflates with zlib at level 9 into a compressBound-sized buffer, then trims it to the length
    // compress2 reports; stored is that length.
    uLongf length = compressBound(uLong(content.size()));
    QByteArray deflated(qsizetype(length), '\0');
    compress2(reinterpret_cast<Bytef*>(deflated.data()), &length, reinterpret_cast<const Bytef*>(content.constData()),
              uLong(content.size()), 9);
    deflated.resize(qsizetype(length));
    const int64_t stored = deflated.size();
    // Piece sizes run from one byte to a megabyte, so a read can end anywhere in the stream; 258
    // is deflate's longest match.
    const size_t pieces[] = {1, 2, 3, 7, 258, 4096, 1 << 20};
    struct Case
    {
        const char* title;
        // Bytes the record gives the deflated stream; stored minus n cuts n bytes from the
        // stream's tail.
        int64_t packed;
        // Declared content size; -1 leaves MakePack's own value.
        int64_t size;
        const char* expected; // null: the content
    };
    const Case cases[] = {
        {"whole stream", stored, -1, nullptr},
        // Cut short: the inflater still holds the end of a match when its input runs out.
        {"stream without its last byte", stored - 1, -1, "<error>"},
        {"stream without its checksum", stored - 4, -1, "<error>"},
        {"stream without its last eight bytes", stored - 8, -1, "<error>"},
        {"declared size larger than the data", stored, content.size() + 10, "<error>"},
        {"declared size smaller than the data", stored, content.size() - 10, "<error>"},
    };
    // Each case is read with every piece size, and every read must give the same result, either
    // the content or <error>.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        WriteFile(mRoot + "/cut.dat",
                  MakePack({{.name = "a.txt", .flags = 2, .content = content, .packed = c.packed, .size = c.size}}));
        hvl_dbase* dbase = hvl_dbase_open(Path(mRoot + "/cut.dat"));
        ASSERT_NE(dbase, nullptr);
        for (size_t piece : pieces)
            EXPECT_EQ(ReadEntry(dbase, "a.txt", "rb", piece), c.expected ? QByteArray(c.expected) : content) << piece;
        hvl_dbase_close(dbase);
    }
}

TEST_F(DbaseTest, FailedExtractionKeepsTheOldFileAndItsOtherNames)
{
    QByteArray damaged = MakePack({{"a.txt", 2, Compressible(20000)}});
    damaged[20] = char(damaged[20] ^ 0x55);
    damaged[21] = char(damaged[21] ^ 0x55);
    WriteFile(mRoot + "/bad.dat", damaged);
    WriteFile(mRoot + "/good.dat", MakePack({{"a.txt", 2, Compressible(20000)}}));
    const QString target = mRoot + "/target";
    WriteFile(target + "/a.txt", "old text");
    // A second name of the same file.
    ASSERT_EQ(::link(Path(target + "/a.txt").constData(), Path(target + "/b.txt").constData()), 0);

    QStringList errors;
    // Exit code 1 and a single message. Both names keep the old text, and no other file is left
    // behind; Hidden makes the listing include dot files.
    EXPECT_EQ(Extract(target, {"../bad.dat"}, &errors), 1);
    EXPECT_EQ(errors, QStringList{"Error: Could not extract a.txt\n"});
    EXPECT_EQ(ReadFile(target + "/a.txt"), QByteArray("old text"));
    EXPECT_EQ(ReadFile(target + "/b.txt"), QByteArray("old text"));
    const QStringList left = QDir(target).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, (QStringList{"a.txt", "b.txt"}));

    // A complete extraction replaces the file under its own name only.
    EXPECT_EQ(Extract(target, {"../good.dat"}), 0);
    // The good extraction writes a new file under a.txt, so b.txt still names the old bytes and is
    // not written through the shared file.
    EXPECT_EQ(ReadFile(target + "/a.txt"), Compressible(20000));
    EXPECT_EQ(ReadFile(target + "/b.txt"), QByteArray("old text"));
    EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.txt", "b.txt"}));
}

TEST_F(DbaseTest, BuilderErrors)
{
    const QString source = mRoot + "/src";
    WriteFile(source + "/A.txt", "upper");
    WriteFile(source + "/a.txt", "lower");
    QStringList errors;
    // With no arguments there is no output name.
    EXPECT_EQ(Build(source, {}, &errors), 1);
    EXPECT_EQ(errors, QStringList{"Error: No output file specified.\n"});
    errors.clear();
    // -q with an output name but no inputs.
    EXPECT_EQ(Build(source, {"-q", "out.dat"}, &errors), 1);
    EXPECT_EQ(errors, QStringList{"Error: No input files specified.\n"});
    errors.clear();
    // A.txt and a.txt differ only in case, and the pack's case-insensitive names count them as one
    // duplicate.
    EXPECT_EQ(Build(source, {"out.dat", "*.txt"}, &errors), 1);
    EXPECT_EQ(errors, QStringList{"Error 1 duplicate file entries found. Unable to build database.\n"});
    errors.clear();
    EXPECT_EQ(Build(source, {"out.dat", "@missing.rsp"}, &errors), 1);
    EXPECT_EQ(errors, QStringList{"Error opening response file missing.rsp\n"});
    errors.clear();
    EXPECT_EQ(Build(source, {"no/such/folder/out.dat", "A.txt"}, &errors), 1);
    EXPECT_EQ(errors, QStringList{"Error: Could not create output file no/such/folder/out.dat\n"});
    errors.clear();
    // An input outside the source folder is an error; only the count of messages is checked, not
    // their wording.
    EXPECT_EQ(Build(source, {"out.dat", "../src/A.txt"}, &errors), 1);
    EXPECT_EQ(errors.size(), 1);
    // A failed build leaves no archive behind, and nothing half-written.
    EXPECT_TRUE(QDir(source).entryList({"out.dat*"}).isEmpty());

    // A failed build keeps the archive it would have replaced.
    WriteFile(source + "/out.dat", "old archive");
    // The duplicate build fails while out.dat already exists, and the old file stays as it was.
    EXPECT_EQ(Build(source, {"out.dat", "*.txt"}), 1);
    EXPECT_EQ(ReadFile(source + "/out.dat"), QByteArray("old archive"));

    // A response file, quiet, and an archive is never packed into itself.
    QFile::remove(source + "/a.txt");
    // The response file skips blank lines, // comments and leading spaces, and accepts CRLF ends.
    // Its out.* would match the output itself; that, like out.dat named again on the command line,
    // is left out of the pack.
    WriteFile(source + "/list.rsp", "  // comment\n\n   A.txt\r\nout.*\n");
    QStringList messages;
    // -Q silences every message, so messages stays empty.
    EXPECT_EQ(Build(source, {"-Q", "out.dat", "@list.rsp", "out.dat"}, &errors, &messages), 0);
    EXPECT_TRUE(messages.isEmpty());
    hvl_dbase* dbase = hvl_dbase_open(Path(source + "/out.dat"));
    ASSERT_NE(dbase, nullptr);
    // Only A.txt is packed, under a name that a.txt finds.
    ASSERT_EQ(dbase->count, 1u);
    EXPECT_EQ(ReadEntry(dbase, "a.txt"), QByteArray("upper"));
    hvl_dbase_close(dbase);
}

TEST_F(DbaseTest, ExtractWritesOnlyInsideTheTarget)
{
    const QString source = mRoot + "/src";
    WriteFile(source + "/Art/Knight.bmp", Compressible(20000));
    WriteFile(source + "/top.txt", "top");
    ASSERT_EQ(Build(source, {"-r", "-q", "../art.dat", "*"}), 0);

    const QString target = mRoot + "/target";
    QDir().mkpath(target);
    QStringList messages;
    // -v lists each entry with its size and writes nothing, so the target stays empty.
    EXPECT_EQ(Extract(target, {"-v", "../art.dat"}, nullptr, &messages), 0);
    EXPECT_TRUE(messages.contains("Art/Knight.bmp 20000\n")) << messages.join("|").toStdString();
    EXPECT_TRUE(QDir(target).isEmpty());
    EXPECT_EQ(Extract(target, {"../art.dat"}), 0);
    EXPECT_EQ(ReadFile(target + "/Art/Knight.bmp"), Compressible(20000));
    EXPECT_EQ(ReadFile(target + "/top.txt"), QByteArray("top"));

    // A link planted in the target is not written through.
    const QString other = mRoot + "/other";
    const QString linked = mRoot + "/linked";
    QDir().mkpath(other);
    QDir().mkpath(linked);
    // linked/Art is a symbolic link to other; extracting the Art entries must fail there rather
    // than write into other.
    ASSERT_TRUE(QFile::link(other, linked + "/Art"));
    QStringList errors;
    EXPECT_EQ(Extract(linked, {"../art.dat", "art\\*"}, &errors), 1);
    EXPECT_TRUE(QDir(other).isEmpty());

    QStringList openErrors;
    // With no arguments there is no input file.
    EXPECT_EQ(Extract(target, {}, &openErrors), 1);
    EXPECT_EQ(openErrors, QStringList{"Error: No input file specified.\n"});
    openErrors.clear();
    // A pack holding a parent-directory name is refused at open, so nothing lands outside the
    // target.
    WriteFile(mRoot + "/evil.dat", MakePack({{"..\\evil.txt", 1, "evil"}}));
    EXPECT_EQ(Extract(target, {"../evil.dat"}, &openErrors), 1);
    EXPECT_EQ(openErrors, QStringList{"Error: Cound not open input file ../evil.dat.\n"});
    EXPECT_FALSE(QFileInfo::exists(mRoot + "/evil.txt"));
}

} // namespace dbase_test
