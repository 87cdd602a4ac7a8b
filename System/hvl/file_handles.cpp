// Handles: opening through the search list, reading, writing, seeking and closing.
#include "System/hvl/file_internal.h"

#include "System/hvl/memory.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

using namespace hvl_files;

namespace hvl_files {

// Clears the entry and the packed bit of every open handle whose pack entry belongs to dbase.
// Afterwards IsPacked and IsDisk are both false for such a handle, so reads give 0 and most other
// calls give -1 rather than reaching the archive. It reads file->entry->dbase, so it has to run
// while those entries are still valid.
void DetachHandles(hvl_dbase* dbase)
{
    for (hvl_file* file : gOpenFiles) {
        if ((file->kind & kKindPacked) && file->entry && file->entry->dbase == dbase) {
            file->entry = nullptr;
            file->kind &= ~kKindPacked;
        }
    }
}

// Both the flag and a live entry are required, so a handle detached above counts as neither packed
// nor disk.
bool IsPacked(hvl_file* file) { return file && (file->kind & kKindPacked) && file->entry; }

bool IsDisk(hvl_file* file) { return file && (file->kind & kKindDisk) && file->disk; }

// Copies through one heap buffer in steps of at most kBlock bytes. For example, size 70000 goes as
// 32768, 32768 and 4464.
bool CopyBytes(hvl_file* from, hvl_file* to, uint64_t size)
{
    constexpr size_t kBlock = 32768;
    char* buffer = static_cast<char*>(HVL_MALLOC(kBlock));
    bool ok = true;
    while (ok && size > 0) {
        const size_t step = size_t(std::min<uint64_t>(size, kBlock));
        // Each step must move exactly step bytes both ways, so a source that ends early makes the
        // whole copy false and stops the loop.
        ok = hvl_fread(buffer, 1, step, from) == step && hvl_fwrite(buffer, 1, step, to) == step;
        size -= step;
    }
    HVL_FREE(buffer);
    return ok;
}

} // namespace hvl_files

