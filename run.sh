#!/usr/bin/env bash
# Sets up everything, builds the game and starts it. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh run
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEX_TESTS=OFF -DTARVEX_BENCH=OFF
cmake --build build/release -j "$jobs" --target tarvex-range
exec build/release/app/tarvex-range/tarvex-range "$@"
