// The spell page built on the bundled rules database (the spell list joined with its nine
// lookup tables, rows made and inserted into the sorted list, the combo boxes, the choices of
// the level tab and the first spell shown with its levels) against a plain sqlite3 query of
// the same rows read into memory, and against that reading followed by a plain fill of a list
// with the same texts in the same order. Prints the page's time (its rows kept from the last
// read of the rules), its time after a write to the rules and the time of refilling its list on
// the open page, as a multiple of each plain work's.
// Run: customize-spell-bench [--database=<file>] [benchmark flags].

#include "Customize/D_UI/DB_CustomSpell.h"

#include "bench/common/PlainSqlite.h"
#include "bench/common/RulesCopyMain.h"
#include "bench/customize/PlainList.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTreeWidget>

#include <string>
#include <vector>

namespace {

QString gDatabase;

// The rows the page lists, with the names its columns show.
const char* const kSpellQuery =
    "SELECT s.[Guid], s.[SetType], s.[Name], CastTime, TimeType, Components, [Target/Area], s.[HelpText], t.[Name], "
    "c.[Name], r.[Name], d.[Name], v.[Name], x.[Name], e.[Name], f.[Name], u.[Name] FROM [info Spell] s "
    "INNER JOIN [info Spell Schools] c ON s.[SchoolId]=c.[Guid] INNER JOIN [types Time] u ON s.[TimeType]=u.[Id] "
    "INNER JOIN [types Spell Component Flags] f ON s.[Components]=f.[Id] INNER JOIN [types Spell Range] r ON "
    "s.[Range]=r.[Id] INNER JOIN [types Spell Duration] d ON s.[Duration]=d.[Id] INNER JOIN [types Spell Save] v ON "
    "s.[Save]=v.[Id] INNER JOIN [types Spell Resistance] x ON s.[Spell Resistance]=x.[Id] INNER JOIN "
    "[types Spell Descriptors] e ON s.[Descriptors]=e.[Id] INNER JOIN [types Set] t ON s.[SetType]=t.[Guid]";

void BM_SpellPage(benchmark::State& state)
{
    long rows = 0;
    for (auto _ : state) {
        DB_CustomSpell page;
        page.ActivatePage();
        // The list's columns are sized to their texts once the event loop comes back.
        QCoreApplication::processEvents();
        rows = page.mList->topLevelItemCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}

// The page built after a write to the rules: its rows are read anew instead of taken from the
// last read.
void BM_SpellPageAfterChange(benchmark::State& state)
{
    long rows = 0;
    for (auto _ : state) {
        if (!bench::TouchRulesUntimed(state, QStringLiteral("[info Spell]")))
            break;
        DB_CustomSpell page;
        page.ActivatePage();
        rows = page.mList->topLevelItemCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}

// The page with its list filler in reach.
class SpellPage : public DB_CustomSpell
{
public:
    using DB_CustomSpell::FillList;
};

// The list alone refilled on the open page, as after a spell is added or removed.
void BM_SpellList(benchmark::State& state)
{
    SpellPage page;
    page.ActivatePage();
    bench::TimeRefills(state, *page.mList, [&page] { page.FillList(); });
}

void BM_PlainSqlite(benchmark::State& state)
{
    bench::TimePlainSqlite(state, gDatabase, [](const bench::PlainSqlite& db) {
        std::vector<std::vector<std::string>> read;
        db.ReadTexts(kSpellQuery, 17, read);
        benchmark::DoNotOptimize(read.data());
        return long(read.size());
    });
}

// The page's twelve columns: name, set, descriptor, school, casting time, duration,
// components, target, range, save, resistance and text.
void BM_PlainList(benchmark::State& state)
{
    bench::TimePlainList(state, gDatabase, kSpellQuery, 17, 12, [](const std::vector<std::string>& row) {
        const auto text = [](const std::string& t) { return QString::fromStdString(t); };
        return QStringList{bench::ShownText(row[2]),
                           text(row[8]),
                           text(row[14]),
                           text(row[9]),
                           QString::number(text(row[3]).trimmed().toLongLong()) + QLatin1Char(' ') + text(row[16]),
                           text(row[11]),
                           text(row[15]),
                           bench::ShownText(row[6]),
                           text(row[10]),
                           text(row[12]),
                           text(row[13]),
                           bench::ShownText(row[7])};
    });
}

BENCHMARK(BM_SpellPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpellPageAfterChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpellList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunOnRulesCopy(argc, argv, QStringLiteral(VALTOR_BUNDLED_DATABASE), gDatabase,
                                 {{"BM_SpellPage", "BM_PlainSqlite"},
                                  {"BM_SpellPage", "BM_PlainList"},
                                  {"BM_SpellPageAfterChange", "BM_PlainSqlite"},
                                  {"BM_SpellList", "BM_PlainSqlite"},
                                  {"BM_SpellList", "BM_PlainList"}});
}