namespace {

// A folder opens as a stream here; it is not a file.
FILE* RefuseFolder(FILE* file)
{
    // A folder can open as a read stream, so fstat on its descriptor catches it; the stream is
    // closed and EISDIR set, and callers see an ordinary failed open. A null stream passes through
    // unchanged.
    struct stat info;
    if (file && fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(file);
        errno = EISDIR;
        return nullptr;
    }
    return file;
}

FILE* OpenDisk(const std::string& path, const char* mode)
{
    FILE* file = std::fopen(path.c_str(), mode);
    // Only a missing name gets the case-blind retry; success and every other error return at once.
    if (file || errno != ENOENT)
        return RefuseFolder(file);
    // Names are found without regard to case: a new file goes into the matching folder.
    const std::string resolved = IsWriteMode(mode) ? Join(ResolveCase(FolderPart(path)), NamePart(path)) : ResolveCase(path);
    // If resolution changed nothing, a second fopen would fail the same way. A write with no
    // folder part has nothing left to resolve.
    if (resolved == path || (FolderPart(path).empty() && IsWriteMode(mode)))
        return nullptr;
    return RefuseFolder(std::fopen(resolved.c_str(), mode));
}

// Whether a write could open path: an existing file that is writable, or a new one in a
// folder that is.
bool CanWrite(const std::string& path)
{
    struct stat info;
    // An existing path must not be a folder and must be writable by this process.
    if (stat(path.c_str(), &info) == 0)
        return !S_ISDIR(info.st_mode) && access(path.c_str(), W_OK) == 0;
    const std::string folder = FolderPart(path);
    const std::string parent = folder.empty() ? std::string(".") : folder;
    // A new file needs write and search permission on its folder; an empty folder part means the
    // current directory.
    return stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && access(parent.c_str(), W_OK | X_OK) == 0;
}

// A path on disk as a write finds it: an existing file without regard to case, a new one
// in its folder found without regard to case.
std::string DiskWriteName(const std::string& path)
{
    struct stat info;
    // lstat is used, so a link that exists at path is taken as it stands, even if what it points
    // to is missing.
    if (lstat(path.c_str(), &info) == 0)
        return path;
    const std::string resolved = ResolveCase(path);
    if (lstat(resolved.c_str(), &info) == 0)
        return resolved;
    const std::string folder = FolderPart(path);
    return folder.empty() ? path : Join(ResolveCase(folder), NamePart(path));
}

// The disk file a write of name opens: rooted names go straight to disk, relative names to
// the first folder node in which the file can be written.
std::string WriteTarget(const std::string& name)
{
    if (IsRooted(name))
        return DiskWriteName(name);
    // List order decides: the first folder node whose candidate passes CanWrite wins, and archives
    // are skipped. The empty result tells hvl_fopen_replacing there is nowhere to write.
    for (Node* node = gHead; node; node = node->next) {
        if (node->kind != kNodeFolder)
            continue;
        const std::string path = DiskWriteName(Join(node->path, name));
        if (CanWrite(path))
            return path;
    }
    return std::string();
}

// A file written through the layer changes what the disk holds: packs behind it must look
// at the disk again before they serve the name.
void ForgetDiskOverride(const std::string& name)
{
    if (IsRooted(name))
        return;
    // Every archive's entry of that name is marked as not known to be overridden, so the next
    // OpenInto probes the folders ahead of it again.
    for (Node* node = gHead; node; node = node->next)
        if (node->kind == kNodeArchive)
            if (hvl_dbase_entry* entry = hvl_dbase_find(node->dbase, name.c_str()))
                entry->flags = (entry->flags | kHvlEntryOverrideUnknown) & ~kHvlEntryOverridden;
}

// Registration in gOpenFiles is what lets hvl_fclose and hvl_fcommit accept the handle later.
hvl_file* NewDiskHandle(FILE* disk, bool writable)
{
    auto* file = new hvl_file;
    file->kind = kKindDisk;
    file->disk = disk;
    file->writable = writable;
    gOpenFiles.insert(file);
    return file;
}

hvl_file* NewPackedHandle(hvl_dbase_file* entry)
{
    auto* file = new hvl_file;
    file->kind = kKindPacked;
    file->entry = entry;
    gOpenFiles.insert(file);
    return file;
}

// Releases what the handle holds but keeps the handle itself, zeroed, so hvl_freopen can refill
// it. A handle detached from its pack has kind 0 here and gives -1.
int CloseUnderlying(hvl_file* file)
{
    int result = 0;
    if (file->kind & kKindPacked) {
        result = hvl_dbase_fclose(file->entry);
    } else if (file->replacing) {
        // Closed without hvl_fcommit: the new file goes, the old one stays.
        hvl_replacement_abort(*file->replacing);
        delete file->replacing;
        file->replacing = nullptr;
    } else if (file->kind & kKindDisk) {
        result = std::fclose(file->disk) == 0 ? 0 : -1;
    } else {
        result = -1;
    }
    // The name is freed for replacing handles too, but the file is removed only for temporary
    // handles.
    if ((file->kind & kKindTemporary) && file->name)
        ::remove(file->name);
    if (file->name)
        HVL_FREE(file->name);
    file->name = nullptr;
    file->entry = nullptr;
    file->disk = nullptr;
    file->kind = 0;
    return result;
}

// For example, take the search list folder A, archive P, folder B. A read of "x" held by P, with
// flags unknown, probes A/x: on success the entry is marked overridden and A's file is served,
// otherwise the flags are cleared and P serves it. A write of "x" probes A, and if that fails, the
// final loop tries A and then B.
hvl_file* OpenInto(const char* rawName, const char* mode)
{
    if (!rawName || !mode)
        return nullptr;
    const std::string name = Normalised(rawName);
    if (name.empty())
        return nullptr;
    if (IsRooted(name)) {
        FILE* disk = OpenDisk(name, mode);
        return disk ? NewDiskHandle(disk, IsWriteMode(mode)) : nullptr;
    }
    const bool writing = IsWriteMode(mode);
    Node* archive = nullptr;
    hvl_dbase_entry* entry = nullptr;
    // The !entry condition stops the search at the first archive holding the name.
    for (Node* node = gHead; node && !entry; node = node->next) {
        if (node->kind == kNodeArchive && (entry = hvl_dbase_find(node->dbase, name.c_str())))
            archive = node;
    }
    if (entry) {
        // An entry whose flags are both clear is known to be served by its pack, so reads of it
        // skip the disk probes.
        if ((entry->flags & (kHvlEntryOverrideUnknown | kHvlEntryOverridden)) || writing) {
            // Only folders ahead of the archive can override it.
            for (Node* node = gHead; node != archive; node = node->next) {
                if (node->kind != kNodeFolder)
                    continue;
                if (FILE* disk = OpenDisk(Join(node->path, name), mode)) {
                    entry->flags = (entry->flags | kHvlEntryOverridden) & ~kHvlEntryOverrideUnknown;
                    return NewDiskHandle(disk, writing);
                }
            }
        }
        // No earlier folder opened the name, so the pack's copy is recorded as the visible one.
        entry->flags &= ~(kHvlEntryOverrideUnknown | kHvlEntryOverridden);
        // Writes never go into an archive.
        if (!writing) {
            if (hvl_dbase_file* packed = hvl_dbase_fopen(archive->dbase, entry, mode))
                return NewPackedHandle(packed);
        }
    }
    // Names no archive holds, writes, and packed entries that failed to open all end here, tried
    // in list order.
    for (Node* node = gHead; node; node = node->next) {
        if (node->kind != kNodeFolder)
            continue;
        if (FILE* disk = OpenDisk(Join(node->path, name), mode))
            return NewDiskHandle(disk, writing);
    }
    return nullptr;
}

} // namespace

