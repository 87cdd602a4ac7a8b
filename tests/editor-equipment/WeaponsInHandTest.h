#pragma once

#include <QObject>

// Weapons in hand on the Equip page of the real character window, by clicks on the bundled
// rules: the exotic one-handed bastard sword and dwarven waraxe in one hand (a dwarf's waraxe
// as a martial weapon), a weapon in both hands and a shield, the weapon's own size in the
// export and every attack on the character sheet; and a Small character's goods bought on the
// Purchase page.
class WeaponsInHandTest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ScreenshotWriters", "pictures")

private slots:
    void oneHandOnAnExoticOneHandedWeapon_data();
    void oneHandOnAnExoticOneHandedWeapon();
    void familiarWeaponsAreMartialToEveryRaceOfTheFamily();
    void dwarfWieldsHisWaraxeBesideHisShield();
    void smallCharacterBuysSmallGoods_data();
    void smallCharacterBuysSmallGoods();

    // Only with VALTOR_SCREENSHOT_DIR set: the dwarf's Equip page and a halfling's goods.
    void pictures();
};
