#!/usr/bin/env python3
"""Classes: [info Class] (every class and every creature type's racial class) and, per class
level, one row of [info Spells Per Day] and one of [info Spells Can Know].

Facts: classes.csv, class_levels.csv, creature_types.csv, race_ages.csv, starting_gold.csv.
The bundled-content tests check every class at every level against classes.csv and
class_levels.csv of database/facts.

    python3 database/tools/gen_classes.py [--facts DIR]
"""

import os
import re
import sys

import facts

# [lookup Creature Class Type]
PLAYER, CREATURE, NPC, PRESTIGE = 1, 2, 3, 4
CLASS_TYPES = {'base': PLAYER, 'psionic': PLAYER, 'npc': NPC, 'prestige': PRESTIGE,
               'psionic prestige': PRESTIGE, 'epic prestige': PRESTIGE}

# [types Spell Caster]
CAST_TYPES = {'arcane': 1, 'divine': 2, 'psionic': 3}

# Ability ids (0 Str .. 5 Cha) of the bonus-spell ability; -1 none.
ABILITIES = {'str': 0, 'dex': 1, 'con': 2, 'int': 3, 'wis': 4, 'cha': 5}

# Base attack per class level; epic classes take the epic progression of one per two levels.
ATTACK = {'good': 1.0, 'medium': 0.75, 'poor': 0.5, 'epic': 0.5}

# [types Companion]: the class feature that brings the animal, and its companion kind.
ANIMALS = {'familiar': 0, 'summon familiar': 0, 'special mount': 1, 'animal companion': 3,
           'fiendish servant': 4}

# Class age groups of the random starting age ([Table 6-4 CRB Random Starting Ages] Category).
AGE_GROUPS = {'simple': 0, 'moderate': 1, 'complex': 2}

# The open rules' random starting gold of the core classes (dice, sides, multiplier); the facts
# give the psionic classes'. Classes without a row start with none.
CORE_STARTING_GOLD = {
    'Barbarian': (4, 4, 10), 'Bard': (4, 4, 10), 'Cleric': (5, 4, 10), 'Druid': (2, 4, 10),
    'Fighter': (6, 4, 10), 'Monk': (5, 4, 1), 'Paladin': (6, 4, 10), 'Ranger': (6, 4, 10),
    'Rogue': (5, 4, 10), 'Sorcerer': (3, 4, 10), 'Wizard': (3, 4, 10),
}

# Casters whose caster level is half their class level.
HALF_CASTERS = {'Paladin', 'Ranger'}

# The usual stat-block abbreviations; other classes show their full name.
SHORT_NAMES = {
    'Barbarian': 'Bbn', 'Bard': 'Brd', 'Cleric': 'Clr', 'Druid': 'Drd', 'Fighter': 'Ftr', 'Monk': 'Mnk',
    'Paladin': 'Pal', 'Ranger': 'Rgr', 'Rogue': 'Rog', 'Sorcerer': 'Sor', 'Wizard': 'Wiz', 'Adept': 'Adp',
    'Aristocrat': 'Ari', 'Commoner': 'Com', 'Expert': 'Exp', 'Warrior': 'War',
}

# Classes and racial classes the program knows by a constant.
FIXED = {
    'Barbarian': 'kClassBarbarian', 'Bard': 'kClassBard', 'Cleric': 'kClassCleric', 'Druid': 'kClassDruid',
    'Monk': 'kClassMonk', 'Paladin': 'kClassPaladin', 'Ranger': 'kClassRanger', 'Rogue': 'kClassRogue',
    'Sorcerer': 'kClassSorcerer', 'Wizard': 'kClassWizard', 'Commoner': 'kClassCommoner',
    'Psion': 'kClassPsion', 'Arcane Archer': 'kClassArcaneArcher', 'Blackguard': 'kClassBlackguard',
    'Loremaster': 'kClassLoremaster', 'Aberration': 'kAbberation', 'Humanoid': 'kHumanoid',
    'Animal': 'kCreatureAnimal', 'Animal (Will)': 'kCreatureAnimalWill', 'Dragon': 'kCreatureDragon',
    'Magical Beast': 'kCreatureMagicalBeast', 'Monstrous Humanoid': 'kCreatureMonstrousHumanoid',
    'Outsider': 'kCreatureOutsider', 'Humanoid (Fortitude)': 'kHumanoidFortitude', 'Humanoid (Will)': 'kHumanoidWill',
    'Giant': 'kCreatureGiant',
}

