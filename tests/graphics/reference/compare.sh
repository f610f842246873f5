#!/usr/bin/env bash
# Compares the image readers with independent decoders on real files that
# were not made here: the images shipped in Debian's imagemagick-6-doc
# package, plus an interlaced GIF and a CMYK JPEG made from them with
# ImageMagick. References come from djpeg (libjpeg-turbo-progs), gif2rgb
# (giflib-tools) and ImageMagick's RGBA output.
#
# Usage: tests/graphics/reference/compare.sh [build folder]
# Needs imagemagick-6-doc, imagemagick, libjpeg-turbo-progs, giflib-tools.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../../.." && pwd)"
build="${1:-$repo/build}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

docs=$(dpkg -L imagemagick-6-doc | grep -iE '\.(jpg|gif)$' || true)
if [ -z "$docs" ]; then
  echo "imagemagick-6-doc is not installed" >&2
  exit 1
fi
for f in $docs; do cp "$f" "$work/"; done

# Made here from the real files: an interlaced GIF and a CMYK JPEG.
convert "$work/rose.jpg" -colors 64 -interlace GIF "$work/rose-interlaced.gif"
convert "$work/wizard.jpg" -colorspace CMYK -quality 90 "$work/wizard-cmyk.jpg"

for f in "$work"/*.jpg; do
  if [ "$(identify -format '%[colorspace]' "$f")" = CMYK ]; then
    convert "$f" -colorspace sRGB -alpha opaque PAM:"$f.pam"
  else
    djpeg -pnm -outfile "$f.pnm" "$f"
  fi
done
for f in "$work"/*.gif; do
  gif2rgb -1 -o "$f.rgb" "$f"
  convert "$f[0]" -alpha on -define pam:tupltype=RGB_ALPHA PAM:"$f.pam"
done

SDL_VIDEODRIVER=dummy KITE_REFERENCE_DIR="$work" \
  "$build/tests/test_graphics" --gtest_filter='ReferenceDecoders.*'
