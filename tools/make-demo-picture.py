#!/usr/bin/env python3
"""Writes the demo room's picture game/data/shared/demo_picture.jpg, 180 x 135:
a sky over hills with a sun and a lake, which the room's script cuts into
3 x 3 cells. Needs only Python 3 and cjpeg; the file is committed."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from jpeg_sprites import write_jpeg  # noqa: E402

W, H = 180, 135


def pixel(px, py):
    # Drawn on a 240 x 180 plan.
    x, y = px * 240 / W, py * 180 / H
    sky = (90 + y * 0.6, 140 + y * 0.4, 215)
    colour = sky
    if (x - 170) ** 2 + (y - 45) ** 2 < 18 ** 2:
        colour = (250, 215, 90)
    far = 95 + 18 * math.sin(x / 23.0)
    near = 125 + 14 * math.sin(x / 17.0 + 1.3)
    if y > far:
        colour = (70, 120, 80)
    if y > near:
        colour = (55, 150, 60)
    if y > 150 and abs(x - 80) < 60 - (y - 150):
        colour = (60, 110, 190)
    return colour


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game", "data", "shared")
    os.makedirs(out, exist_ok=True)
    rows = [[pixel(x, y) for x in range(W)] for y in range(H)]
    write_jpeg(os.path.join(out, "demo_picture.jpg"), W, H, rows, False)


if __name__ == "__main__":
    main()
