// The feat page's list filled from the bundled rules database (the page's query over the
// feats and their kinds, stacking, targets and sets; rows made and inserted into the sorted
// list) against a plain sqlite3 query of the same rows read into memory, and against that
// reading followed by a plain fill of a list with the same texts in the same order. Prints the
// list's time as a multiple of each plain work's.
// Run: customize-feat-bench [--database=<file>] [benchmark flags].

#include "Customize/D_UI/DB_CustomFeat.h"

#include "bench/common/PlainSqlite.h"
#include "bench/common/RulesCopyMain.h"
#include "bench/customize/PlainList.h"

#include <benchmark/benchmark.h>

#include <QTreeWidget>

#include <string>
#include <vector>

namespace {

QString gDatabase;

// The page with its list filler in reach.
class FeatPage : public DB_CustomFeat
{
public:
    using DB_CustomFeat::FillList;
};

// The rows the page lists, as the page asks for them.
const char* const kPlainQuery =
    "SELECT [info Feat].[Guid], [info Feat].[SetType], Description, [info Feat].Name, [types Set].Name, [types Feat].Name, "
    "[types Feat Stacking].Name, [types Feat Targets].Name FROM [types Set] INNER JOIN ([types Feat] INNER JOIN "
    "([types Feat Targets] INNER JOIN ([types Feat Stacking] INNER JOIN [info Feat] ON [types Feat Stacking].Id = "
    "[info Feat].StackType) ON [types Feat Targets].Id = [info Feat].Target) ON [types Feat].Id = [info Feat].Type) "
    "ON [types Set].Guid = [info Feat].SetType";

void BM_FeatList(benchmark::State& state)
{
    FeatPage page;
    bench::TimeRefills(state, *page.mFeatList, [&page] { page.FillList(); });
}

void BM_PlainSqlite(benchmark::State& state)
{
    bench::TimePlainSqlite(state, gDatabase, [](const bench::PlainSqlite& db) {
        std::vector<std::vector<std::string>> read;
        db.ReadTexts(kPlainQuery, 8, read);
        benchmark::DoNotOptimize(read.data());
        return long(read.size());
    });
}

// Name, set, kind, stacking, target and description, as the page's columns show them.
void BM_PlainList(benchmark::State& state)
{
    bench::TimePlainList(state, gDatabase, kPlainQuery, 8, 6, [](const std::vector<std::string>& row) {
        return QStringList{bench::ShownText(row[3]),       QString::fromStdString(row[4]), QString::fromStdString(row[5]),
                           QString::fromStdString(row[6]), QString::fromStdString(row[7]), bench::ShownText(row[2])};
    });
}

BENCHMARK(BM_FeatList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunOnRulesCopy(argc, argv, QStringLiteral(VALTOR_BUNDLED_DATABASE), gDatabase,
                                 {{"BM_FeatList", "BM_PlainSqlite"}, {"BM_FeatList", "BM_PlainList"}});
}
