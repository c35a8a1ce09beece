#!/usr/bin/env bash
# Builds the executable and one preloaded library of bench/preload and runs
# the game with it on a throwaway data folder. The scripts in bench/ call it:
#   bench/preload/run.sh LIBRARY DEFAULT_BUILD_DIR [BUILD_DIR] -- ARGS...
set -euo pipefail
library=$1
build=$2
shift 2
cd "$(dirname "$0")/../.."
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
  build=$1
  shift
fi
[ "${1:-}" = "--" ] && shift
cmake --build "$build" --target clutchbound "$library" -j4 >/dev/null
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
LD_PRELOAD="$PWD/$build/bench/lib$library.so" "$build/clutchbound" --data-dir "$data" "$@"
