/*
 * Tests the debug-output sink table and the tracked allocator through their C interface. The
 * output tests install and remove sink functions, either Recorder, which appends to gReceived, or
 * built-in sinks looked up by name. They then print and check which sinks received which texts,
 * and in what order. Each output test holds a SinkReset, so the shared sink table and gReceived
 * are emptied when the test ends, whatever its result. The allocator tests reuse gReceived through
 * the report function, set it back to null themselves, and the death tests run each faulty call
 * sequence in a child process that must exit with code 1 and print the expected message.
 */
#include "System/hvl/debug.h"
#include "System/hvl/file.h"
#include "System/hvl/memory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace debug_memory_test {

namespace {

// Every text delivered to Recorder, one entry per call, in call order; shared by the sink tests
// and by the allocator report.
QStringList gReceived;

// Decodes with the local 8-bit codec, so the bytes a sink receives compare directly with QString
// literals.
void Recorder(const char* text) { gReceived << QString::fromLocal8Bit(text); }

// Report function for the death tests: EXPECT_EXIT matches its pattern against the child's stderr,
// so the message must go there.
void ToStderr(const char* text) { std::fprintf(stderr, "%s\n", text); }

// RAII guard: its destructor removes the four named sinks and Recorder, then clears gReceived. The
// next test therefore starts with no sinks installed even if this one failed partway; removing a
// sink that is not installed only returns false.
struct SinkReset
{
    ~SinkReset()
    {
        for (const char* name : {"console", "debugger", "file", "mono"})
            hvl_remove_sink(hvl_named_sink(name));
        hvl_remove_sink(Recorder);
        gReceived.clear();
    }
};

} // namespace

TEST(DebugOutput, SlotsInstallOnceAndOutputFollowsThem)
{
    SinkReset reset;
    // Precondition: with no sink installed, output counts as off, which depends on earlier tests
    // having cleaned up.
    EXPECT_FALSE(hvl_debug_output_on());
    EXPECT_TRUE(hvl_install_sink(Recorder));
    // A second install of the same function is refused, so one sink never receives a text twice.
    EXPECT_FALSE(hvl_install_sink(Recorder));
    EXPECT_TRUE(hvl_debug_output_on());
    EXPECT_TRUE(hvl_remove_sink(Recorder));
    EXPECT_FALSE(hvl_remove_sink(Recorder));
    EXPECT_FALSE(hvl_debug_output_on());
    // With no sink installed, the formatted text goes nowhere and gReceived stays empty.
    hvl_debug_print("dropped %d", 1);
    EXPECT_TRUE(gReceived.isEmpty());

    // Console takes the first slot and Recorder the second, so removing console leaves a free slot
    // in front of Recorder.
    EXPECT_TRUE(hvl_install_sink(hvl_named_sink("console")));
    EXPECT_TRUE(hvl_install_sink(Recorder));
    EXPECT_TRUE(hvl_remove_sink(hvl_named_sink("console")));
    // Installed behind the gap the removal left, it is still installed once only.
    EXPECT_FALSE(hvl_install_sink(Recorder));
    EXPECT_TRUE(hvl_debug_output_on());
    hvl_debug_print("HVL File: Added path \"%s\"\n", "Art");
    hvl_debug_line("line");
    // A print delivers the formatted text as one call, newline included; a line delivers its text
    // and then a separate "\n", giving three entries.
    EXPECT_EQ(gReceived, (QStringList{"HVL File: Added path \"Art\"\n", "line", "\n"}));

    // Texts longer than the buffer are cut.
    gReceived.clear();
    // 5000 characters go in and 1023 reach the sink in a single call.
    hvl_debug_print("%s", std::string(5000, 'x').c_str());
    ASSERT_EQ(gReceived.size(), 1);
    EXPECT_EQ(gReceived[0].size(), 1023);
    // An unknown name yields null rather than some default sink.
    EXPECT_EQ(hvl_named_sink("nothing"), nullptr);
}

