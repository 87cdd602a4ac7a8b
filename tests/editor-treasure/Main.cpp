// The treasure editor, the treasure generator and the die roller on one world.
#include "tests/common/TestRun.h"
#include "tests/editor-treasure/TreasureListTest.h"
#include "tests/editor-treasure/TreasureWindowTest.h"
#include "tests/editor-treasure/TreasureWorld.h"

#include <QApplication>
#include <QTest>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QString why;
    if (!tworld::Start(&why)) {
        qCritical("The test world did not start: %s", qPrintable(why));
        return 1;
    }
    int failures = 0;
    {
        TreasureListTest list;
        failures += ExecTests(&list, argc, argv);
    }
    {
        TreasureWindowTest window;
        failures += ExecTests(&window, argc, argv);
    }
    {
        TreasurePanelTest panels;
        failures += ExecTests(&panels, argc, argv);
    }
    tworld::Stop();
    return failures == 0 ? 0 : 1;
}
