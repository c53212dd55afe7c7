#!/usr/bin/env bash
# The kill test: runs the headless game again and again on one data folder and kills it with SIGKILL at a
# random moment; a third of the kills land while the game makes its final save (it is sent SIGTERM once the
# level has started, which ends the run with the save, and killed a random moment later). After every kill
# the saved game must pass SQLite's integrity check, must not have been moved aside as unusable, and must
# hold exactly the previous save or exactly the whole new one (what an uninterrupted run on the previous
# save writes), never a mix.
#
#   scripts/kill-test.sh [--kills N] [--app PATH] [--seed S] [--keep]
#
# --kills N   kills to make (default 1000); --app the kindergarten executable (default: build/release, else
# build/sanitize); --seed S the random source of the moments (default: the time); --keep leaves the work
# folder. Prints the figures; exits 1 at the first kill that breaks the saved game (the folder is kept).
set -euo pipefail
cd "$(dirname "$0")/.."

kills=1000
app=""
seed=$(date +%s)
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --kills) kills="$2"; shift 2 ;;
    --app) app="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "usage: $0 [--kills N] [--app PATH] [--seed S] [--keep]" >&2; exit 2 ;;
  esac
done
if [ -z "$app" ]; then
  for candidate in build/release/kindergarten build/sanitize/kindergarten; do
    if [ -x "$candidate" ]; then app="$candidate"; break; fi
  done
fi
[ -x "$app" ] || { echo "kill-test: no kindergarten executable (build one, or pass --app)" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "kill-test: needs the sqlite3 tool (scripts/install-deps.sh)" >&2; exit 2; }
# A killed process cannot run the leak checker; a finished one need not.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

work=$(mktemp -d "${TMPDIR:-/tmp}/kg-kill-test-XXXXXX")
data="$work/data"
store="$data/prefs.sqlite"
mkdir -p "$data"
RANDOM=$seed
cleanup() { if [ "$keep" -eq 0 ]; then rm -rf "$work"; fi; }
trap cleanup EXIT

# What a store holds, one key a line, in a form that compares exactly.
contents() { sqlite3 -readonly "$1" "SELECT key || '|' || type || '|' || quote(value) FROM prefs ORDER BY key"; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
sleep_ms() { sleep "$(printf '%d.%03d' $(( $1 / 1000 )) $(( $1 % 1000 )))"; }
# Starts a run that only a signal ends; returns once its level has started (its start stored the resume point).
start_long_run() {
  "$app" --headless --seconds 100000 --data "$1" >"$work/run.log" 2>&1 &
  pid=$!
  local waited=0
  until grep -q "SAVE SCENE" "$work/run.log"; do
    if ! kill -0 "$pid" 2>/dev/null || [ $waited -gt 30000 ]; then
      echo "kill-test: the game did not start a level:" >&2; tail -5 "$work/run.log" >&2; exit 1
    fi
    sleep 0.01; waited=$(( waited + 10 ))
  done
}
fail() {
  keep=1
  echo "kill-test: FAILED at kill $i ($mode, ${delay} ms): $1" >&2
  echo "kill-test: the saved game and the log are kept in $work" >&2
  exit 1
}

# Sets `new` to the save an uninterrupted run writes on the store's save `before` (remembered by its text).
declare -A expected
expect_new_save() {
  local key
  key=$(printf '%s' "$before" | md5sum | cut -d' ' -f1)
  if [ -z "${expected[$key]+set}" ]; then
    rm -rf "$work/ref" && mkdir -p "$work/ref"
    cp "$store" "$work/ref/prefs.sqlite"
    "$app" --headless --quiet --seconds 1 --data "$work/ref" >/dev/null 2>&1
    expected[$key]=$(contents "$work/ref/prefs.sqlite")
  fi
  new=${expected[$key]}
}

# A first save and how long a whole run takes; then how long the final save takes (SIGTERM to exit, the
# median of three runs, so that one stall of a busy machine does not widen the window).
t0=$(now_ms)
"$app" --headless --quiet --seconds 3 --data "$data" >/dev/null 2>&1
run=$(( $(now_ms) - t0 + 1 ))
times=()
for _ in 1 2 3; do
  rm -rf "$work/cal" && mkdir -p "$work/cal" && cp "$store" "$work/cal/"
  start_long_run "$work/cal"
  t0=$(now_ms); kill -TERM "$pid"; wait "$pid" 2>/dev/null || true; times+=($(( $(now_ms) - t0 + 1 )))
done
window=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 2p)
echo "kill-test: $kills kills with $app, seed $seed; a run takes ${run} ms, its final save ${window} ms"

previous_saves=0 new_saves=0 mid_commit=0 during_save=0 during_save_alive=0
started=$(now_ms)
for i in $(seq 1 "$kills"); do
  before=$(contents "$store")
  expect_new_save
  if [ $(( i % 3 )) -eq 0 ]; then
    mode="during the final save"
    during_save=$(( during_save + 1 ))
    start_long_run "$data"
    delay=$(( RANDOM % (window + 1) ))
    kill -TERM "$pid"
    sleep_ms "$delay"
    kill -0 "$pid" 2>/dev/null && during_save_alive=$(( during_save_alive + 1 ))
  else
    mode="at a random moment"
    "$app" --headless --seconds $(( 1 + RANDOM % 5 )) --data "$data" >"$work/run.log" 2>&1 &
    pid=$!
    delay=$(( RANDOM % run ))
    sleep_ms "$delay"
  fi
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true

  [ -e "$store-journal" ] && mid_commit=$(( mid_commit + 1 ))
  # (Reading the store plays a journal left by the kill back, as the game's next start would.)
  check=$(sqlite3 "$store" "PRAGMA integrity_check" 2>&1) || fail "sqlite3 cannot open the store: $check"
  [ "$check" = "ok" ] || fail "integrity check: $check"
  compgen -G "$store.corrupt-*" >/dev/null && fail "the game found its store unusable and moved it aside"
  after=$(contents "$store")
  if [ "$after" = "$before" ]; then
    previous_saves=$(( previous_saves + 1 ))
  elif [ "$after" = "$new" ]; then
    new_saves=$(( new_saves + 1 ))
  else
    diff <(echo "$before") <(echo "$after") >&2 || true
    echo "--- the whole new save would be:" >&2; echo "$new" >&2
    fail "the store holds neither the previous save nor the whole new one"
  fi
done
seconds=$(( ($(now_ms) - started) / 1000 ))

echo "kill-test: $kills kills in ${seconds} s, all clean: integrity ok, nothing moved aside"
echo "kill-test:   previous save kept: $previous_saves, whole new save: $new_saves, never a mix"
echo "kill-test:   during the final save: $during_save kills ($during_save_alive still saving when killed)"
echo "kill-test:   killed inside a commit (a journal was left to roll back): $mid_commit"
