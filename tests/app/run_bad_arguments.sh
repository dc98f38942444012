#!/usr/bin/env bash
# Every numeric argument of the programs is read whole and in range: anything else prints the
# usage and exits 2 before a scene or a window is opened.
# Usage: run_bad_arguments.sh HEADLESS_RUNNER [WINDOW_GAME]
set -uo pipefail
runner=$1
game=${2:-}
failed=0

expect_usage() {  # PROGRAM ARGS...
    local out rc
    out=$("$@" 2>&1 >/dev/null)
    rc=$?
    if [ "$rc" -ne 2 ] || ! grep -q "usage:" <<<"$out"; then
        echo "FAIL: '$*' exited $rc, expected 2 with the usage; it said: $out"
        failed=1
    fi
}

while read -r option value; do
    [ -z "$option" ] && continue
    expect_usage "$runner" --scene 0 --frames 1 "$option" "$value"
done <<'CASES'
--frames nan
--frames inf
--frames 1e12
--frames 2.5
--frames 0x10
--frames -1
--frames 3000000000
--frames 12abc
--dt nan
--dt inf
--dt -0.01
--dt 0
--dt 2
--dt 0x1p-4
--dt 0.016x
--seed nan
--seed 1e30
--seed -1
--seed 18446744073709551616
--seed 1.5
--scene 99999999999
CASES

if [ -n "$game" ]; then
    while read -r option value; do
        [ -z "$option" ] && continue
        expect_usage "$game" "$option" "$value"
    done <<'CASES'
--width 1e30
--width nan
--width 1280.5
--width 100
--height inf
--height 0x300
--frames 1e12
--frames nan
--frames -3
--dt nan
--dt 0
--seed 1e30
--seed -5
--scene 99999999999
CASES
fi

# the well-formed values still run
out=$("$runner" --scene 0 --frames 3 --dt 0.02 --seed 18446744073709551615) || { echo "FAIL: good arguments refused"; failed=1; }
tail -n 1 <<<"$out" | grep -q '"frames":3' || { echo "FAIL: no report of 3 frames"; failed=1; }

[ "$failed" -eq 0 ] && echo ok
exit "$failed"
