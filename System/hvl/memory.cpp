/*
 * Tracked allocation over malloc. Each call makes one malloc'd area that holds a Block header, a
 * front guard, the caller's bytes and a rear guard. Blocks sit on a singly linked list, newest
 * first, and gLock guards the list. Free and realloc find a block by walking that list for the
 * caller's pointer and check both guards first. An unknown pointer, a damaged guard or a failed
 * malloc ends the process through Fail. The statistics count blocks, caller bytes and a fixed
 * counted overhead per block, with their peaks, and the report function receives both the failure
 * messages and the report lines.
 */
#include "System/hvl/memory.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/sysinfo.h>

namespace {

constexpr unsigned char kFrontGuard = 0xAA;
constexpr unsigned char kRearGuard = 0xBB;
constexpr size_t kGuardSize = 4;

// Lies at the start of each malloc'd area; user points kHeaderSpace bytes past it, with the front
// guard just below.
struct Block
{
    void* user;
    size_t size;
    const char* file;
    int line;
    Block* next;
};

// The header is padded so the user's bytes keep malloc's alignment.
constexpr size_t kAlign = alignof(std::max_align_t);
// The header and front guard are rounded up to kAlign. With a 40-byte Block and an alignment of
// 16, (40 + 4 + 15) / 16 * 16 = 48, and the front guard takes bytes 44 to 47.
constexpr size_t kHeaderSpace = (sizeof(Block) + kGuardSize + kAlign - 1) / kAlign * kAlign;
// Everything a block takes beyond the caller's size: the padded header and the rear guard.
constexpr size_t kOverhead = kHeaderSpace + kGuardSize;
// What the statistics count per block: the header and guards of the stored layout (five
// 32-bit fields and two guards), as the report has always given it. The block itself takes
// kOverhead here, its 64-bit header padded to keep malloc's alignment.
constexpr size_t kCountedOverhead = 28;

// Held around every read or change of gBlocks, gStats and gReport.
std::mutex gLock;
Block* gBlocks = nullptr;
hvl_memory_stats gStats;
hvl_report_fn gReport = nullptr;
char gMemoryMessage[1024];

unsigned char* UserBytes(Block* block) { return reinterpret_cast<unsigned char*>(block) + kHeaderSpace; }

[[noreturn]] void Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Callers hold gLock while this runs, so the report function must not call back into this
// allocator. A message longer than the buffer is cut short.
void Fail(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(gMemoryMessage, sizeof(gMemoryMessage), format, arguments);
    va_end(arguments);
    if (gReport)
        gReport(gMemoryMessage);
    std::fflush(nullptr);
    // The heap may be damaged: leave without running destructors.
    std::_Exit(1);
}

const char* Text(const char* file) { return file ? file : "<unknown>"; }

// The front guard lies right before the caller's bytes and the rear guard right after them, so the
// rear guard need not be aligned.
void WriteGuards(Block* block)
{
    unsigned char* user = UserBytes(block);
    std::memset(user - kGuardSize, kFrontGuard, kGuardSize);
    std::memset(user + block->size, kRearGuard, kGuardSize);
}

// Stops the process at the first damaged byte, naming where the block was allocated and where the
// check ran.
void CheckGuards(Block* block, const char* file, int line)
{
    const unsigned char* user = UserBytes(block);
    for (size_t i = 0; i < kGuardSize; ++i) {
        if (user[-static_cast<ptrdiff_t>(kGuardSize) + static_cast<ptrdiff_t>(i)] != kFrontGuard)
            Fail("HVL Memory: Error - overwrite detected in starting guard byte %d for block allocated in %s, "
                 "line %d.  Error detected in %s, line %d.",
                 int(i), Text(block->file), block->line, Text(file), line);
    }
    for (size_t i = 0; i < kGuardSize; ++i) {
        if (user[block->size + i] != kRearGuard)
            Fail("HVL Memory: Error - overwrite detected in ending guard byte %d for block allocated in %s, "
                 "line %d.  Error detected in %s, line %d.",
                 int(i), Text(block->file), block->line, Text(file), line);
    }
}

// Peaks only ever rise; every change that can raise a count is followed by a call.
void RaisePeaks()
{
    if (gStats.blocks > gStats.peakBlocks)
        gStats.peakBlocks = gStats.blocks;
    if (gStats.bytes > gStats.peakBytes)
        gStats.peakBytes = gStats.bytes;
    if (gStats.overhead > gStats.peakOverhead)
        gStats.peakOverhead = gStats.overhead;
}

// Unlinks the block of a user pointer; null when it is not on the list.
Block* Unlink(void* user)
{
    // Walking with a pointer to the link unlinks the head and inner blocks in the same way. The
    // cost grows with the number of live blocks.
    for (Block** link = &gBlocks; *link; link = &(*link)->next) {
        if ((*link)->user == user) {
            Block* block = *link;
            *link = block->next;
            return block;
        }
    }
    return nullptr;
}

} // namespace

// Returns the fixed counted figure, not kOverhead.
size_t hvl_block_overhead() { return kCountedOverhead; }

// Fills in a fresh block, puts it at the head of the list and writes its guards.
static void Track(Block* block, size_t size, const char* file, int line)
{
    // The caller holds gLock; user is worked out again because realloc may have moved the block.
    block->user = UserBytes(block);
    block->size = size;
    block->file = file;
    block->line = line;
    block->next = gBlocks;
    gBlocks = block;
    WriteGuards(block);
}

