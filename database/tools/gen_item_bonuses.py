#!/usr/bin/env python3
"""What worn items, armour and weapon abilities and carried kits add, from item_effects.csv,
special_ability_effects.csv and goods_effects.csv:

- [info Equipment Bonuses]: the bonuses of a ring, rod, staff or wondrous item while it is worn
  (Id: the item's GUID);
- [info Armor Shield Special Bonuses]: the bonuses of an armour or shield ability (Id: its number
  in [Table 8-6 and 8-7 Special Abilities]);
- [info Weapon Bonuses Special]: the extra damage dice of a weapon ability (Id: its number in
  [Table 8-15 and 8-16 Special Abilities]; DieType: the die's sides);
- [info Skill Bonuses Goods]: a kit's or tool's skill modifier while carried (Bonus), when
  masterwork (BonusMasterwork) and when missing (Penalty).

A bonus row's ModifyType says what it changes: 0 a skill (SkillId), 1 armour class, 2 an ability
(AbilityType 0 Str to 5 Cha), 5 initiative, 6 the skills of an ability, 7 all skills, 8 attack,
12 land speed, 13-15 the Fortitude, Reflex and Will saves. BonusType is the kind of bonus of
[lookup Magic Bonus Type], which decides what stacks.

Effects with a condition, and effects no modify type holds (resistances, spell resistance, damage
reduction, save DCs ...), stay in the item's text; the generator lists them. Amulets of mighty
fists, bracers of archery and rings of wizardry are worked out by the rules engine itself. No
facts give a base weapon damage dice of its own, so [info Weapon Bonuses Damage] stays empty.

    python3 database/tools/gen_item_bonuses.py [--facts DIR] [--left]
"""

import re
import sys

import facts
import gen_feat_bonuses
import gen_magic_items

BONUS_TYPES = {'': 0, 'untyped': 0, 'armor': 1, 'dodge': 2, 'circumstance': 4, 'competence': 5, 'enhancement': 6,
               'deflection': 7, 'inherent': 8, 'insight': 9, 'luck': 10, 'morale': 11, 'resistance': 15,
               'shield': 17}
NATURAL_ARMOR = 12
SKILL, ARMOR_CLASS, ABILITY, INITIATIVE, SKILLS_OF_ABILITY, ALL_SKILLS, ATTACK, SPEED = 0, 1, 2, 5, 6, 7, 8, 12
SAVES = {'fortitude': [13], 'reflex': [14], 'will': [15], 'all': [13, 14, 15]}
ABILITIES = gen_feat_bonuses.ABILITIES
# Armour-class kinds of item_effects.csv's target column that name a bonus type of their own.
AC_TARGETS = {'natural': NATURAL_ARMOR, 'armor': BONUS_TYPES['armor'], 'shield': BONUS_TYPES['shield']}
# Effects the rules engine works out from the item itself.
ENGINE_ITEMS = re.compile(r'^(Amulet of Mighty Fists|Bracers of Archery|Ring of Wizardry)')
# The kind of Perform a masterwork instrument helps.
INSTRUMENTS = {'Bells': 'Percussion Instruments', 'Chime': 'Percussion Instruments', 'Drum': 'Percussion Instruments',
               'Gong': 'Percussion Instruments', 'Fiddle': 'String Instruments', 'Harp': 'String Instruments',
               'Lute': 'String Instruments', 'Mandolin': 'String Instruments', 'Flute': 'Wind Instruments',
               'Pan Pipes': 'Wind Instruments', 'Recorder': 'Wind Instruments', 'Shawm': 'Wind Instruments',
               'Trumpet': 'Wind Instruments'}
MASTERWORK = ' (Masterwork)'
# Conditions that say how long a kit lasts, not when it helps.
USES = re.compile(r'^\d+ uses$')
# Conditions that name the feat an item works as: the bonus always applies.
AS_FEAT = {'Alertness'}

EQUIPMENT_COLUMNS = ['Id', 'BonusType', 'Bonus', 'ModifyType', 'AbilityType', 'SkillId']
SPECIAL_COLUMNS = ['Id', 'BonusType', 'Bonus', 'ModifyType', 'SkillId', 'AbilityType']


def bonus_type(name):
    key = name.strip().lower()
    if key not in BONUS_TYPES:
        sys.exit('no bonus type %s' % name)
    return BONUS_TYPES[key]


