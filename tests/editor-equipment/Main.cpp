// The equipment pages' tests on the bundled rules: Purchase, Funds and Equip, and the Monster
// Treasure dialog, a Small character's gear bought and wielded, weapons in one or two hands, and
// the armour class of protective items and pre-built characters on the Stats page.
#include "tests/common/TestRun.h"
#include "tests/editor-equipment/ArmorClassPageTest.h"
#include "tests/editor-equipment/EquipmentTest.h"
#include "tests/editor-equipment/EquipmentWorld.h"
#include "tests/editor-equipment/GearOfHisSizeTest.h"
#include "tests/editor-equipment/WeaponsInHandTest.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    return RunOnWorld<EquipmentTest, GearOfHisSizeTest, WeaponsInHandTest, ArmorClassPageTest>(argc, argv, eworld::Start,
                                                                                               eworld::Stop);
}
