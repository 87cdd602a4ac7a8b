#!/usr/bin/env python3
"""Kinds the character window's pages offer in their boxes: the kinds of list of the Features
page ([types Character Features]) and the numbers of prohibited schools a wizard may choose
([types School Prohibited Selections]). Neither comes from the facts; the ids are the ones the
pages act on.

    python3 database/tools/gen_charpage_types.py
"""

import facts

# The Features page: 0 class features, 1 special attacks, 2 special qualities, 3 racial
# features, 4 template effects, 5 the companion's features. A monster's box starts at 1.
CHARACTER_FEATURES = [
    (0, 'Class Features'),
    (1, 'Special Attacks'),
    (2, 'Special Qualities'),
    (3, 'Racial Features'),
    (4, 'Template Effects'),
    (5, 'Companion Features'),
]

# The Schools page: how many schools a specialist gives up.
PROHIBITED_SELECTIONS = [
    (1, 'One Prohibited School'),
    (2, 'Two Prohibited Schools'),
    (3, 'Three Prohibited Schools'),
]


def main():
    body = '-- The kinds of list of the Features page; a monster\'s box starts at 1.\n'
    body += facts.insert('[types Character Features]', ['Id', 'Name'], [list(r) for r in CHARACTER_FEATURES])
    body += '\n-- How many schools a specialist wizard gives up.\n'
    body += facts.insert('[types School Prohibited Selections]', ['Id', 'Name'],
                         [list(r) for r in PROHIBITED_SELECTIONS])
    path = facts.write_sql('charpage_types.sql', 'gen_charpage_types.py', body)
    print('%s: %d kinds of features, %d prohibited selections' % (path, len(CHARACTER_FEATURES),
                                                                 len(PROHIBITED_SELECTIONS)))


if __name__ == '__main__':
    main()
