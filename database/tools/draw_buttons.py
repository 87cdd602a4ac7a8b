#!/usr/bin/env python3
"""The generator Jump windows' button pictures: Art/Buttons/NewCharacter.bmp, NewMonster.bmp and
NewTreasure.bmp.

    python3 database/tools/draw_buttons.py
"""
import os
# 32x32 24-bit BMP button pictures; white background (the heuristic mask takes the corner colour).
OUT = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), 'app', 'share', 'Art', 'Buttons')
import struct, math

def bmp(path, pixels):
    w = h = 32
    rows = b''
    for y in range(h - 1, -1, -1):
        row = b''.join(struct.pack('BBB', b, g, r) for (r, g, b) in pixels[y])
        rows += row
    header = struct.pack('<2sIHHI', b'BM', 54 + len(rows), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    open(path, 'wb').write(header + info + rows)

def canvas():
    return [[(255, 255, 255)] * 32 for _ in range(32)]

def disc(p, cx, cy, r, c):
    for y in range(32):
        for x in range(32):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                p[y][x] = c

def rect(p, x0, y0, x1, y1, c):
    for y in range(max(0, y0), min(32, y1 + 1)):
        for x in range(max(0, x0), min(32, x1 + 1)):
            p[y][x] = c

def plus(p, c):
    rect(p, 22, 25, 30, 27, c)
    rect(p, 25, 22, 27, 30, c)

# New character: a figure with head and shoulders in blue, a green plus.
p = canvas()
disc(p, 13, 9, 6, (40, 70, 150))
for y in range(17, 31):
    half = min(11, 4 + (y - 17))
    rect(p, 13 - half, y, 13 + half, y, (40, 70, 150))
disc(p, 13, 9, 4, (235, 200, 160))
plus(p, (30, 140, 40))
bmp(os.path.join(OUT, 'NewCharacter.bmp'), p)

# New monster: a red horned head with eyes, a green plus.
p = canvas()
disc(p, 14, 16, 10, (150, 30, 30))
for i in range(7):
    rect(p, 5 + i, 2 + i, 6 + i, 3 + i, (90, 60, 30))
    rect(p, 22 - i, 2 + i, 23 - i, 3 + i, (90, 60, 30))
disc(p, 10, 14, 2, (250, 220, 40))
disc(p, 18, 14, 2, (250, 220, 40))
rect(p, 9, 21, 19, 22, (40, 10, 10))
for x in (10, 13, 16, 19):
    rect(p, x, 23, x, 24, (255, 255, 240))
plus(p, (30, 140, 40))
bmp(os.path.join(OUT, 'NewMonster.bmp'), p)

# New treasure: a brown chest with a gold lock and a heap of gold coins, a green plus.
p = canvas()
rect(p, 3, 12, 23, 25, (120, 70, 25))
rect(p, 3, 8, 23, 12, (150, 90, 35))
rect(p, 3, 12, 23, 13, (70, 40, 10))
for x in (3, 23):
    rect(p, x, 8, x, 25, (70, 40, 10))
rect(p, 11, 11, 15, 16, (230, 190, 40))
rect(p, 13, 13, 13, 14, (70, 40, 10))
for cx, cy in ((6, 28), (11, 28), (16, 28), (8, 25), (13, 26)):
    disc(p, cx, cy, 2, (240, 200, 40))
plus(p, (30, 140, 40))
bmp(os.path.join(OUT, 'NewTreasure.bmp'), p)
