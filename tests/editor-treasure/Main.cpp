// The treasure editor, the treasure generator and the die roller on one world.
#include "tests/common/TestRun.h"
#include "tests/editor-treasure/TreasureListTest.h"
#include "tests/editor-treasure/TreasureWindowTest.h"
#include "tests/editor-treasure/TreasureWorld.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    return RunOnWorld<TreasureListTest, TreasureWindowTest, TreasurePanelTest>(argc, argv, tworld::Start, tworld::Stop);
}
