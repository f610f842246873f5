#!/usr/bin/env bash
# Generates the music, ambient loops and effects of the sample game's hearth
# and alchemy screens and of its opening cut-scene into game/sounds/, from
# ffmpeg's signal sources (Debian package ffmpeg, with libvorbis). Only for
# regenerating the committed files, never for building or testing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/game/sounds"
mkdir -p "$out/music" "$out/ambient" "$out/video"

# ogg FILE SECONDS EXPRESSION [FILTERS]: a mono 22050 Hz Ogg Vorbis file of
# the expression (t in seconds), faded in and out.
ogg() {
  local file=$1 seconds=$2 expr=$3 filters=${4:-anull}
  ffmpeg -v error -y -f lavfi -i "aevalsrc=exprs='$expr':s=22050:d=$seconds" \
    -af "$filters,afade=t=in:d=0.3,afade=t=out:st=$(awk "BEGIN { printf \"%.2f\", $seconds - 0.6 }"):d=0.6" \
    -ac 1 -c:a libvorbis -q:a 0 "$out/$file"
}

# A slow pad of three notes whose loudness swells, per screen.
pad() { # file seconds f1 f2 f3 rate
  ogg "$1" "$2" "0.12*sin(2*PI*$3*t)*(0.6+0.4*sin(2*PI*$6*t))+0.09*sin(2*PI*$4*t)*(0.6+0.4*sin(2*PI*$6*t+2))+0.07*sin(2*PI*$5*t)*(0.6+0.4*sin(2*PI*$6*t+4))"
}
pad music/hall.ogg 12 220 277.18 329.63 0.125
pad music/hearth.ogg 12 196 246.94 293.66 0.1
pad music/alchemy.ogg 12 174.61 220 261.63 0.2
pad music/night.ogg 12 146.83 185 220 0.08

# Ambient loops.
ogg ambient/clock.ogg 4 "0.5*sin(2*PI*1800*t)*lt(mod(t,1),0.015)+0.3*sin(2*PI*1400*t)*lt(mod(t+0.5,1),0.015)"
ogg ambient/bubbles.ogg 4 "0.2*sin(2*PI*(500+300*mod(t*3,1))*t)*lt(mod(t*3,1),0.25)*(0.5+0.5*sin(2*PI*0.7*t))"
ffmpeg -v error -y -f lavfi -i "anoisesrc=c=brown:a=0.6:r=22050:d=4" \
  -af "lowpass=f=600,volume=0.5,afade=t=in:d=0.2,afade=t=out:st=3.8:d=0.2" -ac 1 -c:a libvorbis -q:a 0 "$out/ambient/fire.ogg"

# The potion's shimmer when it is ready ("Vial").
ogg vial.ogg 1.4 "0.3*sin(2*PI*(600+900*t)*t)*(1-t/1.4)+0.15*sin(2*PI*(1200+1800*t)*t)*(1-t/1.4)"
# The sound of the opening cut-scene: morning wind and a low tone.
ffmpeg -v error -y -f lavfi -i "anoisesrc=c=pink:a=0.3:r=22050:d=11" \
  -af "lowpass=f=900,volume=0.4,afade=t=in:d=1.5,afade=t=out:st=9.5:d=1.5" -ac 1 -c:a libvorbis -q:a 0 "$out/video/intro.ogg"
