#!/usr/bin/env python3
"""Writes the seed inputs of the puzzle fuzz targets:
fuzz/corpus/puzzle_play/<class> (a catalogue row, flags, a scene file and
operations; the input layout is described in fuzz/puzzle_play.cpp) and
fuzz/corpus/gears_store/* (store files for the gear train's saved keys).
Each puzzle family adds its scenes to SCENES below."""
import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

FLAG_BITS = ["HAVE_FREQ", "RADAR_FIXED", "PLAY_SWAP_WIRES", "CURTAIN_OPEN",
             "MONKEYS", "MONKEY_HAND", "VIRUS_FOUND", "CORRECTSEQUENCE"]


def catalogue_names():
    """The row names in order, read from the catalogue source."""
    import re
    text = open(os.path.join(ROOT, "src/puzzles/PuzzleCatalogue.cpp")).read()
    return re.findall(r'^\s*\{"([^"]+)", "[^"]+", \d+, \d, ', text, re.M)


def obj(name, x, y, w=40, h=40, extra=""):
    return ('<object><properties name="%s" x="%d" y="%d" %s/>'
            '<frame x="0" y="0" w="%d" h="%d"/></object>' % (name, x, y, extra, w, h))


def scene(objects):
    return "<resource>" + "".join(objects) + "</resource>"


def ops(*items):
    out = b""
    for kind, x, y in items:
        out += struct.pack("<Bhh", kind, x, y)
    return out


# A walk that presses, drags, releases, updates and draws over the scene.
PLAY = ops((0, 300, 200), (1, 300, 200), (3, 2, 0), (4, 0, 0), (0, 400, 250), (2, 400, 250),
           (3, 2, 0), (4, 0, 0), (1, 450, 300), (2, 460, 310), (9, 0, 7), (4, 0, 0),
           (7, 0, 0), (5, 0, 0), (6, 0, 0), (3, 1, 0), (4, 0, 0))

