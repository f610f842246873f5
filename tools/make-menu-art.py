#!/usr/bin/env python3
"""Draws the sample game's menu widgets and writes them as JPEG pairs
(colour + grey alpha mask "<name>_.jpg"):

- game/data/mainmenu/mainmenu.jpg: the title's atlas, 512 x 512. Its upper
  256 rows (the logo and the two buttons) are read back from the file and
  kept; below them it gets a profile bar (plain and marked as current), a
  small delete button (plain and lit) and a plain button (plain and lit)
  whose caption is a text label;
- game/data/<dialog>/<dialog>.jpg for the dialogs "newplayer",
  "deleteplayer" and "backtomenu": one atlas of 512 x 512 with the panel,
  a button (plain and lit) and the name field;
- game/data/options/options.jpg: the options dialog's atlas, 1024 x 512:
  its panel, the small minus and plus buttons (plain and lit), the
  check box (empty and ticked) and a button (plain and lit);
- game/data/loading/loading_bg.jpg (1366 x 768, the game width the
  loading screen is laid out for) and loading.jpg: the backdrop, the bar's
  frame and its fill.

Captions are text labels drawn by the engine, so no text is drawn here. The
frame rectangles in data/xml/mainmenu.xml, the dialogs' scene files and
loading.xml follow the layouts below. Needs Python 3, djpeg and cjpeg
(Debian package libjpeg-turbo-progs); the generated files are committed, so
the build never runs this.
"""
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from jpeg_sprites import Canvas, mix  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game", "data")

GOLD = (236, 200, 112)
BROWN = (92, 52, 24)
LIT = (140, 84, 40)


