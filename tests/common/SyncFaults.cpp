#include "tests/common/SyncFaults.h"

#include <cerrno>
#include <csignal>
#include <dlfcn.h>

namespace {

int gError = 0;
int gFailAt = 0;
int gCalls = 0;
SyncFault::Action gAction = SyncFault::Fail;

int Sync(const char* name, int file)
{
    ++gCalls;
    if (gFailAt > 0 && gCalls == gFailAt) {
        if (gAction == SyncFault::Kill)
            std::raise(SIGKILL);
        errno = gError;
        return -1;
    }
    using Function = int (*)(int);
    const auto real = reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
    return real != nullptr ? real(file) : 0;
}

} // namespace

SyncFault::SyncFault(int errorNumber, int call, Action action)
{
    gError = errorNumber;
    gFailAt = call;
    gCalls = 0;
    gAction = action;
}

SyncFault::~SyncFault() { gFailAt = 0; }

int SyncFault::Calls() { return gCalls; }

extern "C" int fsync(int file) { return Sync("fsync", file); }
extern "C" int fdatasync(int file) { return Sync("fdatasync", file); }