TEST(DebugOutput, EightSlotsAtMost)
{
    SinkReset reset;
    // Static, so the captureless lambdas below can reach it; only captureless lambdas convert to
    // the hvl_sink_fn function pointers.
    static QStringList calls;
    hvl_sink_fn sinks[] = {
        [](const char*) { calls << "0"; }, [](const char*) { calls << "1"; }, [](const char*) { calls << "2"; },
        [](const char*) { calls << "3"; }, [](const char*) { calls << "4"; }, [](const char*) { calls << "5"; },
        [](const char*) { calls << "6"; }, [](const char*) { calls << "7"; }, [](const char*) { calls << "8"; },
    };
    // Eight installs fill every slot, so the ninth is refused.
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(hvl_install_sink(sinks[i]));
    EXPECT_FALSE(hvl_install_sink(sinks[8]));
    // Removing sinks[2] frees the third slot, sinks[8] takes it, and a print calls the slots in
    // order, so "8" is third in calls.
    hvl_remove_sink(sinks[2]);
    EXPECT_TRUE(hvl_install_sink(sinks[8]));
    hvl_debug_print("x");
    EXPECT_EQ(calls, (QStringList{"0", "1", "8", "3", "4", "5", "6", "7"}));
    // Removes all nine, including any not installed, for which removal just returns false.
    for (hvl_sink_fn sink : sinks)
        hvl_remove_sink(sink);
}

TEST(DebugOutput, CommandLineIsReadAfterTheEnvironment)
{
    SinkReset reset;
    // The environment turns file and debugger on (spaces around names and values are tolerated);
    // mono=x is expected to leave mono off.
    setenv(kHvlDebugVariable, "file=1, debugger = 1, mono=x", 1);
    // Read after the environment: "hvldebug=Console" turns console on regardless of case, a
    // leading '-' turns a sink off, and a bare "hvldebug" changes nothing.
    const char* const arguments[] = {"valtor", "hvldebug=Console", "-hvldebug=file", "hvldebug", "-hvldebug=debugger"};
    hvl_set_command_line(5, arguments);
    EXPECT_EQ(hvl_debug_start(1), 0);
    EXPECT_TRUE(hvl_sink_installed(hvl_named_sink("console")));
    EXPECT_FALSE(hvl_sink_installed(hvl_named_sink("file")));
    EXPECT_FALSE(hvl_sink_installed(hvl_named_sink("debugger")));
    EXPECT_FALSE(hvl_sink_installed(hvl_named_sink("mono")));

    // Sinks installed by the earlier start persist: console=0 removes the console left from the
    // first round, while MONO=7 (any case, ';' as separator) installs mono.
    setenv(kHvlDebugVariable, "MONO=7;console=0", 1);
    const char* const start[] = {"hvldebug=debugger"};
    hvl_set_command_line(1, start);
    hvl_debug_start(1);
    EXPECT_TRUE(hvl_sink_installed(hvl_named_sink("mono")));
    EXPECT_FALSE(hvl_sink_installed(hvl_named_sink("console")));
    EXPECT_TRUE(hvl_sink_installed(hvl_named_sink("debugger")));
    // Clears the environment, command line and report function, so later tests see none of them.
    unsetenv(kHvlDebugVariable);
    hvl_set_command_line(0, nullptr);
    hvl_set_report_function(nullptr);
}

TEST(DebugOutput, StartWritesTheHeaderLines)
{
    SinkReset reset;
    unsetenv(kHvlDebugVariable);
    hvl_set_command_line(0, nullptr);
    hvl_install_sink(Recorder);
    hvl_debug_start(1);
    // With no environment or arguments, start sends six header texts to the installed sink.
    ASSERT_EQ(gReceived.size(), 6);
    EXPECT_EQ(gReceived[0], "\n");
    // The third text is the full program path, ending with a slash and the short name that
    // hvl_program_path(true) gives.
    EXPECT_EQ(gReceived[2], QString::fromLocal8Bit(hvl_program_path(false)));
    EXPECT_TRUE(gReceived[2].endsWith(QString("/") + hvl_program_path(true)));
    // The fifth text is 25 characters long, its trailing newline included.
    EXPECT_EQ(gReceived[4].size(), 25);
    EXPECT_TRUE(gReceived[4].endsWith("\n"));
    hvl_set_report_function(nullptr);
}

