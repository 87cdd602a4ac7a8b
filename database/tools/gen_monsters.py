#!/usr/bin/env python3
"""Monsters: the core bestiary as race documents (Core/Races/Fauna Register) and monster documents
(Core/Monsters/Fauna Register), and the rows of the rules database they name.

Facts: monsters.csv, creature_types.csv, classes.csv, feats.csv.
Writes database/races/monsters.json, from which the build's make-races tool writes the documents
through the race and character models, and database/content/generated/monsters.sql with the race
categories, creature treasure amounts, natural attack kinds and the monsters' special attacks and
qualities.

Each row of monsters.csv becomes one monster document named "Kind, Variant" ("Dragon, Red, Adult").
A row of a creature with class levels ("Aboleth Mage, 10th-Level Wizard") gets no race document of
its own: its monster is its base creature's race with those class levels. A base creature that has
no row (the 1st-level warriors of the humanoid races) gets a race document with the one racial hit
die that a class level replaces; a core player race is used as it ships.

    python3 database/tools/gen_monsters.py [--facts DIR]
"""

import glob
import json
import os
import re
import sqlite3
import sys
from fractions import Fraction

import facts
import gen_class_features
import gen_classes
import gen_domains
import gen_feats
import race_texts

OUTPUT = os.path.join(facts.ROOT, 'database', 'races', 'monsters.json')
SQL_NAME = 'monsters.sql'

# [types Race Category]: the player races ship in 1 (gen_races.py).
CATEGORIES = [(1, 'Player Races'), (2, 'Monsters'), (3, 'Monster Races')]
MONSTERS = 2
MONSTER_RACES = 3

# [types Creature Treasure]. The treasure generator rolls 2 once, takes 3 as a percentage of the
# coins, 4 as the chance in percent of goods or items, and rolls any higher amount v (v - 3) times.
TREASURE = [(1, 'None'), (2, 'Standard'), (3, 'Part'), (4, 'Chance'), (5, 'Double'), (6, 'Triple')]
NONE, STANDARD, PART, CHANCE, DOUBLE, TRIPLE = 1, 2, 3, 4, 5, 6

ALIGNMENT_MODS = {'always': 1, 'usually': 2, 'often': 3}
ALIGNMENTS = {'lawful good': 9, 'neutral good': 12, 'chaotic good': 10, 'lawful neutral': 5, 'neutral': 4,
              'chaotic neutral': 6, 'lawful evil': 17, 'neutral evil': 20, 'chaotic evil': 18,
              'good (any)': 30, 'evil (any)': 31, 'any good': 30, 'any evil': 31, 'any neutral': 32,
              'any lawful': 33, 'lawful (any)': 33, 'any chaotic': 34, 'chaotic (any)': 34, 'any': 0}

SPEED_KINDS = {'burrow': 2, 'climb': 3, 'fly': 4, 'swim': 5}
# [types Speed]: 1 is no manoeuvrability (not shown), the flying manoeuvrabilities follow.
MANEUVERS = {'perfect': 2, 'good': 3, 'average': 4, 'poor': 5, 'clumsy': 6}
# Armour-class parts a race carries, by [lookup Magic Bonus Type] id.
AC_BONUSES = {'natural': 12, 'deflection': 7, 'insight': 9, 'dodge': 2, 'profane': 13, 'sacred': 16}
CLIMATES = {'any': 0, 'cold': 1, 'temperate': 2, 'warm': 3}

# The blocks' words for favoured enemies and the kinds a ranger picks.
ENEMY_WORDS = {'elves': 'Humanoid (Elf)', 'humans': 'Humanoid (Human)', 'dwarves': 'Humanoid (Dwarf)',
               'gnomes': 'Humanoid (Gnome)', 'halflings': 'Humanoid (Halfling)', 'orcs': 'Humanoid (Orc)',
               'goblinoids': 'Humanoid (Goblinoid)', 'giants': 'Giant', 'dragons': 'Dragon', 'undead': 'Undead'}

# Base creatures of the rows with class levels, where their name differs from the row's first part.
BASE_CREATURES = {
    'Aboleth Mage': 'Aboleth', 'Hound Archon Hero': 'Hound Archon', 'Frost Giant Jarl': 'Frost Giant',
    'Harpy Archer': 'Harpy', 'Mummy Lord': 'Mummy', 'Troll Hunter': 'Troll', 'Celestial Charger': 'Unicorn',
}
# Rows with class levels whose base creature is a core player race, by the race document's name.
PLAYER_RACES = {'Dwarf': 'Dwarf', 'Duergar': 'Dwarf (Duergar)', 'Elf': 'Elf', 'Drow': 'Elf (Drow)',
                'Gnome': 'Gnome', 'Svirfneblin': 'Gnome (Svirfneblin)', 'Halfling': 'Halfling'}
# Our picks for the clerics of the bestiary, whose blocks name no domains: two domains that the
# creature's alignment allows (domains.csv), so that the cleric has his domain spells.
CLERIC_DOMAINS = {'Mummy Lord, 10th-Level Cleric': ['Death', 'Evil'],
                  'Celestial Charger, 7th-Level Cleric': ['Good', 'Healing']}
# Kinds that come first in a document's name: "Frost Giant" is listed as "Giant, Frost".
KINDS = ['Archon', 'Elemental', 'Giant', 'Golem', 'Mephit', 'Naga']

CLASSED = re.compile(r'^(?P<base>.+), (?P<level>\d+)(?:st|nd|rd|th)-Level (?P<cls>[A-Za-z ]+?)(?: \((?P<spec>.+)\))?$')
DICE = re.compile(r'(\d+(?:/\d+)?)d(\d+)')


def fail(message):
    sys.exit('gen_monsters: ' + message)


def split_top(text, separators):
    """Splits at the separators outside parentheses."""
    parts, depth, current, i = [], 0, '', 0
    while i < len(text):
        ch = text[i]
        if ch == '(':
            depth += 1
        elif ch == ')':
            depth = max(0, depth - 1)
        if depth == 0:
            hit = next((s for s in separators if text.startswith(s, i)), None)
            if hit is not None:
                parts.append(current.strip())
                current = ''
                i += len(hit)
                continue
        current += ch
        i += 1
    parts.append(current.strip())
    return [p for p in parts if p]


TRUE_DRAGON = re.compile(r'(\w+) Dragon, (.+)')
# Race flags of the armour kinds a race is proficient with, by [info Armor] WeightType, and of shields.
RACE_ARMOR = [0x800000, 0x1000000, 0x2000000]
RACE_SHIELD = 0x4000000


def document_name(name):
    """'Red Dragon, Adult' -> 'Dragon, Red, Adult'; 'Frost Giant' -> 'Giant, Frost'."""
    match = TRUE_DRAGON.fullmatch(name)
    if match:
        return 'Dragon, %s, %s' % match.groups()
    match = re.fullmatch(r'(\d+(?:st|nd|rd|th)-Level) (.+)', name)
    if match:
        return '%s, %s' % (match.group(2), match.group(1))
    head, comma, rest = name.partition(', ')
    for kind in KINDS:
        match = re.fullmatch(r'(.+) %s' % kind, head)
        if match and not CLASSED.match(name):
            return '%s, %s%s' % (kind, match.group(1), (', ' + rest) if comma else '')
    return name


# Words that tell one of a kind's forms before the kind's name ("Adult Arrowhawk"): its monster is
# listed with the kind ("Arrowhawk, Adult"). Its race document keeps the row's name, which the
# monsters users saved name their race by.
FORMS = ['Juvenile', 'Adult', 'Elder', 'Minor', 'Average', 'Greater']


def monster_name(name):
    """'Adult Arrowhawk' -> 'Arrowhawk, Adult'; any other document name as it is."""
    form, blank, kind = name.partition(' ')
    if form in FORMS and kind and ',' not in kind:
        return '%s, %s' % (kind, form)
    return name


def hit_dice(text):
    """Racial hit dice of a block: every group of dice added ('1/2d8' is half a die)."""
    groups = DICE.findall(text)
    if not groups and text.lower().startswith("as master"):
        # A psicrystal has its master's hit dice: its race has none of its own.
        return 0.0, 10
    if not groups:
        fail('no hit dice in %r' % text)
    return float(sum(Fraction(count) for count, _ in groups)), int(groups[0][1])


def challenge(text):
    # '5 (noble 8)': the first rating is the creature's own.
    match = re.match(r'\s*(\d+(?:/\d+)?)', text)
    if not match and 'master' in text.lower():
        return 0.0
    if not match:
        fail('challenge rating %r' % text)
    # Fractions to three places, as the program stores and names them (1/3 is 0.333, 1/6 0.167).
    return round(float(Fraction(match.group(1))), 3)


