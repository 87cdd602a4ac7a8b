// The table editor on a copy of the bundled rules and documents.
#include "tests/common/TestRun.h"
#include "tests/editor-table/EncounterTableTest.h"
#include "tests/editor-table/TableTest.h"

#include "tests/common/TestWorld.h"
#include "core/documents/DTreasure.h"

#include <QApplication>
#include <QTest>

namespace {
// True when the command line names none of the test functions of any test, or one of this one's.
bool Names(const QObject& test, int argc, char* argv[])
{
    bool named = false;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-')
            continue;
        named = true;
        const QByteArray function = QByteArray(argv[i]).split(':').first() + "()";
        if (test.metaObject()->indexOfMethod(function.constData()) >= 0)
            return true;
    }
    return !named;
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    TestWorld world;
    QString why;
    const bool copied = world.CopyBundledDatabase(&why) && world.CopyStaged({"xml", "Art", "Core"}, &why) &&
                        world.MakeFolders({"User/Table", "User/Treasure", "User/Characters", "User/Monsters", "User/Races"});
    if (!copied) {
        qCritical("the installation could not be copied: %s", qPrintable(why));
        return 1;
    }
    // A hoard for the treasure rows.
    FCRef<DTreasure> hoard(new DTreasure);
    const bool saved = hoard->SaveToFile(FCString(world.AppPath() + QStringLiteral("/Core/Treasure/Dragon Hoard.trs")));
    if (!saved) {
        qCritical("the hoard could not be written");
        return 1;
    }
    if (!world.Open(&why)) {
        qCritical("%s", qPrintable(why));
        return 1;
    }
    int failures = 0;
    {
        TableTest test;
        EncounterTableTest encounter;
        for (QObject* object : {static_cast<QObject*>(&test), static_cast<QObject*>(&encounter)})
            if (Names(*object, argc, argv))
                failures += ExecTests(object, argc, argv);
    }
    world.Close();
    return failures == 0 ? 0 : 1;
}
