#!/usr/bin/env bash
# The career's range scenes as a new player finds them: each opens on its lobby behind the firing
# line, with the weapon rack and the pad that opens level 1.
#   levels_1_2 (indoor range): the pistol from the rack, level 1 shot clean (rated at least 4, paid
#     moneyArray[3] = 150 on the starting 100), Next on the results screen opens level 2, whose
#     target runs across the lane: the aim held at the lane centre hits it sometimes and misses it
#     sometimes, the rating stays below 1 and level 3 stays locked.
#   level_9 (indoor range): levels 1 to 8 ended by the developer chord, each followed by Next; level
#     9's pop-up plates come up one at a time, each once, against the 60 s countdown: without a hit
#     the drill ends when the last plate has dropped, before the countdown, rated 0 and paying
#     nothing, and level 10 stays locked.
#   plates_1 (plates range): the six paddles of the dueling tree knocked over one shot each end the
#     drill at once (all hit): rated 5, paid the world's moneyArray[3] = 180, level 2 open.
#   chain SCENE WORLD LEVELS: every level of the scene opened in turn, from level 1 through Next on
#     each results screen, each ended by the developer chord; after the last one Next opens the
#     level screen.
set -euo pipefail
runner=$1 case=$2
shift 2
rating_of() {  # world level: the rating recorded in the career, empty when none
  echo "$report" | grep -o "{\"world\":$1,\"level\":$2,\"rating\":[-0-9.e]*" | sed 's/.*"rating"://'
}
is_open() {  # world level: open and not rated yet
  echo "$report" | grep -o '"open":\[[][0-9,]*\]' | grep -q "\[$1,$2\]"
}
counter_of() { echo "$report" | grep -o "{\"name\":\"Lane$1Counter\"[^}]*}"; }
money_of() { echo "$report" | grep -o '"career":{"money":[0-9]*' | sed 's/.*://'; }
. "$(dirname "$0")/level_chain.sh"
case "$case" in
levels_1_2)
  script=$1
  out=$("$runner" --scene scenes/indoor_range.json --frames 4800 --input "$script")
  report=$(echo "$out" | tail -n 1)
  echo "$out" | grep 'message' | grep -v 'Hit\|Miss\|Bullseye' | head -n 40
  echo "$report" | grep -q '"scene":"Indoor Range"' || { echo "not the indoor range"; exit 1; }
  echo "$report" | grep -q '"weapon":"[^"]*pistol"' || { echo "the pistol was not taken from the rack"; exit 1; }
  echo "$out" | grep -q 'message (narrator 1): Target at 10m$' || { echo "level 1 did not start with its slot text"; exit 1; }
  r1=$(rating_of 1 1)
  [ -n "$r1" ] || { echo "no rating for level 1"; exit 1; }
  awk -v r="$r1" 'BEGIN { exit !(r >= 4) }' || { echo "level 1 rated $r1, below 4"; exit 1; }
  echo "$out" | grep -q 'message (narrator 1): Target at 10m in Motion' || { echo "Next did not open level 2"; exit 1; }
  l2=$(counter_of 2)
  echo "$l2"
  echo "$l2" | grep -q '"finished":true' || { echo "level 2 did not finish"; exit 1; }
  echo "$l2" | grep -q '"shotsFired":14' || { echo "level 2 is not two magazines"; exit 1; }
  hits=$(echo "$l2" | grep -o '"hitsBooked":[0-9]*' | sed 's/.*://')
  misses=$(echo "$l2" | grep -o '"missesBooked":[0-9]*' | sed 's/.*://')
  [ "$hits" -gt 0 ] && [ "$misses" -gt 0 ] || { echo "a still aim at a running target: $hits hits, $misses misses"; exit 1; }
  r2=$(rating_of 1 2)
  awk -v r="${r2:-0}" 'BEGIN { exit !(r < 1) }' || { echo "level 2 rated $r2 with the aim held still"; exit 1; }
  [ -z "$(rating_of 1 3)" ] && ! is_open 1 3 || { echo "level 3 was opened"; exit 1; }
  # 100 to start, 150 for level 1, nothing for level 2 (rated below 2.5)
  money=$(money_of)
  [ "$money" -eq 250 ] || { echo "money $money, expected 250"; exit 1; }
  echo "level 1 $r1, level 2 $r2 ($hits hits, $misses misses), money $money"
  ;;
