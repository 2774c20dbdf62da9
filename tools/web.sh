#!/usr/bin/env bash
# The browser build.
#   tools/web.sh          builds the libraries once (cached), then the game into build-web/
#   tools/web.sh serve    builds, then serves build-web/ on 127.0.0.1 (HOLDFAST_WEB_PORT, 8080)
#   tools/web.sh test     builds, then plays it in headless Chromium (tests/web)
set -euo pipefail
cd "$(dirname "$0")/.."
what="${1:-build}"
# Emscripten's JavaScript tools need Debian's node modules (acorn), which a Node from elsewhere
# does not look for.
export NODE_PATH="/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}"

HOLDFAST_WEB_PREFIX="$(tools/web-deps.sh | tail -1)"
export HOLDFAST_WEB_PREFIX
cmake --preset web >/dev/null
cmake --build --preset web -j"${HOLDFAST_JOBS:-4}" --target holdfast
cp web/index.html build-web/index.html

case "$what" in
  build) ;;
  serve)
    port="${HOLDFAST_WEB_PORT:-8080}"
    echo "web: http://127.0.0.1:$port/"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web
    ;;
  test)
    # playwright-core only: it drives Debian's chromium, and downloads no browser of its own.
    if [ ! -d tests/web/node_modules/playwright-core ]; then
      (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --prefer-offline --no-audit --no-fund)
    fi
    exec node tests/web/play.mjs build-web
    ;;
  *)
    echo "usage: tools/web.sh [build|serve|test]" >&2
    exit 2
    ;;
esac
