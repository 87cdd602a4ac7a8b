// The full refill of the Feats page for a 5th-level human wizard on the bundled rules (every
// feat listed with its type and source, every row judged under the prerequisite rules, the
// chosen feats, points and buttons) against a plain sqlite3 read of the feat rows and the
// requirement rows into memory. Prints the refill's time as a multiple of the plain read's.
// Run: editor-charpages-bench [--stage=<folder>] [benchmark flags].

#include "DOptions.h"
#include "FCObject.h"
#include "FCReport.h"
#include "character/CharFeatFrame.h"
#include "character/DCharacter.h"
#include "database/DDatabase.h"
#include "documents/DObjectManager.h"
#include "odbc/Odbc.h"
#include "records/DRulesGuids.h"
#include "rules/DHandBook.h"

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

QString gStage;
DCharacter* gWizard = nullptr;

void BM_FeatsPageRefill(benchmark::State& state)
{
    CharFeatFrame page;
    long rows = 0;
    for (auto _ : state) {
        page.SetNeedsUpdate(true);
        page.SetCharacter(gWizard);
        rows = page.mFromList->topLevelItemCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}

void BM_PlainSqlite(benchmark::State& state)
{
    sqlite3* db = nullptr;
    const QString path = gStage + QStringLiteral("/Database/rules_v30e.sqlite");
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the database");
        return;
    }
    long rows = 0;
    for (auto _ : state) {
        std::vector<std::pair<std::string, std::string>> feats;
        std::vector<std::pair<std::string, int>> requirements;
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT Guid, Name, Type, StackType, Target, SetType FROM [info Feat]", -1, &statement, nullptr);
        while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
            const auto* guid = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            if (sqlite3_column_int(statement, 2) != -1)
                feats.emplace_back(guid != nullptr ? guid : "", name != nullptr ? name : "");
        }
        sqlite3_finalize(statement);
        sqlite3_prepare_v2(db, "SELECT Id, Type, Ability, Data, SubData, FeatId, SkillId, Class, DataGuid FROM [info Feat Requirements]",
                           -1, &statement, nullptr);
        while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
            const auto* id = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            requirements.emplace_back(id != nullptr ? id : "", sqlite3_column_int(statement, 1));
        }
        sqlite3_finalize(statement);
        rows = long(feats.size());
        benchmark::DoNotOptimize(feats.data());
        benchmark::DoNotOptimize(requirements.data());
    }
    sqlite3_close(db);
    state.counters["rows"] = double(rows);
}

BENCHMARK(BM_FeatsPageRefill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    gStage = QStringLiteral(VALTOR_STAGE);
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--stage=", 8) == 0)
            gStage = QString::fromLocal8Bit(argv[i] + 8);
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
    if (!DDatabase::StartUp(FCString(gStage + QStringLiteral("/Database/rules_v30e.sqlite")), nullptr)) {
        std::fprintf(stderr, "editor-charpages-bench: cannot start the database in %s\n", qPrintable(gStage));
        return 1;
    }
    DOptions::SetAppPath(FCString(gStage));
    DObjectManager::StartUp(nullptr);
    gWizard = new DCharacter;
    DHandBook::SetupCharacterWithRace(gWizard, DObjectManager::FindObject(kObjectSetRaces, FCString("Human"), kSetCore));
    for (int level = 1; level <= 5; ++level) {
        gWizard->AddHistory(kClassWizard, 1.0f);
        DHandBook::CharacterSetup(gWizard, level == 1);
    }
    gWizard->SetActiveClassId(kClassWizard);
    benchmark::Initialize(&restCount, rest.data());
    RatioReporter reporter;
    reporter.Add("BM_FeatsPageRefill", "BM_PlainSqlite");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    gWizard->Release();
    DObjectManager::ShutDown();
    DDatabase::ShutDown();
    FCClassInfo::CleanUpClasses();
    return 0;
}
