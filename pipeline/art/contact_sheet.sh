#!/bin/bash
# contact_sheet.sh: puts every baked UI picture on one page to judge them together: on grey and on light
# paper, tinted the way the panels tint them, and composed into mock-ups of the start screen (4:3 and
# 16:9) and the settings panel at the positions and scales the game uses.
#   pipeline/art/contact_sheet.sh [RES_DIR] [OUT_DIR]   (defaults: build/res, /tmp/tw_contact)
# Writes OUT_DIR/sheet_grey.png, sheet_light.png, sheet_tinted.png, mock_start_4x3.png,
# mock_start_16x9.png, mock_start_4x3_de.png (long captions) and mock_settings.png. The start screen's
# menu is read from its layout file, so pictograms and caption offsets are shown where the game puts them.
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
  local canvas="$1" pic="$2" sx="$3" sy="$4" cx="$5" cy="$6" w h nw nh x y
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

# The menu as the start screen builds it: the pills, pictograms and captions of the layout file, plus the
# settings pill the screen adds in code (its description below mirrors the one the screen builds).
layout="${SHEET_LAYOUT:-$res/assets/layout/start_scene.json}"
SETTINGS_NODE='{"name": "ButtonSettings", "x": 0.0, "y": 218.0,
  "sprite": {"texture": "DataResource/Content/Button_MainMenu_4.png", "scale": [0.62, 0.62],
             "trim": [0.5, 0.0, 614.0, 187.0]},
  "button": {"message": "ButtonSettings"},
  "children": [
    {"name": "Icon", "x": -130.0, "y": -5.0, "z": -0.8,
     "sprite": {"texture": "DataResource/Content/Icon_Settings.png", "scale": [0.62, 0.62],
                "trim": [0.0, 0.0, 160.0, 160.0]}},
    {"name": "TextMesh", "x": 49.0, "y": 0.0, "z": -1.0,
     "text": {"text": "ButtonSettings", "font": "game_font_50", "scale": [9.0, 9.0], "anchor": 4}}]}'
# Text key of each menu caption (the screen sets them by key; the layout holds placeholders).
declare -A CAPTION_KEY=([ButtonStart]=MainScene_Menu1 [ButtonMath]=MainScene_Menu2
                        [ButtonMathThree]=MainScene_Menu3 [ButtonQuit]=labelQuit [ButtonSettings]=labelSettings)
caption_font="${SHEET_CAPTION_FONT:-$res/assets/fonts/Nunito-SemiBold.ttf}"
[ -f "$caption_font" ] || caption_font="$font"

