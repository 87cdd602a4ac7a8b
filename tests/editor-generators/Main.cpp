// The generator panel tests: the character and the monster generator on one world.
#include "tests/common/TestRun.h"
#include "tests/editor-generators/CharacterGeneratorTest.h"
#include "tests/editor-generators/GeneratorScreenshots.h"
#include "tests/editor-generators/GeneratorWorld.h"
#include "tests/editor-generators/MonsterGeneratorTest.h"
#include "tests/editor-generators/TableGeneratorTest.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    return RunOnWorld<CharacterGeneratorTest, MonsterGeneratorTest, TableGeneratorTest, GeneratorScreenshots>(
        argc, argv, gworld::Start, gworld::Stop);
}
