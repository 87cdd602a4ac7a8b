// Builder and extractor of packed .dat archives.
#include "System/hvl/dbase.h"
#include "System/hvl/replace.h"

#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

// Every copy, compression and extraction loop works on buffers of this size.
constexpr size_t kBlock = 4096;

// Output channels set by hvl_dbase_set_channels; while either is null, messages for it are
// dropped.
hvl_message_fn gError = nullptr;
hvl_message_fn gMessage = nullptr;
// Set from the -q option for one build or extract; it silences Message but never Error.
bool gQuiet = false;

// Formats into a 1024-byte buffer, so longer text is cut short before it reaches the channel.
void Send(hvl_message_fn channel, const char* format, va_list arguments)
{
    if (!channel)
        return;
    char text[1024];
    std::vsnprintf(text, sizeof(text), format, arguments);
    channel(text);
}

void Error(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Error(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    Send(gError, format, arguments);
    va_end(arguments);
}

void Message(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Message(const char* format, ...)
{
    if (gQuiet)
        return;
    va_list arguments;
    va_start(arguments, format);
    Send(gMessage, format, arguments);
    va_end(arguments);
}

// Command-line settings shared by build and extract. For extract, archive is the file to read and
// rest holds name patterns; for build, archive is the output and rest holds file specs.
struct Options
{
    bool quiet = false;
    bool recursive = false;
    bool listOnly = false;
    std::string archive;
    std::vector<std::string> rest;
};

// Options begin with '-'; '/' begins an absolute path here.
Options ParseArguments(int argc, const char* const* argv)
{
    Options options;
    // Index 0 is skipped, as with a program's own name. A null argv gives default options.
    for (int i = 1; i < argc && argv; ++i) {
        const char* argument = argv[i];
        if (!argument)
            continue;
        if (argument[0] == '-') {
            // Only the character after '-' counts, so "-rq" sets recursive alone. Unknown letters
            // are ignored.
            switch (argument[1]) {
            case 'q':
            case 'Q': options.quiet = true; break;
            case 'r':
            case 'R': options.recursive = true; break;
            case 'v':
            case 'V': options.listOnly = true; break;
            default: break;
            }
        } else if (options.archive.empty()) {
            // The first non-option is the archive; every later one goes to rest.
            options.archive = argument;
        } else {
            options.rest.emplace_back(argument);
        }
    }
    return options;
}

// One file or folder to pack. offset is counted from the start of the output file, which holds no
// header before the data.
struct BuildEntry
{
    std::string path; // on disk
    std::string name; // stored, '\' between folders
    bool folder = false;
    uint32_t flags = 0;
    uint32_t size = 0;
    uint32_t packed = 0;
    uint32_t offset = 0;
};

// Case-insensitive, so "A.TXT" and "a.txt" sort together and count as duplicates.
int CompareNames(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()); }

// The stored name: no drive, server or leading separator, '\' between folders.
bool StoredName(const std::string& path, std::string& name)
{
    std::string text = path;
    std::replace(text.begin(), text.end(), '\\', '/');
    // A drive prefix is dropped: "C:\tools\a.txt" becomes "/tools/a.txt", then "tools/a.txt" in
    // the loop below, and finally "tools\a.txt".
    if (text.size() >= 2 && text[1] == ':')
        text.erase(0, 2);
    else if (text.rfind("//", 0) == 0) {
        // A server prefix is dropped up to the next '/': "//host/share/f" becomes "/share/f". With
        // no further '/', the whole text is erased, and the empty name is then tested by
        // hvl_safe_relative_name.
        const size_t end = text.find('/', 2);
        text.erase(0, end == std::string::npos ? text.size() : end);
    }
    // Strips any run of leading "/" and "./" pieces in any order, so ".//./x" becomes "x".
    for (;;) {
        if (!text.empty() && text[0] == '/')
            text.erase(0, 1);
        else if (text.rfind("./", 0) == 0)
            text.erase(0, 2);
        else
            break;
    }
    // Names longer than 259 characters, and names that would leave the target folder on
    // extraction, are refused.
    if (text.size() > 259 || !hvl_safe_relative_name(text))
        return false;
    std::replace(text.begin(), text.end(), '/', '\\');
    name = text;
    return true;
}

// Compares device and inode, so another path or a hard link to the same file still matches.
bool SameFile(const std::string& a, const struct stat& b)
{
    struct stat info;
    return stat(a.c_str(), &info) == 0 && info.st_dev == b.st_dev && info.st_ino == b.st_ino;
}

bool CollectSpec(const std::string& spec, bool recursive, const std::vector<struct stat>& archives,
                 std::vector<BuildEntry>& entries)
{
    std::string text = spec;
    std::replace(text.begin(), text.end(), '\\', '/');
    const size_t slash = text.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : text.substr(0, slash);
    const std::string pattern = slash == std::string::npos ? text : text.substr(slash + 1);
    if (!hvl_pattern_valid(pattern.c_str()))
        return true;
    // A slash at index 0 means the folder is the root, which substr turned into an empty string.
    DIR* dir = opendir(folder.empty() ? "." : (slash == 0 ? "/" : folder.c_str()));
    if (!dir)
        return true;
    std::vector<std::string> names;
    while (dirent* item = readdir(dir))
        names.emplace_back(item->d_name);
    closedir(dir);
    // Sorted so the entry order does not depend on the order readdir returns.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (name == "." || name == "..")
            continue;
        const std::string path = folder.empty() ? name : (slash == 0 ? "/" + name : folder + "/" + name);
        struct stat info;
        // lstat reports a symbolic link as neither a folder nor a regular file, so links are never
        // followed or packed.
        if (lstat(path.c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            // Folders are added only with -r, and whatever their names, since the pattern is
            // applied to files alone.
            if (!recursive)
                continue;
            BuildEntry entry;
            entry.path = path;
            entry.folder = true;
            entry.flags = kHvlEntryFolder;
            if (!StoredName(path, entry.name)) {
                Error("Error: Invalid file name %s\n", path.c_str());
                return false;
            }
            entries.push_back(entry);
            if (!CollectSpec(path + "/" + pattern, recursive, archives, entries))
                return false;
        } else if (S_ISREG(info.st_mode) && hvl_pattern_match(pattern.c_str(), name.c_str())) {
            // Skips the temporary output and any existing archive of the same name.
            if (std::any_of(archives.begin(), archives.end(), [&](const struct stat& a) { return SameFile(path, a); }))
                continue;
            BuildEntry entry;
            entry.path = path;
            if (!StoredName(path, entry.name)) {
                Error("Error: Invalid file name %s\n", path.c_str());
                return false;
            }
            entries.push_back(entry);
        }
    }
    return true;
}

// Reads one spec per line. A line is cut to 255 characters and has its CR and leading blanks
// removed. Blank lines and those starting with "//" are skipped.
bool ReadResponseFile(const std::string& name, std::vector<std::string>& specs)
{
    std::ifstream in(name);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() > 255)
            line.resize(255);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        size_t start = 0;
        while (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
            ++start;
        line.erase(0, start);
        if (line.empty() || line.rfind("//", 0) == 0)
            continue;
        // Lines are used as specs as they stand; a line starting with '@' is not read as another
        // response file.
        specs.push_back(line);
    }
    return true;
}

