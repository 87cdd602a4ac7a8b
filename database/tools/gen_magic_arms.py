#!/usr/bin/env python3
"""The item kinds a user picks from when adding items, and which base items exist in each
special material, from weapons.csv, armor.csv and special_materials.csv.

    python3 database/tools/gen_magic_arms.py [--facts DIR]

Writes database/content/generated/magic_arms.sql:
- [types Item Generator]: the mundane kinds (item types 0 to 3 and 12 to 15), the kinds of
  special-material arms that are not magic (item type 4, IsMagic 0) and the magic kinds
  (item type 4, IsMagic 1) with their magic type and, for weapons, their range type.
- [info Exotic Objects]: one row per base weapon, armour or shield and special material it
  can be made of: metal items of the metals, wooden ones of darkwood, armour and shields of
  dragonhide, as far as the material's facts name the kind of item.
"""

import re
import sys

import facts
import gen_items

ITEM_WEAPON, ITEM_ARMOR, ITEM_SHIELD, ITEM_GOODS, ITEM_MAGIC = 0, 1, 2, 3, 4
ITEM_COINS, ITEM_GENERIC, ITEM_ART, ITEM_GEM = 12, 13, 14, 15
MAGIC = {'potion': 1, 'ring': 2, 'rod': 3, 'scroll': 4, 'staff': 5, 'wand': 6, 'wondrous': 7,
         'specific weapon': 9, 'specific armor': 10, 'specific shield': 11,
         'weapon': 12, 'armor': 13, 'shield': 14}
MELEE, RANGED = gen_items.RANGE_MELEE, gen_items.RANGE_RANGED

# Name, IsMagic, ItemType, MagicId, RangeId.
KINDS = [
    ('Weapons', False, ITEM_WEAPON, 0, 0),
    ('Armor', False, ITEM_ARMOR, 0, 0),
    ('Shields', False, ITEM_SHIELD, 0, 0),
    ('Goods', False, ITEM_GOODS, 0, 0),
    ('Coins', False, ITEM_COINS, 0, 0),
    ('Mundane Items', False, ITEM_GENERIC, 0, 0),
    ('Art Objects', False, ITEM_ART, 0, 0),
    ('Gems', False, ITEM_GEM, 0, 0),
    ('Special Material Weapon (Melee)', False, ITEM_MAGIC, MAGIC['weapon'], MELEE),
    ('Special Material Weapon (Ranged)', False, ITEM_MAGIC, MAGIC['weapon'], RANGED),
    ('Special Material Armor', False, ITEM_MAGIC, MAGIC['armor'], 0),
    ('Special Material Shield', False, ITEM_MAGIC, MAGIC['shield'], 0),
    ('Potion', True, ITEM_MAGIC, MAGIC['potion'], 0),
    ('Ring', True, ITEM_MAGIC, MAGIC['ring'], 0),
    ('Rod', True, ITEM_MAGIC, MAGIC['rod'], 0),
    ('Scroll', True, ITEM_MAGIC, MAGIC['scroll'], 0),
    ('Staff', True, ITEM_MAGIC, MAGIC['staff'], 0),
    ('Wand', True, ITEM_MAGIC, MAGIC['wand'], 0),
    ('Wondrous Item', True, ITEM_MAGIC, MAGIC['wondrous'], 0),
    ('Specific Weapon (Melee)', True, ITEM_MAGIC, MAGIC['specific weapon'], MELEE),
    ('Specific Weapon (Ranged)', True, ITEM_MAGIC, MAGIC['specific weapon'], RANGED),
    ('Specific Armor', True, ITEM_MAGIC, MAGIC['specific armor'], 0),
    ('Specific Shield', True, ITEM_MAGIC, MAGIC['specific shield'], 0),
    ('Magic Weapon (Melee)', True, ITEM_MAGIC, MAGIC['weapon'], MELEE),
    ('Magic Weapon (Ranged)', True, ITEM_MAGIC, MAGIC['weapon'], RANGED),
    ('Magic Armor', True, ITEM_MAGIC, MAGIC['armor'], 0),
    ('Magic Shield', True, ITEM_MAGIC, MAGIC['shield'], 0),
]

