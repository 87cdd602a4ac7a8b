// The race pages that complete a race: habitat, ages and sizes, deities, proficiencies,
// companion rules, texts and portrait.
#include "tests/common/TestRun.h"
#include "tests/editor-race-complete/RaceCompletionTest.h"

#include <QApplication>
#include <QTest>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    RaceCompletionTest test;
    return ExecTests(&test, argc, argv);
}