# menu_rows: one line per menu pill: name, pill picture, pill scale, x, y, icon picture (or -), icon
# scale, icon x, icon y, caption x, caption y, caption scale.
menu_rows() {
  jq -r --argjson extra "$SETTINGS_NODE" '
    (map(select(.button.message // "" | test("^Button(Start|Math|MathThree|Quit)$"))) + [$extra])[]
    | . as $n
    | ([.children[]? | select(.name == "Icon")][0] // {x: 0, y: 0, sprite: {texture: "-", scale: [1, 1]}}) as $i
    | ([.children[]? | select(.name == "TextMesh")][0] // {x: 0, y: 0, text: {scale: [1]}}) as $t
    | [$n.name, $n.sprite.texture, $n.sprite.scale[0], ($n.x // 0), ($n.y // 0),
       $i.sprite.texture, $i.sprite.scale[0], ($i.x // 0), ($i.y // 0),
       ($t.x // 0), ($t.y // 0), $t.text.scale[0]] | @tsv' "$layout"
}

# caption_text <name> <lang>: the caption a menu pill shows in that language.
caption_text() {
  local key="${CAPTION_KEY[$1]:-}" f
  for f in "$res/assets/locale/$2.json" "$res/assets/locale/extra_$2.json"; do
    [ -f "$f" ] && [ -n "$key" ] && jq -er --arg k "$key" '.[$k] // empty' "$f" && return 0
  done
  echo "$1"
}

# fitted_size <caption> <text scale> <pill scale> <caption x> <caption y>: the pixel size the game gives
# a centred caption: its designed size, shrunk (to no less than 35 %) to fit the pill's trim box minus the
# inset, symmetrically around the caption's origin (the bitmap font is 50 px, drawn at 0.12 x scale).
fitted_size() {
  local px w
  px=$(awk -v s="$2" 'BEGIN { printf "%.2f", 50 * 0.12 * s }')
  w=$("$im" -font "$caption_font" -pointsize "$px" label:"$1" -format '%w' info:)
  awk -v px="$px" -v w="$w" -v s="$3" -v ox="$4" -v oy="$5" 'BEGIN {
    bw = 614 * s; bh = 187 * s; bx = 0.5 * s
    inset = 0.12 * (bw < bh ? bw : bh); if (inset < 6) inset = 6; if (inset > 14) inset = 14
    l = ox - (bx - bw / 2 + inset); r = (bx + bw / 2 - inset) - ox
    t = oy - (-bh / 2 + inset); b = (bh / 2 - inset) - oy
    rw = 2 * (l < r ? l : r); rh = 2 * (t < b ? t : b); h = px * 69 / 50
    k = 1; if (w > rw) k = rw / w; if (h * k > rh) k = rh / h; if (k < 0.35) k = 0.35
    printf "%.1f\n", px * k }'
}

# The start screen at a given view width (height 768); backgrounds stretch sideways by aspect / 1.3.
mock_start() {
  local vw="$1" dst="$2" lang="${3:-en}" cx
  cx=$((vw / 2))
  local stretch; stretch=$(awk -v w="$vw" 'BEGIN { print (w / 768) / 1.3 }')
  "$im" -size "${vw}x768" xc:'#808080' "$dst"
  for bg in "$content"/Background_*.png; do place "$dst" "$bg" "$stretch" 1 "$cx" 384; break; done
  place "$dst" "$content/Logo_Tintwise.png" 0.42 0.42 "$cx" $((384 - 292))
  local name pill ps x y icon is ix iy tx ty ts cap size
  while IFS=$'\t' read -r name pill ps x y icon is ix iy tx ty ts; do
    place "$dst" "$res/assets/$pill" "$ps" "$ps" "$(awk -v a="$cx" -v b="$x" 'BEGIN{print int(a + b)}')" \
      "$(awk -v b="$y" 'BEGIN{print int(384 + b)}')"
    [ "$icon" = "-" ] || place "$dst" "$res/assets/$icon" "$is" "$is" \
      "$(awk -v a="$cx" -v b="$x" -v c="$ix" 'BEGIN{printf "%d", a + b + c + (a + b + c < 0 ? -0.5 : 0.5)}')" \
      "$(awk -v b="$y" -v c="$iy" 'BEGIN{printf "%d", 384 + b + c + 0.5}')"
    cap="$(caption_text "$name" "$lang")"
    size="$(fitted_size "$cap" "$ts" "$ps" "$tx" "$ty")"
    "$im" "$dst" -font "$caption_font" -fill white -pointsize "$size" -gravity center -annotate \
      "$(awk -v a="$cx" -v b="$x" -v c="$tx" -v w="$vw" 'BEGIN{printf "%+d", a + b + c - w / 2}')$(awk -v b="$y" -v c="$ty" 'BEGIN{printf "%+d", b + c - 4}')" \
      "$cap" "$dst"
  done < <(menu_rows)
}
mock_start 1024 "$out/mock_start_4x3.png"
mock_start 1365 "$out/mock_start_16x9.png"
# a language with long captions, to see the fitted captions beside the pictograms
mock_start 1024 "$out/mock_start_4x3_${SHEET_LONG_LANG:-de}.png" "${SHEET_LONG_LANG:-de}"

# The settings panel over the 4:3 start screen, with the about-free layout of the panel.
m="$out/mock_settings.png"
cp "$out/mock_start_4x3.png" "$m"
place "$m" "$content/Shadow_BG.png" 1.0256 1 512 384
place "$m" "$content/Panel_Medium.png" 0.95 2.0 512 392
text "$m" '#08640d' 46 512 $((384 + 8 - 230)) "Settings"
# SHEET_PANEL_ICONS=1 also shows the offered pictograms on the left ends of the two panel buttons, with
# the captions moved onto the free part (the panel builds neither yet).
for row in "-128 $GREEN Languages Icon_Languages" "200 $TEAL About Icon_About"; do
  read -r dy r g b cap icon <<< "$row"
  tint "$content/Button_Next_Shadow.png" "$tmp/sh.png" "$GREEN"
  place "$m" "$tmp/sh.png" 0.72 0.72 512 $((392 + dy))
  tint "$content/Button_Next.png" "$tmp/btn.png" "$r $g $b"
  place "$m" "$tmp/btn.png" 0.82 0.72 512 $((392 + dy))
  if [ "${SHEET_PANEL_ICONS:-0}" = 1 ]; then
    place "$m" "$content/$icon.png" 0.55 0.55 $((512 - 68)) $((392 + dy - 3))
    text "$m" white 26 $((512 + 28)) $((392 + dy - 2)) "$cap"
  else
    text "$m" white 30 512 $((392 + dy - 2)) "$cap"
  fi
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
