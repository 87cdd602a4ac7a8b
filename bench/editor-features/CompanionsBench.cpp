// The Companions page's list of candidates over the bundled monsters: the first fill, which
// loads every monster document and writes the companion cache, and a fill from the cache,
// against a plain sqlite3 read of the cache's rows. Runs on a copy of the bundled rules
// database. Prints the cached fill's time as a multiple of the plain read's.
// Run: editor-features-bench [benchmark flags].

#include "DOptions.h"
#include "FCFileManager.h"
#include "FCObject.h"
#include "FCReport.h"
#include "character/CharAnimalFrame.h"
#include "character/DCharacter.h"
#include "database/DDatabase.h"
#include "documents/DFileObject.h"
#include "documents/DObjectManager.h"
#include "odbc/Odbc.h"
#include "records/Class.h"

#include "../common/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

QString gDatabase;
DCharacter* gDruid = nullptr;

void EmptyCache()
{
    std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
    statement->executeUpdate(QStringLiteral("DELETE FROM [cache Companion]"));
}

// Every monster document unread again, as at the program's start.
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

long Fill()
{
    CharAnimalFrame page;
    page.SetCharacter(gDruid);
    return page.mFromList->topLevelItemCount();
}

void BM_FirstFill(benchmark::State& state)
{
    long rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EmptyCache();
        ForgetMonsters();
        state.ResumeTiming();
        rows = Fill();
    }
    state.counters["rows"] = double(rows);
}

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
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(gDatabase.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the database");
        return;
    }
    long rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM [cache Companion]", -1, &statement, nullptr);
        rows = 0;
        while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
                benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
            ++rows;
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    state.counters["rows"] = double(rows);
}

BENCHMARK(BM_FirstFill)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CachedFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    FCReport::SetHook([](const FCReport::Message& message) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(message.title), qPrintable(message.text));
        return QMessageBox::Ok;
    });
    const QString stage = QStringLiteral(VALTOR_STAGE);
    QTemporaryDir scratch;
    gDatabase = scratch.filePath(QStringLiteral("rules.sqlite"));
    if (!QFile::copy(stage + QStringLiteral("/Database/rules_v30e.sqlite"), gDatabase)) {
        std::fprintf(stderr, "editor-features-bench: no bundled rules database in %s\n", qPrintable(stage));
        return 1;
    }
    FCClassInfo::InitializeClasses();
    DOptions::SetAppPath(FCString(stage));
    FCFileManager::StartUp();
    if (!DDatabase::StartUp(FCString(gDatabase), nullptr)) {
        std::fprintf(stderr, "editor-features-bench: cannot start the database %s\n", qPrintable(gDatabase));
        return 1;
    }
    Class::reloadMap();
    DObjectManager::StartUp(nullptr);
    gDruid = DCharacter::CreateFromFile(FCString(stage + QStringLiteral("/Core/Characters/Human, Druid, 5th Level.chr")),
                                        false, nullptr);
    if (gDruid == nullptr) {
        std::fprintf(stderr, "editor-features-bench: no bundled druid\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    reporter.Add("BM_CachedFill", "BM_PlainSqlite");
    reporter.Add("BM_FirstFill", "BM_CachedFill");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    gDruid->Release();
    DObjectManager::ShutDown();
    DDatabase::ShutDown();
    FCFileManager::ShutDown();
    FCClassInfo::CleanUpClasses();
    return 0;
}