// debug.txt goes to the folder the program names (its cache folder), emptied at start; a
// debug.txt there or in the working folder that links elsewhere never has its target written.
TEST(DebugOutput, FileSinkWritesDebugTxtInItsFolderNeverThroughALink)
{
    SinkReset reset;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // victim.txt stands for any file that must survive: each link below points at it, and the last
    // check expects its bytes unchanged.
    const QString victim = dir.path() + "/victim.txt";
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    const QString working = dir.path() + "/work";
    ASSERT_TRUE(QDir().mkpath(working));
    // Making the working folder current, with a debug.txt there that links to victim, checks that
    // the file sink never writes through this link either.
    ASSERT_TRUE(QFile::link(victim, working + "/debug.txt"));
    const QString previous = QDir::currentPath();
    QDir::setCurrent(working);
    struct Case
    {
        const char* name;
        bool link;
        QByteArray before; // what debug.txt held before
    };
    // A missing file, one holding an earlier session's text that must be emptied, and a link that
    // must stay a link and never be written through.
    const Case cases[] = {
        {"new file", false, QByteArray()},
        {"earlier session's file", false, QByteArray("last time\n")},
        {"link to another file", true, QByteArray()},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh cache1, cache2, cache3 folder per case, so the cases cannot see each other's
        // debug.txt.
        const QString folder = dir.path() + "/cache" + QString::number(++n);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString debug = folder + "/debug.txt";
        if (c.link) {
            ASSERT_TRUE(QFile::link(victim, debug));
        } else if (!c.before.isEmpty()) {
            QFile file(debug);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.before);
        }
        // Must come before the install, since the file sink writes to the folder set here; null
        // afterwards unsets it for later tests.
        hvl_set_debug_folder(QFile::encodeName(folder).constData());
        ASSERT_TRUE(hvl_install_sink(hvl_named_sink("file")));
        hvl_debug_print("HVL File: Error - Invalid path \"%s\"\n", "x.dat");
        hvl_debug_line("second");
        ASSERT_TRUE(hvl_remove_sink(hvl_named_sink("file")));
        hvl_set_debug_folder(nullptr);
        QFile file(debug);
        if (c.link) {
            EXPECT_TRUE(QFileInfo(debug).isSymLink());
        } else {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // Only this session's two texts, so any earlier content was dropped when the sink
            // started.
            EXPECT_EQ(file.readAll(), QByteArray("HVL File: Error - Invalid path \"x.dat\"\nsecond\n"));
        }
    }
    QDir::setCurrent(previous);
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // After all three cases, the link target still holds exactly what it was given.
    EXPECT_EQ(file.readAll(), QByteArray("precious"));
}

TEST(TrackedAllocator, ReportCountsBlocksBytesAndOverhead)
{
    const hvl_memory_stats before = hvl_memory_statistics();
    // Block counts are process-wide, so a block leaked by any earlier test would skew every count
    // below.
    ASSERT_EQ(before.blocks, 0u) << "a block of an earlier test was not freed";
    gReceived.clear();
    hvl_set_report_function(Recorder);
    char* first = static_cast<char*>(HVL_MALLOC(10));
    char* second = static_cast<char*>(HVL_MALLOC(20));
    // Sends the report through Recorder, seven texts for two live blocks.
    hvl_memory_report(3);
    // 28 bytes of overhead counted per block, whatever the block takes on this machine.
    EXPECT_EQ(hvl_block_overhead(), 28u);
    ASSERT_EQ(gReceived.size(), 7);
    EXPECT_EQ(gReceived[0], "\n--- Dynamic memory usage: ---");
    EXPECT_EQ(gReceived[1],
              QString::asprintf("Peak memory management overhead: %zu bytes.", std::max<size_t>(before.peakOverhead, 56)));
    EXPECT_EQ(gReceived[2], "Current memory management overhead: 56 bytes.");
    // 10 plus 20 bytes make 30.
    EXPECT_EQ(gReceived[4], "Current program memory usage: 2 blocks totaling 30 bytes.");
    // Blocks are listed newest first (20 bytes, then 10); each line starts with four spaces and
    // the allocating file, which HVL_MALLOC fills with __FILE__.
    EXPECT_TRUE(gReceived[5].contains(":  20 bytes at 0x")) << gReceived[5].toStdString();
    EXPECT_TRUE(gReceived[6].contains(":  10 bytes at 0x"));
    EXPECT_TRUE(gReceived[5].startsWith(QString("    ") + __FILE__));

    // Reallocation keeps the bytes, changes the size, not the count.
    std::memcpy(first, "0123456789", 10);
    first = static_cast<char*>(HVL_REALLOC(first, 4000));
    EXPECT_EQ(QByteArray(first, 10), QByteArray("0123456789"));
    // 4000 plus the untouched 20 bytes make 4020, still in two blocks.
    EXPECT_EQ(hvl_memory_statistics().bytes, 4020u);
    EXPECT_EQ(hvl_memory_statistics().blocks, 2u);
    // 8 times 4 make 32 bytes, all expected to be zero.
    char* zeroed = static_cast<char*>(HVL_CALLOC(8, 4));
    EXPECT_EQ(QByteArray(zeroed, 32), QByteArray(32, '\0'));
    char* copy = HVL_STRDUP("Knight");
    EXPECT_STREQ(copy, "Knight");
    // With every guard intact, the check returns without reporting.
    hvl_check_all_blocks(__FILE__, __LINE__);
    HVL_FREE(copy);
    HVL_FREE(zeroed);
    HVL_FREE(first);
    HVL_FREE(second);
    EXPECT_EQ(hvl_memory_statistics().blocks, 0u);
    EXPECT_EQ(hvl_memory_statistics().bytes, 0u);
    // 4020 plus 32 bytes, or 4052, were live at once when the calloc returned, so the peak is at
    // least that.
    EXPECT_GE(hvl_memory_statistics().peakBytes, 4052u);
    hvl_set_report_function(nullptr);

    uint64_t total = 0;
    uint64_t available = 0;
    hvl_memory_status(&total, &available);
    EXPECT_GT(total, 0u);
    EXPECT_LE(available, total);
}

