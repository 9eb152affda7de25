#!/usr/bin/env bash
# Start-up against a bare window: builds bench/bare_window.c (SDL opens a GL window, clears, fills one
# rectangle, presents, quits), then runs it and the game's first frame in turn under a virtual X server
# with no window manager, and prints the medians of the paired runs: wall time from process start to
# exit, peak resident memory, and the game's ratio to the bare window for both.
#
#   bash bench/startup_window.sh [RUNS] [BUILD]      (default 7 runs, build/)
#   GAME=/elsewhere/tintwise bash bench/startup_window.sh   (another build of the game, on BUILD's res)
#   FRAMES=2 bash bench/startup_window.sh                    (the game runs 2 frames, say, instead of 1)
#
# The game runs `--windowed --size 1024x768 --frames 1` on a scratch user folder. Its first frame is the
# start screen's fade at alpha 0 (the clear colour); FRAMES=2 takes in the first frame that draws the
# screen, 1/60 s later. Xvfb comes from the set-up (scripts/setup.sh) when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
build=${2:-build}
game=${GAME:-$build/tintwise}
frames=${FRAMES:-1}
[ -x "$game" ] || { echo "no $game: build first (bash scripts/build.sh normal)" >&2; exit 1; }
command -v Xvfb >/dev/null && [ -x /usr/bin/time ] || bash scripts/setup.sh

bare="$build/bench/bare_window"
mkdir -p "$build/bench"
if [ ! -x "$bare" ] || [ bench/bare_window.c -nt "$bare" ]; then
  cc -O2 -o "$bare" bench/bare_window.c $(pkg-config --cflags --libs sdl2)
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tintwise-startup-XXXXXX")
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$scratch"' EXIT
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done
export DISPLAY=$display SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} TINTWISE_DEV=0
unset SDL_VIDEODRIVER

# One run: prints "<wall seconds> <peak KiB>". The wall time is taken around the process, since
# time's own clock has only hundredths.
measure() {
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$scratch/rss" "$@" >/dev/null 2>"$scratch/err" || {
    echo "failed: $*" >&2
    cat "$scratch/err" >&2
    exit 1
  }
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000 )) $(tail -n 1 "$scratch/rss")"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One warm-up of each, so the first pair does not pay for cold file caches alone.
measure "$bare" >/dev/null
measure "$game" --windowed --size 1024x768 --frames "$frames" --user-dir "$scratch/user" --res "$build/res" >/dev/null
: >"$scratch/pairs"
for i in $(seq "$runs"); do
  read -r bw bm < <(measure "$bare")
  read -r gw gm < <(measure "$game" --windowed --size 1024x768 --frames "$frames" --user-dir "$scratch/user" --res "$build/res")
  echo "$bw $bm $gw $gm" >>"$scratch/pairs"
  awk -v i="$i" '{ printf "run %d: bare %6.3f s %6.1f MiB   game %6.3f s %6.1f MiB\n", i, $1 / 1e6, $2 / 1024, $3 / 1e6, $4 / 1024 }' \
    <<<"$bw $bm $gw $gm"
done
bare_wall=$(cut -d' ' -f1 "$scratch/pairs" | median)
bare_peak=$(cut -d' ' -f2 "$scratch/pairs" | median)
game_wall=$(cut -d' ' -f3 "$scratch/pairs" | median)
game_peak=$(cut -d' ' -f4 "$scratch/pairs" | median)
ratio_wall=$(awk '{ print $3 / $1 }' "$scratch/pairs" | median)
awk -v n="$runs" -v bw="$bare_wall" -v bm="$bare_peak" -v gw="$game_wall" -v gm="$game_peak" -v r="$ratio_wall" 'BEGIN {
  printf "median of %d pairs: bare window %.3f s, %.1f MiB; game %.3f s, %.1f MiB\n", n, bw / 1e6, bm / 1024, gw / 1e6, gm / 1024
  printf "game / bare: wall %.2f x (median of the paired ratios), peak memory %.2f x\n", r, gm / bm
}'
