#pragma once

#include "System/system_export.h"
#include <cstdio>
#include <string>

// Writing a file in place of another: the bytes go to a new file beside the target, which
// takes the target's name only once it is complete. A failed write, copy or extraction so
// leaves the old file as it was, also for the other names (hard links) it has.
struct VALTOR_SYSTEM_EXPORT hvl_replacement
{
    std::string target;
    std::string temporary;
    FILE* file = nullptr;
};

// Opens the new file beside target. False, with errno set, when it cannot be made, or when
// target exists and is not a writable regular file; a link is refused when refuseLinks is
// set, otherwise the file it names is the one replaced (the link stays).
VALTOR_SYSTEM_EXPORT bool hvl_replacement_open(hvl_replacement& replacement, const std::string& target, bool refuseLinks);
// Flushes the new file to the disk, closes it and renames it over the target. On any
// failure the new file is removed, errno tells why and the target is untouched.
VALTOR_SYSTEM_EXPORT bool hvl_replacement_commit(hvl_replacement& replacement);
// Closes and removes the new file; the target is untouched.
VALTOR_SYSTEM_EXPORT void hvl_replacement_abort(hvl_replacement& replacement);
