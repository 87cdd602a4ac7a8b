#!/usr/bin/env python3
"""Magic items of the core rules from magic_items.csv: potions, rings, rods, staffs, wondrous items,
the specific (named) magic weapons, armour and shields, and the special abilities of weapons and of
armour and shields.

    python3 database/tools/gen_magic_items.py [--facts DIR]

Writes database/content/generated/magic_items.sql. Wands and scrolls have no table of their own:
a wand or scroll is one of a spell, priced from the spell (the wand price is the spell row's
WandCost, written by gen_spells.py). Artifacts have no price and are left out.

Specific weapons, armour and shields are rows of the mundane tables marked magic, priced whole
(base item, masterwork, material and enhancement), with the combat values of the mundane item
they are made from (gen_items.py); an item the facts list several times at several prices (the
luck blades) is one record per variant. Rods and staffs carry their weight. The wondrous items' quality is the lowest column of the random
wondrous item table that names them (random_magic_items.csv).

Rows the program knows by a constant keep the constant's GUID.
"""

import re
import sys

import facts
import gen_items

GOLD = gen_items.GOLD

RINGS = {'Ring of Wizardry I': 'kRingWizardry[0]', 'Ring of Wizardry II': 'kRingWizardry[1]',
         'Ring of Wizardry III': 'kRingWizardry[2]', 'Ring of Wizardry IV': 'kRingWizardry[3]'}

WONDROUS = {'Bracers of Archery, Lesser': 'kWondrousBracersOfArcheryLesser',
            'Bracers of Archery, Greater': 'kWondrousBracersOfArcheryGreater'}
WONDROUS.update({'Amulet of Mighty Fists +%d' % (i + 1): 'kWondrousAmuletOfMightyFists[%d]' % i for i in range(5)})

# Wondrous items that ask for a target when chosen: PickTargetType 1 (one target) or 2 (several),
# chosen among their rows of [info Wondrous Items Sub] (Id: the item's GUID, SubId from 1).
ALIGNMENTS = ['Lawful Good', 'Neutral Good', 'Chaotic Good', 'Lawful Neutral', 'Neutral', 'Chaotic Neutral',
              'Lawful Evil', 'Neutral Evil', 'Chaotic Evil']


def wondrous_targets(argv):
    golems = [m['name'].strip() for m in facts.read_csv('monsters.csv', argv) if m['name'].strip().endswith(' Golem')]
    return {'Candle of Invocation': (1, ALIGNMENTS), 'Scarab, Golembane': (1, golems)}


SPECIFIC_WEAPONS = {'Slaying Arrow': 'kSpecificWeaponSlayingArrow',
                    'Greater Slaying Arrow': 'kSpecificWeaponSlayingArrowGreater'}
# The slaying arrows are +1 arrows; the facts name no other item's enhancement.
MAGIC_BONUS = {'Slaying Arrow': 1, 'Greater Slaying Arrow': 1}

# Kinds of magic_items.csv by table.
KINDS = {
    'potion': ('potion',),
    'ring': ('ring', 'epic ring', 'psionic ring'),
    'rod': ('rod', 'epic rod'),
    'staff': ('staff', 'epic staff'),
    'wondrous': ('wondrous', 'epic wondrous', 'universal item', 'psionic wondrous', 'cognizance crystal',
                 'psicrown', 'psionic tattoo'),
    'weapon': ('specific weapon', 'epic specific weapon'),
    'armor': ('specific armor', 'epic specific armor'),
    'shield': ('specific shield', 'epic specific shield'),
    'weapon ability': ('weapon special ability',),
    'armor ability': ('armor special ability',),
}

# [types Magic Item Sub] of the item slots.
SLOTS = {'head': 0, 'eyes': 1, 'neck': 2, 'torso': 3, 'body': 4, 'waist': 5, 'shoulders': 6, 'arms': 7,
         'hands': 8, 'ring': 9, 'feet': 10}
NO_SLOT = 14
# [types Magic Item Quality] of the columns of the random tables.
QUALITY = {'minor': 0, 'medium': 1, 'major': 2}
MEDIUM_QUALITY = 1

