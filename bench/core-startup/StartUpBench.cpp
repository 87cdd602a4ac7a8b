// Start-up of the rules database (connect, preload, rule options) against a plain sqlite3
// scan of the same tables with the same queries, on the bundled database and on a copy
// with ten times its rows; the scan's queries through the odbc layer reading every
// column; and the start's read of the user's copy with the check of its pages. Run: core-startup-bench [--database=<file>] [benchmark flags].

#include "core/database/DDatabase.h"
#include "core/database/DUserDatabase.h"
#include "System/FCObject.h"
#include "core/odbc/Odbc.h"

#include "bench/common/BundledRules.h"
#include "bench/common/PlainSqlite.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// One preloaded table; its two flags decide the WHERE and ORDER BY that ScanQueries gives its
// query.
struct Table
{
    const char* name;
    bool byGuid; // GUID maps are read in name order
    bool filtered; // rows carry a source set
};

// The tables the preload reads, in its order.
const Table kPreloadTables[] = {
    {"[types Set]", true, false},
    {"[info Alignment]", false, false},
    {"[info Size]", false, false},
    {"[info Level Gold]", false, false},
    {"[info Skill]", true, true},
    {"[info Coin]", false, false},
    {"[info Spell Schools]", true, true},
    {"[info Advancement Damage]", false, false},
    {"[info Weapons]", true, true},
    {"[info Armor]", true, true},
    {"[info Shield]", true, true},
    {"[info Goods]", true, true},
    {"[info Masterwork Costs]", false, false},
    {"[types Time]", false, true},
    {"[types Spell Range]", false, true},
    {"[types Spell Duration]", false, true},
    {"[types Spell Save]", false, true},
    {"[types Weapon Range]", false, false},
    {"[types Weapon]", false, true},
    {"[types Weight]", false, false},
};
// The ids of the [Valtor Internal] rows read as settings, one query each after the tables.
const int kSettingRows[] = {5, 6, 7, 9, 10, 11, 12, DDatabase::kDebugFlagsRowId};

// Indexed by each benchmark's argument: 0 is the bundled copy, 1 the tenfold one; main fills both
// before any benchmark runs.
QString gDatabases[2]; // the bundled file and its tenfold copy
// Counted by CountRow, the callback handed to DDatabase::StartUp, and reset before each start.
long gRows = 0;
void CountRow() { ++gRows; }

// On failure the message and the statement go to stderr and sqlite's error text is freed.
bool Exec(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "core-startup-bench: %s\n  in: %s\n", error ? error : "?", sql.c_str());
    sqlite3_free(error);
    return false;
}

// Adds nine copies of every row of the preloaded tables, with new keys.
bool MakeTenfold(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    // All copies go into one transaction. After a failed insert, no further copies are made and
    // COMMIT is skipped, so closing the database rolls the inserts back.
    bool ok = Exec(db, "BEGIN");
    for (const Table& table : kPreloadTables) {
        struct Column
        {
            std::string name, type;
            bool key;
        };
        std::vector<Column> columns;
        sqlite3_stmt* info = nullptr;
        // The table_info columns are 1 for the name, 2 for the declared type and 5 for the
        // column's place in the primary key, 0 when it is not part of it.
        sqlite3_prepare_v2(db, (std::string("PRAGMA table_info(") + table.name + ")").c_str(), -1, &info, nullptr);
        while (info && sqlite3_step(info) == SQLITE_ROW) {
            Column column{reinterpret_cast<const char*>(sqlite3_column_text(info, 1)),
                          reinterpret_cast<const char*>(sqlite3_column_text(info, 2)), sqlite3_column_int(info, 5) > 0};
            const std::string lower = QString::fromStdString(column.name).toLower().toStdString();
            // A column counts as a key when it is part of the primary key or is named id or guid
            // in any case.
            column.key = column.key || lower == "id" || lower == "guid";
            columns.push_back(column);
        }
        sqlite3_finalize(info);
        std::string names, values;
        for (const Column& column : columns) {
            const std::string quoted = "[" + column.name + "]";
            names += (names.empty() ? "" : ",") + quoted;
            std::string value = quoted;
            if (column.key) {
                // A key whose declared type lacks "INT" is treated as text. For copy 3 of rowid
                // 17, printf gives 3000017 as "002dc6d1", so the key keeps its text from the tenth
                // character, the first "-", onward after "{002dc6d1". An integer key 42 in copy 2
                // becomes 2000042.
                const bool text = column.type.find("INT") == std::string::npos;
                value = text ? "'{' || printf('%08x', @k * 1000000 + rowid) || substr(" + quoted + ", 10)"
                             : quoted + " + @k * 1000000";
            }
            values += (values.empty() ? "" : ",") + value;
        }
        // The original rows only: every copy gets a rowid above their maximum.
        long long originalMax = 0;
        // Taken once, before any insert. Without this limit, copy 2 would also copy copy 1's rows,
        // doubling each pass to 512 times instead of ten; COALESCE gives 0 for an empty table, so
        // nothing is copied.
        sqlite3_stmt* max = nullptr;
        sqlite3_prepare_v2(db, (std::string("SELECT COALESCE(MAX(rowid), 0) FROM ") + table.name).c_str(), -1, &max, nullptr);
        if (max && sqlite3_step(max) == SQLITE_ROW)
            originalMax = sqlite3_column_int64(max, 0);
        sqlite3_finalize(max);
        const std::string copy = std::string("INSERT INTO ") + table.name + " (" + names + ") SELECT " + values + " FROM " +
                                 table.name + " WHERE rowid <= " + std::to_string(originalMax);
        // Nine copies, k from 1 to 9, with @k replaced in the text of the statement; together with
        // the originals that makes ten times the rows.
        for (int k = 1; ok && k < 10; ++k) {
            ok = Exec(db, QString::fromStdString(copy).replace(QStringLiteral("@k"), QString::number(k)).toStdString());
        }
    }
    ok = ok && Exec(db, "COMMIT");
    sqlite3_close(db);
    return ok;
}

