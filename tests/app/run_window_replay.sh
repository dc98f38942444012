#!/usr/bin/env bash
# Records the indoor range's level 1 as scripted, in the real window (virtual display) and replays the
# recording headless: the shot card the window kept in its history must be the replay's card.
set -euo pipefail
game=$1 runner=$2 script=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export TARVEX_DATA_HOME="$dir/data" TARVEX_CONFIG_HOME="$dir/config"
xvfb-run -a -s '-screen 0 1280x720x24' "$game" --scene scenes/indoor_range.json --frames 1800 --dt 0.0166667 --seed 7 --input "$script" \
    --record "$dir/drill.input" >"$dir/game.log" 2>&1 || { cat "$dir/game.log"; echo "the game failed"; exit 1; }
[ -s "$dir/data/shot_cards.jsonl" ] || { echo "the window kept no shot card"; exit 1; }
"$runner" --scene scenes/indoor_range.json --frames 1800 --input "$dir/drill.input" >"$dir/replay.out"
# the card's shots, impacts, points and hit factor, numbers rounded alike (the report reformats them)
card() {
    sed -n 's/.*"drill":"Indoor Range\/Lane1Counter"//; s/"group".*//p' "$1" | head -n 1 |
        grep -o '"[a-zA-Z]*":[-0-9.]*\|"zone":"[A-Za-z]*"' |
        awk -F: '$2 ~ /^[-0-9.]+$/ { printf "%s:%.2f\n", $1, $2; next } { print }'
}
a=$(card "$dir/data/shot_cards.jsonl")
b=$(card <(tail -n 1 "$dir/replay.out"))
[ -n "$a" ] || { echo "no card in the window's history"; exit 1; }
echo "$a" | grep -q '"zone"' || { echo "the card has no holes"; exit 1; }
[ "$a" = "$b" ] || { echo "the replay's card differs:"; diff <(echo "$a") <(echo "$b") || true; exit 1; }
echo "identical card: $(echo "$a" | grep -c '"zone"') holes"
echo ok
