#!/usr/bin/env bash
# Plays level 1 of the indoor range headless with a scripted player and checks, in the run report,
# that the pistol was taken, the drill ran to its end over both magazines, the shots were booked and
# the career recorded a rating of at least 4 (or MIN_RATING) for the level and paid for it (the
# scene starts the career with 100). Arguments after the script go to the runner (--touch: the touch controls of a phone).
set -euo pipefail
runner=$1 script=$2
shift 2
out=$("$runner" --scene scenes/indoor_range.json --frames 2400 --input "$script" "$@")
echo "$out" | grep 'message' | head -n 40
report=$(echo "$out" | tail -n 1)
echo "$report"
lane1=$(echo "$report" | grep -o '{"name":"Lane1Counter"[^}]*}')
echo "$lane1" | grep -q '"finished":true' || { echo "the drill did not finish"; exit 1; }
echo "$lane1" | grep -q '"shotsFired":14' || { echo "not both magazines were fired"; exit 1; }
echo "$report" | grep -q '"weapon":"[^"]*pistol"' || { echo "the pistol was not taken from the rack"; exit 1; }
echo "$out" | grep -q 'message (narrator 1): Welcome to the Basic Shooting drill' || { echo "the drill did not start"; exit 1; }
echo "$out" | grep -q "Final Score" || { echo "no final score shown"; exit 1; }
echo "$out" | grep -q "message (narrator 1): Drill finished" || { echo "the drill did not end"; exit 1; }
echo "$report" | grep -q "\"ratings\":\[{\"world\":1,\"level\":1," || { echo "no rating recorded in the career"; exit 1; }
rating=$(echo "$report" | grep -o '"ratings":\[{"world":1,"level":1,"rating":[0-9.]*' | sed 's/.*"rating"://')
min=${MIN_RATING:-4}
awk -v r="$rating" -v m="$min" 'BEGIN { exit !(r >= m) }' || { echo "rating $rating is below $min"; exit 1; }
money=$(echo "$report" | grep -o '"career":{"money":[0-9]*' | sed 's/.*://')
[ "$money" -gt 100 ] || { echo "no money paid (money $money)"; exit 1; }
echo "rating $rating, money $money"
echo ok
