#!/usr/bin/env python3
"""Draws the sample game's particle sprites and writes them as JPEG pairs
(colour + grey alpha mask "<name>_.jpg") into game/data/particles/.

Needs only Python 3 and cjpeg (Debian package libjpeg-turbo-progs); the
generated files are committed, so the build never runs this.
"""
import math
import os
import random
import subprocess
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game", "data", "particles")


def write_jpeg(path, width, height, pixels, grey):
    """pixels: rows of (r, g, b) tuples, or of grey levels when grey."""
    if grey:
        header = b"P5 %d %d 255\n" % (width, height)
        body = bytes(max(0, min(255, int(v))) for row in pixels for v in row)
    else:
        header = b"P6 %d %d 255\n" % (width, height)
        body = bytes(max(0, min(255, int(c))) for row in pixels for px in row for c in px)
    args = ["cjpeg", "-quality", "92"] + (["-grayscale"] if grey else [])
    data = subprocess.run(args, input=header + body, stdout=subprocess.PIPE, check=True).stdout
    with open(path, "wb") as f:
        f.write(data)


def sprite(name, width, height, colour_at, alpha_at):
    colour = [[colour_at(x, y) for x in range(width)] for y in range(height)]
    alpha = [[alpha_at(x, y) for x in range(width)] for y in range(height)]
    write_jpeg(os.path.join(OUT, name + ".jpg"), width, height, colour, False)
    write_jpeg(os.path.join(OUT, name + "_.jpg"), width, height, alpha, True)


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
