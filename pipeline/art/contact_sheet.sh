#!/bin/bash
# contact_sheet.sh: puts every baked UI picture on one page to judge them together: on grey and on light
# paper, tinted the way the panels tint them, and composed into mock-ups of the start screen (4:3 and
# 16:9) and the settings panel at the positions and scales the game uses.
#   pipeline/art/contact_sheet.sh [RES_DIR] [OUT_DIR]   (defaults: build/res, /tmp/tw_contact)
# Writes OUT_DIR/sheet_grey.png, sheet_light.png, sheet_tinted.png, mock_start_4x3.png,
# mock_start_16x9.png and mock_settings.png.
set -euo pipefail

res="${1:-build/res}"
out="${2:-/tmp/tw_contact}"
content="$res/assets/DataResource/Content"
fx="$res/assets/fx"
# ImageMagick 6 by its full name, so a wrapper earlier on PATH cannot change the compositing.
im="${IM_CONVERT:-/usr/bin/convert-im6.q16}"
montage="${IM_MONTAGE:-/usr/bin/montage-im6.q16}"
identify="${IM_IDENTIFY:-/usr/bin/identify-im6.q16}"
font="${SHEET_FONT:-/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf}"
[ -d "$content" ] || { echo "no baked pictures under $content (build the bake target first)" >&2; exit 1; }
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# Colours the game multiplies pictures with (0..1 per channel).
GREEN="0.0314 0.3922 0.0510"
TEAL="0.2118 0.4706 0.5647"
PALETTE=("1 0.125 0.125" "0.996 0.537 0.227" "1 0.843 0.114" "0.380 0.686 0.106"
         "0.286 0.839 0.875" "0.149 0.361 0.980" "0.631 0.247 0.831")

# tint <in> <out> <r g b>: multiplies the colour channels, keeps alpha.
tint() {
  local r g b; read -r r g b <<< "$3"
  "$im" "$1" -channel R -evaluate multiply "$r" -channel G -evaluate multiply "$g" \
    -channel B -evaluate multiply "$b" +channel "$2"
}

# sheet <background> <out> <files...>: one labelled tile per picture, big pictures shrunk to fit a tile.
sheet() {
  local bg="$1" dst="$2"; shift 2
  "$montage" -background "$bg" -fill '#222222' -font "$font" -pointsize 13 -label '%t %wx%h' "$@" \
    -geometry '360x260>+10+10' -tile 5x "$dst"
}

