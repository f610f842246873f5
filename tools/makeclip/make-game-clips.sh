#!/usr/bin/env bash
# Remakes the sample game's cut-scenes with the clip maker.
# Usage: tools/makeclip/make-game-clips.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
"$build/tools/makeclip/makeclip" --size 640x360 --fps 15 --frames 120 --quality 40 --keyint 60 \
  --pattern lantern game/video/preintro.ogv
