/*
 * Replaces fsync, fdatasync, rename and write for the program that links it. Each wrapper checks
 * state that the SyncFault and WriteFault scopes keep in file-level globals, then calls the next
 * definition found through dlsym with RTLD_NEXT. Syncs pass through Step, which counts them and,
 * at the chosen call, fails, kills the process or holds. Renames are counted only while holding.
 * Writes fail when the descriptor's path ends with the set suffix. A new scope overwrites the
 * globals, so one fault of each kind is active at a time.
 */
#include "tests/common/SyncFaults.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace {

enum class Mode { Fail, Kill, Hold };

int gError = 0;
int gFailAt = 0;
int gCalls = 0;
Mode gMode = Mode::Fail;
int gTold = -1;
int gUntil = -1;

const char* gWriteSuffix = nullptr;
int gWriteError = 0;

template <typename Function> Function Real(const char* name) { return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name)); }

// True when the call is to fail; a held call waits here.
bool Step(bool isSync)
{
    // With no fault set, or for a rename outside hold mode, nothing is counted.
    if (gFailAt <= 0 || (!isSync && gMode != Mode::Hold))
        return false;
    // Example: with call 2, the first counted step passes and the second acts; later steps pass
    // because the count has gone past it.
    if (++gCalls != gFailAt)
        return false;
    switch (gMode) {
    case Mode::Kill: std::raise(SIGKILL); return true;
    case Mode::Fail: return true;
    case Mode::Hold: {
        const char held = 'h';
        if (::write(gTold, &held, 1) == 1) {
            char go = 0;
            // A read returning 0, meaning the pipe closed, also ends the wait; only an interrupted
            // read is retried.
            while (::read(gUntil, &go, 1) < 0 && errno == EINTR) {
            }
        }
        // A held call then goes on to the real one rather than failing.
        return false;
    }
    }
    return false;
}

int Sync(const char* name, int file)
{
    if (Step(true)) {
        errno = gError;
        return -1;
    }
    const auto real = Real<int (*)(int)>(name);
    // Without a next definition, the sync reports success.
    return real != nullptr ? real(file) : 0;
}

bool WriteFails(int file)
{
    if (gWriteSuffix == nullptr)
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", file);
    char path[PATH_MAX];
    // readlink does not end its text with a null, so one byte is kept free for it.
    const ssize_t size = ::readlink(link, path, sizeof path - 1);
    if (size <= 0)
        return false;
    path[size] = '\0';
    const size_t suffix = std::strlen(gWriteSuffix);
    return size_t(size) >= suffix && std::strcmp(path + size - suffix, gWriteSuffix) == 0;
}

} // namespace

SyncFault::SyncFault(int errorNumber, int call, Action action)
{
    gError = errorNumber;
    gFailAt = call;
    gCalls = 0;
    gMode = action == Kill ? Mode::Kill : Mode::Fail;
}

SyncFault::SyncFault(int call, int told, int until)
{
    gFailAt = call;
    gCalls = 0;
    gMode = Mode::Hold;
    gTold = told;
    gUntil = until;
}

SyncFault::~SyncFault() { gFailAt = 0; }

int SyncFault::Calls() { return gCalls; }

WriteFault::WriteFault(const char* suffix, int errorNumber)
{
    gWriteSuffix = suffix;
    gWriteError = errorNumber;
}

WriteFault::~WriteFault() { gWriteSuffix = nullptr; }

extern "C" int fsync(int file) { return Sync("fsync", file); }
extern "C" int fdatasync(int file) { return Sync("fdatasync", file); }

extern "C" int rename(const char* from, const char* to)
{
    // The result is ignored: a rename is only counted or held, never made to fail.
    Step(false);
    static const auto real = Real<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

extern "C" ssize_t write(int file, const void* data, size_t size)
{
    static const auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
    if (WriteFails(file)) {
        errno = gWriteError;
        return -1;
    }
    return real(file, data, size);
}
