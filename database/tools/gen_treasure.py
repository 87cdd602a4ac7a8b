#!/usr/bin/env python3
"""Treasure tables of the core rules: coins, goods and items by encounter level, the extra major
items above level 20, gems and art objects with their value tables, and the random mundane items
with the weapon tables that magic weapons share.

Facts: treasure_by_level.csv, treasure_above_20th.csv, gems.csv, art_objects.csv, goods.csv (the
gems), mundane_items.csv, random_magic_items.csv (the weapon type tables).

    python3 database/tools/gen_treasure.py [--facts DIR]

Writes database/content/generated/treasure.sql. gen_treasure_magic.py and
gen_treasure_intelligent.py write the magic item, intelligent and cursed item tables and use the
helpers here.

A master table names its generation tables in rows weighted by Roll; each generation table is
one d% table of the facts. Results point at the shipped records by the GUIDs their own
generators give them (gen_items.py, gen_magic_items.py, gen_spells.py, gen_classes.py), found
by name. Where a facts result stands for several records ("any alignment", an energy type, the
kinds of a tool), its band is shared among them as evenly as its width allows.
"""

import collections
import re
import sys

import facts
import gen_items
import gen_magic_items

COPPER, SILVER, GOLD, PLATINUM = 0, 1, 2, 3
COIN_TYPES = {'cp': COPPER, 'sp': SILVER, 'gp': GOLD, 'pp': PLATINUM}
# Treasure grades of the TreasureType columns.
GEMS, ART, MUNDANE, MINOR, MEDIUM, MAJOR = 3, 4, 5, 6, 7, 8
GRADES = {'gems': GEMS, 'art': ART, 'mundane': MUNDANE, 'minor': MINOR, 'medium': MEDIUM, 'major': MAJOR}
# Kinds of the mundane generation rows (MundaneType).
KIND_WEAPON, KIND_ARMOR, KIND_SHIELD, KIND_GOODS = 1, 2, 3, 4
KIND_COMMON_MELEE, KIND_UNCOMMON, KIND_COMMON_RANGED = 7, 8, 9
KIND_WONDROUS = 10
SIZE_SMALL, SIZE_MEDIUM = 3, 4

GRADED_COLUMNS = ['MinorMin', 'MinorMax', 'MedMin', 'MedMax', 'MajorMin', 'MajorMax']
GRADE_SLOT = {'minor': 0, 'medium': 1, 'major': 2}
MASTER_COLUMNS = ['Roll', 'TableName', 'Guid']

STOP_WORDS = {'of', 'the', 'a', 'an', 'and'}


def fail(message):
    sys.exit('gen_treasure: ' + message)


def key(name, drop=(), ordered=False):
    """Words of a name without case, punctuation, filler or (unless ordered) order: how the
    random tables and the record lists spell the same thing differently ("Rope, silk" and
    "Rope (Silk)", "Greater invisibility" and "Invisibility (Greater)")."""
    text = re.sub(r"[^a-z0-9+']+", ' ', name.lower())
    words = [w for w in text.split() if w not in STOP_WORDS and w not in drop]
    return ' '.join(words if ordered else sorted(words))


