// The character window's Features, Schools, God & Domains and Companions pages.
#include "tests/common/TestRun.h"
#include "tests/editor-features/BestiaryPagesTest.h"
#include "tests/editor-features/FeaturePagesTest.h"
#include "tests/editor-features/FeaturesWorld.h"
#include "tests/editor-features/MonkBonusFeatsTest.h"
#include "tests/editor-features/RangerEnemiesTest.h"
#include "tests/editor-features/TemplatesOnBestiaryTest.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The QApplication is made first because the tests build widgets, which need it to exist.
    QApplication application(argc, argv);
    // Hands the five test classes to RunOnWorld with fworld::Start and fworld::Stop, and returns
    // its result as the exit code.
    return RunOnWorld<FeaturePagesTest, RangerEnemiesTest, MonkBonusFeatsTest, BestiaryPagesTest, TemplatesOnBestiaryTest>(
        argc, argv, fworld::Start, fworld::Stop);
}
