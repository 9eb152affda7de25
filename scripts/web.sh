#!/usr/bin/env bash
# Builds the browser version into build-web/site: our page, the program (.js + .wasm), the resource
# package, the music re-encoded for the web, the app manifest with its icons and the service worker
# that keeps the build for offline play, and a brotli (.br) and gzip (.gz) copy beside every file that
# compresses. Serve that folder and open it, e.g.
#   python3 -m http.server -b 127.0.0.1 -d build-web/site 8080   ->   http://127.0.0.1:8080/
# (README "In a web browser" says how a server hands out the compressed copies.)
# The third-party libraries are built once per version into a cache outside the clone (web_deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if ! command -v brotli >/dev/null; then
  echo "web: installing brotli" >&2
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends brotli >&2
fi
# The resource tree and the music's wave files come from the desktop build's bake.
bash scripts/build.sh normal 2>&1 | grep -v "Remember to build" || true
PREFIX=$(bash scripts/web_deps.sh | tail -1)

export NODE_PATH=/usr/share/nodejs NODE_OPTIONS=--no-experimental-fetch
export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig" PKG_CONFIG_PATH=""
# A build folder set up against another set of the browser libraries (an older web_deps.sh recipe) is set
# up again: its cache holds the old prefix's library paths.
if [ -f build-web/CMakeCache.txt ] && ! grep -qxF "CMAKE_PREFIX_PATH:UNINITIALIZED=$PREFIX" build-web/CMakeCache.txt; then
  echo "web: the browser libraries changed ($PREFIX); configuring build-web again" >&2
  rm -f build-web/CMakeCache.txt
fi
if [ ! -f build-web/CMakeCache.txt ]; then
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=MinSizeRel -DTW_TESTS=OFF -DTW_BENCH=OFF -DTW_BAKE=OFF \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" 2>&1 | grep -v "Remember to build" || true
fi
cmake --build build-web -j "${TW_JOBS:-$(nproc)}" --target tintwise

SITE=build-web/site
rm -rf "$SITE.new"
mkdir -p "$SITE.new/music"
cp build-web/tintwise.js build-web/tintwise.wasm web/manifest.webmanifest "$SITE.new/"
# The page's icon, and the installed app's: plain at 192 and 512 px, and a maskable one whose picture
# keeps to the middle 70 % on the sky colour, so a launcher's circle or squircle never cuts into it.
ICON=art/app/tintwise.svg
rsvg-convert -w 64 -h 64 "$ICON" -o "$SITE.new/icon.png"
rsvg-convert -w 192 -h 192 "$ICON" -o "$SITE.new/icon-192.png"
rsvg-convert -w 512 -h 512 "$ICON" -o "$SITE.new/icon-512.png"
rsvg-convert -w 358 -h 358 --page-width 512 --page-height 512 --left 77 --top 77 -b '#7FC8F0' "$ICON" \
  -o "$SITE.new/icon-maskable-512.png"
# Everything but the paint pictures, the CJK fonts and the music's audio is loaded before the first
# frame; the fonts follow as one file of their own, then the pictures as a second package, and the music
# track by track (web/pre.js), so a child sees the start screen without waiting for them (a start in
# Japanese, Chinese or Korean waits for the fonts). The Ogg files stay out: the browser build always
# prefers MP3.
LATER_FONTS="NotoSansCJK-Regular.ttf NotoSansKR-Regular.ttf"
# One file, the fonts one after another, named with their sizes in the page: compressed together they
# take 145 KB of brotli instead of 270 KB, since the two faces draw many of the same characters.
mkdir -p "$SITE.new/fonts"
: > "$SITE.new/fonts/later-fonts.bin"
later_excludes=()
LATER_PARTS=""
for font in $LATER_FONTS; do
  cat "build/res/assets/fonts/$font" >> "$SITE.new/fonts/later-fonts.bin"
  LATER_PARTS="$LATER_PARTS $font:$(stat -c%s "build/res/assets/fonts/$font")"
  later_excludes+=("*/assets/fonts/$font")
done
LATER_PARTS=${LATER_PARTS# }
python3 /usr/share/emscripten/tools/file_packager.py "$SITE.new/tintwise.data" --preload build/res@/res \
  --exclude '*.ogg' '*.mp3' '*.wav' '*/assets/levels/*.png' "${later_excludes[@]}" \
  --js-output="$SITE.new/tintwise.data.js" 2>&1 | grep -v "Remember to build" || true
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
# The build's name: a digest of its files and of the page and worker they are written into. The page
# asks for every file with it and the worker keeps the build under it (web/sw.js).
BUILD=$( { (cd "$SITE.new" && find . -type f | LC_ALL=C sort | xargs sha256sum); cat web/index.html web/sw.js; } \
  | sha256sum | cut -c1-12)
FILES=$(cd "$SITE.new" && find . -type f ! -path './music/*' | sed 's|^\./||' | LC_ALL=C sort | sed 's/.*/"&"/' | paste -sd, -)
FILES="\"index.html\",$FILES"
sed -e "s/@TW_BUILD@/$BUILD/g" -e "s|@TW_LATER_FONTS@|$LATER_PARTS|g" web/index.html > "$SITE.new/index.html"
sed -e "s/@TW_BUILD@/$BUILD/g" -e "s|@TW_FILES@|$FILES|" web/sw.js > "$SITE.new/sw.js"
# Compressed copies beside the files that compress (pictures and music already are): fixed settings
# and no names or dates in the gzip header, so the same build gives the same bytes.
find "$SITE.new" -type f \( -name '*.html' -o -name '*.js' -o -name '*.wasm' -o -name '*.data' -o -name '*.webmanifest' \
  -o -name '*.bin' \) \
  | while read -r f; do
      gzip -9 -n -k -f "$f"
      brotli -q 11 -k -f "$f"
    done
rm -rf "$SITE"
mv "$SITE.new" "$SITE"
echo "web: built $SITE ($(du -sh "$SITE" | cut -f1)); serve it with: python3 -m http.server -b 127.0.0.1 -d $SITE 8080"
