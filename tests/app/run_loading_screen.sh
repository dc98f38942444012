#!/usr/bin/env bash
# The loading screen is on screen before the scene is built, with its caption in the player's
# language: one run per language, each keeping the loading picture. The game must say the picture
# was presented before the scene's first frame, and the three pictures must differ (the caption).
set -euo pipefail
game=$1 out=$2
mkdir -p "$out"
for language in 0 1 2; do
    dir="$out/loading_screen_$language"
    rm -rf "$dir"
    mkdir -p "$dir/config" "$dir/data"
    printf '{"CurrentLanguage": {"i": %d}}\n' "$language" >"$dir/config/settings.json"
    TARVEX_CONFIG_HOME="$dir/config" TARVEX_DATA_HOME="$dir/data" \
    xvfb-run -a -s '-screen 0 1280x720x24' "$game" --scene scenes/indoor_range.json --frames 1 --dt 0.0166667 \
        --loading-screenshot "$dir/loading.png" >"$dir/run.log" 2>&1 || { cat "$dir/run.log"; echo "the game failed"; exit 1; }
    grep -q "loading screen shown 3 times before the scene's first frame" "$dir/run.log" ||
        { cat "$dir/run.log"; echo "language $language: no loading screen before the scene"; exit 1; }
    line=$(grep '^frames=1 ' "$dir/run.log") || { cat "$dir/run.log"; echo "no frame line"; exit 1; }
    first=$(echo "$line" | sed -n 's/.*first_present_ms=\([0-9.]*\).*/\1/p')
    scene=$(echo "$line" | sed -n 's/.*start_ms=\([0-9.]*\).*/\1/p')
    [ -n "$first" ] && [ -n "$scene" ] || { echo "$line"; echo "the start figures are missing"; exit 1; }
    awk -v a="$first" -v b="$scene" 'BEGIN { exit !(a < b) }' ||
        { echo "$line"; echo "the loading screen came after the scene's first frame"; exit 1; }
    [ "$(identify -format '%wx%h' "$dir/loading.png")" = 1280x720 ] || { echo "language $language: no loading picture"; exit 1; }
    colours=$(identify -format '%k' "$dir/loading.png")
    [ "$colours" -gt 8 ] || { echo "language $language: the loading picture has $colours colours: no text?"; exit 1; }
done
for pair in "0 1" "0 2" "1 2"; do
    set -- $pair
    if cmp -s "$out/loading_screen_$1/loading.png" "$out/loading_screen_$2/loading.png"; then
        echo "languages $1 and $2 show the same loading picture"; exit 1
    fi
done
echo ok
