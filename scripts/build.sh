#!/usr/bin/env bash
# Configures and builds one build directory: build.sh [normal|asan] [TARGET...]. Incremental after the
# first run. Without targets everything is built (the game, the tools, every test and benchmark).
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-normal}
shift $(( $# > 0 ? 1 : 0 ))
targets=()
for t in "$@"; do targets+=(--target "$t"); done
jobs=${TW_JOBS:-$(nproc)}
case "$kind" in
  normal)
    [ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j "$jobs" "${targets[@]}"
    ;;
  asan)
    # The sanitizer build reads the resource tree the normal build baked; it bakes nothing itself.
    [ -f build-asan/CMakeCache.txt ] || cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTW_SANITIZE=ON \
      -DTW_BAKE=OFF -DTW_BENCH=OFF -DTW_RES_DIR="$PWD/build/res" >/dev/null
    cmake --build build-asan -j "$jobs" "${targets[@]}"
    ;;
  *) echo "usage: build.sh [normal|asan] [TARGET...]" >&2; exit 2 ;;
esac
