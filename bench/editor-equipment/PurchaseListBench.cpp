// The Purchase page's list of wondrous items filled from the bundled rules database (the
// page's query, each row's price read and shown, rows made, affordability set for a character
// with 5,000 gold) against a plain sqlite3 query of the same rows read into memory. Prints
// the list's time as a multiple of the plain query's.
// Run: editor-purchase-bench [--database=<file>] [benchmark flags].

#include "FCObject.h"
#include "FCReport.h"
#include "character/CharInvFrame.h"
#include "character/DCharacter.h"
#include "database/DDatabase.h"

#include "../common/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

QString gDatabase;
constexpr int kMagicItems = 4;
constexpr int kWondrous = 7;

// The page with its list filler in reach, set to the wondrous items.
class PurchasePage : public CharInvFrame
{
public:
    using CharInvFrame::FillFromList;
};

const char* const kPlainQuery = "SELECT Guid, Name, CoinCount, CoinType FROM [info Wondrous Items]";

void BM_WondrousList(benchmark::State& state)
{
    auto* character = new DCharacter;
    character->SetCurrencyAmount(kCoinGold, 5000);
    PurchasePage page;
    page.SetCharacter(character);
    page.mCombo1->setCurrentIndex(page.mCombo1->findText(QStringLiteral("Magic Items")));
    page.ItemTypeChanged(page.mCombo1->currentIndex());
    page.mCombo2->setCurrentIndex(page.mCombo2->findText(QStringLiteral("Wondrous Items")));
    page.ItemSubTypeChanged(page.mCombo2->currentIndex());
    if (page.GetItemType() != kMagicItems || page.GetSubType() != kWondrous) {
        state.SkipWithError("the wondrous items are not offered");
        character->Release();
        return;
    }
    long rows = 0;
    for (auto _ : state) {
        page.FillFromList();
        rows = page.mFromList->topLevelItemCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
    page.SetCharacter(nullptr);
    character->Release();
}

void BM_PlainSqlite(benchmark::State& state)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(gDatabase.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the database");
        return;
    }
    long rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, kPlainQuery, -1, &statement, nullptr);
        std::vector<std::pair<std::string, std::pair<std::string, long>>> read;
        while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
            const auto* guid = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            if (guid == nullptr || std::strcmp(guid, "{00000000-0000-0000-0000-000000000000}") == 0)
                continue;
            // The price in copper, as the page keeps it.
            static const long kCopper[4] = {1, 10, 100, 1000};
            const int coin = sqlite3_column_int(statement, 3);
            const long copper = long(sqlite3_column_int(statement, 2)) * (coin >= 0 && coin < 4 ? kCopper[coin] : 0);
            read.emplace_back(guid, std::make_pair(std::string(name != nullptr ? name : ""), copper));
        }
        sqlite3_finalize(statement);
        rows = long(read.size());
        benchmark::DoNotOptimize(read.data());
    }
    sqlite3_close(db);
    state.counters["rows"] = double(rows);
}

BENCHMARK(BM_WondrousList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QString source = QStringLiteral(VALTOR_BUNDLED_DATABASE);
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--database=", 11) == 0)
            source = QString::fromLocal8Bit(argv[i] + 11);
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    QApplication application(restCount, rest.data());
    QTemporaryDir folder;
    gDatabase = folder.path() + QStringLiteral("/rules.sqlite");
    if (!QFile::copy(source, gDatabase)) {
        std::fprintf(stderr, "editor-purchase-bench: cannot copy %s\n", qPrintable(source));
        return 1;
    }
    FCReport::SetHook([](const FCReport::Message& message) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(message.title), qPrintable(message.text));
        return QMessageBox::Ok;
    });
    FCClassInfo::InitializeClasses();
    if (!DDatabase::StartUp(FCString(gDatabase), nullptr)) {
        std::fprintf(stderr, "editor-purchase-bench: cannot start the database %s\n", qPrintable(gDatabase));
        return 1;
    }
    benchmark::Initialize(&restCount, rest.data());
    RatioReporter reporter;
    reporter.Add("BM_WondrousList", "BM_PlainSqlite");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    DDatabase::ShutDown();
    FCClassInfo::CleanUpClasses();
    return 0;
}
