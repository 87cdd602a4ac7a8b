#!/usr/bin/env python3
"""Random magic items of the core rules: the kind of item by grade, armour and shields, weapons,
potions, rings, rods, staffs, wands, scrolls with their spells, wondrous items, the special
abilities of armour, shields and weapons, and the designated foes of bane weapons and slaying
arrows.

Facts: random_magic_items.csv, with magic_items.csv, spells.csv, spell_levels.csv and
class_levels.csv for the records and casters the results name.

    python3 database/tools/gen_treasure_magic.py [--facts DIR]

Writes database/content/generated/treasure_magic.sql. Graded tables hold one row per band of the
facts, in the band columns of its grade (MinorMin/MinorMax, MedMin/MedMax, MajorMin/MajorMax),
0 in the others. Each master table names one generation table.
"""

import collections
import re

import facts
import gen_classes
import gen_items
import gen_magic_items
import gen_treasure as t

MAGIC_KINDS = {'Armor and Shields': 1, 'Weapons': 2, 'Potions and Oils': 3, 'Rings': 4, 'Rods': 5,
               'Scroll Types': 6, 'Staffs': 7, 'Wands': 8, 'Wondrous Items': 9}
# ItemType of the armour and shield table, and of the weapon table.
ARMOR, SHIELD, SPECIFIC_ARMOR, SPECIFIC_SHIELD, ARMOR_ABILITY_AGAIN = 1, 2, 3, 4, 5
WEAPON, SPECIFIC_WEAPON, WEAPON_ABILITY_AGAIN = 1, 2, 3
WEAPON_TYPES = {'Common Melee Weapons': t.KIND_COMMON_MELEE, 'Uncommon Weapons': t.KIND_UNCOMMON,
                'Common Ranged Weapons': t.KIND_COMMON_RANGED}
POTION_OF_SPELL, LISTED_POTION = 1, 2
ROLL_TWICE = 2
# [types Spell Caster]
ARCANE, DIVINE = 1, 2
# Magic item quality of the grades, as the generator passes it.
QUALITY = {'minor': 1, 'medium': 2, 'major': 3}
# [types Alignment Flags]
ALIGNMENT_FLAGS = {'lawful': 1, 'chaotic': 2, 'good': 8, 'evil': 16}

ALIGNMENTS = ['Chaos', 'Evil', 'Good', 'Law']
ENERGIES = ['Acid', 'Cold', 'Electricity', 'Fire', 'Sonic']

SHIELD_TYPES = {'Buckler': 'Buckler', 'Shield, light, wooden': 'Shield, Light Wood',
                'Shield, light, steel': 'Shield, Light Metal', 'Shield, heavy, wooden': 'Shield, Heavy Wood',
                'Shield, heavy, steel': 'Shield, Heavy Metal', 'Shield, tower': 'Shield, Tower Wood'}
SPECIFIC_WEAPON_NAMES = {
    'Screaming bolt': 'Bolt, Screaming Bolt', 'Silver dagger, masterwork': 'Silver Dagger',
    'Cold iron longsword, masterwork': 'Cold Iron Longsword',
}
RING_NAMES = {'Friend shield (pair)': 'Ring of Friend Shield'}
WONDROUS_NAMES = {'Ioun stone, orange': 'Ioun Stone, Orange Prism'}
WONDROUS_NAMES.update({'Manual of quickness in action +%d' % i: 'Manual of Quickness of Action +%d' % i
                       for i in range(1, 6)})

# Classes whose spell list a scroll or wand is taken from, in order of preference.
ARCANE_CLASSES = ['Wizard', 'Sorcerer', 'Bard']
DIVINE_CLASSES = ['Cleric', 'Druid', 'Paladin', 'Ranger']
WAND_CLASSES = ['Wizard', 'Cleric', 'Druid', 'Sorcerer', 'Bard', 'Ranger', 'Paladin']
WAND_PRICE = 750
WAND_CHARGES = 50

