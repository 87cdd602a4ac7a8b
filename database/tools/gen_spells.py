#!/usr/bin/env python3
"""Spells and psionic powers: [info Spell] (spells first, then powers), [info Spell Level] (every
class and domain level of a spell, every class and discipline level of a power) and one school
of [info Spell Schools] per psionic discipline, which the powers of that discipline belong to.

A power is stored as a spell. Its school is named after its discipline, so the queries that pair
a discipline with the schools whose names begin with the discipline's name find it; a power of a
discipline's own list ("Psion (Seer) 4") is a spell-level row of the class with the discipline
in DomainId. Each spell and power gets a short text of its facts (school, levels, components,
casting time, range, target, duration, saving throw, resistance) as its help text.

Facts: spells.csv, spell_levels.csv, domains.csv, powers.csv, power_levels.csv, magic_items.csv
(wand prices). The schools and disciplines of database/content/records.sql are read for their
GUIDs.

    python3 database/tools/gen_spells.py [--facts DIR]
"""

import os
import re
import sys

import facts
import gen_domains

RECORDS_SQL = os.path.join(facts.ROOT, 'database', 'content', 'records.sql')

# [types Time]
TIME_UNITS = [('free action', 1), ('swift action', 2), ('move action', 3), ('standard action', 4),
              ('full round', 5), ('immediate action', 10), ('round', 6), ('minute', 7), ('hour', 8), ('day', 9)]
# [types Spell Range]: the leading word, else a distance in feet is a fixed range.
RANGES = [('personal', 1), ('touch', 2), ('close', 3), ('medium', 4), ('long', 5), ('unlimited', 6)]
RANGE_SEE_TEXT, RANGE_FIXED = 7, 8
# [types Spell Duration]: the first that the text contains.
DURATIONS = [('10 min./level', 6), ('1 round/level', 4), ('1 min./level', 5), ('1 hour/level', 7),
             ('1 day/level', 8), ('instantaneous', 1), ('permanent', 2), ('concentration', 3)]
DURATION_SEE_TEXT = 9
# [types Spell Save]: the text's first part.
SAVES = [('none', 0), ('fortitude negates', 1), ('fortitude half', 2), ('fortitude partial', 3),
         ('reflex negates', 4), ('reflex half', 5), ('reflex partial', 6), ('will negates', 7), ('will half', 8),
         ('will partial', 9), ('will disbelief', 10)]
SAVE_SEE_TEXT = 11
# [types Spell Resistance]
RESISTANCES = [('yes (harmless', 2), ('yes (object', 3), ('yes', 1), ('no', 0)]
RESISTANCE_SEE_TEXT = 4
# [types Spell Descriptors]
DESCRIPTORS = {'acid': 1, 'air': 2, 'chaotic': 3, 'cold': 4, 'darkness': 5, 'death': 6, 'earth': 7,
               'electricity': 8, 'evil': 9, 'fear': 10, 'fire': 11, 'force': 12, 'good': 13,
               'language-dependent': 14, 'lawful': 15, 'light': 16, 'mind-affecting': 17, 'sonic': 18,
               'teleportation': 19, 'transportation': 20, 'water': 21}
# [types Spell Component Flags]: a spell stores the sum of its bits.
COMPONENTS = {'V': 1, 'S': 2, 'M': 4, 'F': 8, 'DF': 16, 'XP': 32}

# Schools of the powers follow the existing schools' ids; category 0 keeps them out of a
# wizard's choices of specialist and prohibited schools.
FIRST_DISCIPLINE_SCHOOL_ID = 12
DISCIPLINE_SCHOOL_CATEGORY = 0


def level_list(cell):
    """'Sorcerer 2;Wizard 2;Domain Fire 4' -> 'Sorcerer 2, Wizard 2, Fire domain 4'."""
    out = []
    for part in cell.split(';'):
        part = part.strip()
        match = re.fullmatch(r'Domain (.+) (\d+)', part)
        out.append('%s domain %s' % match.groups() if match else part)
    return ', '.join(p for p in out if p)


