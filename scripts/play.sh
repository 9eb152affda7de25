#!/usr/bin/env bash
# Sets up what is missing, builds the game and the resources it reads (no tests, benchmarks or other
# tools: scripts/test.sh builds those), and starts it (extra arguments go to the game).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh normal tintwise bake
exec ./build/tintwise "$@"
