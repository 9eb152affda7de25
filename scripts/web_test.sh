#!/usr/bin/env bash
# Tests the browser build in Debian's Chromium (headless), driven by playwright-core from npm. Expects
# build-web/site from scripts/web.sh; captures of every step go to build-web/browser-test.
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if ! dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed"; then
  echo "web test: installing chromium"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends chromium
fi
if [ ! -f .tools/npm/node_modules/playwright-core/package.json ]; then
  echo "web test: installing playwright-core"
  mkdir -p .tools/npm
  # Only the driver: the browser is Debian's, so no browser download is ever attempted.
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --prefix .tools/npm --no-audit --no-fund --silent playwright-core@1.66.1
fi
[ -f build-web/site/index.html ] || { echo "web test: build-web/site is missing; run scripts/web.sh first" >&2; exit 1; }
# The emscripten settings of web.sh (no fetch in Node) would break the browser driver.
env -u NODE_OPTIONS -u NODE_PATH node tests/web/browser_test.mjs build-web/site build-web/browser-test