# Designated foes: a creature type's racial class, with an alignment for the outsiders of one.
FOE_TYPES = {'Aberrations': 'Aberration', 'Animals': 'Animal', 'Constructs': 'Construct', 'Dragons': 'Dragon',
             'Elementals': 'Elemental', 'Fey': 'Fey', 'Giants': 'Giant', 'Humanoids': 'Humanoid',
             'Magical beasts': 'Magical Beast', 'Monstrous humanoids': 'Monstrous Humanoid', 'Oozes': 'Ooze',
             'Outsiders': 'Outsider', 'Plants': 'Plant', 'Undead': 'Undead', 'Vermin': 'Vermin'}


class Graded:
    """Rows of one graded generation table, built band by band; a band shared among several
    results rotates its start across the grades so that each result gets values."""

    def __init__(self, name):
        self.name = name
        self.rows = []
        self.rotation = collections.Counter()
        self.shared = {}
        self.covered = collections.defaultdict(set)

    def add(self, column, low, high, variants, rotate_key=None):
        for a, b, i in t.split_band(low, high, len(variants), self.rotation[rotate_key]):
            self.rows.append(t.graded(column, a, b) + list(variants[i]))
            self.covered[rotate_key].add(i)
        self.note(low, high, variants, rotate_key)

    def note(self, low, high, variants, rotate_key):
        if len(variants) > 1:
            self.shared[rotate_key] = len(variants)
        if high - low + 1 < len(variants):
            self.rotation[rotate_key] += high - low + 1

    def unrolled(self):
        """Results whose band was too narrow for all their records: how many never come up."""
        return ['%s %r: %d of %d records never rolled' % (self.name, k, n - len(self.covered[k]), n)
                for k, n in self.shared.items() if len(self.covered[k]) < n]

    def check(self):
        t.check_graded_cover(self.name, self.rows)
        return self.rows


class Plain(Graded):
    def add(self, low, high, variants, rotate_key=None):
        for a, b, i in t.split_band(low, high, len(variants), self.rotation[rotate_key]):
            self.rows.append([a, b] + list(variants[i]))
            self.covered[rotate_key].add(i)
        self.note(low, high, variants, rotate_key)

    def check(self):
        t.check_cover(self.name, [(r[0], r[1]) for r in self.rows])
        return self.rows


def bands(row):
    return int(row['low']), int(row['high'])


class Spells:
    """Spell GUIDs as gen_spells.py gives them, the spell levels of each class, and the first
    class level with spells of each spell level."""

    def __init__(self, argv):
        self.material = {r['name'].strip(): float(r['material_cost_gp'] or 0) for r in facts.read_csv('spells.csv', argv)}
        self.records = t.Records('spell', [(r['name'].strip(), facts.guid('spell', r['name'].strip()))
                                           for r in facts.read_csv('spells.csv', argv)])
        self.names = {facts.guid('spell', r['name'].strip()): r['name'].strip()
                      for r in facts.read_csv('spells.csv', argv)}
        self.levels = collections.defaultdict(dict)
        self.domain_levels = collections.defaultdict(list)
        for r in facts.read_csv('spell_levels.csv', argv):
            if r['kind'].strip() == 'class':
                self.levels[r['spell'].strip()][r['class_or_domain'].strip()] = int(r['level'])
            else:
                self.domain_levels[r['spell'].strip()].append(int(r['level']))
        self.first = collections.defaultdict(dict)
        for r in facts.read_csv('class_levels.csv', argv):
            for level in range(10):
                if r['spells_per_day_%d' % level].strip() and level not in self.first[r['class']]:
                    self.first[r['class']][level] = int(r['level'])

    def level(self, guid, cls):
        return self.levels[self.names[guid]].get(cls)

    def min_caster_level(self, cls, level):
        return self.first[cls].get(level)