class Records:
    """Name to GUID of the shipped records of one table."""

    def __init__(self, what, pairs, drop=()):
        self.what = what
        self.drop = drop
        self.by_key = collections.defaultdict(list)
        self.by_ordered_key = collections.defaultdict(list)
        for name, guid in pairs:
            self.by_key[key(name, drop)].append((name, guid))
            self.by_ordered_key[key(name, drop, True)].append((name, guid))

    def find(self, name):
        found = self.by_ordered_key.get(key(name, self.drop, True), [])
        if len(found) != 1:
            found = self.by_key.get(key(name, self.drop), [])
        if len(found) != 1:
            fail('%s %r: %s' % (self.what, name, 'no record' if not found else 'several records %s' % found))
        return found[0][1]

    def lookup(self, name):
        """(name, GUID) of the record of that name, else of every record of that name with a
        qualifier in parentheses ("Horn of Valhalla" gives the brass, bronze, iron and silver
        horns); empty when there is none."""
        found = self.by_ordered_key.get(key(name, self.drop, True), [])
        if len(found) != 1:
            found = self.by_key.get(key(name, self.drop), [])
        if len(found) == 1:
            return found
        if not found:
            wanted = key(name, self.drop)
            found = [pair for pairs in self.by_key.values() for pair in pairs
                     if key(re.sub(r'\s*\([^()]*\)$', '', pair[0]), self.drop) == wanted]
        if len(set(n for n, _ in found)) != len(found):
            fail('%s %r: several records %s' % (self.what, name, found))
        return found

    def find_all(self, name):
        found = self.lookup(name)
        if not found:
            fail('%s %r: no record' % (self.what, name))
        return [guid for _, guid in found]


def weapons():
    return Records('weapon', [(r[2], r[1]) for r in gen_items.weapon_rows()])


def armor_and_shields():
    armor, shields = gen_items.armor_rows()
    return Records('armor', [(r[2], r[1]) for r in armor]), Records('shield', [(r[2], r[1]) for r in shields])


def goods():
    return Records('goods', [(r[2], r[1]) for r in gen_items.goods_rows()])


def magic_records(kind, argv=None):
    """Name and GUID of each record gen_magic_items.py ships for one of its kinds, with the GUID
    it gives that record."""
    items = gen_magic_items.item_rows(argv)
    rows = gen_magic_items.pick(items, gen_magic_items.KINDS[kind])
    table = {'weapon': 'weapon', 'armor': 'armor', 'shield': 'shield', 'potion': 'potion', 'ring': 'ring',
             'rod': 'rod', 'staff': 'staff', 'wondrous': 'wondrous'}[kind]
    constants = {'weapon': gen_magic_items.SPECIFIC_WEAPONS, 'wondrous': gen_magic_items.WONDROUS}.get(
        kind, gen_magic_items.RINGS)
    return [(r['name'].strip(), gen_magic_items.guid_of(table, r['name'].strip(), constants)) for r in rows]


def dice(text):
    """(count, sides) of "2d6"; a plain number n is n dice of one side, so it always rolls n."""
    text = text.strip()
    if not text:
        return 0, 0
    m = re.fullmatch(r'(\d+)d(\d+)', text)
    if m:
        return int(m.group(1)), int(m.group(2))
    if text.isdigit():
        return int(text), 1
    fail('dice %r' % text)


def split_band(low, high, count, start=0):
    """The band's values shared among count results: [(low, high, index)], as evenly as the
    width allows; a band narrower than count gives one value each to the results from start on."""
    width = high - low + 1
    out = []
    if width >= count:
        base, extra = divmod(width, count)
        at = low
        for i in range(count):
            size = base + (1 if i < extra else 0)
            out.append((at, at + size - 1, i))
            at += size
    else:
        for i in range(width):
            out.append((low + i, low + i, (start + i) % count))
    return out


def graded(column, low, high):
    """The six band columns of a graded row with the band in its grade; 0 elsewhere, which no
    d% roll matches."""
    bands = [0] * 6
    slot = GRADE_SLOT[column] * 2
    bands[slot], bands[slot + 1] = low, high
    return bands


def check_cover(name, bands):
    """Every d% value exactly once: bands are (low, high) pairs."""
    seen = [0] * 101
    for low, high in bands:
        for v in range(low, high + 1):
            seen[v] += 1
    if seen[1:] != [1] * 100:
        fail('%s does not cover 1-100 once: %s' % (name, [v for v in range(1, 101) if seen[v] != 1]))


def check_graded_cover(name, rows):
    for slot, column in enumerate(('minor', 'medium', 'major')):
        bands = [(r[slot * 2], r[slot * 2 + 1]) for r in rows if r[slot * 2] > 0]
        if bands:
            check_cover('%s (%s)' % (name, column), bands)


