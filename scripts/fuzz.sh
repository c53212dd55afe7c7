#!/usr/bin/env bash
# Fuzzes the game's readers with libFuzzer: builds the fuzz preset (clang 14, address + undefined
# sanitizers) and runs each harness for a while on a corpus that starts from the shipped files.
#
#   scripts/fuzz.sh [--seconds N | --minutes N] [--keep-going] [TARGET...]
#
# TARGET: config, scene, scene_list, input_map, saved_data, store (default: all, one after the other). Each runs N seconds
# (default 60); the inputs it finds interesting are kept in build/fuzz/corpus/TARGET for the next run.
# A finding (crash, escaped exception, undefined behaviour, an input slower than 10 s, more than 2 GB) is
# written to build/fuzz/findings/ and ends that harness with an error, unless --keep-going, which goes on
# collecting findings until the time is up. Exits 1 when any harness had a finding.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
keep_going=0
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --minutes) seconds=$(( $2 * 60 )); shift 2 ;;
    --keep-going) keep_going=1; shift ;;
    config|scene|scene_list|input_map|saved_data|store) targets+=("$1"); shift ;;
    *) echo "usage: $0 [--seconds N | --minutes N] [--keep-going]" \
            "[config|scene|scene_list|input_map|saved_data|store]..." >&2; exit 2 ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(config scene scene_list input_map saved_data store)

bash scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j3

build=build/fuzz
mkdir -p "$build/findings"
# Leaks are findings too, but a harness keeps its engine or store for the whole run on purpose.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# The harnesses' scratch files (a store is saved with fsync for every input) in memory where there is some.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

status=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  seeds="$build/seeds/$target"
  rm -rf "$seeds"
  mkdir -p "$corpus" "$seeds"
  case "$target" in
    config) cp assets/config/*.json "$seeds/" ;;
    scene) cp assets/scenes/*.json assets/templates/*.json "$seeds/" ;;
    scene_list) cp assets/scenes/scene-list.json "$seeds/" ;;
    input_map) cp assets/input/*.json "$seeds/" ;;
    saved_data) cp fuzz/corpus/saved/* "$seeds/" ;;
    store) cp fuzz/corpus/store/* "$seeds/" ;;  # saved games of real runs (a new one, a played one)
  esac
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048
           -artifact_prefix="$build/findings/$target-" -print_final_stats=1)
  # The JSON readers get JSON's words to splice in; the store's bytes are mutated as they are.
  [ "$target" = store ] || options+=(-dict=fuzz/json.dict)
  if [ "$keep_going" -eq 1 ]; then
    options+=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  fi
  echo "fuzz: $target for ${seconds} s"
  touch "$build/$target.start"
  if ! "$build/fuzz_$target" "${options[@]}" "$corpus" "$seeds" >"$build/$target.log" 2>&1; then
    status=1
  fi
  new_findings=$(find "$build/findings" -name "$target-*" -newer "$build/$target.start" | sort)
  found=$(printf '%s' "$new_findings" | grep -c . || true)
  [ "$found" -gt 0 ] && status=1
  # The last progress line holds the count of inputs run (also in --keep-going's fork mode).
  runs=$(grep -oE '^#[0-9]+' "$build/$target.log" | tail -1 | tr -d '#')
  echo "fuzz: $target: ${runs:-0} inputs, corpus $(ls "$corpus" | wc -l) files, $found new finding(s)" \
       "(log: $build/$target.log)"
  # What each finding does, replayed one by one (how many findings share each first error line).
  for finding in $new_findings; do
    timeout 60 "$build/fuzz_$target" "$finding" 2>&1 |
      grep -m1 -E "what\(\)|runtime error|ERROR: AddressSanitizer|ERROR: libFuzzer|Timeout|out-of-memory" |
      sed -E "s/(parsing|overflow) '[^']*'/\1 '...'/" || echo "  (does not fail when replayed)"
  done | sort | uniq -c
done
exit $status
