#!/bin/sh
# Soak run: the autopilot plays headless for HOURS game hours (default 10) on the release build, from a
# fresh saved game. Checks afterwards:
#   - the run ended normally and wrote its report;
#   - the books: coins earned at the cash box are the parents' payments (3 a child taken home; at each
#     level's end and at the run's end a payment or two may still be under way), no more children went
#     home than came in;
#   - memory is flat: the peak resident size of the long run is within 25% of a one-hour run's.
# Prints the figures; exit status 0 when every check holds.
set -eu
HOURS=${1:-10}
BIN=${KG_BIN:-build/release/kindergarten}
[ -x "$BIN" ] || { echo "soak: $BIN not built (cmake --preset release && cmake --build --preset release)"; exit 2; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

run() {  # run NAME SECONDS
    /usr/bin/time -f "%M %e" -o "$WORK/$1.time" "$BIN" --headless --quiet --autoplay --seed 3 \
        --seconds "$2" --data "$WORK/$1-save" --report "$WORK/$1.json" > "$WORK/$1.out"
}
run short 3600
run long $((HOURS * 3600))

python3 - "$WORK" "$HOURS" <<'PY'
import json, sys
work, hours = sys.argv[1], int(sys.argv[2])
ok = True
def check(cond, text):
    global ok
    print(("ok    " if cond else "FAIL  ") + text)
    ok = ok and cond
peak = {}
for name in ("short", "long"):
    kb, wall = open(f"{work}/{name}.time").read().split()
    peak[name] = int(kb)
    r = json.load(open(f"{work}/{name}.json"))
    home, came = r["children"]["home"][-1][1], r["children"]["in"][-1][1]
    print(f"{name}: {r['gameSeconds']/3600:.1f} game h in {float(wall):.1f} s "
          f"({r['gameSeconds']/float(wall):.0f}x real time), peak {int(kb)/1024:.0f} MiB, "
          f"{came} children in, {home} home, {r['coinsEarned']} coins earned, "
          f"levels completed: {[ (c['level'], round(c['time'])) for c in r['levelsCompleted']]}")
    check(home <= came, f"{name}: no more children home than came in")
    slack = 6 * (len(r["levelsCompleted"]) + 1)
    check(0 <= 3 * home - r["coinsEarned"] <= slack,
          f"{name}: coins earned ({r['coinsEarned']}) are the parents' payments ({3 * home}, {slack} may be under way)")
check(peak["long"] <= 1.25 * peak["short"], f"memory flat: peak {peak['long']} KiB over {hours} h, {peak['short']} KiB over 1 h")
sys.exit(0 if ok else 1)
PY
