#!/usr/bin/env bash
# Configures and builds one build directory: build.sh [normal|asan]. Incremental after the first run.
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-normal}
jobs=${TW_JOBS:-$(nproc)}
case "$kind" in
  normal)
    [ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j "$jobs"
    ;;
  asan)
    # The sanitizer build reads the resource tree the normal build baked; it bakes nothing itself.
    [ -f build-asan/CMakeCache.txt ] || cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTW_SANITIZE=ON \
      -DTW_BAKE=OFF -DTW_BENCH=OFF -DTW_RES_DIR="$PWD/build/res" >/dev/null
    cmake --build build-asan -j "$jobs"
    ;;
  *) echo "usage: build.sh [normal|asan]" >&2; exit 2 ;;
esac
