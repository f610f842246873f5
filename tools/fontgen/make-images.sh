#!/usr/bin/env bash
# Regenerates the sample game's shared images (effect sprites and the splash
# screen) into game/data/images with ImageMagick. Each sprite is a colour
# JPEG plus a grey alpha mask named with "_" after the base name.
# Needs imagemagick and fonts-dejavu-core (not needed by the build or tests).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$(cd "$here/../.." && pwd)/game/data/images"
font=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
mkdir -p "$out/fx"
q=(-strip -quality 92)

# A soft white glow for additive effects.
convert -size 64x64 radial-gradient:white-black -evaluate pow 1.6 "${q[@]}" "$out/flare.jpg"
convert -size 64x64 radial-gradient:white-black "${q[@]}" -colorspace Gray "$out/flare_.jpg"

# A four-pointed spark for fireworks.
convert -size 32x32 xc:black -fill white \
  -draw "polygon 16,0 18,14 32,16 18,18 16,32 14,18 0,16 14,14" -blur 0x1.2 \
  \( -size 32x32 radial-gradient:white-black \) -compose lighten -composite \
  -fill '#fff2c0' -tint 60 "${q[@]}" "$out/fireworks.jpg"
convert -size 32x32 xc:black -fill white \
  -draw "polygon 16,0 18,14 32,16 18,18 16,32 14,18 0,16 14,14" -blur 0x1.2 \
  \( -size 32x32 radial-gradient:white-black \) -compose lighten -composite \
  -colorspace Gray "${q[@]}" "$out/fireworks_.jpg"

# A halo ring with a faint centre for lens flares.
convert -size 128x128 xc:black -fill none -stroke '#c8d8ff' -strokewidth 6 \
  -draw "circle 64,64 64,24" -blur 0x5 \
  \( -size 128x128 radial-gradient:'#404860'-black \) -compose plus -composite "${q[@]}" "$out/lensflare.jpg"
convert "$out/lensflare.jpg" -colorspace Gray -level 0,70% "${q[@]}" "$out/lensflare_.jpg"

# Grey puffs of smoke: soft noise inside a round fall-off.
for spec in "smoke 64" "smokesmall 32"; do
  set -- $spec
  name=$1 size=$2
  convert -size ${size}x${size} xc:grey60 -seed 7 +noise Random -blur 0x$((size / 10)) \
    -colorspace Gray -level 30%,80% "${q[@]}" "$out/fx/$name.jpg"
  convert -size ${size}x${size} radial-gradient:white-black \
    \( "$out/fx/$name.jpg" -level 0,60% \) -compose multiply -composite \
    -colorspace Gray -level 0,75% "${q[@]}" "$out/fx/${name}_.jpg"
done

# The splash screen at the logical size.
convert -size 1366x768 gradient:'#1d2a3a'-'#07090d' \
  -font "$font" -fill '#e8c872' -pointsize 110 -gravity center -annotate +0-40 'Lantern Hollow' \
  -font "$font" -fill '#8f9aa6' -pointsize 34 -annotate +0+70 'a sample mystery' \
  "${q[@]}" "$out/splash.jpg"
ls -l "$out" "$out/fx"
