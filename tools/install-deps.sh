#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running need
# (libgif-dev only for the decode benchmark's baseline: the game does not use it).
# xvfb, xdotool and x11-apps (its window dump) drive the end-to-end runs of the
# program under a virtual display.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  cmake make g++ clang libclang-rt-14-dev pkg-config ca-certificates \
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev liblua5.3-dev \
  libjpeg-dev libtinyxml-dev libpugixml-dev libtheora-dev libogg-dev libvorbis-dev libyuv-dev \
  libgtest-dev libgmock-dev libbenchmark-dev libgif-dev \
  fonts-dejavu-core xvfb xdotool x11-apps >/dev/null
