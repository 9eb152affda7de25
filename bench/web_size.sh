#!/usr/bin/env bash
# Prints the browser build's sizes (raw and gzip-compressed) and its time to the first frame in Chromium.
# Goals: wasm <= 2 MB; everything loaded before the first frame <= 2.5 MB compressed; the whole game with its
# music <= 8 MB compressed; first frame <= 1.5 s from navigation. Run after scripts/web.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
SITE=build-web/site
[ -f "$SITE/index.html" ] || { echo "run scripts/web.sh first" >&2; exit 1; }
gz() { gzip -9c "$1" | wc -c; }
mb() { awk -v b="$1" 'BEGIN { printf "%.2f MB", b / 1000000 }'; }
first=0
for f in index.html tintwise.js tintwise.wasm tintwise.data tintwise.data.js icon.png; do first=$((first + $(gz "$SITE/$f"))); done
later=0
for f in levels.data levels.data.js "$SITE"/music/*.mp3; do
  [ -f "$f" ] || f="$SITE/$f"
  later=$((later + $(gz "$f")))
done
echo "wasm:                          $(mb "$(stat -c%s "$SITE/tintwise.wasm")") raw, $(mb "$(gz "$SITE/tintwise.wasm")") compressed"
echo "before the first frame:        $(mb "$first") compressed"
echo "the whole game with its music: $(mb $((first + later))) compressed"
env -u NODE_OPTIONS -u NODE_PATH node bench/web_first_frame.mjs "$SITE" 5
