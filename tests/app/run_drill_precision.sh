#!/usr/bin/env bash
# Plays the indoor range's level 5, the precision drill of one magazine at the 30 m bullseye,
# headless with the seven-round pistol, reached from the lobby through levels 1 to 4 (each ended by
# the developer chord and Next): a reload with rounds left in the middle of the drill keeps it
# running; it ends after the magazine's seven shots and is rated by the points of its seven shots.
set -euo pipefail
runner=$1 script=$2
. "$(dirname "$0")/level_chain.sh"
out=$(play_level "$runner" scenes/indoor_range.json 5 "$script" 24)
echo "$out" | grep 'message' | tail -n 20
report=$(echo "$out" | tail -n 1)
lane=$(echo "$report" | grep -o '{"name":"Lane5Counter"[^}]*}')
echo "$lane"
echo "$report" | grep -q '"weapon":"[^"]*pistol"' || { echo "the pistol was not taken from the rack"; exit 1; }
echo "$out" | grep -q 'message (narrator 1): Basic Precision Shooting Drill$' || { echo "level 5 did not start"; exit 1; }
echo "$lane" | grep -q '"fixedShots":7,' || { echo "the drill is not one magazine of seven"; exit 1; }
echo "$lane" | grep -q '"shotsFired":7,' || { echo "not seven shots were counted"; exit 1; }
echo "$lane" | grep -q '"finished":true' || { echo "the drill did not finish"; exit 1; }
# the reload between the drill's first and last hit
level=$(echo "$out" | sed -n '/message (narrator 1): Basic Precision Shooting Drill$/,$p')
first=$(echo "$level" | grep -n 'Hit! +\|Bullseye! +' | head -n 1 | cut -d: -f1)
last=$(echo "$level" | grep -n 'Hit! +\|Bullseye! +' | tail -n 1 | cut -d: -f1)
reload=$(echo "$level" | grep -n 'Reloading' | head -n 1 | cut -d: -f1)
[ -n "$reload" ] && [ "$reload" -gt "$first" ] && [ "$reload" -lt "$last" ] ||
    { echo "no reload in the middle of the drill"; exit 1; }
raw=$(echo "$lane" | grep -o '"rawPoints":[0-9.]*' | sed 's/.*://')
rating=$(echo "$report" | grep -o '{"world":1,"level":5,"rating":[0-9.]*' | sed 's/.*"rating"://')
[ -n "$rating" ] || { echo "no rating recorded"; exit 1; }
# the sum of the points rates the drill (the precision is only shown): 5 for seven bullseyes
awk -v r="$rating" -v p="$raw" 'BEGIN { d = r - p * 5 / 35; exit !(d < 1e-3 && d > -1e-3) }' ||
    { echo "rating $rating does not match $raw points of 35"; exit 1; }
echo "rating $rating from $raw points"
echo ok