bool WriteAll(FILE* out, const void* data, size_t size) { return size == 0 || std::fwrite(data, 1, size, out) == size; }

// Little-endian, independent of the host's byte order.
bool Write32(FILE* out, uint32_t value)
{
    const unsigned char bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    return WriteAll(out, bytes, 4);
}

// NotSmaller means the caller should store the file plain; Failed means a read or write error.
enum class Packed { Compressed, NotSmaller, Failed };

// Deflates in 4096-byte blocks; gives up as soon as the output is no smaller than the input.
Packed Compress(FILE* in, FILE* out, uint64_t size, uint64_t& written)
{
    // Level 9 favours size over speed. If zlib cannot be set up, the file is stored plain rather
    // than failing.
    z_stream stream{};
    if (deflateInit(&stream, 9) != Z_OK)
        return Packed::NotSmaller;
    unsigned char input[kBlock];
    unsigned char output[kBlock];
    written = 0;
    Packed result = Packed::Compressed;
    int flush = Z_NO_FLUSH;
    do {
        const size_t got = std::fread(input, 1, kBlock, in);
        if (std::ferror(in)) {
            result = Packed::Failed;
            break;
        }
        // Z_FINISH is passed once the input hits end of file, which also ends the outer loop.
        flush = std::feof(in) ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = input;
        stream.avail_in = uInt(got);
        // Repeats while deflate fills the whole output block, since more output may still be
        // pending.
        do {
            stream.next_out = output;
            stream.avail_out = kBlock;
            if (deflate(&stream, flush) == Z_STREAM_ERROR) {
                result = Packed::NotSmaller;
                break;
            }
            const size_t produced = kBlock - stream.avail_out;
            written += produced;
            // Checked before writing, so compression stops once it cannot win. An empty file hits
            // this at once: any finished stream is at least 1 byte and 1 >= 0, so it is stored
            // with size 0.
            if (written >= size) {
                result = Packed::NotSmaller;
                break;
            }
            if (!WriteAll(out, output, produced)) {
                result = Packed::Failed;
                break;
            }
        } while (stream.avail_out == 0);
    } while (result == Packed::Compressed && flush != Z_FINISH);
    deflateEnd(&stream);
    return result;
}

