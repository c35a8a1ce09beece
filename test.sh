#!/usr/bin/env bash
# Builds Clutchbound with its tests and benchmarks and runs every test headless:
# a short fuzzing pass over the save-file reader, the test programs, then the
# browser build in headless Chromium (tools/web/test-web.sh).
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
tools/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test -j"$(nproc)"
if [ -x tools/run-fuzz.sh ]; then
  tools/run-fuzz.sh --smoke
fi
# The browser test runs before ctest so that ctest's summary closes the output;
# its failure still fails the run.
web_status=0
tools/web/test-web.sh || web_status=$?
ctest --test-dir build/test --output-on-failure -j"$(nproc)" "$@"
exit "$web_status"
