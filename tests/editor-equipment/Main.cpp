// The equipment pages' tests on the bundled rules: Purchase, Funds and Equip, and the Monster
// Treasure dialog, a Small character's gear bought and wielded, and weapons in one or two hands.
#include "tests/common/TestRun.h"
#include "tests/editor-equipment/EquipmentTest.h"
#include "tests/editor-equipment/EquipmentWorld.h"
#include "tests/editor-equipment/GearOfHisSizeTest.h"
#include "tests/editor-equipment/WeaponsInHandTest.h"

#include <QApplication>
#include <QTest>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QString why;
    if (!eworld::Start(&why)) {
        qCritical("The test world did not start: %s", qPrintable(why));
        return 1;
    }
    int failures = 0;
    {
        EquipmentTest test;
        failures += ExecTests(&test, argc, argv);
    }
    {
        GearOfHisSizeTest test;
        failures += ExecTests(&test, argc, argv);
    }
    {
        WeaponsInHandTest test;
        failures += ExecTests(&test, argc, argv);
    }
    eworld::Stop();
    return failures == 0 ? 0 : 1;
}
