#!/usr/bin/env bash
# Prints the browser build's sizes (raw, and as the brotli and gzip copies a server sends) and its times
# to the first frame in Chromium, cold, warm and offline, with the drawn frames/s of a screen at rest.
# Goals: wasm <= 2 MB; everything loaded before the first frame <= 2.0 MB as brotli; the whole game with
# its music <= 8 MB compressed; first frame <= 1.5 s from navigation. Run after scripts/web.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
SITE=build-web/site
[ -f "$SITE/index.html" ] || { echo "run scripts/web.sh first" >&2; exit 1; }
# The size a server sends for a file: its compressed copy when there is one, else the file.
sent() { if [ -f "$1.$2" ]; then stat -c%s "$1.$2"; else stat -c%s "$1"; fi; }
mb() { awk -v b="$1" 'BEGIN { printf "%.2f MB", b / 1000000 }'; }
for enc in br gz; do
  first=0
  for f in index.html tintwise.js tintwise.wasm tintwise.data tintwise.data.js icon.png manifest.webmanifest; do
    first=$((first + $(sent "$SITE/$f" $enc)))
  done
  later=0
  for f in "$SITE"/fonts/*.bin "$SITE"/levels.data "$SITE"/levels.data.js "$SITE"/sw.js "$SITE"/icon-*.png "$SITE"/music/*.mp3; do
    later=$((later + $(sent "$f" $enc)))
  done
  echo "before the first frame ($enc):   $(mb "$first"); the whole game with its music: $(mb $((first + later)))"
done
echo "wasm:                          $(mb "$(stat -c%s "$SITE/tintwise.wasm")") raw ($(stat -c%s "$SITE/tintwise.wasm") bytes), $(mb "$(stat -c%s "$SITE/tintwise.wasm.br")") brotli"
env -u NODE_OPTIONS -u NODE_PATH node bench/web_first_frame.mjs "$SITE" 5
