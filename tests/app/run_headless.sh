#!/usr/bin/env bash
# The headless runner loads the main menu (scene 0) and the range (scene 1, which carries its own
# controllers), runs frames and ends with a JSON report; a missing scene fails with a message and a
# non-zero exit code.
set -euo pipefail
runner=$1
out=$("$runner" --scene 0 --frames 30)
echo "$out" | tail -n 3
echo "$out" | tail -n 1 | grep -q '"frames":30' || { echo "no report with 30 frames"; exit 1; }
echo "$out" | tail -n 1 | grep -q '"scene":"Main Menu"' || { echo "scene 0 is not the main menu"; exit 1; }
out=$("$runner" --scene 1 --frames 60)
echo "$out" | tail -n 1 | grep -q '"scene":"Outdoor Range"' || { echo "scene 1 is not the range"; exit 1; }
# the range alone starts its registry: the player stands at lane 1's firing point
echo "$out" | tail -n 1 | grep -q '"player":\[-4.0,' || { echo "the player is not at lane 1"; exit 1; }
echo "$out" | tail -n 1 | grep -q '"background":{"clip":"ambience_outdoor_loop.wav","playing":true,"mute":false}' ||
    { echo "the range plays no ambience"; exit 1; }
# the career's ranges: the indoor hall hums with its ventilation, the others play the open air
for scene in indoor_range:indoor plates_range:outdoor targets_range:outdoor outdoor_range:outdoor desert_range:outdoor; do
  out=$("$runner" --scene "scenes/${scene%%:*}.json" --frames 60)
  echo "$out" | tail -n 1 | grep -q "\"background\":{\"clip\":\"ambience_${scene#*:}_loop.wav\",\"playing\":true,\"mute\":false}" ||
      { echo "${scene%%:*} does not play the ${scene#*:} ambience"; exit 1; }
done
if "$runner" --scene no/such/scene.json --frames 3 2>err.txt; then echo "a missing scene did not fail"; exit 1; fi
grep -q "cannot read" err.txt || { cat err.txt; echo "no clear message for a missing scene"; exit 1; }
if "$runner" --frames 3 2>/dev/null; then echo "missing --scene accepted"; exit 1; fi
echo ok
