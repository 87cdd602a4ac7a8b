/*
 * Reads a read-only archive whose directory sits at the end of the file. hvl_dbase_open parses and
 * checks that directory, sorts the entries case-insensitively, hides the entries matched by the
 * patterns in a sibling ".ignore" file, and links the archive into a global list. Entries are
 * found by binary search on a name or by walking every entry that matches a wildcard pattern at
 * the same folder depth. Each handle opened on an entry owns its own FILE and, for compressed
 * entries, a zlib inflater; the handle calls mimic stdio reads, with one pushed-back character, CR
 * LF folding in text mode, and seeking. The write calls always fail, and closing an archive also
 * closes the handles still open on it.
 */
#include "System/hvl/dbase.h"

#include "System/hvl/memory.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>
#include <zlib.h>

namespace {

constexpr uint32_t kMagicPlain = 0x44415420; // " TAD"
constexpr uint32_t kMagicGuid = 0x44415431; // "1TAD"
constexpr uint32_t kMaxNameLength = 260; // with the zero byte
// Each directory entry is a 4-byte name length, the name, then a record of this size whose words
// at offsets 4, 8, 12 and 16 give flags, size, packed size and data offset.
constexpr uint32_t kRecordSize = 20;
// Compressed bytes are read from disk in pieces of this size, and a forward seek skips in pieces
// of this size.
constexpr size_t kInputSize = 16384;
// Deflate writes at least two bits for a match of 258 bytes: no stream inflates to more.
constexpr uint64_t kMaxInflateRatio = 1032;
// These bits are run-time state: the values stored in the file are masked out when the entry is
// read, and OverrideUnknown is set afresh.
constexpr uint32_t kStateBits = kHvlEntryOverrideUnknown | kHvlEntryOverridden | kHvlEntryHidden;

// Head of the singly linked list of open archives, newest first, chained through next.
hvl_dbase* gList = nullptr;

// The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values, which
// would be undefined.
inline unsigned char Lower(char c) { return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c))); }

// Compares case-insensitively and counts the end of a as a zero byte, stopping at the first
// difference or at the shared end: "Ab" against "aB" gives 0, and "a" against "ab" gives a
// negative value.
int CompareNoCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (;; ++i) {
        const unsigned char ca = i < a.size() ? Lower(a[i]) : 0;
        const unsigned char cb = Lower(b[i]);
        if (ca != cb || ca == 0)
            return int(ca) - int(cb);
    }
}