MAX_LEVEL = 20
MAX_EPIC_LEVEL = 40

CLASS_COLUMNS = ['Id', 'Guid', 'Name', 'ShortName', 'ClassType', 'DieId', 'AgeCat', 'HIFORT', 'HIREF', 'HIWILL',
                 'AttackBonusMultiplier', 'SkillPPL', 'BonusFP', 'LevelsForBonusFP', 'ClassSkills',
                 'ExclusiveClassSkills', 'GNumDie', 'GDieId', 'GMultiply', 'CastType', 'SpAbility', 'SpPrepares',
                 'SpKnows', 'SpMinLevel', 'SpLevelMultiplier', 'LevelForAnimal', 'AnimalType', 'ProSimple',
                 'ProMartial', 'ProLArmor', 'ProMArmor', 'ProHArmor', 'ProShield', 'MaxLevel', 'MaxEpicLevel', 'HelpText']
SPELL_COLUMNS = ['Id', 'SubId'] + [str(level) for level in range(10)] + ['LevelNeedingBonus']


SAVE_NAMES = (('fort_good', 'Fortitude'), ('ref_good', 'Reflex'), ('will_good', 'Will'))
ABILITY_NAMES = {'str': 'Strength', 'dex': 'Dexterity', 'con': 'Constitution', 'int': 'Intelligence',
                 'wis': 'Wisdom', 'cha': 'Charisma'}


def help_text(name, row, per, levels=None):
    """The one line the new-character dialog shows for a class: its numbers in short."""
    parts = ['%s: %s hit die' % (name, row['hit_die'].strip())]
    points = row.get('skill_points_per_level') or row.get('skill_points_per_hd')
    parts.append('%s + Int skill points per %s' % (points, per))
    parts.append('%s base attack' % row['bab_progression'])
    good = [label for key, label in SAVE_NAMES if yes(row[key])]
    parts.append('good saves: %s' % (', '.join(good) if good else 'none'))
    casting = row.get('spellcasting', '').strip().lower()
    if casting and casting != 'none':
        stat = ABILITY_NAMES.get(row.get('spell_stat', '').strip().lower())
        parts.append('%s %s' % (casting, 'powers' if casting == 'psionic' else 'spells') + (' (%s)' % stat if stat else ''))
    alignment = row.get('alignment', '').strip()
    if alignment and alignment.lower() != 'any':
        parts.append('alignment: %s' % alignment.replace('/', ', '))
    if levels:
        parts.append('%d levels' % levels)
    return '; '.join(parts) + '.'


def class_guid(name):
    if name in FIXED:
        return facts.fixed(FIXED[name])
    return facts.guid('class', name)


def die(text):
    """'d12' -> 12; '3d4' -> (3, 4)."""
    count, _, sides = text.strip().lower().partition('d')
    return (int(count) if count else 1), int(sides)


def items(cell):
    return [part.strip() for part in cell.split(';') if part.strip()]


def yes(cell):
    return cell.strip().lower() == 'yes'


def chosen_class_skills(cell):
    """How many class skills the player picks: N for "any N skills", else none (the class's
    own list is in [info Class Skills])."""
    chosen = re.match(r'\s*any (\d+) skills', cell, re.IGNORECASE)
    return int(chosen.group(1)) if chosen else 0


def number(cell):
    return int(cell.strip().lstrip('+')) if cell.strip() else None


def check_progressions(cls, levels, warnings):
    """The level rows must follow the class's attack and save progressions."""
    bab = cls['bab_progression']
    if bab == 'epic':
        return
    for row in levels:
        level = int(row['level'])
        want = int(level * ATTACK[bab])
        if number(row['base_attack_bonus']) not in (None, want):
            warnings.append('%s %d: base attack %s, progression %s' % (cls['name'], level, row['base_attack_bonus'], bab))
        for column, good in (('fort_save', 'fort_good'), ('ref_save', 'ref_good'), ('will_save', 'will_good')):
            want = 2 + level // 2 if yes(cls[good]) else level // 3
            if number(row[column]) not in (None, want):
                warnings.append('%s %d: %s %s' % (cls['name'], level, column, row[column]))


