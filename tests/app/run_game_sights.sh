#!/usr/bin/env bash
# The sight pictures in a real window on a virtual display: the pistol's iron sights at 10 m, the
# rifle's red dot at 30 m, the bolt rifle's scope at 50 m at its lowest and highest power, the range
# card over the scope and the sight's touch buttons (kept as artifacts); then the scope turned down to the bare sand in a 1920x1080 window at 3x, 6x and 12x, where the
# gap between the reticle's posts, which begin five mils from its centre, is measured on the frame:
# in the first focal plane it spans ten mils of the view at every power.
set -euo pipefail
game=$1 out=$2 here=$(cd "$3" && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)
cd "$out"

shoot() {  # name weapon distance width height script [game options]
    local name=$1 weapon=$2 distance=$3 w=$4 h=$5 script=$6 extra=${7:-}
    bash "$here/sight_lane.sh" "$out/sight_lane_$name.json" "$weapon" "$distance"
    printf '%b' "$script" >"$out/sight_$name.input"
    TARVEX_DATA_HOME="$out/sight_data_$name" TARVEX_CONFIG_HOME="$out/sight_config_$name" \
    xvfb-run -a -s "-screen 0 ${w}x${h}x24" "$game" --scene "$out/sight_lane_$name.json" --width "$w" --height "$h" \
        --frames 300 --dt 0.0166667 --input "$out/sight_$name.input" --screenshot "$out/sight_$name.png" $extra \
        >"$out/sight_$name.log" 2>&1 || { cat "$out/sight_$name.log"; echo "the game failed ($name)"; exit 1; }
    grep -q "^frames=300 " "$out/sight_$name.log" || { echo "not every frame was drawn ($name)"; exit 1; }
    [ "$(identify -format '%wx%h' "$out/sight_$name.png")" = "${w}x${h}" ] || { echo "screenshot size ($name)"; exit 1; }
}
grey() {  # file x y: the grey level 0..255 of one pixel
    convert "$1" -crop "1x1+$2+$3" +repage -colorspace gray -depth 8 -format '%[fx:int(255*p{0,0})]' info:
}

aim='1.0 lock\n2.5 down Mouse1\n'
shoot iron 1 10 1280 720 "$aim"
shoot dot 3 30 1280 720 "$aim"
shoot scope 5 50 1280 720 "$aim"
shoot scope12 5 50 1280 720 "${aim}$(for i in $(seq 9); do printf '3.%d scroll 1\\n' "$i"; done)"
shoot card 5 50 1280 720 "${aim}3.5 tap K\n"
# on a phone: the free mouse is a finger, the aim button (bottom right) raises the scope
shoot touch 5 50 1280 720 '1.0 pointer 960 110\n1.2 down Mouse0\n1.3 up Mouse0\n' --touch

for n in iron dot scope scope12 card touch; do
    colours=$(identify -format '%k' "$out/sight_$n.png")
    [ "$colours" -gt 100 ] || { echo "the $n picture has only $colours colours"; exit 1; }
done
# the eyepiece: a round view in a black mask; the iron sights and the dot leave the corners alone
for n in scope scope12 touch; do
    [ "$(grey "$out/sight_$n.png" 20 20)" -lt 10 ] || { echo "no mask round the $n eyepiece"; exit 1; }
    [ "$(grey "$out/sight_$n.png" 560 200)" -gt 60 ] || { echo "the $n eyepiece is dark"; exit 1; }
done
# the range card over the scope, and the touch buttons drawn over the mask (the elevation-up arrow at
# the left)
[ "$(grey "$out/sight_card.png" 760 200)" -gt 60 ] || { echo "the card's eyepiece is dark"; exit 1; }
[ "$(grey "$out/sight_touch.png" 150 172)" -gt 30 ] || { echo "the touch buttons are under the scope's mask"; exit 1; }
for n in iron dot; do
    [ "$(grey "$out/sight_$n.png" 20 20)" -gt 60 ] || { echo "the $n picture is masked"; exit 1; }
done

# ten mils between the posts at every power
ground='1.0 lock\n1.5 move 0 -240\n2.5 down Mouse1\n'
for power in 3 6 12; do
    notches=$(for i in $(seq $((power - 3))); do printf '3.%d scroll 1\\n' "$i"; done)
    shoot "mil$power" 5 50 1920 1080 "${ground}${notches}"
    # a band of rows round the middle as grey levels: the thin line is the row dark from edge to
    # edge; just above it, the posts are the dark runs that reach the edges
    gap=$(convert "$out/sight_mil$power.png" -crop 1920x120+0+480 +repage -alpha off -colorspace gray -depth 8 txt:- |
        awk -F'[,: ()]+' 'NR > 1 { v[$1, $2] = ($3 < 60) } END {
            best = -1
            for (y = 0; y < 120; y++) { n = 0; for (x = 0; x < 1920; x++) n += v[x, y]; if (n > best) { best = n; row = y } }
            y = row - 1
            for (r = 1919; r > 0 && v[r - 1, y]; r--) ;
            for (l = 0; l < 1919 && v[l + 1, y]; l++) ;
            print r - l - 1 }')
    want=$(awk -v p="$power" 'BEGIN { printf "%.2f", 10 * 540 * p / (1000 * 0.57735027) }')
    echo "${power}x: posts $gap px apart, ten mils are $want px"
    awk -v g="$gap" -v w="$want" 'BEGIN { d = g - w; if (d < 0) d = -d; exit !(d <= 1.5 + 0.02 * w) }' ||
        { echo "the reticle's marks do not subtend their mils at ${power}x"; exit 1; }
done
echo ok
