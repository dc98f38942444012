#!/usr/bin/env bash
# Builds the save reader's fuzzer with clang from the sources, writes a seed corpus with the real
# writer and fuzzes for a bounded time. Exits 77 (skipped) when clang or its fuzzer runtime is
# missing.  Usage: run_fuzz.sh SOURCE_DIR WORK_DIR SECONDS [extra libFuzzer arguments]
set -euo pipefail
src=$1 work=$2 seconds=$3
shift 3
command -v clang++ >/dev/null 2>&1 || { echo "clang++ not found: skipping"; exit 77; }
mkdir -p "$work/corpus" "$work/artifacts"
cat > "$work/probe.cpp" <<'CPP'
#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
CPP
clang++ -fsanitize=fuzzer "$work/probe.cpp" -o "$work/probe" 2>/dev/null || {
  echo "clang's fuzzer runtime (libclang-rt-14-dev) not found: skipping"; exit 77; }

# the save records and files only: the save folder's components need the whole engine
sources=("$src"/src/platform/nrbf/*.cpp "$src"/src/save/save_file.cpp "$src"/src/save/game_progress_data.cpp
         "$src"/src/platform/files/*.cpp)
flags=(-std=c++20 -O1 -g -I"$src/src" -fno-omit-frame-pointer)
clang++ "${flags[@]}" -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  "$src/tests/fuzz/save_reader_fuzz.cpp" "${sources[@]}" -o "$work/save_reader_fuzz"
clang++ "${flags[@]}" "$src/tests/fuzz/make_seeds.cpp" "${sources[@]}" -o "$work/make_seeds"
"$work/make_seeds" "$work/corpus"

# -rss_limit_mb also catches allocations far beyond an input's size
"$work/save_reader_fuzz" "$work/corpus" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=1024 \
  -malloc_limit_mb=8 -timeout=10 -artifact_prefix="$work/artifacts/" -print_final_stats=1 "$@"
