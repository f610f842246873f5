#!/usr/bin/env python3
"""Writes the sounds of the puzzle room's close-ups into game/sounds/ as
small mono 22050 Hz WAV files: "gear.wav" (a metallic tick: a gear picked up
or dropped) and "tile_click.wav" (a wooden knock: a tile slides). Needs only
Python 3; the generated files are committed, so the build never runs this.
"""
import math
import os
import struct
import wave

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game", "sounds")
RATE = 22050


def write(name, seconds, sample):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(32767 * sample(i / RATE)))))
                      for i in range(int(seconds * RATE)))
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(frames)


def tick(t):
    # Two ringing partials of a small brass part, struck and damped.
    ring = 0.5 * math.sin(2 * math.pi * 2350 * t) + 0.3 * math.sin(2 * math.pi * 3710 * t)
    return 0.7 * ring * math.exp(-t * 40)


def knock(t):
    # A low hollow body tone with a short noise-like attack.
    body = math.sin(2 * math.pi * 310 * t + 2 * math.sin(2 * math.pi * 95 * t))
    attack = math.sin(t * 91331.0) * math.exp(-t * 400)
    return 0.6 * (body * math.exp(-t * 28) + 0.5 * attack)


def main():
    os.makedirs(OUT, exist_ok=True)
    write("gear", 0.18, tick)
    write("tile_click", 0.2, knock)


if __name__ == "__main__":
    main()
