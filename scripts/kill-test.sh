#!/usr/bin/env bash
# The kill test: runs the headless game again and again on one data folder and kills it with SIGKILL at a
# random moment; a third of the kills are aimed at the game's final save (the commit at the end of a run of
# known length). After every kill the saved game must pass SQLite's integrity check, must not have been
# moved aside as unusable, and must hold exactly the previous save or exactly the whole new one (what the
# same run writes when nothing kills it), never a mix.
#
# So that a mix would show, every run's save changes five keys at once: before each run the previous save
# is given a balance stored as text, a room document cut short and another resume point, and the run plays
# another level; its save then rewrites the balance, the rooms and the resume point and adds copies of the
# unreadable balance and rooms, all in one commit.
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
# A run of the game on a data folder: `run_game FOLDER SECONDS LEVEL [extra flags]`, in the background.
run_game() {
  "$app" --headless --seconds "$2" --scene "$3" --data "$1" "${@:4}" >"$work/run.log" 2>&1 &
  pid=$!
}
# Gives the committed save values the next run must replace (see the top of this file): variant $1 of
# three, without the copies an earlier run kept, so that saves repeat and their whole new saves can be
# remembered.
perturb() {
  sqlite3 "$store" "DELETE FROM prefs WHERE key LIKE '%Corrupt%';
                    UPDATE prefs SET type='string', value='bank of variant $1' WHERE key='PlayerBank';
                    UPDATE prefs SET value='{\"Slots\":{\"0\":[ cut short, variant $1' WHERE key='RoomData';
                    UPDATE prefs SET value=$1 WHERE key='NextSceneName';"
}
fail() {
  keep=1
  echo "kill-test: FAILED at kill $i ($mode, ${delay} ms): $1" >&2
  echo "kill-test: the saved game and the log are kept in $work" >&2
  exit 1
}

# The first save, and how long the final save takes (from SIGTERM to the end of the run), the median of
# three runs so that one stall of a busy machine does not skew it.
"$app" --headless --quiet --seconds 1 --data "$data" >/dev/null 2>&1
saves=()
for n in 1 2 3; do
  rm -rf "$work/cal" && mkdir -p "$work/cal" && cp "$store" "$work/cal/"
  run_game "$work/cal" 100000 Level1
  until grep -q "SAVE SCENE" "$work/run.log"; do
    kill -0 "$pid" 2>/dev/null || { echo "kill-test: the game did not start a level:" >&2; tail -5 "$work/run.log" >&2; exit 1; }
    sleep 0.01
  done
  t0=$(now_ms); kill -TERM "$pid"; wait "$pid" 2>/dev/null || true; saves+=($(( $(now_ms) - t0 + 1 )))
done
window=$(printf '%s\n' "${saves[@]}" | sort -n | sed -n 2p)
echo "kill-test: $kills kills with $app, seed $seed; the final save takes about ${window} ms"

previous_saves=0 new_saves=0 mid_commit=0 aimed=0 aimed_alive=0
levels=(Level1 Level2 Level3)
declare -A expected durations
started=$(now_ms)
for i in $(seq 1 "$kills"); do
  variant=$(( i % 3 ))
  perturb "$variant"
  before=$(contents "$store")
  level=${levels[$(( (variant + 1) % 3 ))]}  # another level than the stored one
  if [ $(( i % 3 )) -eq 0 ]; then
    mode="aimed at the final save"
    seconds=2
  else
    mode="at a random moment"
    seconds=$(( 1 + RANDOM % 3 ))
  fi
  # The whole new save: the same run on a copy, left alone (remembered for this previous save and run);
  # how long it took is the best guess of how long the run to kill will take.
  key="$(printf '%s' "$before" | md5sum | cut -d' ' -f1) $seconds $level"
  if [ -z "${expected[$key]+set}" ]; then
    rm -rf "$work/ref" && mkdir -p "$work/ref" && cp "$store" "$work/ref/"
    t0=$(now_ms)
    run_game "$work/ref" "$seconds" "$level" --quiet
    wait "$pid" 2>/dev/null || true
    durations[$key]=$(( $(now_ms) - t0 ))
    expected[$key]=$(contents "$work/ref/prefs.sqlite")
  fi
  new=${expected[$key]}
  took=${durations[$key]}
  [ "$new" != "$before" ] || fail "the run's save does not differ from the previous one"
  if [ $(( i % 3 )) -eq 0 ]; then
    # The save ends the run: aim at its last `window` ms, and a little to either side.
    delay=$(( took - window - 10 + RANDOM % (window + 20) ))
    [ $delay -lt 0 ] && delay=0
    aimed=$(( aimed + 1 ))
  else
    delay=$(( RANDOM % (took + 1) ))
  fi

  run_game "$data" "$seconds" "$level" --quiet
  sleep_ms "$delay"
  if kill -0 "$pid" 2>/dev/null; then
    [ $(( i % 3 )) -eq 0 ] && aimed_alive=$(( aimed_alive + 1 ))
    kill -KILL "$pid" 2>/dev/null || true
  fi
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
echo "kill-test:   aimed at the final save: $aimed ($aimed_alive of them found the game still running)"
echo "kill-test:   killed inside a commit (a journal was left to roll back): $mid_commit"
