#!/usr/bin/env python3
"""Draws the sample game's "valves" close-up of the puzzle room and its
sound. The atlas game/data/valves/valves.jpg (alpha mask valves_.jpg) is
704 x 480: the 640 x 480 board at its corner (the close-up's first object,
which places its frame) with seven columns of a lamp socket, a large and a
small gauge dial and a pipe to a valve; beside it at x = 640 the valve
wheel (64 x 64), the lamp (28 x 28), the large needle (6 x 50) and the
small needle (4 x 30). A needle's frame is opaque only in its upper half,
so that it turns about the dial's centre. Also writes game/sounds/valve.wav
(a squeaking turn of a wheel).

Needs only Python 3 and cjpeg (Debian package libjpeg-turbo-progs); the
generated files are committed, so the build never runs this.
"""
import math
import os
import struct
import sys
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from jpeg_sprites import write_sprite  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "game", "data", "valves")
WIDTH, HEIGHT = 704, 480
# Board coordinates of the columns (the scene adds the frame's corner
# (363, 144)): column n at x = 80 + 80 n (n = 0..6).
LAMP_Y, GAUGE_Y, SMALL_Y, WHEEL_Y = 46, 146, 246, 366


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def board(x, y):
    # Riveted dark-green steel, lighter toward the top.
    colour = mix((58, 78, 70), (30, 42, 40), y / 480.0)
    if (x % 160 < 2) or (y % 120 < 2):
        colour = mix(colour, (16, 22, 20), 0.6)
    for rx, ry in ((12, 12), (628, 12), (12, 468), (628, 468)):
        if math.hypot(x - rx, y - ry) < 5:
            colour = (150, 160, 150)
    column = min(6, max(0, int(round((x - 80) / 80.0))))
    cx = 80 + 80 * column
    # The pipe down the column into the valve, and the header along the
    # bottom.
    if abs(x - cx) < 7 and SMALL_Y + 20 < y < WHEEL_Y:
        colour = mix((120, 110, 90), (70, 64, 52), abs(x - cx) / 7.0)
    if 420 < y < 436 and 60 < x < 580:
        colour = mix((120, 110, 90), (70, 64, 52), abs(y - 428) / 8.0)
    # The lamp socket.
    d = math.hypot(x - cx, y - LAMP_Y)
    if d < 18:
        colour = mix((40, 36, 30), (90, 86, 76), d / 18.0)
    # The dials: a white face, a rim, marks every 30 degrees, red past the
    # half turn.
    for gy, radius in ((GAUGE_Y, 34), (SMALL_Y, 22)):
        d = math.hypot(x - cx, y - gy)
        if d < radius:
            colour = (236, 232, 214)
            angle = math.degrees(math.atan2(x - cx, -(y - gy))) % 360
            if d > radius - 6 and min(angle % 30, 30 - angle % 30) < 2.5:
                colour = (40, 40, 40)
            if d > radius - 4 and 90 < angle < 270:
                colour = (200, 50, 40)
        elif d < radius + 4:
            colour = (160, 150, 120)
    return colour


def wheel(x, y):
    d = math.hypot(x - 32, y - 32)
    angle = math.atan2(y - 32, x - 32)
    spoke = min(abs(math.sin(angle * 2.5)), 1.0)
    if d > 25:
        return mix((200, 40, 30), (120, 20, 15), (d - 25) / 6.0)
    if d < 7:
        return (180, 170, 150)
    if spoke < 0.2:
        return (170, 30, 25)
    return (30, 30, 30)


def wheel_alpha(x, y):
    d = math.hypot(x - 32, y - 32)
    if d > 31:
        return 0
    if d > 25 or d < 7:
        return 255
    angle = math.atan2(y - 32, x - 32)
    return 255 if abs(math.sin(angle * 2.5)) < 0.2 else 0


def atlas_colour(x, y):
    if x < 640:
        return board(x, y)
    lx, ly = x - 640, y
    if ly < 64:
        return wheel(lx, ly)
    if ly < 92 and lx < 28:
        d = math.hypot(lx - 14, ly - 78)
        return mix((255, 240, 200), (255, 40, 20), d / 14.0)
    if 92 <= ly < 142 and lx < 6:
        return (20, 20, 20)
    if 92 <= ly < 122 and 10 <= lx < 14:
        return (160, 20, 20)
    return (0, 0, 0)


def atlas_alpha(x, y):
    if x < 640:
        return 255
    lx, ly = x - 640, y
    if ly < 64:
        return wheel_alpha(lx, ly)
    if ly < 92 and lx < 28:
        d = math.hypot(lx - 14, ly - 78)
        return 255 if d < 11 else max(0, int(255 * (14 - d) / 3)) if d < 14 else 0
    if 92 <= ly < 117 and lx < 6:  # the upper half of the large needle
        return 255
    if 92 <= ly < 107 and 10 <= lx < 14:  # the upper half of the small needle
        return 255
    return 0


def write_sound():
    rate = 22050
    out = os.path.join(ROOT, "game", "sounds")

    def sample(t):
        # A creaking turn: a wavering squeak over a metallic rub.
        squeak = math.sin(2 * math.pi * (820 + 160 * math.sin(2 * math.pi * 9 * t)) * t)
        rub = math.sin(t * 73211.0) * math.sin(t * 5113.0)
        envelope = min(1.0, t * 40) * math.exp(-t * 6)
        return 0.45 * envelope * (0.7 * squeak + 0.3 * rub)

    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(32767 * sample(i / rate)))))
                      for i in range(int(0.35 * rate)))
    with wave.open(os.path.join(out, "valve.wav"), "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(rate)
        f.writeframes(frames)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_sprite(OUT, "valves", WIDTH, HEIGHT, atlas_colour, atlas_alpha)
    write_sound()


if __name__ == "__main__":
    main()
