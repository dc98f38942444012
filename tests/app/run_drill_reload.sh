#!/usr/bin/env bash
# Plays the third lane's drill headless and reloads right after the last shot: the reload starts
# before the last booking ends the drill and completes after it. The ended counter must keep its
# shots and points until the drill has recorded them, and the career must hold that rating.
set -euo pipefail
runner=$1 script=$2
out=$("$runner" --scene 1 --frames 2400 --input "$script")
echo "$out" | grep 'message' | head -n 40
report=$(echo "$out" | tail -n 1)
echo "$report"
reload=$(echo "$out" | grep -n 'message (narrator 0): Reloading' | tail -n 1 | cut -d: -f1)
final=$(echo "$out" | grep -n 'Final Score' | head -n 1 | cut -d: -f1)
[ -n "$reload" ] && [ -n "$final" ] && [ "$reload" -lt "$final" ] ||
    { echo "the reload did not start before the drill ended"; exit 1; }
lane3=$(echo "$report" | grep -o '{"name":"Lane3Counter"[^}]*}')
echo "$lane3" | grep -q '"finished":true' || { echo "the drill's counter was re-armed"; exit 1; }
echo "$lane3" | grep -q '"shotsFired":10' || { echo "the counter lost its shots"; exit 1; }
points=$(echo "$lane3" | grep -o '"points":[0-9.]*' | sed 's/.*://')
maxref=$(echo "$lane3" | grep -o '"maxPointRef":[0-9.]*' | sed 's/.*://')
awk -v p="$points" 'BEGIN { exit !(p > 0) }' || { echo "no points kept ($points)"; exit 1; }
rating=$(echo "$report" | grep -o '"ratings":\[[^]]*' | grep -o '{"world":1,"level":3,"rating":[0-9.]*' | sed 's/.*"rating"://')
[ -n "$rating" ] || { echo "no rating recorded for the drill"; exit 1; }
awk -v r="$rating" -v p="$points" -v m="$maxref" 'BEGIN { d = r - p * 5 / m; exit !(d < 1e-3 && d > -1e-3) }' ||
    { echo "rating $rating does not match $points of $maxref"; exit 1; }
echo "rating $rating from $points of $maxref"
echo ok
