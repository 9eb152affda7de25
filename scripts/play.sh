#!/usr/bin/env bash
# Sets up what is missing, builds, and starts the game (extra arguments go to the game).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh normal
exec ./build/tintwise "$@"
