#!/usr/bin/env python3
"""Creature templates: [info Template], their effects in [info Template Effects], what a creature
needs to receive them in [info Template Requirements], and the special attacks and qualities the
effects name ([info Race Special Attack], [info Race Special Quality]).

Facts: templates.csv, and template_effects.csv for what a template's row leaves blank (the half
dragons' abilities, natural armour, type, hit-die step and challenge rating; racial skill bonuses
of any template); creature types as classes from the class generator, feats from the feat
generator, sub-types from content/lookups.sql.

What the effect rows hold (the program's effect types):
  new creature type            5 (any old type --> the new type's racial class)
  added sub-types              16 (sub-type id)
  hit die                      11 (die), or 10 for steps up (steps, largest die)
  racial skill bonuses         13 (skill, sub-skill, bonus)
  challenge rating             4, one row per step, each adding to the last from its hit dice on
  ability adjustments          14 (adjustment, ability)
  natural armour               7
  damage reduction             2 on a quality "Damage Reduction %d/<kind>" (amount), and 19
                               adding the next step's increase from its hit dice on
  special abilities            17 for a feat, 1 for a special attack, 2 for a special quality
  breath weapon                1 on the template's line or cone (dice, ability of the save DC)
  special qualities            2 (darkvision with its range)
  natural attacks              8, one row per size (attacks x 10000 + dice x 100 + die, size)
  speeds                       20 (feet or -percent of the land speed, kind + 10 x manoeuvrability
                               + 100 x the smallest size)
  alignment                    21, one row per alignment the creature may have (alignment id)
  energy resistance            2 on "Resistance to <energy> %d" (amount), from its hit dice on
  fast healing                 2 on "Fast healing %d" (amount)
  spell resistance             2 on "Spell resistance %d", one row per hit die up to the largest
  undead                       15 on Constitution: the new type has no Constitution score
What a creature needs (requirements): one of the creature types the template applies to (every
variant of a type: "Animal" takes "Animal (Will)" too), the sub-types it excludes, and a least
score where the template asks for one.
Not held, as no effect type does: level adjustment, a minimum challenge rating, excluded creature
types (a creature-type requirement cannot be negated; an excluded sub-type can).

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

# Natural weapons' damage one size step apart (the rules' table of damage by size); the facts give
# a template's natural attacks at Medium.
DAMAGE_STEPS = [(1, 1), (1, 2), (1, 3), (1, 4), (1, 6), (1, 8), (2, 6), (3, 6), (4, 6), (6, 6), (8, 6), (12, 6)]
SIZES = ['fine', 'diminutive', 'tiny', 'small', 'medium', 'large', 'huge', 'gargantuan', 'colossal']

# A breath weapon: the template's line or cone, its dice and the ability of its save DC.
BREATH = re.compile(r'(line|cone) of (\w+)', re.I)
DC_ABILITY = re.compile(r'DC 10 \+ 1/2 HD \+ (\w+)')

# Movement: [info Speed] and [types Speed] ids.
SPEED_KINDS = {'burrow': 2, 'climb': 3, 'fly': 4, 'swim': 5}
MANEUVERS = {'': 1, 'perfect': 2, 'good': 3, 'average': 4, 'poor': 5, 'clumsy': 6}
# A half-dragon of Large size or larger has wings and flies at twice its land speed (average); a
# smaller one has none. The facts leave the wings to the template's description.
HALF_DRAGON_WINGS = {'target': 'fly', 'value': '2 x land', 'condition': 'average', 'size': 'large'}
# What every creature of the dragon type has (the dragon-type blocks of monsters.csv list them);
# a template that makes a creature a dragon gives them. Rows of the bestiary's qualities.
DRAGON_TYPE_QUALITIES = ['Immunity to sleep and paralysis', 'Low-light vision']


# What the facts leave blank of a template's "applies to": the rules' creature types of the lich and
# the vampire, and the least Intelligence of the half-celestial and half-fiend.
APPLIES_TO = {'Lich': ['Humanoid'], 'Vampire': ['Humanoid', 'Monstrous Humanoid']}
LEAST_SCORES = {'Half-Celestial': {'int': 4}, 'Half-Fiend': {'int': 4}}
ABILITY_TITLES = {'str': 'Strength', 'dex': 'Dexterity', 'con': 'Constitution', 'int': 'Intelligence',
                  'wis': 'Wisdom', 'cha': 'Charisma'}

# A creature of the undead type has no Constitution score.
NO_SCORE_OF_TYPE = {'Undead': ['con']}

# Alignment ids of [info Alignment] by their short names.
ALIGNMENTS = {'LG': 9, 'NG': 12, 'CG': 10, 'LN': 5, 'N': 4, 'CN': 6, 'LE': 17, 'NE': 20, 'CE': 18}

# The effect type of the alignments a creature of the template may have.
ALIGNMENT_EFFECT = 21


def creature_type_classes(argv=None):
    """{creature type (lower): the names of its racial classes}: "Animal" and "Animal (Will)"."""
    out = {}
    for row in facts.read_csv('creature_types.csv', argv):
        name = row['creature_type'].strip()
        base = re.sub(r'\s*\(.*\)$', '', name)
        out.setdefault(base.lower(), []).append(name)
    return out


def shipped_database(content):
    """The schema and one of the content files in a database in memory."""
    db = sqlite3.connect(':memory:')
    for name in ('schema.sql', content):
        with open(os.path.join(facts.ROOT, 'database', name), encoding='utf-8') as f:
            db.executescript(f.read())
    return db


def shipped_qualities():
    """{name (lower): GUID} of the bestiary's special qualities (content/generated/monsters.sql)."""
    db = shipped_database('content/generated/monsters.sql')
    return {name.lower(): guid for guid, name in db.execute('SELECT [Guid], [Name] FROM [info Race Special Quality]')}