def facts_rows(rows, table, column=None):
    found = [r for r in rows if r['table'] == table and r['low'].strip()
             and (column is None or r.get('column', '') == column)]
    if not found:
        fail('facts table missing: %s %s' % (table, column or ''))
    return found


def master(table_name, parts):
    """Rows of a master table: (roll, generation table) pairs."""
    return [[roll, name, facts.guid('random table', '%s:%s' % (table_name, name))] for roll, name in parts]


def create_note(rows_by_table):
    return '\n'.join('-- %s: %d rows.' % (t, len(r)) for t, r in rows_by_table)


# ---------------------------------------------------------------------------------------------
# Treasure by level

def level_tables(argv=None):
    coins, goods_rows, items = [], [], []
    for r in facts.read_csv('treasure_by_level.csv', argv):
        level, low, high = int(r['level']), int(r['low']), int(r['high'])
        count, sides = dice(r['dice'])
        kind = r['kind'].strip()
        if r['category'] == 'coins':
            if count:
                coins.append([level, low, high, count, sides, int(r['multiplier']), COIN_TYPES[kind]])
            else:
                coins.append([level, low, high, 0, 0, 0, GOLD])
        elif r['category'] == 'goods':
            goods_rows.append([level, low, high, count, sides, GRADES[kind] if count else 0])
        elif r['category'] == 'items':
            items.append([level, low, high, count, sides, GRADES[kind] if count else 0])
        else:
            fail('treasure category %r' % r['category'])
    for name, rows in (('coins', coins), ('goods', goods_rows), ('items', items)):
        for level in range(1, 21):
            check_cover('%s of level %d' % (name, level), [(x[1], x[2]) for x in rows if x[0] == level])
    extra = [[int(r['level']), int(r['extra_major_items'])] for r in facts.read_csv('treasure_above_20th.csv', argv)]
    return coins, goods_rows, items, extra


def art_weight(name):
    """The weight an art object's name gives ("Solid gold idol (10 lb.)"), 0 when it gives none."""
    m = re.search(r'\((\d+(?:\.\d+)?) lbs?\.\)', name)
    return float(m.group(1)) if m else 0.0


def valuables(argv=None):
    """Value tables of gems and art objects, and the gems and art objects themselves, each in the
    category of the value band it belongs to. The gems are goods.csv's single gems (its
    category gem), whose price is the average value of their band; the art objects are the
    examples of art_objects.csv."""
    gem_bands, art_bands, gem_rows, art_rows = [], [], [], []
    average = {}
    for category, r in enumerate(facts.read_csv('gems.csv', argv), 1):
        count, sides = dice(r['value_dice'])
        gem_bands.append([category, int(r['low']), int(r['high']), count, sides, int(r['multiplier']), GOLD])
        average[int(r['average_gp'])] = category
    for r in facts.read_csv('goods.csv', argv):
        if r['category'] != 'gem':
            continue
        cost = float(r['cost_gp'])
        # A gem priced for another item's description is no kind of gem.
        if '/' in r['name']:
            continue
        if cost not in average:
            fail('gem %s costs %s, no band has that average' % (r['name'], r['cost_gp']))
        gem_rows.append([facts.guid('gem', r['name']), r['name'], average[cost], int(cost), GOLD])
    for category, r in enumerate(facts.read_csv('art_objects.csv', argv), 1):
        count, sides = dice(r['value_dice'])
        art_bands.append([category, int(r['low']), int(r['high']), count, sides, int(r['multiplier']), GOLD])
        for name in r['examples'].split(';'):
            name = name.strip()
            art_rows.append([facts.guid('art object', name), name, category, int(r['average_gp']), GOLD,
                             art_weight(name)])
    check_cover('gems', [(b[1], b[2]) for b in gem_bands])
    check_cover('art objects', [(b[1], b[2]) for b in art_bands])
    for category in range(1, len(gem_bands) + 1):
        if not any(g[2] == category for g in gem_rows):
            fail('no gem of category %d' % category)
    return gem_bands, art_bands, gem_rows, art_rows


