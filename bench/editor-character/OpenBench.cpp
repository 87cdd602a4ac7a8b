// Opening a 10th-level fighter in its character window (window made, file loaded, header,
// page list and Stats page filled, window shown) against loading its file alone, on the
// staged installation folder and its rules database. Prints both medians and their ratio.
// Run: QT_QPA_PLATFORM=offscreen editor-character-bench [--app-dir=<stage>] [--runs=N]

#include "System/FCObject.h"
#include "editor/character/CharWindow.h"
#include "core/character/DCharHistory.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"

#include "bench/common/BundledRules.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {
// The class id given both to AddClass and to each of the ten AddHistory calls below, so the class
// level and the history describe the same class.
const QUuid kFighter = QUuid::fromString(QStringLiteral("{d8ad7abd-86dc-5437-b3d1-07d7af67f437}"));

// The first race document of the loaded source sets.
DFileObject* FirstRace()
{
    // Walks the object manager's race set from its start and returns the first entry that is a
    // DFileObject, passing over any other object; nullptr when there is none.
    // DObjectManager::StartUp must have run first.
    DObjectManager::InitializeIterator(kObjectSetRaces);
    FCObject* object = nullptr;
    while (DObjectManager::NextObject(kObjectSetRaces, object))
        if (auto* file = dynamic_cast<DFileObject*>(object))
            return file;
    return nullptr;
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const auto [app, runs] = bench::ReadStageAndRuns(QStringLiteral(VALTOR_STAGE), 50);
    if (!bench::StartInstalledRules(app))
        return 1;
    // StartUp comes before FirstRace, whose walk reads the manager's race set.
    DObjectManager::StartUp(nullptr);
    DFileObject* race = FirstRace();
    if (race == nullptr) {
        std::fprintf(stderr, "No race document in %s.\n", qPrintable(app));
        return 1;
    }

    // The character is built and saved once, outside the timed runs, so every run opens the same
    // file.
    auto* character = new DCharacter;
    character->SetRaceFileObject(race);
    if (auto* loaded = DRace::CreateFromFile(race->GetAccessFilePath(), false)) {
        character->SetRace(loaded);
        // The reference CreateFromFile returned is released once SetRace has been given the race.
        loaded->Release();
    }
    if (DCharacterClass* fighter = character->AddClass(kFighter))
        fighter->SetLevel(10);
    // Ten one-level histories and a character level of 10 agree with the class level of 10 set
    // above.
    for (int level = 0; level < 10; ++level)
        character->AddHistory(kFighter, 1);
    character->SetCharacterLevel(10);
    // Base scores for ability indexes 0 to 5, in that order.
    const int scores[6] = {16, 12, 14, 10, 13, 8};
    for (int i = 0; i < 6; ++i)
        character->SetAbilityStatBase(i, scores[i]);
    // The folder and the saved file are removed when main returns, early returns included.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Fighter, 10th Level.chr"));
    const bool saved = character->SaveToFile(FCString(path));
    character->Release();
    if (!saved) {
        std::fprintf(stderr, "The character could not be written.\n");
        return 1;
    }

    std::vector<double> loads;
    std::vector<double> windows;
    // Each run times a bare load first, released at once, then the window in its own scope, so the
    // window's destruction also falls inside the timed span.
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (DCharacter* loaded = DCharacter::CreateFromFile(FCString(path), false, nullptr))
            loaded->Release();
        loads.push_back(double(timer.nsecsElapsed()) / 1e6);

        timer.restart();
        {
            CharWindow window(nullptr, nullptr, false, {}, 1);
            window.load(path);
            window.setupForModeType(UIDocumentMode);
            window.Setup();
            window.show();
            // Events posted while showing are handled inside the timed span.
            QApplication::processEvents();
        }
        windows.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // The ratio is window over load; a load median of 0 prints 0 to avoid dividing by zero. For
    // example, load 2 ms and window 30 ms print 15.00.
    const double load = bench::Median(loads);
    const double window = bench::Median(windows);
    std::printf("load alone   %8.3f ms\nopen window  %8.3f ms\nratio        %8.2f\n", load, window,
                load > 0 ? window / load : 0.0);
    // Shut down in reverse order of start-up: the object manager, then the rules.
    DObjectManager::ShutDown();
    bench::StopInstalledRules();
    return 0;
}