uint32_t ReadLE32(const unsigned char* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// Succeeds only when the seek works and all size bytes arrive; a short read counts as failure.
bool ReadAt(FILE* file, int64_t offset, void* buffer, size_t size)
{
    return fseeko(file, offset, SEEK_SET) == 0 && std::fread(buffer, 1, size, file) == size;
}

bool Read32(FILE* file, uint32_t& value)
{
    unsigned char bytes[4];
    if (std::fread(bytes, 1, 4, file) != 4)
        return false;
    value = ReadLE32(bytes);
    return true;
}

// Pattern elements ------------------------------------------------------------------

// Skips a set starting after '['; returns the position after ']' or null when unclosed.
const char* SkipSet(const char* p)
{
    // A '!' right after '[' negates the set; it is never a member itself.
    if (*p == '!')
        ++p;
    while (*p && *p != ']') {
        // A backquote makes the next character a plain member, so "`]" does not close the set; a
        // backquote at the end of the text leaves the set unclosed.
        if (*p == '`') {
            ++p;
            if (!*p)
                return nullptr;
        }
        ++p;
    }
    return *p == ']' ? p + 1 : nullptr;
}

// p points just past '[' and the caller has already checked with SkipSet that the set closes.
// Members and range bounds are lowercased, so "[A-C]" tested with 'b' is true.
bool InSet(const char* p, unsigned char c)
{
    bool negate = false;
    if (*p == '!') {
        negate = true;
        ++p;
    }
    bool found = false;
    while (*p != ']') {
        if (*p == '`')
            ++p;
        const unsigned char low = Lower(*p++);
        // A '-' just before ']' or the end is a plain member: in "[a-]" both 'a' and '-' match.
        if (*p == '-' && p[1] != ']' && p[1] != '\0') {
            ++p;
            if (*p == '`')
                ++p;
            const unsigned char high = Lower(*p++);
            if (c >= low && c <= high)
                found = true;
        } else if (c == low) {
            found = true;
        }
    }
    // Flips the result when the set began with '!'.
    return found != negate;
}

// Results are kept per (pattern position, name position): trying every length for each
// star would otherwise take exponential time on patterns with many stars.
class Matcher
{
public:
    // One cell per pair of pattern and name offsets, the terminators included: pattern "*.h" and
    // name "a.h" make 4 * 4 = 16 cells.
    Matcher(const char* pattern, const char* name)
        : mPattern(pattern),
          mName(name),
          mNameSize(std::strlen(name) + 1),
          mKnown((std::strlen(pattern) + 1) * mNameSize, kUnknown)
    {
    }

    bool Run() { return Match(mPattern, mName); }

private:
    enum : signed char { kUnknown = -1 };

    bool Match(const char* p, const char* s)
    {
        // The cell for this pair of positions is computed once; every later call with the same
        // pair returns the stored result.
        signed char& known = mKnown[size_t(p - mPattern) * mNameSize + size_t(s - mName)];
        if (known == kUnknown)
            known = MatchFrom(p, s) ? 1 : 0;
        return known == 1;
    }

    // '?' takes any one character, '*' any run including '/', a set takes one character from it,
    // '!' negates the rest of the pattern, a backquote makes the next character literal, and every
    // other character matches without regard to case.
    bool MatchFrom(const char* p, const char* s)
    {
        while (*p) {
            switch (*p) {
            case '?':
                if (!*s)
                    return false;
                ++p;
                ++s;
                break;
            case '*': {
                const size_t length = std::strlen(s);
                // Tries the longest run first, from the whole rest of the name down to an empty
                // run.
                for (size_t k = length + 1; k-- > 0;)
                    if (Match(p + 1, s + k))
                        return true;
                return false;
            }
            // This character takes any run that stops before the next '.' or at the end of the
            // name.
            case '\x1a': {
                size_t length = 0;
                while (s[length] && s[length] != '.')
                    ++length;
                for (size_t k = length + 1; k-- > 0;)
                    if (Match(p + 1, s + k))
                        return true;
                return false;
            }
            case '[': {
                if (!*s || !InSet(p + 1, Lower(*s)))
                    return false;
                p = SkipSet(p + 1);
                ++s;
                break;
            }
            // The whole rest of the pattern is negated: "!*.h" matches every name that "*.h" does
            // not match.
            case '!': return !Match(p + 1, s);
            // hvl_pattern_valid has made sure a character follows the backquote; it then matches
            // that character like any other.
            case '`': ++p; [[fallthrough]];
            default:
                if (Lower(*p) != Lower(*s))
                    return false;
                ++p;
                ++s;
                break;
            }
        }
        // The pattern is used up, so the match holds only when the name has ended too.
        return *s == '\0';
    }

    const char* mPattern;
    const char* mName;
    size_t mNameSize;
    std::vector<signed char> mKnown;
};

// Builds a fresh memo table for each name tried.
bool Match(const char* pattern, const char* name) { return Matcher(pattern, name).Run(); }

// Frees the FILE, the inflater, its input buffer and the handle itself; it does not unlink the
// handle from its archive, so callers unlink it first.
void CloseHandleResources(hvl_dbase_file* file)
{
    if (file->file)
        std::fclose(file->file);
    if (file->stream) {
        inflateEnd(file->stream);
        delete file->stream;
    }
    if (file->input)
        HVL_FREE(file->input);
    delete file;
}

// Each line of the ".ignore" file is a pattern; every entry at the pattern's depth that it matches
// gets the hidden flag. Hidden entries stay in the array, but find and findnext skip them.
void ApplyIgnoreList(hvl_dbase* dbase)
{
    std::ifstream in(dbase->path + ".ignore");
    if (!in)
        return;
    std::string line;
    while (std::getline(in, line)) {
        // Strips CR as well, so files with CR LF line ends give the same patterns.
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        if (line.size() > kMaxNameLength - 1)
            continue;
        std::replace(line.begin(), line.end(), '\\', '/');
        if (!hvl_pattern_valid(line.c_str()))
            continue;
        const int depth = hvl_name_depth(line.c_str());
        for (uint32_t i = 0; i < dbase->count; ++i) {
            hvl_dbase_entry& entry = dbase->entries[i];
            if (entry.depth == depth && hvl_pattern_match(line.c_str(), entry.name.c_str()))
                entry.flags |= kHvlEntryHidden;
        }
    }
}

// Reads and checks the whole directory; any damage refuses the archive.
bool ReadDirectory(FILE* file, hvl_dbase* dbase, std::vector<hvl_dbase_entry>& entries)
{
    // The file length comes from seeking to its end.
    if (fseeko(file, 0, SEEK_END) != 0)
        return false;
    const int64_t length = ftello(file);
    if (length < 16)
        return false;
    unsigned char tail[8];
    // The last 8 bytes hold the magic word and the directory size.
    if (!ReadAt(file, length - 8, tail, 8))
        return false;
    const uint32_t magic = ReadLE32(tail);
    const uint32_t directorySize = ReadLE32(tail + 4);
    int64_t trailer = 8;
    // With this magic, 16 more bytes just before the tail are read into dbase->guid, and the
    // trailer grows to 24 bytes.
    if (magic == kMagicGuid) {
        if (length < 32 || !ReadAt(file, length - 24, dbase->guid, 16))
            return false;
        trailer = 24;
    } else if (magic != kMagicPlain) {
        return false;
    }
    // The directory holds the entry count and the trailer at least.
    if (int64_t(directorySize) < 4 + trailer || int64_t(directorySize) + 4 > length)
        return false;
    // The directory is the last directorySize bytes of the file. Just before it sits a 4-byte
    // block size, and the data block starts that many bytes before the directory: with length
    // 1000, directorySize 100 and blockSize 500, data runs from 400 to 895 and dataSize is 496.
    const int64_t directoryStart = length - directorySize;
    uint32_t blockSize = 0;
    if (fseeko(file, directoryStart - 4, SEEK_SET) != 0 || !Read32(file, blockSize))
        return false;
    // The block must hold at least its own size field and cannot start before the beginning of the
    // file.
    if (blockSize < 4 || int64_t(blockSize) > directoryStart)
        return false;
    const int64_t dataStart = directoryStart - blockSize;
    const uint32_t dataSize = blockSize - 4;

    uint32_t count = 0;
    if (!Read32(file, count))
        return false;
    const int64_t entriesEnd = length - trailer;
    // Each entry takes at least 4 + 1 + 20 = 25 bytes, so 250 bytes of directory allow at most 10
    // entries; this caps the count before reserve allocates for it.
    if (int64_t(count) > (entriesEnd - directoryStart - 4) / int64_t(4 + 1 + kRecordSize))
        return false;
    entries.reserve(count);
    char name[kMaxNameLength];
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t nameLength = 0;
        // The length counts the terminating zero, so a name has at least one character.
        if (!Read32(file, nameLength) || nameLength < 2 || nameLength > kMaxNameLength)
            return false;
        unsigned char record[kRecordSize];
        if (std::fread(name, 1, nameLength, file) != nameLength || std::fread(record, 1, kRecordSize, file) != kRecordSize)
            return false;
        // The name must end in its terminator, with no zero byte earlier.
        if (name[nameLength - 1] != '\0' || std::strlen(name) != nameLength - 1)
            return false;
        // The entries must not run into the trailer.
        if (ftello(file) > entriesEnd)
            return false;
        hvl_dbase_entry entry;
        entry.name.assign(name, nameLength - 1);
        std::replace(entry.name.begin(), entry.name.end(), '\\', '/');
        // Absolute names, drive-letter names and names with a ".." component refuse the whole
        // archive.
        if (!hvl_safe_relative_name(entry.name))
            return false;
        // Stored state bits are dropped; every entry starts with the override state unknown.
        entry.flags = (ReadLE32(record + 4) & ~kStateBits) | kHvlEntryOverrideUnknown;
        entry.size = ReadLE32(record + 8);
        entry.packed = ReadLE32(record + 12);
        const uint32_t offset = ReadLE32(record + 16);
        // Only entries with bytes to read must lie inside the data block, and a stored entry
        // cannot claim more content than it stores.
        if (!(entry.flags & kHvlEntryFolder) && (entry.flags & (kHvlEntryStored | kHvlEntryCompressed))) {
            if (uint64_t(offset) + entry.packed > dataSize)
                return false;
            if (!(entry.flags & kHvlEntryCompressed) && entry.size > entry.packed)
                return false;
        }
        // Offsets in the file are relative to the start of the data block; the entry keeps an
        // absolute one.
        entry.offset = uint64_t(dataStart) + offset;
        entry.depth = hvl_name_depth(entry.name.c_str());
        entries.push_back(std::move(entry));
    }
    return true;
}

