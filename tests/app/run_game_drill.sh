#!/usr/bin/env bash
# Starts the game in a real window on a virtual display as a new player would: the splash logos,
# the main menu, a click on New Game, then level 1 of the indoor range from its lobby. The picture
# taken behind the sights after the first magazine must show a scene (many colours), and the frame
# loop must not stall.
set -euo pipefail
game=$1 script=$2 out=$3
mkdir -p "$out"
log="$out/game_drill.log"
input="$out/game_drill.input"
# a new player's own empty settings: the language and difficulty panels come first (English,
# Balanced); the menu is shown by 9.3 s; the indoor range is open and playable about two seconds
# after the click
config="$out/game_drill_config"
rm -rf "$config"
offset=11.3
{
  echo "1.0 pointer 640 420"
  echo "1.1 tap Mouse0"
  echo "1.6 pointer 640 340"
  echo "1.7 tap Mouse0"
  echo "9.8 pointer 640 420"
  echo "9.9 tap Mouse0"
  awk -v o=$offset '/^#/ || NF == 0 { print; next } { $1 = sprintf("%.2f", $1 + o); print }' "$script"
} >"$input"
frames=1680
TARVEX_CONFIG_HOME="$config" TARVEX_DATA_HOME="$out/game_drill_data" \
xvfb-run -a -s '-screen 0 1280x720x24' "$game" --frames $frames --dt 0.0166667 --input "$input" \
    --screenshot "$out/game_drill.png" >"$log" 2>&1 || { cat "$log"; echo "the game failed"; exit 1; }
tail -n 3 "$log"
grep -q "^frames=$frames " "$log" || { echo "not every frame was drawn"; exit 1; }
grep -q "Levels array updated!" "$log" || { echo "the range was not opened: New Game not reached?"; exit 1; }
worst=$(sed -n 's/.*max_ms=\([0-9.]*\).*/\1/p' "$log")
awk -v m="$worst" 'BEGIN { exit !(m < 60000) }' || { echo "a frame took ${worst} ms: the loop stalled"; exit 1; }
size=$(identify -format '%wx%h' "$out/game_drill.png")
[ "$size" = "1280x720" ] || { echo "screenshot is $size"; exit 1; }
colours=$(identify -format '%k' "$out/game_drill.png")
[ "$colours" -gt 200 ] || { echo "screenshot has only $colours colours: blank?"; exit 1; }
echo "screenshot $size, $colours colours"
echo ok
