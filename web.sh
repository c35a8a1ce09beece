#!/usr/bin/env bash
# Builds Clutchbound for the browser and serves it on 127.0.0.1.
#   ./web.sh             build, then serve on port 8080 (or the next free one)
#   ./web.sh --port N    serve on port N
#   ./web.sh --no-serve  build only (the page lands in build/web/site)
# The first build installs the Debian packages it needs (emscripten, dpkg-dev,
# chromium for the tests), gets Debian's sources of the platform libraries and
# builds them under build/web; later builds reuse them.
set -euo pipefail
cd "$(dirname "$0")"
port=8080
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port="$2"; shift 2 ;;
    --no-serve) serve=0; shift ;;
    -h|--help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
start=$SECONDS
tools/web/build-game.sh
echo "Built in $((SECONDS - start)) s."
[ "$serve" = 1 ] || exit 0
# The requested port, or the next free one.
for candidate in $(seq "$port" $((port + 20))); do
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
    port=$candidate
    break
  fi
done
exec node tools/web/serve.mjs build/web/site "$port"
