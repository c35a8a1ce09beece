#!/usr/bin/env bash
# Builds Clutchbound and starts it in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
tools/ensure-packages.sh "${BUILD_PACKAGES[@]}"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCLUTCHBOUND_TESTS=OFF -DCLUTCHBOUND_BENCH=OFF >/dev/null
cmake --build build/release --target clutchbound -j"$(nproc)"
exec build/release/clutchbound "$@"