void BM_StartUp(benchmark::State& state)
{
    const FCString path(gDatabases[state.range(0)]);
    long rows = 0;
    // Each iteration is a full start and shutdown, so the next start begins without loaded rules;
    // the counter reports the last iteration's rows.
    for (auto _ : state) {
        gRows = 0;
        if (!DDatabase::StartUp(path, &CountRow)) {
            state.SkipWithError("connect failed");
            break;
        }
        DDatabase::ShutDown();
        rows = gRows;
    }
    state.counters["rows"] = double(rows);
}

// The queries of the preload, as the plain scan runs them.
std::vector<std::string> ScanQueries(const std::string& excluded)
{
    std::vector<std::string> queries;
    for (const Table& table : kPreloadTables) {
        std::string sql = std::string("SELECT * FROM ") + table.name;
        // When no set is unloaded, the filter is left off.
        if (table.filtered && !excluded.empty())
            sql += std::string(" WHERE (") + table.name + ".[SetType] NOT IN (" + excluded + "))";
        if (table.byGuid)
            sql += " ORDER BY [Name]";
        queries.push_back(sql);
    }
    for (int row : kSettingRows)
        queries.push_back("SELECT Id,LData AS Data FROM [Valtor Internal] WHERE (Id=" + std::to_string(row) + ")");
    return queries;
}

// The plain scan's work through the odbc layer, every column of every row read by name:
// the cost once record classes read most of their columns.
void BM_OdbcEveryColumn(benchmark::State& state)
{
    // Opens the same copy through the SQLite3 ODBC driver rather than through DDatabase.
    const QString connect = QStringLiteral("Driver=SQLite3;NoCreat=1;Database=") + gDatabases[state.range(0)];
    long rows = 0;
    for (auto _ : state) {
        // The count includes the rows of the set query as well as the scan's rows.
        rows = 0;
        long chars = 0;
        std::unique_ptr<odbc::Connection> connection(odbc::DriverManager::getConnection(connect));
        std::string excluded;
        {
            std::unique_ptr<odbc::Statement> statement(connection->createStatement());
            odbc::ResultSet* set = statement->executeQuery(QStringLiteral("SELECT Guid FROM [types Set] WHERE ([Load]=0)"));
            while (set->next()) {
                ++rows;
                // Two unloaded sets give "'{a}','{b}'", the list that ScanQueries puts inside NOT
                // IN.
                excluded += (excluded.empty() ? "'" : ",'") + set->getString(1).toStdString() + "'";
            }
        }
        for (const std::string& sql : ScanQueries(excluded)) {
            std::unique_ptr<odbc::Statement> statement(connection->createStatement());
            odbc::ResultSet* row = statement->executeQuery(QString::fromStdString(sql));
            const odbc::ResultSetMetaData* columns = row->getMetaData();
            std::vector<QString> names;
            // Column numbers start at 1; the names are read once per query and then used for every
            // row.
            for (int c = 1; c <= columns->getColumnCount(); ++c)
                names.push_back(columns->getColumnName(c));
            while (row->next()) {
                ++rows;
                for (const QString& name : names)
                    chars += row->getString(name).size();
            }
        }
        // Keeps the summed lengths alive so that the string reads are not dropped.
        benchmark::DoNotOptimize(chars);
    }
    state.counters["rows"] = double(rows);
}

