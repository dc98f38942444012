#!/usr/bin/env bash
# Records the indoor range's level 1 as scripted with the headless runner, replays the recording in another
# run and checks that the lane's shot card (and the career's rating) came out the same; a replay
# asked for another seed than the recording's is refused.
set -euo pipefail
runner=$1 script=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
card() { echo "$1" | tail -n 1 | grep -o '"name":"Lane1Counter".*' | grep -o '"shotCard":{.*}}' | head -c 100000; }
rating() { echo "$1" | tail -n 1 | grep -o '"ratings":\[[^]]*\]'; }
first=$("$runner" --scene scenes/indoor_range.json --frames 2400 --seed 7 --input "$script" --record "$dir/drill.input")
grep -q '^seed 7$' "$dir/drill.input" || { echo "no seed line in the recording"; exit 1; }
grep -q '^f1 dt ' "$dir/drill.input" || { echo "no frame steps in the recording"; exit 1; }
a=$(card "$first")
[ -n "$a" ] || { echo "the recorded run has no shot card"; exit 1; }
echo "$a" | grep -q '"impacts":\[{"shot":1,"x":' || { echo "the card has no holes: $a"; exit 1; }
# the replay keeps its own frame steps, whatever --dt says
second=$("$runner" --scene scenes/indoor_range.json --frames 2400 --dt 0.05 --input "$dir/drill.input")
b=$(card "$second")
[ "$a" = "$b" ] || { echo "the replay's card differs:"; echo "$a"; echo "$b"; exit 1; }
[ "$(rating "$first")" = "$(rating "$second")" ] || { echo "the replay's rating differs"; exit 1; }
if "$runner" --scene scenes/indoor_range.json --frames 10 --seed 8 --input "$dir/drill.input" >"$dir/out" 2>"$dir/err"; then
    echo "a replay under another seed was not refused"; exit 1
fi
grep -q "recording was made with seed 7" "$dir/err" || { cat "$dir/err"; echo "no reason given"; exit 1; }
echo "card: $a" | head -c 400; echo
echo ok
