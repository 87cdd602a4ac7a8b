#!/usr/bin/env python3
"""Mundane items of the core rules: weapons, armour, shields, goods and the effects of the
special materials, from weapons.csv, armor.csv, goods.csv and special_materials.csv, and the
masterwork price of the tools that come in masterwork quality, from mundane_items.csv.

    python3 database/tools/gen_items.py [--facts DIR]

Writes database/content/generated/items.sql. Coins are rows of [info Coin] (content/tables.sql)
and gems rows of their own table, so the goods rows of those two categories are left out here.
The material names themselves are shipped in content/records.sql; their GUIDs are repeated
below and never change.
"""

import re

import sys

import facts

# [info Exotic Material] rows of content/records.sql.
MATERIALS = {
    'Adamantine': '{cec49fe1-adee-529f-aaba-9ceea9c22d0a}',
    'Mithral': '{38e5e9bc-d3d1-5a06-96b5-f050ec5f1a4d}',
    'Darkwood': '{6866bc18-e764-5f55-b429-a49d703b79e6}',
    'Dragonhide': facts.fixed('kMaterialDragonhide'),
    'Cold Iron': facts.fixed('kMaterialColdIron'),
    'Alchemical Silver': facts.fixed('kMaterialAlchemicalSilver'),
}

# Weapons the program knows by name.
FIXED_WEAPONS = {
    'Sword, Bastard': 'kWeaponBastardSword',
    'Waraxe, Dwarven': 'kWeaponDwarvenWaraxe',
    'Urgrosh, Dwarven': 'kWeaponDwarvenUrgrosh',
    'Unarmed Strike': 'kWeaponUnarmed',
    'Rapier': 'kWeaponRapier',
    'Chain, Spiked': 'kWeaponSpikedChain',
    'Whip': 'kWeaponWhip',
    'Sling': 'kWeaponSling',
}

# Shields the program knows by name.
FIXED_SHIELDS = {'Buckler': 'kShieldBuckler'}

# Ids of the lookup tables in content/lookups.sql.
PROFICIENCY = {'simple': 0, 'martial': 1, 'exotic': 2, '': 3}
WIELD = {'light': 0, 'one-handed': 1, 'two-handed': 2}
# [types Weapon Use]. A light weapon is a plain melee weapon (its size makes it light): use 6 is
# a weapon held in two hands that takes -4 in one, the exotic one-handed weapons of the facts'
# special (the bastard sword and the dwarven waraxe), which one hand wields only with their
# exotic proficiency and two hands as the martial weapons the facts list them as.
USE_MELEE, USE_ONE_HANDED, USE_TWO_HANDED, USE_DOUBLE, USE_RANGED = 0, 1, 2, 3, 5
USE_EXOTIC_ONE_HANDED = 6
USE_LIGHT = USE_MELEE
RANGE_MELEE, RANGE_RANGED = 0, 1
STR_FULL, STR_NONE, STR_PENALTY_ONLY = 0, 1, 2
DAMAGE_BITS = {'B': 1, 'P': 2, 'S': 4}
MASTERWORK_NONE, MASTERWORK_WEAPON, MASTERWORK_ARMOR, MASTERWORK_AMMUNITION = 0, 1, 2, 3
ARMOR_WEIGHT = {'light': 0, 'medium': 1, 'heavy': 2}
GOODS_TYPE = {
    'adventuring gear': 1, 'clothing': 2, 'container': 4, 'food and drink': 5,
    'mounts and related gear': 7, 'poison': 8, 'service': 9, 'siege engine': 10, 'special substance': 11,
    'tools and skill kits': 12, 'trade goods': 13, 'transport': 14,
}
LEFT_OUT_GOODS = {'coin', 'gem'}
# Tools that come in masterwork quality: the goods rows (by the start of their names), their
# masterwork kind ([types Masterwork], [info Masterwork Costs]) and the random mundane table's
# result that prices the masterwork tool (mundane_items.csv). Kinds 6 and 8 are the rules
# engine's ammunition and two-handed silver kinds, so these start at 9.
MASTERWORK_TOOLS = [
    ("Artisan's Tools (", 9, "Artisan's Tools", "Artisan's tools, masterwork"),
    ("Thieves' Tools", 10, "Thieves' Tools", "Thieves' tools, masterwork"),
    ('Musical Instrument (', 11, 'Musical Instrument', 'Musical instrument, masterwork'),
]
# Kinds of base item of a material row ([types Exotic Material]); 3 is ammunition.
MATERIAL_KIND = {'armor': 0, 'shield': 1, 'weapon': 2, 'ammunition': 3}
MEDIUM = 4
COPPER, SILVER, GOLD = 0, 1, 2


