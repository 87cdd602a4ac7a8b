#!/usr/bin/env python3
"""The Features page's mark of a feature that asks for a choice: Art/Buttons/BlankButton.bmp,
a small blank raised button on white (the heuristic mask takes the corner colour away).

    python3 database/tools/draw_blank_button.py
"""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                   'app', 'share', 'Art', 'Buttons', 'BlankButton.bmp')
SIZE = 16
WHITE, FACE, LIGHT, SHADE, DARK = (255, 255, 255), (212, 208, 200), (250, 250, 246), (128, 128, 128), (64, 64, 64)


def main():
    pixels = [[WHITE] * SIZE for _ in range(SIZE)]
    lo, hi = 1, SIZE - 2
    for y in range(lo, hi + 1):
        for x in range(lo, hi + 1):
            if x == lo or y == lo:
                colour = LIGHT
            elif x == hi or y == hi:
                colour = DARK
            elif x == hi - 1 or y == hi - 1:
                colour = SHADE
            else:
                colour = FACE
            pixels[y][x] = colour
    stride = (SIZE * 3 + 3) & ~3
    rows = b''
    for y in range(SIZE - 1, -1, -1):
        row = b''.join(struct.pack('BBB', b, g, r) for (r, g, b) in pixels[y])
        rows += row + b'\0' * (stride - len(row))
    header = struct.pack('<2sIHHI', b'BM', 54 + len(rows), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(OUT, 'wb') as f:
        f.write(header + info + rows)
    print(OUT)


if __name__ == '__main__':
    main()
