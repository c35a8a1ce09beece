#!/usr/bin/env bash
# Allocations per steady frame of the real executable at the malloc level,
# by owner (ours, SDL, the GL driver, X11...), with our call sites.
#   bench/frame-allocs.sh [BUILD_DIR] -- ARGS...     (BUILD_DIR: build/test)
#   bench/frame-allocs.sh build/rel -- --frames 900                       # idle window (needs DISPLAY)
#   bench/frame-allocs.sh build/rel -- --bot --draw --seconds 60 --quiet  # the bot playing, drawn offscreen
# FRAME_ALLOCS_SKIP=N leaves out the first N frames (default 120, the start-up).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/test
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
  build=$1
  shift
fi
[ "${1:-}" = "--" ] && shift
cmake --build "$build" --target clutchbound frame_allocs -j4 >/dev/null
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
LD_PRELOAD="$PWD/$build/bench/libframe_allocs.so" "$build/clutchbound" --data-dir "$data" "$@"
