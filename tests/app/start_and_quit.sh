#!/usr/bin/env bash
# Starts the game as a new player would (headless), ends it the way a window
# close does, and checks the settings store is written and read back.
set -u
exe="$1"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
XDG_DATA_HOME="$(mktemp -d)"
export XDG_DATA_HOME
trap 'rm -rf "$XDG_DATA_HOME"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A video driver that does not exist: the failure line and exit code 1.
out=$(SDL_VIDEODRIVER=nosuch "$exe" 2>/dev/null); rc=$?
[ "$rc" -eq 1 ] || fail "exit code $rc for a missing video driver"
case "$out" in "Could not initialize SDL: "*) ;; *) fail "unexpected output: $out" ;; esac

settings="$XDG_DATA_HOME/Amber Kite Studio/Lantern Hollow/settings"
run_once() {
  "$exe" & pid=$!
  sleep 1.5
  kill -0 "$pid" 2>/dev/null || fail "the game ended by itself"
  kill -TERM "$pid"   # delivered to the frame loop as a quit event
  wait "$pid"; rc=$?
  [ "$rc" -eq 0 ] || fail "exit code $rc"
}

run_once
[ -s "$settings" ] || fail "no settings store after the first start"

# A windowed player with the music at one half: every other volume reads as
# 0 and every flag as off, so the store written at exit is the same bytes.
printf '\0\0\0\0\1\0\0\0\5MUSIC\0\0\0\77' > "$settings"
cp "$settings" "$settings.expected"
run_once
cmp -s "$settings" "$settings.expected" || fail "settings not read back"
echo "start and quit: ok"
