#!/usr/bin/env bash
# Plays the plates range's dueling tree (level 2-1) in a real window on a virtual display, three
# paddles in: the lane's camera must feed the HUD's target view (a picture in the panel at the top
# right, not a plain rectangle), and the frame loop must not stall.
set -euo pipefail
game=$1 script=$2 out=$3
mkdir -p "$out"
log="$out/game_plates.log"
shot="$out/game_plates.png"
frames=630
xvfb-run -a -s '-screen 0 1280x720x24' "$game" --scene scenes/plates_range.json --frames $frames --dt 0.0166667 --input "$script" \
    --screenshot "$shot" >"$log" 2>&1 || { cat "$log"; echo "the game failed"; exit 1; }
tail -n 2 "$log"
grep -q "^frames=$frames " "$log" || { echo "not every frame was drawn"; exit 1; }
size=$(identify -format '%wx%h' "$shot")
[ "$size" = "1280x720" ] || { echo "screenshot is $size"; exit 1; }
# the target view panel: 320 px square, 24 px from the right, 96 px from the top
view=$(convert "$shot" -crop 300x300+945+105 +repage -format '%k' info:)
[ "$view" -gt 100 ] || { echo "the target view shows only $view colours: no camera picture"; exit 1; }
if grep -q "could not be read" "$log"; then echo "a camera texture was taken for a file"; exit 1; fi
echo "target view $view colours"
echo ok