# The mundane item (weapons.csv, armor.csv) each specific item is made from; items not named
# here keep the default combat values.
BASE_WEAPONS = {
    'Adamantine Battleaxe': 'Battleaxe', 'Adamantine Dagger': 'Dagger', "Assassin's Dagger": 'Dagger',
    'Dagger of Venom': 'Dagger', 'Dwarven Thrower': 'Warhammer', 'Flame Tongue': 'Longsword',
    'Frost Brand': 'Greatsword', 'Holy Avenger': 'Longsword', 'Life-Drinker': 'Greataxe',
    'Luck Blade': 'Sword, Short', 'Mace of Smiting': 'Mace, Heavy', 'Mace of Terror': 'Mace, Heavy',
    'Cold Iron Longsword': 'Longsword', 'Silver Dagger': 'Dagger', 'Nine Lives Stealer': 'Longsword',
    'Rapier of Puncturing': 'Rapier', 'Shatterspike': 'Longsword', "Shifter's Sorrow": 'Sword, Two-Bladed',
    'Sun Blade': 'Sword, Bastard', 'Sword of Life Stealing': 'Longsword', 'Sword of the Planes': 'Longsword',
    'Sword of Subtlety': 'Sword, Short', 'Sylvan Scimitar': 'Scimitar', 'Trident of Fish Command': 'Trident',
    'Trident of Warning': 'Trident', 'Bolt, Screaming Bolt': 'Bolt, Crossbow', 'Sleep Arrow': 'Arrow',
    'Javelin of Lightning': 'Javelin', 'Oathbow': 'Longbow, Composite', 'Mace of Blood': 'Mace, Heavy',
    'Net of Snaring': 'Net', 'Spear, Cursed Backbiter': 'Shortspear', 'Sword, -2 Cursed': 'Longsword',
    'Sword, Berserking': 'Greatsword', 'Everwhirling Chain': 'Chain, Spiked', 'Mace of Ruin': 'Mace, Heavy',
    'Quarterstaff of Alacrity': 'Quarterstaff', 'Elven Greatbow': 'Longbow, Composite',
    # The epic weapons the facts price without naming their weapon: the base whose masterwork
    # price ends the item's price (the enhancement and abilities cost whole thousands) and whose
    # weight the item has, where one fits both; where the price fits several, the one its name
    # or weight points to.
    'Backstabber': 'Sword, Short', 'Souldrinker': 'Sword, Bastard', 'Stormbrand': 'Greatsword',
    'Chaosbringer': 'Greatsword', 'Holy Devastator': 'Longsword', 'Unholy Despoiler': 'Longsword',
    'Finaldeath': 'Morningstar',
    # Priced with no base weapon's cost in them (Gripsoul ends in 500 gp, the leshay weapon in
    # the 300 gp of masterwork alone): a longsword, the blade of Gripsoul's weight.
    'Gripsoul': 'Longsword', 'Leshay Weapon': 'Longsword',
}
BASE_ARMOR = {
    'Adamantine Breastplate': 'Breastplate', 'Banded Mail of Luck': 'Banded Mail',
    'Breastplate of Command': 'Breastplate', 'Celestial Armor': 'Chainmail', 'Demon Armor': 'Full Plate',
    'Dragonhide Plate': 'Full Plate', 'Dwarven Plate': 'Full Plate', 'Elven Chain': 'Chainmail',
    'Mithral Full Plate of Speed': 'Full Plate', 'Mithral Shirt': 'Chain Shirt',
    'Plate Armor of the Deep': 'Full Plate', 'Rhino Hide': 'Hide', 'Armor of Arrow Attraction': 'Full Plate',
    'Armor of Rage': 'Full Plate', "Warlord's Breastplate": 'Breastplate',
}
BASE_SHIELDS = {
    'Absorbing Shield': 'Shield, Heavy Metal', "Caster's Shield": 'Shield, Light Wood',
    'Darkwood Buckler': 'Buckler', 'Darkwood Shield': 'Shield, Heavy Wood', "Lion's Shield": 'Shield, Heavy Metal',
    'Mithral Heavy Shield': 'Shield, Heavy Metal', 'Spined Shield': 'Shield, Heavy Metal',
    'Winged Shield': 'Shield, Heavy Wood',
}
# Specific items follow the mundane rows' ids.
FIRST_SPECIFIC_ID = 1001

