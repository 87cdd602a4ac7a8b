#pragma once

// Internal to the odbc layer: the unixODBC handles and text conversions.
#include <QByteArray>
#include <QString>
#include <sql.h>
#include <sqlext.h>

namespace odbc::detail {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager must use UTF-16 wide characters");

inline SQLWCHAR* wide(const QString& text)
{
    // The W functions take non-const pointers but only read the text.
    return const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(text.utf16()));
}

// Statement text goes to the driver as UTF-8 through the narrow calls: the driver's own
// UTF-16 conversion of statement text splits characters outside the BMP.
struct Utf8Text
{
    explicit Utf8Text(const QString& text)
        : bytes(text.toUtf8())
    {
    }
    SQLCHAR* get() { return reinterpret_cast<SQLCHAR*>(bytes.data()); }
    QByteArray bytes;
};

inline QString fromWide(const SQLWCHAR* text, qsizetype length)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), length);
}

// Throws SQLException with every diagnostic record of the handle, or the fallback text.
[[noreturn]] void throwDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle, const QString& fallback);

inline void check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, const QString& what)
{
    if (!SQL_SUCCEEDED(rc))
        throwDiagnostics(handleType, handle, what);
}

// The same with a number put into the fallback text, formatted only on failure: these run
// once per value read or bound.
inline void check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, const QString& what, int number)
{
    if (!SQL_SUCCEEDED(rc))
        throwDiagnostics(handleType, handle, what.arg(number));
}

// One environment shared by all connections, freed with the last of them.
SQLHENV acquireEnvironment();
void releaseEnvironment();

} // namespace odbc::detail