# ---------------------------------------------------------------------------------------------
# Weapons picked by type: the mundane weapons of a treasure and the base of a magic weapon

WEAPON_NAMES = {
    # Names of the random tables that the weapon list spells otherwise.
    'Crossbow, repeating': 'Crossbow, Repeating Light',  # 250 gp + masterwork: the light one
    'Flail, light': 'Flail',
    'Arrows (50)': 'Arrows (50)',
}
# Composite bows of a Strength rating have no records of their own: the plain composite bow.
MIGHTY = re.compile(r'^(.*, composite)(?: \(\+\d Str bonus\))?$')

ITEM_COLUMNS = ['Min', 'Max', 'ItemId', 'IsMasterwork']


def weapon_guid(records, result):
    m = MIGHTY.match(result)
    if m:
        result = m.group(1)
    return records.find(WEAPON_NAMES.get(result, result))


def weapon_tables(argv=None):
    """The d% weapon tables: common melee, uncommon, common ranged (with the ammunition row),
    ammunition, and the mighty composite bows. Every weapon of these tables is masterwork."""
    rows = facts.read_csv('random_magic_items.csv', argv)
    records = weapons()
    tables = {}
    for table, name in (('Common Melee Weapons', '[Random Common Melee Weapons]'),
                        ('Uncommon Weapons', '[Random Uncommon Weapons]'),
                        ('Ammunition', '[Random Ammunition]')):
        tables[name] = [[int(r['low']), int(r['high']), weapon_guid(records, r['result']), 1]
                        for r in facts_rows(rows, table)]
    ranged = []
    for r in facts_rows(rows, 'Common Ranged Weapons'):
        if r['roll_on'].strip() == 'Ammunition':
            ranged.append([int(r['low']), int(r['high']), facts.NULL_GUID, 0, 1])
        else:
            ranged.append([int(r['low']), int(r['high']), weapon_guid(records, r['result']), 1, 0])
    tables['[Random Common Ranged Weapons]'] = ranged
    # The ranged table's composite bows of every Strength rating, one bow each.
    tables['[Random Mighty Composite Shortbows]'] = [[1, 100, records.find('Shortbow, Composite'), 1]]
    tables['[Random Mighty Composite Longbows]'] = [[1, 100, records.find('Longbow, Composite'), 1]]
    for name, table in tables.items():
        check_cover(name, [(x[0], x[1]) for x in table])
    return tables


WEAPON_MASTERS = [
    ('[Master Random Common Melee Weapons Generation]', '[Random Common Melee Weapons]'),
    ('[Master Random Uncommon Weapons Generation]', '[Random Uncommon Weapons]'),
    ('[Master Random Common Ranged Weapon Generation]', '[Random Common Ranged Weapons]'),
    ('[Master Random Weapons Ammunition Generation]', '[Random Ammunition]'),
    ('[Master Random Mighty Composite Shortbow Generation]', '[Random Mighty Composite Shortbows]'),
    ('[Master Random Mighty Composite Longbow Generation]', '[Random Mighty Composite Longbows]'),
]


# ---------------------------------------------------------------------------------------------
# Mundane items

MUNDANE_COLUMNS = ['Min', 'Max', 'MundaneType', 'IsMasterwork', 'DieCount', 'DieType', 'SizeTable', 'WeaponId',
                   'ArmorId', 'ShieldId', 'GoodsId', 'WondrousId']
SIZE_TABLE = '[Random Armor Size]'

