#!/usr/bin/env bash
# Builds the browser version into build-web/site: our page, the program (.js + .wasm), the resource
# package and the music re-encoded for the web. Serve that folder and open it, e.g.
#   python3 -m http.server -b 127.0.0.1 -d build-web/site 8080   ->   http://127.0.0.1:8080/
# The third-party libraries are built once per version into a cache outside the clone (web_deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The resource tree and the music's wave files come from the desktop build's bake.
bash scripts/build.sh normal 2>&1 | grep -v "Remember to build" || true
PREFIX=$(bash scripts/web_deps.sh | tail -1)

export NODE_PATH=/usr/share/nodejs NODE_OPTIONS=--no-experimental-fetch
export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig" PKG_CONFIG_PATH=""
if [ ! -f build-web/CMakeCache.txt ]; then
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=MinSizeRel -DTW_TESTS=OFF -DTW_BENCH=OFF -DTW_BAKE=OFF \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" 2>&1 | grep -v "Remember to build" || true
fi
cmake --build build-web -j "$(nproc)" --target tintwise

SITE=build-web/site
rm -rf "$SITE.new"
mkdir -p "$SITE.new/music"
cp web/index.html build-web/tintwise.js build-web/tintwise.wasm "$SITE.new/"
rsvg-convert -w 64 -h 64 art/app/tintwise.svg -o "$SITE.new/icon.png"
# Everything but the paint pictures and the music's audio is loaded before the first frame; the pictures
# follow as a second package and the music track by track (web/pre.js), so a child sees the start
# screen without waiting for them. The Ogg files stay out: the browser build always prefers MP3.
python3 /usr/share/emscripten/tools/file_packager.py "$SITE.new/tintwise.data" --preload build/res@/res \
  --exclude '*.ogg' '*.mp3' '*.wav' '*/assets/levels/*.png' --js-output="$SITE.new/tintwise.data.js" 2>&1 | grep -v "Remember to build" || true
rm -rf build-web/levels-packed
/usr/bin/python3 pipeline/web/pack_levels.py build/res/assets/levels build-web/levels-packed/assets/levels
python3 /usr/share/emscripten/tools/file_packager.py "$SITE.new/levels.data" \
  --preload build-web/levels-packed@/res --js-output="$SITE.new/levels.data.js" 2>&1 | grep -v "Remember to build" || true
for mp3 in build/res/music/*.mp3; do
  stem=$(basename "$mp3" .mp3)
  wav=build/music-wav/$stem.wav
  # 48 kbit/s is plenty for quiet background music and keeps the whole page small.
  if [ -f "$wav" ]; then
    lame --quiet --noreplaygain --cbr -b 48 --resample 32 "$wav" "$SITE.new/music/$stem.mp3"
  else
    cp "$mp3" "$SITE.new/music/"
  fi
done
rm -rf "$SITE"
mv "$SITE.new" "$SITE"
echo "web: built $SITE ($(du -sh "$SITE" | cut -f1)); serve it with: python3 -m http.server -b 127.0.0.1 -d $SITE 8080"
