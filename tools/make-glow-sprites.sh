#!/usr/bin/env bash
# Draws the small glow sprites of scene drawing with ImageMagick: the glint
# ("ho"), the blink sparkle and the hint trail particle, each a colour JPEG
# with its alpha mask ("_" after the name). Only needed to regenerate them.
set -euo pipefail
cd "$(dirname "$0")/.."
out=game/data/images
mkdir -p "$out"
q=(-quality 92 -sampling-factor 1x1)

# A soft round glow: colour and mask share the fall-off.
glow() { # name size inner outer
  convert -size "$2x$2" radial-gradient:"$3"-"$4" "${q[@]}" "$out/$1.jpg"
  convert -size "$2x$2" radial-gradient:white-black -level 0%,100%,1.6 "${q[@]}" "$out/$1_.jpg"
}
glow ho 24 '#fff6d8' '#000000'
glow hint 20 '#e6f2ff' '#000000'

# The blink sparkle: a thin four-pointed star over a small halo.
convert -size 32x32 xc:black -fill white \
  -draw "polygon 16,0 18,14 32,16 18,18 16,32 14,18 0,16 14,14" \
  -blur 0x0.6 \( -size 32x32 radial-gradient:'#fff0c0'-black -level 0%,100%,0.7 \) -compose lighten -composite \
  "${q[@]}" "$out/blink.jpg"
convert "$out/blink.jpg" -colorspace gray "${q[@]}" "$out/blink_.jpg"
