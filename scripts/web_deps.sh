#!/usr/bin/env bash
# Builds the third-party libraries of the browser build (SDL2, FreeType, HarfBuzz, libmpg123) for
# WebAssembly from Debian's source packages with Debian's Emscripten, into a cache outside the clone.
# Emscripten's own ports would download from the internet, which our machines cannot reach.
# Prints the install prefix on its last line. Quick when the cache holds this exact set of versions.
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

need=()
for p in emscripten dpkg-dev python3-pil; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "web: installing ${need[*]}" >&2
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >&2
fi

# apt-get source needs deb-src entries beside the deb ones, signed by the same archive keyring.
SRC_LIST=/etc/apt/sources.list.d/tintwise-deb-src.sources
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  echo "web: adding Debian source entries ($SRC_LIST)" >&2
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    | $SUDO tee "$SRC_LIST" >/dev/null
  $SUDO apt-get update -qq
fi

export NODE_PATH=/usr/share/nodejs
export NODE_OPTIONS=--no-experimental-fetch
EMVER=$(emcc --version 2>/dev/null | head -1 | sed -E 's/.* ([0-9]+\.[0-9]+\.[0-9]+).*/\1/')
CACHE=${TW_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tintwise-web}
version_of() { apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2; exit}'; }
V_SDL=$(version_of libsdl2); V_FT=$(version_of freetype); V_HB=$(version_of harfbuzz); V_MPG=$(version_of mpg123)
KEY="em${EMVER}-sdl${V_SDL}-ft${V_FT}-hb${V_HB}-mpg${V_MPG}-r2"
PREFIX="$CACHE/$KEY/prefix"
SRC="$CACHE/$KEY/src"
mkdir -p "$PREFIX" "$SRC"
JOBS=$(nproc)

export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig" PKG_CONFIG_PATH=""

# Fetches one source package into $SRC and prints its unpacked folder.
fetch() {
  local pkg=$1 dir
  dir=$(find "$SRC" -maxdepth 1 -mindepth 1 -type d -name "$2*" | head -1)
  if [ -z "$dir" ]; then
    (cd "$SRC" && apt-get source -qq --download-only "$pkg" >&2 || true)
    # Unpack the upstream tarball ourselves: dpkg-source stops on a missing signature file for some
    # packages although the tarball arrived. Debian's patches are not needed for our use.
    local tarball
    tarball=$(ls "$SRC"/"${pkg}"_*.orig.tar.* 2>/dev/null | grep -v '\.asc$' | head -1)
    [ -n "$tarball" ] || { echo "web: no source tarball for $pkg" >&2; exit 1; }
    tar -xf "$tarball" -C "$SRC"
    dir=$(find "$SRC" -maxdepth 1 -mindepth 1 -type d -name "$2*" | head -1)
  fi
  echo "$dir"
}

stamp() { [ -f "$PREFIX/.$1.done" ]; }
done_stamp() { touch "$PREFIX/.$1.done"; }

# Configures, builds and installs one CMake project of a source folder into the prefix.
cmake_lib() {
  local name=$1 d=$2; shift 2
  emcmake cmake -S "$d" -B "$d/build-wasm" -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" \
    >"$d/configure.log" 2>&1 || { tail -30 "$d/configure.log" >&2; exit 1; }
  cmake --build "$d/build-wasm" -j "$JOBS" >"$d/build.log" 2>&1 || { tail -30 "$d/build.log" >&2; exit 1; }
  cmake --install "$d/build-wasm" >/dev/null
  done_stamp "$name"
}

if ! stamp sdl2; then
  echo "web: building SDL2 $V_SDL (its configure step takes a few minutes)" >&2
  # SDL_LEAN_AND_MEAN leaves out the software renderer, the optimised surface blitters, RLE and YUV
  # surfaces: the page draws through WebGL only (SDL's GLES2 renderer), and those were a sixth of the
  # program.
  cmake_lib sdl2 "$(fetch libsdl2 SDL2-)" -DCMAKE_BUILD_TYPE=MinSizeRel -DSDL_SHARED=OFF -DSDL_STATIC=ON \
    -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
    -DSDL_HIDAPI=OFF -DSDL2_DISABLE_SDL2MAIN=ON -DCMAKE_C_FLAGS="-DSDL_LEAN_AND_MEAN=1"
fi

if ! stamp freetype; then
  echo "web: building FreeType $V_FT" >&2
  d=$(fetch freetype freetype-)
  # Only the modules our TrueType and CFF (CJK) fonts need; the other font formats and renderers would
  # only add to the page's download.
  sed -i -E '/(t1|t1cid|pfr|t42|winfnt|pcf|bdf)_driver_class|ft_(raster1|sdf|bitmap_sdf|svg)_renderer_class/d' \
    "$d/include/freetype/config/ftmodule.h"
  # Nor compressed font files (gzip, LZW, WOFF): the game ships plain TrueType and OpenType files.
  sed -i -E '/^#define FT_CONFIG_OPTION_USE_(ZLIB|LZW)$/d' "$d/include/freetype/config/ftoption.h"
  cmake_lib freetype "$d" -DCMAKE_BUILD_TYPE=MinSizeRel -DFT_DISABLE_ZLIB=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
fi

if ! stamp harfbuzz; then
  echo "web: building HarfBuzz $V_HB" >&2
  # HB_TINY keeps shaping (Arabic joining, Thai, CJK features) and drops what the game never calls.
  cmake_lib harfbuzz "$(fetch harfbuzz harfbuzz-)" -DCMAKE_BUILD_TYPE=MinSizeRel -DHB_HAVE_FREETYPE=OFF \
    -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF \
    -DCMAKE_CXX_FLAGS="-DHB_TINY"
fi

if ! stamp mpg123; then
  d=$(fetch mpg123 mpg123-)
  echo "web: building libmpg123 $V_MPG" >&2
  # --host is left out: the bundled config.sub predates wasm; emconfigure sets the compiler.
  (cd "$d" && emconfigure ./configure --prefix="$PREFIX" --enable-static --disable-shared --with-cpu=generic_fpu \
      --disable-modules --disable-network --disable-components --enable-libmpg123 \
      --disable-layer1 --disable-layer2 --disable-32bit --disable-ntom --disable-downsample \
      >configure.log 2>&1) || { tail -30 "$d/configure.log" >&2; exit 1; }
  (cd "$d" && emmake make -j "$JOBS" >build.log 2>&1 && emmake make install >install.log 2>&1) \
    || { tail -30 "$d/build.log" >&2; exit 1; }
  done_stamp mpg123
fi

echo "$PREFIX"
