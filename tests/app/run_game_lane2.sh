#!/usr/bin/env bash
# Plays into the second lane's drill in a real window on a virtual display and keeps the picture
# taken behind the sights at the 30 m target with a hit message shown: the console's band must be
# dark over the white paper, and the target must show its printed zones (red bull, yellow ring).
set -euo pipefail
game=$1 script=$2 out=$3
mkdir -p "$out"
log="$out/game_lane2.log" shot="$out/game_lane2.png"
frames=785
xvfb-run -a -s '-screen 0 1280x720x24' "$game" --scene 1 --frames $frames --dt 0.0166667 --input "$script" \
    --screenshot "$shot" >"$log" 2>&1 || { cat "$log"; echo "the game failed"; exit 1; }
tail -n 2 "$log"
grep -q "^frames=$frames " "$log" || { echo "not every frame was drawn"; exit 1; }
size=$(identify -format '%wx%h' "$shot")
[ "$size" = "1280x720" ] || { echo "screenshot is $size"; exit 1; }
mean() { convert "$shot" -crop "$1" +repage -colorspace gray -format '%[fx:mean]' info:; }
# the console's band (bottom middle, left of its text) lies over the paper and the card
band=$(mean 100x80+170+590)
awk -v m="$band" 'BEGIN { exit !(m < 0.25) }' || { echo "the console band is not dark over the paper (mean $band)"; exit 1; }
# the target's middle (round the sights' centre) holds red and yellow
reds=$(convert "$shot" -crop 300x260+500+260 +repage -fx 'r>0.55&&g<0.3&&b<0.3?1:0' -format '%[fx:mean]' info:)
yellows=$(convert "$shot" -crop 300x260+500+260 +repage -fx 'r>0.7&&g>0.55&&b<0.35?1:0' -format '%[fx:mean]' info:)
awk -v r="$reds" -v y="$yellows" 'BEGIN { exit !(r > 0.02 && y > 0.02) }' ||
    { echo "the bullseye shows no red bull or yellow ring (red $reds, yellow $yellows)"; exit 1; }
echo "band $band, red $reds, yellow $yellows"
echo ok
