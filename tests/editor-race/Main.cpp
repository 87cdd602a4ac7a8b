// The race editor tests: window, type dialog and pages on small rules databases.
#include "tests/common/TestRun.h"
#include "tests/editor-race/RaceEditorTest.h"
#include "tests/editor-race/RacePagesTest.h"

#include <QApplication>
#include <QTest>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    int failures = 0;
    {
        RaceEditorTest editor;
        failures += ExecTests(&editor, argc, argv);
    }
    {
        RacePagesTest pages;
        failures += ExecTests(&pages, argc, argv);
    }
    return failures;
}
