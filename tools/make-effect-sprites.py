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
import subprocess

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game", "data", "images")


def write_jpeg(path, width, height, rows, grey):
    if grey:
        header = b"P5 %d %d 255\n" % (width, height)
        body = bytes(max(0, min(255, int(v))) for row in rows for v in row)
    else:
        header = b"P6 %d %d 255\n" % (width, height)
        body = bytes(max(0, min(255, int(c))) for row in rows for px in row for c in px)
    args = ["cjpeg", "-quality", "92"] + (["-grayscale"] if grey else [])
    data = subprocess.run(args, input=header + body, stdout=subprocess.PIPE, check=True).stdout
    with open(path, "wb") as f:
        f.write(data)


def sprite(name, width, height, colour_at, alpha_at):
    colour = [[colour_at(x, y) for x in range(width)] for y in range(height)]
    alpha = [[alpha_at(x, y) for x in range(width)] for y in range(height)]
    write_jpeg(os.path.join(OUT, name + ".jpg"), width, height, colour, False)
    write_jpeg(os.path.join(OUT, name + "_.jpg"), width, height, alpha, True)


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
