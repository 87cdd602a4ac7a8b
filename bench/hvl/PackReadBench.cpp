// Reading every entry of a ~50 MB pack through the hvl layer, beside plain zlib inflating
// the same compressed bytes from the same file.
#include "System/FCFile.h"
#include "System/hvl/dbase.h"
#include "System/hvl/file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <vector>
#include <zlib.h>

namespace {

// Ten files of 5 MiB each give 52,428,800 content bytes, the ~50 MB that each benchmark reads per
// iteration.
constexpr int kFiles = 10;
constexpr int kFileSize = 5 * 1024 * 1024;
// Each read or inflate pass asks for at most 64 KiB of output.
constexpr size_t kOutput = 65536;

// The temporary folder holds the source parts and the pack for the whole run. The byte totals feed
// the counters, and dbase stays null when building or opening failed, which each benchmark checks
// before timing.
struct Pack
{
    QTemporaryDir dir;
    QString path;
    uint64_t contentBytes = 0;
    uint64_t packedBytes = 0;
    hvl_dbase* dbase = nullptr;
};

// The same seed always gives the same bytes. Words are appended until the size is reached and the
// overshoot is then cut; the longest word has 8 bytes, so the extra 16 reserved bytes cover it.
QByteArray Text(int size, quint32 seed)
{
    static const char* const words[] = {"sword ",   "shield ", "dragon ",  "ranger ", "spell ",  "tower ",
                                        "gold\r\n", "orc ",    "paladin ", "scroll ", "potion ", "42 "};
    QRandomGenerator random(seed);
    QByteArray bytes;
    bytes.reserve(size + 16);
    while (bytes.size() < size)
        bytes.append(words[random.bounded(12)]);
    bytes.truncate(size);
    return bytes;
}

Pack& TestPack()
{
    // Built on the first call and shared by all three benchmarks, so each reads the same
    // compressed bytes and the build is done before any timed loop.
    static Pack pack = [] {
        Pack made;
        const QString source = made.dir.path() + "/src";
        QDir().mkpath(source);
        // Seeds 1 to 10 make the parts differ from each other while staying identical from run to
        // run.
        for (int i = 0; i < kFiles; ++i) {
            QFile file(source + QString::asprintf("/part%02d.txt", i));
            file.open(QIODevice::WriteOnly);
            file.write(Text(kFileSize, quint32(i + 1)));
            // Counts the size asked for, not what write returned.
            made.contentBytes += kFileSize;
        }
        made.path = made.dir.path() + "/bench.dat";
        const QByteArray output = QFile::encodeName(made.path);
        const QString previous = QDir::currentPath();
        // The build runs with the source folder as the current directory, against which the
        // relative "*.txt" argument resolves. The previous directory is restored afterwards.
        QDir::setCurrent(source);
        const char* argv[] = {"build", "-q", output.constData(), "*.txt"};
        hvl_dbase_build(4, argv);
        QDir::setCurrent(previous);
        made.dbase = hvl_dbase_open(output.constData());
        // The null check in the loop guard leaves packedBytes at 0 when the pack could not be
        // opened.
        for (uint32_t i = 0; made.dbase && i < made.dbase->count; ++i)
            made.packedBytes += made.dbase->entries[i].packed;
        return made;
    }();
    return pack;
}

void ReadThroughLayer(benchmark::State& state)
{
    Pack& pack = TestPack();
    if (!pack.dbase) {
        state.SkipWithError("pack not built");
        return;
    }
    std::vector<char> buffer(kOutput);
    for (auto _ : state) {
        uint64_t total = 0;
        // Opens every entry through the hvl layer and reads it in 64 KiB chunks until a read
        // returns 0.
        for (uint32_t i = 0; i < pack.dbase->count; ++i) {
            hvl_dbase_file* file = hvl_dbase_fopen(pack.dbase, &pack.dbase->entries[i], "rb");
            size_t got = 0;
            while ((got = hvl_dbase_fread(buffer.data(), 1, buffer.size(), file)) > 0)
                total += got;
            hvl_dbase_fclose(file);
        }
        // Passing the total on keeps the reads from being optimised away.
        benchmark::DoNotOptimize(total);
    }
    // Throughput is counted in uncompressed content bytes for all three benchmarks, so their rates
    // compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pack.contentBytes));
    state.counters["content_MB"] = double(pack.contentBytes) / 1e6;
    state.counters["packed_MB"] = double(pack.packedBytes) / 1e6;
}

void ReadThroughFCFile(benchmark::State& state)
{
    Pack& pack = TestPack();
    if (!pack.dbase) {
        state.SkipWithError("pack not built");
        return;
    }
    // The pack is registered for name lookup during this benchmark only and removed once the timed
    // loop ends.
    hvl_add_path(QFile::encodeName(pack.path).constData());
    std::vector<char> buffer(kOutput);
    for (auto _ : state) {
        uint64_t total = 0;
        // Looks the parts up by their bare names, so this loop runs over kFiles rather than the
        // pack's entry count.
        for (int i = 0; i < kFiles; ++i) {
            FCFile file(QString::asprintf("part%02d.txt", i));
            file.open(1);
            qint64 got = 0;
            while ((got = file.readBlock(buffer.data(), qint64(buffer.size()))) > 0)
                total += uint64_t(got);
        }
        benchmark::DoNotOptimize(total);
    }
    hvl_remove_all_paths();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pack.contentBytes));
    state.counters["content_MB"] = double(pack.contentBytes) / 1e6;
    state.counters["packed_MB"] = double(pack.packedBytes) / 1e6;
}

