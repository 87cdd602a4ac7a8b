#pragma once

#include "System/system_export.h"
#include <cstdarg>
#include <cstdint>
#include <cstdio>

// Search-path file system of the hvl layer: folders on disk and mounted packed archives,
// searched from the head of one list. A rooted name (starting with "." or a separator,
// or with a drive letter) goes straight to disk; a relative name goes through the list.

struct VALTOR_SYSTEM_EXPORT hvl_finfo_s
{
    char name[260];
    uint32_t attributes;
    uint32_t size;
};

// Starts empty, so a list declared without initialiser can be filled safely.
struct VALTOR_SYSTEM_EXPORT hvl_flist_s
{
    uint32_t count = 0;
    hvl_finfo_s* entries = nullptr;
};

enum : uint32_t {
    kHvlAttrReadOnly = 0x02,
    kHvlAttrHidden = 0x04,
    kHvlAttrSystem = 0x10,
    kHvlAttrFolder = 0x20,
    kHvlAttrArchiveBit = 0x40,
    kHvlAttrPacked = 0x80,
    kHvlAttrLink = 0x400, // a symbolic link on disk; never followed by folder walks
};

struct hvl_file;

// Start-up table: allocator lock, debug output, default search path.
VALTOR_SYSTEM_EXPORT int hvl_startup();
// The folders whose "hvl.dat" the start-up mounts, each in front of the ones before it; the
// program's own file when none holds one. Only absolute folders are kept; set before start-up.
VALTOR_SYSTEM_EXPORT void hvl_set_pack_folders(const char* const* folders, int count);
VALTOR_SYSTEM_EXPORT void hvl_shutdown();
VALTOR_SYSTEM_EXPORT bool hvl_is_started();

VALTOR_SYSTEM_EXPORT bool hvl_add_path(const char* path);
VALTOR_SYSTEM_EXPORT bool hvl_remove_path(const char* path);
VALTOR_SYSTEM_EXPORT void hvl_remove_all_paths();
VALTOR_SYSTEM_EXPORT bool hvl_archive_guid(const char* path, unsigned char guid[16]);
// The search list from the head, for inspection: kind 1 archive, 2 folder.
VALTOR_SYSTEM_EXPORT int hvl_path_count();
VALTOR_SYSTEM_EXPORT const char* hvl_path_at(int index, int* kind);

VALTOR_SYSTEM_EXPORT hvl_file* hvl_fopen(const char* name, const char* mode);
VALTOR_SYSTEM_EXPORT hvl_file* hvl_freopen(const char* name, const char* mode, hvl_file* file);
VALTOR_SYSTEM_EXPORT int hvl_fclose(hvl_file* file);
// A file written in place of name: the bytes go to a new file beside the disk file a write
// of name would open, and replace it only at hvl_fcommit, so a failed write keeps the old
// file as it was. hvl_fclose on such a handle drops the new file.
VALTOR_SYSTEM_EXPORT hvl_file* hvl_fopen_replacing(const char* name);
// Completes a file of hvl_fopen_replacing: 0 on success, -1 (errno set, old file kept) on
// failure; the handle is freed either way. On other handles it is hvl_fclose.
VALTOR_SYSTEM_EXPORT int hvl_fcommit(hvl_file* file);
VALTOR_SYSTEM_EXPORT hvl_file* hvl_tmpfile();
VALTOR_SYSTEM_EXPORT bool hvl_is_packed(const hvl_file* file);

VALTOR_SYSTEM_EXPORT size_t hvl_fread(void* buffer, size_t size, size_t count, hvl_file* file);
VALTOR_SYSTEM_EXPORT size_t hvl_fwrite(const void* buffer, size_t size, size_t count, hvl_file* file);
VALTOR_SYSTEM_EXPORT int hvl_fgetc(hvl_file* file);
VALTOR_SYSTEM_EXPORT int hvl_fputc(int c, hvl_file* file);
VALTOR_SYSTEM_EXPORT char* hvl_fgets(char* buffer, int size, hvl_file* file);
VALTOR_SYSTEM_EXPORT int hvl_fputs(const char* text, hvl_file* file);
VALTOR_SYSTEM_EXPORT int hvl_fprintf(hvl_file* file, const char* format, ...) __attribute__((format(printf, 2, 3)));
VALTOR_SYSTEM_EXPORT int hvl_ungetc(int c, hvl_file* file);
VALTOR_SYSTEM_EXPORT int hvl_fseek(hvl_file* file, long offset, int origin);
VALTOR_SYSTEM_EXPORT long hvl_ftell(hvl_file* file);
VALTOR_SYSTEM_EXPORT int hvl_fgetpos(hvl_file* file, int64_t* position);
VALTOR_SYSTEM_EXPORT int hvl_fsetpos(hvl_file* file, const int64_t* position);
VALTOR_SYSTEM_EXPORT void hvl_rewind(hvl_file* file);
VALTOR_SYSTEM_EXPORT void hvl_clearerr(hvl_file* file);
VALTOR_SYSTEM_EXPORT int hvl_feof(hvl_file* file);
VALTOR_SYSTEM_EXPORT int hvl_ferror(hvl_file* file);
VALTOR_SYSTEM_EXPORT int hvl_fflush(hvl_file* file); // null flushes every open disk file
VALTOR_SYSTEM_EXPORT int hvl_setvbuf(hvl_file* file, char* buffer, int mode, size_t size);
VALTOR_SYSTEM_EXPORT long hvl_fsize(hvl_file* file);

VALTOR_SYSTEM_EXPORT void hvl_create_list(hvl_flist_s* list, const char* pattern);
VALTOR_SYSTEM_EXPORT void hvl_destroy_list(hvl_flist_s* list);

VALTOR_SYSTEM_EXPORT bool hvl_file_exists(const char* name, hvl_finfo_s* info);
VALTOR_SYSTEM_EXPORT int hvl_remove(const char* name);
VALTOR_SYSTEM_EXPORT int hvl_rename(const char* oldName, const char* newName);

VALTOR_SYSTEM_EXPORT int hvl_mkdir(const char* path);
VALTOR_SYSTEM_EXPORT int hvl_rmdir(const char* path);
VALTOR_SYSTEM_EXPORT int hvl_rmdir_if_empty(const char* path);
VALTOR_SYSTEM_EXPORT bool hvl_dir_exists(const char* path);
VALTOR_SYSTEM_EXPORT bool hvl_dir_is_empty(const char* path);
VALTOR_SYSTEM_EXPORT bool hvl_empty_dir(const char* path);
VALTOR_SYSTEM_EXPORT bool hvl_copy_dir(const char* destination, const char* source);
VALTOR_SYSTEM_EXPORT bool hvl_copy_file(const char* destination, const char* source);

VALTOR_SYSTEM_EXPORT bool hvl_write_stamp(const char* name, const void* data, size_t length);
VALTOR_SYSTEM_EXPORT bool hvl_check_stamp(const char* name, const void* data, size_t length);
VALTOR_SYSTEM_EXPORT bool hvl_remove_stamps(const char* pattern, const void* data, size_t length);
VALTOR_SYSTEM_EXPORT bool hvl_any_match(const char* pattern);

// A folder tree in two files: name.hfai (index) and name.hfaf (data).
VALTOR_SYSTEM_EXPORT bool hvl_pack_folder(const char* name, const char* folder);
VALTOR_SYSTEM_EXPORT bool hvl_unpack(const char* name, const char* destination);