# Special abilities that come in grades share a category and rank by grade.
GRADES = {'': 0, 'light': 0, 'improved': 1, 'moderate': 1, 'greater': 2, 'heavy': 2}
# Abilities a weapon cannot have together (opposed alignments).
OPPOSED = [('Anarchic', 'Axiomatic'), ('Holy', 'Unholy')]
# From this bonus up an ability's value is a flat price in gold pieces: bonus equivalents are
# small numbers, the cheapest flat price (heartening, 720 gp) is far above them.
FLAT_PRICE_FROM = 100
# Weapon abilities the program knows by number: bane names a designated foe, distance and
# throwing change the range increment, keen widens the threat range.
WEAPON_ABILITY_IDS = {'Bane': 1, 'Distance': 7, 'Keen': 14, 'Throwing': 23}
# Damage types (bits of [info Weapons].DamageType: 1 bludgeoning, 2 piercing, 4 slashing) a weapon
# needs for an ability; abilities not named here fit every weapon.
WEAPON_DAMAGE_TYPES = {'Disruption': 1, 'Keen': 6, 'Vorpal': 4}


def norm(name):
    return re.sub(r'[^a-z0-9+]', '', name.lower())


def price_of(row):
    return gen_items.price(row['price_gp'])


def weight_of(row):
    text = row['weight_lb'].strip()
    return float(text) if text else 0.0


# Items the facts list several times under one name at different prices: each row in turn is
# the variant of that name (named as the random tables name them).
VARIANTS = {'Luck Blade': ['Luck Blade (0 Wishes)', 'Luck Blade (1 Wish)', 'Luck Blade (2 Wishes)',
                           'Luck Blade (3 Wishes)']}
# Variants that keep the GUID the item had when one row stood for all of them.
KEPT_GUIDS = {'Luck Blade (0 Wishes)': 'Luck Blade'}


def pick(rows, kinds):
    """The rows of those kinds, each name once (the first row of a repeated name); the rows of
    an item with variants each under its variant's name."""
    seen = set()
    out = []
    variant = {}
    for row in rows:
        name = row['name'].strip()
        if row['kind'].strip() not in kinds:
            continue
        if name in VARIANTS:
            index = variant.get(name, 0)
            variant[name] = index + 1
            if index >= len(VARIANTS[name]):
                sys.exit('%s: more rows than variants' % name)
            row = dict(row, name=VARIANTS[name][index])
            name = row['name']
        if name.lower() not in seen:
            seen.add(name.lower())
            out.append(row)
    return out


def guid_of(table, name, constants):
    return facts.fixed(constants[name]) if name in constants else facts.guid(table, KEPT_GUIDS.get(name, name))


def check_constants(rows, constants, what):
    names = {row['name'].strip() for row in rows}
    for name in constants:
        if name not in names:
            sys.exit('%s %s is not in magic_items.csv' % (what, name))


# Wondrous items the random wondrous item table gives that magic_items.csv lists as no wondrous
# item (the talisman of the sphere is there an artifact without a price, the carpet of flying of
# 6 ft. by 9 ft. is not there): records of their own at the table's price, named as the records
# of their kind are. The facts give them no weight and no slot.
TABLE_ONLY_WONDROUS = {'Talisman of the sphere': 'Talisman of the Sphere',
                       'Carpet of flying, 6 ft. by 9 ft.': 'Carpet of Flying, 6 Ft. by 9 Ft.'}


