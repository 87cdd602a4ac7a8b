/*
 * Opens a connection string naming the SQLite3 driver straight through SQLite, and supplies that
 * path's error reporting and result storage. directTarget parses the string's attributes into a
 * DirectTarget and accepts only SQLite3 with a database path and no DSN. stepAll runs a prepared
 * statement to its end and copies every column into DirectRows as bytes: NULL is left as the
 * default value, integers become decimal text, blobs an X'..' literal, and anything else SQLite's
 * text. DirectRows carves rows and strings out of blocks borrowed from a shared BlockPool and
 * returns them when destroyed; anything larger than a quarter block gets an allocation of its own.
 */
#include "core/odbc/OdbcPrivate.h"
#include "core/odbc/SQLException.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

namespace odbc::detail {

namespace {

// The attributes of an ODBC connection string: key=value pairs split by ';', a value in
// braces may hold ';'. Keys are upper-cased.
QList<std::pair<QString, QString>> attributes(const QString& text)
{
    // For example, "DRIVER=SQLite3;DATABASE={C:\a;b.db};" yields (DRIVER, SQLite3) and (DATABASE,
    // C:\a;b.db). A segment with no '=' before its ';' is skipped.
    QList<std::pair<QString, QString>> found;
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size) {
        const qsizetype equals = text.indexOf(QLatin1Char('='), i);
        const qsizetype semicolon = text.indexOf(QLatin1Char(';'), i);
        if (equals < 0 || (semicolon >= 0 && semicolon < equals)) {
            i = semicolon < 0 ? size : semicolon + 1;
            continue;
        }
        const QString key = text.mid(i, equals - i).trimmed().toUpper();
        qsizetype at = equals + 1;
        while (at < size && text[at] == QLatin1Char(' '))
            ++at;
        QString value;
        if (at < size && text[at] == QLatin1Char('{')) {
            const qsizetype close = text.indexOf(QLatin1Char('}'), at + 1);
            if (close < 0)
                return {}; // an unclosed brace: let the driver manager judge it
            value = text.mid(at + 1, close - at - 1);
            // Text between the closing brace and the next ';' is dropped.
            const qsizetype end = text.indexOf(QLatin1Char(';'), close);
            i = end < 0 ? size : end + 1;
        } else {
            const qsizetype end = semicolon < 0 ? size : semicolon;
            value = text.mid(at, end - at).trimmed();
            i = end + 1;
        }
        found.append({key, value});
    }
    return found;
}

bool isTrue(const QString& value)
{
    // A number is true when nonzero; otherwise only yes, true or on, in any case. An empty string
    // is false.
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? number != 0
              : value.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 ||
                    value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                    value.compare(QLatin1String("on"), Qt::CaseInsensitive) == 0;
}

// A blob as the driver hands it out: an SQL literal of its bytes.
std::string blobLiteral(const unsigned char* data, int size)
{
    // Each byte becomes two uppercase hex digits, and the reserve counts the X and both quotes.
    // For example, bytes 0x1F 0xA0 give X'1FA0'.
    static const char digits[] = "0123456789ABCDEF";
    std::string literal = "X'";
    literal.reserve(size_t(size) * 2 + 3);
    for (int i = 0; i < size; ++i) {
        literal.push_back(digits[data[i] >> 4]);
        literal.push_back(digits[data[i] & 15]);
    }
    literal.push_back('\'');
    return literal;
}

} // namespace

bool directTarget(const QString& connectString, DirectTarget& target)
{
    bool sqlite3Driver = false;
    bool database = false;
    // A later key overrides an earlier one, and any DSN or FILEDSN sends the string to the driver
    // manager. target may be partly filled even when false is returned.
    for (const auto& [key, value] : attributes(connectString)) {
        if (key == QLatin1String("DRIVER")) {
            sqlite3Driver = value.compare(QLatin1String("SQLite3"), Qt::CaseInsensitive) == 0;
        } else if (key == QLatin1String("DSN") || key == QLatin1String("FILEDSN")) {
            return false; // a data source the user set up goes to the driver manager
        } else if (key == QLatin1String("DATABASE")) {
            target.path = value;
            database = !value.isEmpty();
        } else if (key == QLatin1String("NOCREAT")) {
            target.create = !isTrue(value);
        } else if (key == QLatin1String("READONLY")) {
            target.readOnly = isTrue(value);
        } else if (key == QLatin1String("TIMEOUT")) {
            bool ok = false;
            const int timeout = value.toInt(&ok);
            // A timeout that is negative or not a number keeps the target's current value.
            if (ok && timeout >= 0)
                target.timeoutMs = timeout;
        }
    }
    return sqlite3Driver && database;
}

void throwSqlite(const QString& message, int code)
{
    // The message gains the code, as in "[SQLite]disk I/O error (10)", with SQLSTATE HY000.
    throw SQLException(QStringLiteral("[SQLite]%1 (%2)").arg(message).arg(code), QStringLiteral("HY000"), code);
}

QString errorText(sqlite3* db, sqlite3_stmt* statement)
{
    // SQLite says "attempt to write a readonly database" for both: the user is told what
    // happened and what to do.
    const int code = sqlite3_extended_errcode(db);
    // The extended code tells these cases apart; masking with 0xff gives the primary code, so
    // every busy variant counts as SQLITE_BUSY.
    if (code == SQLITE_READONLY_DBMOVED)
        return QStringLiteral("The database file was replaced while this program had it open (another copy of the "
                              "program may have installed newer rules). Restart the program to go on with the new "
                              "file; this change was not saved.");
    // A write that waited its time for another program's lock: another copy of the program
    // may be bringing the file up to date, which holds it until the new file is in place.
    if ((code & 0xff) == SQLITE_BUSY && statement != nullptr && !sqlite3_stmt_readonly(statement))
        return QStringLiteral("The database is locked by another program (another copy of the program may be "
                              "installing newer rules into it); this change was not saved. Try again in a moment.");
    if (code == SQLITE_READONLY && sqlite3_db_readonly(db, "main") == 1)
        return QStringLiteral("The database is open read-only in this session: changes cannot be saved.");
    return QString::fromUtf8(sqlite3_errmsg(db));
}