def field_lines(fields):
    return '\n'.join('%s: %s' % (label, value.strip()) for label, value in fields if value and value.strip())


def spell_text(row):
    """The short text of a spell: its facts, one per line."""
    school = row['school'].strip()
    if row['subschool'].strip():
        school += ' (%s)' % row['subschool'].strip()
    if row['descriptors'].strip():
        school += ' [%s]' % ', '.join(d.strip() for d in row['descriptors'].split(';'))
    costs = []
    if row['material_cost_gp'].strip():
        costs.append('%s gp' % row['material_cost_gp'].strip())
    if row['xp_cost'].strip():
        costs.append('%s XP' % row['xp_cost'].strip())
    return field_lines([
        ('School', school), ('Level', level_list(row['levels'])), ('Components', row['components']),
        ('Casting time', row['casting_time']), ('Range', row['range']),
        ('Target, area or effect', row['target_area_effect']), ('Duration', row['duration']),
        ('Saving throw', row['saving_throw']), ('Spell resistance', row['spell_resistance']),
        ('Cost', ', '.join(costs)), ('Epic', 'yes' if row['epic'].strip().lower() == 'yes' else '')])


def power_text(row):
    """The short text of a psionic power: its facts, one per line."""
    discipline = row['discipline'].strip()
    if row['subdiscipline'].strip():
        discipline += ' (%s)' % row['subdiscipline'].strip()
    if row['descriptors'].strip():
        discipline += ' [%s]' % ', '.join(d.strip() for d in row['descriptors'].split(';'))
    return field_lines([
        ('Discipline', discipline), ('Level', level_list(row['levels'])), ('Display', row['display']),
        ('Manifesting time', row['manifesting_time']), ('Range', row['range']),
        ('Target, area or effect', row['target_area_effect']), ('Duration', row['duration']),
        ('Saving throw', row['saving_throw']), ('Power resistance', row['power_resistance']),
        ('Power points', row['power_points']), ('XP cost', row['xp_cost'])])


def class_guid(name):
    """Classes the program knows by a constant keep its GUID, as the class rows do."""
    constant = 'kClass' + name.replace(' ', '')
    if constant in facts.FIXED:
        return facts.fixed(constant)
    return facts.guid('class', name)


def school_guids():
    with open(RECORDS_SQL, encoding='utf-8') as f:
        text = f.read()
    start = text.index('INSERT INTO [info Spell Schools] ')
    block = text[start:text.index(';\n', start)]
    return {name: guid for guid, name in re.findall(r"\(\d+, '(\{[0-9a-f-]+\})', '([^']*)'", block)}


def disciplines():
    """name -> (guid, nickname) of the disciplines records.sql ships."""
    with open(RECORDS_SQL, encoding='utf-8') as f:
        text = f.read()
    start = text.index('INSERT INTO [info Psion Disciplines] ')
    block = text[start:text.index(';\n', start)]
    return {name: (guid, nick) for guid, name, nick in re.findall(r"\('(\{[0-9a-f-]+\})', '([^']*)', '([^']*)'", block)}


def casting_time(text):
    """(amount, [types Time] id); (0, 0) when the text is no plain amount of one unit."""
    match = re.match(r'^(\d+) (.*?)s?$', text.strip().lower())
    if not match:
        return 0, 0
    amount, unit = int(match.group(1)), match.group(2)
    for word, unit_id in TIME_UNITS:
        if unit == word:
            return amount, unit_id
    return 0, 0


def range_type(text):
    low = text.strip().lower()
    for word, range_id in RANGES:
        if low.startswith(word) and not low.startswith(word + ' or') and not low.startswith(word + ' and'):
            return range_id
    if re.match(r'^[\d,]+ (ft\.|feet|miles?)', low) or low.startswith('one mile'):
        return RANGE_FIXED
    return RANGE_SEE_TEXT


def duration_type(text):
    low = text.strip().lower()
    for word, duration_id in DURATIONS:
        if word in low:
            return duration_id
    return DURATION_SEE_TEXT


