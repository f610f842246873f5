#!/usr/bin/env python3
"""Draws the sample game's "maze" screen behind the puzzle room: its
background game/data/maze/maze_bg.jpg (1366 x 768: the night garden with
every hedge of the map painted where the puzzle stands its bushes, the
paths between them, the lantern over the goal and a stone terrace on the
right) and its atlas game/data/maze/maze.jpg (colour) and maze_.jpg (grey
alpha mask), 1024 x 512:

- (0, 0, 48, 48) "nav_back": the arrow back to the puzzle room;
- (640, 0, 20, 20) "MAP": the hedge map, one pixel per cell, white for a
  hedge and black for a path (grey levels survive the JPEG's colour
  subsampling; the puzzle reads the blue byte above 128 as a hedge);
- (688, 0, 48, 44) "BUSH_1": a hedge bush;
- (736, 0, 64, 48) "SMOKE": a soft puff of fog;
- (800, 0, 48, 28) "FRONT": the lantern over the goal;
- (640, 64 + 48 f, 24, 44) for f = 0..2 and x + 24 d for d = 0..3:
  "WALK<f>_<d>", the walker's two steps and its standing pose;
- (736, 64, 72, 32) "OK": the button that lays out the maze again;

and the step sound game/sounds/wg.wav (a soft footfall on grass).

The map is a maze of rooms on odd columns and even rows, carved from the
start cell 375 (column 15, row 18) by a depth-first walk with a fixed
seed, kept to the cells drawn above the panel's strip; the goal cell 14
(column 14, row 0) opens between two rooms of the top row. The decoded
atlas is read back (djpeg) to check every map pixel. Needs Python 3, cjpeg
and djpeg (Debian package libjpeg-turbo-progs); the files are committed.
"""
import math
import os
import random
import struct
import subprocess
import sys
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from jpeg_sprites import mix, write_jpeg  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game", "data")
W = H = 20
START, GOAL = (15, 18), (14, 0)
MAP_AT = (640, 0)


def cell_place(c, r):
    """The screen place of a cell, as the puzzle computes it."""
    return 504 + (45 * c) // 2 - (45 * r) // 2, 60 + (35 * r) // 2 + (35 * c) // 2


def inside(c, r):
    """Cells kept clear of the screen's edges and of the panel's strip (the
    screen place of a cell is x = 504 + 22.5 (c - r), y = 60 + 17.5 (c + r))."""
    return c - r >= -6 and 5 <= c + r <= 33