def price(gp):
    """(count, coin type) of a price in gold, in the largest coin that keeps it whole."""
    copper = round(float(gp) * 100)
    if copper % 100 == 0:
        return copper // 100, GOLD
    if copper % 10 == 0:
        return copper // 10, SILVER
    return copper, COPPER


def number(text, default=0):
    return float(text) if text.strip() else default


def whole(text, default=0):
    return int(round(number(text, default)))


def dice(text):
    """(count, die) of "2d6", or of a plain number of points ("1" is one point: die 1)."""
    text = text.strip()
    if not text:
        return 0, 0
    m = re.fullmatch(r'(\d+)d(\d+)', text)
    if m:
        return int(m.group(1)), int(m.group(2))
    return int(text), 1


def critical(text):
    """(lowest threatening roll, multiplier) of "19-20/x2", or (0, 3) of "x3": 0 threatens on 20 alone."""
    text = text.strip()
    if not text:
        return 0, 0
    m = re.fullmatch(r'(?:(\d+)-20/)?x(\d+)', text)
    return (int(m.group(1)) if m.group(1) else 0), int(m.group(2))


def damage_type(text):
    return sum(DAMAGE_BITS[letter] for letter in set(text.replace('/', '')) if letter in DAMAGE_BITS)


# The launcher ammunition counts as for proficiency and weapon feats, by the start of its name:
# so arrows are no weapon-feat target of their own.
AMMUNITION_LAUNCHERS = [('Arrow', 'Longbow'), ('Bolts, Repeating', 'Crossbow, Repeating Light'),
                        ('Bolt, Crossbow/Repeating', 'Crossbow, Repeating Light'), ('Bolt', 'Crossbow, Light'),
                        ('Bullet', 'Sling')]


def launcher(name):
    for start, weapon in AMMUNITION_LAUNCHERS:
        if name.startswith(start):
            return weapon
    sys.exit('ammunition %s fits no launcher' % name)


def weapon_guid(name):
    return facts.fixed(FIXED_WEAPONS[name]) if name in FIXED_WEAPONS else facts.guid('weapon', name)


