#!/usr/bin/env bash
# Delete+Return in the game's window writes one screenshot, at twice the window size, into the
# per-user data folder, and no half-written file beside it.
set -euo pipefail
game=$1 out=$2
mkdir -p "$out"
data="$out/dev_screenshot_data"
rm -rf "$data"
mkdir -p "$data"
input="$out/dev_screenshot.input"
printf 'f20 down Delete\nf25 down Return\nf26 up Return\nf27 up Delete\n' >"$input"
log="$out/dev_screenshot.log"
TARVEX_DATA_HOME="$data" TARVEX_CONFIG_HOME="$out/dev_screenshot_config" \
    xvfb-run -a -s '-screen 0 1280x720x24' "$game" --scene scenes/outdoor_range.json --frames 40 --dt 0.0166667 --input "$input" >"$log" 2>&1 ||
    { cat "$log"; echo "the game failed"; exit 1; }
shopt -s nullglob
shots=("$data"/Screenshot_*.png)
[ ${#shots[@]} -eq 1 ] || { cat "$log"; ls -la "$data"; echo "expected one screenshot in the data folder, found ${#shots[@]}"; exit 1; }
grep -q "screenshot written: ${shots[0]}" "$log" || { cat "$log"; echo "the log does not name the file"; exit 1; }
size=$(identify -format '%w %h' "${shots[0]}")
[ "$size" = "2560 1440" ] || { echo "screenshot is $size, not 2560 1440"; exit 1; }
colours=$(identify -format '%k' "${shots[0]}")
[ "$colours" -gt 1000 ] || { echo "only $colours colours: not a picture of the range"; exit 1; }
others=$(find "$data" -mindepth 1 ! -name 'Screenshot_*.png' ! -name '*.log')
[ -z "$others" ] || { echo "stray files beside the screenshot: $others"; exit 1; }
echo ok