# Results of the mundane tables under the names of the shipped records; a list shares the
# band among several records. Masterwork results of goods point at the plain record (the goods
# list has no masterwork tools) and carry the masterwork flag, which prices them as masterwork.
MUNDANE_GOODS = {
    "Alchemist's fire": "Alchemist's Fire (Flask)", 'Acid': 'Acid (Flask)', 'Smokesticks': 'Smokestick',
    'Holy water': 'Holy Water (Flask)', 'Antitoxin': 'Antitoxin (Vial)', 'Tanglefoot bags': 'Tanglefoot Bag',
    'Thunderstones': 'Thunderstone', 'Backpack, empty': 'Backpack', 'Lantern, bullseye': 'Lantern (Bullseye)',
    'Lock, simple': 'Lock (Very Simple)', 'Lock, average': 'Lock (Average)', 'Lock, good': 'Lock (Good)',
    'Lock, superior': 'Lock (Amazing)', 'Manacles, masterwork': 'Manacles (Masterwork/Medium)',
    'Mirror, small steel': 'Mirror (Small/Steel)', 'Rope, silk (50 ft.)': 'Rope (Silk/50 Ft.)',
    'Holy symbol, silver': 'Holy Symbol (Silver)', "Thieves' tools, masterwork": "Thieves' Tools",
}
# Masterwork tools the goods list has only in their plain form.
MASTERWORK_GOODS = {"Thieves' tools, masterwork", "Artisan's tools, masterwork", 'Musical instrument, masterwork'}
MUNDANE_GOODS_GROUPS = {
    "Artisan's tools, masterwork": "Artisan's Tools (",
    'Musical instrument, masterwork': 'Musical Instrument (',
}
# Results that are wondrous items (magic_items.csv), named as the wondrous item list names them.
MUNDANE_WONDROUS = {'Everburning torch': 'Everburning Torch'}
MUNDANE_ARMOR = {'Chain shirt': 'Chain Shirt', 'Masterwork studded leather': 'Studded Leather',
                 'Breastplate': 'Breastplate', 'Banded mail': 'Banded Mail', 'Half-plate': 'Half-Plate',
                 'Full plate': 'Full Plate'}
MUNDANE_SHIELDS = {'Buckler': 'Buckler', 'Light wooden shield': 'Shield, Light Wood',
                   'Light steel shield': 'Shield, Light Metal', 'Heavy wooden shield': 'Shield, Heavy Wood',
                   'Heavy steel shield': 'Shield, Heavy Metal'}
# The darkwood shields are the specific shields of that name.
DARKWOOD_SHIELDS = {'Buckler': 'Darkwood Buckler', 'Shield': 'Darkwood Shield'}
MUNDANE_WEAPON_KINDS = {'Common Melee Weapons': KIND_COMMON_MELEE, 'Uncommon Weapons': KIND_UNCOMMON,
                        'Common Ranged Weapons': KIND_COMMON_RANGED}

# The masterwork shields (a d% table within 91-100 of the armour table) cannot share ten d%
# values in their book chances 17, 23, 20, 23, 17. Two armour tables, picked by the master
# 7 to 3, give them 2, 2, 2, 2, 2 and 1, 3, 2, 3, 1 values: together exactly the book's chances.
MASTERWORK_SHIELD_MIX = [(7, [2, 2, 2, 2, 2]), (3, [1, 3, 2, 3, 1])]


