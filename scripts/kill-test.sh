#!/usr/bin/env bash
# The kill test: runs the headless game with the autopilot playing, each case on a fresh copy of a saved
# game, and kills it with SIGKILL at a random moment; a third of the cases are aimed at the game's final
# save (the commit at the end of a run of known length). After every kill the saved game must pass SQLite's
# integrity check, must not have been moved aside as unusable, and must hold exactly the save it started
# from or exactly the whole new one (what the same run writes when nothing kills it), never a mix.
#
# The saved game every case starts from is a real one: the autopilot played the tutorial and into the
# first level, buying slots. So that a mix would show, every run's save changes five keys at once: the case's
# copy is given a balance stored as text, a room document cut short and another resume point, and the run
# plays another level; its save then rewrites the balance, the rooms and the resume point and adds copies of
# the unreadable balance and rooms, all in one commit.
#
# Only kills that found the game running count: a signal sent after the run ended (it exits 0 instead of
# dying of SIGKILL) is counted as sent, and the test goes on until N kills found the game running.
#
#   scripts/kill-test.sh [--kills N] [--app PATH] [--seed S] [--keep]
#
# --kills N   real kills to make (default 1000); --app the kindergarten executable (default: build/release,
# else build/sanitize); --seed S the random source of the moments (default: the time); --keep leaves the
# work folder. Prints the figures; exits 1 at the first kill that breaks the saved game (the folder is
# kept), or when 10 N cases did not make N real kills.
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
base="$work/base"      # the saved game every case starts from
data="$work/data"      # the case's fresh copy, which the killed run uses
store="$data/prefs.sqlite"
mkdir -p "$base" "$data"
RANDOM=$seed
cleanup() { if [ "$keep" -eq 0 ]; then rm -rf "$work"; fi; }
trap cleanup EXIT

