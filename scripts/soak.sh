#!/usr/bin/env bash
# The long random-input soak: the sanitizer build of the game takes EVENTS random taps, drags, flicks,
# wheel steps, keys, resizes and language changes (default 1 000 000) from SEED (default 1) on a fresh
# user folder, headless, across every screen.
#   bash scripts/soak.sh [EVENTS] [SEED]
# Fails on a crash, a leak or failed check of the sanitizers, a frame of more than a second of work (or
# one stalled for 3 s), or the heap grown by more than the game's default allowance (a few MB) since the
# first screen change, both measured on the same screen, size and language with the caches that refill
# on demand dropped.
# The same seed gives the same run, so a failure can be replayed (add --soak-trace to the command below
# to see where it went).
set -euo pipefail
cd "$(dirname "$0")/.."
events=${1:-1000000}
seed=${2:-1}
bash scripts/build.sh normal >/dev/null
bash scripts/build.sh asan >/dev/null
user=$(mktemp -d "${TMPDIR:-/tmp}/tintwise-soak-XXXXXX")
trap 'rm -rf "$user"' EXIT
SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy TINTWISE_DEV=0 \
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build-asan/tintwise --headless --soak "$seed" --soak-events "$events" --res build/res --user-dir "$user"
