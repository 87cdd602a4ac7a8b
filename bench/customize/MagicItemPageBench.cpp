// The magic item page built on the bundled rules database (the five kinds' list queries with
// their sets, coins and wondrous subtypes; rows made and inserted into the sorted list; the
// combo boxes and the first record shown) against plain sqlite3 queries of the same rows read
// into memory, and against that reading followed by a plain fill of a list with the same texts
// in the same order. Prints the page's time (its rows kept from the last read of the rules),
// its time after a write to the rules and the time of refilling its list on the open page, as a
// multiple of each plain work's.
// Run: customize-magicitem-bench [--database=<file>] [benchmark flags].

#include "Customize/D_UI/DB_CustomMagicItem.h"

#include "bench/common/PlainSqlite.h"
#include "bench/common/RulesCopyMain.h"
#include "bench/customize/PlainList.h"

#include <benchmark/benchmark.h>

#include <QTreeWidget>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

namespace {

QString gDatabase;

// The rows the page lists, kind by kind, as the page asks for them.
const char* const kWondrousQuery =
    "SELECT w.[Guid], w.[Name], SetType, CoinCount, Weight, HelpText, s.[Name], c.[ShortName], m.[Name] FROM "
    "(([info Wondrous Items] w INNER JOIN [types Set] s ON w.[SetType]=s.[Guid]) INNER JOIN [info Coin] c ON "
    "w.[CoinType]=c.[Id]) INNER JOIN [types Magic Item Sub] m ON w.[SubType]=m.[Id]";
const char* const kKindTables[] = {"[info Staffs]", "[info Rods]", "[info Rings]", "[info Potions]"};
const char* const kKindWords[] = {"Staff", "Rod", "Ring", "Potion"};

std::string KindQuery(const char* table)
{
    return std::string("SELECT k.[Guid], k.[Name], SetType, CoinCount, HelpText, s.[Name], c.[ShortName] FROM (") + table +
           " k INNER JOIN [types Set] s ON k.[SetType]=s.[Guid]) INNER JOIN [info Coin] c ON k.[CoinType]=c.[Id]";
}

void BM_MagicItemPage(benchmark::State& state)
{
    long rows = 0;
    for (auto _ : state) {
        DB_CustomMagicItem page;
        rows = page.mList->topLevelItemCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}

// The page built after a write to the rules: its rows are read anew instead of taken from the
// last read.
void BM_MagicItemPageAfterChange(benchmark::State& state)
{
    long rows = 0;
    for (auto _ : state) {
        if (!bench::TouchRulesUntimed(state, QStringLiteral("[info Wondrous Items]")))
            break;
        DB_CustomMagicItem page;
        rows = page.mList->topLevelItemCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}

// The page with its list filler in reach.
class MagicItemPage : public DB_CustomMagicItem
{
public:
    using DB_CustomMagicItem::FillList;
};

// The list alone refilled on the open page, as after a record is added or removed.
void BM_MagicItemList(benchmark::State& state)
{
    MagicItemPage page;
    bench::TimeRefills(state, *page.mList, [&page] { page.FillList(); });
}

void BM_PlainSqlite(benchmark::State& state)
{
    bench::TimePlainSqlite(state, gDatabase, [](const bench::PlainSqlite& db) {
        std::vector<std::vector<std::string>> read;
        db.ReadTexts(kWondrousQuery, 9, read);
        for (const char* table : kKindTables)
            db.ReadTexts(KindQuery(table).c_str(), 7, read);
        benchmark::DoNotOptimize(read.data());
        return long(read.size());
    });
}

// Name, set, price, kind, subtype, weight and text, as the page's columns show them.
void BM_PlainList(benchmark::State& state)
{
    QTreeWidget view;
    view.setColumnCount(7);
    bench::TimePlainSqlite(state, gDatabase, [&view](const bench::PlainSqlite& db) {
        std::vector<std::vector<std::string>> read;
        db.ReadTexts(kWondrousQuery, 9, read);
        for (auto& row : read)
            row.emplace_back("Wondrous");
        for (size_t kind = 0; kind < std::size(kKindTables); ++kind) {
            const size_t first = read.size();
            db.ReadTexts(KindQuery(kKindTables[kind]).c_str(), 7, read);
            for (size_t i = first; i < read.size(); ++i)
                read[i].emplace_back(kKindWords[kind]);
        }
        return bench::FillPlainList(view, read, [](const std::vector<std::string>& row) {
            const bool wondrous = row.size() == 10;
            const auto text = [](const std::string& t) { return QString::fromStdString(t); };
            return QStringList{bench::ShownText(row[1]),
                               text(wondrous ? row[6] : row[5]),
                               text(row[3]) + QLatin1Char(' ') + text(wondrous ? row[7] : row[6]),
                               text(row.back()),
                               wondrous ? text(row[8]) : QString(),
                               wondrous ? QString::number(std::round(text(row[4]).toDouble() * 100) / 100, 'f', 2) +
                                              QStringLiteral(" lb(s).")
                                        : QString(),
                               bench::ShownText(wondrous ? row[5] : row[4])};
        });
    });
}

BENCHMARK(BM_MagicItemPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MagicItemPageAfterChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MagicItemList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunOnRulesCopy(argc, argv, QStringLiteral(VALTOR_BUNDLED_DATABASE), gDatabase,
                                 {{"BM_MagicItemPage", "BM_PlainSqlite"},
                                  {"BM_MagicItemPage", "BM_PlainList"},
                                  {"BM_MagicItemPageAfterChange", "BM_PlainSqlite"},
                                  {"BM_MagicItemList", "BM_PlainSqlite"},
                                  {"BM_MagicItemList", "BM_PlainList"}});
}
