#!/usr/bin/env bash
# Builds the engine and runs every test headless.
#   tools/run-tests.sh             the plain build (build/)
#   tools/run-tests.sh --sanitize  a clang build with AddressSanitizer and
#                                  UndefinedBehaviorSanitizer (build-san/),
#                                  which also builds the fuzz targets
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${KITE_JOBS:-$(nproc)}"
if [ "${1:-}" = "--sanitize" ]; then
  build=build-san
  CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKITE_SANITIZE=ON -DKITE_FUZZ=ON -DKITE_BENCH=OFF >/dev/null
  # Any report fails the test that caused it.
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
else
  build=build
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j"$jobs"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
XDG_DATA_HOME="$(mktemp -d)"
export XDG_DATA_HOME
trap 'rm -rf "$XDG_DATA_HOME"' EXIT
ctest --test-dir "$build" --output-on-failure -j"$jobs"
