/*
 * Routes debug texts to up to eight sink functions kept in a fixed slot array. A cached flag lets
 * both print calls return early when no slot is filled. Four named sinks (console, debugger, file
 * and mono) can be switched on or off by name, first from an environment variable and then from
 * the joined command line; hvl_debug_start reads both, so hvl_set_command_line must be called
 * before it. The file sink opens debug.txt lazily in the folder given to hvl_set_debug_folder.
 * Start-up also records the running program's path from /proc/self/exe and writes it, with the
 * local time, as the first lines of output.
 */
#include "System/hvl/debug.h"

#include "System/hvl/memory.h"

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <unistd.h>

namespace {

// Eight slots: at most eight distinct sinks receive a text at once, and a ninth install fails.
constexpr int kSlotCount = 8;
constexpr size_t kTextSize = 1024;

// Slots are filled at the first gap and called in slot order, so a sink installed after a removal
// can run before older ones.
hvl_sink_fn gSlots[kSlotCount] = {};
// Set on install and recomputed by UpdateOutputOn on removal; both print functions read it first,
// so nothing is formatted when no sink listens.
bool gOutputOn = false;
// Shared formatting buffer of hvl_debug_print; a longer text is cut to 1023 characters plus its
// terminator.
char gText[kTextSize];
// Arguments joined by hvl_set_command_line and scanned by ReadCommandLine.
std::string gCommandLine;
// Filled by hvl_lookup_program_path; one byte beyond PATH_MAX holds the terminator.
char gProgramPath[PATH_MAX + 1] = "<unknown>";

// The console and the debugger both end up on stderr here.
void ConsoleSink(const char* text) { std::fputs(text, stderr); }

void DebuggerSink(const char* text) { std::fputs(text, stderr); }

// debug.txt in the folder the program named (its cache folder): opened and emptied on first
// use, and open until the process ends or another folder is named.
std::string gFileFolder;
FILE* gFile = nullptr;
// Set by the first text so a failed open is not retried for every text; hvl_set_debug_folder
// clears it.
bool gFileTried = false;

void FileSink(const char* text)
{
    if (!gFileTried) {
        gFileTried = true;
        if (!gFileFolder.empty()) {
            const std::string path = gFileFolder + "/debug.txt";
            // Never through a link: the file a link named would be emptied and written.
            const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
            // If fdopen fails, the descriptor is closed here and gFile stays null, so later texts
            // are dropped.
            if (descriptor >= 0 && !(gFile = ::fdopen(descriptor, "w")))
                ::close(descriptor);
        }
    }
    if (gFile) {
        std::fputs(text, gFile);
        // Flushed after each text so the file is current line by line rather than when the stream
        // buffer fills.
        std::fflush(gFile);
    }
}

// No monochrome text screen is reachable: its texts are dropped.
void MonoSink(const char*) {}

struct NamedSink
{
    const char* name;
    hvl_sink_fn sink;
};

// Matched without regard to case by ReadEnvironment and hvl_named_sink, and as prefixes by
// ReadCommandLine.
const NamedSink kSinks[] = {
    {"console", ConsoleSink},
    {"debugger", DebuggerSink},
    {"file", FileSink},
    {"mono", MonoSink},
};

void UpdateOutputOn()
{
    gOutputOn = false;
    for (hvl_sink_fn slot : gSlots)
        if (slot)
            gOutputOn = true;
}

void SendToSinks(const char* text)
{
    for (hvl_sink_fn slot : gSlots)
        if (slot)
            slot(text);
}

// "console=1,file=0": a non-zero integer installs, zero removes, anything else changes nothing.
void ReadEnvironment()
{
    const char* value = std::getenv(kHvlDebugVariable);
    if (!value)
        return;
    std::string settings(value);
    size_t start = 0;
    // The <= reads the item after the last separator: "console=1;file=0" gives "console=1" (start
    // becomes 10), then "file=0" (start becomes 17, past the size 16). An empty trailing item has
    // no '=' and is skipped.
    while (start <= settings.size()) {
        size_t end = settings.find_first_of(",;", start);
        if (end == std::string::npos)
            end = settings.size();
        const std::string item = settings.substr(start, end - start);
        start = end + 1;
        const size_t equals = item.find('=');
        if (equals == std::string::npos)
            continue;
        std::string name = item.substr(0, equals);
        std::string number = item.substr(equals + 1);
        auto trim = [](std::string& text) {
            while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
                text.erase(text.begin());
            while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
                text.pop_back();
        };
        trim(name);
        trim(number);
        if (number.empty())
            continue;
        char* stop = nullptr;
        // Base 0 accepts decimal, 0x hex and leading-0 octal; any trailing character, as in "1x",
        // rejects the item.
        const long flag = std::strtol(number.c_str(), &stop, 0);
        if (*stop != '\0')
            continue;
        for (const NamedSink& named : kSinks) {
            if (strcasecmp(named.name, name.c_str()) == 0) {
                if (flag != 0)
                    hvl_install_sink(named.sink);
                else
                    hvl_remove_sink(named.sink);
            }
        }
    }
}

void ReadCommandLine()
{
    // Each "hvldebug=" anywhere in the joined line names one sink, and a '-' just before it
    // removes rather than installs: "game -hvldebug=file" removes the file sink.
    static const char kWord[] = "hvldebug";
    const size_t wordLength = sizeof(kWord) - 1;
    size_t at = 0;
    while ((at = gCommandLine.find(kWord, at)) != std::string::npos) {
        const bool remove = at > 0 && gCommandLine[at - 1] == '-';
        size_t after = at + wordLength;
        // An occurrence not followed by '=' names nothing and is passed over.
        if (after >= gCommandLine.size() || gCommandLine[after] != '=') {
            at = after;
            continue;
        }
        ++after;
        const char* rest = gCommandLine.c_str() + after;
        for (const NamedSink& named : kSinks) {
            // Only the start of the text after '=' is compared, so "hvldebug=console,file"
            // switches the console sink alone.
            if (strncasecmp(rest, named.name, std::strlen(named.name)) == 0) {
                if (remove)
                    hvl_remove_sink(named.sink);
                else
                    hvl_install_sink(named.sink);
            }
        }
        at = after;
    }
}

} // namespace

