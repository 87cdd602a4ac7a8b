#!/usr/bin/env python3
"""The choices the multi-choice picker offers that no other generator ships: energy types (feat
targets), the spell-level adjustment of every metamagic feat, the rogue's special abilities, the
loremaster's secrets and the weapons of the races' weapon familiarity.

Facts: feats.csv (spell_level_increase), races.csv (racial traits), weapons.csv (names); the
rogue's special abilities and the loremaster's secrets with their levels are those of the core
rules, which the facts name only as "Special ability" and "Secret".

    python3 database/tools/gen_picker_choices.py [--facts DIR]
"""

import sys

import facts
import gen_feats
import gen_items

ENERGY_TYPES = ['Acid', 'Cold', 'Electricity', 'Fire', 'Sonic']

# [info Features] groups the picker reads.
GROUP_ROGUE_SPECIAL = 13
GROUP_LOREMASTER_SECRET = 24
ROGUE_SPECIALS = ['Crippling Strike', 'Defensive Roll', 'Improved Evasion', 'Opportunist', 'Skill Mastery',
                  'Slippery Mind']
# Secret, the level plus Intelligence modifier it needs.
LOREMASTER_SECRETS = [('Instant Mastery', 1), ('Secret Health', 2), ('Secrets of Inner Strength', 3),
                      ('The Lore of True Stamina', 4), ('Secret Knowledge of Avoidance', 5), ('Weapon Trick', 6),
                      ('Dodge Trick', 7), ('Applicable Knowledge', 8), ('Newfound Arcana', 9),
                      ('More Newfound Arcana', 10)]
# The feature ids the secrets join on, clear of the ids other rows use.
FIRST_SECRET_ID = 24001
FIRST_ROGUE_ID = 13001

# Race family ([types Race Family]) of the races whose traits name weapon familiarity, and the
# weapons they are familiar with.
FAMILIARITY = {'Dwarf': (2, ['Waraxe, Dwarven', 'Urgrosh, Dwarven']),
               'Gnome': (4, ['Hammer, Gnome Hooked'])}


def weapon_guid(name):
    if name in gen_items.FIXED_WEAPONS:
        return facts.fixed(gen_items.FIXED_WEAPONS[name])
    return facts.guid('weapon', name)


def main(argv=None):
    feats = facts.read_csv('feats.csv', argv)
    races = facts.read_csv('races.csv', argv)
    weapons = {w['name'] for w in facts.read_csv('weapons.csv', argv)}
    guids = gen_feats.feat_guids(argv)

    energy = [[facts.guid('energy type', name), name] for name in ENERGY_TYPES]

    metamagic, seen = [], set()
    for feat in feats:
        raise_by = feat['spell_level_increase'].strip()
        name = feat['name'].strip()
        if not raise_by or name.lower() in seen or name.lower() not in guids:
            continue
        seen.add(name.lower())
        # Heighten Spell raises the spell itself by as many levels as the caster chooses: a
        # variable adjustment (-1), which the metamagic picker offers level by level.
        metamagic.append([guids[name.lower()], -1 if name.lower() == 'heighten spell' else int(raise_by)])

    features = [[FIRST_ROGUE_ID + i, facts.guid('rogue special', name), name, GROUP_ROGUE_SPECIAL, 0]
                for i, name in enumerate(ROGUE_SPECIALS)]
    secrets = []
    for i, (name, level) in enumerate(LOREMASTER_SECRETS):
        features.append([FIRST_SECRET_ID + i, facts.guid('loremaster secret', name), name, GROUP_LOREMASTER_SECRET, 0])
        secrets.append([level, 0, FIRST_SECRET_ID + i])

    familiar = []
    for race, (family, names) in FAMILIARITY.items():
        if not any(r['name'].strip() == race and 'Weapon Familiarity' in r['racial_traits'] for r in races):
            sys.exit('%s has no weapon familiarity in the facts' % race)
        for name in names:
            if name not in weapons:
                sys.exit('no weapon %s in the facts' % name)
            familiar.append(['{00000000-0000-0000-0000-000000000000}', family, weapon_guid(name)])

    body = facts.insert('[info Energy Types]', ['Guid', 'Name'], energy)
    body += facts.insert('[info Metamagic Spell Level]', ['Id', 'Modifier'], metamagic)
    body += facts.insert('[info Features]', ['Id', 'Guid', 'Name', 'Group', 'Type'], features)
    body += facts.insert('[info Loremaster Secrets]', ['Level', 'Data', 'FeatureId'], secrets)
    body += facts.insert('[info Racial Weapon Proficiency]', ['RaceGuid', 'RaceFamilyID', 'WeaponGuid'], familiar)
    path = facts.write_sql('picker_choices.sql', 'gen_picker_choices.py', body)
    print('%s: %d energy types, %d metamagic feats, %d rogue specials, %d secrets, %d familiar weapons'
          % (path, len(energy), len(metamagic), len(ROGUE_SPECIALS), len(secrets), len(familiar)))


if __name__ == '__main__':
    main(sys.argv[1:])
