// The character editor tests: the window and its pages, then the roll dialog, on one world.
#include "tests/common/TestRun.h"
#include "tests/editor-character/CharPagesTest.h"
#include "tests/editor-character/CharWindowTest.h"
#include "tests/editor-character/CreationTest.h"
#include "tests/editor-character/EditorWorld.h"
#include "tests/editor-character/RollDialogTest.h"

#include <QApplication>
#include <QTest>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QString why;
    if (!world::Start(&why)) {
        qCritical("The test world did not start: %s", qPrintable(why));
        return 1;
    }
    int failures = 0;
    {
        CharWindowTest window;
        failures += ExecTests(&window, argc, argv);
    }
    {
        CharPagesTest pages;
        failures += ExecTests(&pages, argc, argv);
    }
    {
        RollDialogTest roll;
        failures += ExecTests(&roll, argc, argv);
    }
    // Last: it adds classes, races and monsters to the world.
    {
        CreationTest creation;
        failures += ExecTests(&creation, argc, argv);
    }
    world::Stop();
    return failures == 0 ? 0 : 1;
}
