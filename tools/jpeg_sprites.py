"""Drawing sprites and atlases and writing them as JPEG pairs (colour + grey
alpha mask "<name>_.jpg") through cjpeg (Debian package libjpeg-turbo-progs).
Shared by the sprite generators in this folder."""
import math
import os
import subprocess


def write_jpeg(path, width, height, pixels, grey):
    """pixels: rows of (r, g, b) tuples, or of grey levels when grey."""
    if grey:
        header = b"P5 %d %d 255\n" % (width, height)
        body = bytes(max(0, min(255, int(v))) for row in pixels for v in row)
    else:
        header = b"P6 %d %d 255\n" % (width, height)
        body = bytes(max(0, min(255, int(c))) for row in pixels for px in row for c in px)
    args = ["cjpeg", "-quality", "92"] + (["-grayscale"] if grey else [])
    data = subprocess.run(args, input=header + body, stdout=subprocess.PIPE, check=True).stdout
    with open(path, "wb") as f:
        f.write(data)


def write_sprite(out_dir, name, width, height, colour_at, alpha_at):
    """Writes <name>.jpg from colour_at(x, y) -> (r, g, b) and <name>_.jpg
    from alpha_at(x, y) -> 0..255."""
    colour = [[colour_at(x, y) for x in range(width)] for y in range(height)]
    alpha = [[alpha_at(x, y) for x in range(width)] for y in range(height)]
    write_jpeg(os.path.join(out_dir, name + ".jpg"), width, height, colour, False)
    write_jpeg(os.path.join(out_dir, name + "_.jpg"), width, height, alpha, True)


class Canvas:
    """An RGB picture with its alpha mask, drawn by filling rectangles.
    With blend, a partly transparent fill over an opaque pixel mixes into
    it; without, it replaces the colour."""

    def __init__(self, width, height, colour=(0, 0, 0), blend=False):
        self.width, self.height = width, height
        self.blend = blend
        self.rgb = [[colour for _ in range(width)] for _ in range(height)]
        self.alpha = [[0 for _ in range(width)] for _ in range(height)]

    def fill(self, left, top, w, h, colour_at, alpha_at=lambda x, y: 255):
        """colour_at and alpha_at take coordinates relative to (left, top)."""
        for y in range(max(0, top), min(self.height, top + h)):
            row, arow = self.rgb[y], self.alpha[y]
            for x in range(max(0, left), min(self.width, left + w)):
                a = alpha_at(x - left, y - top)
                if a <= 0:
                    continue
                c = colour_at(x - left, y - top)
                if self.blend and a < 255 and arow[x] >= 255:
                    c = mix(row[x], c, a / 255.0)
                row[x] = c
                arow[x] = max(arow[x], min(255, int(a)))

    def save(self, folder, name, with_alpha=True):
        os.makedirs(folder, exist_ok=True)
        write_jpeg(os.path.join(folder, name + ".jpg"), self.width, self.height, self.rgb, False)
        if with_alpha:
            write_jpeg(os.path.join(folder, name + "_.jpg"), self.width, self.height, self.alpha, True)


def mix(a, b, t):
    """The colour a part t (0..1) of the way from a to b, in whole levels."""
    t = max(0.0, min(1.0, t))
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def shade(c, k):
    return tuple(max(0, min(255, int(v * k))) for v in c)


def soft_disc(cx, cy, r, edge=1.5):
    """Alpha of a disc around (cx, cy), measured from the pixels' centres,
    fading out over edge pixels."""
    def alpha(x, y):
        d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
        return 255 * max(0.0, min(1.0, (r - d) / edge))
    return alpha