bool CopyPlain(FILE* in, FILE* out, uint64_t size)
{
    unsigned char buffer[kBlock];
    while (size > 0) {
        const size_t step = size_t(std::min<uint64_t>(size, kBlock));
        if (std::fread(buffer, 1, step, in) != step || !WriteAll(out, buffer, step))
            return false;
        size -= step;
    }
    return true;
}

void WriteGuid(unsigned char bytes[16])
{
    const QUuid guid = QUuid::createUuid();
    // The layout of a GUID in memory: three little-endian fields, then eight bytes.
    for (int i = 0; i < 4; ++i)
        bytes[i] = uint8_t(guid.data1 >> (8 * i));
    for (int i = 0; i < 2; ++i) {
        bytes[4 + i] = uint8_t(guid.data2 >> (8 * i));
        bytes[6 + i] = uint8_t(guid.data3 >> (8 * i));
    }
    std::memcpy(bytes + 8, guid.data4, 8);
}

// Writes every entry and the directory; false after an error has been reported.
bool WriteArchive(FILE* out, const std::string& archive, std::vector<BuildEntry>& entries)
{
    uint64_t position = 0;
    for (BuildEntry& entry : entries) {
        if (entry.folder) {
            Message("Added directory %s...\n", entry.name.c_str());
            continue;
        }
        Message("Adding file %s...", entry.name.c_str());
        FILE* in = std::fopen(entry.path.c_str(), "rb");
        if (!in) {
            Error("Error: Could not open input file %s\n", entry.path.c_str());
            return false;
        }
        struct stat info;
        // Sizes and offsets are stored in 32 bits, so both the file and the offset it would start
        // at must fit.
        if (fstat(fileno(in), &info) != 0 || uint64_t(info.st_size) > UINT32_MAX || position > UINT32_MAX) {
            std::fclose(in);
            Error("Error: Input file %s is too large\n", entry.path.c_str());
            return false;
        }
        const uint64_t size = uint64_t(info.st_size);
        uint64_t written = 0;
        Packed packed = Compress(in, out, size, written);
        // The compressed attempt started at position, so writing goes back there and the plain
        // copy overwrites it.
        if (packed == Packed::NotSmaller) {
            std::rewind(in);
            if (fseeko(out, off_t(position), SEEK_SET) != 0 || !CopyPlain(in, out, size))
                packed = Packed::Failed;
            else
                written = size;
        }
        std::fclose(in);
        // Leaves room for position + 4, written just after the data, to fit in 32 bits.
        if (packed == Packed::Failed || position + written > UINT32_MAX - 4) {
            Error("Error: Could not write output file %s\n", archive.c_str());
            return false;
        }
        entry.flags = packed == Packed::Compressed ? kHvlEntryCompressed : kHvlEntryStored;
        entry.offset = uint32_t(position);
        entry.size = uint32_t(size);
        entry.packed = uint32_t(written);
        position += written;
        // Percent saved: 1000 bytes packed into 250 gives 100 - 25 = 75.
        const int saved = size == 0 ? 0 : int(100 - int64_t(written) * 100 / int64_t(size));
        Message("%u->%u (%d%%).\n", entry.size, entry.packed, saved);
    }
    // Stores the offset of the count field that follows: with 150 data bytes, this field occupies
    // 150–153 and the value is 154.
    bool ok = Write32(out, uint32_t(position + 4));
    Message("Storing file information...\n");
    uint64_t directory = 0;
    ok = ok && Write32(out, uint32_t(entries.size()));
    directory += 4;
    for (const BuildEntry& entry : entries) {
        // Four leading zero bytes, then flags, size, packed and offset, each little-endian.
        unsigned char record[20] = {};
        const uint32_t fields[4] = {entry.flags, entry.size, entry.packed, entry.offset};
        for (int f = 0; f < 4; ++f)
            for (int b = 0; b < 4; ++b)
                record[4 + f * 4 + b] = uint8_t(fields[f] >> (8 * b));
        ok = ok && Write32(out, uint32_t(entry.name.size() + 1)) && WriteAll(out, entry.name.c_str(), entry.name.size() + 1) &&
             WriteAll(out, record, sizeof(record));
        // Counts every directory byte written after the position field: the count, each record,
        // and the GUID and "1TAD" tag.
        directory += 4 + entry.name.size() + 1 + sizeof(record);
    }
    unsigned char guid[16];
    WriteGuid(guid);
    // A fresh GUID per build, so two builds of the same files still differ.
    ok = ok && WriteAll(out, guid, 16) && WriteAll(out, "1TAD", 4);
    directory += 20;
    // The trailing field counts itself too. With one entry named "a": 4 + (4 + 2 + 20) + 20 + 4 =
    // 54.
    ok = ok && Write32(out, uint32_t(directory + 4));
    if (!ok)
        Error("Error: Could not write output file %s\n", archive.c_str());
    return ok;
}

