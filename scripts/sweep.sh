#!/usr/bin/env bash
# Balancing sweeps: many headless autopilot games over variants of the configuration, on this machine's
# cores or on a list of machines, and one results page (docs/sweeps.md).
#
#   scripts/sweep.sh SWEEP_FILE OUT_DIR [--hosts FILE] [--jobs N]
#
# Installs what is missing, builds the release game, runs every run of the sweep that has no complete
# report in OUT_DIR yet (so running it again resumes a sweep that stopped), and writes
# OUT_DIR/index.html and OUT_DIR/results.json. Exits 1 when a run failed twice, 2 on a broken sweep file.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ]; then
    sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
fi
bash scripts/install-deps.sh >/dev/null
python3 scripts/sweep.py check "$1" >/dev/null
cmake --preset release >/dev/null
cmake --build --preset release --target kindergarten >/dev/null
exec python3 scripts/sweep.py run "$@"
