#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them; each program prints its figure and its baseline.
# Then the start and the window's frame rate on the indoor range, under xvfb-run when there is no
# display, with Mesa's software renderer held to LP_NUM_THREADS (2 unless set):
#   start:  the first frame of the game (--frames 1) beside a program that only opens the same
#           window and presents once, run alternately REPS times (5 unless set); medians of each
#           one's own start_ms and of the difference, and of the game's loading screen's first
#           present (first_present_ms). Mesa's shader cache is used as a player's would be: one
#           unmeasured run first fills it.
#   frames: the indoor range's first level played by its input script in real time; average and
#           99th percentile frame time and the frame rate they mean
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVEX_TESTS=OFF
cmake --build build/bench -j "$jobs"
for b in build/bench/bench/*/bench_*; do
  [ -x "$b" ] || continue
  echo "== $b"; "$b" "$@"
done

export LP_NUM_THREADS=${LP_NUM_THREADS:-2} ALSOFT_DRIVERS=null
game=build/bench/app/tarvex-range/tarvex-range
empty=build/bench/bench/start/start_empty_window
run() {  # a window program, on a virtual display when there is no real one
  if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x720x24" "$@"; fi
}
median() { sort -n | awk '{v[NR] = $1} END {if (NR) printf "%.1f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
startOf() { sed -n 's/.*start_ms=\([0-9.]*\).*/\1/p'; }

scene=scenes/indoor_range.json
echo "== start (load $(cut -d' ' -f1 /proc/loadavg))"
run "$game" --scene "$scene" --frames 1 --dt 0.0166667 >/dev/null 2>&1 || true
reps=${REPS:-5}
: > /tmp/tarvex_bench_start.$$
for _ in $(seq "$reps"); do
  e=$(run "$empty" | startOf)
  line=$(run "$game" --scene "$scene" --frames 1 --dt 0.0166667 2>/dev/null | grep '^frames=')
  g=$(echo "$line" | startOf)
  p=$(echo "$line" | sed -n 's/.*first_present_ms=\([0-9.]*\).*/\1/p')
  echo "$e $g $p" | tee -a /tmp/tarvex_bench_start.$$
done
echo "empty window start_ms median: $(cut -d' ' -f1 /tmp/tarvex_bench_start.$$ | median)"
echo "game first frame start_ms median: $(cut -d' ' -f2 /tmp/tarvex_bench_start.$$ | median)"
echo "game loading screen first_present_ms median: $(cut -d' ' -f3 /tmp/tarvex_bench_start.$$ | median)"
echo "game - empty median: $(awk '{print $2 - $1}' /tmp/tarvex_bench_start.$$ | median) ms (goal <= 500)"
rm -f /tmp/tarvex_bench_start.$$

echo "== window frame rate, indoor range level 1 (load $(cut -d' ' -f1 /proc/loadavg))"
line=$(run "$game" --scene "$scene" --input tests/app/indoor_levels_1_2.input --frames 1200 --stats 2>/dev/null | grep '^frames=')
echo "$line"
echo "$line" | sed -n 's/.*avg_ms=\([0-9.]*\) p99_ms=\([0-9.]*\).*/\1 \2/p' |
  awk '{printf "%.1f fps on average, %.1f fps at the 99th percentile\n", 1000 / $1, 1000 / $2}'
