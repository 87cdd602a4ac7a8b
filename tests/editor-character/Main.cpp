// The character editor tests: the window and its pages, then the roll dialog, on one world.
#include "tests/common/TestRun.h"
#include "tests/editor-character/CharPagesTest.h"
#include "tests/editor-character/CharWindowTest.h"
#include "tests/editor-character/CreationTest.h"
#include "tests/editor-character/EditorWorld.h"
#include "tests/editor-character/RollDialogTest.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // CreationTest last: it adds classes, races and monsters to the world.
    return RunOnWorld<CharWindowTest, CharPagesTest, RollDialogTest, CreationTest>(argc, argv, world::Start, world::Stop);
}
