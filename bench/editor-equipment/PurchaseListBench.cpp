// The Purchase page's list of wondrous items filled from the bundled rules database (the
// page's query, each row's price read and shown, rows made, affordability set for a character
// with 5,000 gold), refilled, refilled after a write to the rules (the table is read anew then;
// otherwise its rows are kept from the last read) and chosen for the first time on a page,
// against a plain sqlite3
// query of the same rows read into memory, and against that reading followed by a plain fill
// of a list like the page's (the same columns sized to their contents, the same texts, their
// alignment and the first row current). The refill is also timed on a page shown at a
// window's size and drawn, as a user waits for it, against the plain list shown and drawn at
// the same size. Prints the list's time as a multiple of each plain work's.
// Run: editor-purchase-bench [--database=<file>] [benchmark flags].

#include "editor/character/CharInvFrame.h"
#include "core/character/DCharacter.h"

#include "bench/common/PlainSqlite.h"
#include "bench/common/RulesCopyMain.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QTreeWidget>

#include <cstring>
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

// The size the lists are shown at in the drawn benchmarks: the list's part of a character
// window on a small screen.
constexpr int kShownWidth = 1000;
constexpr int kShownHeight = 700;

// Shows the list's window at its size and lets it be drawn a first time.
void Show(QWidget* window)
{
    window->resize(kShownWidth, kShownHeight);
    window->show();
    QCoreApplication::processEvents();
}

// Draws what the fill changed: the window's update request is among the events it posted.
void Draw() { QCoreApplication::sendPostedEvents(); }

const char* const kPlainQuery = "SELECT Guid, Name, CoinCount, CoinType FROM [info Wondrous Items]";

// shown: the page shown and drawn after every fill; changed: the rules changed before each.
void RefillWondrous(benchmark::State& state, bool shown, bool changed = false)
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
    if (shown)
        Show(&page);
    long rows = 0;
    for (auto _ : state) {
        if (changed && !bench::TouchRulesUntimed(state, QStringLiteral("[info Wondrous Items]")))
            break;
        page.FillFromList();
        if (shown)
            Draw();
        rows = page.mFromList->topLevelItemCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
    page.SetCharacter(nullptr);
    character->Release();
}

void BM_WondrousList(benchmark::State& state) { RefillWondrous(state, false); }

void BM_WondrousListShown(benchmark::State& state) { RefillWondrous(state, true); }

void BM_WondrousListAfterChange(benchmark::State& state) { RefillWondrous(state, false, true); }

// The wondrous items chosen for the first time on a page: the list measures their texts anew.
void BM_WondrousFirstFill(benchmark::State& state)
{
    auto* character = new DCharacter;
    character->SetCurrencyAmount(kCoinGold, 5000);
    long rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            PurchasePage page;
            page.SetCharacter(character);
            page.mCombo1->setCurrentIndex(page.mCombo1->findText(QStringLiteral("Magic Items")));
            page.ItemTypeChanged(page.mCombo1->currentIndex());
            const int wondrous = page.mCombo2->findText(QStringLiteral("Wondrous Items"));
            state.ResumeTiming();
            page.mCombo2->setCurrentIndex(wondrous);
            page.ItemSubTypeChanged(wondrous);
            rows = page.mFromList->topLevelItemCount();
            benchmark::DoNotOptimize(rows);
            state.PauseTiming();
            if (page.GetSubType() != kWondrous) {
                state.SkipWithError("the wondrous items are not offered");
                break;
            }
            page.SetCharacter(nullptr);
        }
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    character->Release();
}

void BM_PlainSqlite(benchmark::State& state)
{
    bench::TimePlainSqlite(state, gDatabase, [](const bench::PlainSqlite& db) {
        std::vector<std::pair<std::string, std::pair<std::string, long>>> read;
        db.ForEachRow(kPlainQuery, [&read](sqlite3_stmt* statement) {
            const auto* guid = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            const char* name = bench::Text(statement, 1);
            if (guid == nullptr || std::strcmp(guid, bench::kNullGuid) == 0)
                return;
            // The price in copper, as the page keeps it.
            static const long kCopper[4] = {1, 10, 100, 1000};
            const int coin = sqlite3_column_int(statement, 3);
            const long copper = long(sqlite3_column_int(statement, 2)) * (coin >= 0 && coin < 4 ? kCopper[coin] : 0);
            read.emplace_back(guid, std::make_pair(std::string(name), copper));
        });
        benchmark::DoNotOptimize(read.data());
        return long(read.size());
    });
}

// The rows with their coins' names, as the list shows the price.
const char* const kPlainListQuery = "SELECT w.Guid, w.Name, w.CoinCount, c.ShortName FROM [info Wondrous Items] w "
                                    "LEFT JOIN [info Coin] c ON c.Id = w.CoinType";

// shown: the list shown and drawn after every fill.
void FillPlainList(benchmark::State& state, bool shown)
{
    // The page's columns for wondrous items: the name keeps its width, the others fit their texts.
    QTreeWidget view;
    view.setAllColumnsShowFocus(true);
    view.setRootIsDecorated(true);
    const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight, Qt::AlignLeft};
    view.setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Cost"), QStringLiteral("Weight"), QStringLiteral("Size")});
    view.header()->setSectionResizeMode(0, QHeaderView::Interactive);
    view.setColumnWidth(0, 190);
    for (int column = 1; column < 4; ++column)
        view.header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    if (shown)
        Show(&view);
    bench::TimePlainSqlite(state, gDatabase, [&](const bench::PlainSqlite& db) {
        view.clear();
        QList<QTreeWidgetItem*> items;
        db.ForEachRow(kPlainListQuery, [&](sqlite3_stmt* statement) {
            const auto* guid = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            if (guid == nullptr || std::strcmp(guid, bench::kNullGuid) == 0)
                return;
            auto* item = new QTreeWidgetItem(QStringList{QString::fromUtf8(bench::Text(statement, 1)),
                                                         QString::number(sqlite3_column_int(statement, 2)) + QLatin1Char(' ') +
                                                             QString::fromUtf8(bench::Text(statement, 3))});
            for (int column = 0; column < 4; ++column)
                item->setTextAlignment(column, alignments[column] | Qt::AlignVCenter);
            items.append(item);
        });
        view.addTopLevelItems(items);
        if (!items.isEmpty()) {
            view.setCurrentItem(items.first());
            items.first()->setSelected(true);
        }
        if (shown)
            Draw();
        return long(items.size());
    });
}

void BM_PlainList(benchmark::State& state) { FillPlainList(state, false); }

void BM_PlainListShown(benchmark::State& state) { FillPlainList(state, true); }

BENCHMARK(BM_WondrousList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WondrousListAfterChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WondrousFirstFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WondrousListShown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainListShown)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunOnRulesCopy(argc, argv, QStringLiteral(VALTOR_BUNDLED_DATABASE), gDatabase,
                                 {{"BM_WondrousList", "BM_PlainSqlite"},
                                  {"BM_WondrousList", "BM_PlainList"},
                                  {"BM_WondrousListAfterChange", "BM_PlainSqlite"},
                                  {"BM_WondrousFirstFill", "BM_PlainSqlite"},
                                  {"BM_WondrousListShown", "BM_PlainListShown"}});
}