def save_type(text):
    low = ' '.join(text.strip().lower().split())
    if not low:
        return 0
    if ' or ' in low or ' and ' in low or 'see text' in low:
        return SAVE_SEE_TEXT
    # "(harmless)", "(object)" and the like do not change the kind of save.
    low = re.sub(r'\s*\(.*?\)', '', low).strip()
    for words, save_id in SAVES:
        if low == words:
            return save_id
    return SAVE_SEE_TEXT


def resistance_type(text):
    low = ' '.join(text.strip().lower().split())
    if not low or low in ('no', 'none'):
        return 0
    if ' or ' in low or ' and ' in low or 'see text' in low:
        return RESISTANCE_SEE_TEXT
    for words, resistance_id in RESISTANCES:
        if low.startswith(words):
            return resistance_id
    return RESISTANCE_SEE_TEXT


# The alignment descriptors: a spell keeps one of them before any other, as the rules bar a cleric
# from the spells of an alignment opposed to his.
ALIGNMENT_DESCRIPTORS = ('chaotic', 'evil', 'good', 'lawful')


def descriptor(text):
    """The spell's alignment descriptor, else the first of the list that has an id; 0 for none."""
    words = [word.strip().lower() for word in text.split(';')]
    for word in words:
        if word in ALIGNMENT_DESCRIPTORS:
            return DESCRIPTORS[word]
    for word in words:
        if word in DESCRIPTORS:
            return DESCRIPTORS[word]
    return 0


def components(text):
    flags = 0
    for part in re.split(r'[,;]', text):
        for word in part.strip().split('/'):
            flags |= COMPONENTS.get(word.strip(), 0)
    return flags


def integer(text):
    text = text.strip().replace(',', '')
    return int(float(text)) if text else 0


