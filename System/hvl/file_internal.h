#pragma once
// What the parts of the search-path file system share, inside the library only: the handle,
// the search list and the name and disk helpers. file.cpp holds the names and the disk
// lookups, file_paths.cpp the start-up and the search list, file_handles.cpp the handles,
// file_listings.cpp the listings and files by name, file_folders.cpp the folder, copy and
// stamp operations, file_packing.cpp the folder packs.
//
// Each part says `using namespace hvl_files;`: in a unity build the names below so reach the
// folder's later sources too, whose file-local names must differ from them.
#include "System/hvl/dbase.h"
#include "System/hvl/file.h"
#include "System/hvl/replace.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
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

namespace hvl_files {

enum : uint32_t {
    kKindPacked = 0x1,
    kKindDisk = 0x2,
    kKindTemporary = 0x4,
};

enum NodeKind { kNodeArchive = 1, kNodeFolder = 2 };

// One place of the search list: a folder on disk or a mounted archive.
struct Node
{
    int kind = 0;
    std::string path;
    hvl_dbase* dbase = nullptr;
    Node* next = nullptr;
};

// The head of the search list, searched first.
extern Node* gHead;
// Every handle not yet closed.
extern std::set<hvl_file*> gOpenFiles;

// Names (file.cpp) ---------------------------------------------------------------------

// '\\' turned into '/'; a null name is empty.
std::string Normalised(const char* name);
// Starting with ".", a separator or a drive letter: such a name goes straight to disk.
bool IsRooted(const std::string& name);
std::string Join(const std::string& folder, const std::string& name);
std::string FolderPart(const std::string& path);
std::string NamePart(const std::string& path);
bool IsWriteMode(const char* mode);
bool HasWildcards(const std::string& text);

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

// The disk (file.cpp) ------------------------------------------------------------------

// Finds a path on disk without regard to case, component by component.
std::string ResolveCase(const std::string& path);
void FillInfo(hvl_finfo_s& info, const std::string& name, uint32_t attributes, uint64_t size);
// The system's directory search: every entry of folder whose name matches the wildcard, until
// found returns false.
void DiskSearch(const std::string& folder, const std::string& wildcard, const std::function<bool(const hvl_finfo_s&)>& found);
bool DiskFind(const std::string& path, hvl_finfo_s* info);
// Relative names of the stamp and folder operations live in the first folder node.
std::string PlaceInFirstFolder(const std::string& path);
bool IsLink(const std::string& path);

// Handles (file_handles.cpp) -----------------------------------------------------------

bool IsPacked(hvl_file* file);
bool IsDisk(hvl_file* file);
// Handles on an archive that goes away become dead rather than dangling.
void DetachHandles(hvl_dbase* dbase);
// Copies exactly size bytes; false on any short read or write.
bool CopyBytes(hvl_file* from, hvl_file* to, uint64_t size);

// Listings (file_listings.cpp) ---------------------------------------------------------

// Entries sorted by name without regard to case, each name once (the first place has it).
struct Listing
{
    std::vector<hvl_finfo_s> entries;

    void add(const hvl_finfo_s& info);
};

// Everything a pattern names: relative through the search list, rooted on disk.
void ListInto(const std::string& rawPattern, Listing& listing);

} // namespace hvl_files
