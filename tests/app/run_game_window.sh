#!/usr/bin/env bash
# Starts the game in a real window on a virtual display, drives it with an input script and keeps
# the screenshot; fails when the picture is blank or the frame loop stalls. The game starts on the
# main menu (kept after the splash logos); the desert range, opened alone, is walked in from its
# lobby onto the pad that opens level 1, and the picture is taken from that booth.
set -euo pipefail
game=$1 check=$2 out=$3 here=$4
mkdir -p "$out"
log="$out/game_window.log"
# the menu run is a new player's: its own empty settings, so the first-time panels show
rm -rf "$out/menu_window_config"
TARVEX_CONFIG_HOME="$out/menu_window_config" TARVEX_DATA_HOME="$out/menu_window_data" \
xvfb-run -a -s '-screen 0 1280x720x24' "$game" --frames 600 --dt 0.0166667 --input "$here/menu_window.input" \
    --screenshot "$out/menu_window.png" >"$out/menu_window.log" 2>&1 || { cat "$out/menu_window.log"; echo "the menu failed"; exit 1; }
grep -q "^frames=600 " "$out/menu_window.log" || { echo "not every menu frame was drawn"; exit 1; }
grep -q "first-time difficulty: Balanced" "$out/menu_window.log" || { echo "the first-time panels were not passed"; exit 1; }
colours=$(identify -format '%k' "$out/menu_window.png")
[ "$colours" -gt 200 ] || { echo "menu screenshot has only $colours colours: blank?"; exit 1; }
frames=180
xvfb-run -a -s '-screen 0 1280x720x24' "$game" --scene scenes/desert_range.json --frames $frames --dt 0.0166667 --input "$here/game_window.input" \
    --screenshot "$out/game_window.png" >"$log" 2>&1 || { cat "$log"; echo "the game failed"; exit 1; }
cat "$log"
grep -q "^frames=$frames " "$log" || { echo "not every frame was drawn"; exit 1; }
grep -q "^frames=$frames avg_ms=[0-9.]* p99_ms=[0-9.]* max_ms=" "$log" || { echo "no frame time percentile"; exit 1; }
worst=$(sed -n 's/.*max_ms=\([0-9.]*\).*/\1/p' "$log")
awk -v m="$worst" 'BEGIN { exit !(m < 60000) }' || { echo "a frame took ${worst} ms: the loop stalled"; exit 1; }
"$check" "$out/game_window.png" 1280 720
# without a display the game says so in one line and fails
if env -u DISPLAY -u WAYLAND_DISPLAY "$game" --frames 1 2>"$out/no_display.txt"; then echo "ran without a display"; exit 1; fi
test "$(wc -l <"$out/no_display.txt")" -eq 1 || { cat "$out/no_display.txt"; echo "more than one line"; exit 1; }
echo ok
