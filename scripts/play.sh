#!/usr/bin/env bash
# Installs what is missing, builds the release game and starts it. Arguments go to the game
# (see README.md for the flags, for example --headless).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target kindergarten
exec ./build/release/kindergarten "$@"
