#pragma once

// The console report of a benchmark program followed by the ratios it is written for: each
// pair's mean real time divided by the other's ("BM_PageFill / BM_PlainSqlite: 12.34").
#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // A ratio to print: the measured benchmark, then the one it is compared with.
    void Add(std::string measured, std::string base) { mRatios.emplace_back(std::move(measured), std::move(base)); }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && (run.run_type != Run::RT_Aggregate || run.aggregate_name == "mean"))
                mTimes[run.run_name.function_name] = run.GetAdjustedRealTime();
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [measured, base] : mRatios) {
            const auto top = mTimes.find(measured);
            const auto bottom = mTimes.find(base);
            if (top != mTimes.end() && bottom != mTimes.end() && bottom->second > 0)
                std::printf("%s / %s: %.2f\n", measured.c_str(), base.c_str(), top->second / bottom->second);
        }
    }

private:
    std::vector<std::pair<std::string, std::string>> mRatios;
    std::map<std::string, double> mTimes;
};

// Runs the benchmarks the command line asks for and reports them with these ratios.
inline void RunReportingRatios(int& argc, char** argv, std::initializer_list<std::pair<const char*, const char*>> ratios = {})
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    for (const auto& [measured, base] : ratios)
        reporter.Add(measured, base);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
