// Treasure for every encounter level 1 to 20, a hundred hoards each, on the bundled rules
// database: the time per level and in all. Run: core-treasure-bench [--database=<file>]
// [--hoards=<n>] [--seed=<n>].
#include "FCRandom.h"
#include "documents/DTreasure.h"
#include "documents/DTreasureGenerator.h"
#include "records/DCurrency.h"

#include "../common/BundledRules.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>
#include <ctime>
#include <cstring>

int main(int argc, char** argv)
{
    QString database = QStringLiteral(VALTOR_BUNDLED_DATABASE);
    int hoards = 100;
    unsigned seed = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--database=", 11) == 0)
            database = QString::fromLocal8Bit(argv[i] + 11);
        else if (std::strncmp(argv[i], "--hoards=", 9) == 0)
            hoards = std::atoi(argv[i] + 9);
        else if (std::strncmp(argv[i], "--seed=", 7) == 0)
            seed = unsigned(std::strtoul(argv[i] + 7, nullptr, 10));
    }
    int messages = 0;
    // Query warnings go to stderr instead of a box.
    bench::MessagesToStderr(&messages);
    if (!bench::StartRules(database))
        return 1;
    FC::SeedRandom(seed);
    QElapsedTimer total;
    total.start();
    const std::clock_t cpuStart = std::clock();
    long items = 0;
    qint64 copper = 0;
    std::printf("level  ms for %d hoards  items\n", hoards);
    for (int level = 1; level <= 20; ++level) {
        QElapsedTimer timer;
        timer.start();
        long levelItems = 0;
        for (int i = 0; i < hoards; ++i) {
            DTreasure hoard;
            DTreasureGenerator::GenerateTreasure(&hoard, level, 1);
            levelItems += hoard.GetItemArray().GetSize();
            DCurrency value;
            hoard.GetTotalCost(value);
            copper += value.GetCopperCost();
        }
        items += levelItems;
        std::printf("%5d  %16.1f  %5ld\n", level, double(timer.nsecsElapsed()) / 1e6, levelItems);
    }
    const double ms = double(total.nsecsElapsed()) / 1e6;
    // Processor time as well: on a busy machine the clock on the wall runs ahead of it.
    const double cpu = 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    std::printf("all 20 levels: %.1f ms (%.1f ms of processor time), %.3f ms per hoard, %ld items, %d messages\n", ms, cpu,
                ms / (20.0 * hoards), items, messages);
    // Encounter level 30, the deepest the tables go.
    QElapsedTimer epic;
    epic.start();
    long epicItems = 0;
    for (int i = 0; i < hoards; ++i) {
        DTreasure hoard;
        DTreasureGenerator::GenerateTreasure(&hoard, 30, 1);
        epicItems += hoard.GetItemArray().GetSize();
    }
    std::printf("level 30: %.1f ms for %d hoards, %ld items\n", double(epic.nsecsElapsed()) / 1e6, hoards, epicItems);
    bench::StopRules();
    return messages == 0 ? 0 : 1;
}
