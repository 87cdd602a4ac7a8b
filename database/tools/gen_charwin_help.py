"""The character window's help: the help button's icon and the topic pages of its pages.

Writes app/share/Art/Buttons/Icon_Help.bmp and, in the game mode's help folder (the help file's
name without its extension), one page per topic. The roll methods, campaign budgets, abilities
and genders the window and its roll dialog offer are rows of database/content/lookups.sql.

    python3 database/tools/gen_charwin_help.py
"""

import os
import struct

import facts
import helppages

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SHARE = os.path.join(ROOT, 'app', 'share')

# Page topics are 5000 + the page's help frame: 1 the statistics of a character, 43 of a monster.
TOPICS = {
    5001: ('Statistics', [
        'The Stats page shows the initiative, the three saving throws, the armor class and the '
        'melee and ranged attack bonuses, each as its total followed by the parts it is made of.',
        'Type an adjustment in a User box to raise or lower a total by hand; the total follows at once '
        'and the document is marked as changed.',
        'Details lists the magic bonuses and character variables behind the figures. Select a magic '
        'bonus and press Remove to take it off the character.',
        'Roll, above the page list, sets the base ability scores by dice, point buy, the standard '
        'array or free entry, rolls the hit points and records earned increases and inherent bonuses.',
    ]),
    5043: ('Monster Statistics', [
        'The Stats page of a monster shows its initiative, saving throws, armor class and attacks '
        'with their parts, as for a character.',
        'Type an adjustment in a User box to change a total by hand. Details lists the magic bonuses '
        'and variables behind the figures.',
    ]),
}

# A 7 x 9 question mark, drawn white on a round blue button.
GLYPH = [
    '.#####.',
    '##...##',
    '.....##',
    '....##.',
    '...##..',
    '...##..',
    '.......',
    '...##..',
    '...##..',
]


def write_icon(path, size=32):
    scale = 2
    left = (size - len(GLYPH[0]) * scale) // 2
    top = (size - len(GLYPH) * scale) // 2
    rows = []
    for y in range(size - 1, -1, -1):  # bottom-up rows
        row = bytearray()
        for x in range(size):
            dx, dy = x - (size - 1) / 2, y - (size - 1) / 2
            inside = dx * dx + dy * dy <= (size / 2 - 1) ** 2
            gx, gy = (x - left) // scale, (y - top) // scale
            glyph = 0 <= gy < len(GLYPH) and 0 <= gx < len(GLYPH[0]) and GLYPH[gy][gx] == '#'
            if glyph and inside:
                b, g, r = 255, 255, 255
            elif inside:
                b, g, r = 200, 90, 30
            else:
                b, g, r = 255, 0, 255  # the corners' colour, masked away by the window
            row += bytes((b, g, r))
        row += b'\0' * ((4 - len(row) % 4) % 4)
        rows.append(bytes(row))
    pixels = b''.join(rows)
    header = struct.pack('<2sIHHI', b'BM', 54 + len(pixels), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, size, size, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, 'wb') as out:
        out.write(header + info + pixels)


if __name__ == '__main__':
    write_icon(facts.output(os.path.join(SHARE, 'Art', 'Buttons', 'Icon_Help.bmp')))
    helppages.write_topics(TOPICS)
