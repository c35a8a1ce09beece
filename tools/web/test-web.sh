#!/usr/bin/env bash
# The browser test, run by test.sh: builds the page, fetches playwright-core
# (npm, pinned in tools/web/package-lock.json) into tools/web/node_modules and
# drives the game in Debian's headless Chromium (browser-test.mjs).
# As root the Debian packages it needs are installed; without root a missing
# one skips the test with the command that installs it.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$WEB_ROOT"
skip() {
  echo "SKIPPED browser test: $*"
  exit 0
}
missing=()
for pkg in "${WEB_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ] && [ "$(id -u)" -ne 0 ]; then
  skip "needs Debian packages ${missing[*]} (sudo apt-get install -y ${missing[*]})"
fi
command -v npm >/dev/null || skip "needs node and npm"
if [ "$(id -u)" -ne 0 ] && [ ! -f "$WEB_SOURCES/libsdl2/.unpacked" ] &&
  ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then
  skip "needs Debian's source packages (deb-src entries for your Debian mirror, then apt-get update)"
fi

tools/web/build-game.sh
web_step "Browser test in headless Chromium"
if [ ! -f tools/web/node_modules/playwright-core/package.json ] ||
  [ tools/web/package-lock.json -nt tools/web/node_modules/.package-lock.json ]; then
  web_note "installing playwright-core from npm into tools/web/node_modules"
  (cd tools/web && npm ci --no-audit --no-fund --loglevel=error)
fi
node tools/web/browser-test.mjs "$WEB_SITE"
