#!/bin/sh
# contact_sheet.sh: the pages to look at after a change to the art, all drawn by the game's own code, so
# they cannot drift from it: every baked picture on grey and on paper and tinted as the game tints it
# (tintwise-gallery, with its toolkit pages), and the start screen with each of its overlays in six scripts
# at 4 : 3 and 16 : 9, as the game draws them (the StartSceneLook captures of the screen tests).
#   pipeline/art/contact_sheet.sh [BUILD_DIR] [OUT_DIR]   (defaults: build, /tmp/tw_contact)
# Needs a normal build (bash scripts/build.sh) and nothing else.
set -eu

build="${1:-build}"
out="${2:-/tmp/tw_contact}"
for program in "$build/tintwise-gallery" "$build/tests/screens_tests"; do
  [ -x "$program" ] || { echo "no $program (build first: bash scripts/build.sh)" >&2; exit 1; }
done
mkdir -p "$out/gallery" "$out/screens"

"$build/tintwise-gallery" --res "$build/res" --out "$out/gallery"
# The screen tests read the baked tree their build points at; the captures need no window or sound.
TW_CAPTURE_DIR="$out/screens" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$build/tests/screens_tests" --gtest_filter='StartSceneLook.CapturesOfEveryOverlay' >/dev/null

echo "pictures and toolkit pages in $out/gallery, screens in $out/screens"
