# Shared settings for the browser build, sourced by the scripts beside this file.
# Everything lands under build/web so a clean clone rebuilds it from scratch.
WEB_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
WEB_BUILD="${WEB_BUILD:-$WEB_ROOT/build/web}"
WEB_SOURCES="$WEB_BUILD/sources"
WEB_DEPS="$WEB_BUILD/deps"
WEB_PREFIX="$WEB_BUILD/prefix"
WEB_GAME="$WEB_BUILD/game"
WEB_SITE="$WEB_BUILD/site"
WEB_JOBS="${WEB_JOBS:-$(nproc)}"
# Debian's packages that the browser build and its test need.
WEB_PACKAGES=(emscripten dpkg-dev xz-utils cmake ninja-build pkg-config nlohmann-json3-dev chromium)
# emcc runs its JavaScript helpers on the system node; Debian keeps their modules here.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

web_step() { printf '\n== %s\n' "$*"; }
web_note() { printf '   %s\n' "$*"; }
emcc_version() { emcc --version | sed -nE '1s/.* ([0-9]+\.[0-9]+\.[0-9]+).*/\1/p'; }