def mundane_tables(argv=None):
    rows = facts.read_csv('mundane_items.csv', argv)
    goods_records = goods()
    armor_records, shield_records = armor_and_shields()
    specific_shields = Records('specific shield', magic_records('shield', argv))
    wondrous_records = Records('wondrous item', magic_records('wondrous', argv))
    goods_pairs = [(r[2], r[1]) for r in gen_items.goods_rows()]

    def table(name):
        found = [r for r in rows if r['table'] == name]
        if not found:
            fail('mundane table missing: %s' % name)
        return found

    def blank(low, high, kind, masterwork=0, count=1, sides=1, size='', weapon=None, armor=None, shield=None,
              goods_id=None, wondrous=None):
        return [low, high, kind, masterwork, count, sides, size, weapon or facts.NULL_GUID,
                armor or facts.NULL_GUID, shield or facts.NULL_GUID, goods_id or facts.NULL_GUID,
                wondrous or facts.NULL_GUID]

    alchemical, tools = [], []
    group_start = collections.Counter()
    for target, name in ((alchemical, 'Alchemical items'), (tools, 'Tools and gear')):
        for r in table(name):
            low, high, result = int(r['low']), int(r['high']), r['result']
            count, sides = dice(r['quantity']) if r['quantity'].strip() else (1, 1)
            masterwork = 1 if result in MASTERWORK_GOODS else 0
            if result in MUNDANE_WONDROUS:
                target.append(blank(low, high, KIND_WONDROUS, masterwork, count, sides,
                                    wondrous=wondrous_records.find(MUNDANE_WONDROUS[result])))
            elif result in MUNDANE_GOODS_GROUPS:
                prefix = MUNDANE_GOODS_GROUPS[result]
                members = [guid for n, guid in goods_pairs if n.startswith(prefix)]
                for a, b, i in split_band(low, high, len(members), group_start[result]):
                    target.append(blank(a, b, KIND_GOODS, masterwork, count, sides, goods_id=members[i]))
            else:
                target.append(blank(low, high, KIND_GOODS, masterwork, count, sides,
                                    goods_id=goods_records.find(MUNDANE_GOODS.get(result, result))))

    # Armour: the armour rows of the facts, then the darkwood and masterwork shields.
    armor_part = []
    for r in table('Armor'):
        low, high, result = int(r['low']), int(r['high']), r['result']
        if result in MUNDANE_ARMOR:
            armor_part.append(blank(low, high, KIND_ARMOR, 1 if result.startswith('Masterwork') else 0,
                                    size=SIZE_TABLE, armor=armor_records.find(MUNDANE_ARMOR[result])))
        elif result == 'Darkwood shield':
            width = high - low + 1
            at = low
            for s in table('Darkwood shield'):
                share = (int(s['high']) - int(s['low']) + 1) * width
                if share % 100:
                    fail('darkwood shields do not fit their band')
                armor_part.append(blank(at, at + share // 100 - 1, KIND_SHIELD,
                                        shield=specific_shields.find(DARKWOOD_SHIELDS[s['result']])))
                at += share // 100
        elif result == 'Masterwork shield':
            masterwork_band = (low, high)
        else:
            fail('mundane armour result %r' % result)
    shields = table('Masterwork shield')
    chances = [int(s['high']) - int(s['low']) + 1 for s in shields]
    total_weight = sum(w for w, _ in MASTERWORK_SHIELD_MIX)
    width = masterwork_band[1] - masterwork_band[0] + 1
    for i, chance in enumerate(chances):
        if sum(w * slots[i] for w, slots in MASTERWORK_SHIELD_MIX) * 100 != chance * width * total_weight:
            fail('masterwork shield mix does not give the chances of the facts')
    armor_tables = []
    for weight, slots in MASTERWORK_SHIELD_MIX:
        rows_of_table = list(armor_part)
        at = masterwork_band[0]
        for s, n in zip(shields, slots):
            rows_of_table.append(blank(at, at + n - 1, KIND_SHIELD, 1, shield=shield_records.find(
                MUNDANE_SHIELDS[s['result']])))
            at += n
        armor_tables.append((weight, rows_of_table))

    weapon_rows = []
    for r in table('Weapons'):
        weapon_rows.append(blank(int(r['low']), int(r['high']), MUNDANE_WEAPON_KINDS[r['roll_on'].strip()]))

    sizes = []
    for r in table('Armor size'):
        sizes.append([int(r['low']), int(r['high']), {'Small': SIZE_SMALL, 'Medium': SIZE_MEDIUM}[r['result']]])

    # The master's weights: the top table's chances, armour split as above, in thousandths.
    top = {r['result']: int(r['high']) - int(r['low']) + 1 for r in table('Mundane items')}
    scale = 1000 // 100
    tables = [('[Random Mundane Alchemical Items]', top['Alchemical item'] * scale, alchemical)]
    for index, (weight, rows_of_table) in enumerate(armor_tables, 1):
        tables.append(('[Random Mundane Armor %d]' % index, top['Armor'] * scale * weight // total_weight,
                       rows_of_table))
    tables.append(('[Random Mundane Weapons]', top['Weapons'] * scale, weapon_rows))
    tables.append(('[Random Mundane Tools and Gear]', top['Tools and gear'] * scale, tools))
    if sum(t[1] for t in tables) != 100 * scale:
        fail('mundane master weights')
    for name, _, rows_of_table in tables:
        check_cover(name, [(x[0], x[1]) for x in rows_of_table])
    check_cover(SIZE_TABLE, [(x[0], x[1]) for x in sizes])
    return tables, sizes


