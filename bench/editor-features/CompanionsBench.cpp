// The Companions page's list of candidates over the bundled monsters: the first fill, which
// reads every monster document and writes the companion cache (with no document held, and
// with every monster's header held as the program's start leaves it), and a fill from the
// cache, against a plain sqlite3 read of the cache's rows. Runs on a copy of the bundled rules
// database. Prints the cached fill's time as a multiple of the plain read's.
// Run: editor-features-bench [benchmark flags].

#include "System/DOptions.h"
#include "System/FCFileManager.h"
#include "editor/character/CharAnimalFrame.h"
#include "core/character/DCharacter.h"
#include "core/database/DDatabase.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/odbc/Odbc.h"
#include "core/records/Class.h"

#include "bench/common/BundledRules.h"
#include "bench/common/PlainSqlite.h"
#include "bench/common/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include <cstdio>
#include <memory>

namespace {

QString gDatabase;
DCharacter* gDruid = nullptr;

void EmptyCache()
{
    std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
    statement->executeUpdate(QStringLiteral("DELETE FROM [cache Companion]"));
}

// Every monster document unread again, nothing held.
void ForgetMonsters()
{
    DObjectManager::Cursor cursor;
    DObjectManager::InitializeIterator(kObjectSetMonsters, cursor);
    FCObject* object = nullptr;
    while (DObjectManager::NextObject(kObjectSetMonsters, object, cursor))
        if (auto* entry = dynamic_cast<DMonsterFileObject*>(object)) {
            entry->PurgeCoreObject();
            entry->RemoveAllAllowedCompanions();
            entry->SetIsInitialized(false);
        }
}

// Every monster as the program's start leaves it: its header read and held.
void MonstersAsAtStart()
{
    ForgetMonsters();
    DObjectManager::Cursor cursor;
    DObjectManager::InitializeIterator(kObjectSetMonsters, cursor);
    FCObject* object = nullptr;
    while (DObjectManager::NextObject(kObjectSetMonsters, object, cursor))
        if (auto* entry = dynamic_cast<DMonsterFileObject*>(object))
            entry->EnsureLoaded(kFileObjectHeaderOnly);
}

long Fill()
{
    CharAnimalFrame page;
    page.SetCharacter(gDruid);
    return page.mFromList->topLevelItemCount();
}

// Fills with the cache emptied and the monsters put back as monsters() leaves them, untimed,
// before each fill.
void TimeFirstFill(benchmark::State& state, void (*monsters)())
{
    long rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EmptyCache();
        monsters();
        state.ResumeTiming();
        rows = Fill();
    }
    state.counters["rows"] = double(rows);
}

void BM_FirstFill(benchmark::State& state) { TimeFirstFill(state, ForgetMonsters); }

void BM_FirstFillAtStart(benchmark::State& state) { TimeFirstFill(state, MonstersAsAtStart); }

void BM_CachedFill(benchmark::State& state)
{
    Fill();
    long rows = 0;
    for (auto _ : state)
        rows = Fill();
    state.counters["rows"] = double(rows);
}

void BM_PlainSqlite(benchmark::State& state)
{
    Fill();
    bench::TimePlainSqlite(state, gDatabase, [](const bench::PlainSqlite& db) {
        long rows = 0;
        db.ForEachRow("SELECT * FROM [cache Companion]", [&rows](sqlite3_stmt* statement) {
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
                benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
            ++rows;
        });
        return rows;
    });
}

BENCHMARK(BM_FirstFill)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstFillAtStart)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CachedFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    bench::MessagesToStderr();
    const QString stage = QStringLiteral(VALTOR_STAGE);
    const bench::BundledRulesCopy copy(bench::StagedRulesFile(stage));
    if (!copy.IsValid())
        return 1;
    gDatabase = copy.Path();
    DOptions::SetAppPath(FCString(stage));
    FCFileManager::StartUp();
    if (!bench::StartRules(gDatabase))
        return 1;
    Class::reloadMap();
    DObjectManager::StartUp(nullptr);
    gDruid = DCharacter::CreateFromFile(FCString(stage + QStringLiteral("/Core/Characters/Human, Druid, 5th Level.chr")), false,
                                        nullptr);
    if (gDruid == nullptr) {
        std::fprintf(stderr, "editor-features-bench: no bundled druid\n");
        return 1;
    }
    RunReportingRatios(
        argc, argv,
        {{"BM_CachedFill", "BM_PlainSqlite"}, {"BM_FirstFill", "BM_CachedFill"}, {"BM_FirstFillAtStart", "BM_CachedFill"}});
    gDruid->Release();
    DObjectManager::ShutDown();
    bench::StopRules();
    FCFileManager::ShutDown();
    return 0;
}