// The same compressed bytes, read from the same file and inflated with zlib alone.
void RawInflate(benchmark::State& state)
{
    Pack& pack = TestPack();
    if (!pack.dbase) {
        state.SkipWithError("pack not built");
        return;
    }
    std::vector<unsigned char> input(16384);
    std::vector<unsigned char> output(kOutput);
    for (auto _ : state) {
        uint64_t total = 0;
        // The file is opened once per iteration, and that cost is part of the timing.
        FILE* file = std::fopen(QFile::encodeName(pack.path).constData(), "rb");
        for (uint32_t i = 0; i < pack.dbase->count; ++i) {
            const hvl_dbase_entry& entry = pack.dbase->entries[i];
            // Each entry gets a fresh inflate stream starting at its own offset.
            fseeko(file, off_t(entry.offset), SEEK_SET);
            z_stream stream{};
            inflateInit(&stream);
            // Reads are capped at the entry's packed size, so a stream that has not ended stops at
            // its last byte instead of running into the next entry.
            uint32_t left = entry.packed;
            int result = Z_OK;
            while (result != Z_STREAM_END) {
                if (stream.avail_in == 0) {
                    // A step of 0 means the entry's bytes are used up before the stream's end,
                    // which ends the loop.
                    const size_t step = std::min<size_t>(left, input.size());
                    if (step == 0 || std::fread(input.data(), 1, step, file) != step)
                        break;
                    left -= uint32_t(step);
                    stream.next_in = input.data();
                    stream.avail_in = uInt(step);
                }
                // Output is overwritten on each pass and only counted: an entry of 5,242,880 bytes
                // takes 80 passes of 65,536.
                stream.next_out = output.data();
                stream.avail_out = uInt(output.size());
                result = inflate(&stream, Z_NO_FLUSH);
                if (result != Z_OK && result != Z_STREAM_END)
                    break;
                total += output.size() - stream.avail_out;
            }
            // Runs even after a break, so each stream's zlib state is freed.
            inflateEnd(&stream);
        }
        std::fclose(file);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pack.contentBytes));
    state.counters["content_MB"] = double(pack.contentBytes) / 1e6;
    state.counters["packed_MB"] = double(pack.packedBytes) / 1e6;
}

} // namespace

BENCHMARK(RawInflate)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadThroughLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadThroughFCFile)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
