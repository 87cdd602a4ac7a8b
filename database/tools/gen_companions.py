#!/usr/bin/env python3
"""Which bundled monsters may be familiars, special mounts and animal companions.

Writes database/races/companions.json: for a monster race's document name, the kinds of
animal ([types Companion]: 0 familiar, 1 special mount, 3 animal companion) it may be, for the
stronger animal companions the master level the kind asks for, and for a familiar what it
grants its master. The build's make-monsters tool puts them into the races and monsters of the
bestiary. The facts have no
companion lists: these follow the core rules' lists by the monsters' names.

Also writes database/content/generated/companions.sql from companion_advancement.csv: the
advancement rows ([info Companion]) of animal companions and special mounts, and the features
each kind gains by master level ([info Companion Features]), with feature rows of their own
for those no class has.

    python3 database/tools/gen_companions.py [--facts DIR]
"""

import json
import os
import sqlite3
import sys

import facts
import gen_monsters

OUTPUT = os.path.join(facts.ROOT, 'database', 'races', 'companions.json')
SQL_NAME = 'companions.sql'
# The advancement of each kind by master level; familiars' rows ship in content/tables.sql.
SMALL_WORDS = {'of', 'on', 'with', 'its'}
KINDS = {"Animal companion": 3, "Paladin's mount": 1, 'Familiar': 0}

FAMILIAR, MOUNT, COMPANION = 0, 1, 3

FAMILIARS = ['Bat', 'Cat', 'Hawk', 'Lizard', 'Owl', 'Rat', 'Raven', 'Snake, Tiny Viper', 'Toad', 'Weasel']
# What each familiar grants its master ([types Familiar Bonus]: 6 Fortitude, 7 Reflex, 9 hit
# points, 10 a skill, 11 a feature). The facts have no such list: this is the core rules'
# familiar table. A benefit that holds only at times is a feature the master's page lists,
# kept out of his totals.
BONUS_FORTITUDE, BONUS_REFLEX, BONUS_HIT_POINTS, BONUS_SKILL, BONUS_FEATURE = 6, 7, 9, 10, 11
SPOT_BRIGHT_LIGHT = 'Spot +3 in Bright Light'
SPOT_SHADOWS = 'Spot +3 in Shadows'
FAMILIAR_BENEFITS = {
    'Bat': [(BONUS_SKILL, 3, 'Listen')],
    'Cat': [(BONUS_SKILL, 3, 'Move Silently')],
    'Hawk': [(BONUS_FEATURE, 0, SPOT_BRIGHT_LIGHT)],
    'Lizard': [(BONUS_SKILL, 3, 'Climb')],
    'Owl': [(BONUS_FEATURE, 0, SPOT_SHADOWS)],
    'Rat': [(BONUS_FORTITUDE, 2, None)],
    'Raven': [(BONUS_SKILL, 3, 'Appraise')],
    'Snake, Tiny Viper': [(BONUS_SKILL, 3, 'Bluff')],
    'Toad': [(BONUS_HIT_POINTS, 3, None)],
    'Weasel': [(BONUS_REFLEX, 2, None)],
}
# Every familiar's Alertness is its master's while it is within his reach: his feature, under the
# GUID the familiar's row had.
ALERTNESS = 'Alertness'
# An animal companion's tricks beyond those its Intelligence allows, one more at every band.
BONUS_TRICK = 'Bonus Trick'
ALERTNESS_SHOWN = 'Alertness (Familiar Within Reach)'
MOUNTS = ['Warhorse, Heavy', 'Warhorse, Light', 'Pony, War']
# Animal companions by the master level they ask for (1: none).
COMPANIONS = {
    1: ['Badger', 'Camel', 'Dire Rat', 'Dog', 'Dog, Riding', 'Eagle', 'Hawk', 'Horse, Light', 'Horse, Heavy', 'Owl',
        'Pony', 'Snake, Small Viper', 'Snake, Medium Viper', 'Wolf'],
    4: ['Ape', 'Bear, Black', 'Boar', 'Cheetah', 'Crocodile', 'Dire Badger', 'Dire Bat', 'Dire Weasel', 'Leopard',
        'Lizard, Monitor', 'Constrictor Snake', 'Snake, Large Viper', 'Wolverine'],
    7: ['Bear, Brown', 'Dire Wolverine', 'Deinonychus', 'Dire Ape', 'Dire Boar', 'Dire Wolf', 'Lion', 'Rhinoceros',
        'Snake, Huge Viper', 'Tiger'],
    10: ['Bear, Polar', 'Dire Lion', 'Megaraptor', 'Constrictor Snake, Giant'],
    13: ['Dire Bear', 'Elephant', 'Octopus, Giant'],
    16: ['Dire Shark', 'Dire Tiger', 'Squid, Giant'],
}