def item_rows(argv=None):
    """The rows of magic_items.csv and, after them, a row of kind wondrous for each item of
    TABLE_ONLY_WONDROUS, priced as the random wondrous item table prices it."""
    items = facts.read_csv('magic_items.csv', argv)
    listed = {row['name'].strip().lower() for row in items if row['kind'].strip() in KINDS['wondrous']}
    prices = {}
    for row in facts.read_csv('random_magic_items.csv', argv):
        result = row['result'].strip()
        if row['table'].strip() == 'Wondrous Items' and result in TABLE_ONLY_WONDROUS:
            prices[result] = row['price_gp'].strip()
    extra = []
    for result, name in TABLE_ONLY_WONDROUS.items():
        if name.lower() in listed:
            sys.exit('%s is a wondrous item of magic_items.csv now: take it off TABLE_ONLY_WONDROUS' % name)
        if not prices.get(result):
            sys.exit('%s: no price in the random wondrous item table' % result)
        blank = {column: '' for column in items[0]} if items else {}
        extra.append(dict(blank, name=name, kind='wondrous', price_gp=prices[result]))
    return items + extra


def wondrous_quality():
    quality = {}
    for row in facts.read_csv('random_magic_items.csv'):
        if row['table'].strip() == 'Wondrous Items' and row['column'].strip() in QUALITY:
            key = norm(row['result'])
            quality[key] = min(quality.get(key, 9), QUALITY[row['column'].strip()])
    return quality


def ability_groups(table, argv=None):
    """The lower-case ability names (grades left off) of one random special ability table."""
    names = set()
    for row in facts.read_csv('random_magic_items.csv', argv):
        if row['table'].strip() == table:
            names.add(re.split(r',| \(', row['result'].strip())[0].strip().lower())
    return names


def ability_flags(group, tables):
    """The kinds of base item an ability is offered for: bit 1 the first table's (melee weapons,
    armour), bit 2 the second's (ranged weapons, shields); an ability in neither random table
    is offered for both."""
    flags = sum(bit for bit, names in zip((1, 2), tables) if group.lower() in names)
    return flags or 3


def renumber(out, fixed):
    """Gives the abilities the program knows by number their numbers, swapping with the rows
    that held them."""
    by_name = {r[1]: r for r in out}
    by_id = {r[0]: r for r in out}
    for name, wanted in fixed.items():
        row, other = by_name[name], by_id[wanted]
        other[0], row[0] = row[0], wanted
        by_id[other[0]], by_id[wanted] = other, row
    out.sort(key=lambda r: r[0])


def ability_rows(rows, weapon):
    """Id, name, bonus, category, rank and flags of each armour ability; id, name, bonus,
    category, opposed category, damage types and flags of each weapon ability. Categories
    count from 1: 0 is no category."""
    categories = {}
    out = []
    for index, row in enumerate(rows, 1):
        name = row['name'].strip()
        m = re.fullmatch(r'(.*?) \((Improved|Greater|Light|Moderate|Heavy|\d+)\)', name)
        group, grade = (m.group(1), m.group(2).lower()) if m else (name, '')
        category = categories.setdefault(group, len(categories) + 1)
        rank = int(grade) if grade.isdigit() else GRADES[grade]
        text = row['price_gp'].strip()
        bonus = re.fullmatch(r'\+(\d+) bonus', text)
        if bonus:
            value = int(bonus.group(1))
        else:
            value = int(float(text or 0))
            # A flat price too small to tell from a bonus equivalent cannot be kept.
            if value < FLAT_PRICE_FROM:
                if value:
                    sys.exit('%s: flat price %d below %d' % (name, value, FLAT_PRICE_FROM))
                value = 0
        out.append([index, name, value, category, rank, group])
    # Graded numbers (spell or power resistance 13 to 19) rank from 0 in their order.
    by_group = {}
    for r in out:
        by_group.setdefault(r[5], []).append(r)
    for members in by_group.values():
        if all(str(m[4]).isdigit() and m[4] > 2 for m in members):
            for rank, member in enumerate(sorted(members, key=lambda m: m[4])):
                member[4] = rank
    if weapon:
        tables = (ability_groups('Melee Weapon Special Abilities'), ability_groups('Ranged Weapon Special Abilities'))
    else:
        tables = (ability_groups('Armor Special Abilities'), ability_groups('Shield Special Abilities'))
    result = []
    for index, name, value, category, rank, group in out:
        flags = ability_flags(group, tables)
        if weapon:
            opposite = -1
            for a, b in OPPOSED:
                if group in (a, b):
                    other = b if group == a else a
                    opposite = categories.get(other, -1)
            # The weapon table keeps no rank.
            result.append([index, name, value, category, opposite, WEAPON_DAMAGE_TYPES.get(name, 0), flags])
        else:
            result.append([index, name, value, category, rank, flags])
    if weapon:
        renumber(result, WEAPON_ABILITY_IDS)
    return result


