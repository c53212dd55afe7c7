#!/usr/bin/env bash
# Installs every Debian package the game needs to build, test, benchmark and run.
# Idempotent: packages already present are left alone. Runs apt-get directly as root, via sudo otherwise.
set -euo pipefail

PACKAGES=(
  # build, tests, benchmarks
  g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  # maths, JSON, preference store, log
  libglm-dev nlohmann-json3-dev libsqlite3-dev sqlite3 libspdlog-dev libfmt-dev
  # navigation
  librecast-dev
  # desktop front-end and software rendering
  libsdl2-dev libimgui-dev libepoxy-dev libstb-dev
  libgl1-mesa-dri libglx-mesa0 libegl-mesa0 fonts-dejavu-core xvfb xauth
  # fuzzing (the fuzz preset, scripts/fuzz.sh): clang 14 and its libFuzzer runtime
  clang-14 libclang-rt-14-dev
  # balancing sweeps (scripts/sweep.sh): GNU parallel, ssh for other machines, the charts' library, and
  # a headless browser to check the pages
  python3 parallel rsync openssh-client openssh-server libjs-chart.js chromium
  # the formatting check (scripts/check-format.sh)
  clang-format-14
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages are already installed."
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "install-deps: not root and no sudo; install these by hand: ${missing[*]}" >&2
    exit 1
  fi
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
echo "install-deps: done."
