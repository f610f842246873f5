#!/usr/bin/env bash
# Widens a 1024-pixel title background to the 1366-pixel game width by
# mirroring 171 pixels of each edge outward (ImageMagick). The sky above
# the hills on the right is taken from the left edge, so the moon near the
# right edge is not mirrored.
set -euo pipefail
src="${1:-game/data/mainmenu/mainmenu_bg.jpg}"
out="${2:-$src}"
sky=300
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
convert "$src" -crop 171x768+0+0 +repage -flop "$tmp/left.png"
convert "$src" -crop 171x${sky}+0+0 +repage "$tmp/sky.png"
convert "$src" -crop 171x768+853+0 +repage -flop "$tmp/sky.png" -geometry +0+0 -composite "$tmp/right.png"
convert "$tmp/left.png" "$src" "$tmp/right.png" +append -quality 85 "$tmp/out.jpg"
mv "$tmp/out.jpg" "$out"
