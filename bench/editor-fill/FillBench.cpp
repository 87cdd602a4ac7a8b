// A list view filled with every spell of the bundled rules database (the spell filler, rows
// made and inserted) against a plain sqlite3 query of the same rows read into memory, and the
// same query through the odbc layer without a view. Prints the filler's time as a multiple of
// the plain query's. Run: editor-fill-bench [--database=<file>] [benchmark flags].

#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Odbc.h"

#include "bench/common/BundledRules.h"
#include "bench/common/PlainSqlite.h"
#include "bench/common/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include <cstring>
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
    const QByteArray sql = SpellQuery().toUtf8();
    bench::TimePlainSqlite(state, gDatabase, [&sql](const bench::PlainSqlite& db) {
        std::vector<std::pair<std::string, std::string>> read;
        db.ForEachRow(sql.constData(), [&read](sqlite3_stmt* statement) {
            const auto* guid = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            const char* name = bench::Text(statement, 1);
            if (guid != nullptr && std::strcmp(guid, bench::kNullGuid) != 0)
                read.emplace_back(guid, name);
        });
        benchmark::DoNotOptimize(read.data());
        return long(read.size());
    });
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

} // namespace

int main(int argc, char** argv)
{
    bench::OffscreenByDefault();
    gDatabase = bench::TakeOption(argc, argv, "--database=", QStringLiteral(VALTOR_BUNDLED_DATABASE));
    QApplication application(argc, argv);
    // Query warnings go to stderr instead of a box.
    bench::MessagesToStderr();
    if (!bench::StartRules(gDatabase))
        return 1;
    RunReportingRatios(argc, argv, {{"BM_FillListView", "BM_PlainSqlite"}, {"BM_OdbcQuery", "BM_PlainSqlite"}});
    bench::StopRules();
    return 0;
}
