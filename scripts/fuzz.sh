#!/usr/bin/env bash
# Builds the fuzz targets with clang-14 and libFuzzer (plus ASan and UBSan) in build-fuzz and runs each
# for SECONDS (default 10), printing per target the executions done and what it found.
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]     targets by short name (png, prefs, ...); default all
#   FUZZ_RUNS=N    run each target for N executions instead of a time
#   FUZZ_JOBS=N    run N targets at once (default 1)
# Seeds come from the baked resource tree (build/res, made by the normal build), fuzz/seeds/ and the PNGs
# of fuzz/make_png_seeds.py; the picture targets also get fuzz/png.dict. What a target finds goes to
# build-fuzz/findings/<target>/, its grown corpus stays in build-fuzz/corpus/<target>/.
# Exit status 1 when any target found a crash, leak, timeout or out-of-memory.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
shift || true
jobs=${FUZZ_JOBS:-1}
[ -d build/res/assets ] || bash scripts/build.sh normal
# libmpg123 instrumented like the game's code (stb is compiled inside the build); cached outside the clone.
deps=$(bash scripts/fuzz_deps.sh | tail -1)
if ! grep -qsx "TW_FUZZ_DEPS:PATH=$deps" build-fuzz/CMakeCache.txt; then
  rm -rf build-fuzz/CMakeCache.txt build-fuzz/CMakeFiles
  CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
    -DCMAKE_C_FLAGS_DEBUG="-O1 -g" -DTW_FUZZ=ON -DTW_FUZZ_DEPS="$deps" -DTW_TESTS=OFF -DTW_BENCH=OFF -DTW_BAKE=OFF \
    -DTW_RES_DIR="$PWD/build/res" >/dev/null
fi
cmake --build build-fuzz --target fuzz_targets -j "${TW_JOBS:-$(nproc)}" >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in build-fuzz/fuzz/tintwise-fuzz-*; do targets+=("${exe##*/tintwise-fuzz-}"); done
fi

# Runs one target; its log goes to build-fuzz/findings/<name>.log.
run_one() {
  local name=$1 exe=build-fuzz/fuzz/tintwise-fuzz-$1
  local found=build-fuzz/findings/$name
  mkdir -p "$found" "build-fuzz/corpus/$name"
  rm -f "$found"/crash-* "$found"/leak-* "$found"/timeout-* "$found"/oom-*
  local limit=(-max_total_time="$seconds")
  [ -n "${FUZZ_RUNS:-}" ] && limit=(-runs="$FUZZ_RUNS")
  # Pictures and sounds need room for a few real frames; text readers learn faster from short inputs.
  local max_len=8192
  # Sound targets get their headers and a few dozen frames (our Ogg files' first sound page ends near 8.4 KB):
  # a whole file decoded per run made them a hundred times slower.
  case "$name" in png|paint_thumb|wav) max_len=65536 ;; ogg) max_len=12288 ;; mp3) max_len=2048 ;; esac
  # The picture targets share a dictionary of PNG's chunk names and header fields.
  local dict=()
  case "$name" in png|paint_thumb) dict=(-dict=fuzz/png.dict) ;; esac
  local start=$SECONDS
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$exe" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" "${dict[@]}" -print_final_stats=1 \
    -artifact_prefix="$found/" "build-fuzz/corpus/$name" >"build-fuzz/findings/$name.log" 2>&1 || true
  local runs edges findings
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/findings/$name.log" | grep -o '[0-9]*$' || true)
  [ -n "$runs" ] || runs=$(grep -o 'Done [0-9]* runs' "build-fuzz/findings/$name.log" | grep -o '[0-9]*' || echo "?")
  # Edges covered: the last "cov:" figure libFuzzer printed.
  edges=$(grep -o 'cov: [0-9]*' "build-fuzz/findings/$name.log" | tail -1 | grep -o '[0-9]*' || echo "?")
  findings=$(find "$found" -maxdepth 1 -type f | wc -l)
  printf '%-16s %10s executions %6s edges %5ss  %s crash(es)%s\n' "$name" "$runs" "$edges" "$((SECONDS - start))" "$findings" \
    "$( [ "$findings" -gt 0 ] && echo " -> $found/ (log: build-fuzz/findings/$name.log)" )"
  [ "$findings" -eq 0 ]
}

# Up to $jobs targets at once; the next one starts as soon as any of them ends (wait -n), not when the
# oldest does, so a slow target never holds a free slot.
status=0
running=0
for name in "${targets[@]}"; do
  if [ "$jobs" -le 1 ]; then
    run_one "$name" || status=1
    continue
  fi
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  run_one "$name" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
