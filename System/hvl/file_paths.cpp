// Start-up and the search list: the folders and mounted archives a relative name is looked up in.
#include "System/hvl/file_internal.h"

#include "System/hvl/debug.h"
#include "System/hvl/memory.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

using namespace hvl_files;

namespace {

// Set only once every start function has succeeded; while it is set, hvl_startup returns 2 and
// does nothing.
bool gStarted = false;
// Set for the length of hvl_shutdown, so a shutdown function that calls hvl_shutdown again returns
// at once instead of running the table a second time.
bool gShuttingDown = false;
// Lets MountDefault mount only once; UnmountAll clears it, so the next start-up mounts again.
bool gDefaultMounted = false;
std::vector<std::string> gPackFolders;

// Only a node that holds a database gets DetachHandles and hvl_dbase_close, in that order, before
// the node is deleted.
void FreeNode(Node* node)
{
    if (node->dbase) {
        DetachHandles(node->dbase);
        hvl_dbase_close(node->dbase);
    }
    delete node;
}

// The index is unused and the result is always 0, so mounting never makes start-up fail. The add
// call comes before the ||, so every pack found is added even after one has succeeded. Each added
// pack goes to the head: with folders A then B, B's pack ends up in front of A's.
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

// start gets its own table index and returns 0 on success; shutdown gets the same index.
struct StartEntry
{
    int (*start)(int);
    void (*shutdown)(int);
};

// Start-up runs this table top to bottom and shutdown bottom to top, so memory starts before
// anything else and the paths are unmounted before memory shuts down.
const StartEntry kStartTable[] = {
    {hvl_memory_start, hvl_memory_shutdown},
    {hvl_debug_start, NoShutdown},
    {MountDefault, UnmountAll},
};
constexpr int kStartCount = int(sizeof(kStartTable) / sizeof(kStartTable[0]));

} // namespace

// Start-up ---------------------------------------------------------------------------

void hvl_set_pack_folders(const char* const* folders, int count)
{
    // Each call replaces the whole list, and a null array or a count of 0 leaves it empty. Only
    // names starting with '/' are kept, and an exact repeat is dropped: {"/a", "b", "/a"} keeps
    // just "/a". MountDefault reads the list, so it must be set before hvl_startup.
    gPackFolders.clear();
    for (int i = 0; i < count && folders; ++i) {
        if (folders[i] && folders[i][0] == '/' &&
            std::find(gPackFolders.begin(), gPackFolders.end(), folders[i]) == gPackFolders.end())
            gPackFolders.emplace_back(folders[i]);
    }
}

// When entry i fails, entries i-1 down to 0 are shut down in reverse order and the failing result
// is returned; gStarted stays false.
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
    // A null or empty name is refused.
    if (!rawPath || !*rawPath)
        return false;
    const std::string path = Normalised(rawPath);
    // A name already listed (compared without case) is moved to the head instead of being added
    // twice. A folder node and the node right after it with the same name move together: X, F(p),
    // A(p), Y becomes F(p), A(p), X, Y.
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
    // Trailing slashes are dropped except the root's own: "/data//" becomes "/data", and "/"
    // stays.
    while (searchPath.size() > 1 && searchPath.back() == '/')
        searchPath.pop_back();
    std::vector<std::pair<std::string, bool>> matches;
    const std::string folder = FolderPart(searchPath);
    // The name part may hold wildcards; every match except "." and ".." is recorded together with
    // whether it is a folder.
    DiskSearch(folder, NamePart(searchPath), [&](const hvl_finfo_s& info) {
        const std::string name = info.name;
        if (name == "." || name == "..")
            return true;
        matches.emplace_back(Join(folder, name), (info.attributes & kHvlAttrFolder) != 0);
        return true;
    });
    // The root, or a plain name the search did not return, is checked with stat, and a hit becomes
    // the only match.
    if (searchPath == "/" || (!HasWildcards(searchPath) && matches.empty())) {
        struct stat info;
        if (stat(searchPath.c_str(), &info) == 0)
            matches.assign(1, {searchPath, S_ISDIR(info.st_mode)});
    }

    bool added = false;
    // Nodes store the name as given, not the match. A folder goes to the head. An archive goes
    // right after the head when this call has already added a node, so the folder stays in front
    // of its archives. A file that does not open as a database is skipped.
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
    // Every node with this name is removed, not just the first, so a folder and its archives go
    // together.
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

// The first archive node with this name supplies the 16 bytes; guid is left untouched when no node
// matches.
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

// Index 0 is the head. A negative index, or one past the end, gives null, and kind is filled only
// when it is given. The returned text lives as long as its node.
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
