#!/usr/bin/env bash
# Installs every Debian package the game needs to build, test, benchmark and run.
# Idempotent: packages already present are left alone. Runs apt-get directly as root, via sudo otherwise.
#   install-deps.sh                    the packages of the native game
#   install-deps.sh --web              also the browser build's: emscripten, Chromium (its CI check), tclsh
#   install-deps.sh --web-sources DIR  unpacks Debian's source packages of the libraries the browser
#                                      build compiles itself into DIR/NAME (again only when the archive
#                                      has a newer version) and lists them in DIR/versions (see fetch_sources)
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
# The browser build: the wasm toolchain, the tools that unpack and configure the libraries' sources (SQLite's
# amalgamation is made by a tcl script), and the browser its CI check plays the page in.
WEB_PACKAGES=(emscripten binaryen dpkg-dev tcl python3 chromium)

# The libraries the browser build compiles for wasm itself (Debian ships them for the machine only), as
# Debian's source packages: fetched with apt's own client through an apt state of its own under DIR, whose
# one list holds deb-src entries made from this machine's deb entries for its release; the machine's apt
# setup is not touched. Each package is unpacked (Debian's patches applied) into DIR/NAME; DIR/versions holds
# "NAME VERSION" for each (what the browser build's library cache is keyed by). The lists are read again at
# every call; a machine that cannot reach its archive keeps the lists and sources it has, with a warning.
WEB_SOURCES=(libsdl2 imgui recastnavigation sqlite3)

fetch_sources() {
  mkdir -p "$1"
  local dir state
  dir="$(cd "$1" && pwd)"
  state="$dir/apt-state"
  mkdir -p "$state/sources" "$state/lists/partial" "$state/cache/archives/partial" "$dir/downloads"
  python3 - "$state/sources/deb-src.sources" <<'PY'
import glob, re, sys
codename = next(l.split("=", 1)[1].strip().strip('"') for l in open("/etc/os-release")
                if l.startswith("VERSION_CODENAME="))
ours = lambda suite: suite == codename or suite.startswith(codename + "-")
entries = []
for name in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    for stanza in re.split(r"\n\s*\n", open(name).read()):
        fields = {}
        for line in stanza.splitlines():
            if line.startswith("#") or ":" not in line:
                continue
            key, value = line.split(":", 1)
            fields[key.strip().lower()] = value.strip()
        suites = [s for s in fields.get("suites", "").split() if ours(s)]
        if "deb" not in fields.get("types", "").split() or not suites or fields.get("enabled") == "no":
            continue
        entry = "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n" % (
            fields["uris"], " ".join(suites), fields.get("components", "main"))
        if "signed-by" in fields:
            entry += "Signed-By: %s\n" % fields["signed-by"]
        entries.append(entry)
for name in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    try:
        lines = open(name).read().splitlines()
    except OSError:
        continue
    for line in lines:
        words = line.split("#", 1)[0].split()
        if len(words) < 4 or words[0] != "deb":
            continue
        options = []
        if words[1].startswith("["):
            while not words[1].endswith("]"):
                options.append(words.pop(1))
            options.append(words.pop(1))
        if len(words) < 4 or not ours(words[2]):
            continue
        entry = "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n" % (words[1], words[2], " ".join(words[3:]))
        for option in " ".join(options).strip("[] ").split():
            if option.startswith("signed-by="):
                entry += "Signed-By: %s\n" % option.split("=", 1)[1]
        entries.append(entry)
if not entries:
    sys.exit("install-deps: no deb entry for this release in the apt sources: cannot make deb-src entries")
open(sys.argv[1], "w").write("\n".join(entries))
PY
  local apt=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$state/sources"
             -o "Dir::State::Lists=$state/lists" -o "Dir::Cache=$state/cache" -o APT::Sandbox::User=root -q)
  echo "install-deps: reading the source package lists"
  apt-get "${apt[@]}" update >"$state/update.log" 2>&1 ||
    echo "install-deps: warning: the source package lists could not be read again (kept the old ones):" \
      "$(tail -1 "$state/update.log")" >&2
  local name version v versions=""
  for name in "${WEB_SOURCES[@]}"; do
    # The newest version the lists hold (what apt-get source would take).
    version=""
    for v in $(apt-cache "${apt[@]}" showsrc --only-source "$name" 2>/dev/null | sed -n 's/^Version: //p'); do
      if [ -z "$version" ] || dpkg --compare-versions "$v" gt "$version"; then version="$v"; fi
    done
    [ -n "$version" ] || { echo "install-deps: no source package $name in the lists ($state/sources)" >&2; return 1; }
    versions+="$name $version"$'\n'
    [ "$(cat "$dir/$name/.unpacked" 2>/dev/null)" = "$version" ] && continue
    echo "install-deps: fetching the source package $name $version"
    rm -rf "$dir/$name" "$dir/downloads/$name"
    mkdir -p "$dir/downloads/$name"
    (cd "$dir/downloads/$name" && apt-get "${apt[@]}" source --download-only "$name=$version")
    (cd "$dir/downloads/$name" && dpkg-source --no-check -x ./*.dsc "$dir/$name" >/dev/null)
    # The archives are not needed once unpacked (dpkg-source leaves copies beside the tree too).
    rm -rf "$dir/downloads/$name" "$dir"/*.orig*.tar.* "$dir"/*.debian.tar.* "$dir"/*.dsc
    echo "$version" >"$dir/$name/.unpacked"
  done
  printf '%s' "$versions" >"$dir/versions.new" && mv "$dir/versions.new" "$dir/versions"
}

if [ "${1:-}" = "--web-sources" ]; then
  [ -n "${2:-}" ] || { echo "install-deps: --web-sources needs a folder" >&2; exit 2; }
  fetch_sources "$2"
  exit 0
fi
if [ "${1:-}" = "--web" ]; then
  PACKAGES+=("${WEB_PACKAGES[@]}")
elif [ -n "${1:-}" ]; then
  echo "install-deps: unknown argument ${1} (none, --web or --web-sources DIR)" >&2
  exit 2
fi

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
