#!/usr/bin/env bash
# Remakes the sample game's cut-scenes with the clip maker.
# Usage: tools/makeclip/make-game-clips.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
make="$build/tools/makeclip/makeclip"
# The title's opening video.
"$make" --size 640x360 --fps 15 --frames 120 --quality 40 --keyint 60 \
  --pattern lantern game/video/preintro.ogv
# The game's opening cut-scene (full screen, subtitled, skippable).
"$make" --size 640x360 --fps 15 --frames 165 --quality 36 --keyint 60 \
  --pattern dawn game/video/intro.ogv
# A letter shown over the hearth (an overlay).
"$make" --size 320x240 --fps 15 --frames 45 --quality 36 --keyint 45 \
  --pattern letter game/video/letter.ogv
# The hearth's fire: the alpha layout (flames above, alpha below), looping.
"$make" --size 240x360 --fps 12 --frames 24 --quality 40 --keyint 24 \
  --pattern fire game/video/fireplace_.ogv
