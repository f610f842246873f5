#!/usr/bin/env python3
"""Draws the sample game's second screen, its letter close-up and the
pieces the screen manager draws around every screen, as JPEG pairs (colour
+ grey alpha mask "<name>_.jpg"):

- game/data/garden/garden_bg.jpg: the garden behind the hall's door,
  1024 x 768; garden.jpg: its atlas of 128 x 64 (the letter on the bench,
  the way back);
- game/data/letter_zoom/: the letter's close-up, opened from the inventory,
  without an atlas: sheet.jpg (640 x 480, its first object) and
  nav_back.jpg (48 x 48);
- game/data/frame_big/frame_big.jpg: the frame around close-ups, 768 x 528
  (the frame 680 x 520, the close button, highlighted and pressed);
- game/data/gui_panel/gui_panel.jpg: the interface panel, 512 x 64 (the
  message bar 400 x 40, the hint button 64 x 64);
- game/data/cursors/cursors.jpg: the cursor atlas gains the back cursor
  "down" at (192, 0, 32, 32); the existing frames are kept as decoded.

The frame rectangles in data/xml/garden.xml, letter_zoom.xml,
frame_big.xml, gui_panel.xml and cursors.xml follow the layouts below.
Needs Python 3, cjpeg and djpeg (Debian package libjpeg-turbo-progs); the
generated files are committed, so the build never runs this.
"""
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from jpeg_sprites import Canvas, mix, shade, soft_disc, write_jpeg  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game", "data")

import importlib.util  # noqa: E402

# The hall's letter and key are drawn here too.
_spec = importlib.util.spec_from_file_location(
    "hall_art", os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-hall-art.py"))
hall_art = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(hall_art)


def arrow_alpha(x, y, size=48):
    half = size // 2
    head = y >= half and abs(x - half) <= (size - 4 - y)
    stem = y < half + 2 and abs(x - half) <= size // 8
    return 255 if head or stem else 0


def garden():
    folder = os.path.join(DATA, "garden")
    bg = Canvas(1024, 768)

    def scene(x, y):
        if y < 420:  # an evening sky over a hedge
            return mix((60, 70, 120), (200, 140, 110), y / 420)
        hedge = y < 470 and (x // 40 + y // 20) % 3 != 0
        if hedge:
            return (36, 70, 40)
        return shade(mix((50, 90, 46), (34, 60, 30), (y - 420) / 348), 0.95 if (x + y) % 37 < 3 else 1.0)
    bg.fill(0, 0, 1024, 768, scene)
    # A stone bench.
    bg.fill(560, 560, 260, 24, lambda x, y: (150, 146, 140))
    bg.fill(580, 584, 20, 60, lambda x, y: (120, 116, 110))
    bg.fill(780, 584, 20, 60, lambda x, y: (120, 116, 110))
    bg.save(folder, "garden_bg", with_alpha=False)

    atlas = Canvas(128, 64)
    hall_art.letter_shape(atlas, 0, 0)                                   # letter   (0, 0, 64, 48)
    atlas.fill(64, 0, 48, 48, lambda x, y: (230, 230, 220), arrow_alpha)  # nav_back (64, 0, 48, 48)
    atlas.save(folder, "garden")


def letter_zoom():
    folder = os.path.join(DATA, "letter_zoom")
    sheet = Canvas(640, 480)

    def paper(x, y):
        line = 80 <= y <= 400 and (y - 80) % 32 in (0, 1) and 60 <= x <= 580
        ink = 80 <= y <= 400 and (y - 80) % 32 in range(10, 22) and 70 <= x <= 70 + (x * 7 + y * 3) % 500 \
            and (x // 9) % 5 != 0
        if ink:
            return (40, 40, 80)
        return shade((236, 226, 200), 0.85 if line else 1.0 - 0.05 * math.sin(x * 0.02))
    sheet.fill(0, 0, 640, 480, paper)
    sheet.save(folder, "sheet", with_alpha=False)

    arrow = Canvas(48, 48)
    arrow.fill(0, 0, 48, 48, lambda x, y: (230, 230, 220), arrow_alpha)
    arrow.save(folder, "nav_back")


def frame_big():
    c = Canvas(768, 528)

    def frame_alpha(x, y):
        border = x < 20 or x >= 660 or y < 20 or y >= 500
        return 255 if border else 0

    def wood(x, y):
        grain = 0.85 + 0.15 * math.sin((x + y) * 0.2)
        bevel = x in range(18, 20) or x in range(660, 662) or y in range(18, 20) or y in range(500, 502)
        return shade((120, 84, 50), grain * (0.6 if bevel else 1.0))
    c.fill(0, 0, 680, 520, wood, frame_alpha)                            # frame          (0, 0, 680, 520)

    def button(colour):
        def paint(x, y):
            cross = abs(x - y) < 3 or abs(x + y - 39) < 3
            return (240, 232, 220) if cross and 8 < x < 31 and 8 < y < 31 else colour
        return paint
    c.fill(688, 0, 40, 40, button((150, 50, 40)), soft_disc(20, 20, 19))    # close           (688, 0, 40, 40)
    c.fill(688, 48, 40, 40, button((200, 80, 60)), soft_disc(20, 20, 19))   # close_highlight (688, 48, 40, 40)
    c.fill(688, 96, 40, 40, button((100, 30, 24)), soft_disc(20, 20, 19))   # close_pressed   (688, 96, 40, 40)
    c.save(os.path.join(DATA, "frame_big"), "frame_big")


def gui_panel():
    c = Canvas(512, 64)
    c.fill(0, 0, 400, 40, lambda x, y: (12, 10, 14), lambda x, y: 200)   # bar  (0, 0, 400, 40)

    def bulb(x, y):
        d = math.hypot(x - 32, y - 32) / 30
        return mix((255, 240, 160), (200, 140, 40), d)
    c.fill(400, 0, 64, 64, bulb, soft_disc(32, 32, 30))                  # hint (400, 0, 64, 64)
    c.save(os.path.join(DATA, "gui_panel"), "gui_panel")


def read_pnm(path, grey):
    data = subprocess.run(["djpeg", "-grayscale" if grey else "-rgb", path], stdout=subprocess.PIPE,
                          check=True).stdout
    parts = data.split(maxsplit=4)
    width, height = int(parts[1]), int(parts[2])
    body = parts[4]
    step = 1 if grey else 3
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            i = (y * width + x) * step
            row.append(body[i] if grey else tuple(body[i:i + 3]))
        rows.append(row)
    return width, height, rows


def cursors():
    folder = os.path.join(DATA, "cursors")
    width, height, rgb = read_pnm(os.path.join(folder, "cursors.jpg"), False)
    _, _, alpha = read_pnm(os.path.join(folder, "cursors_.jpg"), True)
    width = min(width, 192)
    c = Canvas(224, 32)
    for y in range(min(height, 32)):
        for x in range(width):
            c.rgb[y][x] = rgb[y][x]
            c.alpha[y][x] = alpha[y][x]
    c.fill(192, 0, 32, 32, lambda x, y: (250, 250, 240), lambda x, y: arrow_alpha(x, y, 32))  # down (192, 0, 32, 32)
    c.save(folder, "cursors")


if __name__ == "__main__":
    garden()
    letter_zoom()
    frame_big()
    gui_panel()
    cursors()