all=("$content"/*.png "$fx"/*.png)
sheet '#808080' "$out/sheet_grey.png" "${all[@]}"
sheet '#f4f1ea' "$out/sheet_light.png" "${all[@]}"

# Tinted versions, named after picture and tint.
tinted=()
for p in Button_Next Button_Next_Shadow Button_Box; do
  [ -f "$content/$p.png" ] || continue
  tint "$content/$p.png" "$tmp/${p}_green.png" "$GREEN"; tinted+=("$tmp/${p}_green.png")
  tint "$content/$p.png" "$tmp/${p}_teal.png" "$TEAL"; tinted+=("$tmp/${p}_teal.png")
done
for i in "${!PALETTE[@]}"; do
  n=$((i + 1))
  if [ -f "$content/ProgressBar.png" ]; then
    "$im" "$content/ProgressBar.png" -resize '36x160!' "$tmp/bar.png"
    tint "$tmp/bar.png" "$tmp/ProgressBar_color$n.png" "${PALETTE[$i]}"; tinted+=("$tmp/ProgressBar_color$n.png")
  fi
  [ -f "$fx/star.png" ] && { tint "$fx/star.png" "$tmp/star_color$n.png" "${PALETTE[$i]}"; tinted+=("$tmp/star_color$n.png"); }
done
sheet '#f4f1ea' "$out/sheet_tinted.png" "${tinted[@]}"

# --- mock-ups -------------------------------------------------------------------------------------------
# place <canvas> <picture> <sx> <sy> <cx> <cy>: draws the picture scaled by (sx, sy) centred on (cx, cy).
place() {
  local canvas="$1" pic="$2" sx="$3" sy="$4" cx="$5" cy="$6"
  [ -f "$pic" ] || return 0
  read -r w h < <("$identify" -format '%w %h\n' "$pic")
  read -r nw nh x y < <(awk -v w="$w" -v h="$h" -v sx="$sx" -v sy="$sy" -v cx="$cx" -v cy="$cy" \
    'BEGIN { nw = int(w * sx + 0.5); nh = int(h * sy + 0.5); printf "%d %d %+d %+d\n", nw, nh, cx - nw / 2, cy - nh / 2 }')
  "$im" "$canvas" \( "$pic" -resize "${nw}x${nh}!" \) -geometry "$x$y" -composite "$canvas"
}
# text <canvas> <colour> <size> <cx> <cy> <text>: a centred caption standing in for the game's label.
text() {
  "$im" "$1" -font "$font" -fill "$2" -pointsize "$3" -gravity center \
    -annotate "+$(awk -v c="$4" 'BEGIN{printf "%+d", c - 512}')$(awk -v c="$5" 'BEGIN{printf "%+d", c - 384}')" "$6" "$1"
}

# The start screen at a given view width (height 768); backgrounds stretch sideways by aspect / 1.3.
mock_start() {
  local vw="$1" dst="$2" cx
  cx=$((vw / 2))
  local stretch; stretch=$(awk -v w="$vw" 'BEGIN { print (w / 768) / 1.3 }')
  "$im" -size "${vw}x768" xc:'#808080' "$dst"
  for bg in "$content"/Background_*.png; do place "$dst" "$bg" "$stretch" 1 "$cx" 384; break; done
  place "$dst" "$content/Logo_Tintwise.png" 0.42 0.42 "$cx" $((384 - 292))
  # menu pills where the start screen puts them: picture, scale, x, y from the view centre
  local entry pic s x y
  for entry in "5 0.66 0 -136" "2 0.54 0 -12" "3 0.54 0 110" "4 0.62 0 218" "1 0.3 404 290"; do
    read -r pic s x y <<< "$entry"
    place "$dst" "$content/Button_MainMenu_$pic.png" "$s" "$s" $((cx + x)) $((384 + y))
  done
  # captions at the same places (the game draws them with its bitmap font)
  local cap=("Paint" "Math" "1 2 3" "Settings") i=0
  for y in -136 -12 110 218; do
    "$im" "$dst" -font "$font" -fill white -stroke '#00000040' -pointsize 40 -gravity center \
      -annotate "+$(( 0 ))+$(( y - 4 ))" "${cap[$i]}" "$dst"; i=$((i + 1))
  done
}
mock_start 1024 "$out/mock_start_4x3.png"
mock_start 1365 "$out/mock_start_16x9.png"

# The settings panel over the 4:3 start screen, with the about-free layout of the panel.
m="$out/mock_settings.png"
cp "$out/mock_start_4x3.png" "$m"
place "$m" "$content/Shadow_BG.png" 1.0256 1 512 384
place "$m" "$content/Panel_Medium.png" 0.95 2.0 512 392
text "$m" '#08640d' 46 512 $((384 + 8 - 230)) "Settings"
for row in "-128 $GREEN Languages" "200 $TEAL About"; do
  read -r dy r g b cap <<< "$row"
  tint "$content/Button_Next_Shadow.png" "$tmp/sh.png" "$GREEN"
  place "$m" "$tmp/sh.png" 0.72 0.72 512 $((392 + dy))
  tint "$content/Button_Next.png" "$tmp/btn.png" "$r $g $b"
  place "$m" "$tmp/btn.png" 0.82 0.72 512 $((392 + dy))
  text "$m" white 30 512 $((392 + dy - 2)) "$cap"
done
text "$m" '#08640d' 32 512 $((392 - 38)) "Music"
text "$m" '#08640d' 32 512 $((392 + 64)) "Sounds"
for dy in 10 112; do  # the self-drawn volume slider pills, for their colour next to the paper
  "$im" "$m" -fill '#23576b' -draw "roundrectangle 332,$((392 + dy - 30)) 692,$((392 + dy + 30)) 30,30" \
    -fill '#367890' -draw "roundrectangle 335,$((392 + dy - 27)) 689,$((392 + dy + 27)) 27,27" "$m"
done
place "$m" "$content/Button_Box_Shadow.png" 0.3 0.3 877 104
tint "$content/Button_Box.png" "$tmp/box.png" "$TEAL"
place "$m" "$tmp/box.png" 0.3 0.3 877 104
text "$m" white 34 877 102 "X"

echo "contact sheets written to $out"
