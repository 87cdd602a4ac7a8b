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
    ~SyncFault();
    SyncFault(const SyncFault&) = delete;
    SyncFault& operator=(const SyncFault&) = delete;
    // The syncs called since the fault was set.
    static int Calls();
};