def specific_rows(rows, bases, base_rows, columns, constants, kind):
    """Rows of the mundane table for specific items: the base item's values, the item's own name,
    price and weight, marked magic and priced whole."""
    by_name = {r[2]: r for r in base_rows}
    out = []
    for index, row in enumerate(rows):
        name = row['name'].strip()
        base_name = bases.get(name, bases.get(re.sub(r' \([^()]*\)$', '', name)))
        if base_name is None and 'Slaying Arrow' in name:
            base_name = 'Arrow'
        if base_name is not None and base_name not in by_name:
            sys.exit('%s: no mundane %s named %s' % (name, kind, base_name))
        values = dict(zip(columns, by_name[base_name])) if base_name else {}
        coins, coin_type = price_of(row)
        values.update({'ID': FIRST_SPECIFIC_ID + index, 'Guid': guid_of(kind, name, constants), 'Name': name,
                       'CoinCount': coins, 'CoinType': coin_type, 'Weight': weight_of(row),
                       'Masterwork': gen_items.MASTERWORK_NONE, 'IsMagic': True,
                       'MagicBonus': MAGIC_BONUS.get(name, 0)})
        if kind == 'weapon':
            values['CanBeMagic'] = True
            # A specific weapon counts as its base weapon (arrows as the bow they fit) for
            # proficiency and weapon feats.
            if base_name:
                base = by_name[base_name]
                acts_as = base[columns.index('ActsAs')]
                values['ActsAs'] = acts_as if acts_as != facts.NULL_GUID else base[columns.index('Guid')]
        defaults = dict(DEFAULTS, MaxDex=gen_items.NO_MAX_DEX) if kind == 'shield' else DEFAULTS
        out.append([values.get(c, defaults.get(c, 0)) for c in columns])
    return out


# Values of the mundane columns for a specific item made from no known base item.
DEFAULTS = {'Count': 1, 'SizeId': gen_items.MEDIUM, 'CriticalMin': 20, 'CriticalX': 2, 'UserSizeId': gen_items.MEDIUM,
            'WieldType': 1, 'ActsAs': facts.NULL_GUID, 'CanBeMagic': True, 'CantBuy': False, 'CantEquip': False}