def main(argv=None):
    coins, goods_rows, items, extra = level_tables(argv)
    gem_bands, art_bands, gem_rows, art_rows = valuables(argv)
    weapon = weapon_tables(argv)
    mundane, sizes = mundane_tables(argv)

    level_columns = ['Level', 'Min', 'Max', 'DieCount', 'DieType']
    value_columns = ['Category', 'Min', 'Max', 'DieCount', 'DieType', 'CoinCount', 'CoinType']
    good_columns = ['Guid', 'Name', 'Category', 'CoinCount', 'CoinType']
    parts = [
        '-- Coins, goods and items by encounter level: one row per d% band of the level; a band of',
        '-- nothing has no dice. CoinCount is the multiplier of the dice; TreasureType the grade',
        '-- (3 gems, 4 art objects, 5 mundane, 6 minor, 7 medium, 8 major).',
        facts.insert('[Table 7-4 Treasure Coins]', level_columns + ['CoinCount', 'CoinType'], coins),
        facts.insert('[Table 7-4 Treasure Goods]', level_columns + ['TreasureType'], goods_rows),
        facts.insert('[Table 7-4 Treasure Items]', level_columns + ['TreasureType'], items),
        '-- Major items added above level 20.',
        facts.insert('[Table 7-4 Treasure Extra Items]', ['Level', 'Count'], extra),
        '-- Value of a gem or art object: dice times CoinCount, by category.',
        facts.insert('[Table 7-5 Gems]', value_columns, gem_bands),
        facts.insert('[Table 7-6 Art Objects]', value_columns, art_bands),
        '-- Gems and art objects of each category, priced at their category`s average.',
        facts.insert('[info Gem]', good_columns, gem_rows),
        facts.insert('[info Art Objects]', good_columns + ['Weight'], art_rows),
        '-- Weapons by type, the master tables naming them.',
    ]
    for master_name, table_name in WEAPON_MASTERS:
        parts.append(facts.insert(master_name, MASTER_COLUMNS, master(master_name, [(1, table_name)])))
        columns = ITEM_COLUMNS + (['PickAmmunition'] if table_name == '[Random Common Ranged Weapons]' else [])
        parts.append(facts.insert(table_name, columns, weapon[table_name]))
    parts.append('-- Mundane items: the master picks a part of the book`s table by its chance.')
    parts.append(facts.insert('[Master Random Mundane Items Generation]', MASTER_COLUMNS,
                              master('[Master Random Mundane Items Generation]',
                                     [(weight, name) for name, weight, _ in mundane])))
    for name, _, rows_of_table in mundane:
        parts.append(facts.insert(name, MUNDANE_COLUMNS, rows_of_table))
    parts.append(facts.insert(SIZE_TABLE, ['Min', 'Max', 'SizeId'], sizes))
    print(facts.write_sql('treasure.sql', 'gen_treasure.py', '\n'.join(parts)))
    print('coins %d, goods %d, items %d, extra %d, gems %d (%d bands), art %d (%d bands), weapon tables %s, '
          'mundane tables %s' % (len(coins), len(goods_rows), len(items), len(extra), len(gem_rows), len(gem_bands),
                                 len(art_rows), len(art_bands), {k: len(v) for k, v in weapon.items()},
                                 {n: len(r) for n, _, r in mundane}))


if __name__ == '__main__':
    main()
