#!/usr/bin/env python3
"""Draws the sample game's cut-scene and potion pictures and writes them as
JPEG pairs (colour + grey alpha mask "<name>_.jpg"):

- game/data/hearth/hearth_bg.jpg: a room with a fireplace in the middle,
  1366 x 768, the game's width;
- game/data/hearth/hearth.jpg: its atlas of 512 x 512 (the cold hearth
  shown until the fire's video plays, a letter on the mantel, the window,
  an arrow to the alchemist's table, the arrow back to the garden);
- game/data/alchemy/alchemy_bg.jpg: the alchemist's table, 1366 x 768;
- game/data/alchemy/alchemy.jpg: its atlas of 512 x 512 (the vial, the
  recipe book, three ingredients, the back arrow, the glow of the potion
  once it is ready);
- game/data/introgui/introgui.jpg: the skip scene's atlas, 1024 x 128 (the
  skip button and its highlight, an empty strip for the text labels: the
  button's word and the subtitle line);
- game/data/images/recipe.jpg: the recipe shown over the vial, 128 x 96.

The frame rectangles in data/xml/hearth.xml, alchemy.xml and introgui.xml
follow the layouts below. Needs only Python 3 and cjpeg (Debian package
libjpeg-turbo-progs); the generated files are committed, so the build never
runs this.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from jpeg_sprites import Canvas, mix  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game", "data")


def noise(x, y, seed=0):
    v = (x * 374761393 + y * 668265263 + seed * 982451653) & 0xFFFFFFFF
    v = ((v ^ (v >> 13)) * 1274126177) & 0xFFFFFFFF
    return (v & 0xFF) / 255.0


def soft_disc(cx, cy, r, edge=1.5):
    return lambda x, y: 255 * max(0.0, min(1.0, (r - math.hypot(x - cx, y - cy)) / edge))


def stones(x, y, base):
    # Rough stones in courses of 30 pixels, each with its own shade.
    row = y // 30
    col = (x + (row % 2) * 22) // 44
    k = 0.75 + 0.35 * noise(col, row, 3)
    mortar = (y % 30) < 2 or ((x + (row % 2) * 22) % 44) < 2
    return (70, 66, 60) if mortar else tuple(int(c * k) for c in base)


def hearth_background():
    c = Canvas(1366, 768)
    c.fill(0, 0, 1366, 560, lambda x, y: mix((70, 36, 30), (40, 22, 20), y / 560.0))
    c.fill(0, 560, 1366, 208, lambda x, y: mix((96, 64, 40), (60, 40, 26), ((x // 96) % 2) * 0.3 + y / 400.0))
    # The fireplace in the middle: a stone surround, the mantel and the dark
    # opening (the fire's video and the cold hearth cover the opening).
    c.fill(483, 265, 400, 330, lambda x, y: stones(x, y, (150, 140, 128)))
    c.fill(463, 245, 440, 26, lambda x, y: mix((110, 70, 40), (80, 50, 30), y / 26.0))
    c.fill(563, 395, 240, 180, lambda x, y: (12, 8, 8))
    # The window frame on the left wall.
    c.fill(70, 190, 180, 220, lambda x, y: (90, 60, 40))
    # A doorway on the right wall, to the alchemist's table: warm light.
    c.fill(1150, 250, 160, 310, lambda x, y: (90, 60, 40) if min(x, 159 - x, y) < 12 else
           mix((230, 170, 90), (120, 70, 40), y / 310.0))
    c.save(os.path.join(DATA, "hearth"), "hearth_bg", with_alpha=False)


def hearth_atlas():
    c = Canvas(512, 512)
    # (0, 0, 240, 180): the cold hearth, grey ash and a few embers.
    def ash(x, y):
        ember = noise(x // 6, y // 6, 7) > 0.93 and y > 130
        return (200, 80, 30) if ember else mix((14, 10, 10), (60, 56, 52), max(0.0, (y - 120) / 60.0))
    c.fill(0, 0, 240, 180, ash)
    # (256, 0, 80, 56): a folded letter with a red seal.
    c.fill(256, 0, 80, 56, lambda x, y: (225, 210, 170) if y > 4 or abs(x - 40) > 36 - y * 8 else (200, 185, 150))
    c.fill(256, 0, 80, 56, lambda x, y: (170, 30, 30), soft_disc(40, 30, 8))
    # (0, 200, 160, 200): the window, night and the moon.
    def window(x, y):
        bar = abs(x - 80) < 3 or abs(y - 100) < 3
        if bar:
            return (80, 54, 36)
        sky = mix((20, 26, 60), (40, 50, 90), y / 200.0)
        return mix(sky, (235, 235, 210), (14 - math.hypot(x - 118, y - 46)) / 3.0)
    c.fill(0, 200, 160, 200, window)
    # (256, 64, 48, 48): the arrow to the alchemist's table.
    arrow = lambda x, y: 255 if (abs(y - 24) < 6 and 6 < x < 30) or (x >= 26 and abs(y - 24) < 44 - x) else 0
    c.fill(256, 64, 48, 48, lambda x, y: (240, 220, 160), arrow)
    # (320, 64, 48, 48): the arrow back to the garden, pointing down.
    c.fill(320, 64, 48, 48, lambda x, y: (240, 220, 160), lambda x, y: arrow(y, x))
    c.save(os.path.join(DATA, "hearth"), "hearth")


def alchemy_background():
    c = Canvas(1366, 768)
    c.fill(0, 0, 1366, 460, lambda x, y: mix((40, 44, 52), (26, 28, 34), y / 460.0))
    # Shelves with jars.
    for shelf_y in (120, 260):
        c.fill(140, shelf_y, 1086, 14, lambda x, y: (96, 66, 44))
        for k in range(13):
            colour = ((120, 60, 60), (60, 110, 70), (70, 80, 130))[k % 3]
            c.fill(170 + k * 84, shelf_y - 70, 40, 70, lambda x, y, col=colour: col,
                   lambda x, y: 255 if abs(x - 20) < 18 - max(0, 12 - y) else 0)
    # The table top.
    c.fill(0, 460, 1366, 308, lambda x, y: mix((112, 78, 50), (74, 50, 32), y / 308.0 + 0.15 * noise(x // 40, y // 8)))
    c.save(os.path.join(DATA, "alchemy"), "alchemy_bg", with_alpha=False)


def alchemy_atlas():
    c = Canvas(512, 512)
    # (0, 0, 80, 150): the vial: a round flask with a long neck and a cork.
    def vial_alpha(x, y):
        body = soft_disc(40, 108, 38)(x, y)
        neck = 255 if abs(x - 40) < 11 and 14 < y < 80 else 0
        cork = 255 if abs(x - 40) < 9 and y <= 14 else 0
        return max(body, neck, cork)
    def vial_colour(x, y):
        if y <= 14:
            return (150, 110, 70)
        liquid = y > 96
        shine = math.hypot(x - 26, y - 96) < 7
        return (230, 240, 250) if shine else ((90, 60, 150) if liquid else (160, 190, 210))
    c.fill(0, 0, 80, 150, vial_colour, vial_alpha)
    # (96, 0, 140, 100): the recipe book, open.
    def book(x, y):
        if y > 90:
            return (90, 40, 30)
        line = (y % 12) < 2 and 10 < (x % 70) < 60 and y > 12
        return (60, 50, 40) if line else (230, 215, 180)
    c.fill(96, 0, 140, 100, book)
    # (256, 0, 64, 64): a sprig of herbs.
    herb = lambda x, y: 255 if abs(x - 32 - 10 * math.sin(y / 9.0)) < 4 + 6 * abs(math.sin(y / 5.0)) else 0
    c.fill(256, 0, 64, 64, lambda x, y: (60, 140, 60), herb)
    # (336, 0, 48, 72): a blue crystal.
    crystal = lambda x, y: 255 if abs(x - 24) < 22 - abs(y - 36) * 0.6 else 0
    c.fill(336, 0, 48, 72, lambda x, y: mix((120, 170, 240), (40, 70, 160), y / 72.0), crystal)
    # (400, 0, 40, 100): a feather.
    feather = lambda x, y: 255 if abs(x - 20) < 14 * math.sin(math.pi * y / 100.0) else 0
    c.fill(400, 0, 40, 100, lambda x, y: (235, 230, 220) if abs(x - 20) > 1 else (120, 100, 80), feather)
    # (0, 160, 48, 48): the back arrow, pointing down.
    back = lambda x, y: 255 if (abs(x - 24) < 6 and 6 < y < 30) or (y >= 26 and abs(x - 24) < 44 - y) else 0
    c.fill(0, 160, 48, 48, lambda x, y: (240, 220, 160), back)
    # (256, 256, 120, 120): the golden glow over the table once the potion
    # is ready, drawn additively.
    glow = lambda x, y: 230 * max(0.0, 1 - math.hypot(x - 60, y - 60) / 60) ** 1.2
    c.fill(256, 256, 120, 120, lambda x, y: (255, 214, 110), glow)
    c.save(os.path.join(DATA, "alchemy"), "alchemy")


def skip_scene_atlas():
    c = Canvas(1024, 128)
    # (0, 0, 160, 48) the skip button, (0, 48, 160, 48) highlighted: a
    # rounded bar with two chevrons pointing on, on its right; its word
    # ("Skip", a text label) stands on its left.
    def button(highlight):
        face = (210, 180, 110) if highlight else (150, 126, 80)
        def colour(x, y):
            chevron = any(abs((cx - x) - abs(y - 24) * 0.8) < 4 and abs(y - 24) < 14 for cx in (118, 138))
            return (40, 30, 20) if chevron else face
        def alpha(x, y):
            dx = max(0, abs(x - 80) - 56)
            return 220 * max(0.0, min(1.0, (24 - math.hypot(dx, y - 24)) / 1.5))
        return colour, alpha
    for row, highlight in ((0, False), (48, True)):
        colour, alpha = button(highlight)
        c.fill(0, row, 160, 48, colour, alpha)
    # (200, 0, 800, 80): nothing: the subtitle's line (a text label).
    c.save(os.path.join(DATA, "introgui"), "introgui")


def recipe_image():
    c = Canvas(128, 96)
    # A ring of three marks, one per ingredient, around a star.
    def alpha(x, y):
        ring = abs(math.hypot(x - 64, y - 48) - 36) < 2.5
        marks = any(math.hypot(x - (64 + 36 * math.sin(a)), y - (48 - 36 * math.cos(a))) < 7
                    for a in (0, 2 * math.pi / 3, 4 * math.pi / 3))
        angle = math.atan2(y - 48, x - 64)
        star = math.hypot(x - 64, y - 48) < 8 + 10 * abs(math.cos(2.5 * angle))
        return 255 if ring or marks or star else 0
    c.fill(0, 0, 128, 96, lambda x, y: (255, 255, 255), alpha)
    c.save(os.path.join(DATA, "images"), "recipe")


if __name__ == "__main__":
    hearth_background()
    hearth_atlas()
    alchemy_background()
    alchemy_atlas()
    skip_scene_atlas()
    recipe_image()
