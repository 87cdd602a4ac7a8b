// The race window's Available Feats page filled on the bundled rules database (every feat's
// requirement rows read to learn which feats ask for a race, rows made) against a plain sqlite3
// read of the same requirement rows, one prepared query per feat as the page makes them. Prints
// the page's time as a multiple of the plain read's.
// Run: editor-race-bench [--database=<file>] [benchmark flags].

#include "FCObject.h"
#include "FCReport.h"
#include "character/DRace.h"
#include "database/DDatabase.h"
#include "race/RaceAvailableFeatFrame.h"
#include "records/Feat.h"

#include "../common/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QMessageBox>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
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
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(gDatabase.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the database");
        return;
    }
    // The feats, then each one's requirement rows with every column read.
    std::vector<std::string> feats;
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT [Guid] FROM [info Feat] WHERE [Type]<>-1", -1, &statement, nullptr);
        while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW)
            feats.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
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
    sqlite3_close(db);
    state.counters["rows"] = double(raceFeats);
    state.counters["feats"] = double(feats.size());
}

BENCHMARK(BM_FillAvailableFeats)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSqlite)->Unit(benchmark::kMillisecond);

// The console report, then the page's time as a multiple of the plain read's.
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
    FCReport::SetHook([](const FCReport::Message& message) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(message.title), qPrintable(message.text));
        return QMessageBox::Ok;
    });
    FCClassInfo::InitializeClasses();
    if (!DDatabase::StartUp(FCString(gDatabase), nullptr)) {
        std::fprintf(stderr, "editor-race-bench: cannot start the database %s\n", qPrintable(gDatabase));
        return 1;
    }
    Feat::reloadMap();
    benchmark::Initialize(&restCount, rest.data());
    RatioReporter reporter;
    reporter.Add("BM_FillAvailableFeats", "BM_PlainSqlite");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    DDatabase::ShutDown();
    FCClassInfo::CleanUpClasses();
    return 0;
}
