#pragma once

// The plain sqlite3 reading the benchmarks measure the program's own against: the rules
// database opened read-only, a query's rows handed over one by one, one read per iteration.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QString>

#include <string>
#include <vector>

namespace bench {

constexpr const char* kNullGuid = "{00000000-0000-0000-0000-000000000000}";

// A column's text, "" for NULL.
inline const char* Text(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text != nullptr ? text : "";
}

class PlainSqlite
{
public:
    explicit PlainSqlite(const QString& path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &mDb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(mDb);
            mDb = nullptr;
        }
    }
    ~PlainSqlite() { sqlite3_close(mDb); }
    PlainSqlite(const PlainSqlite&) = delete;
    PlainSqlite& operator=(const PlainSqlite&) = delete;

    bool IsOpen() const { return mDb != nullptr; }
    sqlite3* Handle() const { return mDb; }

    // Every row of sql handed to row(statement); a query that does not prepare has none.
    template <class Row> void ForEachRow(const char* sql, Row&& row) const
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(mDb, sql, -1, &statement, nullptr);
        while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW)
            row(statement);
        sqlite3_finalize(statement);
    }

    // The first columns of every row as texts, but for the null GUID's row: the pages list none.
    void ReadTexts(const char* sql, int columns, std::vector<std::vector<std::string>>& read) const
    {
        ForEachRow(sql, [&](sqlite3_stmt* statement) {
            std::vector<std::string> row;
            for (int column = 0; column < columns; ++column)
                row.emplace_back(Text(statement, column));
            if (row[0] != kNullGuid)
                read.push_back(std::move(row));
        });
    }

private:
    sqlite3* mDb = nullptr;
};

// Opens the database once and runs read(db) in every iteration; read returns how many rows it
// read, the last count becomes the "rows" counter.
template <class Read> void TimePlainSqlite(benchmark::State& state, const QString& path, Read&& read)
{
    const PlainSqlite db(path);
    if (!db.IsOpen()) {
        state.SkipWithError("cannot open the database");
        return;
    }
    long rows = 0;
    for (auto _ : state)
        rows = read(db);
    state.counters["rows"] = double(rows);
}

} // namespace bench
