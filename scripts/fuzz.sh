#!/usr/bin/env bash
# Builds the fuzz targets with clang-14 and libFuzzer (plus ASan and UBSan) in build-fuzz and runs each
# for SECONDS (default 10), printing per target the executions done and what it found.
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]     targets by short name (png, prefs, ...); default all
#   FUZZ_RUNS=N    run each target for N executions instead of a time
#   FUZZ_JOBS=N    run N targets at once (default 1)
# Seeds come from the baked resource tree (build/res, made by the normal build) and fuzz/seeds/; what a
# target finds goes to build-fuzz/findings/<target>/, its grown corpus stays in build-fuzz/corpus/<target>/.
# Exit status 1 when any target found a crash, leak, timeout or out-of-memory.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
shift || true
jobs=${FUZZ_JOBS:-1}
[ -d build/res/assets ] || bash scripts/build.sh normal
if [ ! -f build-fuzz/CMakeCache.txt ]; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
    -DCMAKE_C_FLAGS_DEBUG="-O1 -g" -DTW_FUZZ=ON -DTW_TESTS=OFF -DTW_BENCH=OFF -DTW_BAKE=OFF \
    -DTW_RES_DIR="$PWD/build/res" >/dev/null
fi
cmake --build build-fuzz --target fuzz_targets -j "$(nproc)" >/dev/null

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
  case "$name" in png|paint_thumb|wav) max_len=65536 ;; ogg|mp3) max_len=24576 ;; esac
  local start=$SECONDS
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$exe" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" -print_final_stats=1 \
    -artifact_prefix="$found/" "build-fuzz/corpus/$name" >"build-fuzz/findings/$name.log" 2>&1 || true
  local runs findings
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/findings/$name.log" | grep -o '[0-9]*$' || true)
  [ -n "$runs" ] || runs=$(grep -o 'Done [0-9]* runs' "build-fuzz/findings/$name.log" | grep -o '[0-9]*' || echo "?")
  findings=$(find "$found" -maxdepth 1 -type f | wc -l)
  printf '%-16s %10s executions %5ss  %s crash(es)%s\n' "$name" "$runs" "$((SECONDS - start))" "$findings" \
    "$( [ "$findings" -gt 0 ] && echo " -> $found/ (log: build-fuzz/findings/$name.log)" )"
  [ "$findings" -eq 0 ]
}

status=0
pids=()
for name in "${targets[@]}"; do
  if [ "$jobs" -le 1 ]; then
    run_one "$name" || status=1
  else
    run_one "$name" &
    pids+=($!)
    if [ ${#pids[@]} -ge "$jobs" ]; then wait "${pids[0]}" || status=1; pids=("${pids[@]:1}"); fi
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
