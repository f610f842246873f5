#!/usr/bin/env python3
"""Draws the sample game's "pictureturn" close-up: a stone board with three
round picture medallions (a tree, a house, a boat on the sea), each of which
the player turns upright, and a small gem in a niche behind the middle one.
Each medallion carries a bright gold arrowhead on its rim at its picture's
top, and the board a gold pointer above each seat: a medallion stands
upright when its arrowhead meets the pointer above it.
Writes game/data/pictureturn/pictureturn.jpg and its alpha mask
pictureturn_.jpg (the atlas): the 640 x 480 board at (0, 0), the three
medallions of 160 x 160 at (0, 480), (160, 480) and (320, 480), the gem of
48 x 48 at (480, 480).

Needs only Python 3 and cjpeg (Debian package libjpeg-turbo-progs); the
generated files are committed, so the build never runs this.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from jpeg_sprites import write_sprite  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game", "data", "pictureturn")
WIDTH, HEIGHT = 640, 640
DISC = 160
R = DISC / 2.0
# Medallion centres on the board (board pixels); the gem's niche sits
# under the middle one, a little below its centre.
CENTRES = [(130, 220), (320, 220), (510, 220)]
GEM = (320, 256)
# The medallions' rim band (from RIM inward) and the gold of the marks
# that tell "up": brighter and yellower than the brass and every colour
# of the pictures, so it is read at a glance.
RIM = 10
GOLD = (255, 212, 36)
GOLD_GLOSS = (255, 240, 92)
OUTLINE = (58, 38, 18)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def arrowhead(along, across, tip, base, half):
    """Where (along, across) lies against an arrowhead whose tip stands
    `tip` along its axis and whose base, `half` wide on each side, stands at
    `base`: "gold" inside, "outline" on the dark line around it, else None.
    `along` grows toward the tip."""
    lo, hi = min(tip, base), max(tip, base)
    width = half * (tip - along) / (tip - base)
    inside = lo <= along <= hi and abs(across) <= width
    if inside and abs(across) <= width - 1.6 and lo + 1.6 <= along <= hi - 1.6:
        return "gold"
    grown = half * (tip - along) / (tip - base) + 1.8
    if lo - 1.8 <= along <= hi + 1.8 and abs(across) <= grown:
        return "outline"
    return None


def gold(across, half):
    """The mark's gold, glossier along its middle line."""
    return mix(GOLD_GLOSS, GOLD, abs(across) / max(1.0, half * 0.5))


def board(x, y):
    grain = 0.5 + 0.5 * math.sin(x / 23.0 + 3 * math.sin(y / 41.0))
    stone = mix((96, 92, 86), (124, 118, 108), grain)
    for cx, cy in CENTRES:
        # The fixed pointer above each seat, its tip down toward the
        # medallion's top.
        part = arrowhead(y + 0.5 - cy, x + 0.5 - cx, -(R + 10), -(R + 30), 13)
        if part == "gold":
            return gold(x + 0.5 - cx, 13)
        if part == "outline":
            return OUTLINE
        d = math.hypot(x - cx, y - cy)
        if d < R + 8:
            # The round seat each medallion turns in.
            return mix((38, 34, 30), (70, 64, 58), d / (R + 8))
    if y > 400:
        stone = mix(stone, (70, 66, 60), (y - 400) / 80.0)
    return stone


def tree(x, y):
    sky = mix((150, 200, 240), (220, 236, 250), y / DISC)
    if y > 128:
        return mix((70, 140, 60), (40, 100, 40), (y - 128) / 32.0)
    if abs(x - 80) < 7 and 80 <= y <= 128:
        return (96, 62, 34)
    if math.hypot(x - 80, y - 62) < 36:
        return mix((40, 130, 50), (20, 90, 30), (y - 26) / 72.0)
    return sky


def house(x, y):
    colour = mix((250, 210, 150), (240, 160, 110), y / DISC)
    if y > 130:
        return (90, 150, 70)
    if 44 <= x <= 116 and 80 <= y <= 130:
        colour = (220, 200, 170)
        if 70 <= x <= 90 and 100 <= y <= 130:
            colour = (110, 70, 40)
    # The roof: a triangle from its ridge at y 30 down to the eaves at 80.
    if 30 <= y < 80 and abs(x - 80) <= (y - 30) * 48 / 50.0:
        colour = (170, 50, 40)
    return colour


def boat(x, y):
    colour = mix((240, 220, 150), (250, 170, 90), y / 100.0)
    if math.hypot(x - 118, y - 40) < 14:
        colour = (255, 240, 170)
    if y > 112 + 3 * math.sin(x / 7.0):
        colour = mix((40, 90, 160), (20, 50, 110), (y - 112) / 48.0)
    if 96 <= y <= 112 and 40 + (y - 96) <= x <= 120 - (y - 96):
        colour = (110, 60, 30)
    if abs(x - 80) < 2 and 30 <= y < 96:
        colour = (70, 40, 20)
    if 36 <= y < 90 and 83 <= x < 83 + (y - 36) * 0.6:
        colour = (250, 250, 245)
    return colour


PICTURES = [tree, house, boat]


def medallion(picture, x, y):
    dx, dy = x + 0.5 - R, y + 0.5 - R
    d = math.hypot(dx, dy)
    # The arrowhead at the picture's top, its tip on the rim's edge.
    part = arrowhead(-dy, dx, R - 1.5, R - 24, 13)
    if part == "gold":
        return gold(dx, 13)
    if part == "outline":
        return OUTLINE
    if d > R - RIM:
        # A bevelled brass rim, the same all round (it turns with the
        # picture); a dark line parts it from the picture.
        t = (d - (R - RIM)) / RIM
        if t < 0.12:
            return OUTLINE
        return mix((104, 76, 34), (192, 148, 68), 1 - abs(2 * t - 1.1))
    return picture(x, y)


def gem(x, y):
    d = math.hypot(x + 0.5 - 24, y + 0.5 - 24)
    return mix((140, 240, 255), (20, 90, 160), d / 24.0)


def colour_at(x, y):
    if y < 480:
        return board(x, y)
    k = x // DISC
    if k < 3:
        return medallion(PICTURES[k], x - k * DISC, y - 480)
    if x >= 480 and y < 480 + 48 and x < 480 + 48:
        return gem(x - 480, y - 480)
    return (0, 0, 0)


def alpha_at(x, y):
    if y < 480:
        return 255
    k = x // DISC
    if k < 3:
        d = math.hypot(x - k * DISC + 0.5 - R, y - 480 + 0.5 - R)
        return 255 if d <= R - 1 else (0 if d >= R else 128)
    if x >= 480 and x < 528 and y < 528:
        d = math.hypot(x - 480 + 0.5 - 24, y - 480 + 0.5 - 24)
        return 255 if d <= 23 else 0
    return 0


def main():
    os.makedirs(OUT, exist_ok=True)
    write_sprite(OUT, "pictureturn", WIDTH, HEIGHT, colour_at, alpha_at)


if __name__ == "__main__":
    main()
