#!/usr/bin/env bash
# Builds the libFuzzer target of the save-file reader (build/fuzz, clang-14)
# and runs it over a working copy of the seed corpus fuzz/corpus/save.
#   tools/run-fuzz.sh --smoke         about 25 s, one process (test.sh runs this)
#   tools/run-fuzz.sh [LIBFUZZER...]  a long campaign: FUZZ_JOBS processes (default: one
#                                     per core) until stopped, or until each has done
#                                     e.g. -runs=1250000 or -max_total_time=3600
# New inputs collect in build/fuzz/corpus-save; a crash is saved as
# build/fuzz/crash-* and the script exits non-zero. A campaign logs each
# process to build/fuzz/fuzz-N.log.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang++-14 >/dev/null; then
  echo "run-fuzz: clang++-14 not found (install clang-14 libclang-rt-14-dev); not fuzzing" >&2
  exit 0
fi

build=build/fuzz
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCLUTCHBOUND_FUZZ=ON -DCLUTCHBOUND_TESTS=OFF -DCLUTCHBOUND_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_save -j"$(nproc)" >/dev/null

corpus="$build/corpus-save"
mkdir -p "$corpus"
options=(-dict=fuzz/save.dict -max_len=4096 -rss_limit_mb=512 -timeout=5 -artifact_prefix="$build/")

if [ "${1:-}" = "--smoke" ]; then
  shift
  "$build/fuzz/fuzz_save" "${options[@]}" -max_total_time=25 -print_final_stats=1 "$@" "$corpus" fuzz/corpus/save
else
  jobs=${FUZZ_JOBS:-$(nproc)}
  seeds=$PWD/fuzz/corpus/save
  options+=(-dict="$PWD/fuzz/save.dict" -artifact_prefix="$PWD/$build/")
  cd "$build" # libFuzzer writes the job logs here
  fuzz/fuzz_save "${options[@]}" -jobs="$jobs" -workers="$jobs" -print_final_stats=1 "$@" corpus-save "$seeds"
fi
