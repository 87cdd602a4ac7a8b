// A list view filled with every spell of the bundled rules database (the spell filler, rows
// made and inserted) against a plain sqlite3 query of the same rows read into memory, and the
// same query through the odbc layer without a view. Prints the filler's time as a multiple of
// the plain query's. Run: editor-fill-bench [--database=<file>] [benchmark flags].

#include "FCObject.h"
#include "FCReport.h"
#include "common/Util.h"
#include "database/DDatabase.h"
#include "odbc/Odbc.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

QString gDatabase;
// The filler's own query text, source filter included.
QString SpellQuery()
{
    return QStringLiteral("SELECT [Guid], Name, 0 as [Level] FROM %1%2")
        .arg(DDatabase::GetTableName(30), DDatabase::MakeSourceFilter(30, true, FCString()));
}

void BM_FillListView(benchmark::State& state)
{
    long rows = 0;
    for (auto _ : state) {
        QTreeWidget view;
        Util::FillListViewWithSpells(&view, QUuid(), -1);
        rows = view.topLevelItemCount();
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
    const QByteArray sql = SpellQuery().toUtf8();
    long rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
        std::vector<std::pair<std::string, std::string>> read;
        while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
            const auto* guid = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            if (guid != nullptr && std::strcmp(guid, "{00000000-0000-0000-0000-000000000000}") != 0)
                read.emplace_back(guid, name != nullptr ? name : "");
        }
        sqlite3_finalize(statement);
        rows = long(read.size());
        benchmark::DoNotOptimize(read.data());
    }
    sqlite3_close(db);
    state.counters["rows"] = double(rows);
}

void BM_OdbcQuery(benchmark::State& state)
{
    const QString sql = SpellQuery();
    long rows = 0;
    for (auto _ : state) {
        std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
        odbc::ResultSet* result = statement->executeQuery(sql);
        std::vector<std::pair<QUuid, QString>> read;
        while (result->next()) {
            const QUuid guid = result->getGUID(1);
            if (!guid.isNull())
                read.emplace_back(guid, result->getString(2));
        }
        rows = long(read.size());
        benchmark::DoNotOptimize(read.data());
    }
    state.counters["rows"] = double(rows);
}

BENCHMARK(BM_FillListView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OdbcQuery)->Unit(benchmark::kMillisecond);

// The console report, then each run's time as a multiple of the plain query's.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the mean, which follows the single runs, is the one kept.
        for (const Run& run : runs)
            if (!run.error_occurred && (run.run_type != Run::RT_Aggregate || run.aggregate_name == "mean"))
                mTimes[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto plain = mTimes.find("BM_PlainSqlite");
        if (plain == mTimes.end() || plain->second <= 0)
            return;
        for (const char* name : {"BM_FillListView", "BM_OdbcQuery"}) {
            const auto found = mTimes.find(name);
            if (found != mTimes.end())
                std::printf("%s / BM_PlainSqlite: %.2f\n", name, found->second / plain->second);
        }
    }

private:
    std::map<std::string, double> mTimes;
};

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    gDatabase = QStringLiteral(VALTOR_BUNDLED_DATABASE);
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--database=", 11) == 0)
            gDatabase = QString::fromLocal8Bit(argv[i] + 11);
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    QApplication application(restCount, rest.data());
    // Query warnings go to stderr instead of a box.
    FCReport::SetHook([](const FCReport::Message& message) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(message.title), qPrintable(message.text));
        return QMessageBox::Ok;
    });
    FCClassInfo::InitializeClasses();
    if (!DDatabase::StartUp(FCString(gDatabase), nullptr)) {
        std::fprintf(stderr, "editor-fill-bench: cannot start the database %s\n", qPrintable(gDatabase));
        return 1;
    }
    benchmark::Initialize(&restCount, rest.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    DDatabase::ShutDown();
    FCClassInfo::CleanUpClasses();
    return 0;
}
