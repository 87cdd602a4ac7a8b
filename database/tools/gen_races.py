#!/usr/bin/env python3
"""Races: the description of the core rules' races (and their subraces) from which the build's
make-races tool writes one .rac document each into Core/Races of the installation folder.

Facts: races.csv, racial_traits.csv, monsters.csv, race_ages.csv, race_height_weight.csv, creature_types.csv, classes.csv,
spells.csv (the spells of the racial spell-like abilities), weapons.csv (the weapons of a racial weapon proficiency).
Ids and GUIDs of sizes, subtypes, families, speeds and languages come from the hand-written
content (lookups.sql, tables.sql, records.sql); classes from the class generator's GUIDs.
Writes database/races/races.json and database/content/generated/race_ages.sql.

    python3 database/tools/gen_races.py [--facts DIR]
"""

import json
import os
import re
import sqlite3
import sys

import facts
import gen_classes
import gen_items
import gen_race_pages
import race_texts

OUTPUT = os.path.join(facts.ROOT, 'database', 'races', 'races.json')

# The races of the core rules; other rows of the facts (the psionic races) belong elsewhere.
CORE_RACES = ['Human', 'Dwarf', 'Elf', 'Gnome', 'Half-Elf', 'Half-Orc', 'Halfling']
# The deity restricted by race that each people worships (gen_race_pages.py); its subraces share it.
RACE_DEITY = {'Dwarf': 'Durnhal Stonefather', 'Elf': 'Aelithar of the Silver Bough', 'Gnome': 'Pellwick the Tinker',
              'Halfling': 'Brannoc Hearthwarden', 'Half-Orc': 'Grashnak One-Eye'}

# [types Race Category] of the races a new character chooses from.
PLAYER_RACES = 1

# [types Gender] ids.
GENDERS = {'male': 0, 'female': 1}

# Racial bonuses that hold only on a condition, by the name of their feature text: the kind of
# their row in racial_traits.csv and its target or a word of its condition.
CONDITIONAL_TRAITS = {
    'Stability': ('ability_check', 'stability'),
    'Attack Bonus': ('attack', 'goblinoids'),
    'Dodge Bonus': ('ac', 'giants'),
    'Poison Save Bonus': ('save', 'poison'),
    'Spell Save Bonus': ('save', 'spell-like'),
    'Racial Attack Bonus': ('attack', None),
    'Racial Dodge Bonus': ('ac', None),
}

ANY_LANGUAGE = 'any (except secret languages)'

# The weapons a race whose traits name "Weapon Proficiency" is proficient with, whatever its
# classes: the elf's; the drow's own replace them. A subrace without an entry takes its base race's.
WEAPON_PROFICIENCY = 'Weapon Proficiency'
WEAPON_PROFICIENCIES = {
    'Elf': ['Longsword', 'Rapier', 'Longbow', 'Longbow, Composite', 'Shortbow', 'Shortbow, Composite'],
    'Elf (Drow)': ['Crossbow, Hand', 'Rapier', 'Sword, Short'],
}

# A spell-like ability's condition of a least Charisma ("Charisma 10 or higher; ...").
CHARISMA_CONDITION = re.compile(r'Charisma (\d+) or higher')
# Its caster level where the facts give a number ("caster level 1st"); otherwise the character's
# level (0).
CASTER_LEVEL = re.compile(r'caster level (\d+)(?:st|nd|rd|th)\b')
# A spell resistance of a number and the class levels ("11 + class levels").
RESISTANCE_BY_LEVEL = re.compile(r'(\d+) \+ class levels')
ANY_CLASS = 'any (highest-level class)'


def content_database():
    """The schema with the hand-written content, to look ids and GUIDs up by name."""
    db = sqlite3.connect(':memory:')
    for name in ('schema.sql', 'content/lookups.sql', 'content/tables.sql', 'content/records.sql'):
        with open(os.path.join(facts.ROOT, 'database', name), encoding='utf-8') as f:
            db.executescript(f.read())
    return db


def by_name(db, table, key):
    return {name.lower(): value for value, name in db.execute('SELECT [%s], [Name] FROM %s' % (key, table))}


def items(cell):
    return [part.strip() for part in cell.split(';') if part.strip()]


def dice(text):
    """'2d10' -> [2, 10]."""
    match = re.fullmatch(r'(\d+)d(\d+)', text.strip())
    if not match:
        sys.exit('not a die expression: %r' % text)
    return [int(match.group(1)), int(match.group(2))]


