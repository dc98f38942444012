#!/usr/bin/env bash
# The stored shadow level reaches the renderer in the real window: the outdoor range opened on its
# lobby with level 0 (best) and with level 4 (off) must differ where the firing line's roof throws
# its shadow, and the store must still hold the level each run started with.
set -euo pipefail
game=$1 out=$2
mkdir -p "$out"
for level in 0 4; do
    dir="$out/shadow_level_$level"
    rm -rf "$dir"
    mkdir -p "$dir/config" "$dir/data"
    printf '{"shadowQuality": {"i": %d}}\n' "$level" >"$dir/config/settings.json"
    TARVEX_DATA_HOME="$dir/data" TARVEX_CONFIG_HOME="$dir/config" \
        xvfb-run -a -s '-screen 0 1280x720x24' "$game" --scene scenes/outdoor_range.json --frames 30 --dt 0.0166667 \
        --screenshot "$dir/shot.png" >"$dir/log" 2>&1 || { cat "$dir/log"; echo "the game failed at level $level"; exit 1; }
    tr -d ' \n' <"$dir/config/settings.json" | grep -q "\"shadowQuality\":{\"i\":$level}" ||
        { cat "$dir/config/settings.json"; echo "the store lost shadow level $level"; exit 1; }
done
# the floor under the firing line's roof, below the booth counters: in shadow at level 0, lit at level 4
crop='200x60+380+650'
dark0=$(convert "$out/shadow_level_0/shot.png" -crop "$crop" -colorspace Gray -format '%[fx:mean]' info:)
dark4=$(convert "$out/shadow_level_4/shot.png" -crop "$crop" -colorspace Gray -format '%[fx:mean]' info:)
echo "floor brightness: level 0 $dark0, level 4 $dark4"
awk -v a="$dark0" -v b="$dark4" 'BEGIN { exit !(b > a + 0.05) }' ||
    { echo "level 4 is not brighter under the roof than level 0: the level did not reach the renderer"; exit 1; }
echo ok
