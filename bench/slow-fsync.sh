#!/usr/bin/env bash
# The worst frame of a real run when every fsync takes CLUTCHBOUND_FSYNC_MS
# (default 20 ms): the saves of kills must not stall a frame.
#   bench/slow-fsync.sh [BUILD_DIR] -- ARGS...      (BUILD_DIR: build/rel)
#   bench/slow-fsync.sh build/rel -- --bot --seconds 600 --quiet
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/rel
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
  build=$1
  shift
fi
[ "${1:-}" = "--" ] && shift
cmake --build "$build" --target clutchbound slow_fsync -j4 >/dev/null
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
LD_PRELOAD="$PWD/$build/bench/libslow_fsync.so" "$build/clutchbound" --data-dir "$data" "$@"
