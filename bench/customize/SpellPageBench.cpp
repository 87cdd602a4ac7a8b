// The spell page built on the bundled rules database (the spell list joined with its nine
// lookup tables, rows made and inserted into the sorted list, the combo boxes, the choices of
// the level tab and the first spell shown with its levels) against a plain sqlite3 query of
// the same rows read into memory. Prints the page's time as a multiple of the plain query's.
// Run: customize-spell-bench [--database=<file>] [benchmark flags].

#include "D_UI/DB_CustomSpell.h"
#include "FCObject.h"
#include "FCReport.h"
#include "database/DDatabase.h"

#include "../common/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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
        rows = page.mList->topLevelItemCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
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
        std::vector<std::vector<std::string>> read;
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, kSpellQuery, -1, &statement, nullptr);
        while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int column = 0; column < 17; ++column) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                row.emplace_back(text != nullptr ? text : "");
            }
            if (row[0] != "{00000000-0000-0000-0000-000000000000}")
                read.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        rows = long(read.size());
        benchmark::DoNotOptimize(read.data());
    }
    sqlite3_close(db);
    state.counters["rows"] = double(rows);
}

BENCHMARK(BM_SpellPage)->Unit(benchmark::kMillisecond);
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
        std::fprintf(stderr, "customize-spell-bench: cannot copy %s\n", qPrintable(source));
        return 1;
    }
    FCReport::SetHook([](const FCReport::Message& message) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(message.title), qPrintable(message.text));
        return QMessageBox::Ok;
    });
    FCClassInfo::InitializeClasses();
    if (!DDatabase::StartUp(FCString(gDatabase), nullptr)) {
        std::fprintf(stderr, "customize-spell-bench: cannot start the database %s\n", qPrintable(gDatabase));
        return 1;
    }
    benchmark::Initialize(&restCount, rest.data());
    RatioReporter reporter;
    reporter.Add("BM_SpellPage", "BM_PlainSqlite");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    DDatabase::ShutDown();
    FCClassInfo::CleanUpClasses();
    return 0;
}
