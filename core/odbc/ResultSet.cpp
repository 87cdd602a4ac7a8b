/*
 * Reads the rows of an executed statement, taken either from the ODBC driver column by column or
 * from a DirectRows copy that SQLite made at execution, and writes changes to the current row back
 * to its table. next and absolute move through fetch. The getters go through value and load, which
 * read each cell once per row and keep its UTF-8 bytes, making a QString only when text is asked
 * for. Unless the connection allows data in any order, columns are read in ascending order.
 * updateRow checks the query, keys the row, counts the matching rows and only then runs one
 * UPDATE.
 */
#include "core/odbc/ResultSet.h"

#include "System/FCGuid.h"
#include "core/odbc/Connection.h"
#include "core/odbc/OdbcPrivate.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/SQLException.h"
#include "core/odbc/Statement.h"

#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>

namespace odbc {

using namespace detail;

namespace {

// Used by updateRow to bind a key value as an integer; SQL_BIT counts as one.
bool isIntegerType(SQLSMALLINT type)
{
    return type == SQL_INTEGER || type == SQL_SMALLINT || type == SQL_TINYINT || type == SQL_BIGINT || type == SQL_BIT;
}

bool isRealType(SQLSMALLINT type)
{
    return type == SQL_REAL || type == SQL_FLOAT || type == SQL_DOUBLE || type == SQL_NUMERIC || type == SQL_DECIMAL;
}

// length is the whole value the driver had, which can exceed the buffer; clamping to capacity - 1
// keeps the read inside it.
QString fromNarrow(const SQLCHAR* text, SQLSMALLINT length, size_t capacity)
{
    const qsizetype available = qBound(qsizetype(0), qsizetype(length), qsizetype(capacity) - 1);
    return QString::fromUtf8(reinterpret_cast<const char*>(text), available);
}

// Lets nameColumn skip case-insensitive comparisons between ASCII names of different lengths.
bool isAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// Brackets offer no escape for ']', so a name holding one is refused rather than written into SQL.
QString quoteName(const QString& name)
{
    if (name.contains(QLatin1Char(']')))
        throw SQLException(QStringLiteral("The name %1 cannot be written into SQL.").arg(name));
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// One token of SQL text: a word or quoted name (name true), a string or number, or one
// character of punctuation.
struct Token
{
    QString text;
    // True for words that do not start with a digit and for quoted names; numbers, strings and
    // punctuation leave it false.
    bool name = false; // a word or a quoted name; text is the name itself
    // Set only for names quoted with double quotes, brackets or backquotes, so isKeyword never
    // takes a quoted name as a keyword.
    bool quoted = false; // written in "", [] or ``
};

// Splits SQL text into tokens; comments and blanks go. False for text that ends inside a
// quote or a comment.
bool tokenize(const QString& sql, std::vector<Token>& tokens)
{
    const qsizetype size = sql.size();
    qsizetype i = 0;
    auto isWord = [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() >= 0x80;
    };
    while (i < size) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < size && sql[i + 1] == QLatin1Char('-')) {
            while (i < size && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < size && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                return false;
            i = end + 2;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[') || c == QLatin1Char('\'')) {
            // Brackets close on ']'; every other quote closes on the same character.
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            QString text;
            qsizetype j = i + 1;
            for (;; ++j) {
                if (j >= size)
                    return false;
                if (sql[j] == close) {
                    // A doubled quote stands for itself, except inside brackets.
                    if (close != QLatin1Char(']') && j + 1 < size && sql[j + 1] == close) {
                        text += close;
                        ++j;
                        continue;
                    }
                    break;
                }
                text += sql[j];
            }
            // Single-quoted strings are neither names nor quoted; any other quote makes a quoted
            // name.
            tokens.push_back({text, c != QLatin1Char('\''), c != QLatin1Char('\'')});
            i = j + 1;
        } else if (isWord(c)) {
            qsizetype j = i;
            while (j < size && isWord(sql[j]))
                ++j;
            // A word that starts with a digit is a number, not a name: 12abc is one token with
            // name false.
            tokens.push_back({sql.mid(i, j - i), !c.isDigit(), false});
            i = j;
        } else {
            // Every other character is a token of its own, including '.', ',', '(' and ';'.
            tokens.push_back({QString(c), false, false});
            ++i;
        }
    }
    return true;
}

bool isKeyword(const Token& token, const char* keyword)
{
    return token.name && !token.quoted && token.text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

// A plain column reference: name, or table.name; the column's name in column.
bool plainColumn(const std::vector<Token>& expression, QString& column)
{
    // For example, [t].[Ref] gives three tokens and the column Ref.
    if (expression.size() == 1 && expression[0].name) {
        column = expression[0].text;
        return true;
    }
    if (expression.size() == 3 && expression[0].name && expression[1].text == QLatin1String(".") && expression[2].name) {
        column = expression[2].text;
        return true;
    }
    return false;
}

// Whether the tokens from 'at' are one table, maybe with its schema and an alias, and then
// nothing or a WHERE, ORDER BY or LIMIT clause; the table's name in table.
bool singleTable(const std::vector<Token>& tokens, size_t at, QString& table)
{
    // A subquery after FROM starts with '(', which is not a name, so it fails here too.
    if (at >= tokens.size() || !tokens[at].name || isKeyword(tokens[at], "SELECT"))
        return false;
    table = tokens[at++].text;
    // In schema.table the name after the dot replaces the schema, and at moves past both.
    if (at + 1 < tokens.size() && tokens[at].text == QLatin1String(".") && !tokens[at].name && tokens[at + 1].name)
        table = tokens[(at += 2) - 1].text;
    // A ';' ends the clause only as the very last token.
    auto ends = [&](size_t i) {
        return i >= tokens.size() || isKeyword(tokens[i], "WHERE") || isKeyword(tokens[i], "ORDER") ||
               isKeyword(tokens[i], "LIMIT") || (tokens[i].text == QLatin1String(";") && i + 1 == tokens.size());
    };
    if (ends(at))
        return true;
    if (isKeyword(tokens[at], "AS"))
        ++at;
    // At most one alias word may stand between the table and the end: FROM t x WHERE passes, but
    // FROM t JOIN u fails because u follows JOIN.
    return at < tokens.size() && tokens[at].name && !ends(at) && ends(at + 1);
}

// The labels (lowercase) that a SELECT gives to something other than the column of that
// name: "Ref AS Id" labels column Ref as Id. The driver reports such a column under its
// label as if it were the table's column of that name, so updates must not trust it.
// False unless the text is a plain SELECT of one table (named in table) whose select list
// can be read: a subquery, a view or a join may rename a column where this cannot see it.
bool renamedLabels(const QString& sql, QStringList& renamed, QString& table)
{
    std::vector<Token> tokens;
    if (!tokenize(sql, tokens) || tokens.empty() || !isKeyword(tokens[0], "SELECT"))
        return false;
    size_t at = 1;
    if (at < tokens.size() && (isKeyword(tokens[at], "DISTINCT") || isKeyword(tokens[at], "ALL")))
        ++at;
    // Starts with one empty item; each top-level comma opens the next.
    std::vector<std::vector<Token>> items(1);
    int depth = 0;
    // Collects the select list up to a FROM at depth 0; commas inside brackets, as in a function's
    // arguments, stay within one item.
    for (; at < tokens.size(); ++at) {
        const Token& token = tokens[at];
        if (token.text == QLatin1String("(") && !token.name)
            ++depth;
        else if (token.text == QLatin1String(")") && !token.name)
            --depth;
        if (depth == 0 && isKeyword(token, "FROM"))
            break;
        if (isKeyword(token, "SELECT"))
            return false; // a subquery in the select list
        if (depth == 0 && !token.name && token.text == QLatin1String(",")) {
            items.emplace_back();
            continue;
        }
        items.back().push_back(token);
    }
    // A list with no FROM, or a FROM that is not one table, cannot be traced to columns.
    if (at >= tokens.size() || !singleTable(tokens, at + 1, table))
        return false;
    // Rows of a compound select come from more than one place.
    for (; at < tokens.size(); ++at)
        if (isKeyword(tokens[at], "UNION") || isKeyword(tokens[at], "INTERSECT") || isKeyword(tokens[at], "EXCEPT"))
            return false;
    for (std::vector<Token>& item : items) {
        if (item.empty())
            return false;
        QString alias;
        std::vector<Token> expression = item;
        const size_t n = item.size();
        // AS may be followed by a name or a string, as in a AS 'b'; both are taken as the alias.
        if (n >= 3 && isKeyword(item[n - 2], "AS") && (item[n - 1].name || !item[n - 1].quoted)) {
            alias = item[n - 1].text;
            expression.resize(n - 2);
        } else if (n >= 2 && item[n - 1].name) {
            // An alias without AS follows a name, a quoted name, a literal or a bracket.
            const Token& before = item[n - 2];
            // A literal is a number or a token longer than one character, so in a + b the lone '+'
            // is no literal and b is not taken as an alias.
            const bool literal = !before.name && !before.text.isEmpty() && (before.text[0].isDigit() || before.text.size() > 1);
            if (before.name || before.text == QLatin1String(")") || literal) {
                alias = item[n - 1].text;
                expression.resize(n - 1);
            }
        }
        if (alias.isEmpty())
            continue;
        QString column;
        // An alias is harmless only when it labels the column of its own name, as in Ref AS ref;
        // Ref AS Id or COUNT(*) AS n puts the alias in renamed.
        if (!plainColumn(expression, column) || column.compare(alias, Qt::CaseInsensitive) != 0)
            renamed.append(alias.toLower());
    }
    return true;
}

} // namespace

QString ResultSetMetaData::getColumnName(int column) const
{
    if (column < 1 || column > getColumnCount())
        throw SQLException(QStringLiteral("Column %1 is out of range.").arg(column));
    return mNames[size_t(column - 1)];
}

ResultSet::ResultSet(Statement* statement, int type, int concurrency, int columnCount)
    : mStatement(statement), mType(type), mConcurrency(concurrency)
{
    describeColumns(columnCount);
    Connection* connection = statement->getConnection();
    // Fixed for the result's lifetime: it decides whether columns may be read out of order.
    mAnyOrder = connection != nullptr && connection->getDataInAnyOrder();
}

ResultSet::ResultSet(Statement* statement, int type, int concurrency, sqlite3_stmt* executed, std::unique_ptr<DirectRows> rows)
    : mStatement(statement), mType(type), mConcurrency(concurrency), mDirect(std::move(rows))
{
    describeDirect(executed);
    Connection* connection = statement->getConnection();
    mAnyOrder = connection != nullptr && connection->getDataInAnyOrder();
}

ResultSet::~ResultSet()
{
    // A null mStatement marks a result set already cut off from its statement, as handle()
    // reports.
    if (mStatement)
        mStatement->resultSetDeleted(this);
}

void* ResultSet::handle() const
{
    if (!mStatement)
        throw SQLException(QStringLiteral("The result set is closed."));
    return mStatement->handle();
}

ResultSet::Column& ResultSet::nameColumn(int index, const QString& name)
{
    // firstSameName points to the earliest column whose name matches case-insensitively: with
    // columns Id, name and ID, the third points to 0, so an exact lookup of "ID" still returns
    // column 1.
    Column& column = mColumns[size_t(index)];
    column.name = name;
    column.firstSameName = index;
    column.ascii = isAscii(name);
    for (int j = 0; j < index; ++j) {
        const Column& earlier = mColumns[size_t(j)];
        // ASCII names of different lengths never match; others may (KELVIN SIGN folds to 'k').
        if (column.ascii && earlier.ascii && name.size() != earlier.name.size())
            continue;
        if (earlier.name.compare(name, Qt::CaseInsensitive) == 0) {
            column.firstSameName = j;
            break;
        }
    }
    // Names are appended, so columns must be named in ascending order from 0, as both describe
    // methods do.
    mMetaData.mNames.push_back(name);
    return column;
}

void ResultSet::describeColumns(int count)
{
    SQLHSTMT h = handle();
    mColumns.resize(size_t(count));
    mTypes.resize(size_t(count));
    mRow.resize(size_t(count));
    mMetaData.mNames.reserve(size_t(count));
    // Names come as the driver's UTF-8 through the narrow calls: its wide calls widen each
    // byte of a name on its own.
    for (SQLSMALLINT i = 1; i <= count; ++i) {
        SQLCHAR name[1024];
        SQLSMALLINT length = 0;
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        // The buffer holds 1023 bytes and a terminator; fromNarrow's clamp cuts any longer name.
        check(SQLDescribeCol(h, SQLUSMALLINT(i), name, SQLSMALLINT(sizeof name), &length, &type, &size, &digits, &nullable),
              SQL_HANDLE_STMT, h, QStringLiteral("Column %1 could not be described."), i);
        Column& column = nameColumn(i - 1, fromNarrow(name, length, sizeof name));
        mTypes[size_t(i - 1)] = type;
        // The base table is asked for only when updates are possible; a column with no table, or
        // whose request fails, keeps an empty baseTable and refuses updates.
        if (mConcurrency == CONCUR_UPDATABLE) {
            SQLCHAR table[1024];
            SQLSMALLINT bytes = 0;
            if (SQL_SUCCEEDED(
                    SQLColAttribute(h, SQLUSMALLINT(i), SQL_DESC_BASE_TABLE_NAME, table, sizeof table, &bytes, nullptr)))
                column.baseTable = fromNarrow(table, bytes, sizeof table);
        }
    }
}

namespace {

// The driver's SQL type for a column SQLite declared so; expressions are text.
SQLSMALLINT declaredType(const char* declared)
{
    // Checked in this order, so BIGINT and INTEGER are integers and FLOAT or DOUBLE PRECISION are
    // reals; a missing declaration, as for an expression, and anything else, such as TEXT or DATE,
    // is text.
    if (declared == nullptr)
        return SQL_VARCHAR;
    const QByteArray type = QByteArray(declared).toUpper();
    if (type.contains("INT"))
        return SQL_INTEGER;
    if (type.contains("REAL") || type.contains("FLOA") || type.contains("DOUB"))
        return SQL_DOUBLE;
    if (type.contains("NUMERIC") || type.contains("DECIMAL"))
        return SQL_NUMERIC;
    return SQL_VARCHAR;
}

} // namespace

void ResultSet::describeDirect(sqlite3_stmt* executed)
{
    const int count = sqlite3_column_count(executed);
    mColumns.resize(size_t(count));
    mTypes.resize(size_t(count));
    mRow.resize(size_t(count));
    mMetaData.mNames.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        Column& column = nameColumn(i, QString::fromUtf8(sqlite3_column_name(executed, i)));
        mTypes[size_t(i)] = declaredType(sqlite3_column_decltype(executed, i));
        if (mConcurrency == CONCUR_UPDATABLE)
            column.baseTable = QString::fromUtf8(sqlite3_column_table_name(executed, i));
    }
}

bool ResultSet::fetch(short orientation, long offset)
{
    // mDirectRow is 1-based: 0 lies before the first row and rowCount + 1 after the last. With 3
    // rows, next on row 3 moves to 4 and returns false.
    if (mDirect) {
        if (!mStatement)
            throw SQLException(QStringLiteral("The result set is closed."));
        mStatement->openConnection();
        // Moving the cursor drops any updates not yet written by updateRow.
        mPending.clear();
        mOnRow = false;
        const long row = orientation == SQL_FETCH_ABSOLUTE ? offset : long(mDirectRow) + 1;
        if (row < 1 || row > mDirect->rowCount()) {
            mDirectRow = orientation == SQL_FETCH_ABSOLUTE ? 0 : mDirect->rowCount() + 1;
            return false;
        }
        mDirectRow = int(row);
        // Cells are only marked unloaded, so their buffers are reused for the new row.
        for (Cell& cell : mRow)
            cell.loaded = false;
        mLastFetched = 0;
        mOnRow = true;
        return true;
    }
    SQLHSTMT h = handle();
    mPending.clear();
    mOnRow = false;
    SQLRETURN rc;
    // A forward-only result ignores orientation and offset and simply steps on.
    if (mType == TYPE_FORWARD_ONLY)
        rc = SQLFetch(h);
    else
        rc = SQLFetchScroll(h, orientation, offset);
    if (rc == SQL_NO_DATA)
        return false;
    check(rc, SQL_HANDLE_STMT, h, QStringLiteral("The row could not be fetched."));
    for (Cell& cell : mRow)
        cell.loaded = false;
    mLastFetched = 0;
    mOnRow = true;
    return true;
}

void ResultSet::readCell(int column)
{
    Cell& cell = mRow[size_t(column - 1)];
    // Without any-order access the driver's SQLGetData only moves forward within a row, so a
    // column before the last one read cannot be fetched again.
    if (!mAnyOrder && column < mLastFetched)
        throw SQLException(QStringLiteral("Column %1 can no longer be read from this row.").arg(column));
    if (mDirect) {
        // Direct values point into mDirect's blocks without copying and stay valid as long as
        // mDirect does.
        const DirectRows::Value& value = mDirect->at(mDirectRow - 1, column - 1);
        mLastFetched = qMax(mLastFetched, column);
        cell.isNull = value.length < 0;
        cell.hasText = false;
        cell.length = qMax<qsizetype>(value.length, 0);
        cell.data = value.data;
        cell.loaded = true;
        return;
    }
    SQLHSTMT h = handle();
    // Text comes as UTF-8, which the driver holds already, straight into the cell's buffer;
    // most values fit its first part.
    constexpr qsizetype kFirstPart = 512;
    // The buffer persists across rows and only grows.
    if (cell.bytes.size() < kFirstPart)
        cell.bytes.resize(kFirstPart);
    SQLLEN indicator = 0;
    // The buffer length given includes room for the terminator the driver writes.
    SQLRETURN rc = SQLGetData(h, SQLUSMALLINT(column), SQL_C_CHAR, cell.bytes.data(), SQLLEN(cell.bytes.size()), &indicator);
    mLastFetched = qMax(mLastFetched, column);
    cell.isNull = false;
    cell.hasText = false;
    cell.length = 0;
    // SQL_NO_DATA here leaves an empty, non-NULL value.
    if (rc != SQL_NO_DATA) {
        check(rc, SQL_HANDLE_STMT, h, QStringLiteral("Column %1 could not be read."), column);
        if (indicator == SQL_NULL_DATA) {
            cell.isNull = true;
        } else if (indicator != SQL_NO_TOTAL && indicator < SQLLEN(cell.bytes.size())) {
            cell.length = qsizetype(indicator);
        } else {
            // Longer text arrives in parts; a character may be split between them.
            cell.length = cell.bytes.size() - 1;
            while (rc == SQL_SUCCESS_WITH_INFO) {
                // The rest needs indicator - length + 1 bytes, because the indicator counts what
                // remained before the first part. For a 1000-byte value, after 511 bytes part is
                // 490: the 489 bytes left plus a terminator. An unknown total grows the buffer 512
                // bytes per round.
                const qsizetype part = indicator == SQL_NO_TOTAL ? kFirstPart : qsizetype(indicator) - cell.length + 1;
                if (part <= 1)
                    break;
                cell.bytes.resize(cell.length + part);
                rc = SQLGetData(h, SQLUSMALLINT(column), SQL_C_CHAR, cell.bytes.data() + cell.length, SQLLEN(part), &indicator);
                if (rc == SQL_NO_DATA)
                    break;
                check(rc, SQL_HANDLE_STMT, h, QStringLiteral("Column %1 could not be read."), column);
                // A truncated part wrote part - 1 bytes plus a terminator, so length grows by part
                // - 1.
                const bool truncated = indicator == SQL_NO_TOTAL || indicator >= SQLLEN(part);
                cell.length += truncated ? part - 1 : qsizetype(indicator);
                if (!truncated)
                    break;
            }
        }
    }
    // data points into bytes, which reading this column on a later row may reallocate; it is valid
    // only until then.
    cell.data = cell.bytes.constData();
    cell.loaded = true;
}

const QString& ResultSet::text(Cell& cell)
{
    if (!cell.hasText) {
        // Made once per cell and kept until readCell clears hasText for the next row.
        cell.text = cell.isNull ? QString() : QString::fromUtf8(cell.data, cell.length);
        cell.hasText = true;
    }
    return cell.text;
}

QStringView ResultSet::parseText(Cell& cell)
{
    if (cell.hasText)
        return cell.text;
    const qsizetype size = cell.length;
    // ASCII-only values are widened into the shared mScratch without making a QString, so the view
    // lasts only until the next parseText. A byte of 0x80 or more falls back to full UTF-8
    // decoding through text().
    mScratch.resize(size_t(size));
    const auto* bytes = reinterpret_cast<const unsigned char*>(cell.data);
    for (qsizetype i = 0; i < size; ++i) {
        if (bytes[i] >= 0x80)
            return text(cell);
        mScratch[size_t(i)] = char16_t(bytes[i]);
    }
    return QStringView(mScratch.data(), size);
}

ResultSet::Cell& ResultSet::load(int column)
{
    Cell& cell = mRow[size_t(column - 1)];
    if (!cell.loaded) {
        // Skipped columns are read first so they stay readable afterwards: reading column 4 after
        // column 1 loads 2 and 3 into their cells.
        if (!mAnyOrder)
            for (int earlier = mLastFetched + 1; earlier < column; ++earlier)
                if (!mRow[size_t(earlier - 1)].loaded)
                    readCell(earlier);
        readCell(column);
    }
    return cell;
}

void ResultSet::loadRemaining() noexcept
{
    if (!mOnRow || !mStatement)
        return;
    // noexcept: a failed read stops the loading and is not passed on.
    try {
        for (int column = 1; column <= int(mRow.size()); ++column)
            load(column);
    } catch (const SQLException&) {
        // The columns left unread throw when asked for, as the closed connection does.
    }
}

bool ResultSet::next()
{
    const bool wasOnRow = mOnRow;
    if (!fetch(SQL_FETCH_NEXT, 0)) {
        mRowNumber = 0;
        return false;
    }
    // Counts from 1 on the first move onto a row and grows by one after that; running off the end
    // resets it to 0.
    mRowNumber = wasOnRow ? mRowNumber + 1 : 1;
    return true;
}

bool ResultSet::absolute(int row)
{
    if (mType == TYPE_FORWARD_ONLY)
        throw SQLException(QStringLiteral("The result set is forward only and cannot move to a row."));
    // Only positive positions are supported; 0 or less puts the result before its rows without
    // fetching.
    if (row < 1) {
        mOnRow = false;
        mRowNumber = 0;
        return false;
    }
    if (!fetch(SQL_FETCH_ABSOLUTE, row)) {
        mRowNumber = 0;
        return false;
    }
    mRowNumber = row;
    return true;
}

int ResultSet::findColumn(const QString& name) const
{
    // Callers mostly spell names as the query does: an exact match is cheap and stands
    // for the first column of that name in any case.
    for (const Column& column : mColumns)
        if (column.name == name)
            return column.firstSameName + 1;
    // The case-insensitive fallback returns the first match by position, so "id" finds a column
    // named ID.
    for (size_t i = 0; i < mColumns.size(); ++i)
        if (mColumns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i + 1);
    throw SQLException(QStringLiteral("The result set has no column %1.").arg(name));
}

void ResultSet::checkColumn(int column) const
{
    if (column < 1 || size_t(column) > mColumns.size())
        throw SQLException(QStringLiteral("Column %1 is out of range.").arg(column));
}

ResultSet::Cell& ResultSet::value(int column)
{
    checkColumn(column);
    if (!mOnRow)
        throw SQLException(QStringLiteral("The result set is not on a row."));
    Cell& cell = load(column);
    // mWasNull records whether the last value read was NULL, whichever getter read it.
    mWasNull = cell.isNull;
    return cell;
}

namespace {

// Drops the ASCII white space around the bytes (what QChar::isSpace takes in that range).
void trimAscii(const char*& bytes, qsizetype& size)
{
    // Tab through carriage return covers tab, newline, vertical tab, form feed and carriage
    // return.
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (size > 0 && space(bytes[0])) {
        ++bytes;
        --size;
    }
    while (size > 0 && space(bytes[size - 1]))
        --size;
}

// The length of a run of ASCII digits at the start of the bytes.
qsizetype digitsAt(const char* bytes, qsizetype size)
{
    qsizetype n = 0;
    while (n < size && bytes[n] >= '0' && bytes[n] <= '9')
        ++n;
    return n;
}

// A number as SQLite writes one ([-]digits, [.digits], [e[+-]digits] for a real, white space
// around it) read straight from the bytes: lists read thousands. False for anything else
// (including a number out of range), which Qt reads as before: both read these forms alike.
bool readInteger(const char* bytes, qsizetype size, qint64& number)
{
    // Only an optional '-' followed by digits is accepted; '+5', '5.0' or an empty value return
    // false and go to Qt's parser. from_chars reports 9999999999999999999 as out of range, so such
    // values go there too.
    trimAscii(bytes, size);
    const qsizetype sign = size > 0 && bytes[0] == '-' ? 1 : 0;
    if (size == sign || digitsAt(bytes + sign, size - sign) != size - sign)
        return false;
    const auto [end, error] = std::from_chars(bytes, bytes + size, number);
    return error == std::errc() && end == bytes + size;
}

bool readReal(const char* bytes, qsizetype size, double& number)
{
    trimAscii(bytes, size);
    // A digit is required before the point and after it, so '.5' and '5.' return false.
    qsizetype at = size > 0 && bytes[0] == '-' ? 1 : 0;
    qsizetype digits = digitsAt(bytes + at, size - at);
    if (digits == 0)
        return false;
    at += digits;
    if (at < size && bytes[at] == '.') {
        digits = digitsAt(bytes + at + 1, size - at - 1);
        if (digits == 0)
            return false;
        at += 1 + digits;
    }
    if (at < size && (bytes[at] == 'e' || bytes[at] == 'E')) {
        ++at;
        if (at < size && (bytes[at] == '+' || bytes[at] == '-'))
            ++at;
        digits = digitsAt(bytes + at, size - at);
        if (digits == 0)
            return false;
        at += digits;
    }
    if (at != size)
        return false;
    const auto [end, error] = std::from_chars(bytes, bytes + size, number);
    // Only finite results are taken.
    return error == std::errc() && end == bytes + size && std::isfinite(number);
}

// Each byte's value as a hex digit, or -1.
constexpr std::array<signed char, 256> kHexValues = [] {
    std::array<signed char, 256> values{};
    for (int c = 0; c < 256; ++c) {
        int value = -1;
        if (c >= '0' && c <= '9')
            value = c - '0';
        else if (c >= 'a' && c <= 'f')
            value = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            value = c - 'A' + 10;
        values[size_t(c)] = static_cast<signed char>(value);
    }
    return values;
}();

// The cast to uchar makes bytes of 0x80 or more index 128 to 255 rather than a negative slot.
int hexValue(char c) { return kHexValues[uchar(c)]; }

// A GUID in its usual written form ({8-4-4-4-12} or the same without braces, white space
// around it) read straight from the bytes: lists read thousands. False for anything else,
// which QUuid reads as before.
bool readGuid(const char* bytes, qsizetype size, QUuid& guid)
{
    trimAscii(bytes, size);
    // The braced form is 38 bytes; removing the braces leaves the 36-byte 8-4-4-4-12 form with
    // hyphens at 8, 13, 18 and 23.
    if (size == 38 && bytes[0] == '{' && bytes[37] == '}') {
        ++bytes;
        size = 36;
    }
    if (size != 36 || bytes[8] != '-' || bytes[13] != '-' || bytes[18] != '-' || bytes[23] != '-')
        return false;
    uchar octets[16];
    int octet = 0;
    // i takes two hex digits at a time and steps over the hyphen at each dash position, so 32
    // digits fill the 16 octets in written order, the order fromRfc4122 reads.
    for (qsizetype i = 0; i < 36; i += 2) {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            ++i;
        const int high = hexValue(bytes[i]);
        const int low = hexValue(bytes[i + 1]);
        if (high < 0 || low < 0)
            return false;
        octets[octet++] = uchar(high << 4 | low);
    }
    guid = QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char*>(octets), 16));
    return true;
}

} // namespace

