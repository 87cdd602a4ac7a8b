#!/usr/bin/env python3
"""The chance of a random magic item to be cursed: [Text RFB231 Item Randomly Cursed] (Id: the
item type of the item's record, Chance: percent).

The facts name no chance directly; they mark the cursed items among the magic items
(magic_items.csv, cursed column). The chance is their share among the magic items random
treasure is made from (artifacts, epic and psionic items and special abilities aside), the same
for every kind of item the treasure generator makes. A cursed item then gets one of the common
curses of cursed_items.csv, which sends one in ten to its specific cursed items.

    python3 database/tools/gen_cursed_chance.py [--facts DIR]
"""

import sys

import facts

# magic_items.csv kinds random treasure is made from.
TREASURE_KINDS = {'potion', 'ring', 'rod', 'staff', 'wand', 'scroll', 'wondrous', 'specific weapon',
                  'specific armor', 'specific shield'}
# Item types of the records the treasure generator makes: weapon, armour, shield, potion, ring,
# rod, scroll, staff, wand, wondrous item.
ITEM_TYPES = [0, 1, 2, 5, 6, 7, 8, 9, 10, 11]


def chance(argv=None):
    items = [r for r in facts.read_csv('magic_items.csv', argv) if r['kind'].strip() in TREASURE_KINDS]
    cursed = [r for r in items if r['cursed'].strip().lower() == 'yes']
    if not cursed:
        sys.exit('no cursed magic items in the facts')
    return round(100.0 * len(cursed) / len(items)), len(cursed), len(items)


def main(argv=None):
    percent, cursed, total = chance(argv)
    body = '-- %d of the %d magic items random treasure is made from are cursed: %d%% of every kind.\n' % (
        cursed, total, percent)
    body += facts.insert('[Text RFB231 Item Randomly Cursed]', ['Id', 'Chance'], [[t, percent] for t in ITEM_TYPES])
    path = facts.write_sql('cursed_chance.sql', 'gen_cursed_chance.py', body)
    print('%s: %d%% (%d of %d)' % (path, percent, cursed, total))


if __name__ == '__main__':
    main()