# What each material is: the metals, a wood and a hide.
NATURE = {'Adamantine': 'metal', 'Mithral': 'metal', 'Cold Iron': 'metal', 'Alchemical Silver': 'metal',
          'Darkwood': 'wood', 'Dragonhide': 'hide'}
# Weapons made of wood alone, and those of wood with a metal head or tip (either material).
WOODEN = re.compile(r'club|quarterstaff|nunchaku|bow\b|bow,|crossbow|shortbow|longbow')
WOOD_AND_METAL = re.compile(r'spear|javelin|lance|arrow|bolt')
# Weapons of neither (the body, leather and cord) and those not made at all.
NO_MATERIAL = {'unarmed strike', 'shield bash (light shield)', 'shield bash (heavy shield)', 'whip', 'net',
               'bolas', 'sling', 'sap'}


def weapon_natures(name):
    low = name.lower()
    if low in NO_MATERIAL:
        return set()
    if WOOD_AND_METAL.search(low):
        return {'wood', 'metal'}
    if WOODEN.search(low):
        return {'wood'}
    return {'metal'}


def material_kinds():
    """Material name -> the kinds of base item ('armor', 'shield', 'weapon', 'ammunition') its
    facts name."""
    kinds = {}
    for m in facts.read_csv('special_materials.csv'):
        if not m['applies_to'].strip():
            continue
        for kind, _ in gen_items.material_targets(m['applies_to']):
            kinds.setdefault(m['material'].strip(), set()).add(kind)
    return kinds


def object_rows():
    kinds = material_kinds()
    weapons = gen_items.weapon_rows()
    armor, shields = gen_items.armor_rows()
    nonmetal = {a['name'] for a in facts.read_csv('armor.csv') if a['material'].strip() == 'nonmetal'}
    rows = []
    for material, guid in gen_items.MATERIALS.items():
        if material not in kinds:
            sys.exit('special_materials.csv names no items for %s' % material)
        nature = NATURE[material]
        applies = kinds[material]
        for row in weapons:
            name, can_be_magic = row[2], row[28]
            ammunition = row[6] == gen_items.MASTERWORK_AMMUNITION
            if not can_be_magic or ('ammunition' if ammunition else 'weapon') not in applies:
                continue
            if nature in weapon_natures(name):
                rows.append([row[1], guid])
        if 'armor' in applies:
            for row in armor:
                fits = nature == 'hide' or (nature == 'metal' and row[2] not in nonmetal)
                if fits:
                    rows.append([row[1], guid])
        if 'shield' in applies:
            for row in shields:
                wooden = 'wood' in row[2].lower()
                fits = nature == 'hide' or (nature == 'wood' and wooden) or (nature == 'metal' and not wooden)
                if fits:
                    rows.append([row[1], guid])
    return rows


def main(argv=None):
    kinds = [[index, name, magic, item_type, magic_id, range_id]
             for index, (name, magic, item_type, magic_id, range_id) in enumerate(KINDS, 1)]
    objects = object_rows()
    body = '\n'.join([
        '-- Item kinds: %d; ItemType 4 opens the magic item dialog, IsMagic 0 there for arms of a special'
        ' material that are not magic.' % len(kinds),
        facts.insert('[types Item Generator]', ['Id', 'Name', 'IsMagic', 'ItemType', 'MagicId', 'RangeId'], kinds),
        '-- Base items by special material: %d.' % len(objects),
        facts.insert('[info Exotic Objects]', ['ItemGuid', 'ExoticGuid'], objects),
    ])
    print(facts.write_sql('magic_arms.sql', 'gen_magic_arms.py', body))
    print('kinds %d, material objects %d' % (len(kinds), len(objects)))


if __name__ == '__main__':
    main(sys.argv[1:])