def item_guids(argv=None):
    """Name of every ring, rod, staff and wondrous item to its GUID, as gen_magic_items.py ships it."""
    items = facts.read_csv('magic_items.csv', argv)
    guids = {}
    for key, table, constants in (('ring', 'ring', gen_magic_items.RINGS), ('rod', 'rod', {}),
                                  ('staff', 'staff', {}), ('wondrous', 'wondrous', gen_magic_items.WONDROUS)):
        for row in gen_magic_items.pick(items, gen_magic_items.KINDS[key]):
            name = row['name'].strip()
            guids[name] = gen_magic_items.guid_of(table, name, constants)
    return guids


def bonus_rows(modifies, target, kind, skills):
    """(ModifyType, BonusType, AbilityType, SkillId) of each row an effect becomes, or None when no
    modify type holds it."""
    target_key = target.strip().lower()
    if modifies == 'ac':
        if target_key in AC_TARGETS:
            return [(ARMOR_CLASS, AC_TARGETS[target_key], -1, None)]
        return [(ARMOR_CLASS, kind, -1, None)] if not target_key else None
    if modifies == 'save' and target_key in SAVES:
        return [(save, kind, -1, None) for save in SAVES[target_key]]
    if modifies == 'ability' and target_key in ABILITIES:
        return [(ABILITY, kind, ABILITIES[target_key], None)]
    if modifies == 'skill':
        if target_key == 'all':
            return [(ALL_SKILLS, kind, -1, None)]
        based = re.fullmatch(r'(str|dex|con|int|wis|cha)-based', target_key)
        if based:
            return [(SKILLS_OF_ABILITY, kind, ABILITIES[based.group(1)], None)]
        return [(SKILL, kind, -1, skill) for skill in gen_feat_bonuses.skill_targets(target, skills)]
    if modifies == 'initiative':
        return [(INITIATIVE, kind, -1, None)]
    if modifies == 'attack' and target_key == 'all':
        return [(ATTACK, kind, -1, None)]
    if modifies == 'speed' and target_key == 'land':
        return [(SPEED, kind, -1, None)]
    return None


def equipment_rows(effects, guids, skills, left):
    rows = []
    for e in effects:
        name = e['item'].strip()
        what = '%s %s %s' % (e['modifies'], e['target'], e['value'])
        if name not in guids:
            sys.exit('item_effects.csv names %s, which is no ring, rod, staff or wondrous item' % name)
        if ENGINE_ITEMS.match(name):
            continue
        if e['condition'].strip() and e['condition'].strip() not in AS_FEAT:
            left.append((name, '%s (%s)' % (what, e['condition'].strip())))
            continue
        try:
            value = int(e['value'])
        except ValueError:
            left.append((name, what))
            continue
        made = bonus_rows(e['modifies'].strip(), e['target'], bonus_type(e['bonus_type']), skills)
        if made is None:
            left.append((name, what))
            continue
        for modify, kind, ability, skill in made:
            rows.append([guids[name], kind, value, modify, ability, skill or facts.NULL_GUID])
    return rows


def die(text):
    m = re.fullmatch(r'(\d+)d(\d+)', text.strip())
    return (int(m.group(1)), int(m.group(2))) if m else None


def special_rows(effects, skills, left, argv=None):
    """The armour and shield ability rows and the weapon ability damage dice."""
    items = facts.read_csv('magic_items.csv', argv)
    armor_ids = {r[1]: r[0] for r in gen_magic_items.ability_rows(
        gen_magic_items.pick(items, gen_magic_items.KINDS['armor ability']), False)}
    weapon_ids = {r[1]: r[0] for r in gen_magic_items.ability_rows(
        gen_magic_items.pick(items, gen_magic_items.KINDS['weapon ability']), True)}
    armor, weapon = [], []
    for e in effects:
        name, applies = e['ability'].strip(), e['applies_to'].strip()
        what = '%s %s %s %s' % (e['modifies'], e['target'], e['value'], e['damage_type'])
        if e['condition'].strip():
            left.append((name, '%s (%s)' % (what.strip(), e['condition'].strip())))
            continue
        if applies == 'weapon':
            dice = die(e['value'])
            if e['modifies'] == 'damage' and dice is not None and name in weapon_ids:
                weapon.append([weapon_ids[name], dice[1], dice[0]])
            else:
                left.append((name, what.strip()))
            continue
        try:
            value = int(e['value'])
        except ValueError:
            value = None
        made = bonus_rows(e['modifies'].strip(), e['target'], bonus_type(e['bonus_type']), skills) \
            if value is not None and name in armor_ids else None
        if made is None:
            left.append((name, what.strip()))
            continue
        for modify, kind, ability, skill in made:
            armor.append([armor_ids[name], kind, value, modify, skill or facts.NULL_GUID, ability])
    return armor, weapon