TEST(TrackedAllocatorDeathTest, OverwritesAndUnknownBlocksStopTheProcess)
{
    // "threadsafe" makes gtest re-run the test binary for each death test instead of forking the
    // current process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Writing at index 10 of a 10-byte block hits ending guard byte 0; the free detects it, and
    // the message names both the allocation site and the free site.
    EXPECT_EXIT(
        {
            hvl_set_report_function(ToStderr);
            char* block = static_cast<char*>(hvl_malloc(10, "Knight.cpp", 12));
            block[10] = 'x';
            hvl_free(block, "Free.cpp", 99);
        },
        ::testing::ExitedWithCode(1),
        "HVL Memory: Error - overwrite detected in ending guard byte 0 for block allocated in Knight.cpp, line 12\\.  "
        "Error detected in Free.cpp, line 99\\.");
    // Writing at index -1 hits the starting guard byte numbered 3, found by the full check rather
    // than by a free.
    EXPECT_EXIT(
        {
            hvl_set_report_function(ToStderr);
            char* block = static_cast<char*>(hvl_malloc(10, "Knight.cpp", 12));
            block[-1] = 'x';
            hvl_check_all_blocks("Check.cpp", 7);
        },
        ::testing::ExitedWithCode(1), "starting guard byte 3 for block allocated in Knight.cpp, line 12");
    // The first free forgets the block, so the second cannot find it and stops the process.
    EXPECT_EXIT(
        {
            hvl_set_report_function(ToStderr);
            char* block = static_cast<char*>(hvl_malloc(10, "Knight.cpp", 12));
            hvl_free(block, "Free.cpp", 1);
            hvl_free(block, "Free.cpp", 2);
        },
        ::testing::ExitedWithCode(1), "HVL Memory: Error - unable to locate block to free in Free.cpp, line 2\\.");
    // A stack address was never allocated through the tracker, so reallocating it is refused.
    EXPECT_EXIT(
        {
            hvl_set_report_function(ToStderr);
            int local = 0;
            hvl_realloc(&local, 5, "Grow.cpp", 3);
        },
        ::testing::ExitedWithCode(1), "unable to locate block to reallocate in Grow.cpp, line 3\\.");
    // A request this close to SIZE_MAX cannot be met, and the message prints its byte count,
    // matched here by [0-9]+.
    EXPECT_EXIT(
        {
            hvl_set_report_function(ToStderr);
            hvl_malloc(SIZE_MAX - 8, "Huge.cpp", 4);
        },
        ::testing::ExitedWithCode(1), "unable to allocate block of [0-9]+ bytes in Huge.cpp, line 4\\.");
}

} // namespace debug_memory_test
