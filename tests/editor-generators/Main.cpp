// The generator panel tests: the character and the monster generator on one world.
#include "tests/common/TestRun.h"
#include "tests/editor-generators/CharacterGeneratorTest.h"
#include "tests/editor-generators/GeneratorScreenshots.h"
#include "tests/editor-generators/GeneratorWorld.h"
#include "tests/editor-generators/MonsterGeneratorTest.h"
#include "tests/editor-generators/TableGeneratorTest.h"

#include <QApplication>
#include <QTest>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QString why;
    if (!gworld::Start(&why)) {
        qCritical("The test world did not start: %s", qPrintable(why));
        return 1;
    }
    int failures = 0;
    {
        CharacterGeneratorTest characters;
        failures += ExecTests(&characters, argc, argv);
    }
    {
        MonsterGeneratorTest monsters;
        failures += ExecTests(&monsters, argc, argv);
    }
    {
        TableGeneratorTest tables;
        failures += ExecTests(&tables, argc, argv);
    }
    {
        GeneratorScreenshots pictures;
        failures += ExecTests(&pictures, argc, argv);
    }
    gworld::Stop();
    return failures == 0 ? 0 : 1;
}
