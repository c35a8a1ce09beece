#!/usr/bin/env bash
# Compiles the game for the browser with emcc and lays out the page in
# build/web/site: index.html, clutchbound.js, clutchbound.wasm and the packed
# assets (clutchbound.data). Builds the platform libraries first when needed.
set -euo pipefail
source "$(dirname "$0")/env.sh"
"$WEB_ROOT/tools/web/build-deps.sh"

start=$SECONDS
web_step "The game for the browser"
web_note "configuring ${WEB_GAME#$WEB_ROOT/}"
if ! emcmake cmake -S "$WEB_ROOT" -B "$WEB_GAME" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release \
  -DCLUTCHBOUND_TESTS=OFF -DCLUTCHBOUND_BENCH=OFF -DCLUTCHBOUND_FUZZ=OFF \
  -DCLUTCHBOUND_WEB_PREFIX="$WEB_PREFIX" \
  -DCMAKE_FIND_ROOT_PATH="$WEB_PREFIX" >"$WEB_BUILD/game-configure.log" 2>&1; then
  tail -30 "$WEB_BUILD/game-configure.log" >&2
  echo "configure failed; full log in $WEB_BUILD/game-configure.log" >&2
  exit 1
fi
web_note "compiling and linking with $WEB_JOBS jobs"
if ! cmake --build "$WEB_GAME" --target clutchbound -j"$WEB_JOBS" >"$WEB_BUILD/game-build.log" 2>&1; then
  grep -E "error|Error" -A3 "$WEB_BUILD/game-build.log" | head -40 >&2
  echo "build failed; full log in $WEB_BUILD/game-build.log" >&2
  exit 1
fi

mkdir -p "$WEB_SITE"
cp "$WEB_ROOT/web/index.html" "$WEB_SITE/index.html"
for f in clutchbound.js clutchbound.wasm clutchbound.data; do
  cp "$WEB_GAME/$f" "$WEB_SITE/$f"
done
web_note "page ready in ${WEB_SITE#$WEB_ROOT/} ($((SECONDS - start)) s):" \
  "wasm $(($(stat -c %s "$WEB_SITE/clutchbound.wasm") / 1024)) KiB," \
  "data $(($(stat -c %s "$WEB_SITE/clutchbound.data") / 1024)) KiB," \
  "js $(($(stat -c %s "$WEB_SITE/clutchbound.js") / 1024)) KiB"
