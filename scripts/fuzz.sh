#!/usr/bin/env bash
# Fuzzes one reader: bash scripts/fuzz.sh <fuzzer> [seconds]   (default 600 s)
# Builds the fuzzer in the sanitizer build (build-sanitize/, Clang) and runs it from a
# copy of its seed folder in build-sanitize/fuzz/<fuzzer>/, where the inputs it finds
# are kept for the next run; crashes land there too (crash-*, leak-*, timeout-*).
# The fuzzers: ctest --test-dir build-sanitize -N -R _seeds
set -euo pipefail
cd "$(dirname "$0")/.."
name=${1:?usage: bash scripts/fuzz.sh <fuzzer> [seconds]}
seconds=${2:-600}
bash scripts/install-deps.sh
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARMETI_SANITIZE=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-sanitize --target "$name" --parallel "${JOBS:-$(nproc)}"
work=build-sanitize/fuzz/$name
mkdir -p "$work/corpus"
cd "$work"
export QT_QPA_PLATFORM=offscreen
"../../bin/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  corpus "$(cat "../$name.seeds")"
