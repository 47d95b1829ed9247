#!/usr/bin/env bash
# Installs what is missing, builds the three programs (not the tests) and starts the
# main program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh zarmeti kupdate register
exec ./build/bin/zarmeti
