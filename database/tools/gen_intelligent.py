#!/usr/bin/env python3
"""Names of what an intelligent item can have: primary abilities (the lesser powers),
extraordinary powers (the greater powers, with how often they work), special purposes and
special purpose powers (the dedicated powers); and the categories the magic item dialog's
"Intelligent" tab offers them by (ids fixed: the dialog knows each category's table by its id).

Ids number each facts table's rows from 1 in file order; the random tables of the treasure
generator name these ids, and documents store them, so keep the order.

Facts: intelligent_items.csv.

    python3 database/tools/gen_intelligent.py [--facts DIR]
"""

import re
import sys

import facts

# [types Intelligent Categories]: the dialog's lists, in the order it shows them.
CATEGORIES = [(1, 'Primary Abilities'), (2, 'Extraordinary Powers'), (3, 'Special Purpose'),
              (4, 'Special Purpose Powers'), (5, 'Languages'), (6, 'Communication')]

# [types Frequency] ids (database/content/lookups.sql).
AT_WILL, PER_DAY, CONTINUOUS = 0, 1, 3

# Leading words that say only that the item does it.
PREFIXES = ['Item can use ', 'Item can cast ', 'Item can ', 'Item has ', 'Item creates ', 'Item ']


def short_name(result):
    for prefix in PREFIXES:
        if result.startswith(prefix):
            result = result[len(prefix):]
            break
    return result[:1].upper() + result[1:]


def split_frequency(name):
    """The name without its frequency, the frequency id and the number shown before it."""
    m = re.match(r'^(.*?),? (?:usable )?at will$', name)
    if m:
        return m.group(1), AT_WILL, 0
    m = re.match(r'^(.*) (\d+)/day$', name)
    if m:
        return m.group(1), PER_DAY, int(m.group(2))
    m = re.match(r'^Continuous (.*)$', name)
    if m:
        return m.group(1)[:1].upper() + m.group(1)[1:], CONTINUOUS, 0
    raise SystemExit('no frequency in extraordinary power: %r' % name)


def rows_of(table_rows, table):
    found = [r for r in table_rows if r['table'] == table]
    if not found:
        raise SystemExit('facts table missing: %s' % table)
    return found


def main(argv):
    rows = facts.read_csv('intelligent_items.csv', argv)
    abilities = [(i + 1, short_name(r['result'])) for i, r in enumerate(rows_of(rows, 'Lesser powers'))]
    powers = []
    for i, r in enumerate(rows_of(rows, 'Greater powers')):
        name, frequency, data = split_frequency(short_name(r['result']))
        powers.append((i + 1, name, frequency, data))
    purposes = [(i + 1, r['result']) for i, r in enumerate(rows_of(rows, 'Purposes'))]
    purpose_powers = [(i + 1, short_name(r['result'])) for i, r in enumerate(rows_of(rows, 'Dedicated powers'))]

    body = '\n'.join([
        facts.insert('[types Intelligent Item Abilities]', ['Id', 'Name'], abilities),
        facts.insert('[types Intelligent Item Extraordinary Powers]', ['Id', 'Name', 'Frequency', 'Data'], powers),
        facts.insert('[types Intelligent Item Purposes]', ['Id', 'Name'], purposes),
        facts.insert('[types Intelligent Item Special Purpose Powers]', ['Id', 'Name'], purpose_powers),
        facts.insert('[types Intelligent Categories]', ['Id', 'Name'], CATEGORIES),
    ])
    print(facts.write_sql('intelligent.sql', 'gen_intelligent.py', body))


if __name__ == '__main__':
    main(sys.argv[1:])