// Also drops any pushed-back character, since the position it belonged to no longer applies.
void ResetEof(hvl_dbase_file* file) { file->flags &= ~(kHvlFileEof | kHvlFilePushed); }

// Puts a compressed entry back at its first byte.
bool RestartStream(hvl_dbase_file* file)
{
    // For a stored entry only the file is seeked back; a compressed entry also resets its inflater
    // and discards its buffered input.
    file->consumed = 0;
    file->position = 0;
    if (fseeko(file->file, int64_t(file->entry->offset), SEEK_SET) != 0)
        return false;
    if (!file->stream)
        return true;
    file->stream->next_in = file->input;
    file->stream->avail_in = 0;
    return inflateReset(file->stream) == Z_OK;
}

// Gives the inflater the entry's next stored bytes, when any are left; false when the read failed.
bool FeedInput(hvl_dbase_file* file)
{
    // Reads at most 16384 bytes and never past the entry: with packed 20000 and 16384 consumed,
    // 3616 are read. Nothing new is read while the inflater still holds input.
    const size_t wanted = std::min<size_t>(kInputSize, file->entry->packed - file->consumed);
    if (file->stream->avail_in > 0 || wanted == 0)
        return true;
    if (std::fread(file->input, 1, wanted, file->file) != wanted)
        return false;
    file->consumed += uint32_t(wanted);
    file->stream->next_in = file->input;
    file->stream->avail_in = uInt(wanted);
    return true;
}