level_9)
  input=$(mktemp)
  trap 'rm -f "$input"' EXIT
  { lobby; for l in 1 2 3 4 5 6 7 8; do chord_level $((4 + 16 * (l - 1))); done
    printf '131.70 lock\n132.20 tap E\n132.80 tap E\n133.40 tap E\n'; } >"$input"
  out=$("$runner" --scene scenes/indoor_range.json --frames 11400 --input "$input")
  report=$(echo "$out" | tail -n 1)
  echo "$out" | grep 'message\|Drill:' | head -n 60
  for l in 1 2 3 4 5 6 7 8; do
    [ "$(rating_of 1 $l)" = 5 ] || { echo "level $l was not ended by the chord"; exit 1; }
  done
  echo "$out" | grep -q 'message (narrator 1): Dynamic Shooting Drill' || { echo "level 9 did not start"; exit 1; }
  l9=$(counter_of 9)
  echo "$l9"
  echo "$l9" | grep -q '"finished":true' || { echo "level 9 did not finish"; exit 1; }
  echo "$l9" | grep -q '"maxPointRef":12' || { echo "level 9 is not twelve plates"; exit 1; }
  start=$(echo "$out" | grep 'message (narrator 1): Get Ready' | tail -n 1 | sed 's/\[frame \([0-9]*\)\].*/\1/')
  end=$(echo "$out" | grep 'Final Score' | tail -n 1 | sed 's/\[frame \([0-9]*\)\].*/\1/')
  seconds=$(( (end - start) / 60 ))
  # twelve plates, each up 2 s after 1 +- 0.5 s, one at a time: well over 24 s, inside the 60 s
  [ "$seconds" -ge 24 ] && [ "$seconds" -lt 60 ] || { echo "level 9 ran $seconds s"; exit 1; }
  echo "$out" | grep -q 'Drill: 1,9 Score: 0 ' || { echo "level 9 without a hit is not rated 0"; exit 1; }
  [ -z "$(rating_of 1 10)" ] && ! is_open 1 10 || { echo "level 10 was opened"; exit 1; }
  money=$(money_of)
  [ "$money" -eq 100 ] || { echo "money $money: the chord pays nothing and a 0 rating pays 0"; exit 1; }
  echo "level 9 ran $seconds s"
  ;;
plates_1)
  script=$1
  out=$("$runner" --scene scenes/plates_range.json --frames 2400 --input "$script")
  report=$(echo "$out" | tail -n 1)
  echo "$out" | grep 'message' | head -n 30
  echo "$report" | grep -q '"scene":"Plates Range"' || { echo "not the plates range"; exit 1; }
  l1=$(counter_of 1)
  echo "$l1"
  echo "$l1" | grep -q '"finished":true' || { echo "the drill did not end"; exit 1; }
  echo "$l1" | grep -q '"shotsFired":6,' || { echo "not ended after the sixth paddle"; exit 1; }
  [ "$(rating_of 2 1)" = 5 ] || { echo "rated $(rating_of 2 1), not 5"; exit 1; }
  [ "$(money_of)" -eq 280 ] || { echo "money $(money_of), expected 100 + 180"; exit 1; }
  is_open 2 2 || { echo "level 2 not opened"; exit 1; }
  ;;
chain)
  scene=$1 world=$2 levels=$3
  input=$(mktemp)
  trap 'rm -f "$input"' EXIT
  { lobby; for l in $(seq 1 "$levels"); do chord_level $((4 + 16 * (l - 1))); done; } >"$input"
  frames=$(( (6 + 16 * levels) * 60 ))
  out=$("$runner" --scene "$scene" --frames $frames --input "$input")
  report=$(echo "$out" | tail -n 1)
  echo "$out" | grep 'Drill:\|error\|warn' | head -n 40
  for l in $(seq 1 "$levels"); do
    [ "$(rating_of "$world" "$l")" = 5 ] || { echo "level $world-$l was not reached and ended"; exit 1; }
  done
  echo "$report" | grep -q '"levelScreen":true' || { echo "the last level's Next did not open the level screen"; exit 1; }
  echo "$levels levels"
  ;;
*) echo "unknown case $case"; exit 2 ;;
esac
echo ok
