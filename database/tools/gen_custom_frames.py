#!/usr/bin/env python3
"""Kinds of the customisation window: [types House Rule Frames], one row per record page.

The Id is the page the window opens for the kind; a kind gets its row once its page exists.
Not from the rules facts: these are the program's own page names.

    python3 database/tools/gen_custom_frames.py
"""

import facts

# Page id and the name listed in the window's kinds list.
FRAMES = [
    (0, 'Weapons'),
    (1, 'Armor'),
    (2, 'Shields'),
    (3, 'Magic Items'),
    (4, 'Goods'),
    (5, 'Art Objects'),
    (6, 'Gems'),
    (7, 'Spells'),
    (8, 'Feats'),
    (9, 'Skills'),
    (10, 'Gods'),
    (11, 'Domains'),
    (12, 'Languages'),
    (13, 'Special Materials'),
    (14, 'Classes'),
    (15, 'Templates'),
]


def main():
    body = facts.insert('[types House Rule Frames]', ['Id', 'Name'], [list(row) for row in FRAMES])
    path = facts.write_sql('custom_frames.sql', 'gen_custom_frames.py', body)
    print('%s: %d kinds' % (path, len(FRAMES)))


if __name__ == '__main__':
    main()