def feet(text):
    """'10 ft.' -> 10.0, '2-1/2 ft.' -> 2.5, '5 ft. (10 ft. with bite)' -> 5.0."""
    match = re.match(r'\s*(\d+)(?:-(\d+)/(\d+))?(?:\s*1/2)?\s*ft', text)
    if not match:
        match = re.match(r'\s*(\d+)/(\d+)\s*ft', text)
        if not match:
            fail('distance %r' % text)
        return float(Fraction(int(match.group(1)), int(match.group(2))))
    value = Fraction(int(match.group(1)))
    if match.group(2):
        value += Fraction(int(match.group(2)), int(match.group(3)))
    return float(value)


def speeds(text, notes):
    """The creature's own speeds; a block in armour gives them after "base" ("30 ft. in hide armor
    (6 squares); base speed 40 ft."), and the armour worn slows the creature again."""
    main, _, base = text.partition(';')
    if 'base' not in base:
        return speed_list(text, notes)
    base = re.sub(r'\bbase (?:land )?', '', base)
    base = re.sub(r'\b(\w+ )?speed (\d+)', lambda m: (m.group(1) or '') + m.group(2), base)
    own = speed_list(re.sub(r' in [^(,;]*?(?=\s*\(|,|$)', '', main), notes)
    for speed in speed_list(base, notes):
        own = [s for s in own if s['id'] != speed['id']] + [speed]
    return sorted(own, key=lambda s: s['id'])


def speed_list(text, notes):
    out = []
    for part in split_top(text, [',']):
        match = re.fullmatch(r'(?i)(?:(burrow|climb|fly|swim) )?(\d+) ft\.?(.*)', part.strip())
        if not match:
            notes.append('speed %r' % part)
            continue
        kind = SPEED_KINDS[match.group(1).lower()] if match.group(1) else 1
        maneuver = 1
        for word in re.findall(r'\((\w+)\)', match.group(3)):
            maneuver = MANEUVERS.get(word.lower(), maneuver)
        if any(s['id'] == kind for s in out):
            continue
        out.append({'id': kind, 'feet': int(match.group(2)), 'maneuver': maneuver})
    return out


def armor_bonuses(text, incorporeal=False, feat_natural=0):
    """The armour-class parts a race keeps (natural armour and the like) of the first armour class.
    An incorporeal creature's deflection bonus is its Charisma's, which the rules engine adds; the
    natural armour of its feats (Improved Natural Armor) the feats add."""
    first = text.split(' or ')[0]
    inner = re.search(r'\((.*)\)', first)
    out = {}
    if inner:
        for part in inner.group(1).split(','):
            match = re.fullmatch(r'\s*([+-]\d+) (\w+)(?: armor)?\s*', part)
            if match and match.group(2).lower() in AC_BONUSES:
                if incorporeal and match.group(2).lower() == 'deflection':
                    continue
                out[AC_BONUSES[match.group(2).lower()]] = int(match.group(1))
    if feat_natural and AC_BONUSES['natural'] in out:
        out[AC_BONUSES['natural']] -= feat_natural
    return [{'type': t, 'value': v} for t, v in sorted(out.items()) if v]


# The armour and shields of the blocks, by the names of the rules database.
ARMOR_NAMES = {'leather': 'Leather', 'studded leather': 'Studded Leather', 'chain shirt': 'Chain Shirt',
               'hide': 'Hide', 'scale mail': 'Scale Mail', 'chainmail': 'Chainmail', 'breastplate': 'Breastplate',
               'banded mail': 'Banded Mail', 'half-plate': 'Half-Plate', 'full plate': 'Full Plate',
               'padded': 'Padded', 'splint mail': 'Splint Mail', 'mithral chain shirt': 'Mithral Shirt',
               'chain shirt barding': 'Barding (Chain Shirt)', 'plate barding': 'Barding (Full Plate)'}
SHIELD_NAMES = {'buckler': 'Buckler', 'light shield': 'Shield, Light Wood', 'light wooden shield': 'Shield, Light Wood',
                'light steel shield': 'Shield, Light Metal', 'heavy shield': 'Shield, Heavy Wood',
                'heavy wooden shield': 'Shield, Heavy Wood', 'heavy steel shield': 'Shield, Heavy Metal',
                'tower shield': 'Shield, Tower Wood'}


def worn(text, armor_ids, shield_ids, notes, magic_ids=None):
    """The armour and shield a block's armour class names ("+3 hide armor", "+1 light wooden shield"):
    [table, GUID, enhancement] with table 'armor' or 'shield'; with the rules database's rings and
    wondrous items by name, also a ring of protection ('ring') and bracers of armour ('wondrous')."""
    first = text.split(' or ')[0]
    inner = re.search(r'\((.*)\)', first)
    out = []
    if not inner:
        return out
    for part in inner.group(1).split(','):
        match = re.fullmatch(r'\s*(?:[+-]\d+ )?(?:(\+\d+) )?(.+?)\s*', re.sub(r'\s+', ' ', part.replace('*', ' ')))
        if not match:
            continue
        name = re.sub(r' armor$', '', match.group(2).strip().lower())
        bonus = int(match.group(1)) if match.group(1) else 0
        worn_item = re.fullmatch(r'(ring of protection|bracers of armor) (\+\d+)', name)
        if worn_item and magic_ids is not None:
            table = 'ring' if worn_item.group(1).startswith('ring') else 'wondrous'
            guid = magic_ids.get('%s %s' % (worn_item.group(1), worn_item.group(2)))
            if guid is not None:
                out.append([table, guid, 0])
            continue
        if name in ARMOR_NAMES:
            out.append(['armor', armor_ids[ARMOR_NAMES[name].lower()], bonus])
        elif name in SHIELD_NAMES:
            out.append(['shield', shield_ids[SHIELD_NAMES[name].lower()], bonus])
    return out


def singular(word):
    lower = word.lower()
    for plural, single in (('hooves', 'hoof'), ('teeth', 'tooth'), ('ies', 'y'), ('ches', 'ch'), ('shes', 'sh')):
        if lower.endswith(plural):
            return word[:len(word) - len(plural)] + single
    if lower.endswith('s') and not lower.endswith('ss'):
        return word[:-1]
    return word


# A true dragon's natural attacks by size (the rules' table of dragon attacks): a bite, then two claws,
# two wings and a tail slap as the dragon grows, each (count, dice, die). The facts give the bite's
# attack bonus alone; the others are secondary attacks, 5 lower.
DRAGON_ATTACKS = {
    'Tiny': [('Bite', 1, 1, 4), ('Claw', 2, 1, 3)],
    'Small': [('Bite', 1, 1, 6), ('Claw', 2, 1, 4)],
    'Medium': [('Bite', 1, 1, 8), ('Claw', 2, 1, 6), ('Wing', 2, 1, 4)],
    'Large': [('Bite', 1, 2, 6), ('Claw', 2, 1, 8), ('Wing', 2, 1, 6), ('Tail slap', 1, 1, 8)],
    'Huge': [('Bite', 1, 2, 8), ('Claw', 2, 2, 6), ('Wing', 2, 1, 8), ('Tail slap', 1, 2, 6)],
    'Gargantuan': [('Bite', 1, 4, 6), ('Claw', 2, 2, 8), ('Wing', 2, 2, 6), ('Tail slap', 1, 2, 8)],
    'Colossal': [('Bite', 1, 4, 8), ('Claw', 2, 4, 6), ('Wing', 2, 2, 8), ('Tail slap', 1, 4, 6)],
}
# A true dragon's class skills (the rules' dragon entry), which its race lists so that the rules
# engine counts them class skills.
DRAGON_CLASS_SKILLS = ['Appraise', 'Bluff', 'Concentration', 'Diplomacy', 'Escape Artist', 'Intimidate',
                       'Knowledge (Arcana)', 'Knowledge (History)', 'Knowledge (Local)', 'Knowledge (Nature)',
                       'Knowledge (Religion)', 'Knowledge (The Planes)', 'Listen', 'Search', 'Sense Motive',
                       'Spellcraft', 'Spot', 'Use Magic Device']
# What every true dragon has beyond the qualities of its age that the facts list.
DRAGON_QUALITIES = ['Blindsense 60 ft.', 'Darkvision 120 ft.', 'Immunity to sleep and paralysis', 'Low-light vision']
SECONDARY = 5
# Natural weapons that are magic weapons, by the race's row and attack kind: their enhancement
# bonus counts on attack and damage (a unicorn's horn is a +3 magic weapon).
MAGIC_NATURAL = {('Unicorn', 'Horn'): 3}
ATTACK = re.compile(r'^(?:(\d+) )?(.+?) ([+-]\d+)(?:/[+-]\d+)* (melee|ranged)( touch)?(?: \((.*)\))?$')
DAMAGE = re.compile(r'^(\d+)d(\d+)([+-]\d+)?')


