#pragma once

// fsync and fdatasync failing on demand, as a disk that loses a write does. SyncFaults.cpp
// defines both for the whole test program that links it: its definitions stand in for the C
// library's, so the calls of the program's libraries, of Qt and of SQLite reach them too.
class SyncFault
{
public:
    enum Action { Fail, Kill };
    // The call-th sync from now (1: the next) fails with errorNumber, or kills the process.
    explicit SyncFault(int errorNumber, int call = 1, Action action = Fail);
    // The call-th step from now, a sync or a rename, waits before it is done: it writes a byte to
    // the file descriptor `told` and goes on once it reads one from `until` (or that pipe closes).
    // For another process to act while this one is held at each of its steps in turn.
    SyncFault(int call, int told, int until);
    ~SyncFault();
    SyncFault(const SyncFault&) = delete;
    SyncFault& operator=(const SyncFault&) = delete;
    // The syncs called since the fault was set (and, when holding, the renames).
    static int Calls();
};

// write failing with errorNumber for files whose path ends with `suffix`, as a disk that is full
// or fails does, for one scope. SyncFaults.cpp defines write for the test program that links it.
class WriteFault
{
public:
    WriteFault(const char* suffix, int errorNumber);
    ~WriteFault();
    WriteFault(const WriteFault&) = delete;
    WriteFault& operator=(const WriteFault&) = delete;
};