def scroll_class(spells, guid, level, classes, report):
    """The first class of the list that has the spell at the scroll's level; else the first that
    has it at all; else the first of the list."""
    for cls in classes:
        if spells.level(guid, cls) == level:
            return cls
    for cls in classes:
        if spells.level(guid, cls) is not None:
            report.append('%s: level %d scroll, %s level %d' % (spells.names[guid], level, cls,
                                                               spells.level(guid, cls)))
            return cls
    report.append('%s: no %s spell' % (spells.names[guid], '/'.join(classes)))
    return classes[0]


SPELL_CHOICE = re.compile(r'^(.*?)chaos/evil/good/law(.*)$', re.I)


def spell_variants(spells, result):
    m = SPELL_CHOICE.match(result)
    if m:
        return [spells.records.find(m.group(1) + a + m.group(2)) for a in ALIGNMENTS]
    return [spells.records.find(result)]


def wand_row(spells, result, price, report):
    """SpellId, CasterClass, OvrCasterLevel and OvrLevel of a wand: the class whose spell level and
    lowest caster level give the wand's price; a caster level or heightened level the price
    needs beyond those goes into the override columns."""
    name, caster, heightened = result, None, None
    m = re.fullmatch(r'(.*), heightened \((\d)(?:st|nd|rd|th)[- ]level(?: spell)?\)', name)
    if m:
        name, heightened = m.group(1), int(m.group(2))
    m = re.fullmatch(r'(.*) \((\d+)(?:st|nd|rd|th)\)', name)
    if m:
        name, caster = m.group(1), int(m.group(2))
    guid = spells.records.find(name)
    candidates = []
    for cls in WAND_CLASSES:
        level = spells.level(guid, cls)
        if level is None:
            continue
        level = heightened if heightened is not None else level
        default = spells.min_caster_level(cls, level)
        if default is None:
            continue
        candidates.append((cls, level, default))
    if not candidates and spells.domain_levels[spells.names[guid]]:
        # A spell of domains only: a cleric's, at its domain level, which the class list cannot
        # give, so the level is always written.
        level = heightened or min(spells.domain_levels[spells.names[guid]])
        cl = caster or int(price / (WAND_PRICE * max(level, 0.5)))
        return [guid, gen_classes.class_guid('Cleric'), cl, level]
    if not candidates:
        t.fail('wand of %s: no class casts it' % name)
    # Each of the 50 charges pays the spell's costly material component.
    price -= WAND_CHARGES * spells.material[spells.names[guid]]
    for cls, level, default in candidates:
        cl = caster or default
        if WAND_PRICE * max(level, 0.5) * cl == price:
            return [guid, gen_classes.class_guid(cls), cl if cl != default else 0,
                    heightened or 0]
    cls, level, default = candidates[0]
    cl = price / (WAND_PRICE * max(level, 0.5))
    if cl != int(cl):
        report.append('wand of %s: %s gp fits no caster level' % (name, price))
        cl = default
    return [guid, gen_classes.class_guid(cls), int(cl) if int(cl) != default else 0, heightened or 0]


