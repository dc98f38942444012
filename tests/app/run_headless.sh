#!/usr/bin/env bash
# The headless runner loads the main menu (scene 0) and a range by its file (which carries its own
# controllers), runs frames and ends with a JSON report; a missing scene fails with a message and a
# non-zero exit code.
set -euo pipefail
runner=$1
out=$("$runner" --scene 0 --frames 30)
echo "$out" | tail -n 3
echo "$out" | tail -n 1 | grep -q '"frames":30' || { echo "no report with 30 frames"; exit 1; }
echo "$out" | tail -n 1 | grep -q '"scene":"Main Menu"' || { echo "scene 0 is not the main menu"; exit 1; }
out=$("$runner" --scene scenes/indoor_range.json --frames 60)
echo "$out" | tail -n 1 | grep -q '"scene":"Indoor Range"' || { echo "scenes/indoor_range.json is not the indoor range"; exit 1; }
# the range alone starts its registry: the player stands in the lobby behind booth 1
echo "$out" | tail -n 1 | grep -q '"player":\[-16.5,[0-9.]*,-4.5\]' || { echo "the player is not in the lobby"; exit 1; }
# the career's ranges: the indoor hall hums with its ventilation, the others play the open air
for scene in indoor_range:indoor plates_range:outdoor targets_range:outdoor outdoor_range:outdoor desert_range:outdoor; do
  out=$("$runner" --scene "scenes/${scene%%:*}.json" --frames 60)
  echo "$out" | tail -n 1 | grep -q "\"background\":{\"clip\":\"ambience_${scene#*:}_loop.wav\",\"playing\":true,\"mute\":false}" ||
      { echo "${scene%%:*} does not play the ${scene#*:} ambience"; exit 1; }
done
# an authoring command reaches a lane that is off until its level opens: the poses of its bodies are
# the ones stored (a copy of the scene is authored: the command writes into the file it ran on)
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp "$(dirname "$0")/../../assets/scenes/outdoor_range.json" "$copy/outdoor.json"
out=$("$runner" --scene "$copy/outdoor.json" --frames 0 --author Outdoor/World/Lane6/Lane6Counter/GasBottle/Reset:GetInitialValuesContext)
echo "$out" | grep -q '^authored Outdoor/World/Lane6/Lane6Counter/GasBottle/Reset:GetInitialValuesContext: nothing changed$' ||
    { echo "$out" | grep '^authored'; echo "authoring a switched-off lane did not find its bodies' poses as stored"; exit 1; }
if "$runner" --scene no/such/scene.json --frames 3 2>err.txt; then echo "a missing scene did not fail"; exit 1; fi
grep -q "cannot read" err.txt || { cat err.txt; echo "no clear message for a missing scene"; exit 1; }
if "$runner" --frames 3 2>/dev/null; then echo "missing --scene accepted"; exit 1; fi
echo ok