// One step of inflation into what is left of the output. The inflater is asked before it
// gets more input, since it may still hold output of its own (the rest of a match): the
// result of reading an entry so never depends on the sizes of the pieces it is read in.
// Z_BUF_ERROR here means the stream wants more than the entry's bytes hold.
int InflateStep(hvl_dbase_file* file)
{
    z_stream_s* stream = file->stream;
    // A failed disk read is reported as Z_ERRNO, which every caller treats as an error.
    if (!FeedInput(file))
        return Z_ERRNO;
    const int result = inflate(stream, Z_NO_FLUSH);
    // With input used up and bytes of the entry still unread, Z_OK lets the caller's loop feed the
    // next piece.
    if (result == Z_BUF_ERROR && stream->avail_in == 0 && file->consumed < file->entry->packed)
        return Z_OK; // asks for the next part of the entry
    return result;
}

// Once the content size has been delivered the stream must end right there, checksum
// included, so a declared size that differs from the data is found as the entry is read.
bool CheckStreamEnd(hvl_dbase_file* file)
{
    // Offers the inflater one byte of room at a time: any byte it writes is content beyond the
    // declared size, and the loop ends at the stream's end or at an error.
    z_stream_s* stream = file->stream;
    for (;;) {
        unsigned char extra = 0;
        stream->next_out = &extra;
        stream->avail_out = 1;
        const int result = InflateStep(file);
        if (stream->avail_out == 0)
            return false; // more data than the declared size
        if (result != Z_OK)
            return result == Z_STREAM_END;
    }
}

// Delivers exactly size bytes from the current position or sets the error flag, which stops later
// reads on the handle.
bool RawRead(hvl_dbase_file* file, unsigned char* buffer, size_t size)
{
    hvl_dbase_entry* entry = file->entry;
    if (size == 0)
        return true;
    if (entry->flags & kHvlEntryCompressed) {
        z_stream_s* stream = file->stream;
        stream->next_out = buffer;
        stream->avail_out = uInt(size);
        // True when this read reaches the declared size: with size 100, position 90 and a request
        // for 10. Only then may the stream end, and CheckStreamEnd then confirms that nothing
        // follows.
        const bool toTheEnd = file->position + int64_t(size) >= int64_t(entry->size);
        while (stream->avail_out > 0) {
            const int result = InflateStep(file);
            // A stream that ends before the content size, or needs more bytes than the
            // entry holds, is damaged.
            if (result != Z_OK && !(result == Z_STREAM_END && stream->avail_out == 0 && toTheEnd)) {
                file->flags |= kHvlFileError;
                return false;
            }
        }
        if (toTheEnd && !CheckStreamEnd(file)) {
            file->flags |= kHvlFileError;
            return false;
        }
    } else if (entry->flags & kHvlEntryStored) {
        // The FILE already stands at this byte of the entry, since fopen, seek and rewind position
        // it.
        if (std::fread(buffer, 1, size, file->file) != size) {
            file->flags |= kHvlFileError;
            return false;
        }
    } else {
        // Neither stored nor compressed: there are no bytes to deliver (folders never get here).
        file->flags |= kHvlFileError;
        return false;
    }
    // position counts content bytes delivered, not bytes read from disk.
    file->position += int64_t(size);
    return true;
}

} // namespace

