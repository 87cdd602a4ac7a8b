#include "System/hvl/file.h"

#include "System/hvl/dbase.h"
#include "System/hvl/debug.h"
#include "System/hvl/memory.h"
#include "System/hvl/replace.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <set>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

struct hvl_file
{
    char* name = nullptr; // temporary files only
    uint32_t kind = 0;
    hvl_dbase_file* entry = nullptr;
    FILE* disk = nullptr;
    bool writable = false;
    hvl_replacement* replacing = nullptr; // files of hvl_fopen_replacing only
};

namespace {

enum : uint32_t {
    kKindPacked = 0x1,
    kKindDisk = 0x2,
    kKindTemporary = 0x4,
};

enum NodeKind { kNodeArchive = 1, kNodeFolder = 2 };

struct Node
{
    int kind = 0;
    std::string path;
    hvl_dbase* dbase = nullptr;
    Node* next = nullptr;
};

Node* gHead = nullptr;
bool gStarted = false;
bool gShuttingDown = false;
bool gDefaultMounted = false;
std::vector<std::string> gPackFolders;
std::set<hvl_file*> gOpenFiles;

std::string Normalised(const char* name)
{
    std::string text(name ? name : "");
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

bool IsRooted(const std::string& name)
{
    return !name.empty() && (name[0] == '.' || name[0] == '/' || (name.size() > 1 && name[1] == ':'));
}

std::string Join(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

std::string FolderPart(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NamePart(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsWriteMode(const char* mode) { return mode && (mode[0] == 'w' || mode[0] == 'a' || std::strchr(mode, '+')); }

// Windows-style wildcards of the directory search: '*' and '?', without regard to case.
bool WildMatch(const char* pattern, const char* name)
{
    if (std::strcmp(pattern, "*.*") == 0)
        return true;
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern && std::tolower(static_cast<unsigned char>(*pattern)) ==
                                                       std::tolower(static_cast<unsigned char>(*name)))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

bool HasWildcards(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

// Walks a path component by component: step gets the path built so far and the next
// component, and returns the path to go on from.
template <class Step> std::string WalkComponents(const std::string& path, Step step)
{
    const bool rooted = !path.empty() && path[0] == '/';
    std::string built(rooted ? 1 : 0, '/');
    size_t start = rooted ? 1 : 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        start = end + 1;
        if (!part.empty())
            built = step(built, part);
    }
    return built;
}

// Finds a path on disk without regard to case, component by component.
std::string ResolveCase(const std::string& path)
{
    struct stat info;
    if (path.empty() || lstat(path.c_str(), &info) == 0)
        return path;
    return WalkComponents(path, [](const std::string& resolved, const std::string& part) {
        std::string candidate = resolved.empty() ? part : Join(resolved, part);
        struct stat found;
        if (lstat(candidate.c_str(), &found) != 0 && part != "." && part != "..") {
            DIR* dir = opendir(resolved.empty() ? "." : resolved.c_str());
            if (dir) {
                while (dirent* entry = readdir(dir)) {
                    if (strcasecmp(entry->d_name, part.c_str()) == 0) {
                        candidate = resolved.empty() ? entry->d_name : Join(resolved, entry->d_name);
                        break;
                    }
                }
                closedir(dir);
            }
        }
        return candidate;
    });
}

uint32_t Attributes(const std::string& name, const struct stat& info, bool link)
{
    uint32_t attributes = 0;
    if (S_ISDIR(info.st_mode))
        attributes |= kHvlAttrFolder;
    else
        attributes |= kHvlAttrArchiveBit;
    if (!(info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
        attributes |= kHvlAttrReadOnly;
    if (name.size() > 1 && name[0] == '.' && name != "..")
        attributes |= kHvlAttrHidden;
    if (link)
        attributes |= kHvlAttrLink;
    return attributes;
}

void FillInfo(hvl_finfo_s& info, const std::string& name, uint32_t attributes, uint64_t size)
{
    std::memset(&info, 0, sizeof(info));
    std::strncpy(info.name, name.c_str(), sizeof(info.name) - 1);
    info.attributes = attributes;
    info.size = size > UINT32_MAX ? UINT32_MAX : uint32_t(size);
}

// The system's directory search: every entry of folder whose name matches the wildcard.
void DiskSearch(const std::string& folder, const std::string& wildcard, const std::function<bool(const hvl_finfo_s&)>& found)
{
    const std::string directory = ResolveCase(folder.empty() ? std::string(".") : folder);
    if (!HasWildcards(wildcard)) {
        // A plain name: look it up directly, without regard to case.
        const std::string path = ResolveCase(Join(directory, wildcard));
        struct stat linkInfo;
        if (wildcard.empty() || lstat(path.c_str(), &linkInfo) != 0)
            return;
        struct stat info = linkInfo;
        const bool link = S_ISLNK(linkInfo.st_mode);
        if (link && stat(path.c_str(), &info) != 0)
            info = linkInfo;
        const std::string name = NamePart(path);
        hvl_finfo_s entry;
        FillInfo(entry, name, Attributes(name, info, link), S_ISDIR(info.st_mode) ? 0 : uint64_t(info.st_size));
        found(entry);
        return;
    }
    DIR* dir = opendir(directory.c_str());
    if (!dir)
        return;
    std::vector<std::string> names;
    while (dirent* item = readdir(dir))
        if (WildMatch(wildcard.c_str(), item->d_name))
            names.emplace_back(item->d_name);
    closedir(dir);
    for (const std::string& name : names) {
        const std::string path = Join(directory, name);
        struct stat linkInfo;
        if (lstat(path.c_str(), &linkInfo) != 0)
            continue;
        struct stat info = linkInfo;
        const bool link = S_ISLNK(linkInfo.st_mode);
        if (link && stat(path.c_str(), &info) != 0)
            info = linkInfo;
        hvl_finfo_s entry;
        FillInfo(entry, name, Attributes(name, info, link), S_ISDIR(info.st_mode) ? 0 : uint64_t(info.st_size));
        if (!found(entry))
            return;
    }
}

bool DiskFind(const std::string& path, hvl_finfo_s* info)
{
    bool any = false;
    DiskSearch(FolderPart(path), NamePart(path), [&](const hvl_finfo_s& entry) {
        if (info)
            *info = entry;
        any = true;
        return false;
    });
    return any;
}

Node* FirstFolder()
{
    for (Node* node = gHead; node; node = node->next)
        if (node->kind == kNodeFolder)
            return node;
    return nullptr;
}

// Relative names of the stamp and folder operations live in the first folder node.
std::string PlaceInFirstFolder(const std::string& path)
{
    if (IsRooted(path))
        return path;
    Node* folder = FirstFolder();
    return folder ? Join(folder->path, path) : path;
}

// A folder opens as a stream here; it is not a file.
FILE* RefuseFolder(FILE* file)
{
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
    if (file || errno != ENOENT)
        return RefuseFolder(file);
    // Names are found without regard to case: a new file goes into the matching folder.
    const std::string resolved = IsWriteMode(mode) ? Join(ResolveCase(FolderPart(path)), NamePart(path)) : ResolveCase(path);
    if (resolved == path || (FolderPart(path).empty() && IsWriteMode(mode)))
        return nullptr;
    return RefuseFolder(std::fopen(resolved.c_str(), mode));
}

// Whether a write could open path: an existing file that is writable, or a new one in a
// folder that is.
bool CanWrite(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) == 0)
        return !S_ISDIR(info.st_mode) && access(path.c_str(), W_OK) == 0;
    const std::string folder = FolderPart(path);
    const std::string parent = folder.empty() ? std::string(".") : folder;
    return stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && access(parent.c_str(), W_OK | X_OK) == 0;
}

// A path on disk as a write finds it: an existing file without regard to case, a new one
// in its folder found without regard to case.
std::string DiskWriteName(const std::string& path)
{
    struct stat info;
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
    for (Node* node = gHead; node; node = node->next)
        if (node->kind == kNodeArchive)
            if (hvl_dbase_entry* entry = hvl_dbase_find(node->dbase, name.c_str()))
                entry->flags = (entry->flags | kHvlEntryOverrideUnknown) & ~kHvlEntryOverridden;
}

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

// Handles on an archive that goes away become dead rather than dangling.
void DetachHandles(hvl_dbase* dbase)
{
    for (hvl_file* file : gOpenFiles) {
        if ((file->kind & kKindPacked) && file->entry && file->entry->dbase == dbase) {
            file->entry = nullptr;
            file->kind &= ~kKindPacked;
        }
    }
}

void FreeNode(Node* node)
{
    if (node->dbase) {
        DetachHandles(node->dbase);
        hvl_dbase_close(node->dbase);
    }
    delete node;
}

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
    for (Node* node = gHead; node && !entry; node = node->next) {
        if (node->kind == kNodeArchive && (entry = hvl_dbase_find(node->dbase, name.c_str())))
            archive = node;
    }
    if (entry) {
        if ((entry->flags & (kHvlEntryOverrideUnknown | kHvlEntryOverridden)) || writing) {
            for (Node* node = gHead; node != archive; node = node->next) {
                if (node->kind != kNodeFolder)
                    continue;
                if (FILE* disk = OpenDisk(Join(node->path, name), mode)) {
                    entry->flags = (entry->flags | kHvlEntryOverridden) & ~kHvlEntryOverrideUnknown;
                    return NewDiskHandle(disk, writing);
                }
            }
        }
        entry->flags &= ~(kHvlEntryOverrideUnknown | kHvlEntryOverridden);
        // Writes never go into an archive.
        if (!writing) {
            if (hvl_dbase_file* packed = hvl_dbase_fopen(archive->dbase, entry, mode))
                return NewPackedHandle(packed);
        }
    }
    for (Node* node = gHead; node; node = node->next) {
        if (node->kind != kNodeFolder)
            continue;
        if (FILE* disk = OpenDisk(Join(node->path, name), mode))
            return NewDiskHandle(disk, writing);
    }
    return nullptr;
}

bool IsPacked(hvl_file* file) { return file && (file->kind & kKindPacked) && file->entry; }

bool IsDisk(hvl_file* file) { return file && (file->kind & kKindDisk) && file->disk; }

// Start-up table ---------------------------------------------------------------------

int MountDefault(int)
{
    if (gDefaultMounted)
        return 0;
    gDefaultMounted = true;
    // Only the program's own folders: a pack in whatever folder the program was started from
    // would put its files in front of the installation's.
    bool mounted = false;
    for (const std::string& folder : gPackFolders) {
        const std::string pack = Join(folder, "hvl.dat");
        struct stat info;
        if (stat(pack.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            mounted = hvl_add_path(pack.c_str()) || mounted;
    }
    if (!mounted)
        hvl_add_path(hvl_program_path(false));
    return 0;
}

void UnmountAll(int)
{
    hvl_remove_all_paths();
    gDefaultMounted = false;
}

void NoShutdown(int) {}

struct StartEntry
{
    int (*start)(int);
    void (*shutdown)(int);
};

const StartEntry kStartTable[] = {
    {hvl_memory_start, hvl_memory_shutdown},
    {hvl_debug_start, NoShutdown},
    {MountDefault, UnmountAll},
};
constexpr int kStartCount = int(sizeof(kStartTable) / sizeof(kStartTable[0]));

// Listings -----------------------------------------------------------------------------

struct Listing
{
    std::vector<hvl_finfo_s> entries;

    void add(const hvl_finfo_s& info)
    {
        auto at = std::lower_bound(entries.begin(), entries.end(), info,
                                   [](const hvl_finfo_s& a, const hvl_finfo_s& b) { return strcasecmp(a.name, b.name) < 0; });
        if (at != entries.end() && strcasecmp(at->name, info.name) == 0)
            return;
        entries.insert(at, info);
    }
};

void SearchTree(const std::string& folder, const std::string& prefix, const std::string& suffix, Listing& listing)
{
    DiskSearch(folder, "*", [&](const hvl_finfo_s& entry) {
        const std::string name = entry.name;
        if (name == "." || name == "..")
            return true;
        const bool matches = name.size() >= suffix.size() &&
                             strcasecmp(name.c_str() + name.size() - suffix.size(), suffix.c_str()) == 0;
        if (matches) {
            hvl_finfo_s copy = entry;
            FillInfo(copy, prefix + name, entry.attributes, entry.size);
            listing.add(copy);
        } else if ((entry.attributes & kHvlAttrFolder) && !(entry.attributes & kHvlAttrLink)) {
            SearchTree(Join(folder, name), prefix + name + "/", suffix, listing);
        }
        return true;
    });
}

void ListInto(const std::string& rawPattern, Listing& listing)
{
    std::string pattern = rawPattern;
    if (pattern.size() >= 3 && pattern.compare(pattern.size() - 3, 3, "*.*") == 0)
        pattern.resize(pattern.size() - 2);
    const std::string folder = FolderPart(pattern);
    const std::string last = NamePart(pattern);
    if (!IsRooted(pattern)) {
        for (Node* node = gHead; node; node = node->next) {
            if (node->kind == kNodeArchive) {
                hvl_dbase_find_s search;
                for (bool found = hvl_dbase_findfirst(node->dbase, pattern.c_str(), &search); found;
                     found = hvl_dbase_findnext(node->dbase, &search)) {
                    hvl_finfo_s info;
                    FillInfo(info, NamePart(search.name),
                             kHvlAttrPacked | kHvlAttrReadOnly | (search.folder ? uint32_t(kHvlAttrFolder) : 0u), search.size);
                    listing.add(info);
                }
                hvl_dbase_findclose(&search);
            } else {
                DiskSearch(Join(node->path, folder), last, [&](const hvl_finfo_s& info) {
                    listing.add(info);
                    return true;
                });
            }
        }
        return;
    }
    // A rooted "folder/*.ext" searches the whole tree below the folder.
    if (last.size() == 5 && last[0] == '*' && last[1] == '.' && !HasWildcards(last.substr(2)) &&
        last.find_first_of("[]!`") == std::string::npos) {
        SearchTree(folder, std::string(), last.substr(2), listing);
        return;
    }
    DiskSearch(folder, last, [&](const hvl_finfo_s& info) {
        listing.add(info);
        return true;
    });
}

bool WriteAll(hvl_file* file, const void* data, size_t size) { return size == 0 || hvl_fwrite(data, 1, size, file) == size; }

bool Write32(hvl_file* file, uint32_t value)
{
    const unsigned char bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    return WriteAll(file, bytes, 4);
}

bool FileRead32(hvl_file* file, uint32_t& value)
{
    unsigned char bytes[4];
    if (hvl_fread(bytes, 1, 4, file) != 4)
        return false;
    value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return true;
}

// Copies exactly size bytes; false on any short read or write.
bool CopyBytes(hvl_file* from, hvl_file* to, uint64_t size)
{
    constexpr size_t kBlock = 32768;
    char* buffer = static_cast<char*>(HVL_MALLOC(kBlock));
    bool ok = true;
    while (ok && size > 0) {
        const size_t step = size_t(std::min<uint64_t>(size, kBlock));
        ok = hvl_fread(buffer, 1, step, from) == step && WriteAll(to, buffer, step);
        size -= step;
    }
    HVL_FREE(buffer);
    return ok;
}

// Only files and links are removed: never a folder or a device.
bool RemovePlainFile(const std::string& path)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !(S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)))
        return false;
    return ::unlink(path.c_str()) == 0;
}

bool IsLink(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// The disk folder behind a path: rooted as it is, relative in the first folder node that has it.
std::string DiskFolder(const std::string& path)
{
    if (IsRooted(path))
        return ResolveCase(path);
    for (Node* node = gHead; node; node = node->next) {
        if (node->kind != kNodeFolder)
            continue;
        const std::string candidate = ResolveCase(Join(node->path, path));
        struct stat info;
        if (stat(candidate.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            return candidate;
    }
    return std::string();
}

// The absolute form of a path that may not exist yet: its existing part with links
// resolved, then the rest of its components.
std::string AbsolutePath(const std::string& path)
{
    std::string existing = path;
    std::vector<std::string> rest;
    for (;;) {
        if (char* real = realpath(existing.empty() ? "." : existing.c_str(), nullptr)) {
            std::string result(real);
            std::free(real);
            for (auto part = rest.rbegin(); part != rest.rend(); ++part) {
                if (*part == "..")
                    result = FolderPart(result).empty() ? std::string("/") : FolderPart(result);
                else if (!part->empty() && *part != ".")
                    result = Join(result, *part);
            }
            return result;
        }
        if (existing.empty() || existing == "/")
            return std::string();
        rest.push_back(NamePart(existing));
        existing = FolderPart(existing);
    }
}

// Whether path is folder itself or would lie somewhere below it.
bool WithinFolder(const std::string& path, const std::string& folder)
{
    const std::string inner = AbsolutePath(path);
    const std::string outer = AbsolutePath(folder);
    if (inner.empty() || outer.empty())
        return false;
    return inner.compare(0, outer.size(), outer) == 0 &&
           (inner.size() == outer.size() || outer == "/" || inner[outer.size()] == '/');
}

bool EmptyDiskFolder(const std::string& folder)
{
    bool ok = true;
    Listing listing;
    ListInto(Join(folder, "*.*"), listing);
    for (const hvl_finfo_s& entry : listing.entries) {
        const std::string name = entry.name;
        if (name == "." || name == "..")
            continue;
        const std::string path = Join(folder, name);
        if ((entry.attributes & kHvlAttrFolder) && !(entry.attributes & kHvlAttrLink)) {
            if (!EmptyDiskFolder(path) || ::rmdir(path.c_str()) != 0)
                ok = false;
        } else if (::unlink(path.c_str()) != 0) {
            ok = false;
        }
    }
    return ok;
}

bool CopyDiskFolder(const std::string& destination, const std::string& source)
{
    hvl_mkdir(destination.c_str());
    if (!hvl_dir_exists(destination.c_str()))
        return false;
    Listing listing;
    ListInto(Join(source, "*.*"), listing);
    for (const hvl_finfo_s& entry : listing.entries) {
        const std::string name = entry.name;
        if (name == "." || name == ".." || (entry.attributes & kHvlAttrLink))
            continue;
        const std::string from = Join(source, name);
        const std::string to = Join(destination, name);
        const bool ok = (entry.attributes & kHvlAttrFolder) ? CopyDiskFolder(to, from) : hvl_copy_file(to.c_str(), from.c_str());
        if (!ok)
            return false;
    }
    return true;
}

bool PackInto(const std::string& folder, hvl_file* index, hvl_file* data)
{
    Listing listing;
    ListInto(Join(folder, "*.*"), listing);
    for (const hvl_finfo_s& entry : listing.entries) {
        const std::string name = entry.name;
        if (name == "." || name == "..")
            continue;
        const std::string path = Join(folder, name);
        if (entry.attributes & kHvlAttrFolder) {
            if (entry.attributes & kHvlAttrLink)
                continue;
            if (!Write32(index, 1) || !Write32(index, uint32_t(name.size())) || !WriteAll(index, name.data(), name.size()) ||
                !PackInto(path, index, data) || !Write32(index, 2))
                return false;
            continue;
        }
        hvl_file* file = hvl_fopen(path.c_str(), "rb");
        if (!file)
            return false;
        const long size = hvl_fsize(file);
        const bool ok = size >= 0 && Write32(index, 0) && Write32(index, uint32_t(name.size())) &&
                        WriteAll(index, name.data(), name.size()) && Write32(index, uint32_t(size)) &&
                        CopyBytes(file, data, uint64_t(size));
        hvl_fclose(file);
        if (!ok)
            return false;
    }
    return true;
}

// One folder or file name of a pack's index: no separators, no "." or "..".
bool SafeComponent(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           !(name.size() >= 2 && name[1] == ':');
}

} // namespace

// Start-up ---------------------------------------------------------------------------

void hvl_set_pack_folders(const char* const* folders, int count)
{
    gPackFolders.clear();
    for (int i = 0; i < count && folders; ++i) {
        if (folders[i] && folders[i][0] == '/' &&
            std::find(gPackFolders.begin(), gPackFolders.end(), folders[i]) == gPackFolders.end())
            gPackFolders.emplace_back(folders[i]);
    }
}

int hvl_startup()
{
    if (gStarted)
        return 2;
    for (int index = 0; index < kStartCount; ++index) {
        const int result = kStartTable[index].start(index);
        if (result != 0) {
            hvl_debug_print("Error initializing HVL init_func %d", index);
            for (int below = index - 1; below >= 0; --below)
                kStartTable[below].shutdown(below);
            return result;
        }
    }
    gStarted = true;
    hvl_lookup_program_path();
    return 0;
}

void hvl_shutdown()
{
    if (!gStarted || gShuttingDown)
        return;
    gShuttingDown = true;
    for (int index = kStartCount - 1; index >= 0; --index)
        kStartTable[index].shutdown(index);
    gStarted = false;
    gShuttingDown = false;
}

bool hvl_is_started() { return gStarted; }

// Search paths ---------------------------------------------------------------------------

bool hvl_add_path(const char* rawPath)
{
    if (!rawPath || !*rawPath)
        return false;
    const std::string path = Normalised(rawPath);
    for (Node** link = &gHead; *link; link = &(*link)->next) {
        Node* node = *link;
        if (strcasecmp(node->path.c_str(), path.c_str()) != 0)
            continue;
        if (node == gHead)
            return true;
        Node* last = node;
        if (node->kind == kNodeFolder && node->next && strcasecmp(node->next->path.c_str(), path.c_str()) == 0)
            last = node->next;
        *link = last->next;
        last->next = gHead;
        gHead = node;
        return true;
    }

    std::string searchPath = path;
    while (searchPath.size() > 1 && searchPath.back() == '/')
        searchPath.pop_back();
    std::vector<std::pair<std::string, bool>> matches;
    const std::string folder = FolderPart(searchPath);
    DiskSearch(folder, NamePart(searchPath), [&](const hvl_finfo_s& info) {
        const std::string name = info.name;
        if (name == "." || name == "..")
            return true;
        matches.emplace_back(Join(folder, name), (info.attributes & kHvlAttrFolder) != 0);
        return true;
    });
    if (searchPath == "/" || (!HasWildcards(searchPath) && matches.empty())) {
        struct stat info;
        if (stat(searchPath.c_str(), &info) == 0)
            matches.assign(1, {searchPath, S_ISDIR(info.st_mode)});
    }

    bool added = false;
    for (const auto& [match, isFolder] : matches) {
        if (isFolder) {
            auto* node = new Node;
            node->kind = kNodeFolder;
            node->path = path;
            node->next = gHead;
            gHead = node;
            hvl_debug_print("HVL File: Added path \"%s\"\n", path.c_str());
            added = true;
        } else if (hvl_dbase* dbase = hvl_dbase_open(match.c_str())) {
            auto* node = new Node;
            node->kind = kNodeArchive;
            node->path = path;
            node->dbase = dbase;
            if (added && gHead) {
                node->next = gHead->next;
                gHead->next = node;
            } else {
                node->next = gHead;
                gHead = node;
            }
            hvl_debug_print("HVL File: Added database \"%s\"\n", path.c_str());
            added = true;
        }
    }
    if (!added)
        hvl_debug_print("HVL File: Error - Invalid path \"%s\"\n", path.c_str());
    return added;
}

bool hvl_remove_path(const char* rawPath)
{
    const std::string path = Normalised(rawPath);
    bool removed = false;
    for (Node** link = &gHead; *link;) {
        Node* node = *link;
        if (strcasecmp(node->path.c_str(), path.c_str()) == 0) {
            *link = node->next;
            FreeNode(node);
            removed = true;
        } else {
            link = &node->next;
        }
    }
    return removed;
}

void hvl_remove_all_paths()
{
    while (gHead) {
        Node* node = gHead;
        gHead = node->next;
        FreeNode(node);
    }
}

bool hvl_archive_guid(const char* rawPath, unsigned char guid[16])
{
    const std::string path = Normalised(rawPath);
    for (Node* node = gHead; node; node = node->next) {
        if (node->kind == kNodeArchive && strcasecmp(node->path.c_str(), path.c_str()) == 0) {
            std::memcpy(guid, node->dbase->guid, 16);
            return true;
        }
    }
    return false;
}

int hvl_path_count()
{
    int count = 0;
    for (Node* node = gHead; node; node = node->next)
        ++count;
    return count;
}

const char* hvl_path_at(int index, int* kind)
{
    Node* node = gHead;
    for (; node && index > 0; --index)
        node = node->next;
    if (!node || index < 0)
        return nullptr;
    if (kind)
        *kind = node->kind;
    return node->path.c_str();
}

// Handles --------------------------------------------------------------------------------

hvl_file* hvl_fopen(const char* name, const char* mode) { return OpenInto(name, mode); }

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
    if (!file || !gOpenFiles.count(file))
        return -1;
    gOpenFiles.erase(file);
    const int result = CloseUnderlying(file);
    delete file;
    return result;
}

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
    file->name = HVL_STRDUP(name.c_str());
    return file;
}

int hvl_fcommit(hvl_file* file)
{
    if (!file || !gOpenFiles.count(file))
        return -1;
    if (!file->replacing)
        return hvl_fclose(file);
    gOpenFiles.erase(file);
    hvl_replacement* replacement = file->replacing;
    const bool ok = hvl_replacement_commit(*replacement);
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
    std::string pattern = Join(folder && *folder ? folder : "/tmp", "hvlXXXXXX");
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int descriptor = mkstemp(name.data());
    if (descriptor < 0)
        return nullptr;
    FILE* disk = fdopen(descriptor, "w+b");
    if (!disk) {
        ::close(descriptor);
        ::unlink(name.data());
        return nullptr;
    }
    hvl_file* file = NewDiskHandle(disk, true);
    file->kind |= kKindTemporary;
    file->name = HVL_STRDUP(name.data());
    return file;
}

bool hvl_is_packed(const hvl_file* file) { return file && (file->kind & kKindPacked) && file->entry; }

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
    if (IsPacked(file))
        return long(hvl_dbase_content_size(file->entry->entry));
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

// Listings and files ------------------------------------------------------------------------

void hvl_create_list(hvl_flist_s* list, const char* pattern)
{
    if (!list)
        return;
    hvl_destroy_list(list);
    Listing listing;
    ListInto(Normalised(pattern), listing);
    if (listing.entries.empty())
        return;
    list->entries = static_cast<hvl_finfo_s*>(HVL_MALLOC(listing.entries.size() * sizeof(hvl_finfo_s)));
    std::copy(listing.entries.begin(), listing.entries.end(), list->entries);
    list->count = uint32_t(listing.entries.size());
}

void hvl_destroy_list(hvl_flist_s* list)
{
    if (!list)
        return;
    if (list->entries)
        HVL_FREE(list->entries);
    list->entries = nullptr;
    list->count = 0;
}

bool hvl_file_exists(const char* rawName, hvl_finfo_s* info)
{
    const std::string name = Normalised(rawName);
    if (name.empty())
        return false;
    if (IsRooted(name))
        return DiskFind(name, info);
    for (Node* node = gHead; node; node = node->next) {
        if (node->kind == kNodeFolder) {
            if (DiskFind(Join(node->path, name), info))
                return true;
        } else if (hvl_dbase_entry* entry = hvl_dbase_find(node->dbase, name.c_str())) {
            if (info)
                FillInfo(*info, NamePart(entry->name),
                         kHvlAttrPacked | kHvlAttrReadOnly | ((entry->flags & kHvlEntryFolder) ? uint32_t(kHvlAttrFolder) : 0u),
                         entry->size);
            return true;
        }
    }
    return false;
}

int hvl_remove(const char* rawName)
{
    const std::string name = Normalised(rawName);
    if (name.empty())
        return 1;
    if (IsRooted(name))
        return RemovePlainFile(ResolveCase(name)) ? 0 : 1;
    for (Node* node = gHead; node; node = node->next) {
        if (node->kind != kNodeFolder)
            continue;
        if (!RemovePlainFile(ResolveCase(Join(node->path, name))))
            continue;
        for (Node* behind = node->next; behind; behind = behind->next) {
            if (behind->kind != kNodeArchive)
                continue;
            if (hvl_dbase_entry* entry = hvl_dbase_find(behind->dbase, name.c_str())) {
                entry->flags = (entry->flags | kHvlEntryOverrideUnknown) & ~kHvlEntryOverridden;
                break;
            }
        }
        return 0;
    }
    return 1;
}

int hvl_rename(const char* rawOld, const char* rawNew)
{
    const std::string oldName = Normalised(rawOld);
    const std::string newName = Normalised(rawNew);
    if (oldName.empty() || newName.empty())
        return 1;
    if (IsRooted(oldName))
        return std::rename(ResolveCase(oldName).c_str(), newName.c_str()) == 0 ? 0 : 1;
    for (Node* node = gHead; node; node = node->next) {
        if (node->kind != kNodeFolder)
            continue;
        const std::string from = ResolveCase(Join(node->path, oldName));
        if (std::rename(from.c_str(), Join(node->path, newName).c_str()) == 0)
            return 0;
    }
    return 1;
}

// Folders -----------------------------------------------------------------------------------

int hvl_mkdir(const char* rawPath)
{
    std::string path = Normalised(rawPath);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty())
        return -1;
    path = PlaceInFirstFolder(path);
    const std::string built = WalkComponents(path, [](const std::string& parent, const std::string& part) {
        std::string folder = ResolveCase(parent.empty() ? part : Join(parent, part));
        ::mkdir(folder.c_str(), 0777);
        return folder;
    });
    struct stat info;
    return stat(built.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? 0 : -1;
}

int hvl_rmdir(const char* rawPath)
{
    const std::string path = ResolveCase(PlaceInFirstFolder(Normalised(rawPath)));
    if (path.empty())
        return -1;
    return ::rmdir(path.c_str()) == 0 ? 0 : -1;
}

int hvl_rmdir_if_empty(const char* path)
{
    if (!hvl_dir_exists(path) || !hvl_dir_is_empty(path))
        return -1;
    return hvl_rmdir(path);
}

bool hvl_dir_exists(const char* path)
{
    hvl_finfo_s info;
    std::string name = Normalised(path);
    while (name.size() > 1 && name.back() == '/')
        name.pop_back();
    return hvl_file_exists(name.c_str(), &info) && (info.attributes & kHvlAttrFolder);
}

bool hvl_dir_is_empty(const char* path)
{
    Listing listing;
    ListInto(Join(Normalised(path), "*.*"), listing);
    return listing.entries.size() < 3;
}

bool hvl_empty_dir(const char* path)
{
    if (!hvl_dir_exists(path))
        return false;
    const std::string folder = DiskFolder(Normalised(path));
    // A link to a folder is not emptied: its contents are somebody else's.
    if (folder.empty() || IsLink(folder))
        return false;
    return EmptyDiskFolder(folder);
}

bool hvl_copy_dir(const char* destination, const char* source)
{
    if (!hvl_dir_exists(source))
        return false;
    const std::string from = DiskFolder(Normalised(source));
    if (from.empty())
        return false;
    const std::string to = PlaceInFirstFolder(Normalised(destination));
    // A copy inside its own source would copy itself again, one level deeper each time.
    if (WithinFolder(ResolveCase(to), from))
        return false;
    return CopyDiskFolder(to, from);
}

bool hvl_copy_file(const char* destination, const char* source)
{
    hvl_file* from = hvl_fopen(source, "rb");
    if (!from)
        return false;
    // The copy is written beside the destination and replaces it only when complete: a
    // failed copy leaves the old file as it was.
    hvl_file* to = hvl_fopen_replacing(destination);
    if (!to) {
        hvl_fclose(from);
        return false;
    }
    // Onto itself, under any name, the copy would only replace the source with itself.
    struct stat fromInfo;
    struct stat toInfo;
    const bool same = IsDisk(from) && fstat(fileno(from->disk), &fromInfo) == 0 &&
                      stat(to->replacing->target.c_str(), &toInfo) == 0 && fromInfo.st_dev == toInfo.st_dev &&
                      fromInfo.st_ino == toInfo.st_ino;
    const long size = same ? -1 : hvl_fsize(from);
    const bool ok = size >= 0 && CopyBytes(from, to, uint64_t(size));
    hvl_fclose(from);
    if (!ok) {
        hvl_fclose(to);
        return false;
    }
    return hvl_fcommit(to) == 0;
}

// Stamps ------------------------------------------------------------------------------------

bool hvl_write_stamp(const char* name, const void* data, size_t length)
{
    const std::string path = PlaceInFirstFolder(Normalised(name));
    const int descriptor = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666);
    if (descriptor < 0)
        return false;
    const size_t size = std::min<size_t>(length, 1024);
    const bool written = size == 0 || (data && ::write(descriptor, data, size) == ssize_t(size));
    const bool closed = ::close(descriptor) == 0;
    if (!written || !closed) {
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

bool hvl_check_stamp(const char* name, const void* data, size_t length)
{
    const std::string path = ResolveCase(PlaceInFirstFolder(Normalised(name)));
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    const size_t size = std::min<size_t>(length, 1024);
    std::vector<char> bytes(size);
    const bool same = std::fread(bytes.data(), 1, size, file) == size &&
                      (size == 0 || std::memcmp(bytes.data(), data, size) == 0);
    std::fclose(file);
    return same;
}

bool hvl_remove_stamps(const char* rawPattern, const void* data, size_t length)
{
    const std::string pattern = PlaceInFirstFolder(Normalised(rawPattern));
    const std::string folder = FolderPart(pattern);
    Listing listing;
    ListInto(pattern, listing);
    bool ok = true;
    for (const hvl_finfo_s& entry : listing.entries) {
        if (entry.attributes & (kHvlAttrFolder | kHvlAttrPacked))
            continue;
        const std::string path = Join(folder, entry.name);
        if (!hvl_check_stamp(path.c_str(), data, length) || ::remove(ResolveCase(path).c_str()) != 0)
            ok = false;
    }
    return ok;
}

bool hvl_any_match(const char* pattern)
{
    Listing listing;
    ListInto(Normalised(pattern), listing);
    return !listing.entries.empty();
}

// Folder packs ---------------------------------------------------------------------------------

bool hvl_pack_folder(const char* rawName, const char* rawFolder)
{
    const std::string name = Normalised(rawName);
    const std::string folder = Normalised(rawFolder);
    if (!hvl_dir_exists(folder.c_str()))
        return false;
    const std::string indexName = name + ".hfai";
    const std::string dataName = name + ".hfaf";
    // Both files are written beside any old pair and replace it only when complete.
    hvl_file* index = hvl_fopen_replacing(indexName.c_str());
    hvl_file* data = index ? hvl_fopen_replacing(dataName.c_str()) : nullptr;
    const bool ok = index && data && PackInto(folder, index, data) && Write32(index, 3);
    if (!ok) {
        hvl_fclose(index);
        hvl_fclose(data);
        return false;
    }
    // The data file first: an index never names bytes its data file lacks.
    const bool dataDone = hvl_fcommit(data) == 0;
    if (!dataDone) {
        hvl_fclose(index);
        return false;
    }
    return hvl_fcommit(index) == 0;
}

bool hvl_unpack(const char* rawName, const char* rawDestination)
{
    const std::string name = Normalised(rawName);
    const std::string destination = Normalised(rawDestination);
    if (hvl_mkdir(destination.c_str()) != 0)
        return false;
    hvl_file* index = hvl_fopen((name + ".hfai").c_str(), "rb");
    hvl_file* data = index ? hvl_fopen((name + ".hfaf").c_str(), "rb") : nullptr;
    if (!index || !data) {
        hvl_fclose(index);
        hvl_fclose(data);
        return false;
    }
    std::vector<std::string> folders;
    auto current = [&]() {
        std::string path = destination;
        for (const std::string& part : folders)
            path = Join(path, part);
        return path;
    };
    auto readName = [&](std::string& text) {
        uint32_t length = 0;
        if (!FileRead32(index, length) || length == 0 || length > 259)
            return false;
        text.assign(length, '\0');
        return hvl_fread(text.data(), 1, length, index) == length && text.find('\0') == std::string::npos && SafeComponent(text);
    };
    bool result = false;
    for (;;) {
        uint32_t tag = 0;
        if (!FileRead32(index, tag))
            break;
        if (tag == 0) {
            std::string file;
            uint32_t size = 0;
            if (!readName(file) || !FileRead32(index, size))
                break;
            const std::string path = Join(current(), file);
            if (IsLink(PlaceInFirstFolder(path)))
                break;
            // Written beside an old file of that name, which stays when the copy fails.
            hvl_file* out = hvl_fopen_replacing(path.c_str());
            if (!out)
                break;
            if (!CopyBytes(data, out, size)) {
                hvl_fclose(out);
                break;
            }
            if (hvl_fcommit(out) != 0)
                break;
        } else if (tag == 1) {
            std::string folder;
            if (!readName(folder))
                break;
            folders.push_back(folder);
            if (IsLink(PlaceInFirstFolder(current())) || hvl_mkdir(current().c_str()) != 0)
                break;
        } else if (tag == 2) {
            // Never climb above the destination.
            if (folders.empty())
                break;
            folders.pop_back();
        } else if (tag == 3) {
            result = true;
            break;
        } else {
            break;
        }
    }
    hvl_fclose(index);
    hvl_fclose(data);
    return result;
}
