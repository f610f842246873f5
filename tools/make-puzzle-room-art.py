#!/usr/bin/env python3
"""Draws the sample game's puzzle room and its "gears" close-up, and writes
them as JPEG pairs (colour + grey alpha mask "<name>_.jpg"):

- game/data/puzzle_room/puzzle_room_bg.jpg: the room, 1366 x 768: a
  workshop wall with five alcoves in a row, each with a table for a puzzle
  and an unlit lamp above it;
- game/data/puzzle_room/puzzle_room.jpg: its atlas of 1024 x 256 (the five
  puzzle spots, the lit lamp, the way back);
- game/data/gears/gears.jpg: the gear train close-up's atlas of 1024 x 480
  (the 640 x 480 board that places the close-up's frame, the red driving
  gear, the green target gear, a big and a small loose gear, the rod cap,
  the message part that the turning target gear brings into view, the
  brass plate and the cover panel).

The frame rectangles in data/xml/puzzle_room.xml and gears.xml follow the
layouts below, and so do the places of the rods and gears in gears.xml (the
board's grooves are drawn under the rods). Needs only Python 3 and cjpeg
(Debian package libjpeg-turbo-progs); the generated files are committed, so
the build never runs this.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from jpeg_sprites import Canvas, mix, shade, soft_disc  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game", "data")

# The five alcoves of the room, left to right: the family each one holds.
FAMILIES = ["gears", "tiles", "pictureturn", "maze", "valves"]
ALCOVE_X = [283, 483, 683, 883, 1083]
LAMP_Y, SPOT_Y = 220, 440

# The gears close-up in screen coordinates: the board's centre, and where
# its rods and fixed gears lie (gears.xml holds the same numbers).
BOARD_CX, BOARD_CY = 683, 384
BOARD_LEFT, BOARD_TOP = BOARD_CX - 320, BOARD_CY - 240
CHAIN_Y = 384
RED_X, GREEN_X = 430, 882
CHAIN_X = [510, 572, 634, 696, 740, 802]   # ROD_1 .. ROD_6
SPARE_ROWS = (232, 536)                     # ROD_7 .. ROD_11, ROD_12, ROD_14 .. ROD_17
SPARE_X = [450, 570, 690, 810, 930]


# ---------------------------------------------------------------- the room

def room_background():
    width, height, floor_y = 1366, 768, 600

    def wall(x, y):
        if y >= floor_y:
            t = (y - floor_y) / (height - floor_y)
            plank = (x + int((y - floor_y) * 0.5)) // 110 % 2
            return shade(mix((70, 50, 36), (104, 74, 48), t), 0.9 if plank else 1.0)
        # Stone blocks, every other row shifted by half a block.
        row = y // 64
        bx = (x + (48 if row % 2 else 0)) % 96
        seam = bx < 2 or y % 64 < 2
        grain = 0.94 + 0.06 * math.sin(x * 0.11 + y * 0.07) * math.sin(y * 0.19)
        base = mix((78, 80, 92), (52, 52, 62), y / floor_y)
        return shade(base, grain * (0.7 if seam else 1.0))
    c = Canvas(width, height, blend=True)
    c.fill(0, 0, width, height, wall)
    c.fill(0, floor_y - 12, width, 12, lambda x, y: (40, 30, 26))
    for ax in ALCOVE_X:
        # The alcove: a dark arch with a table in it.
        left, top, w, h = ax - 90, 150, 180, 420

        def arch_alpha(x, y, w=w):
            if y < w / 2:
                return 255 if math.hypot(x - w / 2, y - w / 2) < w / 2 else 0
            return 255
        c.fill(left, top, w, h, lambda x, y: mix((34, 30, 38), (22, 20, 26), y / 420), arch_alpha)
        c.fill(ax - 80, SPOT_Y + 60, 160, 16, lambda x, y: shade((112, 76, 44), 1.1 - y / 40))
        c.fill(ax - 70, SPOT_Y + 76, 12, 94, lambda x, y: (80, 54, 32))
        c.fill(ax + 58, SPOT_Y + 76, 12, 94, lambda x, y: (80, 54, 32))
        # The unlit lamp: a chain and a dark glass bulb.
        c.fill(ax - 1, 150, 3, LAMP_Y - 168, lambda x, y: (60, 56, 50))
        c.fill(ax - 22, LAMP_Y - 22, 44, 44, lambda x, y: mix((70, 74, 70), (36, 38, 36), y / 44),
               soft_disc(22, 22, 20))
        c.fill(ax - 12, LAMP_Y - 30, 24, 10, lambda x, y: (96, 82, 50))
    c.save(os.path.join(DATA, "puzzle_room"), "puzzle_room_bg", with_alpha=False)


def gear_alpha(cx, cy, radius, teeth, phase=0.0):
    def alpha(x, y):
        dx, dy = x + 0.5 - cx, y + 0.5 - cy
        d = math.hypot(dx, dy)
        a = math.atan2(dy, dx) + phase
        tooth = 0.5 + 0.5 * math.cos(a * teeth)
        edge = radius - 3 + 7 * (1 if tooth > 0.35 else 0)
        return 255 * max(0.0, min(1.0, edge - d))
    return alpha


def gear_colour(cx, cy, radius, metal, spokes=5):
    def colour(x, y):
        dx, dy = x + 0.5 - cx, y + 0.5 - cy
        d = math.hypot(dx, dy)
        a = math.atan2(dy, dx)
        light = 1.0 + 0.25 * math.cos(a + 2.3) * min(1.0, d / radius)
        if d < radius * 0.22:
            return shade(metal, 0.55 if d < radius * 0.12 else 1.25)
        if radius * 0.4 < d < radius * 0.78:
            # Windows between the spokes.
            spoke = abs(math.sin(a * spokes / 2))
            if spoke > 0.45:
                return shade(metal, 0.42)
        if d > radius - 6:
            return shade(metal, 0.8 * light)
        return shade(metal, light)
    return colour


def spot_picture(c, left, top, family):
    """A 140 x 140 picture of each puzzle on its table."""
    cx, cy = 70, 70
    if family == "gears":
        c.fill(left, top, 140, 140, gear_colour(52, 62, 36, (196, 150, 64)), gear_alpha(52, 62, 36, 12))
        c.fill(left, top, 140, 140, gear_colour(98, 92, 24, (150, 150, 160)), gear_alpha(98, 92, 24, 8, 0.2))
    elif family == "tiles":
        def tiles(x, y):
            tx, ty = (x - 16) % 36, (y - 10) % 30
            sky = mix((30, 36, 96), (120, 70, 130), (y - 10) / 120)
            if tx < 2 or ty < 2:
                return (28, 20, 14)
            return sky
        c.fill(left + 16, top + 10, 108, 120, tiles)
        c.fill(left + 52, top + 10, 36, 30, lambda x, y: (24, 18, 12))
    elif family == "pictureturn":
        def disc(x, y):
            a = math.atan2(y - cy, x - cx)
            ring = int(math.hypot(x - cx, y - cy) // 18)
            return mix((60, 120, 80), (200, 180, 90), 0.5 + 0.5 * math.sin(a * 3 + ring))
        c.fill(left, top, 140, 140, disc, soft_disc(cx, cy, 60))
    elif family == "maze":
        def maze(x, y):
            wall = (x // 12 + y // 12 * 3) % 5 == 0 and (x % 12 < 4 or y % 12 < 4)
            return (70, 50, 30) if wall or x < 4 or y < 4 or x > 115 or y > 115 else (190, 160, 110)
        c.fill(left + 10, top + 10, 120, 120, maze)
    elif family == "valves":
        c.fill(left + 10, top + 88, 120, 24, lambda x, y: shade((120, 120, 130), 1.2 - y / 40))
        c.fill(left, top, 140, 140, lambda x, y: (170, 40, 36),
               lambda x, y: 255 if 22 < math.hypot(x - cx, y - 64) < 34 or
               (math.hypot(x - cx, y - 64) < 34 and min(abs(x - cx), abs(y - 64)) < 4) else 0)


def room_atlas():
    c = Canvas(1024, 256, blend=True)
    for i, family in enumerate(FAMILIES):
        spot_picture(c, 140 * i, 0, family)   # spot_<family> (140 i, 0, 140, 140)

    def glow(x, y):
        d = math.hypot(x - 50, y - 50)
        return mix((255, 250, 210), (255, 190, 80), d / 22)

    def glow_alpha(x, y):
        d = math.hypot(x - 50, y - 50)
        if d < 20:
            return 255
        return 230 * max(0.0, 1 - (d - 20) / 30) ** 1.6
    c.fill(700, 0, 100, 100, glow, glow_alpha)       # lamp (700, 0, 100, 100)

    def arrow_alpha(x, y):
        head = y >= 30 and abs(x - 40) <= (70 - y)
        shaft = y < 34 and abs(x - 40) <= 10 and y > 4
        return 255 if head or shaft else 0
    c.fill(820, 0, 80, 80, lambda x, y: (230, 210, 160), arrow_alpha)  # nav_back (820, 0, 80, 80)
    c.save(os.path.join(DATA, "puzzle_room"), "puzzle_room")


# ------------------------------------------------------------- the gears

def board_picture(x, y):
    """The 640 x 480 board of the close-up; (x, y) relative to its corner."""
    sx, sy = x + BOARD_LEFT, y + BOARD_TOP
    grain = 0.5 + 0.5 * math.sin(y / 4.0 + 3 * math.sin(x / 61.0))
    colour = mix((70, 44, 26), (96, 62, 36), grain)
    rim = min(x, y, 639 - x, 479 - y)
    if rim < 14:
        return shade((150, 112, 54), 0.8 + rim / 40)
    # A groove under each rod.
    rods = [(cx, CHAIN_Y) for cx in CHAIN_X] + [(cx, ry) for ry in SPARE_ROWS for cx in SPARE_X]
    for (rx, ry) in rods:
        d = math.hypot(sx - rx, sy - ry)
        if d < 16:
            return shade(colour, 0.45 + d / 40)
    for fx in (RED_X, GREEN_X):
        d = math.hypot(sx - fx, sy - CHAIN_Y)
        if d < 54:
            return shade(colour, 0.6 + d / 140)
    return colour


def gears_atlas():
    c = Canvas(1024, 480, blend=True)
    c.fill(0, 0, 640, 480, board_picture)                                  # view (0, 0, 640, 480)
    c.fill(640, 0, 96, 96, gear_colour(48, 48, 44, (200, 50, 40)), gear_alpha(48, 48, 44, 16))   # gear_red
    c.fill(736, 0, 96, 96, gear_colour(48, 48, 44, (60, 170, 70)), gear_alpha(48, 48, 44, 16))   # gear_green
    c.fill(832, 0, 96, 96, gear_colour(48, 48, 44, (196, 150, 64)), gear_alpha(48, 48, 44, 16))  # gear_big
    c.fill(928, 0, 64, 64, gear_colour(32, 32, 26, (168, 168, 180), 4), gear_alpha(32, 32, 26, 10))  # gear_small
    c.fill(640, 96, 24, 24, lambda x, y: shade((220, 190, 110), 1.2 - math.hypot(x - 9, y - 9) / 18),
           soft_disc(12, 12, 9))                                          # rod (640, 96, 24, 24)

    def message(x, y):
        # A white disc with a five-pointed star: what the turning green gear
        # brings into view above it.
        dx, dy = x + 0.5 - 28, y + 0.5 - 28
        d = math.hypot(dx, dy)
        a = math.atan2(dy, dx) + math.pi / 2
        star = 8 + 11 * (0.5 + 0.5 * math.cos(a * 5))
        if d < star:
            return (230, 190, 40)
        return (245, 240, 225) if d < 23 else (120, 90, 40)
    c.fill(672, 96, 56, 56, message, soft_disc(28, 28, 26))               # message_part (672, 96, 56, 56)

    def plate(x, y):
        rivet = min(math.hypot(x - 10, y - 18), math.hypot(x - 230, y - 18)) < 4
        return shade((196, 160, 80), 0.7 if rivet else 1.1 - y / 90)
    c.fill(640, 176, 240, 36, plate)                                       # static (640, 176, 240, 36)
    c.fill(640, 224, 320, 120, lambda x, y: mix((236, 222, 190), (210, 192, 150), y / 120))  # panel
    c.save(os.path.join(DATA, "gears"), "gears")


def main():
    room_background()
    room_atlas()
    gears_atlas()


if __name__ == "__main__":
    main()