void throwSqlite(sqlite3* db) { throwSqlite(errorText(db), sqlite3_errcode(db) & 0xff); }

std::unique_ptr<char[]> BlockPool::take()
{
    if (mFree.empty())
        return std::make_unique_for_overwrite<char[]>(kBlockSize);
    std::unique_ptr<char[]> block = std::move(mFree.back());
    mFree.pop_back();
    return block;
}

void BlockPool::give(std::unique_ptr<char[]> block)
{
    // At most kKept free blocks are held; a block returned beyond that is freed as it leaves
    // scope.
    if (mFree.size() < kKept)
        mFree.push_back(std::move(block));
}

DirectRows::DirectRows(std::shared_ptr<BlockPool> pool, int columns) : mPool(std::move(pool)), mColumns(columns) {}

DirectRows::~DirectRows()
{
    for (std::unique_ptr<char[]>& block : mBlocks)
        mPool->give(std::move(block));
}

char* DirectRows::allocate(size_t size, size_t alignment)
{
    // skip pads mFree up to the alignment. For example, an address ending in 0x1003 with alignment
    // 8 gives (8 - 3) % 8 = 5. When the request does not fit, a fresh block is taken, whatever is
    // left of the old one is abandoned, and the call repeats.
    const size_t skip = (alignment - reinterpret_cast<uintptr_t>(mFree) % alignment) % alignment;
    if (mFree == nullptr || skip + size > mLeft) {
        mBlocks.push_back(mPool->take());
        mFree = mBlocks.back().get();
        mLeft = BlockPool::kBlockSize;
        return allocate(size, alignment);
    }
    char* at = mFree + skip;
    mFree = at + size;
    mLeft -= skip + size;
    return at;
}

DirectRows::Value* DirectRows::addRow()
{
    static_assert(sizeof(Value) * 64 <= BlockPool::kBlockSize / 4);
    Value* row = nullptr;
    // The static_assert guarantees that rows of up to 64 columns always come from the blocks;
    // wider rows get their own buffer in mLarge.
    if (size_t(mColumns) * sizeof(Value) <= BlockPool::kBlockSize / 4) {
        row = reinterpret_cast<Value*>(allocate(size_t(mColumns) * sizeof(Value), alignof(Value)));
    } else {
        mLarge.push_back(std::make_unique_for_overwrite<char[]>(size_t(mColumns) * sizeof(Value)));
        row = reinterpret_cast<Value*>(mLarge.back().get());
    }
    for (int column = 0; column < mColumns; ++column)
        new (row + column) Value();
    mRows.push_back(row);
    return row;
}

const char* DirectRows::keep(const char* text, size_t size)
{
    // An empty value points at a literal instead of pool memory. Kept bytes have no terminating
    // zero, so the length is stored beside them.
    if (size == 0)
        return "";
    char* copy = nullptr;
    if (size <= BlockPool::kBlockSize / 4) {
        copy = allocate(size, 1);
    } else {
        mLarge.push_back(std::make_unique_for_overwrite<char[]>(size));
        copy = mLarge.back().get();
    }
    std::memcpy(copy, text, size);
    return copy;
}

void stepAll(sqlite3* db, sqlite3_stmt* statement, DirectRows* rows)
{
    // With rows null the statement still runs to its end, and the rows are discarded.
    const int columns = sqlite3_column_count(statement);
    for (;;) {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW) {
            // The message is read before the reset so that it describes the failed step. The
            // statement is reset on error and on completion alike, so it can run again.
            const QString message = errorText(db, statement);
            sqlite3_reset(statement);
            throwSqlite(message, rc & 0xff);
        }
        if (rows == nullptr)
            continue;
        DirectRows::Value* values = rows->addRow();
        for (int column = 0; column < columns; ++column) {
            DirectRows::Value& value = values[column];
            const int type = sqlite3_column_type(statement, column);
            if (type == SQLITE_NULL)
                continue;
            if (type == SQLITE_BLOB) {
                const std::string literal = blobLiteral(static_cast<const unsigned char*>(sqlite3_column_blob(statement, column)),
                                                        sqlite3_column_bytes(statement, column));
                value.data = rows->keep(literal.data(), literal.size());
                value.length = qsizetype(literal.size());
            } else if (type == SQLITE_INTEGER) {
                // The text SQLite makes of an integer, without going through its printf.
                char digits[24];
                // 24 characters hold any int64; for example, -42 gives "-42" with length 3.
                const char* end = std::to_chars(digits, digits + sizeof digits, sqlite3_column_int64(statement, column)).ptr;
                value.data = rows->keep(digits, size_t(end - digits));
                value.length = end - digits;
            } else {
                // The text is fetched before its byte count, as SQLite requires for the count to
                // describe that text; floats take this branch and get SQLite's own text
                // conversion.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                const int size = sqlite3_column_bytes(statement, column);
                value.data = rows->keep(text, size_t(size));
                value.length = size;
            }
        }
    }
    sqlite3_reset(statement);
}

} // namespace odbc::detail