def main(argv=None):
    names = {row['name'] for row in facts.read_csv('monsters.csv', argv)}
    creatures = {}

    def add(name, kind, level=1):
        if name not in names:
            sys.exit('gen_companions: %r is not a monster of the facts' % name)
        entry = creatures.setdefault(gen_monsters.document_name(name), {'companions': [], 'companionLevels': []})
        if kind not in entry['companions']:
            entry['companions'].append(kind)
        if level > 1:
            entry['companionLevels'].append([kind, level])

    skills = skill_guids()
    for name in FAMILIARS:
        add(name, FAMILIAR)
        bonuses = []
        for kind, value, target in FAMILIAR_BENEFITS[name] + [(BONUS_FEATURE, 0, ALERTNESS)]:
            bonus = {'kind': kind, 'bonus': value}
            if kind == BONUS_SKILL:
                bonus['target'] = skills[target]
            elif kind == BONUS_FEATURE:
                bonus['target'] = facts.guid('companion feature', target)
            bonuses.append(bonus)
        creatures[gen_monsters.document_name(name)]['familiarBonuses'] = bonuses
    for name in MOUNTS:
        add(name, MOUNT)
    for level, group in sorted(COMPANIONS.items()):
        for name in group:
            add(name, COMPANION, level)
    for entry in creatures.values():
        if not entry['companionLevels']:
            del entry['companionLevels']
    write_advancement(argv)
    with open(facts.output(OUTPUT, argv), 'w', encoding='utf-8') as f:
        f.write('{"_comment": "Generated by database/tools/gen_companions.py; edit the generator, not this file.",\n'
                ' "creatures": {\n')
        f.write(',\n'.join('  %s: %s' % (json.dumps(k), json.dumps(v, sort_keys=True))
                           for k, v in sorted(creatures.items())))
        f.write('\n }\n}\n')
    print('%s: %d creatures' % (OUTPUT, len(creatures)))


def skill_guids():
    """The bundled skills' GUIDs by name."""
    db = sqlite3.connect(':memory:')
    for name in ('schema.sql', 'content/records.sql'):
        with open(os.path.join(facts.ROOT, 'database', name), encoding='utf-8') as f:
            db.executescript(f.read())
    return {name: guid for guid, name in db.execute('SELECT [Guid], [NAME] FROM [info Skill]')}


def number(text):
    return int(text.strip() or 0)


def write_advancement(argv=None):
    db = sqlite3.connect(':memory:')
    for name in ('schema.sql', 'content/generated/class_features.sql'):
        with open(os.path.join(facts.ROOT, 'database', name), encoding='utf-8') as f:
            db.executescript(f.read())
    shipped = {}
    for guid, name in db.execute('SELECT [Guid], [Name] FROM [info Features] ORDER BY [Id]'):
        shipped.setdefault(name.lower(), guid)
    advancement, features, own = [], [], {}
    for row in facts.read_csv('companion_advancement.csv', argv):
        kind = KINDS[row['companion']]
        low = int(row['master_level_min'])
        if kind != KINDS['Familiar']:
            advancement.append([kind, low, int(row['master_level_max']), number(row['bonus_hd']),
                                number(row['natural_armor_adj']), number(row['str_adj']), number(row['dex_adj']),
                                number(row['int']), 1])
        if number(row['bonus_tricks']) > 0:
            # One trick more at every band: the stat block adds the rows up ("Bonus Trick (4)").
            guid = own.setdefault(BONUS_TRICK.lower(), [facts.guid('companion feature', BONUS_TRICK), BONUS_TRICK])[0]
            features.append([kind, low, guid, 1])
        for special in [p.strip() for p in row['special'].split(';') if p.strip()]:
            name = ' '.join(w if w in SMALL_WORDS else w[:1].upper() + w[1:] for w in special.split())
            if kind == KINDS['Familiar'] and name == ALERTNESS:
                # The master's, given by the familiar's race.
                continue
            guid = shipped.get(name.lower())
            if guid is None:
                guid = own.setdefault(name.lower(), [facts.guid('companion feature', name), name])[0]
            features.append([kind, low, guid, 0])
    # The master's features from a familiar.
    own[ALERTNESS.lower()] = [facts.guid('companion feature', ALERTNESS), ALERTNESS_SHOWN]
    for name in (SPOT_BRIGHT_LIGHT, SPOT_SHADOWS):
        own[name.lower()] = [facts.guid('companion feature', name), name]
    body = '-- How animal companions and special mounts advance with their master\'s level.\n'
    body += facts.insert('[info Companion]', ['Type', 'MasterLevelMin', 'MasterLevelMax', 'BonusHD', 'NaturalArmor',
                                              'StrAdj', 'DexAdj', 'Int', 'NaturalArmorAdj'], advancement)
    body += '\n-- The features of companions, mounts and familiars no class names.\n'
    body += facts.insert('[info Features]', ['Id', 'Guid', 'Name', 'Group', 'Type'],
                         [[0, guid, name, 0, 0] for guid, name in sorted(own.values(), key=lambda v: v[1])])
    body += '\n-- What each kind gains from its master\'s level on.\n'
    body += facts.insert('[info Companion Features]', ['Type', 'Level', 'FeatureId', 'Data'], features)
    path = facts.write_sql(SQL_NAME, 'gen_companions.py', body)
    print('%s: %d advancement rows, %d features (%d of our own)' % (path, len(advancement), len(features), len(own)))


if __name__ == '__main__':
    main()
