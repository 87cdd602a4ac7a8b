// The spell pages of the character window on a copy of the bundled rules.
#include "tests/common/TestRun.h"
#include "tests/editor-spells/SpellPagesTest.h"
#include "tests/editor-spells/SpellWorld.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    return RunOnWorld<SpellPagesTest>(argc, argv, spellworld::Start, spellworld::Stop);
}
