#pragma once

#include "System/system_export.h"

// Debug output of the hvl layer: up to eight sinks receive every debug text.

using hvl_sink_fn = void (*)(const char* text);

// Environment variable that stands in for the debug-output settings (see docs/file-layer.md).
inline constexpr const char* kHvlDebugVariable = "VALTOR_HVL_DEBUG";

VALTOR_SYSTEM_EXPORT bool hvl_install_sink(hvl_sink_fn sink);
VALTOR_SYSTEM_EXPORT bool hvl_remove_sink(hvl_sink_fn sink);
VALTOR_SYSTEM_EXPORT bool hvl_sink_installed(hvl_sink_fn sink);
VALTOR_SYSTEM_EXPORT bool hvl_debug_output_on();

// The folder the "file" sink writes debug.txt into (the program's cache folder, never the
// working folder); without one its text is dropped. Naming a folder closes the file.
VALTOR_SYSTEM_EXPORT void hvl_set_debug_folder(const char* folder);

// The named sinks "console", "debugger", "file" and "mono"; null for any other name.
VALTOR_SYSTEM_EXPORT hvl_sink_fn hvl_named_sink(const char* name);

VALTOR_SYSTEM_EXPORT void hvl_debug_print(const char* format, ...) __attribute__((format(printf, 1, 2)));
VALTOR_SYSTEM_EXPORT void hvl_debug_line(const char* text);

// The command line read by the start of the debug output: the program's arguments.
VALTOR_SYSTEM_EXPORT void hvl_set_command_line(int argc, const char* const* argv);

// The running program's full path, or its name part.
VALTOR_SYSTEM_EXPORT const char* hvl_program_path(bool namePart);
VALTOR_SYSTEM_EXPORT void hvl_lookup_program_path();

// Start of the debug output: the environment variable, then the command line.
VALTOR_SYSTEM_EXPORT int hvl_debug_start(int index);
