#!/bin/sh
# Soak run: the autopilot plays headless for HOURS game hours (default 10) on the release build, from a
# fresh saved game (tests/autopilot/AutopilotSoakTest.cpp). It checks, all along:
#   - the books of every level every 10 game seconds: every coin is in the player's balance, the cash box,
#     a slot bought, a pay zone or in flight, none made or lost; every child is in one place at most;
#     objects, tasks and sequences stay bounded;
#   - memory is flat: the resident size after the last game hour within 25% of that after the first;
# and prints the figures of the run's economy report. Exit status 0 when every check holds.
set -eu
HOURS=${1:-10}
BIN=${KG_TEST_BIN:-build/release/tests_autopilot}
[ -x "$BIN" ] || { echo "soak: $BIN not built (cmake --preset release && cmake --build --preset release)"; exit 2; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

status=0
KG_SOAK_HOURS=$HOURS KG_SOAK_REPORT="$WORK/soak.json" /usr/bin/time -f "%M %e" -o "$WORK/time" \
    "$BIN" --gtest_also_run_disabled_tests --gtest_filter='AutopilotSoak.*' > "$WORK/out" 2>&1 || status=$?
grep -E '^soak:|Failure|FAILED|Expected|Which is|after ' "$WORK/out" | head -40
[ -f "$WORK/soak.json" ] || { echo "soak: FAIL (status $status), no report written"; exit 1; }

python3 - "$WORK" <<'PY'
import json, sys
work = sys.argv[1]
kb, wall = open(f"{work}/time").read().split()
r = json.load(open(f"{work}/soak.json"))
home, came = r["children"]["home"][-1][1], r["children"]["in"][-1][1]
print(f"soak: {r['gameSeconds']/3600:.1f} game h in {float(wall):.0f} s ({r['gameSeconds']/float(wall):.0f}x real time), "
      f"peak {int(kb)/1024:.0f} MiB; {came} children in, {home} home; {r['coinsEarned']} coins earned; "
      f"{len(r['purchases'])} purchases, longest gap {r['longestGapBetweenPurchases']:.0f} s")
PY
[ "$status" -eq 0 ] && echo "soak: ok" || echo "soak: FAIL"
exit "$status"