def weapon_rows():
    rows = []
    for index, w in enumerate(facts.read_csv('weapons.csv'), 1):
        name = w['name']
        kinds = set(w['kind'].split(';'))
        specials = set(s.strip() for s in w['special'].split(';') if s.strip())
        ammunition = 'ammunition' in kinds
        ranged = 'ranged' in kinds or ammunition
        wield = WIELD.get(w['wield'], 1)
        double = 'double' in specials
        if ammunition:
            use = USE_MELEE
        elif ranged:
            use = USE_RANGED
        elif double:
            use = USE_DOUBLE
        elif 'exotic one-handed' in specials:
            use = USE_EXOTIC_ONE_HANDED
        else:
            use = {0: USE_LIGHT, 1: USE_ONE_HANDED, 2: USE_TWO_HANDED}[wield]
        count1, die1 = dice(w['damage_medium'])
        crit_min, crit_x = critical(w['critical'])
        if 'crossbow' in name.lower():
            strength = STR_NONE
        elif 'bow' in name.lower() and 'composite' not in specials:
            strength = STR_PENALTY_ONLY
        else:
            strength = STR_FULL
        natural = name == 'Unarmed Strike' or name.startswith('Shield bash')
        # Spikes are bought with the armour or shield they are fitted to.
        cant_buy = natural or name in ('Armor Spikes', 'Spiked Armor')
        if ammunition:
            masterwork = MASTERWORK_AMMUNITION
        elif natural:
            masterwork = MASTERWORK_NONE
        else:
            masterwork = MASTERWORK_WEAPON
        coins, coin_type = price(w['cost_gp'])
        guid = weapon_guid(name)
        acts_as = weapon_guid(launcher(name)) if ammunition else facts.NULL_GUID
        # The size of a weapon for a Medium wielder under the older size rules: a light
        # weapon is one size smaller, a two-handed one a size larger.
        size = MEDIUM + (wield - 1 if w['wield'] else 0)
        # The unarmed strike is the strike of a Medium creature: the program resizes it to each
        # creature's size and then makes it two sizes smaller itself.
        if name == 'Unarmed Strike':
            size = MEDIUM
        rows.append([
            index, guid, name, coins, coin_type, number(w['weight_lb']), masterwork,
            whole(w['quantity'], 1) or 1, RANGE_RANGED if ranged else RANGE_MELEE, size,
            PROFICIENCY[w['category']], count1, count1 if double else 0, die1, die1 if double else 0,
            'nonlethal' in specials, crit_min, crit_x, crit_x if double else 0, whole(w['range_increment_ft']),
            # Both hands on a weapon that is not light add half the Strength bonus again.
            damage_type(w['damage_type']), use, strength, wield >= 1 and not ranged and not double, 0,
            name == 'Unarmed Strike', 0, 0, not natural, 0, cant_buy, 0, acts_as, family(name),
            'thrown' in kinds, MEDIUM, wield,
        ])
    return rows


# Weapon families: the bows (not the crossbows), which the arcane archer's Weapon Focus and the
# composite bows' Strength rule name.
FAMILY_NONE, FAMILY_BOW = 0, 1


def family(name):
    return FAMILY_BOW if re.match(r'(Long|Short)bow\b', name) else FAMILY_NONE


WEAPON_COLUMNS = [
    'ID', 'Guid', 'Name', 'CoinCount', 'CoinType', 'Weight', 'Masterwork', 'Count', 'RangeId', 'SizeId', 'SkillId',
    'DmgDieCount1', 'DmgDieCount2', 'DmgDieId1', 'DmgDieId2', 'SubdualDamage', 'CriticalMin', 'CriticalX',
    'CriticalX2', 'RangeInc', 'DamageType', 'WeaponUse', 'StrBonus', '2HandedMultiplier', 'MaxStrBonus',
    'MonkUnarmedWeapon', 'GrenadeLike', 'IsMagic', 'CanBeMagic', 'MagicBonus', 'CantBuy', 'CantEquip', 'ActsAs',
    'FamilyId', 'CanBeThrown', 'UserSizeId', 'WieldType',
]

ARMOR_COLUMNS = [
    'ID', 'Guid', 'Name', 'CoinCount', 'CoinType', 'Weight', 'Masterwork', 'SizeId', 'ArmorBonus', 'MaxDex',
    'CheckPenalty', 'SpellFailure', 'IsMagic', 'MagicBonus', 'WeightType',
]

SHIELD_COLUMNS = [
    'ID', 'Guid', 'Name', 'CoinCount', 'CoinType', 'Weight', 'Masterwork', 'SizeId', 'ArmorBonus', 'MaxDex',
    'CheckPenalty', 'SpellFailure', 'IsMagic', 'MagicBonus', 'CanBash', 'CanHaveSpikes',
]
# A shield's MaxDex when it sets no maximum Dexterity bonus (only the tower shield does).
NO_MAX_DEX = -1


