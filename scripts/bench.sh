#!/usr/bin/env bash
# Builds the normal tree and runs every benchmark program (bench/*_bench.cpp); extra arguments go to
# each program (e.g. --benchmark_filter=Frame). Figures depend on the machine: compare runs, not goals.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh normal
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
for b in build/bench/*_bench; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 "$@"
done
