#!/usr/bin/env python3
"""The choices of the spell pages' first filter box: [types School Domain Selections] (a cleric's
class spells or domain spells) and [types School Discipline Selections] (a psionic caster's
combat modes or powers). The pages know the rows by their Ids: 0 the class spells or the combat
modes, 1 the domain spells or the powers.

No facts are read: the rows are the program's own.

    python3 database/tools/gen_spell_pages.py
"""

import sys

import facts

DOMAIN_SELECTIONS = [(0, 'Class Spells'), (1, 'Domain Spells')]
DISCIPLINE_SELECTIONS = [(0, 'Combat Modes'), (1, 'Powers')]


def main(argv=None):
    body = facts.insert('[types School Domain Selections]', ['Id', 'Name'], [list(r) for r in DOMAIN_SELECTIONS])
    body += '\n' + facts.insert('[types School Discipline Selections]', ['Id', 'Name'],
                                [list(r) for r in DISCIPLINE_SELECTIONS])
    path = facts.write_sql('spell_pages.sql', 'gen_spell_pages.py', body)
    print('%s: %d domain selections, %d discipline selections'
          % (path, len(DOMAIN_SELECTIONS), len(DISCIPLINE_SELECTIONS)))


if __name__ == '__main__':
    main(sys.argv[1:])
