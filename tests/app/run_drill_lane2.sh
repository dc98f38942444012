#!/usr/bin/env bash
# Plays the second lane's ten-shot drill headless with the seven-round pistol: the drill takes ten
# shots over a reload in its middle, then ends and is rated.
set -euo pipefail
runner=$1 script=$2
out=$("$runner" --scene 1 --frames 2400 --input "$script")
echo "$out" | grep 'message' | head -n 40
report=$(echo "$out" | tail -n 1)
lane2=$(echo "$report" | grep -o '{"name":"Lane2Counter"[^}]*}')
echo "$lane2"
echo "$report" | grep -q '"weapon":"[^"]*pistol"' || { echo "the pistol was not taken from the rack"; exit 1; }
echo "$lane2" | grep -q '"fixedShots":10' || { echo "the drill is not ten shots"; exit 1; }
echo "$lane2" | grep -q '"shotsFired":10' || { echo "not ten shots were counted"; exit 1; }
echo "$lane2" | grep -q '"finished":true' || { echo "the drill did not finish"; exit 1; }
echo "$out" | grep -q "Reloading" || { echo "no reload in the middle of the drill"; exit 1; }
echo "$report" | grep -q '"ratings":\[{"world":1,"level":2,' || { echo "no rating recorded"; exit 1; }
echo ok
