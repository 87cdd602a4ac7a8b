#!/usr/bin/env python3
"""The hit points a creature type gains by its size: [info Race Size Bonus Hitpoints], from
construct_size_hit_points.csv, for every construct creature type (ClassId: its racial class;
SizeId: the id of [info Size]).

    python3 database/tools/gen_size_hit_points.py [--facts DIR]
"""

import sys

import facts
import gen_classes
import gen_feat_bonuses


def main(argv=None):
    db = gen_feat_bonuses.content_database(['content/tables.sql'])
    sizes = {name.lower(): size for size, name in db.execute('SELECT [ID], [NAME] FROM [info Size]')}
    types = [r['creature_type'].strip() for r in facts.read_csv('creature_types.csv', argv)
             if r['creature_type'].strip().split(' (')[0] == 'Construct']
    if not types:
        sys.exit('no construct creature type in the facts')
    rows = []
    for name in types:
        for r in facts.read_csv('construct_size_hit_points.csv', argv):
            size = r['size'].strip().lower()
            if size not in sizes:
                sys.exit('no size %s' % r['size'])
            rows.append([gen_classes.class_guid(name), sizes[size], int(r['bonus_hit_points'])])
    body = '-- Bonus hit points of constructs by size, for each construct racial class.\n'
    body += facts.insert('[info Race Size Bonus Hitpoints]', ['ClassId', 'SizeId', 'BonusHPs'], rows)
    path = facts.write_sql('size_hit_points.sql', 'gen_size_hit_points.py', body)
    print('%s: %d rows for %s' % (path, len(rows), ', '.join(types)))


if __name__ == '__main__':
    main()
