// The race window's Available Feats page filled on the bundled rules database (every feat's
// requirement rows read to learn which feats ask for a race, rows made) against a plain sqlite3
// read of the same requirement rows, one prepared query per feat as the page makes them. Prints
// the page's time as a multiple of the plain read's.
// Run: editor-race-bench [--database=<file>] [benchmark flags].

#include "core/character/DRace.h"
#include "editor/race/RaceAvailableFeatFrame.h"
#include "core/records/Feat.h"

#include "bench/common/BundledRules.h"
#include "bench/common/PlainSqlite.h"
#include "bench/common/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include <string>
#include <vector>

namespace {

QString gDatabase;

void BM_FillAvailableFeats(benchmark::State& state)
{
    auto* race = new DRace;
    long rows = 0;
    for (auto _ : state) {
        // A page fills itself once, on its first showing.
        RaceAvailableFeatFrame page;
        page.SetRace(race);
        rows = page.mFromList->topLevelItemCount();
        benchmark::DoNotOptimize(rows);
    }
    race->Release();
    state.counters["rows"] = double(rows);
}

void BM_PlainSqlite(benchmark::State& state)
{
    const bench::PlainSqlite plain(gDatabase);
    if (!plain.IsOpen()) {
        state.SkipWithError("cannot open the database");
        return;
    }
    // The feats, then each one's requirement rows with every column read.
    std::vector<std::string> feats;
    plain.ForEachRow("SELECT [Guid] FROM [info Feat] WHERE [Type]<>-1", [&feats](sqlite3_stmt* statement) {
        feats.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    });
    sqlite3* db = plain.Handle();
    long raceFeats = 0;
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM [info Feat Requirements] WHERE (Id=?)", -1, &statement, nullptr);
        std::vector<std::string> kept;
        for (const std::string& feat : feats) {
            sqlite3_bind_text(statement, 1, feat.c_str(), int(feat.size()), SQLITE_STATIC);
            bool race = false;
            while (sqlite3_step(statement) == SQLITE_ROW) {
                for (int column = 0; column < sqlite3_column_count(statement); ++column)
                    benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
                race = race || sqlite3_column_int(statement, 2) == 9;
            }
            sqlite3_reset(statement);
            if (race)
                kept.push_back(feat);
        }
        sqlite3_finalize(statement);
        raceFeats = long(kept.size());
        benchmark::DoNotOptimize(kept.data());
    }
    state.counters["rows"] = double(raceFeats);
    state.counters["feats"] = double(feats.size());
}

BENCHMARK(BM_FillAvailableFeats)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::OffscreenByDefault();
    gDatabase = bench::TakeOption(argc, argv, "--database=", QStringLiteral(VALTOR_BUNDLED_DATABASE));
    QApplication application(argc, argv);
    bench::MessagesToStderr();
    if (!bench::StartRules(gDatabase))
        return 1;
    Feat::reloadMap();
    RunReportingRatios(argc, argv, {{"BM_FillAvailableFeats", "BM_PlainSqlite"}});
    bench::StopRules();
    return 0;
}
