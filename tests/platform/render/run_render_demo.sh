#!/usr/bin/env bash
# Runs the render demo on a virtual display, keeps its screenshots and checks that they show a
# scene (not a blank or single-colour frame), that the size multiplier works and that every
# requested frame was drawn without a stall.
set -euo pipefail
demo=$1 check=$2 out=$3
mkdir -p "$out"
xvfb=(xvfb-run -a -s '-screen 0 1280x720x24')

run() {  # run NAME FRAMES WIDTH HEIGHT SCALE
  local name=$1 frames=$2 w=$3 h=$4 k=$5
  local log="$out/$name.log"
  "${xvfb[@]}" "$demo" --frames "$frames" --width "$w" --height "$h" --scale "$k" \
      --screenshot "$out/$name.png" >"$log" 2>&1 || { cat "$log"; echo "render-demo failed"; exit 1; }
  cat "$log"
  grep -q "^frames=$frames " "$log" || { echo "not every frame was drawn"; exit 1; }
  # a frame slower than 60 s on the software renderer means the loop stalled
  local worst
  worst=$(sed -n 's/.*max_ms=\([0-9.]*\).*/\1/p' "$log")
  awk -v m="$worst" 'BEGIN { exit !(m < 60000) }' || { echo "a frame took ${worst} ms"; exit 1; }
  "$check" "$out/$name.png" $((w * k)) $((h * k))
}

run render_demo 12 1280 720 1
run render_demo_scale2 3 960 540 2
