// The magic item page built on the bundled rules database (the five kinds' list queries with
// their sets, coins and wondrous subtypes; rows made and inserted into the sorted list; the
// combo boxes and the first record shown) against plain sqlite3 queries of the same rows read
// into memory. Prints the page's time as a multiple of the plain queries'.
// Run: customize-magicitem-bench [--database=<file>] [benchmark flags].

#include "D_UI/DB_CustomMagicItem.h"
#include "FCObject.h"
#include "FCReport.h"
#include "database/DDatabase.h"

#include "../common/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

QString gDatabase;

// The rows the page lists, kind by kind, as the page asks for them.
const char* const kWondrousQuery =
    "SELECT w.[Guid], w.[Name], SetType, CoinCount, Weight, HelpText, s.[Name], c.[ShortName], m.[Name] FROM "
    "(([info Wondrous Items] w INNER JOIN [types Set] s ON w.[SetType]=s.[Guid]) INNER JOIN [info Coin] c ON "
    "w.[CoinType]=c.[Id]) INNER JOIN [types Magic Item Sub] m ON w.[SubType]=m.[Id]";
const char* const kKindTables[] = {"[info Staffs]", "[info Rods]", "[info Rings]", "[info Potions]"};

void Read(sqlite3* db, const std::string& sql, int columns, std::vector<std::vector<std::string>>& read)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int column = 0; column < columns; ++column) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            row.emplace_back(text != nullptr ? text : "");
        }
        if (row[0] != "{00000000-0000-0000-0000-000000000000}")
            read.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
}

void BM_MagicItemPage(benchmark::State& state)
{
    long rows = 0;
    for (auto _ : state) {
        DB_CustomMagicItem page;
        rows = page.mList->topLevelItemCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}

void BM_PlainSqlite(benchmark::State& state)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(gDatabase.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the database");
        return;
    }
    long rows = 0;
    for (auto _ : state) {
        std::vector<std::vector<std::string>> read;
        Read(db, kWondrousQuery, 9, read);
        for (const char* table : kKindTables)
            Read(db,
                 std::string("SELECT k.[Guid], k.[Name], SetType, CoinCount, HelpText, s.[Name], c.[ShortName] FROM (") +
                     table + " k INNER JOIN [types Set] s ON k.[SetType]=s.[Guid]) INNER JOIN [info Coin] c ON "
                             "k.[CoinType]=c.[Id]",
                 7, read);
        rows = long(read.size());
        benchmark::DoNotOptimize(read.data());
    }
    sqlite3_close(db);
    state.counters["rows"] = double(rows);
}

BENCHMARK(BM_MagicItemPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QString source = QStringLiteral(VALTOR_BUNDLED_DATABASE);
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--database=", 11) == 0)
            source = QString::fromLocal8Bit(argv[i] + 11);
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    QApplication application(restCount, rest.data());
    QTemporaryDir folder;
    gDatabase = folder.path() + QStringLiteral("/rules.sqlite");
    if (!QFile::copy(source, gDatabase)) {
        std::fprintf(stderr, "customize-magicitem-bench: cannot copy %s\n", qPrintable(source));
        return 1;
    }
    FCReport::SetHook([](const FCReport::Message& message) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(message.title), qPrintable(message.text));
        return QMessageBox::Ok;
    });
    FCClassInfo::InitializeClasses();
    if (!DDatabase::StartUp(FCString(gDatabase), nullptr)) {
        std::fprintf(stderr, "customize-magicitem-bench: cannot start the database %s\n", qPrintable(gDatabase));
        return 1;
    }
    benchmark::Initialize(&restCount, rest.data());
    RatioReporter reporter;
    reporter.Add("BM_MagicItemPage", "BM_PlainSqlite");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    DDatabase::ShutDown();
    FCClassInfo::CleanUpClasses();
    return 0;
}
