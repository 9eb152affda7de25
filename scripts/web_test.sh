#!/usr/bin/env bash
# Tests the browser build on the three engines families' devices run: Debian's Chromium (headless, by
# playwright-core), Firefox ESR (by puppeteer-core over WebDriver BiDi) and WebKitGTK's MiniBrowser (by
# WebKitWebDriver), the last two in an Xvfb display. One page server and one build serve all three.
# Expects build-web/site from scripts/web.sh; captures of every step go to build-web/browser-test/<engine>.
# Engines may be named to run only those: bash scripts/web_test.sh webkit
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
need=()
for p in chromium firefox-esr webkit2gtk-driver xvfb xauth; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "web test: installing ${need[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
# Only the drivers: the browsers are Debian's, so no browser download is ever attempted.
if [ ! -f .tools/npm/node_modules/playwright-core/package.json ] || [ ! -f .tools/npm/node_modules/puppeteer-core/package.json ]; then
  echo "web test: installing playwright-core and puppeteer-core"
  mkdir -p .tools/npm
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1 npm install --prefix .tools/npm --no-audit --no-fund --silent \
    playwright-core@1.66.1 puppeteer-core@24.43.1
fi
[ -f build-web/site/index.html ] || { echo "web test: build-web/site is missing; run scripts/web.sh first" >&2; exit 1; }
# The emscripten settings of web.sh (no fetch in Node) would break the browser drivers.
env -u NODE_OPTIONS -u NODE_PATH xvfb-run -a -s "-screen 0 1920x1400x24" \
  node tests/web/browser_test.mjs build-web/site build-web/browser-test "$@"