def armor_rows():
    armor, shields = [], []
    for a in facts.read_csv('armor.csv'):
        name = a['name']
        coins, coin_type = price(a['cost_gp'])
        common = [coins, coin_type, number(a['weight_lb']), MASTERWORK_ARMOR, MEDIUM, whole(a['armor_bonus'])]
        if a['type'] == 'shield':
            # A buckler is strapped to the forearm and a tower shield too large to bash with.
            bashes = a['shield_size'] in ('light', 'heavy')
            guid = facts.fixed(FIXED_SHIELDS[name]) if name in FIXED_SHIELDS else facts.guid('shield', name)
            shields.append([len(shields) + 1, guid, name] + common + [
                whole(a['max_dex'], NO_MAX_DEX), whole(a['check_penalty']), whole(a['spell_failure_pct']), 0, 0,
                bashes, bashes])
        else:
            armor.append([len(armor) + 1, facts.guid('armor', name), name] + common + [
                whole(a['max_dex']), whole(a['check_penalty']), whole(a['spell_failure_pct']), 0, 0,
                ARMOR_WEIGHT[a['type']]])
    return armor, shields


GOODS_COLUMNS = ['ID', 'Guid', 'Name', 'CoinCount', 'CoinType', 'Weight', 'Masterwork', 'GoodsType', 'Equip', 'Small']

# Goods made for a Small character, which weigh a quarter of the Medium ones (and, as containers,
# hold a quarter): every outfit, and this gear. The facts give the weight for a Medium owner only.
SMALL_GOODS_CATEGORIES = {'clothing'}
SMALL_GOODS = {"Cleric's Vestments", 'Backpack', 'Bedroll', 'Blanket (Winter)', 'Pouch (Belt)',
               'Rations (Trail/Per Day)', 'Sack', 'Tent', 'Waterskin', 'Waterskin (Filled)'}


def tool_masterwork(name):
    """The masterwork kind of a goods row, 0 when it comes in no masterwork quality."""
    for start, kind, _, _ in MASTERWORK_TOOLS:
        if name == start or (start.endswith('(') and name.startswith(start)):
            return kind
    return MASTERWORK_NONE


def goods_rows():
    rows = []
    for g in facts.read_csv('goods.csv'):
        if g['category'] in LEFT_OUT_GOODS:
            continue
        coins, coin_type = price(g['cost_gp'])
        rows.append([len(rows) + 1, facts.guid('goods', g['name']), g['name'], coins, coin_type,
                     number(g['weight_lb']), tool_masterwork(g['name']), GOODS_TYPE[g['category']],
                     g['category'] == 'clothing',
                     g['category'] in SMALL_GOODS_CATEGORIES or g['name'] in SMALL_GOODS])
    names = {g['name'] for g in facts.read_csv('goods.csv')}
    if SMALL_GOODS - names:
        sys.exit('no goods %s in the facts' % sorted(SMALL_GOODS - names))
    return rows


def masterwork_tool_rows():
    """[types Masterwork] and [info Masterwork Costs] rows of the masterwork tools: the price of
    the masterwork tool replaces the plain tool's (Override 1)."""
    prices = {r['result']: r['price_gp'] for r in facts.read_csv('mundane_items.csv') if r['table'] == 'Tools and gear'}
    kinds, costs = [], []
    for _, kind, name, result in MASTERWORK_TOOLS:
        if result not in prices:
            sys.exit('mundane_items.csv prices no %s' % result)
        coins, coin_type = price(prices[result])
        kinds.append([kind, name])
        costs.append([kind, coins, coin_type, 1])
    return kinds, costs


MATERIAL_COLUMNS = [
    'Guid', 'Type', 'WeightType', 'DamageDice', 'CoinCount', 'CoinType', 'WeightCostMultiple', 'NewWeightType',
    'MagicEnhancement', 'WeightMultiple', 'AcCheck', 'MaxDex', 'SpellFail', 'IsMasterwork',
]


def material_targets(applies_to):
    """(kind, armour weight) pairs a material row of the facts covers."""
    targets = []
    for part in applies_to.split(';'):
        part = part.strip()
        m = re.fullmatch(r'(light|medium|heavy) armor', part)
        if m:
            targets.append(('armor', ARMOR_WEIGHT[m.group(1)]))
        elif part == 'armor':
            targets.extend(('armor', weight) for weight in ARMOR_WEIGHT.values())
        else:
            targets.append((part, -1))
    return targets