def goods_rows(effects, skills, left, argv=None):
    """[GoodsId, TargetSkill, TargetSubSkill, Penalty, Bonus, BonusMasterwork] of each kit and
    tool: a masterwork effect goes to the goods it names, or to every goods of that kind."""
    goods = {g['name'].strip() for g in facts.read_csv('goods.csv', argv)}
    by_key = {}

    def entry(item, skill_name):
        for skill, sub in skill_pairs(skill_name):
            key = (item, skill, sub)
            by_key.setdefault(key, [facts.guid('goods', item), skill, sub, 0, 0, 0])
            yield by_key[key]

    def skill_pairs(name):
        name = name.strip()
        base, sub = (name[:-1].split(' (', 1) if name.endswith(')') and ' (' in name else (name, None))
        guid, subs = skills[base.lower()]
        return [(guid, subs[sub.lower()] if sub else facts.NULL_GUID)]

    for e in effects:
        item, skill, value = e['item'].strip(), e['skill'].strip(), int(e['value'])
        condition = e['condition'].strip()
        if condition and not USES.match(condition) and not condition.startswith('without'):
            left.append((item, '%s %+d (%s)' % (skill, value, condition)))
            continue
        if item.endswith(MASTERWORK):
            kind = item[:-len(MASTERWORK)]
            if kind in goods:
                targets = [(kind, skill)]
            elif kind == "Artisan's Tools" and skill == 'Craft':
                targets = [(g, 'Craft (%s)' % g[len(kind) + 2:-1]) for g in sorted(goods) if g.startswith(kind + ' (')]
            elif kind == 'Musical Instrument' and skill == 'Perform':
                targets = [(g, 'Perform (%s)' % INSTRUMENTS[g[len(kind) + 2:-1]])
                           for g in sorted(goods) if g.startswith(kind + ' (')]
            else:
                left.append((item, '%s %+d: no goods of that kind' % (skill, value)))
                continue
            for goods_name, skill_name in targets:
                for row in entry(goods_name, skill_name):
                    row[5] = value
            continue
        if item not in goods:
            sys.exit('goods_effects.csv names %s, which is no goods' % item)
        for row in entry(item, skill):
            if condition.startswith('without'):
                row[3] = value
            else:
                row[4] = row[5] = value
    return list(by_key.values())


def main(argv=None):
    skills = gen_feat_bonuses.skill_guids()
    left = []
    equipment = equipment_rows(facts.read_csv('item_effects.csv', argv), item_guids(argv), skills, left)
    armor, weapon = special_rows(facts.read_csv('special_ability_effects.csv', argv), skills, left, argv)
    goods = goods_rows(facts.read_csv('goods_effects.csv', argv), skills, left, argv)
    parts = [
        '-- Bonuses of worn rings, rods, staffs and wondrous items: ModifyType 0 skill, 1 armour class,'
        ' 2 ability, 5 initiative, 6 skills of an ability, 7 all skills, 8 attack, 12 speed, 13-15 saves.',
        facts.insert('[info Equipment Bonuses]', EQUIPMENT_COLUMNS, equipment),
        '-- Bonuses of armour and shield abilities, by ability number.',
        facts.insert('[info Armor Shield Special Bonuses]', SPECIAL_COLUMNS, armor),
        '-- Extra damage dice of weapon abilities: Bonus dice of DieType sides.',
        facts.insert('[info Weapon Bonuses Special]', ['Id', 'DieType', 'Bonus'], weapon),
        '-- Skill modifiers of kits and tools carried: Bonus, BonusMasterwork when masterwork, Penalty without.',
        facts.insert('[info Skill Bonuses Goods]', ['GoodsId', 'TargetSkill', 'TargetSubSkill', 'Penalty', 'Bonus',
                                                    'BonusMasterwork'], goods),
    ]
    path = facts.write_sql('item_bonuses.sql', 'gen_item_bonuses.py', '\n'.join(parts))
    print('%s: equipment %d, armour abilities %d, weapon abilities %d, goods %d' % (
        path, len(equipment), len(armor), len(weapon), len(goods)))
    if '--left' in (argv or sys.argv):
        for name, why in left:
            print('left to the text: %s: %s' % (name, why))


if __name__ == '__main__':
    main()
