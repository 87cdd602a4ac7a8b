#!/usr/bin/env python3
"""Weapons a class grants proficiency with by name: [info Class Weapon Proficiency].

Facts: classes.csv (weapon_proficiencies; "simple" and "martial" are the class record's own
flags and are left out), weapons.csv (names). Class and weapon GUIDs are those of
gen_classes.py and gen_items.py.

    python3 database/tools/gen_class_weapons.py [--facts DIR]
"""

import sys

import facts
import gen_classes
import gen_items

# Every size may use the grant.
ANY_SIZE = -1


def weapon_guid(name):
    if name in gen_items.FIXED_WEAPONS:
        return facts.fixed(gen_items.FIXED_WEAPONS[name])
    return facts.guid('weapon', name)


def main(argv=None):
    weapons = {w['name'].strip().lower(): w['name'].strip() for w in facts.read_csv('weapons.csv', argv)}
    rows = []
    for cls in facts.read_csv('classes.csv', argv):
        for item in gen_classes.items(cls['weapon_proficiencies']):
            if item.lower() in ('simple', 'martial'):
                continue
            name = weapons.get(item.lower())
            if name is None and item.endswith(')') and ' (' in item:
                # "Crossbow (Light)" in the class list is "Crossbow, Light" among the weapons.
                base, _, kind = item[:-1].partition(' (')
                name = weapons.get(('%s, %s' % (base, kind)).lower())
            if name is None:
                sys.exit('%s: unknown weapon %r' % (cls['name'], item))
            rows.append([weapon_guid(name), gen_classes.class_guid(cls['name'].strip()), ANY_SIZE])
    body = '-- SizeId -1: a character of any size is proficient.\n'
    body += facts.insert('[info Class Weapon Proficiency]', ['WeaponId', 'ClassId', 'SizeId'], rows)
    path = facts.write_sql('class_weapons.sql', 'gen_class_weapons.py', body)
    print('%s: %d class weapon proficiencies' % (path, len(rows)))


if __name__ == '__main__':
    main(sys.argv[1:])
