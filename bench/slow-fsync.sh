#!/usr/bin/env bash
# The worst frame of a real run when every fsync takes CLUTCHBOUND_FSYNC_MS
# (default 20 ms): the saves of kills must not stall a frame.
#   bench/slow-fsync.sh [BUILD_DIR] -- ARGS...      (BUILD_DIR: build/rel)
#   bench/slow-fsync.sh build/rel -- --bot --seconds 600 --quiet
exec "$(dirname "$0")/preload/run.sh" slow_fsync build/rel "$@"