def weapon_nouns(argv=None, by_name=None):
    """The last words that name a weapon ('greatsword', 'sword', 'longbow'); with the rules database's
    weapons by name, the WeaponNames that also finds them."""
    nouns = set()
    for weapon in facts.read_csv('weapons.csv', argv):
        base = re.sub(r'\s*\(.*\)', '', weapon['name'].split(',')[0]).strip().lower()
        if base and base not in ('unarmed strike', 'gauntlet', 'armor spikes', 'spiked armor'):
            nouns.add(base.split()[-1])
    abilities = [r['ability'] for r in facts.read_csv('special_ability_effects.csv', argv) if r['applies_to'] == 'weapon']
    return WeaponNames(nouns, by_name, abilities) if by_name is not None else nouns


def attacks(row, notes, weapons=frozenset(), features=None):
    """The natural attacks of the full attack (the single attack when there is none). Attacks with
    a weapon belong to the creature's gear, not its race (armed(), below); one whose weapon the rules
    database lacks is kept as a feature text."""
    text = row['full_attack'].strip() or row['attack'].strip()
    if not text:
        return []
    if re.fullmatch(r'[+-]\d+', text):
        # A true dragon's block gives its bite's attack bonus alone; its full attack goes by size.
        # The tail slap adds one and a half times the Strength bonus; the bite reaches further
        # where the block says so ("5 ft. (10 ft. with bite)").
        long_bite = 'with bite' in row['reach']
        out = [{'kind': kind, 'count': count, 'bonus': int(text) - (0 if index == 0 else SECONDARY), 'ranged': False,
                'touch': False, 'dice': dice, 'die': die, 'damage': 0}
               for index, (kind, count, dice, die) in enumerate(DRAGON_ATTACKS.get(row['size'].strip(), []))]
        for attack in out:
            if attack['kind'] == 'Tail slap':
                attack['strengthAndAHalf'] = True
            if attack['kind'] == 'Bite' and long_bite:
                attack['tallReach'] = True
        return out
    first = split_top(text, [' or ', '; or '])[0]
    out = []
    for part in split_top(first, [', and ', ' and ', ', ']):
        part = re.sub(r'([a-z])([+-]\d)', r'\1 \2', part.replace('*', '').strip())
        swarm = re.fullmatch(r'Swarm \((.*)\)', part)
        if swarm:
            # A swarm hits all in its space without an attack roll.
            part = 'Swarm +0 melee (%s)' % swarm.group(1)
        match = ATTACK.match(part)
        if not match:
            notes.append('attack %r' % part)
            continue
        count = int(match.group(1) or 1)
        name = match.group(2).strip()
        if any(singular(word).lower() in weapons for word in name.split()):
            if features is not None and (not isinstance(weapons, WeaponNames) or weapons.find(name) is None):
                features.append('Weapon attack: ' + part)
            continue
        kind = singular(name)
        kind = kind[:1].upper() + kind[1:]
        attack = {'kind': kind, 'count': count, 'bonus': int(match.group(3)),
                  'ranged': match.group(4) == 'ranged', 'touch': bool(match.group(5)),
                  'dice': 0, 'die': 0, 'damage': 0}
        damage = DAMAGE.match((match.group(6) or '').strip())
        if damage:
            attack['dice'] = int(damage.group(1))
            attack['die'] = int(damage.group(2))
            attack['damage'] = int(damage.group(3) or 0)
        out.append(attack)
    return out


# Creature types whose members are long (quadrupeds, serpents, vermin) where their block cannot
# tell: a Medium or smaller creature reaches 5 ft. either way.
LONG_KINDS = {'Animal', 'Dragon', 'Magical Beast', 'Vermin'}
SIZE_WORDS = ['fine', 'diminutive', 'tiny', 'small', 'medium', 'large', 'huge', 'gargantuan', 'colossal']
# Special materials of the blocks' weapons, by the names of the rules database.
MATERIALS = {'cold iron': 'Cold Iron', 'adamantine': 'Adamantine', 'mithral': 'Mithral', 'silver': 'Alchemical Silver',
             'alchemical silver': 'Alchemical Silver', 'darkwood': 'Darkwood'}


class WeaponNames(frozenset):
    """The last words that name a weapon, and the weapons of the rules database by name: "short
    sword" finds "Sword, Short"."""

    def __new__(cls, nouns, by_name, abilities=()):
        self = super().__new__(cls, nouns)
        self.abilities = {a.lower() for a in abilities}
        self.by_name = {}
        for name, guid in by_name.items():
            self.by_name[name] = guid
            head, comma, rest = name.partition(', ')
            if comma:
                self.by_name['%s %s' % (rest, head)] = guid
        return self

    def find(self, text):
        """A block's weapon ("+1 frost composite longbow (+1 Str bonus)", "2 daggers", "Huge greataxe")
        as {'weapon', 'bonus', 'masterwork', 'size', 'material'} with what it leaves out, or None."""
        words = re.sub(r'\s*\(.*?\)', '', text.lower()).split()
        out = {'bonus': 0, 'masterwork': False, 'size': None, 'material': None, 'left': []}
        rest = []
        i = 0
        while i < len(words):
            two = ' '.join(words[i:i + 2])
            if re.fullmatch(r'\+\d+', words[i]) and not rest:
                out['bonus'] = int(words[i])
            elif words[i] in ('masterwork', 'mwk'):
                out['masterwork'] = True
            elif words[i] in SIZE_WORDS and out['size'] is None and not rest:
                out['size'] = words[i]
            elif two in MATERIALS:
                out['material'] = MATERIALS[two]
                i += 1
            elif words[i] in MATERIALS:
                out['material'] = MATERIALS[words[i]]
            else:
                rest.append(words[i])
            i += 1
        if 'of' in rest and ' '.join(rest[rest.index('of') + 1:]) in self.abilities:
            # "heavy mace of disruption": the ability after the weapon.
            out['left'].append(' '.join(rest[rest.index('of') + 1:]))
            rest = rest[:rest.index('of')]
        if rest:
            rest[-1] = singular(rest[-1])
        # Abilities come before the weapon's name ("holy", "frost", "dancing").
        while rest:
            guid = self.by_name.get(' '.join(rest))
            if guid is not None:
                out['weapon'] = guid
                return out
            if rest[0] not in self.abilities:
                return None
            out['left'].append(rest.pop(0))
        return None