void BM_PlainScan(benchmark::State& state)
{
    const QString& path = gDatabases[state.range(0)];
    long rows = 0;
    for (auto _ : state) {
        // The database is opened in each iteration, as the start connects each time.
        const bench::PlainSqlite db(path);
        if (!db.IsOpen()) {
            state.SkipWithError("open failed");
            break;
        }
        rows = 0;
        long bytes = 0;
        auto scan = [&](const std::string& sql, std::string* guids) {
            db.ForEachRow(sql.c_str(), [&](sqlite3_stmt* statement) {
                ++rows;
                // sqlite3_column_text is called before sqlite3_column_bytes, so the byte count is
                // that of the text form.
                for (int c = 0, n = sqlite3_column_count(statement); c < n; ++c) {
                    const unsigned char* text = sqlite3_column_text(statement, c);
                    bytes += sqlite3_column_bytes(statement, c);
                    // Only the set query passes guids; its one column gives one quoted GUID per
                    // row.
                    if (guids != nullptr && text != nullptr)
                        *guids += (guids->empty() ? "'" : ",'") + std::string(reinterpret_cast<const char*>(text)) + "'";
                }
            });
        };
        std::string excluded;
        scan("SELECT Guid FROM [types Set] WHERE ([Load]=0)", &excluded);
        for (const std::string& sql : ScanQueries(excluded))
            scan(sql, nullptr);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["rows"] = double(rows);
}

// The start's read of the user's copy, with the check of its pages, against the same read
// without the check (as of the bundled database).
void BM_ReadCopy(benchmark::State& state)
{
    const QString& path = gDatabases[state.range(0)];
    for (auto _ : state) {
        // ReadCopy includes the check of the pages, and ReadContent below reads without it; either
        // failure skips the run.
        const DUserDatabase::Content content = DUserDatabase::ReadCopy(path);
        if (!content.readable || content.damaged) {
            state.SkipWithError("copy not readable or damaged");
            break;
        }
    }
}

void BM_ReadContent(benchmark::State& state)
{
    const QString& path = gDatabases[state.range(0)];
    for (auto _ : state) {
        if (!DUserDatabase::ReadContent(path).readable) {
            state.SkipWithError("not readable");
            break;
        }
    }
}

// The argument picks the database from gDatabases; the times are shown in milliseconds.
BENCHMARK(BM_StartUp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadContent)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainScan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OdbcEveryColumn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Prints, after the usual table, start-up time over scan time for each database.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // A single run's time, or the median of repetitions.
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            // With repetitions, several iteration runs share a name. Only the first is kept, and
            // the median aggregate, when one comes, replaces it.
            if (run.run_type == Run::RT_Iteration && mTimes.count(run.run_name.str()) == 0)
                mTimes[run.run_name.str()] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                mTimes[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // The suffix matches the run names, as in "BM_StartUp/0". A benchmark filtered out of the
        // run simply leaves its lines unprinted.
        for (const char* arg : {"0", "1"}) {
            const auto startUp = mTimes.find(std::string("BM_StartUp/") + arg);
            const auto scan = mTimes.find(std::string("BM_PlainScan/") + arg);
            const auto everyColumn = mTimes.find(std::string("BM_OdbcEveryColumn/") + arg);
            const char* name = std::strcmp(arg, "0") == 0 ? "bundled" : "tenfold";
            if (startUp != mTimes.end() && scan != mTimes.end() && scan->second > 0)
                std::printf("%s database: start-up %.3f ms, plain scan %.3f ms, ratio %.2f\n", name, startUp->second,
                            scan->second, startUp->second / scan->second);
            if (everyColumn != mTimes.end() && scan != mTimes.end() && scan->second > 0)
                std::printf("%s database: every column through odbc %.3f ms, ratio %.2f\n", name, everyColumn->second,
                            everyColumn->second / scan->second);
            const auto checked = mTimes.find(std::string("BM_ReadCopy/") + arg);
            const auto unchecked = mTimes.find(std::string("BM_ReadContent/") + arg);
            if (checked != mTimes.end() && unchecked != mTimes.end())
                std::printf("%s database: the user's copy read with its check %.3f ms, without %.3f ms\n", name, checked->second,
                            unchecked->second);
        }
    }

private:
    std::map<std::string, double> mTimes;
};

} // namespace

int main(int argc, char** argv)
{
    // The option is taken out of argv before benchmark::Initialize sees the arguments.
    const QString source = bench::TakeOption(argc, argv, "--database=", QStringLiteral(VALTOR_BUNDLED_DATABASE));
    // Two copies of the same source, so the rows added for the tenfold copy touch neither the
    // source nor the bundled copy.
    const bench::BundledRulesCopy bundled(source, QStringLiteral("bundled.sqlite"));
    const bench::BundledRulesCopy tenfold(source, QStringLiteral("tenfold.sqlite"));
    if (!bundled.IsValid() || !tenfold.IsValid())
        return 1;
    gDatabases[0] = bundled.Path();
    gDatabases[1] = tenfold.Path();
    if (!MakeTenfold(gDatabases[1])) {
        std::fprintf(stderr, "core-startup-bench: cannot make the tenfold copy of %s\n", qPrintable(source));
        return 1;
    }
    // Query warnings go to stderr instead of a box.
    bench::MessagesToStderr();
    // No rules are started here: BM_StartUp starts and stops the database itself in every
    // iteration, and the record classes stay set up until the benchmarks end.
    FCClassInfo::InitializeClasses();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    FCClassInfo::CleanUpClasses();
    return 0;
}
