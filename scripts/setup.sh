#!/usr/bin/env bash
# Installs what the build needs on Debian 12 when it is missing: Debian packages and the npm font package.
# Quick when everything is there already: it only asks dpkg and looks for one folder.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake pkg-config git dpkg-dev
  libsdl2-dev libharfbuzz-dev libfreetype-dev nlohmann-json3-dev libstb-dev libmpg123-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  librsvg2-bin python3 python3-fonttools vorbis-tools lame
  fonts-noto-core fonts-noto-cjk
  xvfb xauth
)
# npm fetches the Nunito font. A machine may already have Node.js from elsewhere (whose nodejs package
# ships npm and conflicts with Debian's npm), so Debian's are asked for only when npm is missing.
command -v npm >/dev/null 2>&1 || PACKAGES+=(nodejs npm)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Nunito comes from npm; it lives in .tools/ so the source tree stays clean.
NUNITO_DIR=.tools/npm/node_modules/@expo-google-fonts/nunito
if ! ls "$NUNITO_DIR"/*/Nunito_600SemiBold.ttf >/dev/null 2>&1 && ! ls "$NUNITO_DIR"/Nunito_600SemiBold.ttf >/dev/null 2>&1; then
  echo "setup: installing the Nunito font package"
  mkdir -p .tools/npm
  npm install --prefix .tools/npm --no-audit --no-fund --silent @expo-google-fonts/nunito@0.4.2
fi
