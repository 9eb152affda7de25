#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test twice: in the normal build and under ASan + UBSan
# (the kill test and the soak among them); then builds the browser version and tests it in Chromium,
# Firefox and WebKit, and runs every fuzz target for a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh normal
bash scripts/build.sh asan
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
echo "== tests: normal build"
ctest --test-dir build --output-on-failure -j "$(nproc)" || status=1
echo "== tests: ASan + UBSan build"
ctest --test-dir build-asan --output-on-failure -j "$(nproc)" || status=1
echo "== tests: browser build in Chromium, Firefox and WebKit"
{ bash scripts/web.sh && bash scripts/web_test.sh; } || status=1
echo "== fuzz targets, ${TW_FUZZ_SECONDS:-3} s each"
FUZZ_JOBS=$(nproc) bash scripts/fuzz.sh "${TW_FUZZ_SECONDS:-3}" || status=1
exit $status
