#!/usr/bin/env bash
# A shadow level chosen on the settings screen applies to the running game at once. Both runs
# start at level 0 and go through the same clicks: pause, Settings, Video, the shadow list, then
# "Very high" (no change) or "Off", Close, Resume. The floor under the firing line's roof on the
# outdoor range must be lit in the run that chose "Off", and the store must hold the level chosen.
set -euo pipefail
game=$1 out=$2
mkdir -p "$out"
for level in 0 4; do
    dir="$out/quality_live_$level"
    rm -rf "$dir"
    mkdir -p "$dir/config" "$dir/data"
    printf '{"shadowQuality": {"i": 0}}\n' >"$dir/config/settings.json"
    # input y counts from the bottom of the 720-pixel window; list entries are 30 pixels apart
    printf 'f10 lock\nf60 tap Escape\nf70 pointer 640 300\nf72 tap Mouse0\nf80 pointer 445 595\nf82 tap Mouse0\nf88 pointer 505 330\nf90 tap Mouse0\nf96 pointer 505 %d\nf98 tap Mouse0\nf104 pointer 1080 635\nf106 tap Mouse0\nf112 pointer 640 480\nf114 tap Mouse0\n' \
        $((300 - 30 * level)) >"$dir/clicks.input"
    TARVEX_DATA_HOME="$dir/data" TARVEX_CONFIG_HOME="$dir/config" \
        xvfb-run -a -s '-screen 0 1280x720x24' "$game" --scene scenes/outdoor_range.json --frames 140 --dt 0.0166667 \
        --input "$dir/clicks.input" --screenshot "$dir/shot.png" >"$dir/log" 2>&1 ||
        { cat "$dir/log"; echo "the game failed choosing level $level"; exit 1; }
    tr -d ' \n' <"$dir/config/settings.json" | grep -q "\"shadowQuality\":{\"i\":$level}" ||
        { cat "$dir/config/settings.json"; echo "the store does not hold the chosen level $level"; exit 1; }
done
crop='200x60+380+650'
kept=$(convert "$out/quality_live_0/shot.png" -crop "$crop" -colorspace Gray -format '%[fx:mean]' info:)
off=$(convert "$out/quality_live_4/shot.png" -crop "$crop" -colorspace Gray -format '%[fx:mean]' info:)
echo "floor brightness: level kept at 0 $kept, changed to 4 $off"
awk -v a="$kept" -v b="$off" 'BEGIN { exit !(b > a + 0.05) }' ||
    { echo "choosing Off on the settings screen did not reach the running renderer"; exit 1; }
echo ok
