// The feat list of a feat page for a 10th-level human fighter on the bundled rules (every feat
// listed with its type and source, then every row judged under the prerequisite rules) against
// a plain sqlite3 query of the feat rows read into memory. Prints the list's time as a multiple
// of the plain query's. Run: editor-featlist-bench [--stage=<folder>] [benchmark flags].

#include "DOptions.h"
#include "FCObject.h"
#include "FCReport.h"
#include "character/DCharacter.h"
#include "common/FeatFrame.h"
#include "database/DDatabase.h"
#include "documents/DObjectManager.h"
#include "odbc/Odbc.h"
#include "records/Class.h"
#include "records/DRulesGuids.h"
#include "rules/DHandBook.h"

#include "../common/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

QString gStage;
DCharacter* gFighter = nullptr;
QUuid gFighterClass;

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

    QTreeWidget mFrom;
    QTreeWidget mTo;
    QCheckBox mEnforce;
};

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
    sqlite3* db = nullptr;
    const QString path = gStage + QStringLiteral("/Database/rules_v30e.sqlite");
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the database");
        return;
    }
    long rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT Guid, Name, Type, StackType, Target FROM [info Feat]", -1, &statement, nullptr);
        std::vector<std::pair<std::string, std::string>> read;
        while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
            const auto* guid = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            if (sqlite3_column_int(statement, 2) != -1)
                read.emplace_back(guid != nullptr ? guid : "", name != nullptr ? name : "");
        }
        sqlite3_finalize(statement);
        rows = long(read.size());
        benchmark::DoNotOptimize(read.data());
    }
    sqlite3_close(db);
    state.counters["rows"] = double(rows);
}

BENCHMARK(BM_FeatListWithStates)->Unit(benchmark::kMillisecond);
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
        std::fprintf(stderr, "editor-featlist-bench: cannot start the database in %s\n", qPrintable(gStage));
        return 1;
    }
    DOptions::SetAppPath(FCString(gStage));
    DObjectManager::StartUp(nullptr);
    {
        std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
        odbc::ResultSet* row = statement->executeQuery(QStringLiteral("SELECT Guid FROM [info Class] WHERE Name='Fighter'"));
        if (row->next())
            gFighterClass = row->getGUID(1);
    }
    gFighter = new DCharacter;
    DHandBook::SetupCharacterWithRace(gFighter, DObjectManager::FindObject(kObjectSetRaces, FCString("Human"), kSetCore));
    for (int level = 1; level <= 10; ++level) {
        gFighter->AddHistory(gFighterClass, 1.0f);
        DHandBook::CharacterSetup(gFighter, level == 1);
    }
    benchmark::Initialize(&restCount, rest.data());
    RatioReporter reporter;
    reporter.Add("BM_FeatListWithStates", "BM_PlainSqlite");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    gFighter->Release();
    DObjectManager::ShutDown();
    DDatabase::ShutDown();
    FCClassInfo::CleanUpClasses();
    return 0;
}
