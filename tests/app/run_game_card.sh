#!/usr/bin/env bash
# Plays the indoor range's level 1 in a real window on a virtual display of WIDTHxHEIGHT, skips the end
# messages and keeps the picture of the results screen with the shot card beside the results: the
# card's face must show the bullseye's red and yellow with the orange group circle on it, right of
# the results panel, and the history file must hold the drill's card.
set -euo pipefail
game=$1 script=$2 out=$3 size=${4:-1280x720}
width=${size%x*} height=${size#*x}
mkdir -p "$out"
name="game_card_$size"
log="$out/$name.log" shot="$out/$name.png" input="$out/$name.input" data="$out/${name}_data"
rm -rf "$data"
# the drill ends about 29 s in; E skips the final message and the drill's last words, then the
# results play their sounds and open their buttons
{
  cat "$script"
  for t in 32 33 34 35 36 37; do echo "$t.00 tap E"; done
} >"$input"
frames=2520
TARVEX_CONFIG_HOME="$out/${name}_config" TARVEX_DATA_HOME="$data" \
xvfb-run -a -s "-screen 0 ${width}x${height}x24" "$game" --scene scenes/indoor_range.json --width "$width" --height "$height" \
    --frames $frames --dt 0.0166667 --input "$input" --screenshot "$shot" >"$log" 2>&1 ||
    { cat "$log"; echo "the game failed"; exit 1; }
tail -n 2 "$log"
grep -q "^frames=$frames " "$log" || { echo "not every frame was drawn"; exit 1; }
grep -q '"drill":"Indoor Range/Lane1Counter"' "$data/shot_cards.jsonl" || { echo "no card in the history"; exit 1; }
got=$(identify -format '%wx%h' "$shot")
[ "$got" = "$size" ] || { echo "screenshot is $got"; exit 1; }
# the results panel is 420 px wide at the left; the card's face is at the top of the rest, below
# the card's title
region="$(( width - 460 ))x$(( height * 4 / 10 ))+450+58"
share() { convert "$shot" -crop "$region" +repage -fx "$1" -format '%[fx:mean]' info:; }
red=$(share 'r>0.55&&g<0.3&&b<0.3?1:0')
yellow=$(share 'r>0.7&&g>0.55&&b<0.35?1:0')
orange=$(share 'r>0.85&&g>0.4&&g<0.7&&b<0.25?1:0')
dark=$(share 'r<0.12&&g<0.12&&b<0.12?1:0')
echo "face region $region: red $red, yellow $yellow, group circle $orange, dark $dark"
awk -v r="$red" -v y="$yellow" 'BEGIN { exit !(r > 0.01 && y > 0.01) }' || { echo "no bullseye on the card's face"; exit 1; }
awk -v o="$orange" 'BEGIN { exit !(o > 0.0003) }' || { echo "no group circle on the face"; exit 1; }
# the results panel's title (gold letters) stays at the top left, apart from the card
gold=$(convert "$shot" -crop 420x60+10+10 +repage -fx 'r>0.8&&g>0.7&&b<0.6&&b>0.3?1:0' -format '%[fx:mean]' info:)
awk -v g="$gold" 'BEGIN { exit !(g > 0.01) }' || { echo "no results title at the top left (gold $gold)"; exit 1; }
echo ok
