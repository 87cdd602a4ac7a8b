// The feat page's list filled from the bundled rules database (the page's query over the
// feats and their kinds, stacking, targets and sets; rows made and inserted into the sorted
// list) against a plain sqlite3 query of the same rows read into memory. Prints the list's
// time as a multiple of the plain query's.
// Run: customize-feat-bench [--database=<file>] [benchmark flags].

#include "D_UI/DB_CustomFeat.h"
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

// The page with its list filler in reach.
class FeatPage : public DB_CustomFeat
{
public:
    using DB_CustomFeat::FillList;
};

// The rows the page lists, as the page asks for them.
const char* const kPlainQuery =
    "SELECT [info Feat].[Guid], [info Feat].[SetType], Description, [info Feat].Name, [types Set].Name, [types Feat].Name, "
    "[types Feat Stacking].Name, [types Feat Targets].Name FROM [types Set] INNER JOIN ([types Feat] INNER JOIN "
    "([types Feat Targets] INNER JOIN ([types Feat Stacking] INNER JOIN [info Feat] ON [types Feat Stacking].Id = "
    "[info Feat].StackType) ON [types Feat Targets].Id = [info Feat].Target) ON [types Feat].Id = [info Feat].Type) "
    "ON [types Set].Guid = [info Feat].SetType";

void BM_FeatList(benchmark::State& state)
{
    FeatPage page;
    long rows = 0;
    for (auto _ : state) {
        page.FillList();
        rows = page.mFeatList->topLevelItemCount();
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
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, kPlainQuery, -1, &statement, nullptr);
        std::vector<std::vector<std::string>> read;
        while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int column = 0; column < 8; ++column) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                row.emplace_back(text != nullptr ? text : "");
            }
            if (row[0] != "{00000000-0000-0000-0000-000000000000}")
                read.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        rows = long(read.size());
        benchmark::DoNotOptimize(read.data());
    }
    sqlite3_close(db);
    state.counters["rows"] = double(rows);
}

BENCHMARK(BM_FeatList)->Unit(benchmark::kMillisecond);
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
        std::fprintf(stderr, "customize-feat-bench: cannot copy %s\n", qPrintable(source));
        return 1;
    }
    FCReport::SetHook([](const FCReport::Message& message) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(message.title), qPrintable(message.text));
        return QMessageBox::Ok;
    });
    FCClassInfo::InitializeClasses();
    if (!DDatabase::StartUp(FCString(gDatabase), nullptr)) {
        std::fprintf(stderr, "customize-feat-bench: cannot start the database %s\n", qPrintable(gDatabase));
        return 1;
    }
    benchmark::Initialize(&restCount, rest.data());
    RatioReporter reporter;
    reporter.Add("BM_FeatList", "BM_PlainSqlite");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    DDatabase::ShutDown();
    FCClassInfo::CleanUpClasses();
    return 0;
}
