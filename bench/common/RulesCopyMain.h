#pragma once

// The main of a benchmark program that measures on a copy of the rules database.
#include "bench/common/BundledRules.h"
#include "bench/common/RatioReporter.h"

#include <QApplication>

#include <cerrno>
#include <cstdio>
#include <functional>

namespace bench {

// TouchRules outside the timing of the benchmark's run; false, the run skipped with the reason,
// when nothing was written.
inline bool TouchRulesUntimed(benchmark::State& state, const QString& table)
{
    state.PauseTiming();
    const bool touched = TouchRules(table);
    state.ResumeTiming();
    if (!touched)
        state.SkipWithError("the rules could not be written");
    return touched;
}

// Runs the benchmarks on a copy of the bundled database (or of the one --database=<file>
// names), whose path is put in copyPath first; prepare may add rows to the copy before the
// database starts. Widgets draw offscreen, messages go to stderr, the ratios follow the
// report. The program's exit code.
inline int RunOnRulesCopy(int argc, char** argv, const QString& bundled, QString& copyPath,
                          std::initializer_list<std::pair<const char*, const char*>> ratios,
                          const std::function<bool(const QString&)>& prepare = {})
{
    OffscreenByDefault();
    const QString source = TakeOption(argc, argv, "--database=", bundled);
    QApplication application(argc, argv);
    const BundledRulesCopy copy(source);
    if (!copy.IsValid())
        return 1;
    copyPath = copy.Path();
    if (prepare && !prepare(copyPath)) {
        std::fprintf(stderr, "%s: cannot prepare the copy of %s\n", program_invocation_short_name, qPrintable(source));
        return 1;
    }
    MessagesToStderr();
    if (!StartRules(copyPath))
        return 1;
    RunReportingRatios(argc, argv, ratios);
    StopRules();
    return 0;
}

} // namespace bench