// Patterns ------------------------------------------------------------------------------

bool hvl_pattern_valid(const char* pattern)
{
    // Null is refused, a '!' or backquote must have a character after it, and every '[' must
    // close: "a`" and "[ab" are invalid.
    if (!pattern)
        return false;
    for (const char* p = pattern; *p;) {
        if (*p == '!' || *p == '`') {
            if (!p[1])
                return false;
            // A backquote skips the escaped character as well, while '!' skips only itself, so
            // "!!x" is valid.
            p += *p == '`' ? 2 : 1;
        } else if (*p == '[') {
            p = SkipSet(p + 1);
            if (!p)
                return false;
        } else {
            ++p;
        }
    }
    return true;
}

bool hvl_pattern_match(const char* pattern, const char* name)
{
    if (!name || !hvl_pattern_valid(pattern))
        return false;
    return Match(pattern, name);
}

// Counts both kinds of separator, so "a/b\c" has depth 2; null gives 0. Since '*' also crosses
// '/', searches compare depths so that a pattern only meets names at its own level.
int hvl_name_depth(const char* name)
{
    int depth = 0;
    for (const char* p = name; p && *p; ++p)
        if (*p == '/' || *p == '\\')
            ++depth;
    return depth;
}

// Refuses an empty name, a leading separator, a drive letter such as "c:", and any component that
// is exactly "..": "a/../b" fails, while "a..b" passes.
bool hvl_safe_relative_name(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return false;
    if (name.size() >= 2 && name[1] == ':')
        return false;
    size_t start = 0;
    // Running up to and including the size also checks the empty last component after a trailing
    // separator.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

// Archives ------------------------------------------------------------------------------

hvl_dbase* hvl_dbase_open(const char* path)
{
    if (!path)
        return nullptr;
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return nullptr;
    auto dbase = std::make_unique<hvl_dbase>();
    std::vector<hvl_dbase_entry> entries;
    // The FILE is used only to read the directory; each handle opens the archive again by its
    // path.
    const bool read = ReadDirectory(file, dbase.get(), entries);
    std::fclose(file);
    // On failure the unique_ptr frees the half-built archive.
    if (!read)
        return nullptr;
    // Sorted here with '/' so the binary search holds whatever order the builder used.
    std::stable_sort(entries.begin(), entries.end(), [](const hvl_dbase_entry& a, const hvl_dbase_entry& b) {
        // A stable sort keeps entries with the same name in file order, so find returns the first
        // one that is not hidden.
        return CompareNoCase(a.name, b.name.c_str()) < 0;
    });
    // Entries are opened again later: keep a path that does not depend on the current folder.
    char* real = realpath(path, nullptr);
    dbase->path = real ? real : path;
    std::free(real);
    dbase->count = uint32_t(entries.size());
    // At least one element is allocated, so entries is never null, even when count is 0.
    dbase->entries = new hvl_dbase_entry[entries.size() ? entries.size() : 1];
    std::move(entries.begin(), entries.end(), dbase->entries);
    // The archive joins the global list before its ignore list is applied.
    dbase->next = gList;
    gList = dbase.get();
    ApplyIgnoreList(dbase.get());
    return dbase.release();
}

// Returns false, touching nothing, when the pointer is null or not in the global list. Otherwise
// every handle still open on the archive is closed and freed, so callers must not use those
// handles afterwards.
bool hvl_dbase_close(hvl_dbase* dbase)
{
    hvl_dbase** link = &gList;
    while (*link && *link != dbase)
        link = &(*link)->next;
    if (!dbase || !*link)
        return false;
    *link = dbase->next;
    while (dbase->handles) {
        hvl_dbase_file* handle = dbase->handles;
        dbase->handles = handle->next;
        CloseHandleResources(handle);
    }
    delete[] dbase->entries;
    delete dbase;
    return true;
}

hvl_dbase* hvl_dbase_list() { return gList; }

hvl_dbase_entry* hvl_dbase_find(hvl_dbase* dbase, const char* name)
{
    if (!dbase || !name)
        return nullptr;
    std::string wanted(name);
    // Backslashes become slashes, and the lookup ignores case: "Dir\File.TXT" finds
    // "dir/file.txt".
    std::replace(wanted.begin(), wanted.end(), '\\', '/');
    hvl_dbase_entry* begin = dbase->entries;
    hvl_dbase_entry* end = dbase->entries + dbase->count;
    hvl_dbase_entry* at = std::lower_bound(begin, end, wanted, [](const hvl_dbase_entry& entry, const std::string& key) {
        return CompareNoCase(entry.name, key.c_str()) < 0;
    });
    // Walks the run of equal names and returns the first one that is not hidden.
    for (; at != end && CompareNoCase(at->name, wanted.c_str()) == 0; ++at)
        if (!(at->flags & kHvlEntryHidden))
            return at;
    return nullptr;
}

bool hvl_dbase_findfirst(hvl_dbase* dbase, const char* pattern, hvl_dbase_find_s* search)
{
    if (!search)
        return false;
    // Stores the normalised pattern in the search and starts from the first entry.
    search->pattern = pattern ? pattern : "";
    std::replace(search->pattern.begin(), search->pattern.end(), '\\', '/');
    search->position = 0;
    return hvl_dbase_findnext(dbase, search);
}

// Resumes at the stored position and moves past each entry it returns, so repeated calls yield the
// matches in sorted order; an invalid pattern gives false on every call.
bool hvl_dbase_findnext(hvl_dbase* dbase, hvl_dbase_find_s* search)
{
    if (!dbase || !search || !hvl_pattern_valid(search->pattern.c_str()))
        return false;
    const int depth = hvl_name_depth(search->pattern.c_str());
    while (search->position < dbase->count) {
        const hvl_dbase_entry& entry = dbase->entries[search->position++];
        if (entry.depth != depth || (entry.flags & kHvlEntryHidden))
            continue;
        if (!Match(search->pattern.c_str(), entry.name.c_str()))
            continue;
        search->name = entry.name;
        search->size = entry.size;
        search->folder = (entry.flags & kHvlEntryFolder) != 0;
        return true;
    }
    return false;
}

void hvl_dbase_findclose(hvl_dbase_find_s* search)
{
    if (search) {
        search->pattern.clear();
        search->position = 0;
    }
}

// Entry handles ------------------------------------------------------------------------

uint32_t hvl_dbase_content_size(const hvl_dbase_entry* entry)
{
    return entry && !(entry->flags & kHvlEntryFolder) ? entry->size : 0;
}

// Folders count as readable, and reads on them give end of file at once. A compressed entry may
// declare at most packed * 1032 content bytes, so packed 1000 allows up to 1032000. An entry that
// is neither stored nor compressed is refused.
bool hvl_dbase_readable(const hvl_dbase_entry* entry)
{
    if (!entry)
        return false;
    if (entry->flags & kHvlEntryFolder)
        return true;
    if (entry->flags & kHvlEntryCompressed)
        return uint64_t(entry->size) <= uint64_t(entry->packed) * kMaxInflateRatio;
    return (entry->flags & kHvlEntryStored) != 0;
}

hvl_dbase_file* hvl_dbase_fopen(hvl_dbase* dbase, hvl_dbase_entry* entry, const char* mode)
{
    // An entry whose bytes cannot give its declared content is refused before anybody
    // makes room for that content.
    if (!dbase || !entry || !mode || mode[0] == 'w' || !hvl_dbase_readable(entry))
        return nullptr;
    // Each handle has its own FILE, so handles on the same archive keep separate positions.
    FILE* disk = std::fopen(dbase->path.c_str(), "rb");
    if (!disk)
        return nullptr;
    auto* file = new hvl_dbase_file;
    file->dbase = dbase;
    file->entry = entry;
    file->file = disk;
    // A 't' as the second character of the mode, as in "rt", turns on CR LF folding in fgetc.
    if (mode[0] && mode[1] == 't')
        file->flags |= kHvlFileText;
    if (fseeko(disk, int64_t(entry->offset), SEEK_SET) != 0) {
        CloseHandleResources(file);
        return nullptr;
    }
    if (entry->flags & kHvlEntryCompressed) {
        file->stream = new z_stream_s{};
        file->input = static_cast<unsigned char*>(HVL_MALLOC(kInputSize));
        // The stream is deleted and cleared before cleanup, so inflateEnd never runs on an
        // inflater that failed to start.
        if (inflateInit(file->stream) != Z_OK) {
            delete file->stream;
            file->stream = nullptr;
            CloseHandleResources(file);
            return nullptr;
        }
    }
    // The handle joins its archive's list, which hvl_dbase_close empties.
    file->next = dbase->handles;
    dbase->handles = file;
    return file;
}

int hvl_dbase_fclose(hvl_dbase_file* file)
{
    // Returns -1 for a handle that is not on its archive's list, such as one already closed.
    if (!file || !file->dbase)
        return -1;
    hvl_dbase_file** link = &file->dbase->handles;
    while (*link && *link != file)
        link = &(*link)->next;
    if (!*link)
        return -1;
    *link = file->next;
    CloseHandleResources(file);
    return 0;
}

// Returns whole items delivered. A request larger than what is left is cut down and sets end of
// file: with size 4, count 10 and 30 bytes left, 30 bytes are read and the call returns 7.
size_t hvl_dbase_fread(void* buffer, size_t size, size_t count, hvl_dbase_file* file)
{
    if (!file || !buffer || size == 0 || count == 0)
        return 0;
    if (file->flags & kHvlFileError)
        return 0;
    // A folder has no content, whatever size its record claims.
    if (file->entry->flags & kHvlEntryFolder) {
        file->flags |= kHvlFileEof;
        return 0;
    }
    unsigned char* out = static_cast<unsigned char*>(buffer);
    // A product that would overflow saturates, and the check below then cuts it to what is left.
    uint64_t wanted = count > UINT64_MAX / size ? UINT64_MAX : uint64_t(size) * count;
    const int64_t left = int64_t(file->entry->size) - file->position;
    if (int64_t(wanted) < 0 || int64_t(wanted) > left) {
        wanted = left > 0 ? uint64_t(left) : 0;
        file->flags |= kHvlFileEof;
    }
    size_t delivered = 0;
    // A pushed-back character is delivered first and counts toward the request.
    if (wanted > 0 && (file->flags & kHvlFilePushed)) {
        out[delivered++] = static_cast<unsigned char>(file->pushed);
        file->flags &= ~kHvlFilePushed;
        ++file->position;
        --wanted;
    }
    if (wanted > 0) {
        // A failed read returns 0, even when a pushed-back byte was already copied, and leaves the
        // error flag set.
        if (!RawRead(file, out + delivered, size_t(wanted)))
            return 0;
        delivered += size_t(wanted);
    }
    return delivered / size;
}

int hvl_dbase_fgetc(hvl_dbase_file* file)
{
    if (!file)
        return -1;
    // A pushed-back character is returned without text-mode folding.
    if (file->flags & kHvlFilePushed) {
        file->flags &= ~kHvlFilePushed;
        ++file->position;
        return file->pushed;
    }
    if (file->position >= int64_t(file->entry->size) || (file->entry->flags & kHvlEntryFolder))
        file->flags |= kHvlFileEof;
    if (file->flags & (kHvlFileEof | kHvlFileError))
        return -1;
    unsigned char c = 0;
    if (!RawRead(file, &c, 1))
        return -1;
    // In text mode a CR followed by LF gives a single '\n'; a CR before any other byte is returned
    // as is and that byte is pushed back; a CR that is the last byte is not looked past.
    if (c == '\r' && (file->flags & kHvlFileText) && file->position < int64_t(file->entry->size)) {
        unsigned char next = 0;
        if (!RawRead(file, &next, 1))
            return -1;
        if (next == '\n')
            return '\n';
        hvl_dbase_ungetc(next, file);
    }
    return c;
}

char* hvl_dbase_fgets(char* buffer, int size, hvl_dbase_file* file)
{
    if (!buffer || size <= 0 || !file)
        return nullptr;
    int stored = 0;
    int c = 0;
    // Stops after a '\n', after size - 1 characters, or at end of file or error, and always
    // terminates the buffer; null comes back only when nothing was read.
    while (stored < size - 1) {
        c = hvl_dbase_fgetc(file);
        if (c == -1)
            break;
        buffer[stored++] = char(c);
        if (c == '\n')
            break;
    }
    buffer[stored] = '\0';
    return stored == 0 && c == -1 ? nullptr : buffer;
}

int hvl_dbase_ungetc(int c, hvl_dbase_file* file)
{
    // Only one character can be pushed back; a second push, or a push while the error flag is set,
    // is refused.
    if (!file || c == -1 || (file->flags & (kHvlFilePushed | kHvlFileError)))
        return -1;
    file->pushed = c & 0xFF;
    file->flags |= kHvlFilePushed;
    file->flags &= ~kHvlFileEof;
    // The position steps back by one, so fread and fgetc return the byte as part of the content.
    --file->position;
    return file->pushed;
}

int hvl_dbase_fseek(hvl_dbase_file* file, long offset, int origin)
{
    if (!file || (file->flags & kHvlFileError))
        return -1;
    // In text mode only an offset of 0 is allowed from the current position or the end.
    if ((file->flags & kHvlFileText) && (origin == SEEK_CUR || origin == SEEK_END) && offset != 0)
        return -1;
    int64_t target = 0;
    switch (origin) {
    case SEEK_SET: target = offset; break;
    case SEEK_CUR: target = file->position + offset; break;
    case SEEK_END: target = int64_t(file->entry->size) + offset; break;
    default: return -1;
    }
    // The target must lie in [0, size); seeking to exactly the size also fails and sets the error
    // flag.
    if (target < 0 || target >= int64_t(file->entry->size)) {
        file->flags |= kHvlFileError;
        return -1;
    }
    hvl_dbase_entry* entry = file->entry;
    if (entry->flags & kHvlEntryCompressed) {
        // The stream stands one byte further on while a character is pushed back.
        const int64_t streamAt = file->position + ((file->flags & kHvlFilePushed) ? 1 : 0);
        // A compressed entry cannot go back: it restarts from its first byte and inflates forward.
        // From position 10 to target 5 it restarts, then reads and discards 5 bytes.
        if (target < streamAt) {
            if (!RestartStream(file)) {
                file->flags |= kHvlFileError;
                return -1;
            }
        } else {
            // Going forward continues from the stream's own position, which drops the pushed-back
            // character.
            file->position = streamAt;
        }
        file->flags &= ~kHvlFilePushed;
        if (file->position < target) {
            std::unique_ptr<unsigned char[]> scratch(new unsigned char[kInputSize]);
            while (file->position < target) {
                const size_t step = size_t(std::min<int64_t>(target - file->position, kInputSize));
                if (!RawRead(file, scratch.get(), step))
                    return -1;
            }
        }
    } else {
        if (fseeko(file->file, int64_t(entry->offset) + target, SEEK_SET) != 0) {
            file->flags |= kHvlFileError;
            return -1;
        }
        file->position = target;
    }
    // A successful seek clears end of file and any pushed-back character.
    ResetEof(file);
    return 0;
}

long hvl_dbase_ftell(hvl_dbase_file* file) { return file ? long(file->position) : -1L; }

void hvl_dbase_rewind(hvl_dbase_file* file)
{
    if (!file)
        return;
    // Clears every state flag before restarting, so a rewind recovers a handle that was in error
    // unless the restart fails.
    file->flags &= ~(kHvlFileError | kHvlFileEof | kHvlFilePushed);
    if (!RestartStream(file))
        file->flags |= kHvlFileError;
}

void hvl_dbase_clearerr(hvl_dbase_file* file)
{
    // Leaves a pushed-back character in place.
    if (file)
        file->flags &= ~(kHvlFileError | kHvlFileEof);
}

int hvl_dbase_feof(hvl_dbase_file* file) { return file && (file->flags & kHvlFileEof) ? 1 : 0; }

int hvl_dbase_ferror(hvl_dbase_file* file) { return file && (file->flags & kHvlFileError) ? 1 : 0; }

// The archive is read-only: every write-side call fails, and fwrite delivers nothing.
int hvl_dbase_fputc(int, hvl_dbase_file*) { return -1; }

int hvl_dbase_fputs(const char*, hvl_dbase_file*) { return -1; }

int hvl_dbase_fprintf(hvl_dbase_file*, const char*, ...) { return -1; }

size_t hvl_dbase_fwrite(const void*, size_t, size_t, hvl_dbase_file*) { return 0; }

int hvl_dbase_setvbuf(hvl_dbase_file*, char*, int, size_t) { return -1; }

int hvl_dbase_fflush(hvl_dbase_file*) { return -1; }
