#!/usr/bin/env bash
# Builds the glyph strip generator and regenerates the sample game's fonts
# into game/data/fonts. Needs libsdl2-ttf-dev, libjpeg-dev and
# fonts-dejavu-core (not needed by the game's build or tests).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
font=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
out="$repo/game/data/fonts"
build="$(mktemp -d)"
trap 'rm -rf "$build"' EXIT
g++ -std=c++20 -O2 -Wall -Wextra -o "$build/fontgen" "$here/fontgen.cpp" \
  $(pkg-config --cflags --libs sdl2 SDL2_ttf) -ljpeg
mkdir -p "$out"
"$build/fontgen" "$font" 16 "$out" small
"$build/fontgen" "$font" 22 "$out" medium
"$build/fontgen" "$font" 30 "$out" big
