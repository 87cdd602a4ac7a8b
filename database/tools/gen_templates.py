#!/usr/bin/env python3
"""Creature templates: [info Template], their effects in [info Template Effects], what a creature
needs to receive them in [info Template Requirements], and the special attacks and qualities the
effects name ([info Race Special Attack], [info Race Special Quality]).

Facts: templates.csv; creature types as classes from the class generator, feats from the feat
generator, sub-types from content/lookups.sql.

What the effect rows hold (the program's effect types):
  new creature type            5 (any old type --> the new type's racial class)
  added sub-types              16 (sub-type id)
  hit die                      11 (die)
  challenge rating             4, one row per step, each adding to the last from its hit dice on
  ability adjustments          14 (adjustment, ability)
  natural armour               7
  damage reduction             2 on a quality "Damage Reduction %d/<kind>" (amount), and 19
                               adding the next step's increase from its hit dice on
  special abilities            17 for a feat, 1 for a special attack, 2 for a special quality
Not held, as no effect type does: level adjustment, speeds, alignment (the template's result,
not a condition), excluded creature types (a creature-type requirement cannot be negated; an
excluded sub-type can).

    python3 database/tools/gen_templates.py [--facts DIR]
"""

import os
import re
import sqlite3
import sys

import facts
import gen_classes
import gen_feats
import gen_help_texts

# The abilities in the order of their ids.
ABILITIES = ['str', 'dex', 'con', 'int', 'wis', 'cha']

# Special abilities that are attacks; every other one that is no feat is a quality.
ATTACKS = {'smite evil', 'smite good', 'daylight', 'line of acid', 'line of electricity', 'line of fire',
           'cone of acid', 'cone of fire', 'cone of cold', 'manifestation', 'fear aura', 'paralyzing touch',
           'touch attack', 'blood drain', 'children of the night', 'create spawn', 'dominate', 'energy drain'}

# Special abilities that share a feat's name but are not that feat.
NOT_FEATS = {'fast healing'}

# Ids of the rows this generator adds to the racial special tables, clear of the constant rows.
FIRST_SPECIAL_ID = 1000

UNLIMITED = 9999

EFFECT_COLUMNS = ['Guid', 'Id', 'Type', 'HitDiceMin', 'HitDiceMax', 'DataGuid1', 'DataGuid2', 'Data1', 'Data2']
REQUIREMENT_COLUMNS = ['Guid', 'Id', 'Type', 'DataId', 'DataGuid', 'Data']


def items(cell):
    return [part.strip() for part in cell.split(';') if part.strip()]


def number(text):
    return int(text.strip().lstrip('+'))


def subtype_ids():
    db = sqlite3.connect(':memory:')
    for name in ('schema.sql', 'content/lookups.sql'):
        with open(os.path.join(facts.ROOT, 'database', name), encoding='utf-8') as f:
            db.executescript(f.read())
    return {name.lower(): value for value, name in db.execute('SELECT [Id], [Name] FROM [info Race Subtypes]')}


def steps(cell):
    """'+1 at 4+ HD; +2 at 8+ HD' -> [(1, 4), (2, 8)]; '+2' -> [(2, 0)]; '5/Magic (4+ HD)' parts alike."""
    out = []
    for part in items(cell):
        match = re.fullmatch(r'([+-]?\d+)(?: at (\d+)\+ HD)?', part)
        if not match:
            sys.exit('not a step: %r' % part)
        out.append((number(match.group(1)), int(match.group(2) or 0)))
    return out


def reductions(cell):
    """'5/Magic (4+ HD);10/Magic (12+ HD)' -> [(5, 'Magic', 4), (10, 'Magic', 12)]."""
    out = []
    for part in items(cell):
        match = re.fullmatch(r'(\d+)/(.+?)(?: \((\d+)\+ HD\))?', part)
        if not match:
            sys.exit('not a damage reduction: %r' % part)
        out.append((int(match.group(1)), match.group(2), int(match.group(3) or 0)))
    return out


