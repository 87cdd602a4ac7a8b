#pragma once

#include "System/system_export.h"
#include <cstddef>
#include <cstdint>

// Tracked allocator of the hvl layer: every block remembers who asked for it and is
// guarded at both ends; an overwrite, an unknown pointer or exhausted memory stops
// the process with a message to the report function.

using hvl_report_fn = void (*)(const char* text);

struct VALTOR_SYSTEM_EXPORT hvl_memory_stats
{
    size_t blocks = 0;
    size_t peakBlocks = 0;
    size_t bytes = 0;
    size_t peakBytes = 0;
    size_t overhead = 0;
    size_t peakOverhead = 0;
};

// Overhead the statistics count per block: 28 bytes, the header and both guards of the
// stored 32-bit layout (the block itself may take more here).
VALTOR_SYSTEM_EXPORT size_t hvl_block_overhead();

VALTOR_SYSTEM_EXPORT void* hvl_malloc(size_t size, const char* file, int line);
VALTOR_SYSTEM_EXPORT void* hvl_calloc(size_t count, size_t size, const char* file, int line);
VALTOR_SYSTEM_EXPORT void* hvl_realloc(void* pointer, size_t size, const char* file, int line);
VALTOR_SYSTEM_EXPORT void hvl_free(void* pointer, const char* file, int line);
VALTOR_SYSTEM_EXPORT char* hvl_strdup(const char* text, const char* file, int line);

VALTOR_SYSTEM_EXPORT void hvl_check_all_blocks(const char* file, int line);
// Flag 1 adds the overhead lines, flag 2 one line per block.
VALTOR_SYSTEM_EXPORT void hvl_memory_report(unsigned flags);
VALTOR_SYSTEM_EXPORT void hvl_set_report_function(hvl_report_fn function);
VALTOR_SYSTEM_EXPORT hvl_memory_stats hvl_memory_statistics();
VALTOR_SYSTEM_EXPORT void hvl_memory_status(uint64_t* totalPhysical, uint64_t* availablePhysical);

// Start-up table entry 0.
VALTOR_SYSTEM_EXPORT int hvl_memory_start(int index);
VALTOR_SYSTEM_EXPORT void hvl_memory_shutdown(int index);

#define HVL_MALLOC(size) hvl_malloc((size), __FILE__, __LINE__)
#define HVL_CALLOC(count, size) hvl_calloc((count), (size), __FILE__, __LINE__)
#define HVL_REALLOC(pointer, size) hvl_realloc((pointer), (size), __FILE__, __LINE__)
#define HVL_FREE(pointer) hvl_free((pointer), __FILE__, __LINE__)
#define HVL_STRDUP(text) hvl_strdup((text), __FILE__, __LINE__)
