/*
 * Shows a failed assertion as a modal question that lets the user abort the program, stop in an
 * attached debugger or carry on, and writes printf-style trace lines to stderr. A file-scope flag
 * marks an open assertion dialog, so a second assertion raised meanwhile ends the program instead
 * of stacking dialogs. The debugger is detected through the tracer pid in the process status file;
 * where that file cannot be opened, Retry simply continues.
 */
#include "System/FCAssert.h"

#include "System/FCReport.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
bool gAssertionOpen = false;

// After the last separator; both kinds, since file names may come from either platform.
const char* baseName(const char* file)
{
    // A null file name gives an empty name. For "src/a\\b.cpp" the loop moves past each separator
    // and returns "b.cpp".
    if (file == nullptr)
        return "";
    const char* name = file;
    for (const char* p = file; *p != '\0'; ++p)
        if (*p == '\\' || *p == '/')
            name = p + 1;
    return name;
}

bool debuggerAttached()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // "TracerPid:" is ten characters long, so mid(10) leaves the pid; any nonzero pid means a
    // tracer is attached.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed().toInt() != 0;
    return false;
}

// Without a debugger a trap would kill the program, so it is only raised under one.
void breakIntoDebugger()
{
    if (debuggerAttached())
        std::raise(SIGTRAP);
}
}

void FCHandleAssertion(const char* expression, const char* file, short line)
{
    // Set only while the dialog is open, so this branch runs when an assertion fails during that
    // dialog.
    if (gAssertionOpen) {
        breakIntoDebugger();
        std::exit(1);
    }
    gAssertionOpen = true;
    // One pass: a "%2" inside the file name must not take the line's place.
    const QString text = QStringLiteral("%1 %2\n%3\nContinue?")
                             .arg(QString::fromLocal8Bit(baseName(file)), QString::number(line),
                                  QString::fromLocal8Bit(expression != nullptr ? expression : ""));
    const auto answer = FCReport::Ask(nullptr, QMessageBox::Information, QStringLiteral("FCAssert"), text,
                                      QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Retry);
    gAssertionOpen = false;
    if (answer == QMessageBox::Retry)
        breakIntoDebugger();
    else if (answer == QMessageBox::Abort)
        std::exit(1);
}

void FCDebugWrite(const char* format, ...)
{
    if (format == nullptr)
        return;
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    // A null buffer makes vsnprintf return only the length needed. A copy of the list is measured
    // because that call consumes it, and the original is still needed for the real write.
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length > 0) {
        QByteArray text(length, '\0');
        // The buffer holds length bytes plus the terminating null that QByteArray keeps past its
        // size, so length + 1 fits. A negative result (a format error) or an empty text writes
        // nothing.
        std::vsnprintf(text.data(), size_t(length) + 1, format, args);
        std::fwrite(text.constData(), 1, size_t(length), stderr);
        std::fflush(stderr);
    }
    va_end(args);
}

void FCDebugWriteHeader(const char* file, int line) { FCDebugWrite("%s[%d]: ", baseName(file), line); }
