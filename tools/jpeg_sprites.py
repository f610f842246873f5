"""Writing sprites as JPEG pairs (colour + grey alpha mask "<name>_.jpg")
through cjpeg (Debian package libjpeg-turbo-progs). Shared by the sprite
generators in this folder."""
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
