// Folder packs: a folder tree in an index file and a data file, and back.
#include "System/hvl/file_internal.h"

#include <string>
#include <vector>

using namespace hvl_files;

namespace {

// Zero bytes count as written, because hvl_fwrite of zero items returns 0.
bool WriteAll(hvl_file* file, const void* data, size_t size) { return size == 0 || hvl_fwrite(data, 1, size, file) == size; }

bool Write32(hvl_file* file, uint32_t value)
{
    // Little-endian whatever the host: 0x01020304 is written as 04 03 02 01.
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

// Writes the index as tagged records: tag 0 is a file (name length, name, size) whose bytes are
// appended to data in the same order, tag 1 opens a folder, and tag 2 closes it. For example, a
// 5-byte "a.txt" adds 0, 5, "a.txt", 5 to the index and 5 bytes to data. The data file holds no
// offsets, so unpacking must replay the index in order.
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
            // Links to folders are left out, so a link cycle cannot recurse.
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
    // The rejected names could leave the destination: separators, the dot names, and a drive
    // prefix like "C:".
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           !(name.size() >= 2 && name[1] == ':');
}

} // namespace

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
    // Tag 3 marks a complete index; hvl_unpack succeeds only when it reads one.
    const bool ok = index && data && PackInto(folder, index, data) && Write32(index, 3);
    if (!ok) {
        // Closing replacing handles without a commit discards the new files, and a null handle
        // only gives -1.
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
    // The whole run happens below destination, and the folders stack tracks the current depth
    // inside it.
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
        // Lengths of 0 or above 259 are refused before any buffer is sized.
        if (!FileRead32(index, length) || length == 0 || length > 259)
            return false;
        text.assign(length, '\0');
        // Embedded NULs and unsafe components are refused, so every joined path stays below the
        // destination.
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
            // A link already at that spot is refused, so nothing is written through it outside the
            // destination.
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
            // The same link check applies to each folder before it is made.
            if (IsLink(PlaceInFirstFolder(current())) || hvl_mkdir(current().c_str()) != 0)
                break;
        } else if (tag == 2) {
            // Never climb above the destination.
            if (folders.empty())
                break;
            folders.pop_back();
        } else if (tag == 3) {
            // Only the end tag makes the result true; any earlier stop leaves in place the files
            // already committed.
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
