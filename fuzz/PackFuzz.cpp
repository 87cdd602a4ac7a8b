// Mounts any bytes as a packed .dat archive and reads every entry it accepts: whole, in
// small pieces, by character and after seeks. Reads must agree whatever the piece size,
// and nothing may be read from outside the pack.
#include "hvl/dbase.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string gPath;

// The content of an entry read in pieces of the given size; error tells whether a read failed.
std::string ReadEntry(hvl_dbase* dbase, hvl_dbase_entry* entry, size_t piece, bool& opened, bool& error)
{
    std::string content;
    hvl_dbase_file* file = hvl_dbase_fopen(dbase, entry, "rb");
    opened = file != nullptr;
    error = false;
    if (!file)
        return content;
    std::vector<char> buffer(piece);
    size_t got = 0;
    while ((got = hvl_dbase_fread(buffer.data(), 1, piece, file)) > 0) {
        content.append(buffer.data(), got);
        if (content.size() > entry->size)
            std::abort(); // more than the entry declares
    }
    error = hvl_dbase_ferror(file) != 0;
    hvl_dbase_fclose(file);
    return content;
}

void Exercise(hvl_dbase* dbase, hvl_dbase_entry* entry, const uint8_t* data, size_t size)
{
    hvl_dbase_file* file = hvl_dbase_fopen(dbase, entry, size > 0 && (data[0] & 1) ? "rt" : "rb");
    if (!file)
        return;
    char line[64];
    for (size_t i = 0; i < size && i < 16; ++i) {
        switch (data[i] % 6) {
        case 0: hvl_dbase_fgetc(file); break;
        case 1: hvl_dbase_fgets(line, sizeof(line), file); break;
        case 2: hvl_dbase_ungetc('x', file); break;
        case 3: hvl_dbase_fseek(file, long(data[i]) * 37, SEEK_SET); break;
        case 4: hvl_dbase_fseek(file, -1, SEEK_END); break;
        case 5: hvl_dbase_rewind(file); break;
        }
    }
    hvl_dbase_fclose(file);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // In memory where there is such a folder: every input is written to it.
    char name[] = "/dev/shm/valtor-fuzz-pack-XXXXXX";
    int descriptor = mkstemp(name);
    if (descriptor < 0) {
        std::strcpy(name, "/tmp/valtor-fuzz-pack-XXXXXX");
        descriptor = mkstemp(name);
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
    if (!dbase)
        return 0;
    for (uint32_t i = 0; i < dbase->count && i < 64; ++i) {
        hvl_dbase_entry* entry = &dbase->entries[i];
        bool wholeOpened = false;
        bool wholeError = false;
        const std::string whole = ReadEntry(dbase, entry, 1 << 16, wholeOpened, wholeError);
        // Compressed entries declare sizes up to about a thousand times their bytes: keep the
        // piece reads to small entries so a run stays fast.
        if (wholeOpened && entry->size <= (1u << 20)) {
            for (size_t piece : {size_t(1), size_t(7), size_t(4099)}) {
                bool opened = false;
                bool error = false;
                const std::string parts = ReadEntry(dbase, entry, piece, opened, error);
                if (!opened || error != wholeError || (!error && parts != whole))
                    std::abort(); // reads disagree with the piece size
            }
        }
        if (!wholeError && wholeOpened && whole.size() != hvl_dbase_content_size(entry))
            std::abort(); // a read without error delivered less than the content
        Exercise(dbase, entry, data, size);
    }
    hvl_dbase_close(dbase);
    return 0;
}