def read_jpeg(path):
    """Rows of (r, g, b) tuples, or of grey levels, of a JPEG file."""
    data = subprocess.run(["djpeg", "-pnm", path], stdout=subprocess.PIPE, check=True).stdout
    magic, width, height, _, body = data.split(maxsplit=4)
    width, height = int(width), int(height)
    if magic == b"P6":
        return [[tuple(body[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
                for y in range(height)]
    return [[body[y * width + x] for x in range(width)] for y in range(height)]


def rounded(w, h, r):
    """Alpha of a rectangle with round corners of radius r."""
    def alpha(x, y):
        cx = min(max(x + 0.5, r), w - r)
        cy = min(max(y + 0.5, r), h - r)
        return 255 * max(0.0, min(1.0, r - math.hypot(x + 0.5 - cx, y + 0.5 - cy) + 0.5))
    return alpha


def framed(w, h, r, inside, border=3):
    """A rounded box: a gold rim around a vertical gradient of the inside colour."""
    def colour(x, y):
        cx = min(max(x + 0.5, r), w - r)
        cy = min(max(y + 0.5, r), h - r)
        if r - math.hypot(x + 0.5 - cx, y + 0.5 - cy) < border:
            return GOLD
        return mix(inside, tuple(c // 2 for c in inside), y / h)
    return colour


def button(c, left, top, w, h, inside):
    c.fill(left, top, w, h, framed(w, h, 12, inside), rounded(w, h, 12))


def title_atlas():
    """The title's atlas with the new widgets in its lower half."""
    folder = os.path.join(DATA, "mainmenu")
    rgb = read_jpeg(os.path.join(folder, "mainmenu.jpg"))
    alpha = read_jpeg(os.path.join(folder, "mainmenu_.jpg"))
    c = Canvas(512, 512)
    for y in range(min(256, len(rgb))):
        c.rgb[y][:len(rgb[y])] = rgb[y]
        c.alpha[y][:len(alpha[y])] = alpha[y]
    button(c, 0, 264, 360, 40, (56, 34, 18))          # slot          (0, 264, 360, 40)
    button(c, 0, 308, 360, 40, (120, 76, 30))         # slot current  (0, 308, 360, 40)

    def cross(lit):
        def colour(x, y):
            on_line = abs(x - y) < 3 or abs(x + y - 31) < 3
            return (255, 236, 190) if on_line and 8 <= x <= 23 and 8 <= y <= 23 else (LIT if lit else BROWN)
        return colour
    c.fill(372, 264, 32, 32, cross(False), rounded(32, 32, 16))  # del       (372, 264, 32, 32)
    c.fill(412, 264, 32, 32, cross(True), rounded(32, 32, 16))   # del lit   (412, 264, 32, 32)
    button(c, 0, 360, 200, 60, BROWN)                 # button        (0, 360, 200, 60)
    button(c, 210, 360, 200, 60, LIT)                 # button lit    (210, 360, 200, 60)
    c.save(folder, "mainmenu")


def dialog_atlas(name):
    c = Canvas(512, 512)
    c.fill(0, 0, 480, 240, framed(480, 240, 20, (48, 30, 18), border=4), rounded(480, 240, 20))  # panel (0, 0, 480, 240)
    button(c, 0, 250, 140, 50, BROWN)                 # button        (0, 250, 140, 50)
    button(c, 150, 250, 140, 50, LIT)                 # button lit    (150, 250, 140, 50)
    c.fill(0, 310, 360, 44, lambda x, y: (24, 16, 10) if min(x, y, 359 - x, 43 - y) >= 2 else GOLD)  # field (0, 310, 360, 44)
    c.save(os.path.join(DATA, name), name)


def options_atlas():
    c = Canvas(1024, 512)
    c.fill(0, 0, 560, 460, framed(560, 460, 20, (48, 30, 18), border=4), rounded(560, 460, 20))  # panel (0, 0, 560, 460)

    def sign(plus, lit):
        def colour(x, y):
            bar = abs(y - 21.5) < 3 and 10 <= x <= 33
            stem = plus and abs(x - 21.5) < 3 and 10 <= y <= 33
            return (255, 236, 190) if bar or stem else (LIT if lit else BROWN)
        return colour
    for k, (plus, lit) in enumerate(((False, False), (False, True), (True, False), (True, True))):
        c.fill(600 + 50 * k, 0, 44, 44, sign(plus, lit), rounded(44, 44, 22))  # minus, lit, plus, lit (600 + 50 k, 0, 44, 44)

    def box(ticked):
        def colour(x, y):
            rim = min(x, y, 43 - x, 43 - y) < 3
            tick = ticked and (abs(y - (x + 6)) < 3.5 and 10 <= x <= 20 or abs(y - (52 - x)) < 3.5 and 20 <= x <= 34)
            return GOLD if rim else ((255, 236, 190) if tick else (24, 16, 10))
        return colour
    c.fill(600, 50, 44, 44, box(False))               # box           (600, 50, 44, 44)
    c.fill(650, 50, 44, 44, box(True))                # box ticked    (650, 50, 44, 44)
    button(c, 600, 100, 140, 50, BROWN)               # button        (600, 100, 140, 50)
    button(c, 750, 100, 140, 50, LIT)                 # button lit    (750, 100, 140, 50)
    c.save(os.path.join(DATA, "options"), "options")


def loading():
    folder = os.path.join(DATA, "loading")
    bg = Canvas(1366, 768)
    bg.fill(0, 0, 1366, 768, lambda x, y: mix((24, 18, 30), (60, 36, 18), y / 768))
    bg.save(folder, "loading_bg", with_alpha=False)
    c = Canvas(512, 64)
    c.fill(0, 0, 420, 36, lambda x, y: GOLD if min(x, y, 419 - x, 35 - y) < 3 else (20, 14, 10), rounded(420, 36, 8))  # lbar (0, 0, 420, 36)
    c.fill(0, 40, 400, 20, lambda x, y: mix((255, 214, 120), (200, 120, 40), y / 20))  # lbarstatus (0, 40, 400, 20)
    c.save(folder, "loading")


if __name__ == "__main__":
    # Each run re-encodes the title atlas's upper half; "--no-title" leaves
    # the atlas as it is.
    if "--no-title" not in sys.argv:
        title_atlas()
    for dialog in ("newplayer", "deleteplayer", "backtomenu"):
        dialog_atlas(dialog)
    options_atlas()
    loading()
