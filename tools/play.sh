#!/usr/bin/env bash
# Builds the engine and starts the bundled sample game.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target kite
exec build/game/kite "$@"