def hit_dice_range(condition):
    """'1-7 HD' -> (1, 7); '8+ HD' -> (8, UNLIMITED); '' -> (0, UNLIMITED)."""
    text = condition.strip()
    match = re.fullmatch(r'(\d+)-(\d+) HD', text)
    if match:
        return int(match.group(1)), int(match.group(2))
    match = re.fullmatch(r'(\d+)\+ HD', text)
    if match:
        return int(match.group(1)), UNLIMITED
    if text:
        sys.exit('not a hit-dice range: %r' % condition)
    return 0, UNLIMITED


def monster_quality(name):
    """The GUID of a quality of the bestiary (gen_monsters.py makes the row)."""
    return facts.guid('monster special quality', name)


def speed_data(effect, size='fine'):
    """(data 1, data 2) of a speed effect: '2 x land' -> -200, 'land' -> -100, '30' -> 30."""
    value = effect['value'].strip().lower()
    match = re.fullmatch(r'(?:(\d+) x )?land', value)
    feet = -100 * int(match.group(1) or 1) if match else int(value)
    kind = SPEED_KINDS[effect['target'].strip().lower()]
    return feet, kind + 10 * MANEUVERS[effect['condition'].strip().lower()] + 100 * SIZES.index(size)


EFFECT_COLUMNS = ['Guid', 'Id', 'Type', 'HitDiceMin', 'HitDiceMax', 'DataGuid1', 'DataGuid2', 'Data1', 'Data2']
REQUIREMENT_COLUMNS = ['Guid', 'Id', 'Type', 'DataId', 'DataGuid', 'Data']


def items(cell):
    return [part.strip() for part in cell.split(';') if part.strip()]


def number(text):
    return int(text.strip().lstrip('+'))


def subtype_ids():
    db = shipped_database('content/lookups.sql')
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


def skill_ids():
    db = shipped_database('content/records.sql')
    return {name.lower(): guid for guid, name in db.execute('SELECT [Guid], [NAME] FROM [info Skill]')}


ABILITY_NAMES = {'str': 0, 'dex': 1, 'con': 2, 'int': 3, 'wis': 4, 'cha': 5}


def supplement(template, effects):
    """The template's row with the blanks that its effect rows fill: type, hit die, challenge
    rating, abilities and natural armour; and the creature types it applies to where the facts
    leave them out."""
    row = dict(template)
    if not row['applies_to_types'].strip() and row['name'].strip() in APPLIES_TO:
        row['applies_to_types'] = ';'.join(APPLIES_TO[row['name'].strip()])
    row['least_scores'] = ';'.join('%s %d' % (ABILITY_TITLES[score], least)
                                   for score, least in LEAST_SCORES.get(row['name'].strip(), {}).items())
    by_kind = {}
    for e in effects:
        by_kind.setdefault(e['effect'], []).append(e)
    if not row['new_type'].strip() and 'type' in by_kind:
        row['new_type'] = by_kind['type'][0]['value']
    if not row['hit_die'].strip() and 'hit_die' in by_kind:
        row['hit_die'] = by_kind['hit_die'][0]['value']
    if not row['cr_adjustment'].strip() and 'cr' in by_kind:
        parts = []
        for e in by_kind['cr']:
            hd = re.match(r'(\d+)\+ HD', e['condition'].strip())
            parts.append(e['value'].strip() + (' at %s+ HD' % hd.group(1) if hd else ''))
        row['cr_adjustment'] = ';'.join(parts)
    for e in by_kind.get('ability', []):
        column = e['target'].strip().lower() + '_adj'
        if column in row and not row[column].strip():
            row[column] = e['value']
    if not row['natural_armor'].strip() and 'natural_armor' in by_kind:
        row['natural_armor'] = by_kind['natural_armor'][0]['value']
    return row


