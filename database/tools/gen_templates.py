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
  challenge rating by hit dice 22 (the creature's whole rating, data 1 / data 2, for its hit dice)
  natural armour by size       7 with the size in data 2 (an increase), or 23 (in place of the
                               creature's own)
  racial hit dice replaced     24 (the new type's racial class, the multiplier of the hit dice):
                               the skeleton's and zombie's, applied first
  ability score                25 (score, ability)
  claws of a creature with hands  26, as 8
  special abilities lost       27: the base creature's special attacks and qualities
  sub-type lost                28 (sub-type id)
  animal form                  29: the lycanthrope's, asked for when the template is added
  challenge rating by animal form 30 (step, for the animal form's hit dice in the row's range)
  damage reduction by kind     31 (quality, amount, 1 afflicted or 2 natural)
  speed lost                   32 (movement kind, the quality that keeps it): the skeleton's flight
  level adjustment             33 (adjustment, -1 or the lycanthrope's kind: 1 afflicted, 2 natural);
                               templates.csv's column, else the effect rows of template_effects.csv
What a creature needs (requirements): one of the creature types the template applies to (every
variant of a type: "Animal" takes "Animal (Will)" too), none of the types or sub-types it
excludes, a least score and a least caster level where the template asks for one.
Not held, as no effect type does: a minimum challenge rating.

Where the facts are silent the rules' own numbers fill in, as the bestiary's blocks of
monsters.csv show them (the tables below say which).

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
# The kind of [info Race Special Attack] whose rows hold spell-like abilities.
SPELL_LIKE_KIND = 1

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
# Effect types the original program did not have (DTemplateEffectInfo's constants).
CR_BY_HIT_DICE = 22
NATURAL_ARMOR_IN_PLACE = 23
HIT_DICE_REPLACED = 24
ABILITY_SCORE = 25
NATURAL_ATTACK_OF_HANDS = 26
SPECIALS_LOST = 27
SUBTYPE_LOST = 28
ANIMAL_FORM = 29
CR_BY_ANIMAL_FORM = 30
DR_BY_KIND = 31
SPEED_LOST = 32
LEVEL_ADJUSTMENT = 33
# The lycanthrope kinds of the facts' conditions, as effect 31 and the animal form store them.
LYCANTHROPE_KINDS = {'afflicted': 1, 'natural': 2}
# Requirement kinds beyond the original ones: a least caster level.
REQUIREMENT_CASTER_LEVEL = 7
# A negated requirement row: a sub-type the creature must not have (Data -1), a creature type the
# template excludes (Data 1, as -1 is the plain Data of older creature-type rows).
NEGATED = -1
EXCLUDED_TYPE = 1

# Every creature a template makes undead has darkvision 60 ft. and the undead traits (each
# undead block of monsters.csv lists both).
UNDEAD_QUALITIES = [('Darkvision %d ft.', 60), ('Undead traits', 0)]
# Skeletons and zombies are mindless: no Intelligence, Wisdom 10 and Charisma 1 (every skeleton
# and zombie block); their racial hit dice become the undead's (class levels dropped, at least
# one die left; the zombie's doubled, the facts' "x2"); the base creature's feats, skills, special
# attacks and qualities go, and the sub-types of its kind and alignment with them (the blocks keep
# Fire, say, but not Goblinoid).
MINDLESS = {'Skeleton', 'Zombie'}
SET_SCORES = {'Skeleton': {'wis': 10, 'cha': 1}, 'Zombie': {'wis': 10, 'cha': 1}}
LOST_SUBTYPES = ['Angel', 'Archon', 'Baatezu', 'Chaotic', 'Dwarf', 'Elf', 'Evil', 'Gnoll', 'Gnome', 'Goblinoid',
                 'Good', 'Halfling', 'Human', 'Lawful', 'Maenad', 'Orc', 'Reptilian', 'Shapechanger', 'Tanar`ri',
                 'Xeph']
# The base creature's qualities that improve its attacks stay with a skeleton or zombie (the
# bestiary's ettin and cloud giant skeletons keep them).
KEPT_QUALITIES = ['Superior two-weapon fighting', 'Oversized weapon', 'Flight']
# A skeleton's wings bear it no longer; one that flew by magic (the bestiary's "Flight" quality,
# its supernatural flight) flies on. (A zombie keeps its flight: the bestiary's wyvern zombie.)
SPEEDS_LOST = {'Skeleton': [('fly', 'Flight')]}
# Feats the blocks give beside the facts' (every zombie has Toughness).
EXTRA_FEATS = {'Zombie': ['Toughness']}
# Natural attacks at Medium that the facts leave to the blocks: the zombie's slam (the human
# commoner zombie's 1d6) and the skeleton's two claws (the human warrior skeleton's 1d4), which
# only a creature with hands gets.
EXTRA_ATTACKS = {
    'Zombie': [{'effect': 'attack', 'target': 'slam', 'value': '1d6', 'condition': 'Medium'}],
    'Skeleton': [{'effect': 'attack', 'target': 'claw', 'value': '1d4', 'condition': 'Medium, 2 claws', 'hands': True}],
}
# Special qualities of the rules beside the facts': the lich's immunities.
EXTRA_QUALITIES = {'Lich': ['Immunity to cold, electricity, polymorph, and mind-affecting attacks']}
# Special attacks of the bestiary a template gives: the lycanthrope's curse (every animal and
# hybrid form of the were-creatures' blocks).
BESTIARY_ATTACKS = {'Lycanthrope': ['Curse of lycanthropy']}
# How the stat block writes an attack with its numbers, "%d" its save DC (10 + half the hit dice +
# the ability's modifier): the facts' numbers of the lich's touch and aura, the rules' saves. Rows
# of their own: the plain rows ("Fear Aura") stay, which the bestiary's blocks share.
ATTACK_TEXTS = {
    ('Lich', 'Touch Attack'): ('Touch attack {touch} ({touch_kind}, Will DC %d half)', 'cha'),
    ('Lich', 'Fear Aura'): ('Fear aura {fear aura} ({fear aura_kind}, Will DC %d)', 'cha'),
    ('Lich', 'Paralyzing Touch'): ('Paralyzing touch (Fort DC %d)', 'cha'),
}
# The half-celestial's and half-fiend's smite, once a day with their hit dice as damage (at most
# 20) as the celestial's and fiendish creature's of the facts.
SMITES = {'Smite Evil': 'Smite evil 1/day (+%d damage)', 'Smite Good': 'Smite good 1/day (+%d damage)'}
SMITE_LIKE = {'Half-Celestial': {'value': 'HD', 'condition': 'max 20, 1/day'},
              'Half-Fiend': {'value': 'HD', 'condition': 'max 20, 1/day'}}
# The half-celestial's and half-fiend's spell-like abilities: (hit dice, spell, uses a day), at the
# caster level of its hit dice.
SPELL_LIKE = {
    'Half-Celestial': [(1, 'Protection from Evil', 3), (1, 'Bless', 1), (3, 'Aid', 1), (3, 'Detect Evil', 1),
                       (5, 'Cure Serious Wounds', 1), (5, 'Neutralize Poison', 1), (7, 'Holy Smite', 1),
                       (7, 'Remove Disease', 1), (9, 'Dispel Evil', 1), (11, 'Holy Word', 1), (13, 'Holy Aura', 3),
                       (13, 'Hallow', 1), (15, 'Charm Monster (Mass)', 1), (17, 'Summon Monster IX', 1),
                       (19, 'Resurrection', 1)],
    'Half-Fiend': [(1, 'Darkness', 3), (3, 'Desecrate', 1), (5, 'Unholy Blight', 1), (7, 'Poison', 3),
                   (9, 'Contagion', 1), (11, 'Blasphemy', 1), (13, 'Unholy Aura', 3), (13, 'Unhallow', 1),
                   (15, 'Horrid Wilting', 1), (17, 'Summon Monster IX', 1), (19, 'Destruction', 1)],
}
# The special attack that holds spell-like abilities (kind 1 of [info Race Special Attack]); its
# name differs from the bestiary's plain "Spell-like abilities" row.
SPELL_LIKE_ATTACK = 'Spell-like abilities (Sp)'
# Turn resistance with its amount; the plain row stays for the documents that name it.
TURN_RESISTANCE = '+%d turn resistance'
# The celestial and fiendish creature: Intelligence at least 3, and an animal or vermin becomes a
# magical beast.
MINIMUM_SCORES = {'Celestial': {'int': 3}, 'Fiendish': {'int': 3}}
TYPE_CHANGES = {'Celestial': (['Animal', 'Vermin'], 'Magical Beast'), 'Fiendish': (['Animal', 'Vermin'], 'Magical Beast')}
# A lich is a spellcaster of caster level 11 or more.
LEAST_CASTER_LEVEL = {'Lich': 11}
# What the rules ask of the base creature beyond its type: a corporeal one (no Incorporeal
# sub-type: not a ghost) and a living one (neither undead nor construct), as the creature is
# after the templates it has already. A creature takes one half-dragon template.
NEEDS = {'Celestial': ['corporeal'], 'Fiendish': ['corporeal'], 'Half-Celestial': ['living', 'corporeal'],
         'Half-Fiend': ['living', 'corporeal'], 'Skeleton': ['living', 'corporeal'], 'Zombie': ['living', 'corporeal']}
HALF_DRAGON_NEEDS = ['living', 'corporeal']
NOT_LIVING = ['Undead', 'Construct']
NOT_CORPOREAL = 'Incorporeal'
# The lycanthrope's empathy with an animal whose kind has no quality of its own in the bestiary.
LYCANTHROPE_EMPATHY = 'Lycanthropic empathy'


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


def is_half_dragon(name):
    return name.startswith('Half Dragon')


def needs_of(name):
    """What the rules ask of the base creature: ['living', 'corporeal']."""
    return HALF_DRAGON_NEEDS if is_half_dragon(name) else NEEDS.get(name, [])


def supplement(template, effects):
    """The template's row with the blanks that its effect rows fill: type, hit die, challenge
    rating, abilities and natural armour; and the creature types it applies to where the facts
    leave them out."""
    row = dict(template)
    if not row['applies_to_types'].strip() and row['name'].strip() in APPLIES_TO:
        row['applies_to_types'] = ';'.join(APPLIES_TO[row['name'].strip()])
    row['least_scores'] = ';'.join('%s %d' % (ABILITY_TITLES[score], least)
                                   for score, least in LEAST_SCORES.get(row['name'].strip(), {}).items())
    if row['name'].strip() in MINDLESS:
        times = [e['value'].strip() for e in effects if e['effect'] == 'hit_dice']
        row['replaced'] = ('its class levels go (one hit die at least) and its racial hit dice become the '
                           'undead\'s%s; it keeps none of its feats, skills, special attacks and qualities; '
                           'Int -, %s' % (' ' + times[0] if times else '',
                                          ', '.join('%s %d' % (k.capitalize(), v) for k, v in SET_SCORES[row['name'].strip()].items())))
    if row['name'].strip() in LEAST_CASTER_LEVEL:
        row['least_caster_level'] = 'caster level %d' % LEAST_CASTER_LEVEL[row['name'].strip()]
    needs = needs_of(row['name'].strip())
    if needs:
        row['needs'] = 'the creature must be %s' % ' and '.join(needs)
    if is_half_dragon(row['name'].strip()):
        row['needs'] += '; it takes one half-dragon template only'
    by_kind = {}
    for e in effects:
        by_kind.setdefault(e['effect'], []).append(e)
    if not row['new_type'].strip() and 'type' in by_kind:
        row['new_type'] = by_kind['type'][0]['value']
    if not row['hit_die'].strip() and 'hit_die' in by_kind:
        row['hit_die'] = by_kind['hit_die'][0]['value']
    # A rating by the creature's hit dice replaces the steps of the templates.csv column, which
    # read the same table as additions.
    if 'cr_by_hd' in by_kind:
        row['cr_adjustment'] = ''
        row['cr_by_hd'] = ';'.join('%s at %s' % (e['value'].strip(), e['condition'].strip()) for e in by_kind['cr_by_hd'])
    by_form = [e for e in by_kind.get('cr', []) if e['condition'].strip().startswith('animal form')]
    if by_form:
        row['cr_by_animal_form'] = ';'.join('%s for an %s' % (e['value'].strip(), e['condition'].strip()) for e in by_form)
    if not row['cr_adjustment'].strip() and 'cr' in by_kind and 'cr_by_hd' not in by_kind:
        parts = []
        for e in by_kind['cr']:
            if e in by_form:
                continue
            hd = re.match(r'(\d+)\+ HD', e['condition'].strip())
            parts.append(e['value'].strip() + (' at %s+ HD' % hd.group(1) if hd else ''))
        row['cr_adjustment'] = ';'.join(parts)
    for e in by_kind.get('ability', []):
        column = e['target'].strip().lower() + '_adj'
        if column in row and not row[column].strip():
            row[column] = e['value']
    # Natural armour by size is a row per size of its own (effects 7 and 23).
    plain_armor = [e for e in by_kind.get('natural_armor', []) if not SIZE_CONDITION.match(e['condition'].strip())]
    if not row['natural_armor'].strip() and plain_armor:
        row['natural_armor'] = plain_armor[0]['value']
    return row


# "Medium or Large, replaces", "Tiny or smaller, increase": the sizes of a natural armour row.
SIZE_CONDITION = re.compile(r'(\w+)(?: or (\w+))?, (replaces|increase)$', re.I)


def sizes_of(condition):
    """The [info Size] ids of a size condition: "Tiny or smaller" gives fine to tiny."""
    match = SIZE_CONDITION.match(condition.strip())
    first, second = match.group(1).lower(), (match.group(2) or '').lower()
    at = SIZES.index(first)
    if second == 'smaller':
        return list(range(0, at + 1))
    if second == 'larger':
        return list(range(at, len(SIZES)))
    return [at] + ([SIZES.index(second)] if second else [])


def hit_dice_of(condition):
    """'1/2 HD' -> (0, 0), the hit dice a creature of half a die counts; '2-3 HD' -> (2, 3)."""
    text = condition.strip()
    if re.fullmatch(r'\d+/\d+ HD', text):
        return 0, 0
    match = re.fullmatch(r'(\d+) HD', text)
    if match:
        return int(match.group(1)), int(match.group(1))
    return hit_dice_range(text)


def fraction(text):
    """'1/6' -> (1, 6); '3' -> (3, 1)."""
    numerator, _, denominator = text.strip().partition('/')
    return int(numerator), int(denominator or 1)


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
    # Rows added after those, after them in turn.
    added_latest = set()
    def latest(table, name):
        """A row of ours that came after the others: after them in the ids, a GUID of its own."""
        added_latest.add(name)
        return special(table, name)

    # The attack rows that hold spell-like abilities.
    spell_kinds = set()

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

        own = effects_of.get(name, [])
        new_type = template['new_type'].strip()
        mindless = name in MINDLESS
        if new_type:
            effect(5, guid2=gen_classes.class_guid(new_type))
        if name in TYPE_CHANGES:
            old_types, becomes = TYPE_CHANGES[name]
            for old in old_types:
                for variant in type_classes[old.lower()]:
                    effect(5, guid1=gen_classes.class_guid(variant), guid2=gen_classes.class_guid(becomes))
        for sub in items(template['added_subtypes']):
            effect(16, subtype(sub))
        if mindless:
            for sub in LOST_SUBTYPES:
                effect(SUBTYPE_LOST, subtype(sub))
        for score in NO_SCORE_OF_TYPE.get(new_type, []) + (['int'] if mindless else []):
            effect(15, -1, ABILITY_NAMES[score])
        for alignment in template['alignment'].split('/'):
            if alignment.strip():
                effect(ALIGNMENT_EFFECT, ALIGNMENTS[alignment.strip()])
        step = re.fullmatch(r'\+(\d+) steps?', template['hit_die'].strip())
        if step:
            largest = [e for e in own if e['effect'] == 'hit_die']
            top = re.search(r'd(\d+)', largest[0]['condition']) if largest else None
            effect(10, int(step.group(1)), int(top.group(1)) if top else 12)
        elif template['hit_die'].strip():
            effect(11, gen_classes.die(template['hit_die'])[1])
        previous = 0
        for value, hit_dice in steps(template['cr_adjustment']):
            effect(4, value - previous, low=hit_dice)
            previous = value
        for e in own:
            if e['effect'] == 'cr_by_hd':
                low, high = hit_dice_of(e['condition'])
                effect(CR_BY_HIT_DICE, *fraction(e['value']), low=low, high=high)
            elif e['effect'] == 'cr' and e['condition'].strip().startswith('animal form'):
                low, high = hit_dice_range(e['condition'].strip()[len('animal form'):])
                effect(CR_BY_ANIMAL_FORM, number(e['value']), low=low, high=high)
        for ability, column in enumerate(ABILITIES):
            if template[column + '_adj'].strip():
                effect(14, number(template[column + '_adj']), ability)
        for score, value in SET_SCORES.get(name, {}).items():
            effect(ABILITY_SCORE, value, ABILITY_NAMES[score])
        for score, least in MINIMUM_SCORES.get(name, {}).items():
            effect(6, least, ABILITY_NAMES[score])
        if template['natural_armor'].strip():
            effect(7, number(template['natural_armor']))
        for e in own:
            if e['effect'] == 'natural_armor' and SIZE_CONDITION.match(e['condition'].strip()):
                kind = NATURAL_ARMOR_IN_PLACE if e['condition'].strip().lower().endswith('replaces') else 7
                for size in sizes_of(e['condition']):
                    effect(kind, number(e['value']), size)
        previous = 0
        for amount, kind, hit_dice in reductions(template['damage_reduction']):
            quality = special(qualities, 'Damage Reduction %d/' + kind)
            if previous == 0:
                effect(2, amount, 0, guid1=quality, low=hit_dice)
            else:
                effect(19, amount - previous, 0, guid1=quality, low=hit_dice)
            previous = amount
        for e in own:
            if e['effect'] == 'damage_reduction' and e['condition'].strip() in LYCANTHROPE_KINDS:
                # The bestiary's row of the same reduction, which its lycanthropes have.
                shown = 'Damage Reduction %d/' + e['target'].strip().title()
                quality = bestiary.get(shown.lower())
                if quality is None:
                    quality = latest(qualities, shown)
                effect(DR_BY_KIND, number(e['value']), LYCANTHROPE_KINDS[e['condition'].strip()], guid1=quality)
        for e in own:
            if e['effect'] == 'skill' and e['condition'].strip() in ('', 'racial'):
                skill = skills.get(e['target'].strip().lower())
                if skill is None:
                    notes.append('%s: skill %s not held' % (name, e['target']))
                    continue
                effect(13, number(e['value']), 0, guid1=skill)
        breath = [e for e in own if e['effect'] == 'special_attack' and e['target'].strip() == 'breath weapon']
        # The facts' numbers of special attacks by their target ("touch": "1d8+5", "negative energy").
        attack_numbers = {}
        for e in own:
            if e['effect'] == 'special_attack':
                attack_numbers[e['target'].strip()] = e['value'].strip()
                attack_numbers[e['target'].strip() + '_kind'] = e['condition'].strip().split(';')[0].strip()
        turn_resistance = [number(e['value']) for e in own if e['effect'] == 'turn_resistance']
        smite = [e for e in own if e['effect'] == 'smite'] or ([SMITE_LIKE[name]] if name in SMITE_LIKE else [])
        # Resistances and fast healing with their amounts, by the hit dice they hold for.
        amounts = {}
        for e in own:
            if e['effect'] == 'energy_resistance':
                amounts.setdefault('resistance to ' + e['target'].strip().lower(), []).append(e)
            elif e['effect'] == 'fast_healing':
                amounts.setdefault('fast healing', []).append(e)
        for ability in items(template['special_abilities']) + EXTRA_FEATS.get(name, []):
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
            elif (name, ability) in ATTACK_TEXTS:
                text, save = ATTACK_TEXTS[(name, ability)]
                shown = re.sub(r'\{([^}]+)\}', lambda m: attack_numbers[m.group(1)], text)
                special(attacks, ability)
                effect(1, 0, ABILITY_NAMES[save], guid1=latest(attacks, shown))
            elif ability in SMITES and smite:
                # Once a day, the hit dice as damage up to the largest: a row for each hit die below it.
                most = int(re.search(r'max (\d+)', smite[0]['condition']).group(1))
                special(attacks, ability)
                guid_smite = latest(attacks, SMITES[ability])
                for hit_dice in range(1, most):
                    effect(1, hit_dice, 0, guid1=guid_smite, low=hit_dice, high=hit_dice)
                effect(1, most, 0, guid1=guid_smite, low=most)
            elif ability.lower() in ATTACKS:
                effect(1, 0, 0, guid1=special(attacks, ability))
            elif ability == 'Turn Resistance' and turn_resistance:
                special(qualities, ability)
                effect(2, turn_resistance[0], 0, guid1=latest(qualities, TURN_RESISTANCE))
            else:
                # "Immunity To Fire" reads as the bestiary's blocks write it, which share the row.
                shown = re.sub(r'^(Immunity|Resistance) To (.+)$', lambda m: '%s to %s' % (m.group(1), m.group(2).lower()),
                               ability)
                effect(2, 0, 0, guid1=special(qualities, ability, shown))
        for quality in EXTRA_QUALITIES.get(name, []):
            effect(2, 0, 0, guid1=latest(qualities, quality))
        for attack in BESTIARY_ATTACKS.get(name, []):
            effect(1, 0, 0, guid1=facts.guid('monster special attack', attack))
        for e in own:
            if e['effect'] == 'special_quality' and e['target'].strip() == 'darkvision':
                effect(2, int(e['value']), 0, guid1=monster_quality('Darkvision %d ft.'))
        if new_type == 'Undead':
            for quality, value in UNDEAD_QUALITIES:
                effect(2, value, 0, guid1=monster_quality(quality))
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
        if new_type == 'Dragon':
            for quality in DRAGON_TYPE_QUALITIES:
                effect(2, 0, 0, guid1=monster_quality(quality))
        for e in [e for e in own if e['effect'] == 'attack'] + EXTRA_ATTACKS.get(name, []):
            # The facts give the attack at Medium: one row for each size, a step apart.
            dice = re.fullmatch(r'(\d+)d(\d+)', e['value'].strip())
            count = re.search(r'(\d+) \w+s\b', e['condition'])
            base = DAMAGE_STEPS.index((int(dice.group(1)), int(dice.group(2))))
            kind = facts.guid('race attack', e['target'].strip())
            for size in range(len(SIZES)):
                step = base + size - SIZES.index('medium')
                if 0 <= step < len(DAMAGE_STEPS):
                    dice_count, die = DAMAGE_STEPS[step]
                    effect(NATURAL_ATTACK_OF_HANDS if e.get('hands') else 8,
                           int(count.group(1) if count else 1) * 10000 + dice_count * 100 + die, size, guid1=kind)
        speeds = [e for e in own if e['effect'] == 'speed']
        if name.startswith('Half Dragon'):
            speeds.append(HALF_DRAGON_WINGS)
        for e in speeds:
            effect(20, *speed_data(e, e.get('size', 'fine')))
        for hit_dice, spell, uses in SPELL_LIKE.get(name, []):
            spell_kinds.add(SPELL_LIKE_ATTACK)
            effect(1, 0, uses, guid1=latest(attacks, SPELL_LIKE_ATTACK), guid2=facts.guid('spell', spell), low=hit_dice)
        for kind, unless in SPEEDS_LOST.get(name, []):
            effect(SPEED_LOST, -1, SPEED_KINDS[kind], guid1=monster_quality(unless))
        # Applied from the last row to the first: what the others count on comes last.
        if mindless:
            for quality in KEPT_QUALITIES:
                effect(SPECIALS_LOST, guid1=monster_quality(quality))
            effect(SPECIALS_LOST)
        if template.get('cr_by_animal_form'):
            # The animal form names its empathy when it is chosen; this row serves a kind of animal
            # without a quality of its own.
            latest(qualities, LYCANTHROPE_EMPATHY)
            effect(ANIMAL_FORM)
        if mindless:
            times = [e['value'].strip().lstrip('x') for e in own if e['effect'] == 'hit_dice']
            effect(HIT_DICE_REPLACED, int(times[0]) if times else 1, guid2=gen_classes.class_guid(new_type))
        # Counted only, never applied to anything: last, so that the rows before keep their GUIDs.
        if template['level_adjustment'].strip():
            effect(LEVEL_ADJUSTMENT, number(template['level_adjustment']))
        else:
            for e in own:
                if e['effect'] == 'la':
                    effect(LEVEL_ADJUSTMENT, number(e['value']), LYCANTHROPE_KINDS.get(e['condition'].strip(), -1))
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
                requirements.append([4, subtype(excluded), facts.NULL_GUID, NEGATED])
            elif excluded.lower() in type_classes:
                for variant in type_classes[excluded.lower()]:
                    requirements.append([1, 0, gen_classes.class_guid(variant), EXCLUDED_TYPE])
            else:
                notes.append('%s: excluded type %s not held' % (name, excluded))
        if name in LEAST_CASTER_LEVEL:
            requirements.append([REQUIREMENT_CASTER_LEVEL, 0, facts.NULL_GUID, LEAST_CASTER_LEVEL[name]])
        needs = needs_of(name)
        if 'living' in needs:
            for creature in NOT_LIVING:
                for variant in type_classes[creature.lower()]:
                    row = [1, 0, gen_classes.class_guid(variant), EXCLUDED_TYPE]
                    if row not in requirements:
                        requirements.append(row)
        if 'corporeal' in needs:
            requirements.append([4, subtype(NOT_CORPOREAL), facts.NULL_GUID, NEGATED])
        if is_half_dragon(name):
            for other in templates:
                other_name = other['name'].strip()
                if is_half_dragon(other_name) and other_name != name:
                    requirements.append([6, 0, facts.guid('template', other_name), NEGATED])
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
                         [[FIRST_SPECIAL_ID + i, g, n, SPELL_LIKE_KIND if n in spell_kinds else 0]
                          for i, (n, (g, _)) in enumerate(sorted(attacks.items(),
                                                                 key=lambda a: (a[0] in added_latest, a[1][1])))])
    body += '\n'
    # The numbered resistances came later: after the others, whose ids stay.
    body += facts.insert('[info Race Special Quality]', ['ID', 'Guid', 'Name'],
                         [[FIRST_SPECIAL_ID + i, g, n]
                          for i, (n, (g, _)) in enumerate(sorted(qualities.items(),
                                                                 key=lambda q: (q[0] in added_latest, q[0] in added_later, q[1][1])))])
    path = facts.write_sql('templates.sql', 'gen_templates.py', body)
    for note in notes:
        print('note:', note, file=sys.stderr)
    print('%s: %d templates, %d effects, %d requirements, %d attacks, %d qualities'
          % (path, len(template_rows), len(effect_rows), len(requirement_rows), len(attacks), len(qualities)))


if __name__ == '__main__':
    main()
