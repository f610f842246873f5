#!/usr/bin/env bash
# Builds the engine and starts the bundled sample game (KITE_JOBS limits
# the build's parallel jobs; every core by default).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${KITE_JOBS:-$(nproc)}" --target kite
exec build/game/kite "$@"
