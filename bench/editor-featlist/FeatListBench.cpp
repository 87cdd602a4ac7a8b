// The feat list of a feat page for a 10th-level human fighter on the bundled rules (every feat
// listed with its type and source, then every row judged under the prerequisite rules) against
// a plain sqlite3 query of the feat rows read into memory. Prints the list's time as a multiple
// of the plain query's. Run: editor-featlist-bench [--stage=<folder>] [benchmark flags].

#include "System/DOptions.h"
#include "core/character/DCharacter.h"
#include "editor/common/FeatFrame.h"
#include "core/database/DDatabase.h"
#include "core/documents/DObjectManager.h"
#include "core/odbc/Odbc.h"
#include "core/records/Class.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHandBook.h"

#include "bench/common/BundledRules.h"
#include "bench/common/PlainSqlite.h"
#include "bench/common/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

namespace {

// The staged folder, taken from --stage= or VALTOR_STAGE; the rules file and the app path both
// come from it.
QString gStage;
// Built once in main, shared by every run of the list benchmark and released after all runs.
DCharacter* gFighter = nullptr;
// Guid of the [info Class] row named Fighter; it stays a null QUuid if the query finds no row, and
// the histories are then added under that null id.
QUuid gFighterClass;

// Gives the feat page its two lists and its check box as plain widgets the page owns, no outer
// widget and no buttons, and answers for the character and class from the globals. The box is
// checked at construction, so the states are judged with prerequisites enforced.
class BenchFeatPage : public FeatFrame
{
public:
    BenchFeatPage() { mEnforce.setChecked(true); }
    QWidget* GetWidget() override { return nullptr; }
    QTreeWidget* GetFromList() override { return &mFrom; }
    QTreeWidget* GetToList() override { return &mTo; }
    QCheckBox* GetEnforcePrereqCheckBox() override { return &mEnforce; }
    QAbstractButton* GetAddButton() override { return nullptr; }
    QAbstractButton* GetRemoveButton() override { return nullptr; }
    QAbstractButton* GetAddBonusButton() override { return nullptr; }
    QAbstractButton* GetAddEpicButton() override { return nullptr; }
    QAbstractButton* GetAddEpicBonusButton() override { return nullptr; }
    QUuid GetClassGuid() override { return gFighterClass; }
    DCharRaceBase* GetCharRaceBase() override { return gFighter; }
    bool IsCharacter() override { return true; }

    // Members are built before the constructor body runs, so mEnforce exists when it is checked,
    // and the getters hand out their addresses.
    QTreeWidget mFrom;
    QTreeWidget mTo;
    QCheckBox mEnforce;
};

// A fresh page each iteration means every fill starts from empty lists; FillFeatList lists the
// feats, then UpdateFromListStates(0) sets each row's state. The rows counter reports the count
// from the last iteration.
void BM_FeatListWithStates(benchmark::State& state)
{
    long rows = 0;
    for (auto _ : state) {
        BenchFeatPage page;
        page.FillFeatList();
        page.UpdateFromListStates(0);
        rows = page.mFrom.topLevelItemCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}

void BM_PlainSqlite(benchmark::State& state)
{
    bench::TimePlainSqlite(state, bench::StagedRulesFile(gStage), [](const bench::PlainSqlite& db) {
        std::vector<std::pair<std::string, std::string>> read;
        db.ForEachRow("SELECT Guid, Name, Type, StackType, Target FROM [info Feat]", [&read](sqlite3_stmt* statement) {
            const char* guid = bench::Text(statement, 0);
            const char* name = bench::Text(statement, 1);
            // Rows whose Type is -1 are left out; the returned count is of the rows kept.
            if (sqlite3_column_int(statement, 2) != -1)
                read.emplace_back(guid, name);
        });
        benchmark::DoNotOptimize(read.data());
        return long(read.size());
    });
}

BENCHMARK(BM_FeatListWithStates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is made, since Qt picks its platform then; --stage= is also read
    // before that.
    bench::OffscreenByDefault();
    gStage = bench::TakeOption(argc, argv, "--stage=", QStringLiteral(VALTOR_STAGE));
    QApplication application(argc, argv);
    bench::MessagesToStderr();
    // Without the rules nothing else can start, so the program exits with 1.
    if (!bench::StartRules(bench::StagedRulesFile(gStage)))
        return 1;
    // The app path is set before StartUp, which builds the object sets.
    DOptions::SetAppPath(FCString(gStage));
    DObjectManager::StartUp(nullptr);
    {
        // The block ends the statement before the character is built.
        std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
        odbc::ResultSet* row = statement->executeQuery(QStringLiteral("SELECT Guid FROM [info Class] WHERE Name='Fighter'"));
        if (row->next())
            gFighterClass = row->getGUID(1);
    }
    gFighter = new DCharacter;
    // The Human race of the core set; each of the ten levels is followed by CharacterSetup, given
    // true only for the first.
    DHandBook::SetupCharacterWithRace(gFighter, DObjectManager::FindObject(kObjectSetRaces, FCString("Human"), kSetCore));
    for (int level = 1; level <= 10; ++level) {
        gFighter->AddHistory(gFighterClass, 1.0f);
        DHandBook::CharacterSetup(gFighter, level == 1);
    }
    // Reports the list's time as a multiple of the plain read's, then releases the character and
    // shuts down in reverse order of start-up.
    RunReportingRatios(argc, argv, {{"BM_FeatListWithStates", "BM_PlainSqlite"}});
    gFighter->Release();
    DObjectManager::ShutDown();
    bench::StopRules();
    return 0;
}
