// Mounts any bytes as a packed .dat archive the way the program mounts its packs (the file
// layer's search path) and reads every entry the mount offers through the program's own
// path: listed by folder, opened by name with hvl_fopen and read whole by FCFile::readAll,
// in small pieces, by character and after seeks. What the program reads must be what the
// pack holds, whatever the piece size, and nothing may be read from outside the pack.
#include "System/DOptions.h"
#include "System/FCFile.h"
#include "System/FCFileManager.h"
#include "System/hvl/dbase.h"
#include "System/hvl/file.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string gPath;

// Entries that declare more than this are read whole only; compressed entries declare sizes
// up to about a thousand times their bytes.
constexpr uint32_t kPieceReadLimit = 1u << 20;

// The entry's content through the pack's own reader, for comparison.
std::string PackContent(hvl_dbase* dbase, hvl_dbase_entry* entry, bool& error)
{
    std::string content;
    error = true;
    hvl_dbase_file* file = hvl_dbase_fopen(dbase, entry, "rb");
    if (!file)
        return content;
    std::vector<char> buffer(1 << 16);
    size_t got = 0;
    while ((got = hvl_dbase_fread(buffer.data(), 1, buffer.size(), file)) > 0) {
        content.append(buffer.data(), got);
        if (content.size() > entry->size)
            std::abort(); // more than the entry declares
    }
    error = hvl_dbase_ferror(file) != 0;
    hvl_dbase_fclose(file);
    return content;
}

// The named file read through the search path in pieces of the given size.
std::string ReadInPieces(const char* name, size_t piece, bool& error)
{
    std::string content;
    error = true;
    hvl_file* file = hvl_fopen(name, "rb");
    if (!file)
        return content;
    std::vector<char> buffer(piece);
    size_t got = 0;
    while ((got = hvl_fread(buffer.data(), 1, piece, file)) > 0)
        content.append(buffer.data(), got);
    error = hvl_ferror(file) != 0;
    hvl_fclose(file);
    return content;
}

void Exercise(const char* name, const uint8_t* data, size_t size)
{
    hvl_file* file = hvl_fopen(name, size > 0 && (data[0] & 1) ? "rt" : "rb");
    if (!file)
        return;
    char line[64];
    for (size_t i = 0; i < size && i < 16; ++i) {
        switch (data[i] % 7) {
        case 0: hvl_fgetc(file); break;
        case 1: hvl_fgets(line, sizeof(line), file); break;
        case 2: hvl_ungetc('x', file); break;
        case 3: hvl_fseek(file, long(data[i]) * 37, SEEK_SET); break;
        case 4: hvl_fseek(file, -1, SEEK_END); break;
        case 5: hvl_rewind(file); break;
        case 6: hvl_ftell(file); break;
        }
    }
    hvl_fclose(file);
}

void ReadEntry(hvl_dbase* dbase, hvl_dbase_entry* entry, const uint8_t* data, size_t size)
{
    const char* name = entry->name.c_str();
    hvl_finfo_s info;
    // Names the search path sends to the disk (rooted ones) or finds elsewhere are not the pack's.
    if (!hvl_file_exists(name, &info) || !(info.attributes & kHvlAttrPacked) || (info.attributes & kHvlAttrFolder))
        return;
    hvl_dbase_entry* found = hvl_dbase_find(dbase, name);
    if (found == nullptr)
        std::abort(); // the mount offers what the pack does not hold
    bool packError = false;
    const std::string content = PackContent(dbase, found, packError);

    // The program names files by text: a name that is no text in the system's encoding is
    // never asked for.
    const QString text = QFile::decodeName(QByteArray::fromStdString(entry->name));
    if (QFile::encodeName(text) == QByteArray::fromStdString(entry->name)) {
        FCFile file{FCString(text)};
        if (file.open(QIODevice::ReadOnly)) {
            // A failed read gives nothing, a good one all the pack holds.
            const QByteArray whole = file.readAll();
            file.close();
            if (packError ? !whole.isEmpty() : whole != QByteArray::fromStdString(content))
                std::abort();
        } else if (!packError) {
            std::abort(); // the pack reads it, yet the program cannot open it
        }
    }
    if (found->size > kPieceReadLimit)
        return;
    for (size_t piece : {size_t(1), size_t(7), size_t(4099)}) {
        bool error = false;
        const std::string parts = ReadInPieces(name, piece, error);
        if (error != packError || (!error && parts != content))
            std::abort(); // reads disagree with the piece size
    }
    Exercise(name, data, size);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The search path holds an empty installation folder, so no name is found on disk.
    static QTemporaryDir installation;
    DOptions::SetAppPath(FCString(installation.path()));
    FCFileManager::StartUp();
    // In memory where there is such a folder: every input is written to it.
    char name[] = "/dev/shm/valtor-fuzz-pack-XXXXXX.dat";
    int descriptor = mkstemps(name, 4);
    if (descriptor < 0) {
        std::strcpy(name, "/tmp/valtor-fuzz-pack-XXXXXX.dat");
        descriptor = mkstemps(name, 4);
    }
    if (descriptor < 0)
        std::abort();
    close(descriptor);
    gPath = name;
    std::atexit([] { unlink(gPath.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* out = std::fopen(gPath.c_str(), "wb");
    if (!out)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, out) != size)
        std::abort();
    std::fclose(out);

    hvl_dbase* dbase = hvl_dbase_open(gPath.c_str());
    const bool mounted = hvl_add_path(gPath.c_str());
    if (mounted != (dbase != nullptr))
        std::abort(); // the program mounts what the pack reader refuses, or the other way round
    if (!dbase)
        return 0;

    // Every folder of the pack listed as the program lists a folder of documents.
    std::set<std::string> folders{std::string()};
    for (uint32_t i = 0; i < dbase->count; ++i) {
        const std::string& entry = dbase->entries[i].name;
        const size_t slash = entry.rfind('/');
        folders.insert(slash == std::string::npos ? std::string() : entry.substr(0, slash + 1));
    }
    for (const std::string& folder : folders) {
        hvl_flist_s list;
        FCFileManager::CreateFileInfoList(&list, (folder + "*").c_str());
        FCFileManager::DestroyFileInfolist(&list);
    }
    for (uint32_t i = 0; i < dbase->count; ++i)
        ReadEntry(dbase, &dbase->entries[i], data, size);

    hvl_remove_path(gPath.c_str());
    hvl_dbase_close(dbase);
    return 0;
}