def armed(row, weapons, notes):
    """The weapons of the block's attacks: each alternative of the full attack ("greatclub ... or
    javelin ...") is an attack group, the first one the group of the race's natural attacks.
    [{'weapon', 'bonus', 'masterwork', 'size', 'material', 'group', 'twoHanded'}]."""
    text = row['full_attack'].strip() or row['attack'].strip()
    if not text or re.fullmatch(r'[+-]\d+', text):
        return []
    strength = row['str'].strip()
    strength = int(strength) // 2 - 5 if re.fullmatch(r'\d+', strength) else 0
    out = []
    group = 0
    for index, alternative in enumerate(split_top(text, [' or ', '; or '])):
        found = False
        for part in split_top(alternative, [', and ', ' and ', ', ']):
            part = re.sub(r'([a-z])([+-]\d)', r'\1 \2', part.replace('*', '').strip())
            match = ATTACK.match(part)
            if not match or not any(singular(word).lower() in weapons for word in match.group(2).split()):
                continue
            weapon = weapons.find(match.group(2))
            if weapon is None:
                continue
            for left in weapon.pop('left'):
                notes.append('%s of %s' % (left, match.group(2)))
            damage = DAMAGE.match((match.group(6) or '').strip())
            # A melee weapon that adds half again the Strength bonus is held in two hands.
            two = bool(damage and match.group(4) == 'melee' and strength >= 2 and
                       int(damage.group(3) or 0) - weapon['bonus'] >= strength * 3 // 2)
            if not found and index > 0:
                group += 1
            found = True
            out.append(dict(weapon, group=group if index > 0 else 0, twoHanded=two))
    return out


def advancement(text, size_ids, own_size):
    """'4 HD (Large); 5-9 HD (Huge)' -> rows of lowest, highest and size; a range may leave out its
    "HD" ('33-48 (Huge)'). An open range ('33+ HD') has no highest and gives no row."""
    rows = []
    for low, high, size in re.findall(r'(?<![\d+])(\d+)(?:\s*[-\u2013]\s*(\d+))?(?: HD)?(?: \((\w+)\))?(?=;|,|$)',
                                      text.strip()):
        rows.append([int(low), int(high or low), size_ids[size.lower()] if size else own_size])
    return rows


def treasure(text):
    """Coins, goods and items: an amount of [types Creature Treasure] and its percentage each."""
    text = re.sub(r'\([^)]*\)', '', text.strip().lower())
    if not text or text.startswith('none') or text.startswith('+'):
        return [[NONE, 0]] * 3
    whole = {'standard': STANDARD, 'double standard': DOUBLE, 'triple standard': TRIPLE,
             'half standard': PART}
    for word, amount in whole.items():
        if re.match(word + r'\b(?! coins| goods| items)', text):
            if amount == PART:
                return [[PART, 50], [CHANCE, 50], [CHANCE, 50]]
            return [[amount, 0]] * 3
    out = {'coins': [NONE, 0], 'goods': [NONE, 0], 'items': [NONE, 0]}
    for part in re.split(r'[;,]', text):
        match = re.search(r'(no|standard|double|triple|half|\d+/\d+(?:th)?|\d+%) (coins|goods|items)', part)
        if not match:
            continue
        amount, kind = match.groups()
        if amount == 'no':
            value = [NONE, 0]
        elif amount in ('standard', 'double', 'triple'):
            value = [{'standard': STANDARD, 'double': DOUBLE, 'triple': TRIPLE}[amount], 0]
        else:
            if amount == 'half':
                percent = 50
            elif amount.endswith('%'):
                percent = int(amount[:-1])
            else:
                percent = int(Fraction(amount.replace('th', '')) * 100)
            value = [PART if kind == 'coins' else CHANCE, percent]
        out[kind] = value
    return [out['coins'], out['goods'], out['items']]


def alignment(text, creature_type):
    """The alignment modifier and id of a block's alignment."""
    words = re.sub(r'\s*\((?!any\)).*$', '', text.strip().lower()).split(' or ')[0].strip()
    mod = 0
    first, _, rest = words.partition(' ')
    if first in ALIGNMENT_MODS:
        mod, words = ALIGNMENT_MODS[first], rest
    if words in ALIGNMENTS:
        return mod, ALIGNMENTS[words]
    if not words or words.startswith('any') or words.startswith('as '):
        # Animals and vermin, which the blocks leave out, are always neutral.
        if not words and creature_type in ('Animal', 'Vermin'):
            return 1, 4
        return 0, 0 if words else 4
    fail('alignment %r' % text)


def abilities(row):
    scores, none = [], []
    for key in ('str', 'dex', 'con', 'int', 'wis', 'cha'):
        value = row[key].strip()
        if value in ('-', '\u2014', ''):
            scores.append(0)
            none.append(True)
        else:
            scores.append(int(value))
            none.append(False)
    return scores, none


def skills(row, skill_ids, scores, notes, bonuses=None, known=None):
    """The block's skills: the ranks are the total above the racial bonus (bonuses, by the block's
    skill name), which the race gives every creature of it, and above what the rules engine adds
    itself (known, by name: the key ability's modifier, Jump's speed, the feats, the synergies), so
    that a creature made of the race has the block's total and no more ranks than its dice allow."""
    bonuses = bonuses or {}
    known = known or {}
    out = []
    for item in facts_items(row['skills']):
        match = re.match(r'^(.+?) ([+-]?\d+)\*?(?: \(.*\))?\*?$', item)
        if not match:
            notes.append('skill %r' % item)
            continue
        name = match.group(1).strip()
        sub = re.fullmatch(r'(.+?) \((.+)\)', name)
        skill, sub_name = (sub.group(1), sub.group(2)) if sub else (name, None)
        found = skill_ids.get(skill.lower())
        if found is None:
            notes.append('skill %r' % name)
            continue
        sub_guid = found[1].get(sub_name.lower()) if sub_name else None
        stat = found[2]
        modifier = scores[stat] // 2 - 5 if 0 <= stat < 6 and scores[stat] > 0 else 0
        bonus = bonuses.get(name.lower(), 0)
        modifier = known.get(name.lower(), modifier)
        out.append({'skill': found[0], 'sub': sub_guid, 'ranks': max(0, int(match.group(2)) - modifier - bonus),
                    'bonus': bonus})
    return out


ABILITY_KEYS = ['str', 'dex', 'con', 'int', 'wis', 'cha']
# Movement that brings a racial bonus of +8 on its skill.
SPEED_SKILLS = {'swim': 'swim', 'climb': 'climb'}
SPEED_SKILL_BONUS = 8


class SkillFacts:
    """What a block's skill total holds besides ranks and racial bonus: the key ability's modifier,
    the size's Hide modifier, the feats' skill bonuses, the synergies, the armour check penalty of
    the armour worn and Jump's speed modifier (skills.csv, sizes.csv, feat_effects.csv, armor.csv,
    creature_types.csv, classes.csv)."""

    def __init__(self, argv=None):
        self.skills = {r['name'].lower(): r for r in facts.read_csv('skills.csv', argv)}
        self.synergies = {}
        for name, r in self.skills.items():
            for target in facts_items(r['synergy_plus2_to_with_5_ranks']):
                match = re.fullmatch(r'(.+?) \(from (.+)\)', target)
                self.synergies.setdefault(name, []).append(
                    (match.group(1).lower(), match.group(2).lower()) if match else (target.lower(), None))
        self.feats = {}
        for r in facts.read_csv('feat_effects.csv', argv):
            if r['modifies'] == 'skill' and not r['condition'].strip() and r['target'] != 'chosen':
                self.feats.setdefault(r['feat'].lower(), []).append((r['target'].lower(), int(r['value'])))
        self.hide = {r['size'].lower(): int(r['hide_modifier']) for r in facts.read_csv('sizes.csv', argv)}
        self.penalty = {r['name'].lower(): int(r['check_penalty'] or 0) for r in facts.read_csv('armor.csv', argv)}
        self.types = {r['creature_type']: r for r in facts.read_csv('creature_types.csv', argv)}
        self.classes = {r['name']: r for r in facts.read_csv('classes.csv', argv)}

    def check_penalty(self, armor_class):
        total = 0
        inner = re.search(r'\((.*)\)', armor_class.split(' or ')[0])
        for part in inner.group(1).split(',') if inner else []:
            match = re.fullmatch(r'\s*[+-]\d+ (?:\+\d+ )?(.+?)\s*', part.replace('*', ' '))
            if not match:
                continue
            name = re.sub(r' armor$', '', match.group(1).lower())
            if name in self.penalty:
                total += self.penalty[name]
            elif 'shield' in name:
                total += -10 if 'tower' in name else (-2 if 'heavy' in name else -1)
        return total

    def racial_bonuses(self, row, class_match=None, known_out=None):
        """{skill name (lower): racial bonus}: what the block's totals hold beyond what ranks can buy.
        +8 on Swim and Climb for a creature with that movement; above the most ranks a skill can
        have; and, where the ranks the block needs exceed the creature's skill points, the rest
        spread evenly over the skills the block marks "*", in steps of two. known_out, a dict,
        gets by skill name what the totals hold that is neither ranks nor racial bonus."""
        scores = {k: None if row[k].strip() in ('-', '\u2014', '') else int(row[k]) for k in ABILITY_KEYS}
        dice = int(sum(Fraction(count) for count, _ in DICE.findall(row['hit_dice'].split(' plus ')[0])))
        feat_names = [re.sub(r'\s*\(b\)$', '', f.lower()) for f in facts_items(row['feats'])]
        penalty = self.check_penalty(row['armor_class'])
        land = re.match(r'\s*(\d+) ft', row['speed'])
        land = int(land.group(1)) if land else 30
        entries = []
        for item in facts_items(row['skills']):
            match = re.match(r'^(.+?) ([+-]?\d+)(\*?)(?: \(.*\))?(\*?)$', item)
            if not match:
                continue
            name = match.group(1).strip()
            sub = re.fullmatch(r'(.+?) \((.+)\)', name)
            skill = (sub.group(1) if sub else name).lower()
            fact = self.skills.get(skill)
            if fact is None:
                continue
            score = scores.get(fact['key_ability'].lower())
            known = score // 2 - 5 if score is not None else 0
            if skill == 'hide':
                known += self.hide.get(row['size'].strip().lower(), 0)
            if skill == 'jump':
                known += (land - 30) // 10 * 4 if land > 30 else -((30 - land) // 10) * 6
            for feat in feat_names:
                known += sum(v for target, v in self.feats.get(feat, []) if target == skill)
                focus = re.fullmatch(r'skill focus \((.+)\)', feat)
                if focus and focus.group(1) == name.lower():
                    known += 3
            if fact['armor_check_penalty'] in ('yes', 'double'):
                known += penalty * (2 if fact['armor_check_penalty'] == 'double' else 1)
            entries.append({'name': name.lower(), 'skill': skill, 'total': int(match.group(2)), 'known': known,
                            'star': bool(match.group(3) or match.group(4))})
        # A synergy counts where its source needs five ranks or more.
        needs = [e['total'] - e['known'] for e in entries]
        for target in entries:
            for source, need in zip(entries, needs):
                for skill, from_name in self.synergies.get(source['skill'], []):
                    if skill == target['skill'] and need >= 5 and from_name in (None, source['name']):
                        target['known'] += 2
        int_score = scores['int']
        int_mod = int_score // 2 - 5 if int_score is not None else None
        if class_match is not None and class_match.group('cls') in self.classes:
            cls = self.classes[class_match.group('cls')]
            level = int(class_match.group('level'))
            class_skills = [c.strip().lower().split(' (')[0] for c in cls['class_skills'].split(';')]
            for e in entries:
                e['cap'] = level + 3 if e['skill'] in class_skills else (level + 3) // 2
            points = int(cls['skill_points_per_level'])
            quadruple = level + 3
        else:
            for e in entries:
                e['cap'] = max(1, dice) + 3
            points = int(self.types[row['type'].strip()]['skill_points_per_hd'])
            quadruple = max(1, dice) + 3
        budget = 0 if int_mod is None else max(1, points + int_mod) * quadruple
        speeds = row['speed'].lower()
        for e in entries:
            e['need'] = e['total'] - e['known']
            moving = SPEED_SKILLS.get(e['skill'])
            e['bonus'] = max(0, min(SPEED_SKILL_BONUS, e['need'])) if moving and re.search(
                r'\b%s \d+' % moving, speeds) else 0
            e['room'] = max(0, e['need'] - e['bonus'])
            e['extra'] = max(0, e['room'] - e['cap'])
        excess = sum(min(e['room'], e['cap']) for e in entries) - budget
        marked = [e for e in entries if e['star'] and e['room'] > e['extra']]
        if excess > 0 and marked:
            # The even level that the marked skills' extras rise to.
            low, high = 0.0, float(max(e['room'] for e in marked))
            for _ in range(50):
                level = (low + high) / 2
                if sum(min(e['room'], max(e['extra'], level)) - e['extra'] for e in marked) < excess:
                    low = level
                else:
                    high = level
            for e in marked:
                e['extra'] = min(e['room'], max(e['extra'], high))
        if known_out is not None:
            known_out.update({e['name']: e['known'] for e in entries})
        out = {}
        for e in entries:
            extra = e['extra']
            if extra > 0:
                extra = min(-(-int(round(extra * 1000)) // 2000) * 2, e['room'])
            if e['bonus'] + extra > 0:
                out[e['name']] = e['bonus'] + extra
        return out


NATURAL_ARMOR_FEATS = {'improved natural armor': 1, 'armor skin': 1}


def natural_of_feats(row):
    """The natural armour the block's feats give ("Improved Natural Armor (2)" twice)."""
    total = 0
    for item in facts_items(row['feats']):
        match = re.fullmatch(r'(.+?)(?: \((\d+)\))?(?: \(B\))?', item.strip())
        total += NATURAL_ARMOR_FEATS.get(match.group(1).lower(), 0) * int(match.group(2) or 1)
    return total


def form_of(row):
    """The hit dice of a lycanthrope's form ("1d8+1 plus 2d8+6" in "Werewolf, Wolf Form"): its base
    creature's and its animal's, which progress apart."""
    return ' plus ' in row['hit_dice'] and row['name'].endswith(' Form')


# Racial skill bonuses the rules give a humanoid race whose bestiary block is a 1st-level warrior
# in armour: its totals carry the armour's check penalty and cross-class ranks, so that what they
# hold beyond ranks is no racial bonus (the hobgoblin's Hide +3 and Move Silently +3 in studded
# leather and a light shield are ranks, Dexterity, the penalty and its +4 on Move Silently alone).
RULES_RACIAL_SKILLS = {'Hobgoblin': {'move silently': 4}}


def racial_trait_bonuses(race_name, traits, skill_ids):
    """The skill bonuses racial_traits.csv gives a race that always apply, by skill name."""
    return {t['target'].strip().lower(): int(t['value']) for t in traits.get(race_name, [])
            if t['kind'] == 'skill' and not t['condition'].strip()}


def skill_totals(row, skill_ids, notes):
    """The block's skill totals, which make-monsters reaches by buying ranks through the rules engine."""
    out = []
    for item in facts_items(row['skills']):
        match = re.match(r'^(.+?) ([+-]?\d+)\*?(?: \(.*\))?\*?$', item)
        if not match:
            continue
        name = match.group(1).strip()
        sub = re.fullmatch(r'(.+?) \((.+)\)', name)
        skill, sub_name = (sub.group(1), sub.group(2)) if sub else (name, None)
        found = skill_ids.get(skill.lower())
        if found is None:
            continue
        sub_guid = found[1].get(sub_name.lower()) if sub_name else None
        if sub_name and sub_guid is None:
            notes.append('skill %r' % name)
            continue
        out.append({'skill': found[0], 'sub': sub_guid, 'total': int(match.group(2))})
    return out


def block_abilities(row):
    """The block's six scores, null for an absent one."""
    scores, none = abilities(row)
    return [None if n else v for v, n in zip(scores, none)]


SAVE_FEATS = [('great fortitude', 0), ('lightning reflexes', 1), ('iron will', 2)]


def feat_list_names(row):
    return [re.sub(r'\s*\(.*\)$', '', item).lower() for item in facts_items(row['feats'])]


def good_saves(row, creature, dice, scores, none, feat_names):
    """Which saves are good: the creature type's, unless the block's totals say otherwise (air and
    fire elementals have a good Reflex save where other elementals have a good Fortitude)."""
    out = [creature[s] == 'yes' for s in ('fort_good', 'ref_good', 'will_good')]
    hit_dice = int(dice)
    # One hit die tells them apart too (+2 or +0): a dire rat's good Will is its own.
    if hit_dice < 1:
        return out
    good, poor = hit_dice // 2 + 2, hit_dice // 3
    for i, (key, ability) in enumerate((('fort', 2), ('ref', 1), ('will', 4))):
        match = re.match(r'\s*([+-]?\d+)', row[key])
        if not match:
            continue
        base = int(match.group(1)) - (0 if none[ability] else scores[ability] // 2 - 5)
        base -= sum(2 for name, save in SAVE_FEATS if save == i and name in feat_names)
        if base == good:
            out[i] = True
        elif base == poor:
            out[i] = False
    return out


def form_saves(row, creature, dice, scores, none):
    """What a lycanthrope's form has on each save beyond the one progression of its hit dice: its
    base creature's dice and its animal's progress apart, and the block gives their sum."""
    good = good_saves(row, creature, dice, scores, none, feat_list_names(row))
    hit_dice = int(dice)
    out = []
    for i, (key, ability) in enumerate((('fort', 2), ('ref', 1), ('will', 4))):
        match = re.match(r'\s*([+-]?\d+)', row[key])
        if not match:
            out.append(0)
            continue
        base = int(match.group(1)) - (0 if none[ability] else scores[ability] // 2 - 5)
        base -= sum(2 for name, save in SAVE_FEATS if save == i and name in feat_list_names(row))
        out.append(base - (hit_dice // 2 + 2 if good[i] else hit_dice // 3))
    return out


def portrait(name, type_name):
    """The bundled picture of the bestiary's folder (Portraits/BST) that shows the creature's kind."""
    if type_name == 'Dragon':
        return 'BST/Dragon'
    if re.search(r'\b(Wolf|Worg|Dog|Jackal)\b', name):
        return 'BST/Wolf'
    return ''


def facts_items(cell):
    return [part.strip() for part in cell.split(';') if part.strip()]


def feats(row, feat_ids, features, target_of=None):
    """The block's feats: a GUID, or [GUID, count, target, sub-target kind] for a feat taken several
    times ("Toughness (4)") or aimed at a weapon ("Weapon Focus (greatclub)", "(bite)"), with a fifth
    item 1 for a bonus feat ("Track (B)")."""
    out = []
    for item in facts_items(row['feats']):
        name = re.sub(r'\s*\(B\)$', '', item)
        bonus = name != item
        base = re.sub(r'\s*\(.*\)$', '', name)
        guid = feat_ids.get(name.lower()) or feat_ids.get(base.lower())
        if guid is None:
            features.append(item)
            continue
        inner = re.fullmatch(r'.*\((.+)\)', name)
        times = re.fullmatch(r'\d+', inner.group(1)) if inner else None
        target = target_of(guid, inner.group(1)) if inner and not times and target_of else None
        entry = guid
        if times or target or bonus:
            entry = [guid, int(times.group(0)) if times else 1] + (target or [None, 0])
        if bonus:
            # A bonus feat of the entry, which no feat point paid for.
            entry.append(1)
        if entry not in out:
            out.append(entry)
    return out


# Names the facts misspell (race_texts.MISSPELT) stand for the records of the names they mean.
# The id a misspelt name's own record had stays unused, so the records after it keep the ids saved
# documents of the older format name them by (documents naming its GUID read it as the right
# record's: DSpecialAttack).
MISSPELT = race_texts.MISSPELT


class Kinds:
    """The rows of a kind table: a shipped row of the same name, else a new one of ours."""

    def __init__(self, db, table, kind, first_id, with_type):
        self.table, self.kind, self.next_id, self.with_type = table, kind, first_id, with_type
        self.types = {}
        self.shipped = {name.lower(): guid for guid, name in db.execute('SELECT [Guid], [Name] FROM %s' % table)}
        self.new = {}
        self.misspelt = set()

    def get(self, name, kind_type=0):
        key = name.lower()
        if key in MISSPELT:
            if key not in self.shipped and key not in self.misspelt:
                self.misspelt.add(key)
                self.next_id += 1
            return self.get(MISSPELT[key], kind_type)
        if kind_type:
            self.types[key] = kind_type
        if key in self.shipped:
            return self.shipped[key]
        if key not in self.new:
            self.new[key] = [self.next_id, facts.guid(self.kind, name), name]
            self.next_id += 1
        return self.new[key][1]

    def rows(self):
        rows = sorted(self.new.values())
        return [r + [self.types.get(r[2].lower(), 0)] for r in rows] if self.with_type else rows


# "Spells (caster level 9th)"; kind type 3 of [info Race Special Attack] carries a class and level.
SPELLS = re.compile(r'Spells \(caster level (\d+)(?:st|nd|rd|th)\)')
CASTER_ATTACK = 3

NUMBER = re.compile(r'(?<=[ (])(\d+)(?=$|[ /),;.])')


def described(text, table):
    """A special attack or quality: its record (the first number made the record's %d) and numbers."""
    plain = text.replace('%', '%%')
    match = NUMBER.search(plain)
    if match:
        return table.get(plain[:match.start()] + '%d' + plain[match.end():]), [int(match.group(1)), 0, 0]
    return table.get(plain), [0, 0, 0]


# A special attack's damage with its bonus ("Rend 2d6+9"), and the shares of the Strength
# modifier a bonus may be (a single attack's 1 1/2, a primary's 1, a secondary's 1/2), in percent.
DAMAGE_BONUS = re.compile(r'\d+d\d+\+(\d+)(?!.*\d+d\d+)')
STRENGTH_SHARES = [150, 100, 50]


def strength_share(text, row):
    """The share of the Strength modifier (percent) that the attack's damage bonus is, so that the
    bonus follows a change of Strength (a template's); 0 when it is none, or none alone."""
    match = DAMAGE_BONUS.search(text)
    score = row['str'].strip()
    if not match or not score.isdigit():
        return 0
    modifier = int(score) // 2 - 5
    shares = [share for share in STRENGTH_SHARES if modifier > 0 and share * modifier // 100 == int(match.group(1))]
    return shares[0] if len(shares) == 1 else 0


def content_database():
    """The schema with every shipped content file but ours, to look ids and GUIDs up by name."""
    db = sqlite3.connect(':memory:')
    root = os.path.join(facts.ROOT, 'database')
    files = [os.path.join(root, 'schema.sql')] + [os.path.join(root, 'content', n) for n in
                                                 ('sets.sql', 'settings.sql', 'lookups.sql', 'tables.sql', 'records.sql')]
    files += [f for f in sorted(glob.glob(os.path.join(root, 'content', 'generated', '*.sql')))
              if os.path.basename(f) != SQL_NAME]
    for name in files:
        with open(name, encoding='utf-8') as f:
            db.executescript(f.read())
    return db


def same_as(rows):
    """A lycanthrope's other forms give their feats as "(same as human form)": the feats of the
    row of that form of the same creature."""
    by_name = {r['name']: r for r in rows}
    for row in rows:
        match = re.fullmatch(r'\(same as (\w+) form\)', row['feats'].strip().lower())
        if not match:
            continue
        form = match.group(1) + ' form'
        best = None
        for other in by_name:
            prefix = other[:-len(form) - 1].rstrip(', ')
            if other.lower().endswith(' ' + form) and other != row['name'] and \
                    re.match(re.escape(prefix) + r'[, ]', row['name']) and (best is None or len(other) > len(best)):
                best = other
        if best is not None:
            row['feats'] = by_name[best]['feats']
    return rows


def main(argv=None):
    rows = same_as(facts.read_csv('monsters.csv', argv))
    creature_types = {r['creature_type']: r for r in facts.read_csv('creature_types.csv', argv)}
    class_names = {r['name'] for r in facts.read_csv('classes.csv', argv)}
    playable = {r['name']: r for r in facts.read_csv('races.csv', argv)}
    npc_classes = {r['name']: r['kind'] == 'npc' for r in facts.read_csv('classes.csv', argv)}
    feat_ids = gen_feats.feat_guids(argv)
    skill_facts = SkillFacts(argv)
    traits = {}
    for trait in facts.read_csv('racial_traits.csv', argv):
        traits.setdefault(trait['race'].strip(), []).append(trait)

    db = content_database()
    weapons = weapon_nouns(argv, {name.lower(): guid for guid, name in db.execute('SELECT [Guid], [Name] FROM [info Weapons]')})
    material_ids = {name: guid for guid, name in db.execute('SELECT [Guid], [Name] FROM [info Exotic Material]')}
    armor_weights = {guid: weight for guid, weight in db.execute('SELECT [Guid], [WeightType] FROM [info Armor]')}
    magic_ids = {name.lower(): guid for guid, name in db.execute('SELECT [Guid], [Name] FROM [info Rings] UNION ALL '
                                                                 'SELECT [Guid], [Name] FROM [info Wondrous Items]')}
    size_ids = {name.lower(): value for value, name in db.execute('SELECT [ID], [NAME] FROM [info Size]')}
    subtype_ids = {name.lower(): value for value, name in db.execute('SELECT [Id], [Name] FROM [info Race Subtypes]')}
    skill_ids = {}
    for guid, name, stat in db.execute('SELECT [Guid], [NAME], [StatId] FROM [info Skill]'):
        skill_ids[name.lower()] = (guid, {}, stat)
    for guid, sub, name in db.execute('SELECT [Guid], [SubGuid], [NAME] FROM [info Skill Sub]'):
        for entry in skill_ids.values():
            if entry[0] == guid:
                entry[1][name.lower()] = sub
    armor_ids = {name.lower(): guid for guid, name in db.execute('SELECT [Guid], [Name] FROM [info Armor]')}
    shield_ids = {name.lower(): guid for guid, name in db.execute('SELECT [Guid], [Name] FROM [info Shield]')}
    attack_kinds = Kinds(db, '[types Race Attack]', 'race attack', 1, False)
    special_attacks = Kinds(db, '[info Race Special Attack]', 'monster special attack', 3000, True)
    special_qualities = Kinds(db, '[info Race Special Quality]', 'monster special quality', 3000, False)

    sorcerer = gen_classes.class_guid('Sorcerer')
    strength = set()
    by_name = {r['name']: r for r in rows}
    races, monsters, notes = [], [], []
    race_names = set()

    feat_targets = {guid: target for guid, target in db.execute('SELECT [Guid], [Target] FROM [info Feat]')}

    def target_of(feat, text):
        """A weapon feat's target: [weapon GUID, 1] for a weapon, [natural attack kind, 0] for an
        attack of the creature ("Weapon Focus (claw)")."""
        if feat_targets.get(feat) != 1:
            return None
        weapon = weapons.find(text)
        if weapon is not None:
            return [weapon['weapon'], 1]
        kind = singular(text.strip())
        key = kind.lower()
        if key in attack_kinds.shipped or key in attack_kinds.new:
            return [attack_kinds.get(kind[:1].upper() + kind[1:]), 0]
        return None

    def proficiencies(row):
        """The weapons of the block and the armour it wears (with the lighter kinds, and shields
        with any armour): a creature is proficient with the gear its entry gives it."""
        profs = []
        for weapon in armed(row, weapons, []):
            if weapon['weapon'] not in profs:
                profs.append(weapon['weapon'])
        flags = 0
        for alternative in row['armor_class'].split(' or '):
            for table, guid, _ in worn(alternative, armor_ids, shield_ids, []):
                if table not in ('armor', 'shield'):
                    continue
                flags |= RACE_SHIELD
                if table == 'armor':
                    for weight in range(int(armor_weights[guid]) + 1):
                        flags |= RACE_ARMOR[weight]
        return profs, flags

    def race_of(row, name, category, racial_dice=None):
        row_notes = []
        type_name = row['type'].strip()
        creature = creature_types.get(type_name)
        if creature is None:
            fail('%s: creature type %r' % (row['name'], type_name))
        size = size_ids[row['size'].strip().lower()]
        dice, die = hit_dice(row['hit_dice'])
        if racial_dice is not None:
            dice = racial_dice
        scores, none = abilities(row)
        features = []
        subtypes = []
        for sub in re.split(r'[;,]', row['subtypes']):
            sub = sub.strip()
            if not sub:
                continue
            if sub.lower() in subtype_ids:
                subtypes.append(subtype_ids[sub.lower()])
            else:
                features.append(sub + ' subtype')
        mod, align = alignment(row['alignment'], type_name)
        specials = []
        for item in facts_items(row['special_attacks']):
            casting = SPELLS.fullmatch(item)
            if casting:
                # Spells cast as a class member: true dragons cast as sorcerers; the others' blocks
                # name no class.
                specials.append({'kind': special_attacks.get('Spells', CASTER_ATTACK), 'params': [0, 0, 0],
                                 'casterLevel': int(casting.group(1)),
                                 'casterClass': sorcerer if type_name == 'Dragon' else None})
                continue
            guid, params = described(item, special_attacks)
            params[2] = strength_share(item, row)
            specials.append({'kind': guid, 'params': params})
        qualities = []
        quality_items = facts_items(row['special_qualities'])
        if type_name == 'Dragon' and TRUE_DRAGON.fullmatch(row['name']):
            quality_items += [q for q in DRAGON_QUALITIES if not any(
                re.sub(r'\d+', '', q).lower() == re.sub(r'\d+', '', own).lower() for own in quality_items)]
        for item in quality_items:
            guid, params = described(item, special_qualities)
            qualities.append({'kind': guid, 'params': params})
        natural = attacks(row, row_notes, weapons, features)
        for attack in natural:
            kind = attack['kind']
            enhancement = MAGIC_NATURAL.get((row['name'], kind))
            if enhancement:
                attack['enhancement'] = enhancement
            attack['kind'] = attack_kinds.get(kind)
            # A natural melee attack that is no touch adds the Strength modifier to its damage.
            if not attack['ranged'] and not attack['touch'] and 'touch' not in kind.lower() and 'ray' not in kind.lower() \
                    and kind != 'Swarm':
                strength.add(attack['kind'])
        feat_list = feats(row, feat_ids, features, target_of)
        # A race a character can be played of (the psionic races) is what races.csv and
        # racial_traits.csv make it, not its bestiary member: a member of one racial die given
        # way to a class level chose his feat as that level's, so the race gives its bonus feats
        # alone.
        race_row = playable.get(name)
        if race_row is not None and racial_dice is not None:
            feat_list = [f for f in feat_list if isinstance(f, list) and len(f) > 4 and f[4] == 1]
        base_name = name if racial_dice is not None or race_row is not None else None
        known = {}
        bonuses = skill_facts.racial_bonuses(row, CLASSED.match(row['name']) if racial_dice is not None else None, known)
        if base_name in traits:
            bonuses = racial_trait_bonuses(base_name, traits, skill_ids)
        elif base_name in RULES_RACIAL_SKILLS:
            bonuses = dict(RULES_RACIAL_SKILLS[base_name])
        skill_list = skills(row, skill_ids, scores, row_notes, bonuses, known)
        if not skill_list and TRUE_DRAGON.fullmatch(row['name']):
            # The facts name no skills of a true dragon: its race holds its class skills, unranked.
            for item in DRAGON_CLASS_SKILLS:
                skill, _, sub = item.partition(' (')
                found = skill_ids[skill.lower()]
                skill_list.append({'skill': found[0], 'sub': found[1][sub.rstrip(')').lower()] if sub else None,
                                   'ranks': 0, 'bonus': 0})
        weapon_profs, race_flags = proficiencies(row)
        climates = sorted({CLIMATES[w.lower()] for w in re.findall(r'\b(Any|Cold|Temperate|Warm)\b', row['environment'])})
        level_adjustment = re.match(r'\s*([+-]?\d+)', row['level_adjustment'])
        level_adjustment = int(level_adjustment.group(1)) if level_adjustment else 0
        race_scores = scores
        if race_row is not None:
            race_scores = [0 if n else 10 + int(race_row[k + '_adj'] or 0) for k, n in zip(ABILITY_KEYS, none)]
            for trait in traits.get(name, []):
                if trait['kind'] == 'level_adjustment':
                    level_adjustment = int(trait['value'])
                elif trait['kind'] == 'power_points':
                    qualities.append({'kind': facts.fixed('kSpecialQualityBonusPowerPoints'),
                                      'params': [int(trait['value']), 0, 0]})
        notes.extend('%s: %s' % (row['name'], n) for n in row_notes)
        return {
            'file': name,
            'size': size,
            'raceClass': gen_classes.class_guid(type_name),
            'subTypes': subtypes,
            'category': category,
            'hitDice': dice,
            'hitDie': die,
            'abilities': race_scores,
            'noAbilities': none,
            'goodSaves': good_saves(row, creature, dice, scores, none, feat_list_names(row)) if racial_dice is None
            else [creature[s] == 'yes' for s in ('fort_good', 'ref_good', 'will_good')],
            'saveBonuses': form_saves(row, creature, dice, scores, none) if form_of(row) else [0, 0, 0],
            'baseSkillPoints': int(creature['skill_points_per_hd']),
            'speeds': speeds(row['speed'], notes),
            'armorClass': armor_bonuses(row['armor_class'], subtype_ids['incorporeal'] in subtypes,
                                        natural_of_feats(row)),
            'attacks': natural,
            'specialAttacks': specials,
            'specialQualities': qualities,
            'feats': feat_list,
            'skills': skill_list,
            'challengeRating': race_challenge(row, racial_dice),
            'treasure': treasure(row['treasure']),
            'alignmentMod': mod,
            'alignment': align,
            'advance': advancement(row['advancement'], size_ids, size),
            'levelAdjustment': level_adjustment,
            'climates': climates,
            'sizeStats': size_stats(row, size),
            'sizeDirection': size_direction(row, size, type_name),
            'features': features,
            'portrait': portrait(row['name'], type_name),
            # The notes: a race made from a member with class levels leaves that member's attacks out.
            'texts': race_texts.monster_texts(row, with_combat=racial_dice is None),
            'weaponProfs': weapon_profs,
            'raceFlags': race_flags,
        }

    def race_challenge(row, racial_dice):
        """The block's rating; a race known only with a class level of a player class (a blue
        psion) keeps what the block has beyond that level."""
        rating = challenge(row['challenge_rating'])
        match = CLASSED.match(row['name']) if racial_dice is not None else None
        if match and npc_classes.get(match.group('cls')) is False:
            rating = max(0.0, rating - int(match.group('level')))
        return rating

    def size_stats(row, size):
        # A block without space and reach takes those of its size.
        reach, width, length = db.execute('SELECT [NatReach], [FaceWidth], [FaceLength] FROM [info Size Scale] '
                                          'WHERE [ID]=? AND [SubId]=0', (size,)).fetchone()
        space = feet(row['space']) if row['space'].strip() else None
        return [space if space is not None else float(width), space if space is not None else float(length),
                feet(row['reach']) if row['reach'].strip() else float(reach)]

    def size_direction(row, size, type_name):
        """1 for a long creature, 0 for a tall one: at Large and above a reach shorter than a tall
        creature's of the size says long; below, where both reach as far, the kinds that go on
        four legs or none are long (a wolf grown Large reaches 5 ft., not 10)."""
        tall_reach, = db.execute('SELECT [RevisedReach] FROM [info Size Scale] WHERE [ID]=? AND [SubId]=0',
                                 (size,)).fetchone()
        if row['reach'].strip() and size > SIZE_WORDS.index('medium'):
            return 1 if feet(row['reach']) < tall_reach else 0
        return 1 if type_name in LONG_KINDS else 0

    def block(row):
        """What make-monsters gives the monster beyond its race: the block's scores, armour worn,
        feats and skill totals."""
        row_notes = []
        out = {'abilities': block_abilities(row),
               'worn': worn(row['armor_class'], armor_ids, shield_ids, row_notes, magic_ids),
               'weapons': [dict(w, size=size_ids[w['size']] if w['size'] else None,
                                material=material_ids[w['material']] if w['material'] else None)
                           for w in armed(row, weapons, row_notes)],
               'blockFeats': feats(row, feat_ids, [], target_of),
               'blockSkills': skill_totals(row, skill_ids, row_notes)}
        # A lycanthrope's forms share the block's hit points: the animal's dice take the animal
        # form's Constitution, the base creature's its own.
        if form_of(row) and re.fullmatch(r'\d+', row['hit_points'].strip()):
            out['hitPoints'] = int(row['hit_points'])
        # Their base attacks add up the same way.
        if form_of(row) and re.fullmatch(r'[+-]?\d+', row['base_attack'].strip()):
            out['baseAttack'] = int(row['base_attack'])
        notes.extend('%s: %s' % (row['name'], n) for n in row_notes)
        return out

    domain_rows = {d['domain'].strip(): d for d in facts.read_csv('domains.csv', argv)}
    short_alignments = {v: k for k, v in gen_domains.ALIGNMENTS.items()}

    def cleric_domains(row):
        picks = CLERIC_DOMAINS.get(row['name'])
        if not picks:
            fail('%s: a cleric without domains picked' % row['name'])
        alignment = ALIGNMENTS.get(re.sub(r'^(always|usually|often) ', '', row['alignment'].strip().lower()))
        for pick in picks:
            allowed = [a.strip() for a in domain_rows[pick]['alignment_restriction'].split('/') if a.strip()]
            if allowed and short_alignments.get(alignment) not in allowed:
                fail('%s: domain %s is not for its alignment' % (row['name'], pick))
        return [gen_domains.domain_guid(pick) for pick in picks]

    # The favoured enemies a ranger's block names ("Favored enemy elves (+4)"), as the Features
    # page picks them: the kinds of [info Ranger Favored Enemy] with their bonuses.
    enemy_ids = {name.lower(): id for id, name in db.execute('SELECT [Id], [Name] FROM [info Ranger Favored Enemy]')}
    enemy_ids.update({name.lower(): id for id, name in gen_class_features.enemy_kinds(argv)})

    def favored_enemies(row):
        out = []
        for quality in facts_items(row['special_qualities']):
            found = re.fullmatch(r'Favored enemy (.+?) \(\+(\d+)\)', quality.strip(), re.I)
            if not found:
                continue
            kind = ENEMY_WORDS.get(found.group(1).lower())
            if kind is None or kind.lower() not in enemy_ids:
                fail('%s: no favoured enemy kind for %r' % (row['name'], found.group(1)))
            out.append({'kind': enemy_ids[kind.lower()], 'bonus': int(found.group(2))})
        return out

    classed_rows = []
    for row in rows:
        match = CLASSED.match(row['name'])
        if match and match.group('cls') in class_names:
            classed_rows.append((row, match))
            continue
        # A playable race's block of one die ("Xeph", "Dromite") is its 1st-level warrior, as the
        # other races' blocks name theirs.
        if row['name'] in playable and re.fullmatch(r'1d8[+-]?\d*', row['hit_dice'].strip()):
            classed_rows.append((row, CLASSED.match('%s, 1st-Level Warrior' % row['name'])))
            continue
        name = document_name(row['name'])
        if name in race_names:
            fail('two monsters named %r' % name)
        race_names.add(name)
        races.append(race_of(row, name, MONSTERS))
        entry = dict(block(row), file=monster_name(name), row=row['name'], race=name, raceFolder='Fauna Register',
                     classes=[])
        # The facts leave a true dragon's feats and skills blank: it takes those of its hit dice.
        if TRUE_DRAGON.fullmatch(row['name']) and not row['feats'].strip() and not row['skills'].strip():
            entry['takeOpen'] = True
        monsters.append(entry)

    for row, match in classed_rows:
        base = match.group('base')
        level = int(match.group('level'))
        cls = gen_classes.class_guid(match.group('cls'))
        if base in PLAYER_RACES:
            race, folder = PLAYER_RACES[base], ''
        elif BASE_CREATURES.get(base, base) in by_name and by_name[BASE_CREATURES.get(base, base)] is not row:
            race, folder = document_name(BASE_CREATURES.get(base, base)), 'Fauna Register'
        else:
            # A humanoid known only with class levels: its race has the one racial hit die that
            # its first class level replaces.
            race, folder = base, 'Fauna Register'
            if race in race_names:
                fail('two races named %r' % race)
            race_names.add(race)
            races.append(race_of(row, race, MONSTER_RACES, racial_dice=1.0))
        name = row['name']
        if (name in race_names and name != race) or any(m['file'] == name for m in monsters):
            fail('two monsters named %r' % name)
        # The block's own rating, which its race and class levels need not make (a celestial
        # charger cleric's 13).
        entry = dict(block(row), file=name, row=row['name'], race=race, raceFolder=folder,
                     classes=[{'class': cls, 'level': level}], challengeRating=challenge(row['challenge_rating']))
        if match.group('cls') == 'Cleric':
            entry['domains'] = cleric_domains(row)
        enemies = favored_enemies(row)
        if enemies:
            entry['favoredEnemies'] = enemies
        # An advanced base creature: the block's racial dice beside the class levels ("8d10+7d8").
        groups = DICE.findall(row['hit_dice'])
        if folder and race in [r['file'] for r in races] and len(groups) > 1:
            own = next(r for r in races if r['file'] == race)
            racial = float(Fraction(groups[0][0]))
            if racial != own['hitDice'] and own['hitDice'] >= 1:
                entry['racialDice'] = racial
        monsters.append(entry)

    # A poison whose save DC the race's author gives; the bestiary's blocks name none.
    special_attacks.get('Poison (DC %d)')

    body = '-- Race categories: the races a new character chooses from, the bestiary\'s monsters and\n' \
           '-- the races of its humanoids with class levels.\n'
    body += facts.insert('[types Race Category]', ['Id', 'Name'], CATEGORIES)
    body += '\n-- How much treasure a creature carries of coins, goods and items.\n'
    body += facts.insert('[types Creature Treasure]', ['Id', 'Name'], TREASURE)
    body += '\n-- The monsters\' natural attacks.\n'
    body += facts.insert('[types Race Attack]', ['ID', 'Guid', 'Name', 'StrengthDamage'],
                         [r + [r[1] in strength] for r in attack_kinds.rows()])
    body += '\n-- The monsters\' special attacks and qualities; %d stands for the number each monster gives.\n'
    body += facts.insert('[info Race Special Attack]', ['ID', 'Guid', 'Name', 'Type'], special_attacks.rows())
    body += '\n'
    body += facts.insert('[info Race Special Quality]', ['ID', 'Guid', 'Name'], special_qualities.rows())
    body += '\n-- The racial classes\' skill points, (points + Intelligence modifier) x (hit dice + 3), and\n' \
            '-- feats, 1 + 1 per 3 hit dice of all its dice. A player race\'s die (none, or one that gives\n' \
            '-- way to the first class level) counts none; a gnoll\'s two dice count with its class levels.\n'
    for type_name, creature in sorted(creature_types.items()):
        body += ('UPDATE [info Class] SET [BFPBase] = 1, [BFPIntBonus] = 0, [BFPPerHD] = 3, [BFPIsTotalHD] = 1, '
                 '[BSPOperand1] = %d, [BSPOperator] = 1, [BSPOperand2] = 0, [BSPAbilityId] = 3, '
                 '[BSPAbilityValueType] = 2, [BSPMultiplyHD] = 1, [BSPBonusPerEHD] = 0, [SPAdvanceType] = 2 '
                 'WHERE [Guid] = \'%s\';\n') % (int(creature['skill_points_per_hd']),
                                               gen_classes.class_guid(type_name))
    sql = facts.write_sql(SQL_NAME, 'gen_monsters.py', body)

    with open(facts.output(OUTPUT, argv), 'w', encoding='utf-8') as f:
        f.write('{"_comment": "Generated by database/tools/gen_monsters.py from the rules facts; edit the generator, '
                'not this file.",\n "races": [\n')
        f.write(',\n'.join('  ' + json.dumps(r, ensure_ascii=False, sort_keys=True) for r in races))
        f.write('\n ],\n "monsters": [\n')
        f.write(',\n'.join('  ' + json.dumps(m, ensure_ascii=False, sort_keys=True) for m in monsters))
        f.write('\n ]\n}\n')
    for note in notes:
        print('left out: ' + note, file=sys.stderr)
    print('%s: %d races, %d monsters (%d with class levels)' % (OUTPUT, len(races), len(monsters), len(classed_rows)))
    print('%s: %d attack kinds, %d special attacks, %d special qualities' % (
        sql, len(attack_kinds.new), len(special_attacks.new), len(special_qualities.new)))


if __name__ == '__main__':
    main()
