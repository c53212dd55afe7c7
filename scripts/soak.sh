#!/bin/sh
# Soak run: the autopilot plays headless for HOURS game hours (default 10) on the release build, from a
# fresh saved game, with the game's own book-keeping check on (--check-books): after every frame, every
# child is in exactly one place, every coin is in the player's balance, the cash box, a slot bought, a pay
# zone or in flight (none made or lost), and pools, objects, tasks and sequences stay bounded; the first
# broken book stops the run with its frame, object and book. Memory must stay flat: the resident size over
# the last tenth of the run within 25% of what it was a tenth of the way in. Prints the figures of the run's
# economy report. Exit status 0 when every check holds.
#
#   scripts/soak.sh [HOURS]          KG_APP=path/to/kindergarten to soak another build
set -eu
cd "$(dirname "$0")/.."
HOURS=${1:-10}
BIN=${KG_APP:-build/release/kindergarten}
[ -x "$BIN" ] || { echo "soak: $BIN not built (cmake --preset release && cmake --build --preset release)"; exit 2; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

start=$(date +%s)
"$BIN" --headless --quiet --autoplay --check-books --seconds $((HOURS * 3600)) --data "$WORK/data" \
    --report "$WORK/soak.json" >"$WORK/out" 2>"$WORK/err" &
pid=$!
# The resident size in KiB, once a second, while the run lasts.
while kill -0 "$pid" 2>/dev/null; do
  awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null >>"$WORK/rss" || true
  sleep 1
done
status=0
wait "$pid" || status=$?
wall=$(( $(date +%s) - start ))

grep -E '^(books|completed|stopped):' "$WORK/out" | sed 's/^/soak: /' | tail -40
[ "$status" -eq 0 ] || { echo "soak: FAIL (status $status)"; tail -3 "$WORK/err"; exit 1; }
[ -f "$WORK/soak.json" ] || { echo "soak: FAIL, no report written"; exit 1; }

python3 - "$WORK" "$wall" <<'PY'
import json, sys
work, wall = sys.argv[1], max(1, int(sys.argv[2]))
r = json.load(open(f"{work}/soak.json"))
rss = [int(x) for x in open(f"{work}/rss").read().split()] if open(f"{work}/rss").read().strip() else []
home, came = r["children"]["home"][-1][1], r["children"]["in"][-1][1]
print(f"soak: {r['gameSeconds']/3600:.1f} game h in {wall} s ({r['gameSeconds']/wall:.0f}x real time); "
      f"{came} children in, {home} home; {r['coinsEarned']} coins earned; "
      f"{len(r['purchases'])} purchases, longest gap {r['longestGapBetweenPurchases']:.0f} s")
if len(rss) >= 10:
    early, late = rss[len(rss) // 10], max(rss[-(len(rss) // 10):])
    print(f"soak: resident {early/1024:.0f} MiB a tenth of the way in, at most {late/1024:.0f} MiB over the last tenth, "
          f"peak {max(rss)/1024:.0f} MiB")
    if late > early * 5 // 4:
        print("soak: FAIL, memory grew over the run")
        sys.exit(1)
PY
echo "soak: ok"