def main(argv=None):
    rows = facts.read_csv('random_magic_items.csv', argv)
    report = []
    out = collections.OrderedDict()

    def graded_table(name, table, resolve):
        g = Graded(name)
        for r in rows:
            if r['table'] == table and r['low'].strip():
                low, high = bands(r)
                g.add(r['column'], low, high, resolve(r), r['result'])
        out[name] = (None, g.check())
        report.extend(g.unrolled())

    # The kind of item.
    graded_table('[Random Magic Item Generation]', 'Random Magic Item Generation',
                 lambda r: [[MAGIC_KINDS[r['roll_on'].strip()]]])

    # Armour and shields.
    def armor_kind(r):
        result = r['result']
        m = re.fullmatch(r'\+(\d+) (armor|shield)', result)
        if m:
            return [[ARMOR if m.group(2) == 'armor' else SHIELD, int(m.group(1))]]
        return [[{'Specific armor': SPECIFIC_ARMOR, 'Specific shield': SPECIFIC_SHIELD,
                  'Special ability and roll again': ARMOR_ABILITY_AGAIN}[result], 0]]

    graded_table('[Random Magic Armor And Shields]', 'Armor and Shields', armor_kind)
    armor_records, shield_records = t.armor_and_shields()
    for name, table, records, names in (('[Random Armor Type]', 'Random Armor Type', armor_records, {}),
                                        ('[Random Shield Type]', 'Random Shield Type', shield_records, SHIELD_TYPES)):
        p = Plain(name)
        for r in t.facts_rows(rows, table):
            # Every base item of a magic armour or shield is masterwork.
            p.add(*bands(r), [[records.find(names.get(r['result'], r['result'])), 1]])
        out[name] = (None, p.check())
    specific_armor = t.Records('specific armor', t.magic_records('armor', argv))
    specific_shields = t.Records('specific shield', t.magic_records('shield', argv))
    graded_table('[Random Specific Armors]', 'Specific Armors', lambda r: [[specific_armor.find(r['result'])]])
    graded_table('[Random Specific Shields]', 'Specific Shields', lambda r: [[specific_shields.find(r['result'])]])

    # Weapons.
    def weapon_kind(r):
        m = re.fullmatch(r'\+(\d+)', r['result'])
        if m:
            return [[WEAPON, int(m.group(1))]]
        return [[{'Specific weapon': SPECIFIC_WEAPON, 'Special ability and roll again': WEAPON_ABILITY_AGAIN}[
            r['result']], 0]]

    graded_table('[Random Magic Weapons]', 'Weapons', weapon_kind)
    p = Plain('[Random Weapon Type Determination]')
    for r in t.facts_rows(rows, 'Weapon Type Determination'):
        p.add(*bands(r), [[WEAPON_TYPES[r['roll_on'].strip()]]])
    out['[Random Weapon Type Determination]'] = (None, p.check())
    specific_weapons = t.Records('specific weapon', t.magic_records('weapon', argv))
    graded_table('[Random Specific Weapons]', 'Specific Weapons',
                 lambda r: [[specific_weapons.find(SPECIFIC_WEAPON_NAMES.get(r['result'], r['result']))]])

    # Potions: each a listed potion.
    potions = t.Records('potion', t.magic_records('potion', argv), drop=('potion', 'oil'))
    potions_and_oils = t.Records('potion', t.magic_records('potion', argv))

    def potion(r):
        result = r['result']
        m = re.fullmatch(r'(.*) \(potion or oil\)', result)
        if m:
            return [[LISTED_POTION, facts.NULL_GUID, 0, facts.NULL_GUID, potions_and_oils.find(n)]
                    for n in ('Potion of ' + m.group(1), 'Oil of ' + m.group(1))]
        if '(alignment)' in result:
            names = [result.replace('(alignment)', a) for a in ALIGNMENTS]
        elif '(type)' in result:
            names = [result.replace('(type)', e) for e in ENERGIES]
        else:
            names = [result]
        return [[LISTED_POTION, facts.NULL_GUID, 0, facts.NULL_GUID, potions.find(n)] for n in names]

    graded_table('[Random Potions and Oils]', 'Potions and Oils', potion)

    # Rings, rods and staffs.
    rings = t.Records('ring', t.magic_records('ring', argv), drop=('ring',))

    def ring(r):
        result = RING_NAMES.get(r['result'], r['result'])
        if result.startswith('Energy resistance, '):
            return [[rings.find('%s (%s)' % (result, e))] for e in ENERGIES]
        return [[rings.find(result)]]

    graded_table('[Random Rings]', 'Rings', ring)
    rods = t.Records('rod', t.magic_records('rod', argv), drop=('rod',))
    graded_table('[Random Rods]', 'Rods', lambda r: [[rods.find(r['result'])]])
    staffs = t.Records('staff', t.magic_records('staff', argv), drop=('staff',))
    graded_table('[Random Staffs]', 'Staffs', lambda r: [[staffs.find(r['result'])]])

    # Wands.
    spells = Spells(argv)
    graded_table('[Random Wands]', 'Wands', lambda r: [wand_row(spells, r['result'], float(r['price_gp']), report)])

    # Scrolls: arcane or divine, how many spells, each spell's level, then the spell.
    scroll_types = [[*bands(r), {'Arcane': ARCANE, 'Divine': DIVINE}[r['result']]]
                    for r in t.facts_rows(rows, 'Scroll Types')]
    t.check_cover('[Table 8-21 Scroll Types]', [(r[0], r[1]) for r in scroll_types])
    spell_counts = []
    for r in rows:
        if r['table'] == 'Number of Spells on a Scroll':
            spell_counts.append([QUALITY[r['column']], *t.dice(r['result'])])
    scroll_levels = Graded('[Table 8-23 Scroll Spell Level]')
    for r in t.facts_rows(rows, 'Scroll Spell Levels'):
        scroll_levels.add(r['column'], *bands(r), [[int(r['result'])]])
    scroll_levels = scroll_levels.check()
    scroll_tables = {}
    for kind, classes in (('Arcane', ARCANE_CLASSES), ('Divine', DIVINE_CLASSES)):
        table_rows = []
        for level in range(10):
            p = Plain('%s scrolls of level %d' % (kind, level))
            for r in t.facts_rows(rows, '%s Spell Scrolls (level %d)' % (kind, level)):
                variants = [[g, gen_classes.class_guid(scroll_class(spells, g, level, classes, report))]
                            for g in spell_variants(spells, r['result'])]
                p.add(*bands(r), variants, r['result'])
            table_rows += [[level] + row for row in p.check()]
            report.extend(p.unrolled())
        scroll_tables['[Random %s Spell Scrolls]' % kind] = table_rows

    # Wondrous items.
    wondrous = t.Records('wondrous item', t.magic_records('wondrous', argv))
    wondrous_tables = {}
    for column, name in (('minor', '[Random Wondrous Minor Items]'), ('medium', '[Random Wondrous Medium Items]'),
                         ('major', '[Random Wondrous Major Items]')):
        p = Plain(name)
        for r in t.facts_rows(rows, 'Wondrous Items', column):
            result = r['result']
            p.add(*bands(r), [[g] for g in wondrous.find_all(WONDROUS_NAMES.get(result, result))], result)
        wondrous_tables[name] = p.check()
        report.extend(p.unrolled())

    # Special abilities: ids of the abilities tables gen_magic_items.py writes.
    items = facts.read_csv('magic_items.csv', argv)
    armor_abilities = t.Records('armour ability', [(r[1], r[0]) for r in gen_magic_items.ability_rows(
        gen_magic_items.pick(items, gen_magic_items.KINDS['armor ability']), False)])
    weapon_abilities = t.Records('weapon ability', [(r[1], r[0]) for r in gen_magic_items.ability_rows(
        gen_magic_items.pick(items, gen_magic_items.KINDS['weapon ability']), True)])

    def ability(records):
        def resolve(r):
            if r['roll_on'].strip() == r['table']:
                return [[0, ROLL_TWICE]]
            # One spell resistance ability is shipped, whatever its value.
            name = re.sub(r'^(Spell resistance) \(\d+\)$', r'\1', r['result'])
            return [[records.find(name), 0]]
        return resolve

    for name, table, records in (('[Random Armor Special Abilities]', 'Armor Special Abilities', armor_abilities),
                                 ('[Random Shield Special Abilities]', 'Shield Special Abilities', armor_abilities),
                                 ('[Random Melee Weapon Special Abilities]', 'Melee Weapon Special Abilities',
                                  weapon_abilities),
                                 ('[Random Ranged Weapon Special Abilities]', 'Ranged Weapon Special Abilities',
                                  weapon_abilities)):
        graded_table(name, table, ability(records))

    # Designated foes: the bane and slaying arrow tables are the same table.
    bane = [(r['low'], r['high'], r['result']) for r in t.facts_rows(rows, 'Bane Designated Foe')]
    slaying = [(r['low'], r['high'], r['result']) for r in t.facts_rows(rows, 'Slaying Arrow Designated Type or Subtype')]
    if bane != slaying:
        t.fail('the bane and slaying arrow foe tables differ')
    # A foe is a class, with an alignment for an outsider of one: foes that come to the same
    # class and alignment (the humanoid and elemental subtypes) are one row of their summed
    # chances, so that a list of the foes names each once.
    chance = collections.OrderedDict()
    humanoids = []
    for low, high, result in bane:
        group, _, sub = result.partition(', ')
        if group not in FOE_TYPES:
            t.fail('designated foe %r' % result)
        align = ALIGNMENT_FLAGS.get(sub, 0) if group == 'Outsiders' else 0
        foe = (gen_classes.class_guid(FOE_TYPES[group]), align)
        chance[foe] = chance.get(foe, 0) + int(high) - int(low) + 1
        if group == 'Humanoids':
            humanoids.append(sub)
    foes, at = [], 1
    for (guid, align), width in chance.items():
        foes.append([at, at + width - 1, guid, align])
        at += width
    t.check_cover('[Table RFB186 Designated Foe]', [(f[0], f[1]) for f in foes])
    subtypes = race_subtypes()
    humanoid_rows = []
    for sub in humanoids:
        if sub.capitalize() not in subtypes:
            t.fail('humanoid subtype %s is not a race subtype' % sub)
        humanoid_rows.append([subtypes[sub.capitalize()], sub.capitalize()])

    graded_cols = t.GRADED_COLUMNS
    plain_cols = ['Min', 'Max']
    columns = {
        '[Random Magic Item Generation]': graded_cols + ['MagicItemType'],
        '[Random Magic Armor And Shields]': graded_cols + ['ItemType', 'Bonus'],
        '[Random Armor Type]': plain_cols + ['ItemId', 'IsMasterwork'],
        '[Random Shield Type]': plain_cols + ['ItemId', 'IsMasterwork'],
        '[Random Specific Armors]': graded_cols + ['ItemId'],
        '[Random Specific Shields]': graded_cols + ['ItemId'],
        '[Random Magic Weapons]': graded_cols + ['ItemType', 'Bonus'],
        '[Random Weapon Type Determination]': plain_cols + ['ItemType'],
        '[Random Specific Weapons]': graded_cols + ['ItemId'],
        '[Random Potions and Oils]': graded_cols + ['PotionType', 'SpellId', 'CasterLevel', 'CasterClass',
                                                    'SpecificId'],
        '[Random Rings]': graded_cols + ['RingId'],
        '[Random Rods]': graded_cols + ['ItemId'],
        '[Random Staffs]': graded_cols + ['ItemId'],
        '[Random Wands]': graded_cols + ['SpellId', 'CasterClass', 'OvrCasterLevel', 'OvrLevel'],
        '[Random Armor Special Abilities]': graded_cols + ['Type', 'Special'],
        '[Random Shield Special Abilities]': graded_cols + ['Type', 'Special'],
        '[Random Melee Weapon Special Abilities]': graded_cols + ['Type', 'Special'],
        '[Random Ranged Weapon Special Abilities]': graded_cols + ['Type', 'Special'],
    }
    masters = {
        '[Random Magic Item Generation]': '[Master Random Magic Items Generation]',
        '[Random Magic Armor And Shields]': '[Master Random Armor And Shield Generation]',
        '[Random Armor Type]': '[Master Random Armor Generation]',
        '[Random Shield Type]': '[Master Random Shield Generation]',
        '[Random Specific Armors]': '[Master Random Specific Armor Generation]',
        '[Random Specific Shields]': '[Master Random Specific Shield Generation]',
        '[Random Magic Weapons]': '[Master Random Weapon Generation]',
        '[Random Weapon Type Determination]': '[Master Random Weapon Type Determination]',
        '[Random Specific Weapons]': '[Master Random Specific Weapon Generation]',
        '[Random Potions and Oils]': '[Master Random Potion Generation]',
        '[Random Rings]': '[Master Random Ring Generation]',
        '[Random Rods]': '[Master Random Rod Generation]',
        '[Random Staffs]': '[Master Random Staff Generation]',
        '[Random Wands]': '[Master Random Wand Generation]',
        '[Random Armor Special Abilities]': '[Master Random Armor Special Ability Generation]',
        '[Random Shield Special Abilities]': '[Master Random Shield Special Ability Generation]',
        '[Random Melee Weapon Special Abilities]': '[Master Random Melee Weapon Special Ability Generation]',
        '[Random Ranged Weapon Special Abilities]': '[Master Random Ranged Weapon Special Ability Generation]',
        '[Random Arcane Spell Scrolls]': '[Master Random Arcane Scroll Generation]',
        '[Random Divine Spell Scrolls]': '[Master Random Divine Scroll Generation]',
        '[Random Wondrous Minor Items]': '[Master Random Wondrous Minor Items Generation]',
        '[Random Wondrous Medium Items]': '[Master Random Wondrous Medium Items Generation]',
        '[Random Wondrous Major Items]': '[Master Random Wondrous Major Items Generation]',
    }
    for name, table_rows in scroll_tables.items():
        columns[name] = ['Level', 'Min', 'Max', 'SpellId', 'CasterClass']
        out[name] = (None, table_rows)
    for name, table_rows in wondrous_tables.items():
        columns[name] = plain_cols + ['Id']
        out[name] = (None, table_rows)

    parts = ['-- Each master table names its one generation table.']
    for name, (_, table_rows) in out.items():
        parts.append(facts.insert(masters[name], t.MASTER_COLUMNS, t.master(masters[name], [(1, name)])))
        parts.append(facts.insert(name, columns[name], table_rows))
    parts += [
        '-- Scrolls: arcane (1) or divine (2), the number of spells by quality (1 minor, 2 medium, 3 major)',
        '-- and the level of each spell by grade.',
        facts.insert('[Table 8-21 Scroll Types]', ['Min', 'Max', 'CastType'], scroll_types),
        facts.insert('[Table 8-22 Number of Spells on a Scroll]', ['MagicType', 'DieCount', 'DieType'], spell_counts),
        facts.insert('[Table 8-23 Scroll Spell Level]', graded_cols + ['Level'], scroll_levels),
        '-- Foes of bane weapons and slaying arrows: a racial class, with an alignment flag for outsiders.',
        facts.insert('[Table RFB186 Designated Foe]', ['Min', 'Max', 'Id', 'AlignId'], foes),
        '-- Humanoid kinds a foe can be, under their race subtype ids.',
        facts.insert('[types Humanoid]', ['Id', 'Name'], humanoid_rows),
    ]
    print(facts.write_sql('treasure_magic.sql', 'gen_treasure_magic.py', '\n'.join(parts)))
    for name, (_, table_rows) in out.items():
        print('%s: %d' % (name, len(table_rows)))
    print('scroll types %d, spell counts %d, scroll levels %d, foes %d, humanoids %d' % (
        len(scroll_types), len(spell_counts), len(scroll_levels), len(foes), len(humanoid_rows)))
    for line in report:
        print('note:', line)


def race_subtypes():
    """Ids of [info Race Subtypes] (content/lookups.sql)."""
    with open(facts.os.path.join(facts.ROOT, 'database', 'content', 'lookups.sql'), encoding='utf-8') as f:
        text = f.read()
    start = text.index('INSERT INTO [info Race Subtypes]')
    block = text[start:text.index(';', start)]
    return {name: int(i) for i, name in re.findall(r"\((\d+), '([^']*)'\)", block)}


if __name__ == '__main__':
    main()