// False for null, for a sink already present, or when all eight slots are full.
bool hvl_install_sink(hvl_sink_fn sink)
{
    // Checked over all slots, not only up to the first gap: a sink must not get each text twice.
    if (!sink || hvl_sink_installed(sink))
        return false;
    for (hvl_sink_fn& slot : gSlots) {
        if (!slot) {
            slot = sink;
            gOutputOn = true;
            return true;
        }
    }
    return false;
}

// The flag is recomputed because other slots may still be filled.
bool hvl_remove_sink(hvl_sink_fn sink)
{
    if (!sink)
        return false;
    for (hvl_sink_fn& slot : gSlots) {
        if (slot == sink) {
            slot = nullptr;
            UpdateOutputOn();
            return true;
        }
    }
    return false;
}

bool hvl_sink_installed(hvl_sink_fn sink)
{
    if (!sink)
        return false;
    for (hvl_sink_fn slot : gSlots)
        if (slot == sink)
            return true;
    return false;
}

bool hvl_debug_output_on() { return gOutputOn; }

// The next text then opens and empties debug.txt in the new folder; a null or empty folder makes
// the file sink drop its texts.
void hvl_set_debug_folder(const char* folder)
{
    if (gFile)
        std::fclose(gFile);
    gFile = nullptr;
    gFileTried = false;
    gFileFolder = folder ? folder : "";
}

hvl_sink_fn hvl_named_sink(const char* name)
{
    if (!name)
        return nullptr;
    for (const NamedSink& named : kSinks)
        if (strcasecmp(named.name, name) == 0)
            return named.sink;
    return nullptr;
}

void hvl_debug_print(const char* format, ...)
{
    if (!gOutputOn || !format)
        return;
    va_list arguments;
    va_start(arguments, format);
    // Longer texts are cut to the buffer.
    std::vsnprintf(gText, kTextSize, format, arguments);
    va_end(arguments);
    SendToSinks(gText);
}

void hvl_debug_line(const char* text)
{
    if (!gOutputOn)
        return;
    // Each sink gets two calls per line, the text and then the newline; a null text sends only the
    // newline.
    SendToSinks(text ? text : "");
    SendToSinks("\n");
}

void hvl_set_command_line(int argc, const char* const* argv)
{
    gCommandLine.clear();
    // Arguments, argv[0] included, are joined with single spaces; null entries are skipped and a
    // null argv leaves the line empty.
    for (int i = 0; i < argc && argv; ++i) {
        if (!argv[i])
            continue;
        if (!gCommandLine.empty())
            gCommandLine += ' ';
        gCommandLine += argv[i];
    }
}

void hvl_lookup_program_path()
{
    char path[PATH_MAX + 1];
    // readlink does not terminate its text and reads at most PATH_MAX bytes, so path[length] stays
    // inside the buffer.
    const ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
    if (length <= 0) {
        hvl_debug_line("GetModuleFileName failed.");
        std::strcpy(gProgramPath, "<unknown>");
        return;
    }
    path[length] = '\0';
    std::strcpy(gProgramPath, path);
}

// With namePart, the text after the last '/': "/opt/game/bin/run" gives "run".
const char* hvl_program_path(bool namePart)
{
    if (!namePart)
        return gProgramPath;
    const char* slash = std::strrchr(gProgramPath, '/');
    return slash ? slash + 1 : gProgramPath;
}

int hvl_debug_start(int)
{
    // Environment first, then command line, so a sink named by both ends as the command line says.
    ReadEnvironment();
    ReadCommandLine();
    hvl_set_report_function(hvl_debug_line);

    // Header of each run: two newlines, the program path, then the local time.
    hvl_lookup_program_path();
    hvl_debug_line("\n");
    hvl_debug_line(hvl_program_path(false));
    const std::time_t now = std::time(nullptr);
    char date[64] = "";
    std::tm local{};
    if (localtime_r(&now, &local))
        asctime_r(&local, date);
    hvl_debug_line(date);
    return 0;
}
