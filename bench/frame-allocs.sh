#!/usr/bin/env bash
# Allocations per steady frame of the real executable at the malloc level,
# by owner (ours, SDL, the GL driver, X11...), with our call sites.
#   bench/frame-allocs.sh [BUILD_DIR] -- ARGS...     (BUILD_DIR: build/test)
#   bench/frame-allocs.sh build/rel -- --frames 900                       # idle window (needs DISPLAY)
#   bench/frame-allocs.sh build/rel -- --bot --draw --seconds 60 --quiet  # the bot playing, drawn offscreen
# FRAME_ALLOCS_SKIP=N leaves out the first N frames (default 120, the start-up).
exec "$(dirname "$0")/preload/run.sh" frame_allocs build/test "$@"
