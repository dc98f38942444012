#!/usr/bin/env bash
# Plays the first drill in a real window on a virtual display and keeps the picture taken behind the
# sights after the first magazine: it must show a scene (many colours), and the frame loop must not
# stall.
set -euo pipefail
game=$1 script=$2 out=$3
mkdir -p "$out"
log="$out/game_drill.log"
frames=900
xvfb-run -a -s '-screen 0 1280x720x24' "$game" --frames $frames --dt 0.0166667 --input "$script" \
    --screenshot "$out/game_drill.png" >"$log" 2>&1 || { cat "$log"; echo "the game failed"; exit 1; }
tail -n 3 "$log"
grep -q "^frames=$frames " "$log" || { echo "not every frame was drawn"; exit 1; }
worst=$(sed -n 's/.*max_ms=\([0-9.]*\).*/\1/p' "$log")
awk -v m="$worst" 'BEGIN { exit !(m < 60000) }' || { echo "a frame took ${worst} ms: the loop stalled"; exit 1; }
size=$(identify -format '%wx%h' "$out/game_drill.png")
[ "$size" = "1280x720" ] || { echo "screenshot is $size"; exit 1; }
colours=$(identify -format '%k' "$out/game_drill.png")
[ "$colours" -gt 200 ] || { echo "screenshot has only $colours colours: blank?"; exit 1; }
echo "screenshot $size, $colours colours"
echo ok