// Creates every folder along a relative name; refuses to pass through a link.
bool MakeFoldersAlong(const std::string& name)
{
    // Creates each prefix before a '/': "a/b/c.txt" makes "a", then "a/b". The last part is left
    // to the caller.
    size_t at = 0;
    while ((at = name.find('/', at)) != std::string::npos) {
        const std::string folder = name.substr(0, at++);
        struct stat info;
        // An existing link to a folder is not a folder under lstat, so the path is refused.
        if (lstat(folder.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode))
                return false;
            continue;
        }
        if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

bool ExtractEntry(hvl_dbase* dbase, hvl_dbase_entry* entry)
{
    // Names are resolved from the current folder, so the check runs before anything is created.
    if (!hvl_safe_relative_name(entry->name) || !MakeFoldersAlong(entry->name))
        return false;
    // A folder entry succeeds if a real folder is already there or one can be made.
    if (entry->flags & kHvlEntryFolder) {
        struct stat info;
        return (lstat(entry->name.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) || ::mkdir(entry->name.c_str(), 0777) == 0;
    }
    hvl_dbase_file* in = hvl_dbase_fopen(dbase, entry, "rb");
    if (!in)
        return false;
    // Written beside an old file of that name, which is replaced only by a complete copy;
    // a link there is never written through.
    hvl_replacement out;
    bool ok = hvl_replacement_open(out, entry->name, true);
    uint32_t left = entry->size;
    unsigned char buffer[kBlock];
    // Reads exactly the entry's declared size; a short read fails the whole entry.
    while (ok && left > 0) {
        const size_t step = std::min<size_t>(left, kBlock);
        ok = hvl_dbase_fread(buffer, 1, step, in) == step && WriteAll(out.file, buffer, step);
        left -= uint32_t(step);
    }
    hvl_dbase_fclose(in);
    if (!ok) {
        hvl_replacement_abort(out);
        return false;
    }
    return hvl_replacement_commit(out);
}

} // namespace

void hvl_dbase_set_channels(hvl_message_fn error, hvl_message_fn message)
{
    gError = error;
    gMessage = message;
}

// Collects specs, rejects case-insensitive duplicates, packs the entries into a temporary file,
// then renames it over the archive. Returns 0 on success and 1 after reporting an error.
int hvl_dbase_build(int argc, const char* const* argv)
{
    const Options options = ParseArguments(argc, argv);
    gQuiet = options.quiet;
    // Puts gQuiet back to false on every return path, so a later call starts loud.
    struct QuietReset
    {
        ~QuietReset() { gQuiet = false; }
    } reset;
    if (options.archive.empty()) {
        Error("Error: No output file specified.\n");
        return 1;
    }
    if (options.rest.empty()) {
        Error("Error: No input files specified.\n");
        return 1;
    }
    Message("Creating database file %s...\n", options.archive.c_str());
    // Built under a temporary name and renamed at the end, so a failed build leaves any old archive alone.
    std::string temporary = options.archive + ".XXXXXX";
    // mkstemp fills in the X characters in place, which is why the string's own buffer is passed.
    const int descriptor = mkstemp(temporary.data());
    FILE* out = descriptor >= 0 ? fdopen(descriptor, "w+b") : nullptr;
    if (!out) {
        if (descriptor >= 0) {
            ::close(descriptor);
            ::unlink(temporary.c_str());
        }
        Error("Error: Could not create output file %s\n", options.archive.c_str());
        return 1;
    }
    // Neither the archive being written nor the one it replaces is packed into it.
    std::vector<struct stat> archives;
    // The temporary file is recorded first, so it can never pack itself.
    struct stat archiveInfo;
    if (fstat(fileno(out), &archiveInfo) == 0)
        archives.push_back(archiveInfo);
    if (stat(options.archive.c_str(), &archiveInfo) == 0)
        archives.push_back(archiveInfo);
    // Used for every failure once the temporary file exists, so it never outlives the build.
    auto fail = [&]() {
        std::fclose(out);
        ::unlink(temporary.c_str());
        return 1;
    };

    Message("Building file list...\n");
    std::vector<std::string> specs;
    for (const std::string& spec : options.rest) {
        // "@list.txt" reads specs from list.txt; any other argument is a spec itself.
        if (spec[0] == '@') {
            if (!ReadResponseFile(spec.substr(1), specs)) {
                Error("Error opening response file %s\n", spec.c_str() + 1);
                return fail();
            }
        } else {
            specs.push_back(spec);
        }
    }
    std::vector<BuildEntry> entries;
    for (const std::string& spec : specs)
        if (!CollectSpec(spec, options.recursive, archives, entries))
            return fail();
    // Stable, so entries with equal names keep their collection order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const BuildEntry& a, const BuildEntry& b) { return CompareNames(a.name, b.name) < 0; });
    // Counts adjacent equal pairs after sorting, so three entries with one name give 2.
    int duplicates = 0;
    for (size_t i = 1; i < entries.size(); ++i)
        if (CompareNames(entries[i - 1].name, entries[i].name) == 0)
            ++duplicates;
    if (duplicates > 0) {
        Error("Error %d duplicate file entries found. Unable to build database.\n", duplicates);
        return fail();
    }

    Message("Packing files...\n");
    if (!WriteArchive(out, options.archive, entries))
        return fail();
    // A stored copy may be shorter than the compressed attempt it replaced.
    const off_t length = ftello(out);
    // The data is flushed and synced before the rename, so the new name only ever points at a
    // complete file.
    if (std::fflush(out) != 0 || length < 0 || ftruncate(fileno(out), length) != 0 || fsync(fileno(out)) != 0) {
        Error("Error: Could not write output file %s\n", options.archive.c_str());
        return fail();
    }
    if (std::fclose(out) != 0 || std::rename(temporary.c_str(), options.archive.c_str()) != 0) {
        ::unlink(temporary.c_str());
        Error("Error: Could not create output file %s\n", options.archive.c_str());
        return 1;
    }
    ::chmod(options.archive.c_str(), 0644);
    // length is where the directory ended, which is the archive's total size after truncation.
    Message("Database %s created: %u total bytes.\n", options.archive.c_str(), unsigned(length));
    return 0;
}

// Opens the archive and lists, or with -v only lists, every entry matching any pattern. A failed
// entry sets the result to 1, but the remaining entries are still processed.
int hvl_dbase_extract(int argc, const char* const* argv)
{
    Options options = ParseArguments(argc, argv);
    gQuiet = options.quiet;
    struct QuietReset
    {
        ~QuietReset() { gQuiet = false; }
    } reset;
    if (options.archive.empty()) {
        Error("Error: No input file specified.\n");
        return 1;
    }
    hvl_dbase* dbase = hvl_dbase_open(options.archive.c_str());
    if (!dbase) {
        Error("Error: Cound not open input file %s.\n", options.archive.c_str());
        return 1;
    }
    // Without patterns, "*.*" is used for every entry.
    if (options.rest.empty())
        options.rest.emplace_back("*.*");
    // Patterns are converted to '/' so they compare with names as the reader holds them.
    for (std::string& pattern : options.rest)
        std::replace(pattern.begin(), pattern.end(), '\\', '/');
    int result = 0;
    for (uint32_t i = 0; i < dbase->count; ++i) {
        hvl_dbase_entry* entry = &dbase->entries[i];
        // Each pattern is tried in turn, so an entry matching two patterns is listed and extracted
        // twice.
        for (const std::string& pattern : options.rest) {
            if (!hvl_pattern_match(pattern.c_str(), entry->name.c_str()))
                continue;
            Message("%s %u\n", entry->name.c_str(), entry->size);
            if (!options.listOnly && !ExtractEntry(dbase, entry)) {
                Error("Error: Could not extract %s\n", entry->name.c_str());
                result = 1;
            }
        }
    }
    hvl_dbase_close(dbase);
    return result;
}