def main(argv=None):
    effects_of = {}
    for e in facts.read_csv('template_effects.csv', argv):
        effects_of.setdefault(e['template'].strip(), []).append(e)
    templates = [supplement(t, effects_of.get(t['name'].strip(), [])) for t in facts.read_csv('templates.csv', argv)]
    feats = gen_feats.feat_guids(argv)
    subtypes = subtype_ids()
    skills = skill_ids()
    type_classes = creature_type_classes(argv)
    bestiary = shipped_qualities()

    attacks, qualities = {}, {}

    def special(table, name, shown=None):
        """The row of the ability; a shown name of its own keeps the GUID of the ability's name."""
        shown = shown or name
        if shown not in table:
            table[shown] = (facts.guid('attack' if table is attacks else 'special quality', name), name)
        return table[shown][0]

    added_later = set()

    def numbered(name):
        """The quality "<name> %d": the bestiary's row of that name, else one of ours."""
        shown = name + ' %d'
        if shown.lower() in bestiary:
            return bestiary[shown.lower()]
        added_later.add(shown)
        return special(qualities, shown)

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
        for score in NO_SCORE_OF_TYPE.get(template['new_type'].strip(), []):
            effect(15, -1, ABILITY_NAMES[score])
        for alignment in template['alignment'].split('/'):
            if alignment.strip():
                effect(ALIGNMENT_EFFECT, ALIGNMENTS[alignment.strip()])
        step = re.fullmatch(r'\+(\d+) steps?', template['hit_die'].strip())
        if step:
            largest = [e for e in effects_of.get(name, []) if e['effect'] == 'hit_die']
            top = re.search(r'd(\d+)', largest[0]['condition']) if largest else None
            effect(10, int(step.group(1)), int(top.group(1)) if top else 12)
        elif template['hit_die'].strip():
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
        for e in effects_of.get(name, []):
            if e['effect'] == 'skill' and e['condition'].strip() in ('', 'racial'):
                skill = skills.get(e['target'].strip().lower())
                if skill is None:
                    notes.append('%s: skill %s not held' % (name, e['target']))
                    continue
                effect(13, number(e['value']), 0, guid1=skill)
        own = effects_of.get(name, [])
        breath = [e for e in own if e['effect'] == 'special_attack' and e['target'].strip() == 'breath weapon']
        # Resistances and fast healing with their amounts, by the hit dice they hold for.
        amounts = {}
        for e in own:
            if e['effect'] == 'energy_resistance':
                amounts.setdefault('resistance to ' + e['target'].strip().lower(), []).append(e)
            elif e['effect'] == 'fast_healing':
                amounts.setdefault('fast healing', []).append(e)
        for ability in items(template['special_abilities']):
            shape = BREATH.fullmatch(ability)
            if ability.lower() in amounts:
                # The plain row stays for the documents that name it.
                special(qualities, ability, re.sub(r'^(Resistance) To (.+)$',
                                                   lambda m: '%s to %s' % (m.group(1), m.group(2).lower()), ability))
                for e in amounts[ability.lower()]:
                    low, high = hit_dice_range(e['condition'])
                    shown = ability[0].upper() + ability[1:].lower()
                    effect(2, number(e['value']), 0, guid1=numbered(shown), low=low, high=high)
            elif ability.lower() in feats and ability.lower() not in NOT_FEATS:
                effect(17, guid1=feats[ability.lower()])
            elif shape and breath:
                dice = re.fullmatch(r'(\d+)d(\d+)', breath[0]['value'].strip())
                save = DC_ABILITY.search(breath[0]['condition'])
                if not dice or not save:
                    sys.exit('%s: breath weapon %r' % (name, breath[0]['value']))
                shown = 'Breath weapon (%s) %%dd%s (DC %%d)' % (ability.lower(), dice.group(2))
                effect(1, int(dice.group(1)), ABILITY_NAMES[save.group(1).lower()],
                       guid1=special(attacks, ability, shown))
            elif ability.lower() in ATTACKS:
                effect(1, 0, 0, guid1=special(attacks, ability))
            else:
                # "Immunity To Fire" reads as the bestiary's blocks write it, which share the row.
                shown = re.sub(r'^(Immunity|Resistance) To (.+)$', lambda m: '%s to %s' % (m.group(1), m.group(2).lower()),
                               ability)
                effect(2, 0, 0, guid1=special(qualities, ability, shown))
        for e in own:
            if e['effect'] == 'special_quality' and e['target'].strip() == 'darkvision':
                effect(2, int(e['value']), 0, guid1=monster_quality('Darkvision %d ft.'))
        for e in own:
            if e['effect'] != 'spell_resistance':
                continue
            # "HD + 5", at most 25: a row for each hit die below the largest, then the largest.
            plus = re.fullmatch(r'HD \+ (\d+)', e['value'].strip())
            most = re.fullmatch(r'max (\d+)', e['condition'].strip())
            if not plus or not most:
                sys.exit('%s: spell resistance %r' % (name, e['value']))
            bonus, largest = int(plus.group(1)), int(most.group(1))
            resistance = numbered('Spell resistance')
            for hit_dice in range(1, largest - bonus):
                effect(2, hit_dice + bonus, 0, guid1=resistance, low=hit_dice, high=hit_dice)
            effect(2, largest, 0, guid1=resistance, low=largest - bonus)
        if template['new_type'].strip() == 'Dragon':
            for quality in DRAGON_TYPE_QUALITIES:
                effect(2, 0, 0, guid1=monster_quality(quality))
        for e in own:
            if e['effect'] != 'attack':
                continue
            # The facts give the attack at Medium: one row for each size, a step apart.
            dice = re.fullmatch(r'(\d+)d(\d+)', e['value'].strip())
            count = re.search(r'(\d+) \w+s\b', e['condition'])
            base = DAMAGE_STEPS.index((int(dice.group(1)), int(dice.group(2))))
            kind = facts.guid('race attack', e['target'].strip())
            for size in range(len(SIZES)):
                step = base + size - SIZES.index('medium')
                if 0 <= step < len(DAMAGE_STEPS):
                    dice_count, die = DAMAGE_STEPS[step]
                    effect(8, int(count.group(1) if count else 1) * 10000 + dice_count * 100 + die, size, guid1=kind)
        speeds = [e for e in own if e['effect'] == 'speed']
        if name.startswith('Half Dragon'):
            speeds.append(HALF_DRAGON_WINGS)
        for e in speeds:
            effect(20, *speed_data(e, e.get('size', 'fine')))
        for i, row in enumerate(effects):
            effect_rows.append([facts.guid('template effect', '%s:%d' % (name, i)), guid] + row)

        requirements = []
        for creature in items(template['applies_to_types']):
            for variant in type_classes.get(creature.lower(), [creature]):
                requirements.append([1, 0, gen_classes.class_guid(variant), 0])
        for score, least in LEAST_SCORES.get(name, {}).items():
            requirements.append([2, ABILITY_NAMES[score], facts.NULL_GUID, least])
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
    body += ('\n-- The creature types a template applies to (any of), the sub-types it excludes and the least\n'
             '-- scores it asks for.\n')
    body += facts.insert('[info Template Requirements]', REQUIREMENT_COLUMNS, requirement_rows)
    body += '\n-- The special attacks and qualities the templates give.\n'
    # Ids in the order of the abilities' names, which documents before GUIDs named them by.
    body += facts.insert('[info Race Special Attack]', ['ID', 'Guid', 'Name', 'Type'],
                         [[FIRST_SPECIAL_ID + i, g, n, 0]
                          for i, (n, (g, _)) in enumerate(sorted(attacks.items(), key=lambda a: a[1][1]))])
    body += '\n'
    # The numbered resistances came later: after the others, whose ids stay.
    body += facts.insert('[info Race Special Quality]', ['ID', 'Guid', 'Name'],
                         [[FIRST_SPECIAL_ID + i, g, n]
                          for i, (n, (g, _)) in enumerate(sorted(qualities.items(),
                                                                 key=lambda q: (q[0] in added_later, q[1][1])))])
    path = facts.write_sql('templates.sql', 'gen_templates.py', body)
    for note in notes:
        print('note:', note, file=sys.stderr)
    print('%s: %d templates, %d effects, %d requirements, %d attacks, %d qualities'
          % (path, len(template_rows), len(effect_rows), len(requirement_rows), len(attacks), len(qualities)))


if __name__ == '__main__':
    main()
