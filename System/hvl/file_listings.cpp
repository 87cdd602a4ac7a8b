// Listings of what the search list holds, and files found, removed and renamed by name.
#include "System/hvl/file_internal.h"

#include "System/hvl/memory.h"

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <unistd.h>

using namespace hvl_files;

namespace {

// Every entry of the tree below folder whose name ends in suffix, named from the folder on.
void SearchTree(const std::string& folder, const std::string& prefix, const std::string& suffix, Listing& listing)
{
    // Names are matched against suffix without regard to case. For example, suffix ".png" under
    // "art" lists "art/ui/Icon.PNG" as "ui/Icon.PNG".
    DiskSearch(folder, "*", [&](const hvl_finfo_s& entry) {
        const std::string name = entry.name;
        // Skipping the dot entries keeps the recursion from climbing or looping.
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

// Only files and links are removed: never a folder or a device.
bool RemovePlainFile(const std::string& path)
{
    struct stat info;
    // lstat judges a link itself, not its target, so unlinking a link removes only the link.
    if (lstat(path.c_str(), &info) != 0 || !(S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)))
        return false;
    return ::unlink(path.c_str()) == 0;
}

} // namespace

namespace hvl_files {

void Listing::add(const hvl_finfo_s& info)
{
    // A binary search finds where the name would go in case-blind order.
    auto at = std::lower_bound(entries.begin(), entries.end(), info,
                               [](const hvl_finfo_s& a, const hvl_finfo_s& b) { return strcasecmp(a.name, b.name) < 0; });
    // An existing name of any case is kept, so the first add wins. Callers add in search-list
    // order, so earlier places hide later ones; for example, "README.TXT" from an archive is
    // dropped after "Readme.txt" from a folder.
    if (at != entries.end() && strcasecmp(at->name, info.name) == 0)
        return;
    entries.insert(at, info);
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
                // An archive is matched with the whole relative pattern, while a folder is
                // searched with its folder part joined to the node path and the last part as the
                // wildcard.
                for (bool found = hvl_dbase_findfirst(node->dbase, pattern.c_str(), &search); found;
                     found = hvl_dbase_findnext(node->dbase, &search)) {
                    hvl_finfo_s info;
                    // Only the last component is kept, so archive entries look like the plain
                    // names disk searches give. They are marked packed and read-only.
                    FillInfo(info, NamePart(search.name),
                             kHvlAttrPacked | kHvlAttrReadOnly | (search.folder ? uint32_t(kHvlAttrFolder) : 0u), search.size);
                    listing.add(info);
                }
                // findclose runs even when findfirst found nothing.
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

} // namespace hvl_files

void hvl_create_list(hvl_flist_s* list, const char* pattern)
{
    if (!list)
        return;
    // The list's old contents are freed first, so a list can be reused. With no match it stays at
    // null and 0.
    hvl_destroy_list(list);
    Listing listing;
    ListInto(Normalised(pattern), listing);
    if (listing.entries.empty())
        return;
    // The caller owns this array and frees it with hvl_destroy_list.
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
    // The first place in search order that holds the name answers, folder or archive alike.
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
    // The result is 0 on success and 1 on failure, not an errno value.
    if (name.empty())
        return 1;
    if (IsRooted(name))
        return RemovePlainFile(ResolveCase(name)) ? 0 : 1;
    for (Node* node = gHead; node; node = node->next) {
        if (node->kind != kNodeFolder)
            continue;
        // Only folder nodes are tried, and the first folder where a plain file is removed ends the
        // search.
        if (!RemovePlainFile(ResolveCase(Join(node->path, name))))
            continue;
        // Only the nearest archive behind that folder which holds the name is marked for a fresh
        // check, since its copy may now be the visible one.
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
        // Both names join the same folder node's path. Only the old one is case-resolved, and the
        // first folder where the rename succeeds wins; archives are never changed.
        if (std::rename(from.c_str(), Join(node->path, newName).c_str()) == 0)
            return 0;
    }
    return 1;
}

bool hvl_any_match(const char* pattern)
{
    Listing listing;
    ListInto(Normalised(pattern), listing);
    return !listing.entries.empty();
}
