// The character generator's stat block of 20 rows of 10th-level characters (every row's
// character built from its pre-built document, exported into the composite document and
// transformed) against loading the 20 documents alone, and the stat block of 1,000 such rows
// (the 20 fifty times over, each rolled afresh) against loading 1,000 documents, on the staged
// installation folder. Prints the medians and their ratios; the 1,000 rows run a tenth as often.
// --copies=N makes the long stat block N times the 20 rows instead of 50 (fewer for a profiler).
// Run: QT_QPA_PLATFORM=offscreen generator-character-bench [--app-dir=<stage>] [--runs=N] [--copies=N]

#include "generator/CharacterFrame.h"
#include "System/FCReport.h"
#include "core/character/DCharacter.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"

#include "bench/common/BundledRules.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <cstdio>
#include <vector>

namespace {

// Fifteen humans of every player class and five others, whose documents fall back to the
// human of their class and change race.
const char* const kRows[20][2] = {
    {"Human", "Barbarian"}, {"Human", "Bard"},    {"Human", "Cleric"},          {"Human", "Druid"},     {"Human", "Fighter"},
    {"Human", "Monk"},      {"Human", "Paladin"}, {"Human", "Ranger"},          {"Human", "Rogue"},     {"Human", "Sorcerer"},
    {"Human", "Wizard"},    {"Human", "Psion"},   {"Human", "Psychic Warrior"}, {"Human", "Soulknife"}, {"Human", "Wilder"},
    {"Elf", "Wizard"},      {"Dwarf", "Fighter"}, {"Halfling", "Rogue"},        {"Gnome", "Bard"},      {"Half-Orc", "Barbarian"},
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const auto [app, runs] = bench::ReadStageAndRuns(QStringLiteral(VALTOR_STAGE), 10);
    int copies = 50;
    for (const QString& argument : QCoreApplication::arguments())
        if (argument.startsWith(QLatin1String("--copies=")))
            copies = qMax(1, argument.mid(9).toInt());
    int messages = 0;
    bench::MessagesToStderr(&messages);
    if (!bench::StartInstalledRules(app))
        return 1;
    DObjectManager::StartUp(nullptr);

    QStringList paths;
    for (const auto& row : kRows) {
        const QString name = CharacterFrame::CharacterFileName(QStringLiteral("Human"), QLatin1String(row[1]), 10);
        DFileObject* document = DObjectManager::FindObject(kObjectSetCharacters, FCString(name), QUuid());
        if (document == nullptr) {
            std::fprintf(stderr, "No document %s in %s.\n", qPrintable(name), qPrintable(app));
            return 1;
        }
        paths << document->GetAccessFilePath();
    }

    CharacterFrame panel;
    for (const auto& row : kRows)
        panel.mList->addTopLevelItem(new QTreeWidgetItem({QLatin1String(row[0]), QLatin1String(row[1]), QStringLiteral("Neutral"),
                                                          QStringLiteral("10"), QStringLiteral("1")}));

    std::vector<double> loads;
    std::vector<double> blocks;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (const QString& path : paths)
            if (DCharacter* loaded = DCharacter::CreateFromFile(FCString(path), false, nullptr))
                loaded->Release();
        loads.push_back(double(timer.nsecsElapsed()) / 1e6);

        timer.restart();
        panel.UpdateStatblock();
        blocks.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const double load = bench::Median(loads);
    const double block = bench::Median(blocks);
    std::printf("load 20 documents  %9.3f ms\nstat block of 20   %9.3f ms\nratio              %9.2f\n", load, block,
                load > 0 ? block / load : 0.0);

    for (int copy = 1; copy < copies; ++copy)
        for (const auto& row : kRows)
            panel.mList->addTopLevelItem(
                new QTreeWidgetItem({QLatin1String(row[0]), QLatin1String(row[1]), QStringLiteral("Neutral"),
                                     QStringLiteral("10"), QStringLiteral("1")}));
    std::vector<double> manyLoads;
    std::vector<double> manyBlocks;
    for (int run = 0; run < qMax(1, runs / 10); ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int copy = 0; copy < copies; ++copy)
            for (const QString& path : paths)
                if (DCharacter* loaded = DCharacter::CreateFromFile(FCString(path), false, nullptr))
                    loaded->Release();
        manyLoads.push_back(double(timer.nsecsElapsed()) / 1e6);

        timer.restart();
        panel.UpdateStatblock();
        manyBlocks.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const double manyLoad = bench::Median(manyLoads);
    const double manyBlock = bench::Median(manyBlocks);
    std::printf("load %d documents %9.3f ms\nstat block of %d  %9.3f ms\nratio                %9.2f\n", copies * 20, manyLoad,
                copies * 20, manyBlock, manyLoad > 0 ? manyBlock / manyLoad : 0.0);
    DObjectManager::ShutDown();
    bench::StopInstalledRules();
    FCReport::SetHook({});
    return messages == 0 ? 0 : 1;
}
