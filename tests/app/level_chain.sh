# Input lines shared by the scripts that play the career's range scenes (sourced, not run).
# lobby: from the lobby's start back onto the pistol's pad at the rack, forward onto the pad of level 1
lobby() { printf '1.00 lock\n1.10 down S\n1.30 up S\n2.00 down W\n2.60 up W\n'; }
# chord_level T: the level opened at T has its messages skipped and is ended by the developer chord
# (Delete held, F10 and F11 together, tapped on every other frame so that the drill's check, every
# third frame, sees one); then Next on its results screen. The next level opens 16 s after T.
chord_level() {
  awk -v t="$1" 'BEGIN {
    printf "%.2f lock\n", t - 0.5
    for (i = 0; i < 6; i++) printf "%.2f tap E\n", t + 0.6 * i
    printf "%.2f down Delete\n", t + 4.0
    for (k = 0; k < 12; k++) { printf "%.3f tap F10\n%.3f tap F11\n", t + 4.1 + k * 0.0334, t + 4.1 + k * 0.0334 }
    printf "%.2f up Delete\n%.2f unlock\n%.2f pointer 775 200\n%.2f tap Mouse0\n", t + 4.8, t + 14.0, t + 14.1, t + 14.2
  }'
}
# levels_before N: the lobby, then levels 1 to N - 1 chorded in turn; level N's messages come at
# level_start N seconds
levels_before() {
  lobby
  local l
  for l in $(seq 1 $(($1 - 1))); do chord_level $((4 + 16 * (l - 1))); done
}
level_start() { echo $((4 + 16 * ($1 - 1))); }
# shifted T: the input lines on stdin, written for a level opened at 0 s, moved to open at T
shifted() { awk -v t="$1" '/^#/ || NF == 0 { next } { $1 = sprintf("%.2f", $1 + t); print }'; }
# play_level RUNNER SCENE N SCRIPT SECONDS: runs SCENE headless with the chain to level N, then
# SCRIPT (times from level N's first message) and SECONDS more; prints the run's output
play_level() {
  local input start status=0
  input=$(mktemp)
  start=$(level_start "$3")
  { levels_before "$3"; shifted "$start" <"$4"; } >"$input"
  "$1" --scene "$2" --frames $(( ($start + $5) * 60 )) --input "$input" || status=$?
  rm -f "$input"
  return $status
}
