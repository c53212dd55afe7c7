#!/usr/bin/env bash
# CI's check of the browser build: builds it (scripts/web.sh), then
#  1. the node build prints what the native build prints (digest included) for the same seed and seconds,
#     and its mixer writes the same sound (--audio-out; tests/web/compare_wav.py: at most 1 sample in
#     100,000 one step of 1/32768 off, where the two maths libraries round a result differently);
#  2. a saved game the node build cannot use is moved aside with the desktop's error;
#  3. the page, served on 127.0.0.1 in headless Chromium: draws the level as the native offscreen window
#     does (the same frame, compared within a tolerance), the autopilot buys a slot, no script error, a
#     reload resumes the saved balance, a page sent to the background saves, no sound before the player's
#     first touch, click or key press and the game's sounds after it (tests/web/page_check.mjs).
# Needs the native release build (build/release/kindergarten). Ends on "N passed, N failed".
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
native=build/release/kindergarten
work="$(mktemp -d "$PWD/build/web-check.XXXXXX")"
server=""
cleanup() { [ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
passed=0 failed=0
result() { if [ "$1" = 0 ]; then passed=$((passed + 1)); echo "PASS $2"; else failed=$((failed + 1)); echo "FAIL $2"; fi; }

# 1. The same game: tutorial and Level1 played by the autopilot, every line of the output compared.
flags=(--headless --autoplay --seed 3 --seconds 240 --quiet)
"$native" "${flags[@]}" --data "$work/native" --audio-out "$work/native.wav" >"$work/native.txt" 2>/dev/null
node --no-experimental-fetch build/web/kindergarten.js "${flags[@]}" --data "$work/node" --audio-out "$work/node.wav" \
  >"$work/node.txt" 2>/dev/null
# (The line naming the sound file names two files.)
sed -i 's|^audio: .*/[a-z]*\.wav$|audio: the WAV file|' "$work/native.txt" "$work/node.txt"
if diff "$work/native.txt" "$work/node.txt" >/dev/null && grep -q '^digest: ' "$work/node.txt"; then
  result 0 "node build = native build: $(grep '^digest: ' "$work/node.txt")"
else
  diff "$work/native.txt" "$work/node.txt" || true
  result 1 "node build = native build"
fi
# The same sounds, rendered by the same synthesiser and mixed by the same mixer: the same samples.
if compare="$(python3 tests/web/compare_wav.py "$work/native.wav" "$work/node.wav")"; then
  result 0 "node build's sound = native build's: $compare"
else
  result 1 "node build's sound = native build's: $compare"
fi

# 2. A file that is not a store: the same error as on the desktop, the file kept aside.
mkdir -p "$work/broken"
echo "not a saved game" >"$work/broken/prefs.sqlite"
node --no-experimental-fetch build/web/kindergarten.js --headless --seconds 1 --data "$work/broken" >"$work/broken.txt" 2>&1 || true
if grep -q "is not usable .*moved it aside to .*prefs.sqlite.corrupt-1" "$work/broken.txt" &&
   [ "$(cat "$work/broken/prefs.sqlite.corrupt-1")" = "not a saved game" ]; then
  result 0 "an unusable store is moved aside under node"
else
  cat "$work/broken.txt"
  result 1 "an unusable store is moved aside under node"
fi

# 3. The page. The native offscreen picture of the same frame (Level1 after its first second).
SDL_VIDEODRIVER=offscreen "$native" --scene Level1 --data "$work/native-shot" --screenshot "$work/native.png" >/dev/null 2>&1
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web >"$work/server.log" 2>&1 &
server=$!
sleep 1
set +e
node tests/web/page_check.mjs "http://127.0.0.1:$port/" "$work" | tee "$work/page.txt"
set -e
passed=$((passed + $(grep -c '^PASS' "$work/page.txt" || true)))
failed=$((failed + $(grep -c '^FAIL' "$work/page.txt" || true)))
# Two software rasterisers (llvmpipe, SwiftShader; both smooth edges with the renderer's edge filter) and
# two font rasterisers: a few edge and glyph pixels differ (a mean of 0.08 of 255, 0.05% of the pixels),
# the scene may not. The tolerance is the desktop's reference pictures' one.
if [ -f "$work/page.png" ] && python3 tests/web/compare_png.py "$work/native.png" "$work/page.png" --max-mean 1.5 --max-share 0.005; then
  result 0 "the page draws the native picture"
else
  cp "$work/native.png" "$work/page.png" build/ 2>/dev/null || true
  result 1 "the page draws the native picture (both kept in build/)"
fi
echo "web-check: $passed passed, $failed failed"
[ "$failed" = 0 ]