def main(argv=None):
    templates = facts.read_csv('templates.csv', argv)
    feats = gen_feats.feat_guids(argv)
    subtypes = subtype_ids()

    attacks, qualities = {}, {}

    def special(table, name):
        if name not in table:
            table[name] = facts.guid('attack' if table is attacks else 'special quality', name)
        return table[name]

    def subtype(name):
        try:
            return subtypes[name.lower()]
        except KeyError:
            sys.exit('sub-type %r is not in content/lookups.sql' % name)

    template_rows, effect_rows, requirement_rows = [], [], []
    notes = []
    for template in templates:
        name = template['name'].strip()
        guid = facts.guid('template', name)
        template_rows.append([guid, name, gen_help_texts.template_text(template)])
        effects = []

        def effect(kind, data1=-1, data2=-1, guid1=facts.NULL_GUID, guid2=facts.NULL_GUID, low=0, high=UNLIMITED):
            effects.append([kind, low, high, guid1, guid2, data1, data2])

        if template['new_type'].strip():
            effect(5, guid2=gen_classes.class_guid(template['new_type'].strip()))
        for sub in items(template['added_subtypes']):
            effect(16, subtype(sub))
        if template['hit_die'].strip():
            effect(11, gen_classes.die(template['hit_die'])[1])
        previous = 0
        for value, hit_dice in steps(template['cr_adjustment']):
            effect(4, value - previous, low=hit_dice)
            previous = value
        for ability, column in enumerate(ABILITIES):
            if template[column + '_adj'].strip():
                effect(14, number(template[column + '_adj']), ability)
        if template['natural_armor'].strip():
            effect(7, number(template['natural_armor']))
        previous = 0
        for amount, kind, hit_dice in reductions(template['damage_reduction']):
            quality = special(qualities, 'Damage Reduction %d/' + kind)
            if previous == 0:
                effect(2, amount, 0, guid1=quality, low=hit_dice)
            else:
                effect(19, amount - previous, 0, guid1=quality, low=hit_dice)
            previous = amount
        for ability in items(template['special_abilities']):
            if ability.lower() in feats and ability.lower() not in NOT_FEATS:
                effect(17, guid1=feats[ability.lower()])
            elif ability.lower() in ATTACKS:
                effect(1, 0, 0, guid1=special(attacks, ability))
            else:
                effect(2, 0, 0, guid1=special(qualities, ability))
        for i, row in enumerate(effects):
            effect_rows.append([facts.guid('template effect', '%s:%d' % (name, i)), guid] + row)

        requirements = []
        for creature in items(template['applies_to_types']):
            requirements.append([1, 0, gen_classes.class_guid(creature), 0])
        for excluded in items(template['excluded_types']):
            if excluded.lower() in subtypes:
                requirements.append([4, subtype(excluded), facts.NULL_GUID, -1])
            else:
                notes.append('%s: excluded type %s not held' % (name, excluded))
        for i, row in enumerate(requirements):
            requirement_rows.append([facts.guid('template requirement', '%s:%d' % (name, i)), guid] + row)

    body = '-- The creature templates of the facts.\n'
    body += facts.insert('[info Template]', ['Guid', 'Name', 'HelpText'], template_rows)
    body += '\n-- What each template does, by the hit dice of the creature.\n'
    body += facts.insert('[info Template Effects]', EFFECT_COLUMNS, effect_rows)
    body += '\n-- The creature types a template applies to (any of) and the sub-types it excludes.\n'
    body += facts.insert('[info Template Requirements]', REQUIREMENT_COLUMNS, requirement_rows)
    body += '\n-- The special attacks and qualities the templates give.\n'
    body += facts.insert('[info Race Special Attack]', ['ID', 'Guid', 'Name', 'Type'],
                         [[FIRST_SPECIAL_ID + i, g, n, 0] for i, (n, g) in enumerate(sorted(attacks.items()))])
    body += '\n'
    body += facts.insert('[info Race Special Quality]', ['ID', 'Guid', 'Name'],
                         [[FIRST_SPECIAL_ID + i, g, n] for i, (n, g) in enumerate(sorted(qualities.items()))])
    path = facts.write_sql('templates.sql', 'gen_templates.py', body)
    for note in notes:
        print('note:', note, file=sys.stderr)
    print('%s: %d templates, %d effects, %d requirements, %d attacks, %d qualities'
          % (path, len(template_rows), len(effect_rows), len(requirement_rows), len(attacks), len(qualities)))


if __name__ == '__main__':
    main()
