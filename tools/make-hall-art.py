#!/usr/bin/env python3
"""Draws the sample game's first screen, its close-up and the inventory
pictures, and writes them as JPEG pairs (colour + grey alpha mask
"<name>_.jpg"):

- game/data/hall/hall_bg.jpg: the hall, 1366 x 768, the game's width (wall
  panels, floor, a tall window and a portrait on the right of the door);
- game/data/hall/hall.jpg: its atlas of 512 x 512 (closed and open door, a
  lamp, the lamp's glow, a cabinet that opens the close-up, the archway to
  the puzzle room);
- game/data/hall_zi_1/hall_zi_1_bg.jpg: the cabinet's inside, 640 x 480;
- game/data/hall_zi_1/hall_zi_1.jpg: its atlas of 256 x 128 (the key, the
  back arrow);
- game/data/items/items.jpg: the inventory pictures, 320 x 64 (the key, the
  herb, the crystal and the feather of the alchemist's table, and the
  garden's letter).

The frame rectangles in data/xml/hall.xml, hall_zi_1.xml and items.xml
follow the layouts below. Needs only Python 3 and cjpeg (Debian package
libjpeg-turbo-progs); the generated files are committed, so the build never
runs this.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from jpeg_sprites import Canvas, mix, shade, soft_disc  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game", "data")


def hall_background():
    c = Canvas(1366, 768)
    wall_top, wall_low, floor_y = (92, 70, 58), (58, 42, 36), 560

    def room(x, y):
        if y < floor_y:
            base = mix(wall_top, wall_low, y / floor_y)
            # Wall panels with darker seams every 128 pixels.
            seam = x % 128 in (0, 1) or y in (120, 121, 470, 471)
            return shade(base, 0.78 if seam else 1.0)
        # Floor boards running toward the viewer.
        t = (y - floor_y) / (768 - floor_y)
        board = (x + int((y - floor_y) * 0.6)) // 96 % 2
        return shade(mix((74, 52, 34), (110, 78, 50), t), 0.92 if board else 1.0)
    c.fill(0, 0, 1366, 768, room)
    # A skirting board.
    c.fill(0, floor_y - 14, 1366, 14, lambda x, y: (44, 30, 24))

    # A tall window on the right: night sky, the moon, a cross of bars.
    def window(x, y):
        if x < 10 or x >= 170 or y < 10 or y >= 290 or abs(x - 90) < 4 or abs(y - 150) < 4:
            return (70, 48, 32)
        sky = mix((16, 22, 54), (40, 50, 96), y / 290)
        return mix(sky, (236, 234, 210), (16 - math.hypot(x - 128, y - 60)) / 3.0)
    c.fill(1120, 130, 180, 300, window)
    c.fill(1110, 426, 200, 12, lambda x, y: (96, 66, 40))

    # A portrait in a gilt frame between the archway and the window.
    def portrait(x, y):
        if min(x, y, 119 - x, 159 - y) < 10:
            return shade((196, 160, 80), 0.8 + 0.2 * math.sin((x + y) * 0.3))
        face = math.hypot((x - 60) / 26, (y - 70) / 32) < 1
        body = y > 100 and abs(x - 60) < 40 - (159 - y) * 0.2
        return (210, 170, 140) if face else ((60, 40, 70) if body else mix((40, 50, 40), (24, 30, 24), y / 160))
    c.fill(980, 160, 120, 160, portrait)
    c.save(os.path.join(DATA, "hall"), "hall_bg", with_alpha=False)


def door(c, left, top, opened):
    # 160 x 300: a panelled wooden door, or the dark opening with the door
    # swung back.
    if not opened:
        def wood(x, y):
            grain = 0.9 + 0.1 * math.sin(x * 0.35 + math.sin(y * 0.05) * 3)
            inset = (20 < x < 140) and ((24 < y < 130) or (160 < y < 276))
            edge = inset and (x in (21, 22, 138, 139) or y in (25, 26, 128, 129, 161, 162, 274, 275))
            return shade((128, 82, 48), grain * (0.8 if edge else 1.0))
        c.fill(left, top, 160, 300, wood)
        c.fill(left + 124, top + 150, 14, 14, lambda x, y: (212, 180, 90), soft_disc(7, 7, 7))
    else:
        c.fill(left, top, 160, 300, lambda x, y: mix((18, 16, 22), (40, 36, 44), y / 300))
        c.fill(left, top, 26, 300, lambda x, y: shade((128, 82, 48), 0.7 + x / 80))


def hall_atlas():
    c = Canvas(512, 512)
    door(c, 0, 0, False)          # door          (0, 0, 160, 300)
    door(c, 160, 0, True)         # door_open     (160, 0, 160, 300)

    def lamp_colour(x, y):
        if y < 40:
            return mix((236, 214, 160), (200, 170, 110), y / 40)
        return (70, 56, 44)

    def lamp_alpha(x, y):
        if y < 40:  # a shade, wider at the bottom
            half = 14 + y * 0.45
            return 255 if abs(x - 30) <= half else 0
        return 255 if abs(x - 30) <= 3 or (y > 130 and abs(x - 30) <= 18) else 0
    c.fill(320, 0, 60, 140, lamp_colour, lamp_alpha)          # lamp (320, 0, 60, 140)

    def glow_alpha(x, y):
        d = math.hypot(x - 60, y - 60) / 60
        return 200 * max(0.0, 1 - d) ** 1.5
    c.fill(380, 0, 120, 120, lambda x, y: (255, 226, 150), glow_alpha)  # glow (380, 0, 120, 120)

    def cabinet(x, y):
        frame = x < 8 or x > 111 or y < 8 or y > 151
        pane = 14 < x < 105 and 14 < y < 145
        if frame:
            return (96, 62, 36)
        if pane:
            return mix((70, 90, 96), (40, 52, 58), y / 160)
        return (110, 72, 42)
    c.fill(0, 320, 120, 160, cabinet)                          # cabinet (0, 320, 120, 160)

    def archway(x, y):
        # A stone arch around a dim passage with a lamp's light far inside.
        d = math.hypot(x - 60, y - 60)
        stone = y < 60 and d > 48 or y >= 60 and (x < 12 or x > 107)
        if stone:
            return shade((128, 120, 112), 0.85 + 0.15 * math.sin(x * 0.7 + y * 0.3))
        far = math.hypot(x - 60, y - 120) / 80
        return mix((150, 110, 60), (24, 20, 28), far)

    def archway_alpha(x, y):
        return 255 if y >= 60 or math.hypot(x - 60, y - 60) <= 60 else 0
    c.fill(128, 312, 120, 190, archway, archway_alpha)         # archway (128, 312, 120, 190)
    c.save(os.path.join(DATA, "hall"), "hall")


def key_shape(c, left, top):
    # 96 x 40: a brass key, ring on the left.
    def alpha(x, y):
        ring = abs(math.hypot(x - 20, y - 20) - 13) < 5
        shaft = 30 <= x <= 90 and 16 <= y <= 24
        bits = (70 <= x <= 76 or 82 <= x <= 90) and 24 <= y <= 34
        return 255 if ring or shaft or bits else 0
    c.fill(left, top, 96, 40, lambda x, y: mix((236, 200, 96), (160, 120, 40), y / 40), alpha)


def close_up():
    folder = os.path.join(DATA, "hall_zi_1")
    view = Canvas(640, 480)

    def inside(x, y):
        shelf = y in range(300, 316)
        back = mix((64, 44, 30), (34, 24, 18), y / 480)
        return (120, 80, 46) if shelf else shade(back, 0.9 if x % 80 < 2 else 1.0)
    view.fill(0, 0, 640, 480, inside)
    view.save(folder, "view", with_alpha=False)

    key = Canvas(96, 40)
    key_shape(key, 0, 0)
    key.save(folder, "key")

    arrow = Canvas(48, 48)

    def arrow_alpha(x, y):
        # A downward arrow.
        head = y >= 24 and abs(x - 24) <= (44 - y)
        stem = y < 26 and abs(x - 24) <= 6
        return 255 if head or stem else 0
    arrow.fill(0, 0, 48, 48, lambda x, y: (230, 230, 220), arrow_alpha)
    arrow.save(folder, "nav_back")


def letter_shape(c, left, top):
    # 64 x 48: a folded letter with a red seal.
    def colour(x, y):
        if (x - 32) ** 2 + (y - 30) ** 2 < 36:
            return (170, 30, 30)
        fold = abs(y - 4 - abs(x - 32) * 0.6) < 1.2
        return shade((236, 226, 200), 0.8 if fold else 1.0)
    c.fill(left, top, 64, 48, colour)


def inventory():
    c = Canvas(320, 64)
    key_shape(c, 0, 0)                                         # key (0, 0, 96, 40)
    # herb (96, 0, 64, 64), crystal (160, 0, 48, 64), feather (208, 0, 40, 64)
    herb = lambda x, y: 255 if abs(x - 32 - 10 * math.sin(y / 9.0)) < 4 + 6 * abs(math.sin(y / 5.0)) else 0
    c.fill(96, 0, 64, 64, lambda x, y: (60, 140, 60), herb)
    crystal = lambda x, y: 255 if abs(x - 24) < 22 - abs(y - 32) * 0.7 else 0
    c.fill(160, 0, 48, 64, lambda x, y: mix((120, 170, 240), (40, 70, 160), y / 64.0), crystal)
    feather = lambda x, y: 255 if abs(x - 20) < 14 * math.sin(math.pi * y / 64.0) else 0
    c.fill(208, 0, 40, 64, lambda x, y: (235, 230, 220) if abs(x - 20) > 1 else (120, 100, 80), feather)
    letter_shape(c, 256, 0)                                    # letter (256, 0, 64, 48)
    c.save(os.path.join(DATA, "items"), "items")


if __name__ == "__main__":
    hall_background()
    hall_atlas()
    close_up()
    inventory()