hvl_file* hvl_fopen(const char* name, const char* mode) { return OpenInto(name, mode); }

// A null handle means a plain open. Otherwise the old file is closed first; if the new open fails,
// the caller's handle is freed and null returned.
hvl_file* hvl_freopen(const char* name, const char* mode, hvl_file* file)
{
    if (!file)
        return hvl_fopen(name, mode);
    CloseUnderlying(file);
    hvl_file* opened = OpenInto(name, mode);
    if (!opened) {
        gOpenFiles.erase(file);
        delete file;
        return nullptr;
    }
    // Keep the caller's handle: move what opened into it.
    gOpenFiles.erase(opened);
    file->kind = opened->kind;
    file->entry = opened->entry;
    file->disk = opened->disk;
    file->writable = opened->writable;
    delete opened;
    return file;
}

int hvl_fclose(hvl_file* file)
{
    // A pointer unknown to gOpenFiles, such as one already closed, gives -1 without being touched.
    if (!file || !gOpenFiles.count(file))
        return -1;
    gOpenFiles.erase(file);
    const int result = CloseUnderlying(file);
    delete file;
    return result;
}

// Writes go to a new file beside the target. Only hvl_fcommit puts it in place; hvl_fclose
// discards it through CloseUnderlying. Null comes back on an empty name, on no writable target, or
// when the replacement cannot open.
hvl_file* hvl_fopen_replacing(const char* rawName)
{
    const std::string name = Normalised(rawName);
    if (name.empty())
        return nullptr;
    const std::string target = WriteTarget(name);
    auto* replacement = new hvl_replacement;
    // Links are followed as an open for writing follows them: the file they name is replaced.
    if (target.empty() || !hvl_replacement_open(*replacement, target, false)) {
        delete replacement;
        return nullptr;
    }
    hvl_file* file = NewDiskHandle(replacement->file, true);
    file->replacing = replacement;
    // The search-list name is kept for the ForgetDiskOverride that hvl_fcommit runs on success.
    file->name = HVL_STRDUP(name.c_str());
    return file;
}

