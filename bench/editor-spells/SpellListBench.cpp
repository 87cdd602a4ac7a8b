// The from list of the spells known page on the bundled rules: a 20th-level wizard's spells of
// every level (rows with their school, then judged for buying with a spell level) and a 20th-level
// psion's powers (revised rules: discipline lists and the general list), each against a plain
// sqlite3 query of the same rows read into memory. Prints each list's time as a multiple of its
// plain query's. Run: editor-spells-bench [--stage=<folder>] [benchmark flags].

#include "System/DOptions.h"
#include "editor/character/CharSpellKnownFrame.h"
#include "core/character/DCharacter.h"
#include "core/database/DDatabase.h"
#include "core/documents/DObjectManager.h"
#include "core/odbc/Odbc.h"
#include "core/records/Class.h"
#include "core/records/DRulesGuids.h"
#include "core/records/Feat.h"
#include "core/rules/DHandBook.h"

#include "bench/common/BundledRules.h"
#include "bench/common/PlainSqlite.h"
#include "bench/common/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QTreeWidget>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

QString gStage;
DCharacter* gWizard = nullptr;
DCharacter* gPsion = nullptr;

const char* const kWizardRows =
    "SELECT  DISTINCT [info Spell].[Guid],Name,[info Spell Level].[Level],SchoolId FROM [info Spell] INNER JOIN "
    "[info Spell Level] ON [info Spell].[Guid]=[info Spell Level].[Id] WHERE ([info Spell Level].[ClassId]="
    "'{dc103390-3378-411f-9a3a-cab0cfd00b68}')";
const char* const kPsionRows =
    "SELECT S.[Guid],S.[Name],L.[Level],L.[DomainId],K.[Guid],K.[Name] FROM [info Spell] S, [info Spell Level] L, "
    "[info Psion Disciplines] P, [info Spell Schools] K WHERE (L.[ClassId]='{684eb0ed-0ecb-4668-8170-5d2e93acc4ad}') "
    "AND (L.[Id]=S.[Guid]) AND (L.[DomainId]=P.[Guid]) AND (S.[SchoolId]=K.[Guid]) UNION "
    "SELECT S.[Guid],S.[Name],L.[Level],L.[DomainId],K.[Guid],K.[Name] FROM [info Spell] S, [info Spell Level] L, "
    "[info Spell Schools] K WHERE (L.[ClassId]='{684eb0ed-0ecb-4668-8170-5d2e93acc4ad}') AND (L.[Id]=S.[Guid]) AND "
    "(L.[DomainId]='{00000000-0000-0000-0000-000000000000}') AND (S.[SchoolId]=K.[Guid])";

DCharacter* MakeHuman(const char* className, int level)
{
    QUuid classGuid;
    std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
    odbc::ResultSet* row =
        statement->executeQuery(QStringLiteral("SELECT Guid FROM [info Class] WHERE Name='%1'").arg(QLatin1String(className)));
    if (row->next())
        classGuid = row->getGUID(1);
    auto* character = new DCharacter;
    DHandBook::SetupCharacterWithRace(character, DObjectManager::FindObject(kObjectSetRaces, FCString("Human"), kSetCore));
    for (int ability = 0; ability < 6; ++ability)
        character->SetAbilityStatBase(ability, 16);
    for (int next = 1; next <= level; ++next) {
        character->AddHistory(classGuid, 1.0f);
        DHandBook::CharacterSetup(character, next == 1);
    }
    // The window's class box makes the class active.
    character->SetActiveClassId(classGuid);
    return character;
}

// The page refills its from list when the user picks a filter entry; "All" of the level box.
void Refill(CharSpellKnownFrame& page, QComboBox* levels)
{
    levels->setCurrentIndex(0);
    if (levels == page.mComboBox2)
        page.ComboBox2Changed(0);
    else
        page.ComboBox3Changed(0);
}

void RunPage(benchmark::State& state, DCharacter* character, bool psion)
{
    CharSpellKnownFrame page;
    page.SetCharacter(character);
    QComboBox* levels = psion ? page.mComboBox3 : page.mComboBox2;
    long rows = 0;
    for (auto _ : state) {
        Refill(page, levels);
        rows = page.mFromList->topLevelItemCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}

void RunPlain(benchmark::State& state, const char* sql)
{
    bench::TimePlainSqlite(state, bench::StagedRulesFile(gStage), [sql](const bench::PlainSqlite& db) {
        std::vector<std::pair<std::string, int>> read;
        db.ForEachRow(sql, [&read](sqlite3_stmt* statement) {
            read.emplace_back(bench::Text(statement, 1), sqlite3_column_int(statement, 2));
        });
        benchmark::DoNotOptimize(read.data());
        return long(read.size());
    });
}

void BM_WizardFromList(benchmark::State& state) { RunPage(state, gWizard, false); }
void BM_WizardPlainSqlite(benchmark::State& state) { RunPlain(state, kWizardRows); }
void BM_PsionFromList(benchmark::State& state) { RunPage(state, gPsion, true); }
void BM_PsionPlainSqlite(benchmark::State& state) { RunPlain(state, kPsionRows); }

BENCHMARK(BM_WizardFromList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WizardPlainSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PsionFromList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PsionPlainSqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::OffscreenByDefault();
    gStage = bench::TakeOption(argc, argv, "--stage=", QStringLiteral(VALTOR_STAGE));
    QApplication application(argc, argv);
    // The power query is written to the debug output on every fill.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    bench::MessagesToStderr();
    if (!bench::StartRules(bench::StagedRulesFile(gStage)))
        return 1;
    Class::reloadMap();
    Feat::reloadMap();
    DOptions::SetAppPath(FCString(gStage));
    DObjectManager::StartUp(nullptr);
    gWizard = MakeHuman("Wizard", 20);
    gPsion = MakeHuman("Psion", 20);
    RunReportingRatios(argc, argv, {{"BM_WizardFromList", "BM_WizardPlainSqlite"}, {"BM_PsionFromList", "BM_PsionPlainSqlite"}});
    gWizard->Release();
    gPsion->Release();
    DObjectManager::ShutDown();
    bench::StopRules();
    return 0;
}