def material_cost(text, kind):
    """(coins in gold, gold per pound of the base item) for one kind of base item."""
    per_pound = 0
    flat = 0
    for part in (p.strip() for p in text.split(';')):
        m = re.fullmatch(r'\+?(\d+) gp/lb\.', part)
        if m:
            per_pound = int(m.group(1))
            continue
        m = re.fullmatch(r'(?:base price )?\+ ?(\d+) gp(?: \((\w+)\))?', part)
        if m and (m.group(2) is None or m.group(2) == kind):
            flat = int(m.group(1))
    return flat, per_pound


def material_rows():
    rows = []
    for m in facts.read_csv('special_materials.csv'):
        # Rows without a kind only repeat the prices of the rows above them.
        if not m['applies_to'].strip():
            continue
        effects = [e.strip() for e in m['other_effects'].split(';')]
        for kind, weight in material_targets(m['applies_to']):
            flat, per_pound = material_cost(m['cost_modifier'], kind)
            half = 'half weight' in effects
            ac_check = max_dex = spell_fail = 0
            new_weight = weight
            for effect in effects:
                found = re.fullmatch(r'check penalty reduced by (\d+)', effect)
                if found and kind in ('armor', 'shield'):
                    ac_check = int(found.group(1))
                found = re.fullmatch(r'max Dex \+(\d+)', effect)
                if found and kind in ('armor', 'shield'):
                    max_dex = int(found.group(1))
                found = re.fullmatch(r'spell failure -(\d+)%', effect)
                if found and kind in ('armor', 'shield'):
                    spell_fail = -int(found.group(1))
                found = re.fullmatch(r'counts as (light|medium) armor', effect)
                if found and kind == 'armor':
                    new_weight = ARMOR_WEIGHT[found.group(1)]
            masterwork = kind in ('weapon', 'ammunition') and any(e.startswith('masterwork') for e in effects)
            rows.append([MATERIALS[m['material']], MATERIAL_KIND[kind], weight, -1, flat, GOLD, per_pound,
                         new_weight, 0, 0.5 if half else 1.0, ac_check, max_dex, spell_fail, masterwork])
    return rows


def main():
    weapons = weapon_rows()
    armor, shields = armor_rows()
    goods = goods_rows()
    materials = material_rows()
    tool_kinds, tool_costs = masterwork_tool_rows()
    body = '\n'.join([
        '-- Weapons: %d rows of weapons.csv.' % len(weapons),
        facts.insert('[info Weapons]', WEAPON_COLUMNS, weapons),
        '-- Armour: %d rows of armor.csv (barding included).' % len(armor),
        facts.insert('[info Armor]', ARMOR_COLUMNS, armor),
        '-- Shields: %d rows of armor.csv.' % len(shields),
        facts.insert('[info Shield]', SHIELD_COLUMNS, shields),
        '-- Goods: %d rows of goods.csv (coins and gems are kept elsewhere).' % len(goods),
        facts.insert('[info Goods]', GOODS_COLUMNS, goods),
        '-- Masterwork tools: their kinds and the masterwork price that replaces the plain one.',
        facts.insert('[types Masterwork]', ['Id', 'Name'], tool_kinds),
        facts.insert('[info Masterwork Costs]', ['Id', 'CoinCount', 'CoinType', 'Override'], tool_costs),
        '-- Special materials: one row per material and kind of base item (armour per weight).',
        facts.insert('[info Exotic Material Properties]', MATERIAL_COLUMNS, materials),
    ])
    print(facts.write_sql('items.sql', 'gen_items.py', body))
    print('weapons %d, armor %d, shields %d, goods %d, material rows %d' % (
        len(weapons), len(armor), len(shields), len(goods), len(materials)))


if __name__ == '__main__':
    main()
