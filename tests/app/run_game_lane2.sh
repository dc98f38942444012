#!/usr/bin/env bash
# Plays into the indoor range's level 1 in a real window on a virtual display and keeps the picture
# taken behind the pistol's sights at the 10 m target with a hit message shown: the console's band
# must be dark over the range, and the paper must sit on the front post at the sights' centre.
set -euo pipefail
game=$1 script=$2 out=$3
mkdir -p "$out"
log="$out/game_lane2.log" shot="$out/game_lane2.png"
frames=540
xvfb-run -a -s '-screen 0 1280x720x24' "$game" --scene scenes/indoor_range.json --frames $frames --dt 0.0166667 --input "$script" \
    --screenshot "$shot" >"$log" 2>&1 || { cat "$log"; echo "the game failed"; exit 1; }
tail -n 2 "$log"
grep -q "^frames=$frames " "$log" || { echo "not every frame was drawn"; exit 1; }
size=$(identify -format '%wx%h' "$shot")
[ "$size" = "1280x720" ] || { echo "screenshot is $size"; exit 1; }
mean() { convert "$shot" -crop "$1" +repage -colorspace gray -format '%[fx:mean]' info:; }
# the console's band (bottom middle, left of its text) lies over the range
band=$(mean 100x80+170+590)
awk -v m="$band" 'BEGIN { exit !(m < 0.25) }' || { echo "the console band is not dark over the range (mean $band)"; exit 1; }
# the white paper above the front post's tip, at the middle of the view
paper=$(convert "$shot" -crop 24x16+628+346 +repage -fx 'r>0.7&&g>0.7&&b>0.6?1:0' -format '%[fx:mean]' info:)
awk -v p="$paper" 'BEGIN { exit !(p > 0.03) }' || { echo "no paper on the front sight (white $paper)"; exit 1; }
echo "band $band, paper $paper"
echo ok
