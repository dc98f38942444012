#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them; each program prints its figure and its baseline.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVEX_TESTS=OFF
cmake --build build/bench -j "$jobs"
for b in build/bench/bench/*/bench_*; do
  [ -x "$b" ] || continue
  echo "== $b"; "$b" "$@"
done
