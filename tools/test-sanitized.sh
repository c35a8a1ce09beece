#!/usr/bin/env bash
# Builds a Debug build under AddressSanitizer and UndefinedBehaviorSanitizer
# with coroutine frames on the plain heap (CLUTCHBOUND_HEAP_FRAMES, so ASan sees
# a frame used after it was freed) into build/asan, and runs every test there.
#   tools/test-sanitized.sh            the tests (a few minutes, most of it building)
#   tools/test-sanitized.sh --soak [S] the bot with random extra touches (--bot-chaos)
#                                      for S seconds of game time (1800) on seeds 1-3 at once
# Any sanitizer report fails the run (UBSan does not recover; LeakSanitizer is on).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
tools/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
build=build/asan
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCLUTCHBOUND_SANITIZE=ON -DCLUTCHBOUND_HEAP_FRAMES=ON \
  -DCLUTCHBOUND_BENCH=OFF >/dev/null
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
cmake --build "$build" -j"$jobs"

if [ "${1:-}" = "--soak" ]; then
  seconds="${2:-1800}"
  start=$(date +%s)
  pids=()
  for seed in 1 2 3; do
    "$build/clutchbound" --headless --bot --bot-chaos --seconds "$seconds" --seed "$seed" --quiet \
      >"$build/soak-$seed.log" 2>&1 &
    pids+=($!)
  done
  failed=0
  for i in 0 1 2; do
    if ! wait "${pids[$i]}"; then
      echo "soak seed $((i + 1)) failed; see $build/soak-$((i + 1)).log" >&2
      failed=1
    fi
  done
  cat "$build"/soak-[123].log
  echo "soak: 3 x $seconds s of game time in $(( $(date +%s) - start )) s"
  exit "$failed"
fi
ctest --test-dir "$build" --output-on-failure -j"$jobs" "$@"
