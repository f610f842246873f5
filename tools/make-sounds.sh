#!/bin/sh
# Generates the sample game's sounds and music into game/sounds/.
# Needs sox (with Ogg Vorbis support) and espeak-ng; only for regenerating
# the committed files, never for building or testing.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/game/sounds"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out/gui" "$out/music" "$out/ambient" "$out/voiceovers"

# Short effects, mono 22050 Hz.
sox -R -n -r 22050 -c 1 "$out/gui/missed.ogg" synth 0.25 sine 220-110 fade q 0.005 0.25 0.12 gain -6
sox -R -n -r 22050 -c 1 "$out/gui/click.ogg" synth 0.05 square 1200 fade q 0.002 0.05 0.04 gain -14
sox -R -n -r 22050 -c 1 "$tmp/a.wav" synth 0.5 pluck E5 fade q 0.005 0.5 0.3
sox -R -n -r 22050 -c 1 "$tmp/b.wav" synth 0.6 pluck B5 fade q 0.005 0.6 0.4
sox -R "$tmp/a.wav" "$tmp/b.wav" "$out/gui/pickup.ogg" splice -q 0.12 gain -4

# The screen manager's sounds: a close-up opening, the hint, a meter
# filled, a button, and the hall's lamp clicked (found by the item's name).
mkdir -p "$out/hall"
sox -R -n -r 22050 -c 1 "$out/gui/zoomin.ogg" synth 0.3 sine 300-900 fade q 0.01 0.3 0.15 gain -8
sox -R -n -r 22050 -c 1 "$out/gui/hint.ogg" synth 0.5 pluck C6 fade q 0.005 0.5 0.3 gain -6
sox -R -n -r 22050 -c 1 "$out/gui/hint_ready.ogg" synth 0.4 sine 660:880 fade q 0.01 0.4 0.2 gain -10
sox -R -n -r 22050 -c 1 "$out/btn.ogg" synth 0.04 square 900 fade q 0.002 0.04 0.03 gain -14
sox -R -n -r 22050 -c 1 "$out/hall/click_lamp.ogg" synth 0.08 square 2400 fade q 0.002 0.08 0.06 gain -16

# Ambient loop: soft filtered noise, faded at both ends so it loops quietly.
sox -R -n -r 22050 -c 1 "$out/ambient/menu_ambient.ogg" synth 6 brownnoise \
    lowpass 500 tremolo 0.2 40 fade q 0.5 6 0.5 gain -16

# A voice line.
espeak-ng -v en -s 140 -w "$tmp/voice.wav" "Welcome, traveller. The house is waiting."
sox -R "$tmp/voice.wav" -r 22050 -c 1 "$out/voiceovers/welcome.ogg"

# Menu music: a plucked melody over a soft pad, about 19 seconds.
i=0
for note in A3 C4 E4 A4 G4 E4 D4 E4 F3 A3 C4 F4 E4 C4 B3 C4 \
            G3 B3 D4 G4 F4 D4 C4 D4 E3 G#3 B3 E4 D4 B3 G#3 B3; do
    sox -R -n -r 22050 -c 1 "$tmp/n$(printf %02d $i).wav" synth 0.6 pluck "$note" fade q 0.005 0.6 0.2
    i=$((i + 1))
done
sox -R "$tmp"/n*.wav "$tmp/melody.wav"
for chord in "A2 C3 E3" "F2 A2 C3" "G2 B2 D3" "E2 G#2 B2"; do
    set -- $chord
    sox -R -n -r 22050 -c 1 "$tmp/pad-$1.wav" synth 4.8 sine "$1" sine "$2" sine "$3" \
        remix 1,2,3 fade q 0.4 4.8 0.6 gain -18
done
sox -R "$tmp/pad-A2.wav" "$tmp/pad-F2.wav" "$tmp/pad-G2.wav" "$tmp/pad-E2.wav" "$tmp/pad.wav"
sox -R -m "$tmp/melody.wav" "$tmp/pad.wav" "$tmp/mix.wav" reverb 40 gain -n -3
sox -R "$tmp/mix.wav" -C 0 "$out/music/menu.ogg" fade q 0 -0 1