void* hvl_malloc(size_t size, const char* file, int line)
{
    std::lock_guard<std::mutex> guard(gLock);
    // A size within kOverhead of SIZE_MAX would wrap, so it fails like an exhausted heap. No null
    // is ever returned, and size 0 gives a block whose two guards touch.
    Block* block = size <= SIZE_MAX - kOverhead ? static_cast<Block*>(std::malloc(size + kOverhead)) : nullptr;
    if (!block)
        Fail("HVL Memory: Error - unable to allocate block of %zu bytes in %s, line %d.", size, Text(file), line);
    Track(block, size, file, line);
    ++gStats.blocks;
    gStats.bytes += size;
    gStats.overhead += kCountedOverhead;
    RaisePeaks();
    return block->user;
}

void* hvl_calloc(size_t count, size_t size, const char* file, int line)
{
    // Example: count 2^63 with size 4 overflows and stops the process, which reports SIZE_MAX as
    // the size. The lock is released before hvl_malloc takes it again.
    if (size != 0 && count > SIZE_MAX / size) {
        std::lock_guard<std::mutex> guard(gLock);
        Fail("HVL Memory: Error - unable to allocate block of %zu bytes in %s, line %d.", SIZE_MAX, Text(file), line);
    }
    void* user = hvl_malloc(count * size, file, line);
    std::memset(user, 0, count * size);
    return user;
}

void* hvl_realloc(void* pointer, size_t size, const char* file, int line)
{
    if (!pointer)
        return hvl_malloc(size, file, line);
    std::lock_guard<std::mutex> guard(gLock);
    // The block leaves the list before realloc can move it. It rejoins at the head with the new
    // size and this call's file and line, so later reports name the realloc. The block and
    // overhead counts stay as they were.
    Block* block = Unlink(pointer);
    if (!block)
        Fail("HVL Memory: Error - unable to locate block to reallocate in %s, line %d.", Text(file), line);
    CheckGuards(block, file, line);
    const size_t oldSize = block->size;
    Block* resized = size <= SIZE_MAX - kOverhead ? static_cast<Block*>(std::realloc(block, size + kOverhead)) : nullptr;
    if (!resized)
        Fail("HVL Memory: Error - unable to reallocate block of %zu bytes in %s, line %d.", size, Text(file), line);
    Track(resized, size, file, line);
    gStats.bytes = gStats.bytes - oldSize + size;
    RaisePeaks();
    return resized->user;
}

void hvl_free(void* pointer, const char* file, int line)
{
    std::lock_guard<std::mutex> guard(gLock);
    // Unlike free, a null pointer is an error and stops the process.
    Block* block = pointer ? Unlink(pointer) : nullptr;
    if (!block)
        Fail("HVL Memory: Error - unable to locate block to free in %s, line %d.", Text(file), line);
    CheckGuards(block, file, line);
    --gStats.blocks;
    gStats.bytes -= block->size;
    gStats.overhead -= kCountedOverhead;
    std::free(block);
}

char* hvl_strdup(const char* text, const char* file, int line)
{
    // A null text gives a one-byte empty string.
    if (!text)
        text = "";
    const size_t length = std::strlen(text) + 1;
    char* copy = static_cast<char*>(hvl_malloc(length, file, line));
    std::memcpy(copy, text, length);
    return copy;
}

void hvl_check_all_blocks(const char* file, int line)
{
    std::lock_guard<std::mutex> guard(gLock);
    // Checks newest first and stops the process at the first damaged block.
    for (Block* block = gBlocks; block; block = block->next)
        CheckGuards(block, file, line);
}

void hvl_memory_report(unsigned flags)
{
    std::lock_guard<std::mutex> guard(gLock);
    // Without a report function nothing is formatted; each line that is sent is cut at 511
    // characters.
    if (!gReport)
        return;
    char line[512];
    gReport("\n--- Dynamic memory usage: ---");
    if (flags & 1) {
        std::snprintf(line, sizeof(line), "Peak memory management overhead: %zu bytes.", gStats.peakOverhead);
        gReport(line);
        std::snprintf(line, sizeof(line), "Current memory management overhead: %zu bytes.", gStats.overhead);
        gReport(line);
    }
    std::snprintf(line, sizeof(line), "Peak program memory usage: %zu blocks, %zu bytes.", gStats.peakBlocks, gStats.peakBytes);
    gReport(line);
    std::snprintf(line, sizeof(line), "Current program memory usage: %zu blocks totaling %zu bytes.", gStats.blocks,
                  gStats.bytes);
    gReport(line);
    if (flags & 2) {
        for (Block* block = gBlocks; block; block = block->next) {
            std::snprintf(line, sizeof(line), "    %s, line %d:  %zu bytes at 0x%08" PRIxPTR ".", Text(block->file), block->line,
                          block->size, reinterpret_cast<uintptr_t>(block->user));
            gReport(line);
        }
    }
}

void hvl_set_report_function(hvl_report_fn function)
{
    std::lock_guard<std::mutex> guard(gLock);
    gReport = function;
}

hvl_memory_stats hvl_memory_statistics()
{
    std::lock_guard<std::mutex> guard(gLock);
    return gStats;
}

void hvl_memory_status(uint64_t* totalPhysical, uint64_t* availablePhysical)
{
    // Reads no shared state, so it takes no lock. Each output is 0 when sysinfo fails, and either
    // pointer may be null.
    struct sysinfo info
    {
    };
    const bool known = sysinfo(&info) == 0;
    if (totalPhysical)
        *totalPhysical = known ? uint64_t(info.totalram) * info.mem_unit : 0;
    if (availablePhysical)
        *availablePhysical = known ? uint64_t(info.freeram) * info.mem_unit : 0;
}

// The lock is a std::mutex that lives as long as the library: nothing to create.
int hvl_memory_start(int) { return 0; }

// Blocks still live stay allocated.
void hvl_memory_shutdown(int) {}
