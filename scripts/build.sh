#!/usr/bin/env bash
# Configures build/ (Ninja, all cores) and builds the given targets, or everything.
#   bash scripts/build.sh                          everything, tests and benchmarks included
#   bash scripts/build.sh zarmeti kupdate register  the three programs and their libraries
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build build --parallel "${JOBS:-$(nproc)}" "${targets[@]}"
