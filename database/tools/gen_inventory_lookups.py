#!/usr/bin/env python3
"""The choices of the character window's Purchase and Equip pages.

[types Inventory Item] and [types Equip Item] list the item kinds a page shows, with the item
type the program knows them by; [types Inventory Magic Item] the kinds of magic item with the
magic type; [types Weapon Range Item] the weapon range filters (1 melee, 2 ranged, 0 all);
[types Weapon Use Item] the ways of holding a weapon, the Id being the use's offense flag.
[types Inventory Groups] gains the coins row of a monster's inventory (7).

No rules facts are needed: these are the program's own lists.

    python3 database/tools/gen_inventory_lookups.py
"""

import sys

import facts

INVENTORY_ITEMS = [(0, 'Weapons', 0), (1, 'Armor', 1), (2, 'Shields', 2), (3, 'Goods', 3),
                   (4, 'Magic Items', 4), (5, 'Art Objects', 14), (6, 'Gems', 15)]
# Scrolls and wands have no table of their own: their rows are the user's custom items.
MAGIC_ITEMS = [(0, 'Weapons', 12), (1, 'Armor', 13), (2, 'Shields', 14), (3, 'Potions', 1),
               (4, 'Rings', 2), (5, 'Rods', 3), (6, 'Scrolls', 4), (7, 'Staffs', 5), (8, 'Wands', 6),
               (9, 'Wondrous Items', 7)]
EQUIP_ITEMS = [(0, 'Weapons', 0), (1, 'Armor and Shields', 1), (2, 'Magic Items', 4),
               (3, 'Natural Attacks', 18)]
RANGE_ITEMS = [(0, 'All Weapons', 0), (1, 'Melee Weapons', 1), (2, 'Ranged Weapons', 2)]
USE_ITEMS = [(1, 'One Hand'), (2, 'Two Hands'), (4, 'Double Weapon')]


def main(argv=None):
    body = '-- The item kinds of the Purchase page.\n'
    body += facts.insert('[types Inventory Item]', ['Id', 'Name', 'ItemType'], INVENTORY_ITEMS)
    body += '\n-- The magic item kinds of the Purchase page.\n'
    body += facts.insert('[types Inventory Magic Item]', ['Id', 'Name', 'MagicType'], MAGIC_ITEMS)
    body += '\n-- The item kinds of the Equip page.\n'
    body += facts.insert('[types Equip Item]', ['Id', 'Name', 'ItemType'], EQUIP_ITEMS)
    body += '\n-- The weapon range filters of the Equip page.\n'
    body += facts.insert('[types Weapon Range Item]', ['Id', 'Name', 'RangeFlags'], RANGE_ITEMS)
    body += '\n-- How the next weapon is held; the Id is the offense flag of the use.\n'
    body += facts.insert('[types Weapon Use Item]', ['Id', 'Name'], USE_ITEMS)
    body += '\n-- A monster keeps its coins in its inventory.\n'
    body += facts.insert('[types Inventory Groups]', ['Id', 'Name'], [(7, 'Coins')])
    path = facts.write_sql('inventory_lookups.sql', 'gen_inventory_lookups.py', body)
    count = len(INVENTORY_ITEMS) + len(MAGIC_ITEMS) + len(EQUIP_ITEMS) + len(RANGE_ITEMS) + len(USE_ITEMS) + 1
    print('%s: %d rows' % (path, count))


if __name__ == '__main__':
    main(sys.argv[1:])
