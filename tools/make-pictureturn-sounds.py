#!/usr/bin/env python3
"""Writes the sound of the sample game's picture-turning close-up:
game/sounds/slide.wav, a short scrape of stone on stone played when a
medallion settles. Pure Python (a seeded noise, low-passed, under a
swelling and fading envelope); the file is committed."""
import math
import os
import random
import struct
import wave

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game", "sounds")
RATE = 22050


def slide(seconds=0.35):
    rng = random.Random(7)
    n = int(RATE * seconds)
    out, low = [], 0.0
    for i in range(n):
        t = i / n
        low += (rng.uniform(-1, 1) - low) * 0.18
        envelope = math.sin(math.pi * min(1.0, t * 1.4)) * (1 - t) ** 0.5
        knock = math.exp(-((t - 0.8) * 40) ** 2) * math.sin(i * 2 * math.pi * 140 / RATE)
        out.append(0.7 * low * envelope + 0.4 * knock)
    return out


def write(name, samples):
    os.makedirs(OUT, exist_ok=True)
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 30000)) for s in samples))


if __name__ == "__main__":
    write("slide", slide())
