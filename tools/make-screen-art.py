#!/usr/bin/env python3
"""Draws the sample game's second screen, its letter close-up and the
pieces the screen manager draws around every screen, as JPEG pairs (colour
+ grey alpha mask "<name>_.jpg"):

- game/data/garden/garden_bg.jpg: the garden behind the hall's door,
  1366 x 768, the game's width; garden.jpg: its atlas of 160 x 64 (the
  letter on the bench, the way back to the hall, the way on to the
  hearth);
- game/data/letter_zoom/letter_zoom.jpg: the letter's close-up, opened
  from the inventory, an atlas of 1024 x 512: the sheet (640 x 480, its
  first object: plain paper; the words are a text label) and the back
  arrow (48 x 48, a dark disc with a light arrow, plain on the pale paper);
- game/data/ending/ending_bg.jpg: the game's end, 1366 x 768 (the house
  at night with five lit windows under a starry sky); ending.jpg: its
  atlas of 256 x 96 (the button back to the title, plain and lit);
- game/data/frame_big/frame_big.jpg: the frame around close-ups, 768 x 528
  (the frame 680 x 520, the close button, highlighted and pressed);
- game/data/gui_panel/gui_panel.jpg: the interface panel, 1366 x 160 (the
  strip along the bottom of the screen, 1366 x 84, that holds the
  inventory, the message and the hint button; the hint button's seven
  frames of 64 x 64: its meter in five steps, full, refused);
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


def right_arrow_alpha(x, y, size=48):
    return arrow_alpha(y, x, size)


def garden():
    folder = os.path.join(DATA, "garden")
    bg = Canvas(1366, 768)

    def scene(x, y):
        if y < 420:  # an evening sky over a hedge
            return mix((60, 70, 120), (200, 140, 110), y / 420)
        hedge = y < 470 and (x // 40 + y // 20) % 3 != 0
        if hedge:
            return (36, 70, 40)
        # A gravel path from the bench's foot off to the right, to the
        # house's other wing.
        if 600 <= y < 680 and x > 820 + (680 - y) * 2:
            return shade((150, 136, 110), 0.9 if (x * 7 + y * 3) % 11 < 3 else 1.0)
        return shade(mix((50, 90, 46), (34, 60, 30), (y - 420) / 348), 0.95 if (x + y) % 37 < 3 else 1.0)
    bg.fill(0, 0, 1366, 768, scene)
    # A stone bench.
    bg.fill(560, 560, 260, 24, lambda x, y: (150, 146, 140))
    bg.fill(580, 584, 20, 60, lambda x, y: (120, 116, 110))
    bg.fill(780, 584, 20, 60, lambda x, y: (120, 116, 110))
    # The house's wing on the right, its lit door at the path's end.
    bg.fill(1180, 300, 186, 300, lambda x, y: shade((110, 84, 70), 0.8 if y % 24 < 2 else 1.0))
    bg.fill(1240, 440, 70, 160, lambda x, y: mix((250, 200, 110), (180, 110, 50), y / 160))
    bg.save(folder, "garden_bg", with_alpha=False)

    atlas = Canvas(160, 64)
    hall_art.letter_shape(atlas, 0, 0)                                   # letter    (0, 0, 64, 48)
    atlas.fill(64, 0, 48, 48, lambda x, y: (250, 244, 220), arrow_alpha)  # nav_back  (64, 0, 48, 48)
    atlas.fill(112, 0, 48, 48, lambda x, y: (250, 244, 220), right_arrow_alpha)  # to_hearth (112, 0, 48, 48)
    atlas.save(folder, "garden")


def letter_zoom():
    folder = os.path.join(DATA, "letter_zoom")
    atlas = Canvas(1024, 512)

    def paper(x, y):
        # Pale paper with a darker edge; the letter's words are a text label
        # of the close-up drawn over it.
        edge = min(x, y, 639 - x, 479 - y) < 6
        return shade((236, 226, 200), 0.8 if edge else 1.0 - 0.05 * math.sin(x * 0.02))
    atlas.fill(0, 0, 640, 480, paper)                                    # sheet    (0, 0, 640, 480)
    # The way back, dark on the pale paper: a brown disc with a light arrow.
    atlas.fill(656, 0, 48, 48, lambda x, y: (90, 54, 30), soft_disc(24, 24, 23))  # nav_back (656, 0, 48, 48)
    atlas.fill(664, 8, 32, 32, lambda x, y: (250, 240, 214), lambda x, y: arrow_alpha(x, y, 32))
    atlas.save(folder, "letter_zoom")


def ending():
    folder = os.path.join(DATA, "ending")
    bg = Canvas(1366, 768)

    def night(x, y):
        if y >= 560:
            return mix((30, 44, 30), (14, 22, 14), (y - 560) / 208)
        star = (x * 7919 + y * 104729) % 997 == 0
        return (240, 240, 220) if star else mix((8, 10, 30), (40, 36, 70), y / 560)
    bg.fill(0, 0, 1366, 768, night)
    # The house: a dark front, its roof, and five lit windows in a row.
    bg.fill(383, 300, 600, 270, lambda x, y: shade((58, 42, 36), 0.85 if y % 30 < 2 else 1.0))
    bg.fill(363, 220, 640, 80, lambda x, y: (40, 26, 24), lambda x, y: 255 if abs(x - 320) < 320 * y / 80 else 0)
    for k in range(5):
        bg.fill(423 + 110 * k, 360, 70, 90, lambda x, y: mix((255, 226, 140), (230, 150, 60), y / 90))
    bg.save(folder, "ending_bg", with_alpha=False)

    atlas = Canvas(256, 96)
    for k, face in enumerate(((92, 52, 24), (140, 84, 40))):
        atlas.fill(0, 48 * k, 240, 44, lambda x, y, face=face: (236, 200, 112) if min(x, y, 239 - x, 43 - y) < 3
                   else face)                                          # to_title (0, 48 k, 240, 44)
    atlas.save(folder, "ending")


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
    c = Canvas(1366, 160)

    def strip(x, y):
        # Dark wood along the bottom of the screen, a lighter edge on top.
        if y < 3:
            return (150, 112, 70)
        grain = 0.85 + 0.15 * math.sin(x * 0.05 + math.sin(y * 0.3) * 2)
        return shade((44, 30, 22), grain)
    c.fill(0, 0, 1366, 84, strip, lambda x, y: 235)                      # bar (0, 0, 1366, 84)

    # The hint button: a lantern glass that fills with light from the
    # bottom as the meter charges, five steps (frames 0..4), full and
    # ringed (frame 5), and red while pressed empty (frame 6); each
    # (64 k, 88, 64, 64).
    def lantern(level, full, refused):
        def paint(x, y):
            d = math.hypot(x - 32, y - 32) / 30
            ring = d > 0.84
            if ring:
                return (250, 236, 190) if full else ((200, 60, 40) if refused else (120, 96, 60))
            lit = full or (64 - y) / 64 <= level
            if refused:
                return mix((160, 40, 30), (90, 20, 16), d)
            return mix((255, 240, 160), (210, 150, 40), d) if lit else mix((70, 60, 48), (40, 34, 28), d)
        return paint
    for k in range(7):
        level = min(k, 5) / 5.0
        c.fill(64 * k, 88, 64, 64, lantern(level, k == 5, k == 6), soft_disc(32, 32, 30))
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
    ending()
    frame_big()
    gui_panel()
    cursors()
