#!/usr/bin/env bash
# Installs what is missing, builds the game with the address and undefined-behaviour sanitizers,
# and runs the whole test suite. Extra arguments go to ctest (for example -R Scene).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --preset sanitize "$@"
