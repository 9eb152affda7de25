#!/usr/bin/env bash
# Builds libmpg123 for the fuzz targets from Debian's source package with clang-14, ASan, UBSan and the
# fuzzer's coverage hooks, into a cache outside the clone keyed by the compiler and the package version.
# The system's library carries no instrumentation, so an overflow inside it stayed invisible and the
# fuzzer saw none of its branches. The generic C synth is used (no assembly): assembly cannot be
# instrumented. The source tarball of the browser build's cache is reused when it is there.
# Prints the install prefix on its last line. Quick when the cache holds this version.
set -euo pipefail
cd "$(dirname "$0")/.."

version=$(apt-cache showsrc mpg123 2>/dev/null | awk '/^Version:/ {print $2; exit}')
[ -n "$version" ] || version=$(dpkg-query -W -f='${Version}' libmpg123-dev 2>/dev/null || true)
[ -n "$version" ] || { echo "fuzz: no version of mpg123 known to apt" >&2; exit 1; }
cache=${TW_FUZZ_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tintwise-fuzz}
key="clang14-mpg${version}-r1"
prefix="$cache/$key/prefix"
src="$cache/$key/src"
if [ -f "$prefix/.mpg123.done" ]; then echo "$prefix"; exit 0; fi
mkdir -p "$prefix" "$src"

upstream=${version%-*}
upstream=${upstream#*:}
tarball=$(ls "${TW_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tintwise-web}"/*/src/mpg123_"$upstream".orig.tar.* \
          "$src"/mpg123_"$upstream".orig.tar.* 2>/dev/null | grep -v '\.asc$' | head -1 || true)
if [ -z "$tarball" ]; then
  # apt-get source needs deb-src entries; scripts/web_deps.sh adds them the same way.
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      | $sudo tee /etc/apt/sources.list.d/tintwise-deb-src.sources >/dev/null
    $sudo apt-get update -qq
  fi
  (cd "$src" && apt-get source -qq --download-only mpg123 >&2 || true)
  tarball=$(ls "$src"/mpg123_"$upstream".orig.tar.* 2>/dev/null | grep -v '\.asc$' | head -1 || true)
  [ -n "$tarball" ] || { echo "fuzz: no source tarball for mpg123 $version" >&2; exit 1; }
fi
rm -rf "$src/build"
mkdir -p "$src/build"
tar -xf "$tarball" -C "$src/build" --strip-components=1
echo "fuzz: building an instrumented libmpg123 $version from $tarball" >&2
flags="-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined"
(cd "$src/build" && CC=clang-14 CFLAGS="$flags" LDFLAGS="-fsanitize=address,undefined" ./configure \
    --prefix="$prefix" --enable-static --disable-shared --with-cpu=generic_fpu --disable-modules \
    --disable-network --disable-components --enable-libmpg123 >configure.log 2>&1) \
  || { tail -30 "$src/build/configure.log" >&2; exit 1; }
(cd "$src/build" && make -j "${TW_JOBS:-4}" >build.log 2>&1 && make install >install.log 2>&1) \
  || { tail -30 "$src/build/build.log" >&2; exit 1; }
touch "$prefix/.mpg123.done"
echo "$prefix"
