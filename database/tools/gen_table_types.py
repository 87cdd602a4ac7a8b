#!/usr/bin/env python3
"""What a random table's row yields ([types Table Element]): the kinds the table window's
"Object" box offers, by the ids the tables store and the generators act on. Not from the facts.

    python3 database/tools/gen_table_types.py
"""

import facts

# 0 a monster, 1 a character, 2 a treasure hoard, 3 another table, 4 a line of text. The
# window takes an entry's position as the kind, so the rows come in id order from 0.
TABLE_ELEMENTS = [
    (0, 'Monster'),
    (1, 'Character'),
    (2, 'Treasure'),
    (3, 'Table'),
    (4, 'Text'),
]


def main():
    body = '-- What a random table\'s row yields, by the ids the tables store.\n'
    body += facts.insert('[types Table Element]', ['Id', 'Name'], [list(r) for r in TABLE_ELEMENTS])
    path = facts.write_sql('table_types.sql', 'gen_table_types.py', body)
    print('%s: %d table elements' % (path, len(TABLE_ELEMENTS)))


if __name__ == '__main__':
    main()