def carve():
    rng = random.Random(2026)
    open_cells = set()
    rooms = {(c, r) for c in range(1, W, 2) for r in range(0, H - 1, 2) if inside(c, r)}
    stack = [START]
    open_cells.add(START)
    while stack:
        c, r = stack[-1]
        ways = [(dc, dr) for dc, dr in ((2, 0), (-2, 0), (0, 2), (0, -2))
                if (c + dc, r + dr) in rooms and (c + dc, r + dr) not in open_cells]
        if not ways:
            stack.pop()
            continue
        dc, dr = rng.choice(ways)
        open_cells.add((c + dc // 2, r + dr // 2))
        open_cells.add((c + dc, r + dr))
        stack.append((c + dc, r + dr))
    open_cells.add(GOAL)
    assert (GOAL[0] - 1, 0) in open_cells or (GOAL[0] + 1, 0) in open_cells
    return open_cells


def bush(x, y):
    leaf = 0.5 + 0.5 * math.sin(x * 1.3) * math.cos(y * 1.1)
    return mix((20, 70, 28), (60, 130, 50), leaf * (1 - y / 60))


def bush_alpha(x, y):
    d = math.hypot((x + 0.5 - 24) / 24, (y + 0.5 - 24) / 20)
    return 255 if d < 0.95 or (y > 24 and abs(x - 24) < 20) else 0


def background(cells):
    """The garden as the fog uncovers it: a path tile on every open cell, a
    bush on every hedge cell (where the puzzle draws its own, centred 10 to
    the left of the cell's place and half its height above it), drawn from
    the back row to the front, and the lantern's glow over the goal."""
    width, height = 1366, 768
    rgb = [[(0, 0, 0)] * width for _ in range(height)]

    def ground(x, y):
        grass = 0.5 + 0.5 * math.sin(x / 7.0 + 2 * math.sin(y / 13.0))
        return mix((12, 28, 20), (22, 44, 28), grass)
    for y in range(height):
        for x in range(width):
            if x > 1000:  # a stone terrace on the right
                rgb[y][x] = mix((70, 66, 74), (44, 42, 50), ((x // 60 + y // 40) % 2) * 0.4 + y / 1500)
            else:
                rgb[y][x] = ground(x, y)

    def put(left, top, w, h, colour_at, alpha_at):
        for y in range(h):
            for x in range(w):
                a = alpha_at(x, y)
                px, py = left + x, top + y
                if a > 0 and 0 <= px < width and 0 <= py < height:
                    rgb[py][px] = mix(rgb[py][px], colour_at(x, y), a / 255)
    for m in range(2 * H):
        for r in range(int(math.sqrt(2 * W * W))):
            c = m - r
            if not (0 <= c < W and 0 <= r < H):
                continue
            x, y = cell_place(c, r)
            if (c, r) in cells:
                put(x - 23, y - 18, 46, 36, lambda px, py: (120, 104, 78),
                    lambda px, py: 255 if abs(px - 23) / 23 + abs(py - 18) / 18 <= 1 else 0)
            else:
                put(x - 10 - 24, y - 22 - 22, 48, 44, bush, bush_alpha)
    gx, gy = cell_place(*GOAL)
    put(gx - 80, gy - 140, 160, 160, lambda px, py: (255, 220, 120),
        lambda px, py: 170 * max(0.0, 1 - math.hypot(px - 80, py - 80) / 80) ** 1.5)
    return width, height, rgb


def main():
    width, height = 1024, 512
    rgb = [[(0, 0, 0)] * width for _ in range(height)]
    alpha = [[0] * width for _ in range(height)]

    def fill(left, top, w, h, colour_at, alpha_at=lambda x, y: 255):
        for y in range(h):
            for x in range(w):
                a = alpha_at(x, y)
                if a > 0:
                    rgb[top + y][left + x] = colour_at(x, y)
                    alpha[top + y][left + x] = max(0, min(255, int(a)))

    def back_arrow(x, y):
        head = y >= 24 and abs(x - 24) <= (44 - y)
        stem = y < 26 and abs(x - 24) <= 6
        return 255 if head or stem else 0
    fill(0, 0, 48, 48, lambda x, y: (240, 230, 200), back_arrow)

    cells = carve()
    fill(MAP_AT[0], MAP_AT[1], W, H, lambda x, y: (0, 0, 0) if (x, y) in cells else (255, 255, 255))

    fill(688, 0, 48, 44, bush, bush_alpha)

    fill(736, 0, 64, 48, lambda x, y: (200, 205, 215),
         lambda x, y: 200 * max(0.0, 1 - math.hypot((x - 32) / 32, (y - 24) / 24)))

    def lantern(x, y):
        return (250, 210, 90) if 8 < x < 40 and 6 < y < 22 else (90, 70, 40)
    fill(800, 0, 48, 28, lantern)

    for f in range(3):
        for d in range(4):
            left, top = 640 + 24 * d, 64 + 48 * f

            def walker(x, y, f=f, d=d):
                if y < 14:
                    return (230, 200, 170)
                return mix((60, 90, 160), (120, 60, 140), d / 3)

            def walker_alpha(x, y, f=f):
                if y < 14:
                    return 255 if math.hypot(x - 12, y - 7) < 7 else 0
                if y < 32:
                    return 255 if abs(x - 12) < 7 else 0
                legs = (x - 6, x - 18) if f == 2 else ((x - 4, x - 16) if f == 0 else (x - 8, x - 20))
                return 255 if any(abs(v) < 3 for v in legs) else 0
            fill(left, top, 24, 44, walker, walker_alpha)

    fill(736, 64, 72, 32, lambda x, y: mix((200, 170, 90), (140, 110, 50), y / 32))

    folder = os.path.join(DATA, "maze")
    os.makedirs(folder, exist_ok=True)
    bg_width, bg_height, bg = background(cells)
    write_jpeg(os.path.join(folder, "maze_bg.jpg"), bg_width, bg_height, bg, False)
    write_jpeg(os.path.join(folder, "maze.jpg"), width, height, rgb, False)
    write_jpeg(os.path.join(folder, "maze_.jpg"), width, height, alpha, True)

    # The map must read back exactly.
    ppm = subprocess.run(["djpeg", "-pnm", os.path.join(folder, "maze.jpg")], stdout=subprocess.PIPE,
                         check=True).stdout
    header_end = 0
    for _ in range(3):
        header_end = ppm.index(b"\n", header_end) + 1
    body = ppm[header_end:]
    for y in range(H):
        for x in range(W):
            blue = body[((MAP_AT[1] + y) * width + MAP_AT[0] + x) * 3 + 2]
            assert (blue > 128) == ((x, y) not in cells), (x, y, blue)
    for r in range(H):
        print("".join("." if (c, r) in cells else "#" for c in range(W)))
    write_step_sound()


def write_step_sound():
    rate = 22050
    rng = random.Random(7)
    frames = b""
    for i in range(int(0.16 * rate)):
        t = i / rate
        rustle = rng.uniform(-1, 1) * math.exp(-t * 30)
        thud = math.sin(2 * math.pi * 140 * t) * math.exp(-t * 45)
        frames += struct.pack("<h", int(32767 * 0.35 * (0.6 * rustle + thud)))
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game", "sounds", "wg.wav")
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(rate)
        f.writeframes(frames)


if __name__ == "__main__":
    main()
