#pragma once

#include "core/core_export.h"
#include "core/odbc/Types.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QUuid>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace odbc {

namespace detail {
class DirectRows;
}

class VALTOR_CORE_EXPORT ResultSetMetaData
{
public:
    int getColumnCount() const { return int(mNames.size()); }
    // Column numbers start at 1; the name is the label the query gave the column.
    QString getColumnName(int column) const;

private:
    friend class ResultSet;
    std::vector<QString> mNames;
};

// Rows of one execution. Columns are numbered from 1; lookups by name ignore case.
// Values come from the driver as text and are converted on reading, since SQLite columns
// may hold any type whatever they were declared as. A column is fetched from the driver
// when first asked for and kept for the rest of the row, so it may be read again.
class VALTOR_CORE_EXPORT ResultSet
{
public:
    enum Type { TYPE_FORWARD_ONLY, TYPE_SCROLL_INSENSITIVE, TYPE_SCROLL_SENSITIVE };
    enum Concurrency { CONCUR_READ_ONLY, CONCUR_UPDATABLE };

    ~ResultSet();
    ResultSet(const ResultSet&) = delete;
    ResultSet& operator=(const ResultSet&) = delete;

    bool next();
    // Moves to row n (1 = first) of a scrollable result set; false when there is no such row.
    bool absolute(int row);
    bool first() { return absolute(1); }
    // The current row number, 0 when not on a row.
    int getRow() const { return mRowNumber; }

    const ResultSetMetaData* getMetaData() const { return &mMetaData; }
    // Throws SQLException when no column has that name.
    int findColumn(const QString& name) const;

    QString getString(int column);
    QString getString(const QString& column) { return getString(findColumn(column)); }
    int getInt(int column);
    int getInt(const QString& column) { return getInt(findColumn(column)); }
    qint64 getLong(int column);
    qint64 getLong(const QString& column) { return getLong(findColumn(column)); }
    bool getBoolean(int column);
    bool getBoolean(const QString& column) { return getBoolean(findColumn(column)); }
    float getFloat(int column);
    float getFloat(const QString& column) { return getFloat(findColumn(column)); }
    double getDouble(int column);
    double getDouble(const QString& column) { return getDouble(findColumn(column)); }
    // Parses the stored text; NULL or unreadable text gives the null GUID.
    QUuid getGUID(int column);
    QUuid getGUID(const QString& column) { return getGUID(findColumn(column)); }
    // Whether the column read last was SQL NULL.
    bool wasNull() const { return mWasNull; }

    // Updates collect changes to the current row; updateRow writes them to the base table.
    void updateString(int column, const QString& value);
    void updateString(const QString& column, const QString& value) { updateString(findColumn(column), value); }
    void updateInt(int column, int value) { updateLong(column, value); }
    void updateInt(const QString& column, int value) { updateLong(findColumn(column), value); }
    void updateLong(int column, qint64 value);
    void updateLong(const QString& column, qint64 value) { updateLong(findColumn(column), value); }
    void updateBoolean(int column, bool value) { updateLong(column, value ? 1 : 0); }
    void updateBoolean(const QString& column, bool value) { updateBoolean(findColumn(column), value); }
    void updateFloat(int column, float value) { updateDouble(column, double(value)); }
    void updateFloat(const QString& column, float value) { updateDouble(findColumn(column), double(value)); }
    void updateDouble(int column, double value);
    void updateDouble(const QString& column, double value) { updateDouble(findColumn(column), value); }
    void updateGUID(int column, const QUuid& value);
    void updateGUID(const QString& column, const QUuid& value) { updateGUID(findColumn(column), value); }
    void updateNull(int column);
    void updateNull(const QString& column) { updateNull(findColumn(column)); }
    // One UPDATE of the base table keyed on this row; throws, with nothing changed, unless
    // exactly one row matches.
    void updateRow();
    void cancelRowUpdates() { mPending.clear(); }

    Statement* getStatement() const { return mStatement; }

private:
    friend class Statement;
    ResultSet(Statement* statement, int type, int concurrency, int columnCount);
    // The rows of a statement of a direct connection, all read at its execution.
    ResultSet(Statement* statement, int type, int concurrency, sqlite3_stmt* executed, std::unique_ptr<detail::DirectRows> rows);

    struct Column
    {
        QString name;
        QString baseTable;
        int firstSameName = 0; // index of the first column whose name equals this one ignoring case
        bool ascii = true;
    };
    // One value of the current row, fetched on first use. The driver's UTF-8 stays in the
    // first length bytes of a buffer reused from row to row (or, on a direct connection, in
    // the rows read), at data; text is decoded only when a string is asked for.
    struct Cell
    {
        QByteArray bytes;
        const char* data = nullptr;
        qsizetype length = 0;
        QString text;
        bool loaded = false;
        bool isNull = false;
        bool hasText = false;
    };
    struct Update
    {
        enum Kind { Null, Integer, Real, Text } kind = Null;
        qint64 integer = 0;
        double real = 0;
        QString text;
    };

    void* handle() const;
    // Names column index (from 0), in order: the columns before it are named already.
    Column& nameColumn(int index, const QString& name);
    void describeColumns(int count);
    void describeDirect(sqlite3_stmt* executed);
    bool fetch(short orientation, long offset);
    Cell& load(int column);
    void readCell(int column);
    // Fetches what is left of the current row while the driver still can (before the
    // connection goes away).
    void loadRemaining() noexcept;
    Cell& value(int column);
    static const QString& text(Cell& cell);
    // The value for parsing a number or GUID, decoded into a reused buffer where it is ASCII.
    QStringView parseText(Cell& cell);
    void checkColumn(int column) const;
    void checkUpdatable(int column) const;
    void setUpdate(int column, Update update);
    QStringList primaryKey(const QString& table) const;

    Statement* mStatement;
    int mType;
    int mConcurrency;
    std::vector<Column> mColumns;
    std::vector<short> mTypes; // the driver's SQL type of each column
    ResultSetMetaData mMetaData;
    std::vector<Cell> mRow;
    // Drivers without SQL_GD_ANY_ORDER hand out columns in ascending order only: every
    // column up to the one asked for is then fetched and kept.
    bool mAnyOrder = false;
    int mLastFetched = 0; // the highest column fetched from the driver on this row
    std::u16string mScratch;
    int mRowNumber = 0;
    bool mOnRow = false;
    bool mWasNull = false;
    std::map<int, Update> mPending;
    std::unique_ptr<detail::DirectRows> mDirect;
    int mDirectRow = 0; // the row of mDirect the set is on, from 1; 0 before the first
};

} // namespace odbc
