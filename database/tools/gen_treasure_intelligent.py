#!/usr/bin/env python3
"""Intelligent and cursed items of the core rules: the capabilities of an intelligent item by
d%, its alignment, lesser and greater powers, purpose and dedicated power, the chance of an item
kind to be intelligent, and the cursed item tables (dependent situations, drawbacks, specific
cursed items).

Facts: intelligent_item_capabilities.csv, intelligent_items.csv, random_magic_items.csv (the
special qualities that name intelligence), cursed_items.csv, magic_items.csv (the cursed items).

    python3 database/tools/gen_treasure_intelligent.py [--facts DIR]

Writes database/content/generated/treasure_intelligent.sql. The powers, purposes and dedicated
powers are ids of gen_intelligent.py's lookups (each facts table numbered from 1); the common
curses are content/lookups.sql's [types Curses] and content/tables.sql's d% table of them,
checked here against the facts.
"""

import os
import re

import facts
import gen_intelligent
import gen_treasure as t

# [info Alignment] ids: sums of the flag bits 1 lawful, 2 chaotic, 4 neutral, 8 good, 16 evil.
ALIGNMENTS = {'lawful good': 9, 'neutral good': 12, 'chaotic good': 10, 'lawful neutral': 5, 'neutral': 4,
              'chaotic neutral': 6, 'lawful evil': 17, 'neutral evil': 20, 'chaotic evil': 18}
INTELLIGENCE, WISDOM, CHARISMA = 3, 4, 5
# Which mental score is the one below the other two; the facts leave it open, so the d4 rows
# give each score that place in turn (the fourth row starts over).
SCORE_ORDER = [(INTELLIGENCE, WISDOM, CHARISMA), (WISDOM, CHARISMA, INTELLIGENCE),
               (CHARISMA, INTELLIGENCE, WISDOM), (INTELLIGENCE, WISDOM, CHARISMA)]
# Item kinds (item types) of the special-quality tables that name an "Intelligent" result.
INTELLIGENT_KINDS = {'Special Qualities (rings)': 6, 'Special Qualities (rods)': 7,
                     'Special Qualities (wondrous items)': 11}
# Kinds of [Table 8-39 Specific Cursed Items] and the magic_items.csv kinds of their records.
CURSED_WEAPON, CURSED_ARMOR, CURSED_SHIELD, CURSED_POTION, CURSED_RING, CURSED_WONDROUS = 0, 1, 2, 5, 6, 11
CURSED_KINDS = [(CURSED_WEAPON, 'weapon'), (CURSED_ARMOR, 'armor'), (CURSED_SHIELD, 'shield'),
                (CURSED_POTION, 'potion'), (CURSED_RING, 'ring'), (CURSED_WONDROUS, 'wondrous')]
CURSED_NAMES = {'-2 sword, cursed': 'Sword, -2 Cursed'}
# [types Curses Intermittent]: the facts send intermittent functioning to the dependent situations.
INTERMITTENT_DEPENDENT = 2


def lookup_ids(path, table):
    """Name to id of an INSERT block of a hand-written content file."""
    with open(os.path.join(facts.ROOT, 'database', 'content', path), encoding='utf-8') as f:
        text = f.read()
    start = text.index('INSERT INTO %s' % table)
    block = text[start:text.index(';', start)]
    return {name: int(i) for i, name in re.findall(r"\((-?\d+), '([^']*)'\)", block)}


def check_common_curses(rows):
    """The shipped common curses must be the facts' table."""
    names = {k.lower(): v for k, v in lookup_ids('lookups.sql', '[types Curses]').items()}
    with open(os.path.join(facts.ROOT, 'database', 'content', 'tables.sql'), encoding='utf-8') as f:
        text = f.read()
    start = text.index('INSERT INTO [Table 8-38 Cursed Item Common Curses]')
    shipped = [tuple(map(int, m)) for m in re.findall(r'\((\d+), (\d+), (\d+)\)', text[start:text.index(';', start)])]
    wanted = [(int(r['low']), int(r['high']), names[r['result'].lower()]) for r in rows]
    if shipped != wanted:
        t.fail('common curses of content/tables.sql differ from the facts: %s' % wanted)


