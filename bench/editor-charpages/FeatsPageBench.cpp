// The full refill of the Feats page for a 5th-level human wizard on the bundled rules (every
// feat listed with its type and source, every row judged under the prerequisite rules, the
// chosen feats, points and buttons) against a plain sqlite3 read of the feat rows and the
// requirement rows into memory. Prints the refill's time as a multiple of the plain read's.
// Run: editor-charpages-bench [--stage=<folder>] [benchmark flags].

#include "System/DOptions.h"
#include "editor/character/CharFeatFrame.h"
#include "core/character/DCharacter.h"
#include "core/documents/DObjectManager.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHandBook.h"

#include "bench/common/BundledRules.h"
#include "bench/common/PlainSqlite.h"
#include "bench/common/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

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
    bench::TimePlainSqlite(state, bench::StagedRulesFile(gStage), [](const bench::PlainSqlite& db) {
        std::vector<std::pair<std::string, std::string>> feats;
        std::vector<std::pair<std::string, int>> requirements;
        db.ForEachRow("SELECT Guid, Name, Type, StackType, Target, SetType FROM [info Feat]", [&feats](sqlite3_stmt* statement) {
            const char* guid = bench::Text(statement, 0);
            const char* name = bench::Text(statement, 1);
            if (sqlite3_column_int(statement, 2) != -1)
                feats.emplace_back(guid, name);
        });
        db.ForEachRow("SELECT Id, Type, Ability, Data, SubData, FeatId, SkillId, Class, DataGuid FROM [info Feat Requirements]",
                      [&requirements](sqlite3_stmt* statement) {
                          requirements.emplace_back(bench::Text(statement, 0), sqlite3_column_int(statement, 1));
                      });
        benchmark::DoNotOptimize(feats.data());
        benchmark::DoNotOptimize(requirements.data());
        return long(feats.size());
    });
}

BENCHMARK(BM_FeatsPageRefill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::OffscreenByDefault();
    gStage = bench::TakeOption(argc, argv, "--stage=", QStringLiteral(VALTOR_STAGE));
    QApplication application(argc, argv);
    bench::MessagesToStderr();
    if (!bench::StartRules(bench::StagedRulesFile(gStage)))
        return 1;
    DOptions::SetAppPath(FCString(gStage));
    DObjectManager::StartUp(nullptr);
    gWizard = new DCharacter;
    DHandBook::SetupCharacterWithRace(gWizard, DObjectManager::FindObject(kObjectSetRaces, FCString("Human"), kSetCore));
    for (int level = 1; level <= 5; ++level) {
        gWizard->AddHistory(kClassWizard, 1.0f);
        DHandBook::CharacterSetup(gWizard, level == 1);
    }
    gWizard->SetActiveClassId(kClassWizard);
    RunReportingRatios(argc, argv, {{"BM_FeatsPageRefill", "BM_PlainSqlite"}});
    gWizard->Release();
    DObjectManager::ShutDown();
    bench::StopRules();
    return 0;
}
