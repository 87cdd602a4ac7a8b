// The magic item page built on the bundled rules database (the five kinds' list queries with
// their sets, coins and wondrous subtypes; rows made and inserted into the sorted list; the
// combo boxes and the first record shown) against plain sqlite3 queries of the same rows read
// into memory. Prints the page's time as a multiple of the plain queries'.
// Run: customize-magicitem-bench [--database=<file>] [benchmark flags].

#include "D_UI/DB_CustomMagicItem.h"

#include "../common/PlainSqlite.h"
#include "../common/RulesCopyMain.h"

#include <benchmark/benchmark.h>

#include <QTreeWidget>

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

void BM_PlainSqlite(benchmark::State& state)
{
    bench::TimePlainSqlite(state, gDatabase, [](const bench::PlainSqlite& db) {
        std::vector<std::vector<std::string>> read;
        db.ReadTexts(kWondrousQuery, 9, read);
        for (const char* table : kKindTables)
            db.ReadTexts((std::string("SELECT k.[Guid], k.[Name], SetType, CoinCount, HelpText, s.[Name], c.[ShortName] FROM (") +
                          table + " k INNER JOIN [types Set] s ON k.[SetType]=s.[Guid]) INNER JOIN [info Coin] c ON "
                                  "k.[CoinType]=c.[Id]")
                             .c_str(),
                         7, read);
        benchmark::DoNotOptimize(read.data());
        return long(read.size());
    });
}

BENCHMARK(BM_MagicItemPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunOnRulesCopy(argc, argv, QStringLiteral(VALTOR_BUNDLED_DATABASE), gDatabase, {{"BM_MagicItemPage", "BM_PlainSqlite"}});
}
