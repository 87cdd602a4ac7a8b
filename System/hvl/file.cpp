// The names and the disk lookups every part of the search-path file system uses.
#include "System/hvl/file_internal.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <unistd.h>

using namespace hvl_files;

namespace {

// Windows-style wildcards of the directory search: '*' and '?', without regard to case.
bool WildMatch(const char* pattern, const char* name)
{
    // "*.*" matches every name, names without a dot included, as a Windows search does.
    if (std::strcmp(pattern, "*.*") == 0)
        return true;
    const char* star = nullptr;
    const char* resume = nullptr;
    // Backtracking: after a mismatch the last '*' takes one more name character and matching
    // resumes after it. For "a*c" against "abxc", the star takes "", then "b", then "bx", and 'c'
    // matches the end.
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
    // Trailing stars match an empty rest, so "abc*" matches "abc".
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

uint32_t Attributes(const std::string& name, const struct stat& info, bool link)
{
    uint32_t attributes = 0;
    // Anything that is not a folder gets the archive bit.
    if (S_ISDIR(info.st_mode))
        attributes |= kHvlAttrFolder;
    else
        attributes |= kHvlAttrArchiveBit;
    // Read-only only when owner, group and others all lack write permission.
    if (!(info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
        attributes |= kHvlAttrReadOnly;
    // Dot-names are hidden, but "." and ".." are not.
    if (name.size() > 1 && name[0] == '.' && name != "..")
        attributes |= kHvlAttrHidden;
    if (link)
        attributes |= kHvlAttrLink;
    return attributes;
}

Node* FirstFolder()
{
    for (Node* node = gHead; node; node = node->next)
        if (node->kind == kNodeFolder)
            return node;
    return nullptr;
}

} // namespace

namespace hvl_files {

Node* gHead = nullptr;
std::set<hvl_file*> gOpenFiles;

std::string Normalised(const char* name)
{
    std::string text(name ? name : "");
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

bool IsRooted(const std::string& name)
{
    // Any name starting with '.' counts as rooted, so "./x", "../x" and ".cfg" all go to disk;
    // "C:/x" is caught by its second character.
    return !name.empty() && (name[0] == '.' || name[0] == '/' || (name.size() > 1 && name[1] == ':'));
}

std::string Join(const std::string& folder, const std::string& name)
{
    // An empty folder yields the bare name; a folder ending in '/' gets no second one, so "/" and
    // "x" give "/x".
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
    // "/x" gives "/", "a/b" gives "a", and a name without a slash gives an empty folder part.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NamePart(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A mode starting with 'w' or 'a', or holding '+' anywhere (as "r+b"), counts as writing.
bool IsWriteMode(const char* mode) { return mode && (mode[0] == 'w' || mode[0] == 'a' || std::strchr(mode, '+')); }

bool HasWildcards(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

std::string ResolveCase(const std::string& path)
{
    struct stat info;
    // A path that exists as given is returned untouched; lstat makes a dangling link count as
    // existing.
    if (path.empty() || lstat(path.c_str(), &info) == 0)
        return path;
    return WalkComponents(path, [](const std::string& resolved, const std::string& part) {
        std::string candidate = resolved.empty() ? part : Join(resolved, part);
        struct stat found;
        // A missing part becomes the first directory entry equal to it without regard to case;
        // with none, it stays as given so the later parts still append. "." and ".." are never
        // searched.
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

void FillInfo(hvl_finfo_s& info, const std::string& name, uint32_t attributes, uint64_t size)
{
    std::memset(&info, 0, sizeof(info));
    // The memset first means the name, cut to 259 characters, always stays terminated.
    std::strncpy(info.name, name.c_str(), sizeof(info.name) - 1);
    info.attributes = attributes;
    // Sizes are clamped to 32 bits: a 5 GiB file reports 4294967295.
    info.size = size > UINT32_MAX ? UINT32_MAX : uint32_t(size);
}

void DiskSearch(const std::string& folder, const std::string& wildcard, const std::function<bool(const hvl_finfo_s&)>& found)
{
    const std::string directory = ResolveCase(folder.empty() ? std::string(".") : folder);
    if (!HasWildcards(wildcard)) {
        // A plain name: look it up directly, without regard to case.
        const std::string path = ResolveCase(Join(directory, wildcard));
        struct stat linkInfo;
        // An empty name matches nothing.
        if (wildcard.empty() || lstat(path.c_str(), &linkInfo) != 0)
            return;
        struct stat info = linkInfo;
        const bool link = S_ISLNK(linkInfo.st_mode);
        // A link reports its target's attributes and size; a link whose target is missing reports
        // its own.
        if (link && stat(path.c_str(), &info) != 0)
            info = linkInfo;
        const std::string name = NamePart(path);
        hvl_finfo_s entry;
        FillInfo(entry, name, Attributes(name, info, link), S_ISDIR(info.st_mode) ? 0 : uint64_t(info.st_size));
        // A plain name yields at most one entry, so the callback's result is not needed.
        found(entry);
        return;
    }
    DIR* dir = opendir(directory.c_str());
    if (!dir)
        return;
    std::vector<std::string> names;
    // All names are gathered and the directory closed before any stat or callback; "*" and "*.*"
    // also match "." and "..".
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
        // The callback returns false to end the search early.
        if (!found(entry))
            return;
    }
}

bool DiskFind(const std::string& path, hvl_finfo_s* info)
{
    bool any = false;
    // Stops at the first entry, so info holds the single case-insensitive match.
    DiskSearch(FolderPart(path), NamePart(path), [&](const hvl_finfo_s& entry) {
        if (info)
            *info = entry;
        any = true;
        return false;
    });
    return any;
}

std::string PlaceInFirstFolder(const std::string& path)
{
    if (IsRooted(path))
        return path;
    // Archive nodes are skipped; with no folder node, the name stays relative to the working
    // folder.
    Node* folder = FirstFolder();
    return folder ? Join(folder->path, path) : path;
}

bool IsLink(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

} // namespace hvl_files