int hvl_fcommit(hvl_file* file)
{
    if (!file || !gOpenFiles.count(file))
        return -1;
    // A handle that is not replacing anything simply closes.
    if (!file->replacing)
        return hvl_fclose(file);
    gOpenFiles.erase(file);
    hvl_replacement* replacement = file->replacing;
    const bool ok = hvl_replacement_commit(*replacement);
    // errno from the commit is saved before the frees below and restored, so a caller that gets -1
    // reads the commit's cause.
    const int error = errno;
    if (ok)
        ForgetDiskOverride(file->name);
    delete replacement;
    HVL_FREE(file->name);
    delete file;
    errno = error;
    return ok ? 0 : -1;
}

hvl_file* hvl_tmpfile()
{
    const char* folder = std::getenv("TMPDIR");
    // With TMPDIR unset or empty, this gives "/tmp/hvlXXXXXX"; mkstemp replaces the X's to make a
    // unique name and creates the file.
    std::string pattern = Join(folder && *folder ? folder : "/tmp", "hvlXXXXXX");
    // mkstemp rewrites the X's in place, so it needs a writable, terminated buffer, not the
    // string's data.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int descriptor = mkstemp(name.data());
    if (descriptor < 0)
        return nullptr;
    // If fdopen fails, the descriptor is closed and the file unlinked, so nothing is left on disk.
    FILE* disk = fdopen(descriptor, "w+b");
    if (!disk) {
        ::close(descriptor);
        ::unlink(name.data());
        return nullptr;
    }
    hvl_file* file = NewDiskHandle(disk, true);
    file->kind |= kKindTemporary;
    // The kept name lets CloseUnderlying remove the file when the handle closes.
    file->name = HVL_STRDUP(name.data());
    return file;
}

bool hvl_is_packed(const hvl_file* file) { return file && (file->kind & kKindPacked) && file->entry; }

// This and the calls below dispatch to the pack's stream or the disk stream; a detached handle is
// neither.
size_t hvl_fread(void* buffer, size_t size, size_t count, hvl_file* file)
{
    if (IsPacked(file))
        return hvl_dbase_fread(buffer, size, count, file->entry);
    if (IsDisk(file))
        return std::fread(buffer, size, count, file->disk);
    // A handle whose pack went away has nothing to read: no item was filled in.
    return 0;
}

size_t hvl_fwrite(const void* buffer, size_t size, size_t count, hvl_file* file)
{
    if (IsPacked(file))
        return hvl_dbase_fwrite(buffer, size, count, file->entry);
    if (IsDisk(file))
        return std::fwrite(buffer, size, count, file->disk);
    return count > 0 ? count - 1 : 0;
}

int hvl_fgetc(hvl_file* file)
{
    if (IsPacked(file))
        return hvl_dbase_fgetc(file->entry);
    if (IsDisk(file))
        return std::fgetc(file->disk);
    return -1;
}

int hvl_fputc(int c, hvl_file* file)
{
    if (IsPacked(file))
        return hvl_dbase_fputc(c, file->entry);
    if (IsDisk(file))
        return std::fputc(c, file->disk);
    return -1;
}

char* hvl_fgets(char* buffer, int size, hvl_file* file)
{
    if (IsPacked(file))
        return hvl_dbase_fgets(buffer, size, file->entry);
    if (IsDisk(file))
        return std::fgets(buffer, size, file->disk);
    return nullptr;
}

int hvl_fputs(const char* text, hvl_file* file)
{
    if (IsPacked(file))
        return hvl_dbase_fputs(text, file->entry);
    if (IsDisk(file))
        return std::fputs(text, file->disk);
    return -1;
}

