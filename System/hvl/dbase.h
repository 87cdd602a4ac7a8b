#pragma once

#include "System/system_export.h"
#include <cstdint>
#include <cstdio>
#include <string>

// Packed .dat archives: many files in one, each stored as it is or as one zlib stream,
// with the directory at the end so an archive may be appended to another file.

struct z_stream_s;

enum : uint32_t {
    kHvlEntryStored = 0x1,
    kHvlEntryCompressed = 0x2,
    kHvlEntryOverrideUnknown = 0x100,
    kHvlEntryOverridden = 0x200,
    kHvlEntryFolder = 0x400,
    kHvlEntryHidden = 0x800,
};

struct VALTOR_SYSTEM_EXPORT hvl_dbase_entry
{
    std::string name; // '/' between folders
    uint32_t flags = 0;
    uint32_t size = 0; // content size
    uint32_t packed = 0; // bytes occupied in the data block
    uint64_t offset = 0; // absolute offset in the file
    int depth = 0;
};

struct hvl_dbase_file;

struct VALTOR_SYSTEM_EXPORT hvl_dbase
{
    std::string path;
    uint32_t count = 0;
    hvl_dbase_entry* entries = nullptr;
    hvl_dbase_file* handles = nullptr;
    hvl_dbase* next = nullptr;
    unsigned char guid[16] = {};
};

// An open entry; stdio-like operations below.
struct VALTOR_SYSTEM_EXPORT hvl_dbase_file
{
    hvl_dbase* dbase = nullptr;
    hvl_dbase_entry* entry = nullptr;
    FILE* file = nullptr;
    int64_t position = 0;
    uint32_t flags = 0; // kHvlFilePushed, kHvlFileEof, kHvlFileError, kHvlFileText
    int pushed = 0;
    uint32_t consumed = 0;
    z_stream_s* stream = nullptr;
    unsigned char* input = nullptr;
    hvl_dbase_file* next = nullptr;
};

enum : uint32_t {
    kHvlFilePushed = 0x1,
    kHvlFileEof = 0x2,
    kHvlFileError = 0x4,
    kHvlFileText = 0x8,
};

struct VALTOR_SYSTEM_EXPORT hvl_dbase_find_s
{
    std::string pattern;
    uint32_t position = 0;
    std::string name;
    uint32_t size = 0;
    bool folder = false;
};

// Pattern language shared by entry searches, ignore lists and the builder.
VALTOR_SYSTEM_EXPORT bool hvl_pattern_valid(const char* pattern);
VALTOR_SYSTEM_EXPORT bool hvl_pattern_match(const char* pattern, const char* name);
VALTOR_SYSTEM_EXPORT int hvl_name_depth(const char* name);
// False for names that would leave a target folder: "..", a leading separator, a drive.
VALTOR_SYSTEM_EXPORT bool hvl_safe_relative_name(const std::string& name);

VALTOR_SYSTEM_EXPORT hvl_dbase* hvl_dbase_open(const char* path);
VALTOR_SYSTEM_EXPORT bool hvl_dbase_close(hvl_dbase* dbase);
VALTOR_SYSTEM_EXPORT hvl_dbase* hvl_dbase_list();
VALTOR_SYSTEM_EXPORT hvl_dbase_entry* hvl_dbase_find(hvl_dbase* dbase, const char* name);
VALTOR_SYSTEM_EXPORT bool hvl_dbase_findfirst(hvl_dbase* dbase, const char* pattern, hvl_dbase_find_s* search);
VALTOR_SYSTEM_EXPORT bool hvl_dbase_findnext(hvl_dbase* dbase, hvl_dbase_find_s* search);
VALTOR_SYSTEM_EXPORT void hvl_dbase_findclose(hvl_dbase_find_s* search);

// The bytes an entry's content has: its declared size, 0 for a folder.
VALTOR_SYSTEM_EXPORT uint32_t hvl_dbase_content_size(const hvl_dbase_entry* entry);
// False for an entry that cannot give the content its record declares: neither stored nor
// compressed (folders excepted), or compressed into too few bytes for its size.
VALTOR_SYSTEM_EXPORT bool hvl_dbase_readable(const hvl_dbase_entry* entry);
// Null for write modes and for entries that are not readable.
VALTOR_SYSTEM_EXPORT hvl_dbase_file* hvl_dbase_fopen(hvl_dbase* dbase, hvl_dbase_entry* entry, const char* mode);
VALTOR_SYSTEM_EXPORT int hvl_dbase_fclose(hvl_dbase_file* file);
VALTOR_SYSTEM_EXPORT int hvl_dbase_fgetc(hvl_dbase_file* file);
VALTOR_SYSTEM_EXPORT char* hvl_dbase_fgets(char* buffer, int size, hvl_dbase_file* file);
VALTOR_SYSTEM_EXPORT int hvl_dbase_ungetc(int c, hvl_dbase_file* file);
VALTOR_SYSTEM_EXPORT size_t hvl_dbase_fread(void* buffer, size_t size, size_t count, hvl_dbase_file* file);
VALTOR_SYSTEM_EXPORT int hvl_dbase_fseek(hvl_dbase_file* file, long offset, int origin);
VALTOR_SYSTEM_EXPORT long hvl_dbase_ftell(hvl_dbase_file* file);
VALTOR_SYSTEM_EXPORT void hvl_dbase_rewind(hvl_dbase_file* file);
VALTOR_SYSTEM_EXPORT void hvl_dbase_clearerr(hvl_dbase_file* file);
VALTOR_SYSTEM_EXPORT int hvl_dbase_feof(hvl_dbase_file* file);
VALTOR_SYSTEM_EXPORT int hvl_dbase_ferror(hvl_dbase_file* file);
// Archives are read-only: every writing operation fails.
VALTOR_SYSTEM_EXPORT int hvl_dbase_fputc(int c, hvl_dbase_file* file);
VALTOR_SYSTEM_EXPORT int hvl_dbase_fputs(const char* text, hvl_dbase_file* file);
VALTOR_SYSTEM_EXPORT int hvl_dbase_fprintf(hvl_dbase_file* file, const char* format, ...);
VALTOR_SYSTEM_EXPORT size_t hvl_dbase_fwrite(const void* buffer, size_t size, size_t count, hvl_dbase_file* file);
VALTOR_SYSTEM_EXPORT int hvl_dbase_setvbuf(hvl_dbase_file* file, char* buffer, int mode, size_t size);
VALTOR_SYSTEM_EXPORT int hvl_dbase_fflush(hvl_dbase_file* file);

// Builder and extractor, with command-line style arguments (the first one is skipped).
using hvl_message_fn = void (*)(const char* text);
VALTOR_SYSTEM_EXPORT void hvl_dbase_set_channels(hvl_message_fn error, hvl_message_fn message);
VALTOR_SYSTEM_EXPORT int hvl_dbase_build(int argc, const char* const* argv);
VALTOR_SYSTEM_EXPORT int hvl_dbase_extract(int argc, const char* const* argv);
