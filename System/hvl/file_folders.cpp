// Folders on disk (made, emptied, copied), file copies and stamp files.
#include "System/hvl/file_internal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace hvl_files;

namespace {

// The disk folder behind a path: rooted as it is, relative in the first folder node that has it.
std::string DiskFolder(const std::string& path)
{
    // A rooted path is returned with its case resolved even if no such folder exists.
    if (IsRooted(path))
        return ResolveCase(path);
    // Tried from the head, so the earliest folder node that holds the path as a folder wins;
    // archives are skipped, and no match gives an empty string.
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
    // Trailing parts are cut off until realpath succeeds, then put back in their original order.
    // For "/tmp/new/a" with only /tmp existing, rest becomes ["a", "new"], realpath gives "/tmp",
    // and the result is "/tmp/new/a".
    for (;;) {
        if (char* real = realpath(existing.empty() ? "." : existing.c_str(), nullptr)) {
            std::string result(real);
            std::free(real);
            for (auto part = rest.rbegin(); part != rest.rend(); ++part) {
                // ".." climbs one folder but stops at "/"; "." and empty parts are dropped.
                if (*part == "..")
                    result = FolderPart(result).empty() ? std::string("/") : FolderPart(result);
                else if (!part->empty() && *part != ".")
                    result = Join(result, *part);
            }
            return result;
        }
        // Empty when not even the root or the working folder resolves.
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
    // A '/' must follow the prefix, so "/data/ab" is not within "/data/a"; "/" holds every path.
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
        // Real subfolders are emptied and removed, while links, links to folders included, are
        // only unlinked, so nothing outside the tree is touched.
        if ((entry.attributes & kHvlAttrFolder) && !(entry.attributes & kHvlAttrLink)) {
            if (!EmptyDiskFolder(path) || ::rmdir(path.c_str()) != 0)
                ok = false;
        } else if (::unlink(path.c_str()) != 0) {
            // A failure is noted and the walk goes on, so as much as possible is removed.
            ok = false;
        }
    }
    return ok;
}

bool CopyDiskFolder(const std::string& destination, const std::string& source)
{
    // mkdir's result is ignored because the folder may already exist; the existence check decides.
    hvl_mkdir(destination.c_str());
    if (!hvl_dir_exists(destination.c_str()))
        return false;
    Listing listing;
    ListInto(Join(source, "*.*"), listing);
    for (const hvl_finfo_s& entry : listing.entries) {
        const std::string name = entry.name;
        // Links are not copied, neither they nor what they point to.
        if (name == "." || name == ".." || (entry.attributes & kHvlAttrLink))
            continue;
        const std::string from = Join(source, name);
        const std::string to = Join(destination, name);
        const bool ok = (entry.attributes & kHvlAttrFolder) ? CopyDiskFolder(to, from) : hvl_copy_file(to.c_str(), from.c_str());
        // The first failure ends the copy, and what was already copied stays.
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

// Folders -----------------------------------------------------------------------------------

int hvl_mkdir(const char* rawPath)
{
    std::string path = Normalised(rawPath);
    // Trailing slashes are dropped, but a lone "/" is kept.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty())
        return -1;
    path = PlaceInFirstFolder(path);
    // Each folder along the path is made in turn. Failures on parts that already exist are
    // ignored, and the final stat decides the result.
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
    // rmdir removes only an empty folder.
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
    // Trailing slashes are dropped so "saves/" is looked up as "saves".
    while (name.size() > 1 && name.back() == '/')
        name.pop_back();
    return hvl_file_exists(name.c_str(), &info) && (info.attributes & kHvlAttrFolder);
}

bool hvl_dir_is_empty(const char* path)
{
    Listing listing;
    ListInto(Join(Normalised(path), "*.*"), listing);
    // The limit of three leaves room for the "." and ".." entries besides the contents.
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
    // A relative destination is placed in the first folder node.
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
    // The same device and inode means the same file under another name or link; only a disk source
    // is compared.
    const bool same = IsDisk(from) && fstat(fileno(from->disk), &fromInfo) == 0 &&
                      stat(to->replacing->target.c_str(), &toInfo) == 0 && fromInfo.st_dev == toInfo.st_dev &&
                      fromInfo.st_ino == toInfo.st_ino;
    // A size of -1 makes ok false, so a copy onto itself fails and its replacement is dropped, as
    // after a failed size query.
    const long size = same ? -1 : hvl_fsize(from);
    const bool ok = size >= 0 && CopyBytes(from, to, uint64_t(size));
    hvl_fclose(from);
    if (!ok) {
        // Closing a replacing handle drops the new file and keeps the old destination.
        hvl_fclose(to);
        return false;
    }
    return hvl_fcommit(to) == 0;
}

// Stamps ------------------------------------------------------------------------------------

bool hvl_write_stamp(const char* name, const void* data, size_t length)
{
    const std::string path = PlaceInFirstFolder(Normalised(name));
    // O_EXCL: an existing stamp is never overwritten, and the call then returns false.
    const int descriptor = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666);
    if (descriptor < 0)
        return false;
    // At most 1024 bytes are stored, the same prefix hvl_check_stamp compares. A zero length makes
    // an empty stamp, and data may then be null.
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
    // The file must hold at least size bytes, and bytes past them are not read; with a zero
    // length, any existing file matches.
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
        // Folders and packed entries are never removed.
        if (entry.attributes & (kHvlAttrFolder | kHvlAttrPacked))
            continue;
        const std::string path = Join(folder, entry.name);
        // Only files whose stamp matches are removed. A mismatch or a failed remove makes the
        // result false, but the rest are still tried.
        if (!hvl_check_stamp(path.c_str(), data, length) || ::remove(ResolveCase(path).c_str()) != 0)
            ok = false;
    }
    return ok;
}