# What a store holds, one key a line, in a form that compares exactly. The wall-clock time of the save
# (LastSaveTime) differs from run to run by nature, so it is left out; whether it is there is compared.
contents() { sqlite3 -readonly "$1" "SELECT key || '|' || type || '|' || CASE WHEN key = 'LastSaveTime' THEN 'a time' ELSE quote(value) END FROM prefs ORDER BY key"; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
sleep_ms() { sleep "$(printf '%d.%03d' $(( $1 / 1000 )) $(( $1 % 1000 )))"; }
# A run of the game on a data folder: `run_game FOLDER SECONDS LEVEL [extra flags]`, in the background.
run_game() {
  "$app" --headless --autoplay --seconds "$2" --scene "$3" --data "$1" "${@:4}" >"$work/run.log" 2>&1 &
  pid=$!
}
# Gives the case's copy the committed save values its run must replace (see the top of this file): variant
# $1 of three, so that cases repeat and their whole new saves can be remembered. The time of the last
# save goes: with it a run would be paid for the wall-clock time since (earnings while away), which
# differs between the reference run and the run that is killed, so their saves would differ in coins.
perturb() {
  sqlite3 "$store" "DELETE FROM prefs WHERE key LIKE '%Corrupt%' OR key = 'LastSaveTime';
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

# The saved game of a player who has done the tutorial and played into the first level, and how long the
# final save takes (from SIGTERM to the end of the run), the median of three runs so that one stall of a busy
# machine does not skew it.
"$app" --headless --quiet --autoplay --seconds 400 --data "$base" >"$work/base.log" 2>&1 ||
  { echo "kill-test: the game did not make a saved game:" >&2; tail -5 "$work/base.log" >&2; exit 1; }
grep -q "^scenes: .*Level1" "$work/base.log" ||
  { echo "kill-test: the autopilot did not reach the first level:" >&2; tail -5 "$work/base.log" >&2; exit 1; }
saves=()
for n in 1 2 3; do
  rm -rf "$work/cal" && cp -r "$base" "$work/cal"
  run_game "$work/cal" 100000 Level1
  until grep -q "SAVE SCENE" "$work/run.log"; do
    kill -0 "$pid" 2>/dev/null || { echo "kill-test: the game did not start a level:" >&2; tail -5 "$work/run.log" >&2; exit 1; }
    sleep 0.01
  done
  t0=$(now_ms); kill -TERM "$pid"; wait "$pid" 2>/dev/null || true; saves+=($(( $(now_ms) - t0 + 1 )))
done
window=$(printf '%s\n' "${saves[@]}" | sort -n | sed -n 2p)
echo "kill-test: $kills kills with $app, seed $seed; the final save takes about ${window} ms"

cases=0 sent=0 real=0 previous_saves=0 new_saves=0 mid_commit=0
aimed=0 aimed_sent=0 aimed_real=0 aimed_mid_commit=0 late=0
levels=(Level1 Level2 Level3)
declare -A expected durations
started=$(now_ms)
i=0
while [ "$real" -lt "$kills" ]; do
  i=$(( i + 1 ))
  [ "$i" -le $(( 10 * kills )) ] || fail "$i cases made only $real real kills"
  cases=$i
  variant=$(( i % 3 ))
  rm -rf "$data" && cp -r "$base" "$data"
  perturb "$variant"
  before=$(contents "$store")
  level=${levels[$(( (variant + 1) % 3 ))]}  # another level than the stored one
  if [ $(( i % 3 )) -eq 0 ]; then
    mode="aimed at the final save"
    seconds=20
  else
    mode="at a random moment"
    # The autopilot buys its first slots within 20 game seconds; few lengths, so that the reference runs
    # repeat.
    seconds=$(( 5 * (1 + RANDOM % 3) ))
  fi
  # The whole new save: the same run on a copy, left alone (remembered for this start and run); how long it
  # took is the best guess of how long the run to kill will take.
  key="$(printf '%s' "$before" | md5sum | cut -d' ' -f1) $seconds $level"
  if [ -z "${expected[$key]+set}" ]; then
    rm -rf "$work/ref" && cp -r "$data" "$work/ref"
    t0=$(now_ms)
    run_game "$work/ref" "$seconds" "$level" --quiet
    wait "$pid" 2>/dev/null || true
    durations[$key]=$(( $(now_ms) - t0 ))
    expected[$key]=$(contents "$work/ref/prefs.sqlite")
  fi
  new=${expected[$key]}
  took=${durations[$key]}
  [ "$new" != "$before" ] || fail "the run's save does not differ from the one it started from"
  if [ $(( i % 3 )) -eq 0 ]; then
    # The save ends the run: aim at its last `window` ms, and a little to either side, `late` ms earlier:
    # the run to kill is not timed as its reference was, so the aim follows what the kills find (a run
    # that had ended: aim earlier; one killed before its save began: later).
    delay=$(( took - late - window - 10 + RANDOM % (window + 20) ))
    [ $delay -lt 0 ] && delay=0
    aimed=$(( aimed + 1 ))
  else
    delay=$(( RANDOM % (took + 1) ))
  fi

  run_game "$data" "$seconds" "$level" --quiet
  sleep_ms "$delay"
  kill -KILL "$pid" 2>/dev/null || true
  sent=$(( sent + 1 ))
  [ $(( i % 3 )) -eq 0 ] && aimed_sent=$(( aimed_sent + 1 ))
  # Whether the kill found the game running: it then died of the signal (128 + 9), else it had exited.
  status=0
  wait "$pid" 2>/dev/null || status=$?
  if [ "$status" -eq 137 ]; then
    real=$(( real + 1 ))
    [ $(( i % 3 )) -eq 0 ] && aimed_real=$(( aimed_real + 1 ))
  elif [ "$status" -ne 0 ]; then
    fail "the run ended with status $status: $(tail -1 "$work/run.log")"
  fi

  journal=0
  if [ -e "$store-journal" ]; then
    journal=1
    mid_commit=$(( mid_commit + 1 ))
    [ $(( i % 3 )) -eq 0 ] && aimed_mid_commit=$(( aimed_mid_commit + 1 ))
  fi
  # (Reading the store plays a journal left by the kill back, as the game's next start would.)
  check=$(sqlite3 "$store" "PRAGMA integrity_check" 2>&1) || fail "sqlite3 cannot open the store: $check"
  [ "$check" = "ok" ] || fail "integrity check: $check"
  compgen -G "$store.corrupt-*" >/dev/null && fail "the game found its store unusable and moved it aside"
  after=$(contents "$store")
  if [ $(( i % 3 )) -eq 0 ]; then
    if [ "$status" -eq 0 ]; then
      late=$(( late + 4 ))
    elif [ "$after" = "$before" ] && [ "$journal" -eq 0 ] && [ "$late" -gt -1000 ]; then
      late=$(( late - 1 ))
    fi
  fi
  if [ "$after" = "$before" ]; then
    previous_saves=$(( previous_saves + 1 ))
  elif [ "$after" = "$new" ]; then
    new_saves=$(( new_saves + 1 ))
  else
    diff <(echo "$before") <(echo "$after") >&2 || true
    echo "--- the whole new save would be:" >&2; echo "$new" >&2
    fail "the store holds neither the save it started from nor the whole new one"
  fi
done
seconds=$(( ($(now_ms) - started) / 1000 ))

echo "kill-test: $real kills that found the game running, in $cases cases and ${seconds} s; all clean:" \
     "integrity ok, nothing moved aside"
echo "kill-test:   kills sent: $sent; found the game running: $real; inside a save (a journal was left to" \
     "roll back): $mid_commit"
echo "kill-test:   the store held the save it started from: $previous_saves, the whole new save: $new_saves," \
     "never a mix"
echo "kill-test:   aimed at the final save: $aimed_sent sent, $aimed_real found the game running," \
     "$aimed_mid_commit inside the save (aimed $late ms before the reference run's end at the last)"