def main(argv=None):
    communication = {k.lower(): v for k, v in lookup_ids('lookups.sql', '[types Intelligent Communication]').items()}

    capabilities = []
    for r in facts.read_csv('intelligent_item_capabilities.csv', argv):
        modes = [communication[m.strip()] for m in r['communication'].split(';') if m.strip()] + [0, 0]
        reads = [x.strip() for x in r['reads'].split(';') if x.strip()]
        # Fixed scores: n dice of one side roll n.
        capabilities.append([int(r['low']), int(r['high']), int(r['two_scores_at']), 1, 0, int(r['one_score_at']), 1,
                             modes[0], modes[1], bool(reads and reads[0] != 'read magic'), 'read magic' in reads,
                             int(r['price_gp']), t.GOLD, int(r['lesser_powers']), int(r['greater_powers'])])
    t.check_cover('[Table 8-31 Item]', [(c[0], c[1]) for c in capabilities])

    rows = facts.read_csv('intelligent_items.csv', argv)
    alignment = [[int(r['low']), int(r['high']), ALIGNMENTS[r['result'].lower()]]
                 for r in gen_intelligent.rows_of(rows, 'Alignment')]

    def numbered(table, special):
        out = [[int(r['low']), int(r['high']), i + 1] + ([0] if special else [])
               for i, r in enumerate(gen_intelligent.rows_of(rows, table))]
        t.check_cover(table, [(o[0], o[1]) for o in out])
        return out

    abilities = numbered('Lesser powers', True)
    powers = numbered('Greater powers', True)
    purposes = numbered('Purposes', False)
    purpose_powers = numbered('Dedicated powers', False)
    t.check_cover('Alignment', [(a[0], a[1]) for a in alignment])

    intelligent_chance = []
    for r in facts.read_csv('random_magic_items.csv', argv):
        if r['table'] in INTELLIGENT_KINDS and r['result'] == 'Intelligent':
            intelligent_chance.append([INTELLIGENT_KINDS[r['table']], 0, int(r['high']) - int(r['low']) + 1])
    if len(intelligent_chance) != len(INTELLIGENT_KINDS):
        t.fail('special qualities that name intelligence: %s' % intelligent_chance)
    scores = [[i + 1, high, medium, low] for i, (high, medium, low) in enumerate(SCORE_ORDER)]

    cursed = facts.read_csv('cursed_items.csv', argv)
    check_common_curses(t.facts_rows(cursed, 'Common curses'))
    dependent = [[i + 1, r['result']] for i, r in enumerate(t.facts_rows(cursed, 'Dependent situations'))]
    situation = [[int(r['low']), int(r['high']), i + 1]
                 for i, r in enumerate(t.facts_rows(cursed, 'Dependent situations'))]
    drawback = [[i + 1, r['result']] for i, r in enumerate(t.facts_rows(cursed, 'Drawbacks'))]
    drawback_table = [[int(r['low']), int(r['high']), i + 1] for i, r in enumerate(t.facts_rows(cursed, 'Drawbacks'))]
    t.check_cover('Dependent situations', [(s[0], s[1]) for s in situation])
    t.check_cover('Drawbacks', [(d[0], d[1]) for d in drawback_table])
    intermittent = [[1, 100, INTERMITTENT_DEPENDENT]]

    # Specific cursed items: the cursed records of gen_magic_items.py, of whatever kind it ships
    # them as (its potion of poison is a wondrous item); items it has no record of keep their
    # band with no record.
    items = facts.read_csv('magic_items.csv', argv)
    cursed_records = []
    for kind, magic_kind in CURSED_KINDS:
        names = {r['name'].strip() for r in items if r['cursed'].strip() == 'yes'}
        for name, guid in t.magic_records(magic_kind, argv):
            if name in names:
                cursed_records.append((kind, name, guid))
    by_kind = {}
    for kind, name, guid in cursed_records:
        by_kind.setdefault(kind, []).append((name, guid))
    records = {kind: t.Records('cursed item', pairs) for kind, pairs in by_kind.items()}
    specific = []
    without_record = []
    for r in t.facts_rows(cursed, 'Specific cursed items'):
        name = CURSED_NAMES.get(r['result'], r['result'])
        found = []
        for kind, recs in records.items():
            found = [(kind, g) for _, g in recs.lookup(name)]
            if found:
                break
        low, high = int(r['low']), int(r['high'])
        if not found:
            without_record.append(r['result'])
            specific.append([low, high, CURSED_WONDROUS] + [facts.NULL_GUID] * 6)
            continue
        for a, b, i in t.split_band(low, high, len(found)):
            kind, guid = found[i]
            ids = [facts.NULL_GUID] * 6
            ids[[k for k, _ in CURSED_KINDS].index(kind)] = guid
            specific.append([a, b, kind] + ids)
    t.check_cover('Specific cursed items', [(s[0], s[1]) for s in specific])

    parts = [
        '-- An intelligent item`s scores, communication (ids of [types Intelligent Communication]), reading,',
        '-- price and number of lesser (PrimaryAbilities) and greater powers (Powers), by d%. The facts give',
        '-- fixed scores: n dice of one side.',
        facts.insert('[Table 8-31 Item]', ['Min', 'Max', 'FavoredDieCount', 'FavoredDieType', 'FavoredDieMod',
                                           'NormalDieCount', 'NormalDieType', 'Communication1', 'Communication2',
                                           'CanReadLanguages', 'CanReadMagic', 'CoinCount', 'CoinType',
                                           'PrimaryAbilities', 'Powers'], capabilities),
        '-- Which of Int (3), Wis (4) and Cha (5) gets the high, middle and low score, by d4.',
        facts.insert('[Table RFB228 Random Intelligent Scores]', ['Id', 'High', 'Medium', 'Low'], scores),
        facts.insert('[Table 8-32 Item Alignment]', ['Min', 'Max', 'AlignmentId'], alignment),
        '-- Lesser powers, greater powers, purposes and dedicated powers: ids of their types tables.',
        facts.insert('[Table 8-33 Intelligent Item Primary Abilities]', ['Min', 'Max', 'Id', 'Special'], abilities),
        facts.insert('[Table 8-34 Intelligent Item Extraordinary Powers]', ['Min', 'Max', 'Id', 'Special'], powers),
        facts.insert('[Table 8-35 Intelligent Item Purposes]', ['Min', 'Max', 'Id'], purposes),
        facts.insert('[Table 8-36 Intelligent Item Special Purpose Powers]', ['Min', 'Max', 'Id'], purpose_powers),
        '-- Percent chance of an item type (SubId: range type of a weapon) to be intelligent.',
        facts.insert('[Text RFB228 Item Randomly Intelligent]', ['Id', 'SubId', 'Chance'], intelligent_chance),
        '-- Curses: intermittent functioning depends on a situation; drawbacks; specific cursed items by kind',
        '-- (0 weapon, 1 armour, 2 shield, 5 potion, 6 ring, 11 wondrous item).',
        facts.insert('[types Curses Dependent]', ['Id', 'Name'], dependent),
        facts.insert('[Table RFB231 Situation]', ['Min', 'Max', 'Id'], situation),
        facts.insert('[Text RFB231 Curses Intermittent]', ['Min', 'Max', 'Id'], intermittent),
        facts.insert('[types Curses Drawback]', ['Id', 'Name'], drawback),
        facts.insert('[Table RFB232 Drawback]', ['Min', 'Max', 'Id'], drawback_table),
        facts.insert('[Table 8-39 Specific Cursed Items]', ['Min', 'Max', 'ItemType', 'WeaponId', 'ArmorId',
                                                            'ShieldId', 'PotionId', 'RingId', 'WondrousId'], specific),
    ]
    print(facts.write_sql('treasure_intelligent.sql', 'gen_treasure_intelligent.py', '\n'.join(parts)))
    print('capabilities %d, scores %d, alignment %d, abilities %d, powers %d, purposes %d, purpose powers %d, '
          'intelligent chances %d, dependent %d, drawbacks %d, specific cursed %d' % (
              len(capabilities), len(scores), len(alignment), len(abilities), len(powers), len(purposes),
              len(purpose_powers), len(intelligent_chance), len(dependent), len(drawback), len(specific)))
    for name in without_record:
        print('note: specific cursed item without a record: %s' % name)


if __name__ == '__main__':
    main()
