#!/usr/bin/env bash
# Starts the game in a real window on a virtual display with a small scene that saves into slot 1
# and then opens the save screen in load mode; checks that the slot's screenshot was written at the
# window's size and that slot 1 shows it while the slots beside it stay empty.
set -euo pipefail
game=$1 scene=$2 out=$3
mkdir -p "$out"
data="$out/save_screen_data"
rm -rf "$data"
mkdir -p "$data"
log="$out/save_screen.log"
TARVEX_DATA_HOME="$data" xvfb-run -a -s '-screen 0 1280x720x24' "$game" --scene "$scene" --frames 240 --dt 0.0166667 \
    --screenshot "$out/save_screen.png" >"$log" 2>&1 || { cat "$log"; echo "the game failed"; exit 1; }
test -s "$data/TarvexRangeSave1.sav" || { echo "slot 1 was not saved"; exit 1; }
test -s "$data/TarvexRangeSave1.png" || { echo "slot 1 has no screenshot"; exit 1; }
size=$(identify -format '%wx%h' "$data/TarvexRangeSave1.png")
[ "$size" = "1280x720" ] || { echo "the slot's screenshot is $size"; exit 1; }
# mean colour of a slot's picture area (slots are 216 x 200, five to a row, centred)
mean() { convert "$out/save_screen.png" -crop "180x110+$1+165" +repage -format '%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]' info:; }
empty0=$(mean 86) shot1=$(mean 318) empty2=$(mean 550)
echo "slot 0: $empty0 / slot 1: $shot1 / slot 2: $empty2"
awk -v a="$empty0" -v b="$shot1" -v c="$empty2" 'BEGIN {
    split(a, x, " "); split(b, y, " "); split(c, z, " ");
    d = 0; e = 0;
    for (i = 1; i <= 3; i++) { t = y[i] - x[i]; if (t < 0) t = -t; if (t > d) d = t; u = z[i] - x[i]; if (u < 0) u = -u; if (u > e) e = u }
    exit !(d > 0.08 && e < 0.03) }' || { echo "slot 1 does not show its screenshot"; exit 1; }
echo ok