SCENES = {
    "Goo": [obj("F%d" % n, 100 + 20 * n, 150) for n in range(1, 13)] +
           [obj("STATIC_T%d" % n, 100 + 30 * n, 300) for n in range(1, 13)],
    "SwapWires": [obj("P%d" % n, 40 + 25 * n, 200) for n in range(1, 20)] +
                 [obj("HANDLE_LEFT", 114, 100), obj("HANDLE_RIGHT", 533, 100),
                  obj("MAP", 300, 60), obj("MAP_EMPTY", 300, 60), obj("EFFECT_GLOW", 300, 400)],
    "FireBox": [obj("EAGLE", 200, 200), obj("COMPLETE", 250, 250)],
    "gears": [obj("ROD_%d" % n, 40 * n, 240, 10, 10) for n in list(range(1, 13)) + [14, 15, 16, 17]] +
             [obj(g, 129, 240, 88, 88) for g in ["GEAR_RED", "GEAR_GREEN", "GEAR_BIG_1", "GEAR_BIG_2",
                                                 "GEAR_BIG_3"]] +
             [obj("GEAR_SMALL_%d" % n, 60, 60, 52, 52) for n in range(1, 5)] +
             [obj("STATIC", 300, 450), obj("PANEL", 300, 20, extra='t="0"'), obj("MESSAGE_PART", 300, 240)],
    "scales": [obj("S%d" % n, 100 * n, 400) for n in range(1, 6)] +
              [obj("T%d" % n, 100 * n, 300) for n in range(1, 6)] +
              [obj(p, 200 + 100 * i, 150) for i, p in enumerate(["LEFT", "RIGHT", "BAR", "SCALES_LOW",
                                                                 "SCALES_UP"])],
    "Weights": [obj(w, 110 * (i + 1), 100, 40, 400) for i, w in enumerate(["14", "31", "28", "23"])] +
               [obj("T14", 600, 450)],
    "Plates": [obj(p, 0, 0, 100, 14) for p in ["PLATE_GREEN", "PLATE_RED", "PLATE_BLUE"]] +
              [obj("CLOTH", 300, 240, 200, 40), obj("STATIC_2", 320, 470)],
    "Net": [obj("rope_%d" % n, 300, 100 + 50 * n, 300, 12) for n in range(1, 6)],
    "Monkeys": [obj("B_1_2", 300, 300)],
    "tubes": [obj("TUBE", 300, 300)],
    "MechanismFX": [obj("SKELETON_HAND_FIRE", 300, 300), obj("SKELETON_HAND_FIRE_FX", 300, 280)],
    "02_corridor_spark": [obj("STATIC_FuseBoxe_Closed", 300, 300, extra='t="0"')],
    "VScroll": [obj("PAGE", 300, 300)],
    "BookSwap": [obj(str(n), 100 + 90 * n, 240, 60, 120) for n in range(1, 6)] + [obj("19", 600, 420)],
    "elock": [obj(str(n), 320, 40 + 60 * n, 200, 40) for n in range(1, 7)] + [obj("DOOR_CLOSED", 600, 50)],
    "TokenSwap": [obj(str(n), 200 + 30 * n, 200 + (n % 3) * 40) for n in range(1, 9)] + [obj("No_Circle", 600, 450)],
    "TokenSwap2": [obj(str(n), 100 + 40 * n, 200 + (n % 2) * 60) for n in range(1, 12)],
    "colorswap": [obj(str(n), 100 + 80 * ((n - 1) % 6), 100 + 100 * ((n - 1) // 6), 50, 50) for n in range(1, 19)] +
                 [obj("GLASS", 320, 240), obj("frame", 600, 450)],
    "ArcSwap": [obj("PIECE_%d_%d" % (p, r), 200 + 30 * p, 100 + 150 * r) for r in (1, 2) for p in range(1, 9)] +
               [obj("PIN", 320, 240, 20, 20), obj("PIECE_9", 500, 400)],
    "StoneSwap": [obj("GEAR", 321, 238, 120, 120), obj("PIN", 321, 238, 16, 16), obj("ORANGE", 100, 100),
                  obj("GREEN", 100, 100), obj("BLUE", 100, 100)],
    "TokenSwap1": [obj("Item_%d" % k, 600, 60 * k, 50, 50) for k in range(1, 6)] + [obj("SELECTION", 600, 450)],
    "HooksPair": [obj("Fish_%d-%d%s" % (n, w, s), 40 + 60 * n + (5 if s else 0), 120 + 200 * (w - 1), 30, 30)
                  for n in range(1, 10) for w in (1, 2) for s in ("_shadow", "")],
    "StonesPair": [obj("Stone_%d-%d" % (n, w), 30 + 34 * n, 150 + 200 * (w - 1), 24, 24)
                   for n in range(1, 18) for w in (1, 2)] + [obj("NORASP", 600, 450)],
    "colorspiders": [obj("%s%d" % (k, n), 320 + 100 * (n % 3), 100 + 50 * n, 60, 60)
                     for n in range(8) for k in ("B", "F")] + [obj("S%d" % n, 0, 0) for n in range(1, 8)],
    "tiles": [obj(str(k + 1), 220 + 100 * (k % 3), 90 + 100 * (k // 3), 96, 96) for k in range(12)],
    "flowers": [obj("FLOWER_%d" % d, 900, 40 * d, 16, 16) for d in range(1, 11)] + [obj("POT", 900, 500, 30, 24)],
    "piano": [obj(str(k), 100 + 55 * k, 300, 50, 160) for k in range(1, 9)] + [obj("Wind_Rose", 320, 80)],
    "telescope": [obj("WALL", 320, 240, 600, 400)] +
                 [obj(b + s, 100 + 100 * i, 40) for i, b in enumerate("UDRL") for s in "UP"],
}


def write_play_seeds():
    names = [n.lower() for n in catalogue_names()]
    folder = os.path.join(ROOT, "fuzz/corpus/puzzle_play")
    os.makedirs(folder, exist_ok=True)
    for name, objects in SCENES.items():
        xml = scene(objects).encode()
        row = names.index(name.lower())
        data = bytes([row, 0xFF]) + struct.pack("<H", len(xml)) + xml + PLAY
        with open(os.path.join(folder, name.lower()), "wb") as f:
            f.write(data)


def store(strings, numbers):
    out = struct.pack("<I", len(strings))
    for k, v in strings:
        out += bytes([len(k), len(v)]) + k.encode() + v.encode()
    out += struct.pack("<I", len(numbers))
    for k, v in numbers:
        out += bytes([len(k)]) + k.encode() + struct.pack("<f", v)
    return out


def write_store_seeds():
    folder = os.path.join(ROOT, "fuzz/corpus/gears_store")
    os.makedirs(folder, exist_ok=True)
    gears = ["gear_red", "gear_green", "gear_big_1", "gear_big_2", "gear_big_3",
             "gear_small_1", "gear_small_2", "gear_small_3", "gear_small_4"]
    strings = [("gear_name__%d" % i, g) for i, g in enumerate(gears)]
    numbers = [("gear_rod_id__0", -1.0), ("gear_rod_id__1", -1.0)] + \
              [("gear_rod_id__%d" % i, float(i + 3)) for i in range(3, 9)]
    with open(os.path.join(folder, "saved"), "wb") as f:
        f.write(store(strings, numbers))
    bad = [("gear_rod_id__2", 99.0), ("gear_rod_id__3", float("nan")), ("gear_rod_id__4", -3.0)]
    with open(os.path.join(folder, "bad"), "wb") as f:
        f.write(store([("gear_name__2", "gear_nonsense"), ("gear_name__4", "")], bad))


def write_board_seeds():
    """Seeds of the board puzzles, named board_<row>[_<variant>]; the maze
    and the box game get maps of odd sizes too."""
    names = [n.lower() for n in catalogue_names()]
    folder = os.path.join(ROOT, "fuzz/corpus/puzzle_play")
    walk = [obj("WALK%d_%d" % (f, d), 0, 0, 16, 40) for f in range(3) for d in range(4)]
    ok = [obj("OK", 600, 40), obj("OK_HIGHLIGHT", 600, 40), obj("OK_PRESSED", 600, 40)]

    def maze(w, h):
        return [obj("MAP", 10, 10, w, h), obj("FRONT", 320, 470), obj("BUSH_1", 0, 0, 30, 30),
                obj("SMOKE", 0, 0, 20, 20)] + walk + ok

    def boxes(w, h):
        masks = ["MAP_BLOCK", "MAP_STATUE_1", "MAP_STATUE_2", "MAP_CHEST"] + \
                ["MAP_BOX_%d" % j for j in range(1, 5)] + ["MAP_PLACE_%d" % j for j in range(1, 5)]
        sprites = ["ARROW_LEFT", "ARROW_UP", "ARROW_RIGHT", "ARROW_DOWN", "FRONT", "FRONT_1", "BLOCK", "CHEST",
                   "STATUE_1", "STATUE_2"] + ["%s_%d%s" % (k, j, s) for j in range(1, 5)
                                             for k, s in (("BOX", ""), ("BOX", "_FRAME"), ("PLACE", ""))]
        return [obj(m, 5, 5, w, h) for m in masks] + [obj(n, 0, 0, 24, 24) for n in sprites] + walk + ok

    seeds = {
        ("barndoor", ""): [obj("BLOCK_1", 300, 200, 60, 20), obj("BLOCK_2", 400, 230, 20, 60)] + ok,
        ("bricks", ""): [obj("_BLOCK_1", 150, 300, 30, 60), obj("BLOCK_1", 150, 300, 30, 60),
                         obj("_BLOCK_2", 300, 150, 64, 64), obj("BLOCK_2", 300, 150, 64, 64)],
        ("bricks1", ""): [obj("Krishka", 320, 240, extra='hidden="1"'), obj("BLOCK_1", 200, 100, 60, 20),
                          obj("BLOCK_1_HOLE", 300, 100, 10, 10), obj("BLOCK_2", 150, 250, 20, 60),
                          obj("BLOCK_2_HOLE", 150, 200, 10, 10)],
        ("CoinBox", ""): [obj("path", 320, 240, 64, 64), obj("coin1", 300, 230, 10, 10)],
        ("Fishopen", ""): [obj("path", 430, 420, 64, 64), obj("knob", 440, 420, 10, 10)],
        ("Trash", ""): [obj("cup", 275, 275, 20, 20), obj("plate", 300, 300, 30, 30)],
        ("Trash1", ""): [obj("stone", 560, 200), obj("LOG", 200, 200), obj("CIRCLE_3", 300, 200)],
        ("chain", ""): [obj("KEY_TOP", 113, 36, 16, 8), obj("KEY_BOTTOM", 113, 36, 16, 8)],
        ("ChainMove", ""): [obj("CHAIN", 300, 100, 10, 60)],
        ("maze", ""): maze(20, 20),
        ("maze", "1x1"): maze(1, 1),
        ("maze", "17x23"): maze(17, 23),
        ("maze", "64x64"): maze(64, 64),
        ("maze", "0x5"): maze(0, 5),
        ("sokoban", ""): boxes(10, 4),
        ("sokoban", "3x3"): boxes(3, 3),
        ("sokoban", "9x7"): boxes(9, 7),
        ("Escape", ""): [obj("MOUSE_%d_%d" % (d, f), 0, 0, 12, 12) for d in range(6) for f in range(7)] +
                        [obj("TILE", 0, 0, 40, 40), obj("SHADOW", 0, 0, 12, 6)],
        ("Virus", ""): [obj("VIDEO_VIRUS_3", 320, 240, 48, 48), obj("VIDEO_BACILA", 320, 240, 48, 48),
                        obj("SELECTION", 320, 240, 48, 48)],
    }
    # Presses and drags over the middle of the board, updates, a skip.
    play = PLAY + ops((0, 600, 200), (1, 600, 200), (0, 640, 260), (3, 3, 0), (2, 640, 260), (9, 0, 7),
                      (4, 0, 0), (1, 500, 150), (9, 0, 7), (1, 500, 150), (4, 0, 0), (5, 0, 0), (9, 0, 7))
    for (name, variant), objects in seeds.items():
        xml = scene(objects).encode()
        row = names.index(name.lower())
        data = bytes([row, 0xFF]) + struct.pack("<H", len(xml)) + xml + play
        file = "board_" + name.lower() + ("_" + variant if variant else "")
        with open(os.path.join(folder, file), "wb") as f:
            f.write(data)


def write_lock_seeds():
    """Seeds of the locks and panels: fuzz/corpus/puzzle_play/locks_<name>."""
    grid = lambda n, cols, x0, y0, dx, dy: (x0 + dx * (n % cols), y0 + dy * (n // cols))
    lock_scenes = {
        "bomb": [obj("code", 320, 420, 10, 10), obj("timer", 320, 30, 10, 10), obj("sm_digit_under", 500, 460)] +
                [obj("sm_digit_%d" % d, 20 + 12 * d, 460, 8, 8) for d in range(10)] +
                [obj("digit_%d" % d, 20 + 22 * d, 440, 16, 16) for d in range(10)] +
                [obj(n, 560, 30 + 20 * i, 30, 10) for i, n in enumerate(["digit_divider", "WELLDONE", "HAHAHAHA",
                                                                        "NEWSPAPER"])] +
                [obj("%d_key" % d, *grid(d, 5, 100, 200, 50, 50), 30, 30) for d in range(10)] +
                [obj("enter", 400, 200), obj("reset", 400, 250)],
        "computer": [obj("D%d" % d, 600, 460, 10, 14) for d in range(10)] +
                    [obj(n, 20 + 40 * i, 20, 10, 10) for i, n in enumerate(["N1", "N2", "N3", "CURSOR", "AG", "AD",
                                                                          "TARGET_PATTERN", "NO_PANEL"])] +
                    [obj("BADGE", 300, 60, 40, 20)] +
                    [obj(k, *grid(i, 4, 300, 200, 50, 50), 30, 30) for i, k in enumerate("0123456789RE")],
        "keypadlock": [obj("Static_Chest_Closed", 320, 100, 200, 40), obj("button_12", 600, 450)] +
                      [obj("button_%d" % k, 100 + 60 * k, 300, 30, 30) for k in range(1, 6)] +
                      [obj("%d_zone" % k, 100 + 60 * k, 300, 30, 30) for k in range(1, 6)],
        "onofflock": [obj("Chain", 500, 400, 60, 20), obj("B", 500, 100, 20, 20), obj("BUTTON_X", 500, 150)] +
                     [obj("BUTTON_%d" % n, *grid(n - 1, 3, 300, 200, 60, 60)) for n in range(1, 10)],
        "switch": [obj("%d_%d" % (n, f), *grid(n - 1, 4, 250, 150, 80, 80), 60, 60)
                   for n in range(1, 13) for f in (2, 3, 1)],
        "LeverBox": [obj(h, 600, 400, 10, 30) for h in ["HANDLER0", "HANDLER90", "HANDLER180", "HANDLER270"]] +
                    [obj("LEVER", 0, 0, 30, 60), obj("LEVER_ACTIVE", 0, 0, 30, 60)] +
                    [obj("Lamp_%d_Glow" % n, 150 * n, 30, 20, 20) for n in range(1, 4)],
        "LeverBox1": [obj(n, 0, 0, 40, 40) for n in ["LEVER_RED", "LEVER_GREEN", "LEVER_BLUE", "LEVER_YELLOW"]],
        "TokenBox": [obj("LOCK_%d" % n, 60 * n, 420, 30, 30) for n in range(1, 5)] +
                    [obj("T%d" % n, 0, 0, 30, 30) for n in range(1, 6)],
        "fuses": [obj("STONE", 560, 420, 30, 30)] +
                 [obj("Lamp_1_%d" % c, 100 + 80 * c, 40, 20, 20) for c in range(1, 5)] +
                 [obj("STATIC_%d_%d" % (r, c), 100 + 80 * c, 100 + 80 * r, 40, 20)
                  for r in range(1, 5) for c in range(1, 5)] + [obj("CURSOR_FUSE", 600, 40, 40, 20)],
        "valves": [obj("va_pipe", 320, 460, 200, 10)] +
                  [obj(n % k, 60 + 80 * (k - 1), y, 50, 50)
                   for k in range(1, 8) for n, y in [("VALVE_%d", 300), ("v%d", 300), ("I_%d", 80), ("PG_%d", 160),
                                                     ("PG_%d_S", 220)]],
        "picklock": [obj("BAR%d" % n, 200 + 60 * (n - 1), 300, 20, 80) for n in range(1, 6)] +
                    [obj("picklock", 0, 0, 100, 20)],
        "lock1": [obj(n, 0, 0, s, s) for n, s in [("BULLET_HOLE", 20), ("BIG_0", 80), ("SMALL_0", 50),
                                                  ("BULLET", 20)]] + [obj("OK", 560, 430, 40, 20)],
        "lock2": [obj(n, 0, 0, s, s) for n, s in [("BIG_0", 80), ("BIG_270", 80), ("SMALL_0", 50),
                                                  ("BULLET", 20)]] + [obj("OK", 560, 430, 40, 20)],
    }
    # Drags along the ring and the bar and through the lock's cells.
    drags = ops((0, 399, 139), (1, 399, 139), (0, 450, 139), (3, 2, 0), (2, 450, 139), (3, 40, 0), (4, 0, 0),
                (0, 489, 300), (1, 489, 300), (0, 420, 300), (3, 2, 0), (2, 420, 300), (3, 60, 0), (4, 0, 0))
    # The flags the locks wait for, switched on by the first operation
    # (bit numbers of the fuzz host's flag list).
    flag_on = {"fuses": ops((8, 8, 0)), "bomb": ops((8, 9, 0)), "keypadlock": ops((8, 11, 0))}
    names = [n.lower() for n in catalogue_names()]
    folder = os.path.join(ROOT, "fuzz/corpus/puzzle_play")
    os.makedirs(folder, exist_ok=True)
    for name, objects in lock_scenes.items():
        xml = scene(objects).encode()
        row = names.index(name.lower())
        data = (bytes([row, 0xFF]) + struct.pack("<H", len(xml)) + xml + flag_on.get(name, b"") + PLAY +
                drags)
        with open(os.path.join(folder, "locks_" + name.lower()), "wb") as f:
            f.write(data)


def write_turning_seeds():
    """Seeds of the turning puzzles, fuzz/corpus/puzzle_play/turning_<row>:
    rings, disks and picture parts (some at bad angles), gauges and wheels,
    legs, the cam wheel and the four locks."""
    def disc_row(prefix, count, extra=()):
        return [obj("%s%d" % (prefix, n), 120 + 160 * (n - 1), 240, 120, 120) for n in range(1, count + 1)] + \
            list(extra)
    angles = ['a="-1000000000"', 'a="nan"', 'a="1e9"', 'a="-45"']
    seeds = {
        "diskjigsaw": disc_row("RING_", 3) + [obj("RING_X", 300, 300, 60, 60, angles[0])],
        "diskjigsaw1": disc_row("RING_", 3) + [obj("SEPARATOR", 10, 10, 6, 6), obj("1_a", 160, 240, 8, 8),
                                               obj("2b", 300, 200, 8, 8), obj("3", 480, 240, 8, 8)],
        "PictureTurn": disc_row("PIC_", 4) + [obj("PICTURE", 600, 400, 20, 20, angles[1])],
        "radio": disc_row("DISK_", 3) + [obj("HANDLE", 560, 400, 100, 100, angles[2])],
        "ring": disc_row("RING_", 3) + [obj("RING_4", 300, 400, 60, 60, angles[3])],
        "Pressure": [obj("ARROW_%d" % k, 100 + 140 * (k - 1), 120, 8, 60) for k in range(1, 5)] +
                    [obj("WHEEL_%d" % k, 100 + 140 * (k - 1), 340, 100, 100) for k in range(1, 5)] +
                    [obj("FLOATER", 300, 30, 20, 20), obj("ARROWHEAD", 600, 460, 10, 10)],
        "bug": [obj("Leg_%d_%d" % (s, n), 60 + 100 * (n - 1), 150 + 60 * (2 - s), 30, 30)
                for s in (1, 2) for n in range(1, 7)] + [obj("BUG", 320, 60, 100, 40), obj("LEAF", 320, 420)],
        "spider": [obj("LEG_%d" % n, 60 + 70 * (n - 1), 240, 50, 50) for n in range(1, 9)],
        "Wheel": [obj(n, 311, 244, 30, 40) for n in ("PBIG", "PSMALL", "CENTRAL_PART")] +
                 [obj("R", 300, 200, 60, 60), obj("STATIC_1", 40, 40)],
        "safe": [obj("%d_%s" % (n, d), 80 * n, 120 if d == "up" else 320) for n in range(1, 7)
                 for d in ("up", "down")] + [obj("7_up", 580, 120), obj("_glow", 580, 320)],
        "safe1": [obj("button_%d_%d" % (n, d), 90 + 80 * (5 - n), 100 + 280 * (1 - d)) for n in range(6)
                  for d in (0, 1)] + [obj("DOOR_CLOSED", 320, 240, 600, 400), obj("button_9_1", 600, 440)],
        "suitcase": [obj("DIAL_%d" % d, 40 + 10 * d, 440, 30, 40) for d in range(8)] +
                    [obj("DIAL_BLUR", 20, 440, 30, 40), obj("CASE", 320, 270, 600, 200)],
        "tvpanel": [obj("CLOSED", 320, 400, 200, 40)] +
                   [obj("DIAL_%d" % n, 150 * n, 200, 80, 80) for n in range(1, 4)] + [obj("DIALS", 600, 40)],
    }
    names = [n.lower() for n in catalogue_names()]
    folder = os.path.join(ROOT, "fuzz/corpus/puzzle_play")
    os.makedirs(folder, exist_ok=True)
    walk = PLAY + ops((1, 291, 240), (0, 291, 200), (0, 331, 240), (2, 331, 240), (3, 50, 0), (4, 0, 0),
                      (1, 213 + 171, 274), (3, 10, 0), (1, 560 + 171, 400), (0, 600 + 171, 400), (2, 0, 0),
                      (3, 100, 0), (4, 0, 0))
    for name, objects in seeds.items():
        xml = scene(objects).encode()
        row = names.index(name.lower())
        data = bytes([row, 0xFF]) + struct.pack("<H", len(xml)) + xml + walk
        with open(os.path.join(folder, "turning_" + name.lower()), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    write_play_seeds()
    write_store_seeds()
    write_board_seeds()
    write_lock_seeds()
    write_turning_seeds()
