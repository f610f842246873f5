#!/usr/bin/env python3
"""Writes the demo room's compass needle, game/data/demo_room/needle.jpg and
its alpha mask needle_.jpg: a diamond 96 x 20, red towards the left, pale
towards the right, with a dark hub in the middle. Needs cjpeg."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from jpeg_sprites import write_sprite  # noqa: E402

W, H = 96, 20
CX, CY = (W - 1) / 2, (H - 1) / 2


def coverage(x, y):
    # Distance inside the diamond's edge, in pixels: 1 and more is opaque.
    half = (H / 2 - 0.5) * (1 - abs(x - CX) / (W / 2))
    return max(0.0, min(1.0, half - abs(y - CY) + 0.5))


def colour(x, y):
    if (x - CX) ** 2 + (y - CY) ** 2 <= 9:
        return (40, 32, 28)
    shade = 1 - 0.25 * abs(y - CY) / (H / 2)
    base = (205, 45, 35) if x < CX else (235, 228, 210)
    return tuple(int(c * shade) for c in base)


def alpha(x, y):
    if (x - CX) ** 2 + (y - CY) ** 2 <= 12:
        return 255
    return int(255 * coverage(x, y))


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game", "data", "demo_room")
    write_sprite(out, "needle", W, H, colour, alpha)


if __name__ == "__main__":
    main()
