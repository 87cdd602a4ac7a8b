#!/usr/bin/env python3
"""Advance classes: for every creature type a class of class type 6 ([info Class]), the extra
hit dice a monster of that type gains when it advances, with the type's hit die, base attack,
saves and skill points. The race editor's Advancement page offers them as the race's advance
class; the rules engine counts their levels as racial hit dice.

Facts: creature_types.csv.

    python3 database/tools/gen_race_advance.py [--facts DIR]
"""

import facts
import gen_classes

ADVANCE = 6
# Ids of their own, clear of the classes of gen_classes.py.
FIRST_ID = 1001


def main(argv=None):
    rows = []
    for creature in facts.read_csv('creature_types.csv', argv):
        kind = creature['creature_type'].strip()
        name = '%s Hit Dice' % kind
        rows.append([
            FIRST_ID + len(rows), facts.guid('advance class', name), name, name, ADVANCE,
            gen_classes.die(creature['hit_die'])[1], 0,
            gen_classes.yes(creature['fort_good']), gen_classes.yes(creature['ref_good']),
            gen_classes.yes(creature['will_good']), gen_classes.ATTACK[creature['bab_progression']],
            int(creature['skill_points_per_hd']), 0, 0, 0, 0, 0, 0, 0, 0, -1,
            False, False, 0, 0.0, 0, 0, False, False, False, False, False, False,
            gen_classes.MAX_LEVEL, gen_classes.MAX_EPIC_LEVEL,
            gen_classes.help_text(name, creature, 'hit die')])
    body = '-- The classes monsters advance in: one per creature type.\n'
    body += facts.insert('[info Class]', gen_classes.CLASS_COLUMNS, rows)
    path = facts.write_sql('race_advance.sql', 'gen_race_advance.py', body)
    print('%s: %d advance classes' % (path, len(rows)))


if __name__ == '__main__':
    main()