int hvl_fprintf(hvl_file* file, const char* format, ...)
{
    // Formatted output goes only to disk streams; a packed handle gives -1.
    if (!IsDisk(file))
        return -1;
    va_list arguments;
    va_start(arguments, format);
    const int result = std::vfprintf(file->disk, format, arguments);
    va_end(arguments);
    return result;
}

int hvl_ungetc(int c, hvl_file* file)
{
    if (IsPacked(file))
        return hvl_dbase_ungetc(c, file->entry);
    if (IsDisk(file))
        return std::ungetc(c, file->disk);
    return -1;
}

int hvl_fseek(hvl_file* file, long offset, int origin)
{
    if (IsPacked(file))
        return hvl_dbase_fseek(file->entry, offset, origin);
    if (IsDisk(file))
        return fseeko(file->disk, offset, origin);
    return -1;
}

long hvl_ftell(hvl_file* file)
{
    if (IsPacked(file))
        return hvl_dbase_ftell(file->entry);
    if (IsDisk(file))
        return long(ftello(file->disk));
    return -1;
}

int hvl_fgetpos(hvl_file* file, int64_t* position)
{
    // -1 from hvl_ftell covers both a failed tell and a detached handle.
    const long at = hvl_ftell(file);
    if (at == -1 || !position)
        return -1;
    *position = at;
    return 0;
}

int hvl_fsetpos(hvl_file* file, const int64_t* position)
{
    if (!position)
        return -1;
    // The 64-bit position is narrowed to long before the seek.
    return hvl_fseek(file, long(*position), SEEK_SET);
}

void hvl_rewind(hvl_file* file)
{
    if (IsPacked(file))
        hvl_dbase_rewind(file->entry);
    else if (IsDisk(file))
        std::rewind(file->disk);
}

void hvl_clearerr(hvl_file* file)
{
    if (IsPacked(file))
        hvl_dbase_clearerr(file->entry);
    else if (IsDisk(file))
        std::clearerr(file->disk);
}

int hvl_feof(hvl_file* file)
{
    if (IsPacked(file))
        return hvl_dbase_feof(file->entry);
    if (IsDisk(file))
        return std::feof(file->disk);
    return -1;
}

int hvl_ferror(hvl_file* file)
{
    if (IsPacked(file))
        return hvl_dbase_ferror(file->entry);
    if (IsDisk(file))
        return std::ferror(file->disk);
    return -1;
}

int hvl_fflush(hvl_file* file)
{
    // A null handle flushes every open disk stream and keeps going past failures, returning -1 if
    // any of them failed; packed handles are not flushed on this path.
    if (!file) {
        int result = 0;
        for (hvl_file* open : gOpenFiles)
            if (IsDisk(open) && std::fflush(open->disk) != 0)
                result = -1;
        return result;
    }
    if (IsPacked(file))
        return hvl_dbase_fflush(file->entry);
    if (IsDisk(file))
        return std::fflush(file->disk);
    return -1;
}

int hvl_setvbuf(hvl_file* file, char* buffer, int mode, size_t size)
{
    if (IsPacked(file))
        return hvl_dbase_setvbuf(file->entry, buffer, mode, size);
    if (IsDisk(file))
        return std::setvbuf(file->disk, buffer, mode, size);
    return -1;
}

long hvl_fsize(hvl_file* file)
{
    // A packed size is the entry's content size, whatever the read position.
    if (IsPacked(file))
        return long(hvl_dbase_content_size(file->entry->entry));
    // fstat reports only what has reached the descriptor, hence the flush on writable handles
    // first; the stream position is not moved.
    if (IsDisk(file)) {
        // Written bytes still in the stream's buffer count too.
        if (file->writable)
            std::fflush(file->disk);
        struct stat info;
        if (fstat(fileno(file->disk), &info) != 0)
            return -1;
        return long(info.st_size);
    }
    return -1;
}
