#pragma once

#include "System/system_export.h"

// Shows a failed assertion and lets the user abort, break into the debugger or go on.
VALTOR_SYSTEM_EXPORT void FCHandleAssertion(const char* expression, const char* file, short line);

// A printf-formatted trace line to the debug output (stderr).
VALTOR_SYSTEM_EXPORT void FCDebugWrite(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The file's base name and "[line]: ", the prefix of a trace line that follows.
VALTOR_SYSTEM_EXPORT void FCDebugWriteHeader(const char* file, int line);

// Allocation tracking switch; tracking does not exist here, so both do nothing.
class VALTOR_SYSTEM_EXPORT FCMemoryTracker
{
public:
    static void StartTracking() {}
    static void StopTracking() {}
};

#ifdef NDEBUG
#define FCAssert(expression) ((void)0)
#else
#define FCAssert(expression) ((expression) ? (void)0 : FCHandleAssertion(#expression, __FILE__, short(__LINE__)))
#endif
