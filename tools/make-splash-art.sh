#!/usr/bin/env bash
# Draws the sample game's second splash image (game/data/images/splash1.jpg),
# the studio card, with ImageMagick. Only needed to regenerate the committed file.
set -euo pipefail
cd "$(dirname "$0")/.."
out=game/data/images
mkdir -p "$out"
font=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf

# A kite over a warm amber field, at the logical size.
convert -size 1366x768 gradient:'#3a1c05'-'#c77a18' \
  -fill '#f3d9a4' -stroke '#5a2e08' -strokewidth 4 \
  -draw "polygon 683,150 771,300 683,470 595,300" \
  -stroke '#5a2e08' -strokewidth 3 -draw "line 683,150 683,470" -draw "line 595,300 771,300" \
  -fill none -stroke '#f3d9a4' -strokewidth 3 -draw "bezier 683,470 641,540 731,580 671,650" \
  -stroke none -fill '#fff3d6' -font "$font" -pointsize 54 -gravity north -annotate +0+600 'Amber Kite Studio' \
  -quality 90 "$out/splash1.jpg"
