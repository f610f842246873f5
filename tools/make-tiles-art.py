#!/usr/bin/env python3
"""Draws the sample game's "tiles" close-up: a night picture of the hollow
(sky, moon, stars, hills and a lantern), 360 x 400 pixels, cut by the scene
file into twelve tiles of 120 x 100 in three columns and four rows, and the
board behind them. Writes game/data/tiles/tiles.jpg with its alpha mask
tiles_.jpg, the atlas of 1000 x 480: the 640 x 480 board at its corner (the
close-up's first object, which places its frame) and the picture beside it
at x = 640, each tile's frame its part of it.

Needs only Python 3 and cjpeg (Debian package libjpeg-turbo-progs); the
generated files are committed, so the build never runs this.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from jpeg_sprites import write_sprite  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game", "data", "tiles")
WIDTH, HEIGHT = 360, 400
TILE_W, TILE_H = 120, 100
# Where the picture lies on the board: the tiles' centres are at
# (LEFT + 60 + 120 c, TOP + 50 + 100 r) from the board's corner, which the
# scene puts at (363, 144), so that the board is centred at (683, 384).
LEFT, TOP = 140, 40


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def star(x, y):
    """A fixed scatter of stars: a hash of the cell decides."""
    cx, cy = x // 9, y // 9
    h = (cx * 73856093 ^ cy * 19349663) & 0xFFFF
    if h % 11:
        return 0.0
    sx, sy = cx * 9 + h % 7 + 1, cy * 9 + (h >> 4) % 7 + 1
    d = math.hypot(x - sx, y - sy)
    return max(0.0, 1.0 - d / 1.6)


def hill(x, base, height, period, phase):
    return base - height * (0.5 + 0.5 * math.sin(x / period + phase))


def picture(x, y):
    sky = mix((18, 22, 70), (90, 48, 110), y / 260.0)
    colour = mix(sky, (255, 255, 235), star(x, y))
    moon = math.hypot(x - 270, y - 70)
    if moon < 34:
        shade = 0.85 + 0.15 * math.cos((x - 270) / 20.0) * math.cos((y - 70) / 24.0)
        colour = mix((200, 200, 170), (250, 248, 220), shade)
    elif moon < 60:
        colour = mix(colour, (140, 140, 170), (60 - moon) / 60.0)
    far = hill(x, 250, 50, 38.0, 1.0)
    near = hill(x, 320, 40, 27.0, 2.5)
    if y > far:
        colour = mix((40, 50, 80), (25, 35, 55), (y - far) / 80.0)
    if y > near:
        colour = mix((22, 48, 30), (10, 24, 14), (y - near) / 90.0)
    # The lantern on its post, lower left of the middle.
    if abs(x - 150) < 3 and 285 < y < 370:
        colour = (35, 25, 20)
    lamp = math.hypot(x - 150, y - 278)
    if lamp < 12:
        colour = mix((255, 240, 150), (255, 190, 60), lamp / 12.0)
    elif lamp < 70:
        colour = mix(colour, (255, 200, 90), 0.55 * (1 - lamp / 70.0) ** 2)
    # A bevel at each tile's edge, so the cut shows.
    tx, ty = x % TILE_W, y % TILE_H
    edge = min(tx, ty, TILE_W - 1 - tx, TILE_H - 1 - ty)
    if edge < 3:
        colour = mix(colour, (255, 255, 255) if min(tx, ty) == edge else (0, 0, 0), 0.35 - 0.1 * edge)
    return colour


def board(x, y):
    grain = 0.5 + 0.5 * math.sin(y / 3.0 + 4 * math.sin(x / 57.0))
    wood = mix((92, 58, 32), (122, 80, 44), grain)
    inside = LEFT - 6 <= x < LEFT + WIDTH + 6 and TOP - 6 <= y < TOP + HEIGHT + 6
    if inside:
        # The recess the tiles lie in: dark, shaded toward its top edge.
        return mix((30, 20, 14), (55, 38, 26), (y - TOP) / float(HEIGHT))
    return wood


def main():
    os.makedirs(OUT, exist_ok=True)

    def atlas(x, y):
        if x < 640:
            return board(x, y)
        if y < HEIGHT:
            return picture(x - 640, y)
        return (0, 0, 0)
    write_sprite(OUT, "tiles", 1000, 480, atlas, lambda x, y: 255 if x < 640 or y < HEIGHT else 0)


if __name__ == "__main__":
    main()