def lookup(table, name, what):
    try:
        return table[name.lower()]
    except KeyError:
        sys.exit('%s %r is not in the content' % (what, name))


def main(argv=None):
    races = facts.read_csv('races.csv', argv)
    ages = {r['race']: r for r in facts.read_csv('race_ages.csv', argv)}
    bodies = {}
    for row in facts.read_csv('race_height_weight.csv', argv):
        bodies.setdefault(row['race'], {})[GENDERS[row['sex']]] = row
    creature_types = {r['creature_type']: r for r in facts.read_csv('creature_types.csv', argv)}
    class_names = {r['name'] for r in facts.read_csv('classes.csv', argv)}

    db = content_database()
    sizes = by_name(db, '[info Size]', 'ID')
    subtypes = by_name(db, '[info Race Subtypes]', 'Id')
    families = by_name(db, '[types Race Family]', 'Id')
    speeds = by_name(db, '[info Speed]', 'ID')
    languages = by_name(db, '[info Language]', 'Guid')
    open_languages = [guid for guid, secret in db.execute('SELECT [Guid], [IsSecret] FROM [info Language] ORDER BY [ID]')
                      if not secret]

    racial_deities = {deity[0] for deity in gen_race_pages.RACIAL_DEITIES}
    for deity in RACE_DEITY.values():
        if deity not in racial_deities:
            sys.exit('deity %r is not a deity restricted by race' % deity)

    skills = {name.lower(): (guid, {}) for guid, name in db.execute('SELECT [Guid], [NAME] FROM [info Skill]')}
    guids = {v[0]: v for v in skills.values()}
    for guid, sub, name in db.execute('SELECT [Guid], [SubGuid], [NAME] FROM [info Skill Sub]'):
        if guid in guids:
            guids[guid][1][name.lower()] = sub
    traits_of = {}
    for trait in facts.read_csv('racial_traits.csv', argv):
        traits_of.setdefault(trait['race'], []).append(trait)

    def racial_skills(name):
        """The race's skill bonuses that always apply; one on a condition ("stone or metal items")
        is situational and stays in the race's feature texts."""
        out = []
        for trait in traits_of.get(name, []):
            if trait['kind'] != 'skill' or trait['condition'].strip():
                continue
            target = re.fullmatch(r'(.+?)(?: \((.+)\))?', trait['target'].strip())
            skill = lookup(skills, target.group(1), 'skill')
            sub = lookup(skill[1], target.group(2), 'sub-skill') if target.group(2) else None
            out.append({'skill': skill[0], 'sub': sub, 'bonus': int(trait['value'])})
        return out

    def level_adjustment(name, fallback):
        for trait in traits_of.get(name, []):
            if trait['kind'] == 'level_adjustment':
                return int(trait['value'])
        return int(fallback or 0)

    def feature_texts(name, traits):
        """The race's feature texts, each bonus that holds only against a foe or in a situation
        with its number and condition from racial_traits.csv ("Stability (+4 vs. bull rush or trip,
        standing on ground)")."""
        out = []
        for text in traits:
            base = re.sub(r'\s*\(.*\)$', '', text)
            kind = CONDITIONAL_TRAITS.get(base)
            if kind is None:
                out.append(text)
                continue
            rows = [t for t in traits_of.get(name, []) if t['kind'] == kind[0]
                    and (kind[1] is None or t['target'] == kind[1] or kind[1] in t['condition'])]
            if len(rows) != 1:
                sys.exit('%s: %s has %d rows of %s in racial_traits.csv' % (name, base, len(rows), kind))
            condition = re.sub(r'^dodge ', '', rows[0]['condition'].strip()) or 'with ' + rows[0]['target'].strip()
            out.append('%s (%+d %s)' % (base, int(rows[0]['value']), condition))
        return out

    spell_names = {row['name'] for row in facts.read_csv('spells.csv', argv)}
    weapon_names = {row['name'] for row in facts.read_csv('weapons.csv', argv)}

    def weapon_proficiencies(race, traits):
        """The race's own weapon proficiencies, for a race whose traits name them."""
        if WEAPON_PROFICIENCY not in traits:
            return []
        names = WEAPON_PROFICIENCIES.get(race['name']) or WEAPON_PROFICIENCIES.get(race['name'].split(' (')[0])
        if not names:
            sys.exit('%s: no weapons for its weapon proficiency' % race['name'])
        for name in names:
            if name not in weapon_names:
                sys.exit('%s: no weapon %s in the facts' % (race['name'], name))
        return [gen_items.weapon_guid(name) for name in names]

    def special_attacks(name):
        """The race's spell-like abilities (racial_traits.csv spell_like): those it always has, and
        those it has with a Charisma of at least a number (the gnome's), each with its uses a day."""
        groups = {}
        for trait in traits_of.get(name, []):
            if trait['kind'] != 'spell_like':
                continue
            spell = trait['target'].strip()
            if spell not in spell_names:
                sys.exit('%s: spell-like ability %r is not a spell' % (name, spell))
            uses = re.fullmatch(r'(\d+)/day', trait['value'].strip())
            if uses is None:
                sys.exit('%s: uses %r of %s' % (name, trait['value'], spell))
            charisma = CHARISMA_CONDITION.search(trait['condition'])
            level = CASTER_LEVEL.search(trait['condition'])
            key = int(charisma.group(1)) if charisma else 0
            groups.setdefault(key, []).append({'spell': facts.guid('spell', spell), 'perDay': int(uses.group(1)),
                                               'casterLevel': int(level.group(1)) if level else 0})
        out = []
        for charisma in sorted(groups):
            kind = facts.fixed('kRaceSpecialAttackSpellLikeByCharisma' if charisma else 'kRaceSpecialAttackSpellLike')
            out.append({'kind': kind, 'params': [charisma, 0, 0], 'spells': groups[charisma]})
        return out

    def special_qualities(name):
        """The race's spell resistance that grows with its class levels (the drow's)."""
        out = []
        for trait in traits_of.get(name, []):
            if trait['kind'] == 'spell_resistance':
                by_level = RESISTANCE_BY_LEVEL.fullmatch(trait['value'].strip())
                if by_level is None:
                    sys.exit('%s: spell resistance %r' % (name, trait['value']))
                out.append({'kind': facts.fixed('kSpecialQualitySpellResistanceByLevel'),
                            'params': [int(by_level.group(1)), 0, 0]})
        return out

    def features(name, traits, attacks, qualities):
        """The race's feature texts, less those its special attacks and qualities now name."""
        out = []
        for trait in traits:
            lower = trait.lower()
            if attacks and (lower == 'spell-like abilities' or lower.startswith('spell-like ability:')):
                continue
            if qualities and lower == 'spell resistance':
                continue
            out.append(trait)
        return out

    monster_ratings = {row['name']: row['challenge_rating'] for row in facts.read_csv('monsters.csv', argv)}

    def challenge_rating(race):
        """0 where the race's rating is its class levels alone; where it is its monster entry's
        (the drow's, the duergar's), that entry's 1st-level warrior's rating, which the engine
        gives a lone NPC class level of the race and adds to player class levels."""
        for trait in traits_of.get(race['name'], []):
            if trait['kind'] == 'challenge_rating' and trait['value'].strip() == 'as monster entry':
                entry = '%s, 1st-Level Warrior' % race['subrace']
                rating = re.match(r'\s*(\d+)', monster_ratings.get(entry, ''))
                if rating is None:
                    sys.exit('%s: no rating of the monster entry %r' % (race['name'], entry))
                return float(rating.group(1))
        return 0.0

    out = []
    for race in races:
        base = race['name'].split(' (')[0]
        if base not in CORE_RACES:
            continue
        creature = creature_types[race['type']]
        size = lookup(sizes, race['size'], 'size')
        reach, width, length = db.execute('SELECT [NatReach], [FaceWidth], [FaceLength] FROM [info Size Scale] '
                                          'WHERE [ID]=? AND [SubId]=0', (size,)).fetchone()
        traits = items(race['racial_traits'])
        automatic = [lookup(languages, name, 'language') for name in items(race['automatic_languages'])]
        if race['bonus_languages'].strip() == ANY_LANGUAGE:
            bonus = [guid for guid in open_languages if guid not in automatic]
        else:
            bonus = [lookup(languages, name, 'language') for name in items(race['bonus_languages'])]
        speed_list = [{'id': lookup(speeds, 'Land', 'speed'), 'feet': int(race['base_speed'])}]
        for other in items(race['other_speeds']):
            kind, feet = re.fullmatch(r'(\w+) (\d+) ft\.', other).groups()
            speed_list.append({'id': lookup(speeds, kind, 'speed'), 'feet': int(feet)})
        favored = race['favored_class'].strip()
        if favored == ANY_CLASS:
            favored_guid = None
        else:
            # One class for a race whose favoured class depends on the gender: the first named.
            name = favored.split(';')[0].split(' (')[0].strip()
            if name not in class_names:
                sys.exit('favoured class %r is not a class' % name)
            favored_guid = gen_classes.class_guid(name)
        per_level = int(race['extra_skill_points_per_level'] or 0)
        attacks = special_attacks(race['name'])
        qualities = special_qualities(race['name'])
        age = ages[base]
        maximum = re.fullmatch(r'\d+ \+ (\d+d\d+)', age['maximum_age'].strip())
        body = bodies[base]
        out.append({
            'file': race['name'],
            # A bundled picture of the base race in the portraits' "PC" folder.
            'portrait': 'PC/' + base,
            'size': size,
            'raceClass': gen_classes.class_guid(race['type']),
            'subTypes': [lookup(subtypes, name, 'subtype') for name in items(race['subtypes'])],
            'category': PLAYER_RACES,
            'family': lookup(families, base, 'race family'),
            # A player race has no racial hit die: its first class level is the character's
            # first hit die.
            'hitDice': 0.0,
            'challengeRating': challenge_rating(race),
            'skills': racial_skills(race['name']),
            'abilities': [10 + int(race[a + '_adj']) for a in ('str', 'dex', 'con', 'int', 'wis', 'cha')],
            'goodSaves': [creature[s] == 'yes' for s in ('fort_good', 'ref_good', 'will_good')],
            'saveBonuses': [1, 1, 1] if any(t.startswith('Racial +1 Save Bonus') for t in traits) else [0, 0, 0],
            'baseSkillPoints': int(creature['skill_points_per_hd']),
            'extraSkillPointsFirstLevel': 4 * per_level,
            'extraSkillPointsPerLevel': per_level,
            'extraFeatPointsFirstLevel': 1 if 'Bonus Feat' in traits else 0,
            'languages': automatic,
            'availableLanguages': bonus,
            'speeds': speed_list,
            'levelAdjustment': level_adjustment(race['name'], race['level_adjustment']),
            'favoredClass': favored_guid,
            'gods': [facts.guid('god', RACE_DEITY[base])] if base in RACE_DEITY else [],
            'ages': [int(age[k]) for k in ('adulthood', 'middle_age', 'old', 'venerable')],
            'maxAgeDice': dice(maximum.group(1)),
            'heights': [[int(body[g]['base_height_in'])] + dice(body[g]['height_modifier']) for g in (0, 1)],
            'weights': [[int(body[g]['base_weight_lb'])] + dice(body[g]['weight_multiplier']) for g in (0, 1)],
            'sizeStats': [width, length, float(reach)],
            'weaponProficiencies': weapon_proficiencies(race, traits),
            'features': features(race['name'], feature_texts(race['name'], traits), attacks, qualities),
            'specialAttacks': attacks,
            'specialQualities': qualities,
            'texts': race_texts.race_texts(race, age),
        })

    # The random starting ages by race family and class age group.
    starting = []
    for name in sorted(ages, key=lambda n: lookup(families, n, 'race family')):
        family = lookup(families, name, 'race family')
        for group, category in sorted(gen_classes.AGE_GROUPS.items(), key=lambda g: g[1]):
            count, sides = dice(ages[name]['start_dice_' + group])
            starting.append([family, category, count, sides])
    facts.write_sql('race_ages.sql', 'gen_races.py',
                    '-- The dice of a character\'s random starting age, by race family (Id of [types Race Family])\n'
                    '-- and class age group (0 simple, 1 moderate, 2 complex).\n' +
                    facts.insert('[Table 6-4 CRB Random Starting Ages]', ['RaceId', 'Category', 'DieCount', 'DieType'],
                                 starting), argv)

    with open(facts.output(OUTPUT, argv), 'w', encoding='utf-8') as f:
        f.write('{"_comment": "Generated by database/tools/gen_races.py from the rules facts; edit the generator, '
                'not this file.",\n "races": [\n')
        f.write(',\n'.join('  ' + json.dumps(r, ensure_ascii=False, sort_keys=True) for r in out))
        f.write('\n ]\n}\n')
    print('%s: %d races' % (OUTPUT, len(out)))


if __name__ == '__main__':
    main()
