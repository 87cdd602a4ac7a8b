// The equipment pages' tests on the bundled rules: Purchase, Funds and Equip, and the Monster
// Treasure dialog, a Small character's gear bought and wielded, and weapons in one or two hands.
#include "tests/common/TestRun.h"
#include "tests/editor-equipment/EquipmentTest.h"
#include "tests/editor-equipment/EquipmentWorld.h"
#include "tests/editor-equipment/GearOfHisSizeTest.h"
#include "tests/editor-equipment/WeaponsInHandTest.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    return RunOnWorld<EquipmentTest, GearOfHisSizeTest, WeaponsInHandTest>(argc, argv, eworld::Start, eworld::Stop);
}
