#pragma once

// Internal to the odbc layer: the unixODBC handles and text conversions.
#include <QByteArray>
#include <QString>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>
#include <memory>
#include <vector>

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

// SQLite files named with the SQLite3 driver are opened by SQLite itself rather than through
// the driver manager and the driver: the driver copies every value of a result into memory
// of its own and hands it out through two more layers, which cost twice the reading itself.
// Results keep the driver's forms (values as SQLite writes them out, whole results read at
// execution, its messages), so callers see no difference.
struct DirectTarget
{
    QString path;
    bool create = true;   // the driver's NoCreat=1 turns this off
    int timeoutMs = 100000; // the driver's Timeout, its default 100 seconds
};
// Whether the connection string names an SQLite file through the SQLite3 driver; its
// attributes in target.
bool directTarget(const QString& connectString, DirectTarget& target);

// Throws SQLException in the driver's form ("[SQLite]message (code)") for the database's
// last error.
[[noreturn]] void throwSqlite(sqlite3* db);
[[noreturn]] void throwSqlite(const QString& message, int code);

// Every row of an executed statement, its values as text. The texts are kept in blocks
// small enough for the allocator to hand out again from its heap: one block of a whole large
// result would be mapped afresh, page by page, every time.
struct DirectRows
{
    struct Value
    {
        const char* data = nullptr;
        qsizetype length = -1; // -1 for NULL
    };
    int columns = 0;
    std::vector<std::unique_ptr<Value[]>> rows;
    int rowCount() const { return int(rows.size()); }
    const Value& at(int row, int column) const { return rows[size_t(row)][size_t(column)]; }
    // A copy of size bytes at text, kept as long as the rows are.
    const char* keep(const char* text, size_t size);

private:
    std::vector<std::unique_ptr<char[]>> mBlocks;
    char* mFree = nullptr;
    size_t mLeft = 0;
};
// Steps statement to its end, keeping its rows (when it has columns) in rows; throws on an
// error. The statement is reset either way.
void stepAll(sqlite3* db, sqlite3_stmt* statement, DirectRows* rows);

} // namespace odbc::detail
