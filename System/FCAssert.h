#pragma once

// Shows a failed assertion and lets the user abort, break into the debugger or go on.
void FCHandleAssertion(const char* expression, const char* file, short line);

// A printf-formatted trace line to the debug output (stderr).
void FCDebugWrite(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The file's base name and "[line]: ", the prefix of a trace line that follows.
void FCDebugWriteHeader(const char* file, int line);

// Allocation tracking switch; tracking does not exist here, so both do nothing.
class FCMemoryTracker
{
public:
    static void StartTracking() {}
    static void StopTracking() {}
};

#ifdef NDEBUG
#define FCAssert(expression) ((void)0)
#else
#define FCAssert(expression)                                                                                           \
    ((expression) ? (void)0 : FCHandleAssertion(#expression, __FILE__, short(__LINE__)))
#endif
