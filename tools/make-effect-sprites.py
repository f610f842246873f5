#!/usr/bin/env python3
"""Draws the images that object effects load by path and writes them as JPEG
pairs (colour + grey alpha mask "<name>_.jpg") into game/data/images/:
"zzzz" (the sleeping letter), "warp" (the ray texture), "dust" and "dust2"
(the found-object burst).

Needs only Python 3 and cjpeg (Debian package libjpeg-turbo-progs); the
generated files are committed, so the build never runs this.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from jpeg_sprites import write_sprite  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game", "data", "images")


def sprite(name, width, height, colour_at, alpha_at):
    write_sprite(OUT, name, width, height, colour_at, alpha_at)


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / float(dx * dx + dy * dy)))
    cx, cy = ax + t * dx, ay + t * dy
    return math.hypot(px - cx, py - cy)


def letter_z_alpha(x, y, size=32):
    # Three strokes of a Z with soft edges, inside a faint halo.
    m = 7
    strokes = [(m, m, size - m, m), (size - m, m, m, size - m), (m, size - m, size - m, size - m)]
    d = min(segment_distance(x + 0.5, y + 0.5, *s) for s in strokes)
    core = max(0.0, min(1.0, 2.6 - d)) * 255
    c = (size - 1) / 2.0
    halo = max(0.0, 1.0 - math.hypot(x - c, y - c) / c) * 60
    return max(core, halo)


def warp_alpha(x, y, width=32, height=64):
    # Across the ray (u) a soft band, brightest in the middle; along it (v)
    # fading in at the tail and out at the head.
    u = (x + 0.5) / width
    v = (y + 0.5) / height
    across = math.sin(math.pi * u) ** 2
    along = min(1.0, v * 4.0) * min(1.0, (1.0 - v) * 2.0)
    return 255 * across * along


def puff_alpha(size, softness):
    c = (size - 1) / 2.0

    def alpha(x, y):
        r = math.hypot(x - c, y - c) / c
        return 255 * max(0.0, 1.0 - r) ** softness
    return alpha


def main():
    os.makedirs(OUT, exist_ok=True)
    sprite("zzzz", 32, 32, lambda x, y: (200, 210, 255), letter_z_alpha)
    sprite("warp", 32, 64, lambda x, y: (255, 255, 255), warp_alpha)
    sprite("dust", 32, 32, lambda x, y: (255, 250, 235), puff_alpha(32, 1.6))
    sprite("dust2", 16, 16, lambda x, y: (255, 255, 255), puff_alpha(16, 2.5))


if __name__ == "__main__":
    main()
