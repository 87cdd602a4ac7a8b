#!/usr/bin/env python3
"""The monk's unarmoured speed: [info Monk Unarmored Speed].

Facts: class_levels.csv (the monk's "Fast movement +N ft." levels) and class_feature_effects.csv
(fast_movement, the bonus by level, which must agree). The program takes the first row at or
above the monk level, so each row names the last level of its band. Every base speed gains the
whole bonus, a slow one (20 and 25 feet, as Small creatures and dwarves) as well: the bonus is an
enhancement of the monk's speed, not a share of it. The program looks up the base speed rounded
down to 5 feet and capped at 60, so every base from 20 to 60 has its rows.

    python3 database/tools/gen_monk_speed.py [--facts DIR]
"""

import re
import sys

import facts

BASES = range(20, 65, 5)


def main(argv=None):
    levels = [r for r in facts.read_csv('class_levels.csv', argv) if r['class'].strip() == 'Monk']
    top = max(int(r['level']) for r in levels)
    starts = {1: 0}
    for r in levels:
        found = re.search(r'Fast movement \+(\d+) ft', r['special'])
        if found:
            starts[int(r['level'])] = int(found.group(1))
    bands = sorted(starts.items())
    effects = {int(r['level']): int(r['value']) for r in facts.read_csv('class_feature_effects.csv', argv)
               if r['class'].strip() == 'Monk' and r['feature'] == 'fast_movement'}
    for level in range(1, top + 1):
        bonus = [b for first, b in bands if first <= level][-1]
        if effects.get(level) != bonus:
            sys.exit('monk level %d: fast movement +%s in the class table, %s in the effects' % (level, bonus, effects.get(level)))
    rows = []
    for base in BASES:
        for index, (first, bonus) in enumerate(bands):
            last = bands[index + 1][0] - 1 if index + 1 < len(bands) else top
            rows.append([last, base, base + bonus])
    body = '-- Up to the given monk level, for a base land speed.\n'
    body += facts.insert('[info Monk Unarmored Speed]', ['Level', 'BaseSpeed', 'Speed'], rows)
    path = facts.write_sql('monk_speed.sql', 'gen_monk_speed.py', body)
    print('%s: %d monk speeds' % (path, len(rows)))


if __name__ == '__main__':
    main(sys.argv[1:])