QString ResultSet::getString(int column)
{
    Cell& v = value(column);
    return v.isNull ? QString() : text(v);
}

double ResultSet::getDouble(int column)
{
    Cell& v = value(column);
    if (v.isNull)
        return 0;
    // Cells with hasText skip the byte path: after updateRow the value lives only in text, while
    // data still points at the old bytes.
    if (double d = 0; !v.hasText && readReal(v.data, v.length, d))
        return d;
    bool ok = false;
    const double d = parseText(v).trimmed().toDouble(&ok);
    // Text that is not a number reads as 0, as NULL does.
    return ok ? d : 0;
}

float ResultSet::getFloat(int column) { return float(getDouble(column)); }

qint64 ResultSet::getLong(int column)
{
    Cell& v = value(column);
    if (v.isNull)
        return 0;
    if (qint64 n = 0; !v.hasText && readInteger(v.data, v.length, n))
        return n;
    const QStringView text = parseText(v).trimmed();
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (ok)
        return n;
    // Sums and averages may come back as "5.0".
    const double d = text.toDouble(&ok);
    if (!ok || std::isnan(d))
        return 0;
    // Doubles beyond the qint64 range saturate, so 1e19 gives the largest qint64 and -1e19 the
    // smallest; fractions are cut toward zero, so '5.7' gives 5.
    if (d >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (d <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(d);
}

int ResultSet::getInt(int column)
{
    return int(getLong(column)); // the low 32 bits
}

bool ResultSet::getBoolean(int column)
{
    Cell& v = value(column);
    if (v.isNull)
        return false;
    // Any nonzero number is true, such as '2' or '0.5'; text that is not a number, such as 'true',
    // is false.
    if (double d = 0; !v.hasText && readReal(v.data, v.length, d))
        return d != 0;
    bool ok = false;
    const double d = parseText(v).trimmed().toDouble(&ok);
    return ok && d != 0;
}

QUuid ResultSet::getGUID(int column)
{
    Cell& v = value(column);
    if (v.isNull)
        return QUuid();
    QUuid guid;
    // A cell holding text (an updated row's) holds it in that text alone.
    if (!v.hasText && readGuid(v.data, v.length, guid))
        return guid;
    // Text that is not a GUID yields the null QUuid.
    return QUuid::fromString(parseText(v).trimmed());
}

void ResultSet::checkUpdatable(int column) const
{
    if (mConcurrency != CONCUR_UPDATABLE)
        throw SQLException(QStringLiteral("The result set is read-only."));
    checkColumn(column);
    if (!mOnRow)
        throw SQLException(QStringLiteral("The result set is not on a row."));
    if (mColumns[size_t(column - 1)].baseTable.isEmpty())
        throw SQLException(QStringLiteral("Column %1 is not a column of a table.").arg(mColumns[size_t(column - 1)].name));
}

void ResultSet::setUpdate(int column, Update update)
{
    checkUpdatable(column);
    // Pending updates are keyed by column, so a second update of a column replaces the first; none
    // reaches the table before updateRow.
    mPending[column] = std::move(update);
}

void ResultSet::updateString(int column, const QString& value)
{
    Update u;
    u.kind = Update::Text;
    u.text = value;
    setUpdate(column, u);
}

void ResultSet::updateLong(int column, qint64 value)
{
    Update u;
    u.kind = Update::Integer;
    u.integer = value;
    setUpdate(column, u);
}

void ResultSet::updateDouble(int column, double value)
{
    Update u;
    u.kind = Update::Real;
    u.real = value;
    setUpdate(column, u);
}

void ResultSet::updateGUID(int column, const QUuid& value) { updateString(column, toGuidText(value)); }

void ResultSet::updateNull(int column) { setUpdate(column, Update()); }

QStringList ResultSet::primaryKey(const QString& table) const
{
    QStringList key;
    Connection* connection = mStatement ? mStatement->getConnection() : nullptr;
    // A result set cut off from its connection yields an empty key.
    if (!connection)
        return key;
    if (connection->direct()) {
        std::unique_ptr<PreparedStatement> columns(
            connection->prepareStatement(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk")));
        columns->setString(1, table);
        ResultSet* rows = columns->executeQuery();
        while (rows->next())
            key.append(rows->getString(1));
        return key;
    }
    SQLHSTMT h = connection->allocateStatementHandle();
    std::unique_ptr<void, void (*)(void*)> guard(h, [](void* p) { SQLFreeHandle(SQL_HANDLE_STMT, p); });
    // Names pass as UTF-8, as in describeColumns.
    Utf8Text tableName(table);
    // A failing catalogue call yields an empty key, so updateRow keys on every value instead.
    if (!SQL_SUCCEEDED(SQLPrimaryKeys(h, nullptr, 0, nullptr, 0, tableName.get(), SQL_NTS)))
        return key;
    while (SQL_SUCCEEDED(SQLFetch(h))) {
        char name[1024];
        SQLLEN indicator = 0;
        // Column 4 of the catalogue result is COLUMN_NAME.
        if (SQL_SUCCEEDED(SQLGetData(h, 4, SQL_C_CHAR, name, sizeof name, &indicator)) && indicator > 0)
            key.append(QString::fromUtf8(name, qMin<qsizetype>(indicator, qsizetype(sizeof name) - 1)));
    }
    return key;
}

void ResultSet::updateRow()
{
    if (mConcurrency != CONCUR_UPDATABLE)
        throw SQLException(QStringLiteral("The result set is read-only."));
    if (!mOnRow)
        throw SQLException(QStringLiteral("The result set is not on a row."));
    // With nothing pending, nothing is checked or run.
    if (mPending.empty())
        return;
    // The original values key the update: fetch them before anything else runs.
    for (int column = 1; column <= int(mRow.size()); ++column)
        load(column);

    QString table;
    // Every column with a base table must come from one table, compared case-insensitively.
    for (const Column& column : mColumns) {
        if (column.baseTable.isEmpty())
            continue;
        if (table.isEmpty())
            table = column.baseTable;
        else if (table.compare(column.baseTable, Qt::CaseInsensitive) != 0)
            throw SQLException(QStringLiteral("A row of several tables cannot be updated."));
    }
    // The driver names a renamed column by its label: "Ref AS Id" would key on, or write
    // to, the table's own Id. Such a column neither keys nor takes an update.
    QStringList renamed;
    QString named;
    // The SQL must also parse as one table, and that table must be the one the driver reported.
    if (!renamedLabels(mStatement->mSql, renamed, named) || named.compare(table, Qt::CaseInsensitive) != 0)
        throw SQLException(QStringLiteral("Only the rows of a plain SELECT of one table can be updated; nothing was changed."));
    auto isRenamed = [&](int column) { return renamed.contains(mColumns[size_t(column - 1)].name.toLower()); };
    for (const auto& [column, update] : mPending)
        if (isRenamed(column))
            throw SQLException(QStringLiteral("Column %1 is renamed in the query and cannot be updated; nothing was changed.")
                                   .arg(mColumns[size_t(column - 1)].name));

    // Key on the table's primary key when the query selected all of it, else on every
    // original value of the row; a key matching no row or several changes nothing.
    std::vector<int> keyColumns;
    const QStringList primary = primaryKey(table);
    // The primary key is used only if every one of its columns is in the result; one missing
    // column sends the update back to keying on every column.
    for (const QString& name : primary) {
        int found = 0;
        for (size_t i = 0; i < mColumns.size(); ++i)
            if (!mColumns[i].baseTable.isEmpty() && mColumns[i].name.compare(name, Qt::CaseInsensitive) == 0)
                found = int(i + 1);
        if (!found) {
            keyColumns.clear();
            break;
        }
        keyColumns.push_back(found);
    }
    // Without a usable primary key, every column with a base table keys the row, so Id, Name and
    // Ref all appear in the WHERE.
    if (keyColumns.empty())
        for (size_t i = 0; i < mColumns.size(); ++i)
            if (!mColumns[i].baseTable.isEmpty())
                keyColumns.push_back(int(i + 1));
    for (int column : keyColumns)
        if (isRenamed(column))
            throw SQLException(QStringLiteral("Column %1 is renamed in the query and cannot key an update; nothing was changed.")
                                   .arg(mColumns[size_t(column - 1)].name));

    QStringList conditions;
    for (int column : keyColumns) {
        Cell& original = mRow[size_t(column - 1)];
        // NULL originals are matched with IS NULL and take no placeholder; IS ? matches every
        // other value exactly.
        conditions.append(quoteName(mColumns[size_t(column - 1)].name) +
                          (original.isNull ? QStringLiteral(" IS NULL") : QStringLiteral(" IS ?")));
    }
    const QString where = QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));

    // Binds the key values from placeholder first onward, skipping NULLs just as the WHERE text
    // does. A value is bound as an integer or a real when its column's type says so and its text
    // parses, and as text otherwise: '42' in an SQL_INTEGER column binds as 42.
    auto bindKey = [&](PreparedStatement& statement, int first) {
        int index = first;
        for (int column : keyColumns) {
            Cell& original = mRow[size_t(column - 1)];
            if (original.isNull)
                continue;
            const QString& value = text(original);
            const SQLSMALLINT type = mTypes[size_t(column - 1)];
            bool ok = false;
            if (isIntegerType(type)) {
                const qint64 n = value.toLongLong(&ok);
                if (ok) {
                    statement.setLong(index++, n);
                    continue;
                }
            } else if (isRealType(type)) {
                const double d = value.toDouble(&ok);
                if (ok) {
                    statement.setDouble(index++, d);
                    continue;
                }
            }
            statement.setString(index++, value);
        }
    };

    Connection* connection = mStatement->getConnection();
    if (!connection)
        throw SQLException(QStringLiteral("The connection of this result set is closed."));
    const QString quotedTable = quoteName(table);
    {
        // The count runs first, so an update that would match no row or several rows is refused
        // before anything is written.
        std::unique_ptr<PreparedStatement> count(
            connection->prepareStatement(QStringLiteral("SELECT COUNT(*) FROM ") + quotedTable + where));
        bindKey(*count, 1);
        ResultSet* rows = count->executeQuery();
        const qint64 matching = rows->next() ? rows->getLong(1) : 0;
        if (matching != 1)
            throw SQLException(QStringLiteral("The row to update was not found once in %1 (%2 rows match); nothing was changed.")
                                   .arg(table)
                                   .arg(matching));
    }

    QStringList assignments;
    for (const auto& [column, update] : mPending)
        assignments.append(quoteName(mColumns[size_t(column - 1)].name) + QStringLiteral("=?"));
    std::unique_ptr<PreparedStatement> statement(connection->prepareStatement(
        QStringLiteral("UPDATE ") + quotedTable + QStringLiteral(" SET ") + assignments.join(QLatin1Char(',')) + where));
    // SET placeholders come first and the key's follow in WHERE order, so index carries on into
    // bindKey.
    int index = 1;
    for (const auto& [column, update] : mPending) {
        switch (update.kind) {
        case Update::Null: statement->setNull(index); break;
        case Update::Integer: statement->setLong(index, update.integer); break;
        case Update::Real: statement->setDouble(index, update.real); break;
        case Update::Text: statement->setString(index, update.text); break;
        }
        ++index;
    }
    bindKey(*statement, index);
    const int changed = statement->executeUpdate();
    // Any count other than one is reported after the UPDATE has run.
    if (changed != 1)
        throw SQLException(QStringLiteral("The update changed %1 rows instead of one.").arg(changed));

    // The cells take the new values as text, which later getters read through hasText; reals keep
    // 17 significant digits so they read back as the same double.
    for (const auto& [column, update] : mPending) {
        Cell& v = mRow[size_t(column - 1)];
        v.isNull = update.kind == Update::Null;
        v.hasText = true;
        switch (update.kind) {
        case Update::Null: v.text.clear(); break;
        case Update::Integer: v.text = QString::number(update.integer); break;
        case Update::Real: v.text = QString::number(update.real, 'g', 17); break;
        case Update::Text: v.text = update.text; break;
        }
    }
    mPending.clear();
}

} // namespace odbc