def main(argv=None):
    items = item_rows(argv)
    tables = {key: pick(items, kinds) for key, kinds in KINDS.items()}
    check_constants(tables['ring'], RINGS, 'Ring')
    check_constants(tables['wondrous'], WONDROUS, 'Wondrous item')
    check_constants(tables['weapon'], SPECIFIC_WEAPONS, 'Specific weapon')

    def simple(key, table, weighed=False):
        rows = []
        for row in tables[key]:
            name = row['name'].strip()
            coins, coin_type = price_of(row)
            rows.append([guid_of(table, name, RINGS), name, coins, coin_type] + ([weight_of(row)] if weighed else []))
        return rows

    quality = wondrous_quality()
    targets = wondrous_targets(argv)
    wondrous = []
    wondrous_subs = []
    for row in tables['wondrous']:
        name = row['name'].strip()
        coins, coin_type = price_of(row)
        guid = guid_of('wondrous', name, WONDROUS)
        pick_type, choices = targets.pop(name, (0, []))
        wondrous.append([guid, name, coins, coin_type, weight_of(row),
                         SLOTS.get(row['slot'].strip(), NO_SLOT), quality.get(norm(name), MEDIUM_QUALITY), pick_type])
        wondrous_subs += [[guid, i + 1, choice] for i, choice in enumerate(choices)]
    if targets:
        raise SystemExit('wondrous items with targets missing: %s' % ', '.join(sorted(targets)))

    weapons = specific_rows(tables['weapon'], BASE_WEAPONS, gen_items.weapon_rows(), gen_items.WEAPON_COLUMNS,
                            SPECIFIC_WEAPONS, 'weapon')
    mundane_armor, mundane_shields = gen_items.armor_rows()
    armor = specific_rows(tables['armor'], BASE_ARMOR, mundane_armor, gen_items.ARMOR_COLUMNS, {}, 'armor')
    shields = specific_rows(tables['shield'], BASE_SHIELDS, mundane_shields, gen_items.SHIELD_COLUMNS, {}, 'shield')
    weapon_abilities = ability_rows(tables['weapon ability'], True)
    armor_abilities = ability_rows(tables['armor ability'], False)

    simple_columns = ['Guid', 'Name', 'CoinCount', 'CoinType']
    parts = [
        '-- Potions: %d.' % len(tables['potion']),
        facts.insert('[info Potions]', simple_columns, simple('potion', 'potion')),
        '-- Rings: %d.' % len(tables['ring']),
        facts.insert('[info Rings]', simple_columns, simple('ring', 'ring')),
        '-- Rods: %d.' % len(tables['rod']),
        facts.insert('[info Rods]', simple_columns + ['Weight'], simple('rod', 'rod', True)),
        '-- Staffs: %d.' % len(tables['staff']),
        facts.insert('[info Staffs]', simple_columns + ['Weight'], simple('staff', 'staff', True)),
        '-- Wondrous items: %d; SubType is the slot, QualityType the lowest random table column, PickTargetType'
        ' 1 or 2 for an item that asks for one or several targets.' % len(wondrous),
        facts.insert('[info Wondrous Items]', simple_columns + ['Weight', 'SubType', 'QualityType', 'PickTargetType'],
                     wondrous),
        '-- Targets of the wondrous items that ask for them: %d.' % len(wondrous_subs),
        facts.insert('[info Wondrous Items Sub]', ['Id', 'SubId', 'Name'], wondrous_subs),
        '-- Specific weapons: %d.' % len(weapons),
        facts.insert('[info Weapons]', gen_items.WEAPON_COLUMNS, weapons),
        '-- Specific armour: %d.' % len(armor),
        facts.insert('[info Armor]', gen_items.ARMOR_COLUMNS, armor),
        '-- Specific shields: %d.' % len(shields),
        facts.insert('[info Shield]', gen_items.SHIELD_COLUMNS, shields),
        '-- Weapon special abilities: %d; Bonus below 100 is a bonus equivalent, from 100 a price in gold;'
        ' Flags 1 melee, 2 ranged, 3 both; WeaponType the damage types needed.'
        % len(weapon_abilities),
        facts.insert('[Table 8-15 and 8-16 Special Abilities]', ['Id', 'Name', 'Bonus', 'Category',
                                                                 'OppositeCategory', 'WeaponType', 'Flags'],
                     weapon_abilities),
        '-- Armour and shield special abilities: %d; Flags 1 armour, 2 shields, 3 both.' % len(armor_abilities),
        facts.insert('[Table 8-6 and 8-7 Special Abilities]', ['Id', 'Name', 'Bonus', 'Category', 'Rank', 'Flags'],
                     armor_abilities),
    ]
    print(facts.write_sql('magic_items.sql', 'gen_magic_items.py', '\n'.join(parts)))
    print('potions %d, rings %d, rods %d, staffs %d, wondrous %d, weapons %d, armor %d, shields %d, '
          'weapon abilities %d, armor abilities %d' % (
              len(tables['potion']), len(tables['ring']), len(tables['rod']), len(tables['staff']), len(wondrous),
              len(weapons), len(armor), len(shields), len(weapon_abilities), len(armor_abilities)))


if __name__ == '__main__':
    main()