def main(argv=None):
    schools = school_guids()
    disc = disciplines()
    by_nickname = {nick: guid for guid, nick in disc.values()}

    spell_rows = facts.read_csv('spells.csv', argv)
    power_rows = facts.read_csv('powers.csv', argv)
    spell_names = {row['name'].strip() for row in spell_rows}

    # The cheapest wand of each spell: wands of a higher caster level cost more.
    wand_cost = {}
    for item in facts.read_csv('magic_items.csv', argv):
        if item['kind'].strip() == 'wand' and item['spell'].strip():
            cost = integer(item['price_gp'])
            spell = item['spell'].strip()
            wand_cost[spell] = min(cost, wand_cost.get(spell, cost))

    # Schools of the disciplines, named as the disciplines.
    discipline_schools = {}
    school_rows = []
    for index, name in enumerate(sorted(disc)):
        discipline_schools[name] = facts.guid('school', name)
        school_rows.append([FIRST_DISCIPLINE_SCHOOL_ID + index, discipline_schools[name], name,
                            DISCIPLINE_SCHOOL_CATEGORY])

    columns = ['Id', 'Guid', 'Name', 'SchoolId', 'CastTime', 'TimeType', 'Components', 'Target/Area', 'Range',
               'Duration', 'Save', 'Spell Resistance', 'Descriptors', 'MaterialCost', 'WandCost', 'XPCost', 'HelpText']
    rows = []
    guid_of_spell = {}
    for row in spell_rows:
        name = row['name'].strip()
        # A spell of two schools ("Illusion/Necromancy") belongs to the first.
        school = row['school'].split('/')[0].strip()
        if school not in schools:
            sys.exit('%s: unknown school %s' % (name, school))
        amount, unit = casting_time(row['casting_time'])
        guid = facts.guid('spell', name)
        guid_of_spell[name] = guid
        rows.append([len(rows) + 1, guid, name, schools[school], amount, unit, components(row['components']),
                     row['target_area_effect'].strip(), range_type(row['range']), duration_type(row['duration']),
                     save_type(row['saving_throw']), resistance_type(row['spell_resistance']),
                     descriptor(row['descriptors']), integer(row['material_cost_gp']), wand_cost.get(name, 0),
                     integer(row['xp_cost']), spell_text(row)])
    spell_count = len(rows)

    guid_of_power = {}
    for row in power_rows:
        name = row['name'].strip()
        discipline = row['discipline'].strip()
        if discipline not in discipline_schools:
            sys.exit('%s: unknown discipline %s' % (name, discipline))
        amount, unit = casting_time(row['manifesting_time'])
        guid = facts.guid('power', name)
        guid_of_power[name] = guid
        rows.append([len(rows) + 1, guid, name, discipline_schools[discipline], amount, unit, 0,
                     row['target_area_effect'].strip(), range_type(row['range']), duration_type(row['duration']),
                     save_type(row['saving_throw']), resistance_type(row['power_resistance']),
                     descriptor(row['descriptors']), 0, 0, integer(row['xp_cost']), power_text(row)])

    # Spell levels: the classes' and domains' levels, then the domains' own lists for the levels
    # that spells.csv does not give.
    levels = []
    domain_levels = set()
    for row in facts.read_csv('spell_levels.csv', argv):
        spell = row['spell'].strip()
        if spell not in guid_of_spell:
            sys.exit('spell level of unknown spell %s' % spell)
        owner = row['class_or_domain'].strip()
        level = int(row['level'])
        if row['kind'].strip() == 'domain':
            levels.append([guid_of_spell[spell], facts.NULL_GUID, gen_domains.domain_guid(owner), level])
            domain_levels.add((owner, level))
        else:
            levels.append([guid_of_spell[spell], class_guid(owner), facts.NULL_GUID, level])

    def resolve(name):
        # Domain lists write "Telepathic Bond (Lesser)" where spells.csv has "Telepathic Bond, Lesser".
        if name in spell_names:
            return name
        match = re.match(r'^(.*) \((\w+)\)$', name)
        if match and '%s, %s' % match.groups() in spell_names:
            return '%s, %s' % match.groups()
        sys.exit('domain spell %s is not in spells.csv' % name)

    for row in gen_domains.domains(argv):
        domain = row['domain'].strip()
        for level in range(1, 10):
            spell = row['spell_%d' % level].strip()
            if spell and (domain, level) not in domain_levels:
                levels.append([guid_of_spell[resolve(spell)], facts.NULL_GUID, gen_domains.domain_guid(domain), level])
    spell_level_count = len(levels)

    for row in facts.read_csv('power_levels.csv', argv):
        power = row['power'].strip()
        if power not in guid_of_power:
            sys.exit('power level of unknown power %s' % power)
        owner = row['class_or_domain'].strip()
        match = re.match(r'^(.*) \((\w+)\)$', owner)
        domain = facts.NULL_GUID
        if match:
            owner, nickname = match.groups()
            if nickname not in by_nickname:
                sys.exit('%s: unknown discipline %s' % (power, nickname))
            domain = by_nickname[nickname]
        levels.append([guid_of_power[power], class_guid(owner), domain, int(row['level'])])

    body = '-- Schools of the psionic powers, one per discipline.\n'
    body += facts.insert('[info Spell Schools]', ['Id', 'Guid', 'Name', 'Category'], school_rows)
    body += '\n-- Spells, then powers. Components, Range, Duration, Save, [Spell Resistance] and Descriptors\n'
    body += '-- are ids of their [types ...] tables; CastTime counts units of TimeType ([types Time]).\n'
    body += facts.insert('[info Spell]', columns, rows)
    body += '\n-- ClassId or DomainId, the other null; a power of a discipline\'s list has both.\n'
    body += facts.insert('[info Spell Level]', ['Id', 'ClassId', 'DomainId', 'Level'], levels)
    path = facts.write_sql('spells.sql', 'gen_spells.py', body)
    print('%s: %d spells, %d powers, %d spell levels, %d power levels' % (
        path, spell_count, len(rows) - spell_count, spell_level_count, len(levels) - spell_level_count))


if __name__ == '__main__':
    main(sys.argv[1:])