def bonus_feat_formula(levels):
    """BonusFP and LevelsForBonusFP that give the class's "Bonus feat" levels, (0, 0) when no
    such formula does (those classes get their bonus feats as class features)."""
    granted = [int(r['level']) for r in levels if 'bonus feat' in [s.lower() for s in items(r['special'])]]
    if not granted:
        return 0, 0
    top = max(int(r['level']) for r in levels)
    for every in [0] + list(range(1, 21)):
        for base in range(0, 4):
            if all(base + (min(level, 20) // every if every else 0) == sum(1 for g in granted if g <= level)
                   for level in range(1, top + 1)):
                return base, every
    return 0, 0


def animal(levels):
    for row in levels:
        for special in items(row['special']):
            if special.lower() in ANIMALS:
                return int(row['level']), ANIMALS[special.lower()]
    return 0, 0


def is_psionic_level(row):
    return any(row[column].strip() for column in ('power_points_per_day', 'powers_known', 'max_power_level'))


def spell_rows(guid, cls, levels):
    """Spells per day and spells that can be known, one row per class level. A blank is -1 (no
    spells of that level); a 0 per day is the level only a bonus spell opens. The psionic
    classes keep their power points per day in column 0 of the per-day row, with 0 up to their
    highest power level. The powers they know are a running total open to any level up to the
    highest; the engine counts them per power level and lets a higher slot take a lower power,
    so the powers gained at a class level go to that level's highest power level."""
    per_day, can_know = [], []
    powers = [0] * 10
    gained_so_far = 0
    for row in levels:
        level = int(row['level'])
        day = [number(row['spells_per_day_%d' % i]) for i in range(10)]
        know = [number(row['spells_known_%d' % i]) for i in range(10)]
        psionic = is_psionic_level(row)
        if psionic:
            top = number(row['max_power_level']) or 0
            day = [number(row['power_points_per_day']) or 0] + [0 if i <= top else None for i in range(1, 10)]
            total = number(row['powers_known']) or 0
            if top >= 1:
                powers[min(top, 9)] += max(total - gained_so_far, 0)
                gained_so_far = max(total, gained_so_far)
            # No 0-level powers; a level opened without a new power shows 0.
            know = [None] + [powers[i] if i <= top else None for i in range(1, 10)]
        zeros = [i for i, v in enumerate(day) if v == 0 and not psionic]
        needing_bonus = max(zeros) if zeros else -1
        per_day.append([guid, level] + [-1 if v is None else v for v in day] + [needing_bonus])
        can_know.append([guid, level] + [-1 if v is None else v for v in know] + [needing_bonus])
    return per_day, can_know


def main(argv=None):
    classes = facts.read_csv('classes.csv', argv)
    level_rows = facts.read_csv('class_levels.csv', argv)
    creature_types = facts.read_csv('creature_types.csv', argv)
    ages = facts.read_csv('race_ages.csv', argv)
    gold = {r['class'].lower(): r for r in facts.read_csv('starting_gold.csv', argv)}

    age_group = {}
    for race in ages:
        for group, value in AGE_GROUPS.items():
            for name in items(race['start_classes_' + group]):
                age_group[name] = value

    by_class = {}
    for row in level_rows:
        by_class.setdefault(row['class'], []).append(row)
    unknown = set(by_class) - {c['name'] for c in classes}
    if unknown:
        sys.exit('class levels of unknown classes: %s' % ', '.join(sorted(unknown)))

    warnings = []
    class_rows, per_day_rows, can_know_rows = [], [], []
    for cls in classes:
        name = cls['name']
        guid = class_guid(name)
        levels = sorted(by_class.get(name, []), key=lambda r: int(r['level']))
        check_progressions(cls, levels, warnings)
        spellcasting = cls['spellcasting'].strip().lower()
        cast_type = CAST_TYPES.get(spellcasting, 0)
        how = cls['prepares_or_knows'].lower()
        prepares = how.startswith('prepares')
        # A spellbook limits what a wizard knows as well.
        knows = how.startswith('knows') or 'spellbook' in how
        first_casting = next((int(r['level']) for r in levels
                              if any(r['spells_per_day_%d' % i].strip() for i in range(10))
                              or is_psionic_level(r)), 0)
        bonus_fp, levels_for_bonus_fp = bonus_feat_formula(levels)
        animal_level, animal_type = animal(levels)
        weapons = [w.lower() for w in items(cls['weapon_proficiencies'])]
        armor = [a.lower() for a in items(cls['armor_proficiencies'])]
        if name in CORE_STARTING_GOLD:
            gold_dice = CORE_STARTING_GOLD[name]
        elif name.lower() in gold:
            count, sides = die(gold[name.lower()]['dice'])
            gold_dice = (count, sides, int(gold[name.lower()]['multiplier']))
        else:
            gold_dice = (0, 0, 0)
        max_level = cls['max_level'].strip()
        if max_level.isdigit():
            max_level = int(max_level)
            max_epic = max_level if CLASS_TYPES[cls['kind']] == PRESTIGE else MAX_EPIC_LEVEL
        else:  # no limit
            max_level, max_epic = MAX_LEVEL, MAX_EPIC_LEVEL
        epic = cls['bab_progression'] == 'epic'
        class_rows.append([
            len(class_rows) + 1, guid, name, SHORT_NAMES.get(name, name), CLASS_TYPES[cls['kind']],
            die(cls['hit_die'])[1], age_group.get(name, 0),
            not epic and yes(cls['fort_good']), not epic and yes(cls['ref_good']), not epic and yes(cls['will_good']),
            ATTACK[cls['bab_progression']], int(cls['skill_points_per_level']), bonus_fp, levels_for_bonus_fp,
            chosen_class_skills(cls['class_skills']), 0, gold_dice[0], gold_dice[1], gold_dice[2], cast_type,
            ABILITIES.get(cls['spell_stat'].strip().lower(), -1) if cast_type else -1,
            cast_type != 0 and prepares, cast_type != 0 and knows, first_casting if cast_type else 0,
            (0.5 if name in HALF_CASTERS else 1.0) if cast_type else 0.0, animal_level, animal_type,
            'simple' in weapons, 'martial' in weapons, 'light' in armor, 'medium' in armor, 'heavy' in armor,
            any(a.startswith('shields') for a in armor), max_level, max_epic,
            help_text(name, cls, 'level', len(levels) if CLASS_TYPES[cls['kind']] == PRESTIGE else None)])
        day, know = spell_rows(guid, cls, levels)
        # Above 20th a caster keeps the spells per day and known of 20th (the epic rules): his
        # caster level still rises, and the engine reads the row of that level.
        if cast_type and day and len(levels) == MAX_LEVEL and max_epic > MAX_LEVEL:
            for level in range(MAX_LEVEL + 1, max_epic + 1):
                day.append([guid, level] + day[-1][2:])
                know.append([guid, level] + know[-1][2:])
        per_day_rows += day
        can_know_rows += know

    # Racial classes: the hit dice of a creature type.
    for creature in creature_types:
        name = creature['creature_type']
        class_rows.append([
            len(class_rows) + 1, class_guid(name), name, name, CREATURE, die(creature['hit_die'])[1], 0,
            yes(creature['fort_good']), yes(creature['ref_good']), yes(creature['will_good']),
            ATTACK[creature['bab_progression']], int(creature['skill_points_per_hd']), 0, 0, 0, 0, 0, 0, 0, 0, -1,
            False, False, 0, 0.0, 0, 0, False, False, False, False, False, False, MAX_LEVEL, MAX_EPIC_LEVEL,
            help_text(name, creature, 'hit die')])

    for warning in warnings:
        print('warning:', warning, file=sys.stderr)
    body = '-- Classes of the facts, then one racial class per creature type.\n'
    body += facts.insert('[info Class]', CLASS_COLUMNS, class_rows)
    body += '\n-- One row per class level; -1: no spells of that level.\n'
    body += facts.insert('[info Spells Per Day]', SPELL_COLUMNS, per_day_rows)
    body += '\n'
    body += facts.insert('[info Spells Can Know]', SPELL_COLUMNS, can_know_rows)
    path = facts.write_sql('classes.sql', 'gen_classes.py', body)
    print('%s: %d classes, %d level rows' % (path, len(class_rows), len(per_day_rows)))


if __name__ == '__main__':
    main()
