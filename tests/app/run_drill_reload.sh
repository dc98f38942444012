#!/usr/bin/env bash
# Plays the targets range's level 6, the NATO silhouette popping up at 100 m, headless, reached
# from the lobby through levels 1 to 5 (each ended by the developer chord and Next), and reloads
# right after the last shot: the reload starts before the last booking ends the drill and completes
# after it. The ended counter must keep its shots and points until the drill has recorded them,
# and the career must hold that rating.
set -euo pipefail
runner=$1 script=$2
. "$(dirname "$0")/level_chain.sh"
out=$(play_level "$runner" scenes/targets_range.json 6 "$script" 36)
level=$(echo "$out" | sed -n '/message (narrator 1): NATO Silhouette Targets$/,$p')
[ -n "$level" ] || { echo "level 6 did not start"; exit 1; }
echo "$level" | grep 'message' | head -n 40
report=$(echo "$out" | tail -n 1)
reload=$(echo "$level" | grep -n 'message (narrator 0): Reloading' | tail -n 1 | cut -d: -f1)
final=$(echo "$level" | grep -n 'Final Score' | head -n 1 | cut -d: -f1)
[ -n "$reload" ] && [ -n "$final" ] && [ "$reload" -lt "$final" ] ||
    { echo "the reload did not start before the drill ended"; exit 1; }
lane=$(echo "$report" | grep -o '{"name":"Lane6Counter"[^}]*}')
echo "$lane"
echo "$lane" | grep -q '"finished":true' || { echo "the drill's counter was re-armed"; exit 1; }
echo "$lane" | grep -q '"shotsFired":14' || { echo "the counter lost its shots"; exit 1; }
points=$(echo "$lane" | grep -o '"points":[0-9.]*' | sed 's/.*://')
maxref=$(echo "$lane" | grep -o '"maxPointRef":[0-9.]*' | sed 's/.*://')
# with the sights set to the silhouette's distance every shot at the risen silhouette hits; a hit
# drops it for 1 to 3 s, so at a shot a second about every other shot finds it down: at least five
# of the fourteen hit
awk -v p="$points" 'BEGIN { exit !(p >= 25) }' || { echo "too few points kept ($points of 70)"; exit 1; }
rating=$(echo "$report" | grep -o '{"world":3,"level":6,"rating":[0-9.]*' | sed 's/.*"rating"://')
[ -n "$rating" ] || { echo "no rating recorded for the drill"; exit 1; }
awk -v r="$rating" -v p="$points" -v m="$maxref" 'BEGIN { d = r - p * 5 / m; exit !(d < 1e-3 && d > -1e-3) }' ||
    { echo "rating $rating does not match $points of $maxref"; exit 1; }
echo "rating $rating from $points of $maxref"
echo ok
