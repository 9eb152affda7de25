#!/usr/bin/env bash
# The long random-input soak: the sanitizer build of the game plays FRAMES frames (one event at most per
# frame; default 1 000 000) of random taps, drags, flicks, wheel steps, keys, resizes and language
# changes from SEED (default 1) on a fresh user folder, headless.
#   bash scripts/soak.sh [FRAMES] [SEED]
# Fails on a crash, a leak, a frame slower than a second, or resident memory grown by more than a few MB
# since the first screen change (256 MB here, the size of ASan's quarantine of freed memory; its leak check finds leaks). The same seed gives the same run, so a failure can be replayed.
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-1000000}
seed=${2:-1}
bash scripts/build.sh normal >/dev/null
bash scripts/build.sh asan >/dev/null
user=$(mktemp -d "${TMPDIR:-/tmp}/tintwise-soak-XXXXXX")
trap 'rm -rf "$user"' EXIT
# A small quarantine keeps ASan's own holding of freed memory from reading as growth.
SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy TINTWISE_DEV=0 \
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=16 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build-asan/tintwise --headless --soak "$seed" --frames "$frames" --soak-memory-mb 256 --res build/res --user-dir "$user"
