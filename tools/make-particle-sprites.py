#!/usr/bin/env python3
"""Draws the sample game's particle sprites and writes them as JPEG pairs
(colour + grey alpha mask "<name>_.jpg") into game/data/particles/.

Needs only Python 3 and cjpeg (Debian package libjpeg-turbo-progs); the
generated files are committed, so the build never runs this.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from jpeg_sprites import write_sprite  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game", "data", "particles")


def sprite(name, width, height, colour_at, alpha_at):
    write_sprite(OUT, name, width, height, colour_at, alpha_at)


def spark_alpha(x, y, size=64):
    # A round glow with a four-pointed star through it.
    c = (size - 1) / 2.0
    dx, dy = (x - c) / c, (y - c) / c
    r = math.hypot(dx, dy)
    glow = max(0.0, 1.0 - r) ** 2
    star = max(0.0, 1.0 - abs(dx) * 12) * max(0.0, 1.0 - abs(dy)) + \
        max(0.0, 1.0 - abs(dy) * 12) * max(0.0, 1.0 - abs(dx))
    return 255 * min(1.0, glow + 0.8 * star)


def smoke_alpha_maker(size=64, seed=7):
    rng = random.Random(seed)
    blobs = [(rng.uniform(0.3, 0.7) * size, rng.uniform(0.3, 0.7) * size, rng.uniform(0.15, 0.3) * size)
             for _ in range(9)]

    def alpha(x, y):
        v = 0.0
        for bx, by, br in blobs:
            d = math.hypot(x - bx, y - by) / br
            v += max(0.0, 1.0 - d * d) * 0.45
        c = (size - 1) / 2.0
        edge = max(0.0, 1.0 - math.hypot(x - c, y - c) / c)
        return 255 * min(1.0, v) * min(1.0, edge * 2.0)
    return alpha


def flame_alpha(x, y, cell=32):
    # Four frames of 32 x 32 in a 2 x 2 grid: a flame tongue that sways.
    frame = (y // cell) * 2 + (x // cell)
    u = (x % cell) / (cell - 1.0) - 0.5
    v = (y % cell) / (cell - 1.0)            # 0 top, 1 bottom
    sway = 0.12 * math.sin(frame * math.pi / 2 + v * 4.0) * (1.0 - v)
    width = 0.42 * math.sin(math.pi * min(1.0, v * 1.1)) ** 0.7
    if width <= 0:
        return 0
    d = abs(u - sway) / width
    return 255 * max(0.0, 1.0 - d * d) * min(1.0, (1.0 - v) * 6.0 + 0.2) * min(1.0, v * 3.0)


def main():
    if not os.path.isdir(OUT):
        os.makedirs(OUT)
    sprite("spark", 64, 64, lambda x, y: (255, 255, 255), spark_alpha)
    sprite("smoke", 64, 64, lambda x, y: (235, 235, 235), smoke_alpha_maker())
    sprite("flame", 64, 64, lambda x, y: (255, 255, 255), flame_alpha)
    return 0


if __name__ == "__main__":
    sys.exit(main())
