#pragma once

// Internal to the odbc layer: the unixODBC handles and text conversions.
#include "core/core_export.h"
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
struct VALTOR_CORE_EXPORT Utf8Text
{
    explicit Utf8Text(const QString& text) : bytes(text.toUtf8()) {}
    SQLCHAR* get() { return reinterpret_cast<SQLCHAR*>(bytes.data()); }
    QByteArray bytes;
};

inline QString fromWide(const SQLWCHAR* text, qsizetype length)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), length);
}

// Throws SQLException with every diagnostic record of the handle, or the fallback text.
[[noreturn]] VALTOR_CORE_EXPORT void throwDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle, const QString& fallback);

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
VALTOR_CORE_EXPORT SQLHENV acquireEnvironment();
VALTOR_CORE_EXPORT void releaseEnvironment();

// SQLite files named with the SQLite3 driver are opened by SQLite itself rather than through
// the driver manager and the driver: the driver copies every value of a result into memory
// of its own and hands it out through two more layers, which cost twice the reading itself.
// Results keep the driver's forms (values as SQLite writes them out, whole results read at
// execution, its messages), so callers see no difference.
struct VALTOR_CORE_EXPORT DirectTarget
{
    QString path;
    bool create = true; // the driver's NoCreat=1 turns this off
    int timeoutMs = 100000; // the driver's Timeout, its default 100 seconds
    // ReadOnly=1, our own attribute (the driver has none): nothing is ever written to the file.
    bool readOnly = false;
};
// Whether the connection string names an SQLite file through the SQLite3 driver; its
// attributes in target.
VALTOR_CORE_EXPORT bool directTarget(const QString& connectString, DirectTarget& target);

// SQLite's message for the database's last error; clearer words where its own do not tell
// the user what happened. `statement`, where given, is the one that failed.
VALTOR_CORE_EXPORT QString errorText(sqlite3* db, sqlite3_stmt* statement = nullptr);
// Throws SQLException in the driver's form ("[SQLite]message (code)") for the database's
// last error.
[[noreturn]] VALTOR_CORE_EXPORT void throwSqlite(sqlite3* db);
[[noreturn]] VALTOR_CORE_EXPORT void throwSqlite(const QString& message, int code);

// Blocks of memory a connection's results keep their values in, handed back when a result
// goes and out again to the next: reading a result then allocates nothing, and the heap's
// top is not given back to the system and asked for again (page by page) on every query.
class VALTOR_CORE_EXPORT BlockPool
{
public:
    static constexpr size_t kBlockSize = 32 * 1024;
    std::unique_ptr<char[]> take();
    void give(std::unique_ptr<char[]> block);

private:
    static constexpr size_t kKept = 64; // 2 MiB at most
    std::vector<std::unique_ptr<char[]>> mFree;
};

// Every row of an executed statement, its values as text, kept in blocks of the pool.
class VALTOR_CORE_EXPORT DirectRows
{
public:
    struct Value
    {
        const char* data = nullptr;
        qsizetype length = -1; // -1 for NULL
    };

    DirectRows(std::shared_ptr<BlockPool> pool, int columns);
    ~DirectRows();
    DirectRows(const DirectRows&) = delete;
    DirectRows& operator=(const DirectRows&) = delete;

    int rowCount() const { return int(mRows.size()); }
    const Value& at(int row, int column) const { return mRows[size_t(row)][column]; }
    // A new row of NULLs to fill in.
    Value* addRow();
    // A copy of size bytes at text, kept as long as the rows are.
    const char* keep(const char* text, size_t size);

private:
    char* allocate(size_t size, size_t alignment);

    std::shared_ptr<BlockPool> mPool;
    int mColumns;
    std::vector<Value*> mRows;
    std::vector<std::unique_ptr<char[]>> mBlocks; // from the pool
    std::vector<std::unique_ptr<char[]>> mLarge; // values too large for a block
    char* mFree = nullptr;
    size_t mLeft = 0;
};
// Steps statement to its end, keeping its rows in rows when given; throws on an error. The
// statement is reset either way.
VALTOR_CORE_EXPORT void stepAll(sqlite3* db, sqlite3_stmt* statement, DirectRows* rows);

} // namespace odbc::detail
