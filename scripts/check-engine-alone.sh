#!/usr/bin/env bash
# Fails when the engine's test binary links anything of the game (a library other than the engine's own and
# the test framework's among its link libraries, or a symbol of the game's namespaces in the binary), or
# when code under src/ registers a component or a service from a static initialiser.
#   check-engine-alone.sh TESTS_ENGINE_BINARY "LINK;LIBRARIES"
set -euo pipefail
binary=$1
libraries=$2
status=0
IFS=';' read -ra linked <<<"$libraries"
for library in "${linked[@]}"; do
    case "$library" in
        kg_engine | GTest::* | "") ;;
        *)
            echo "the engine's tests link '$library' (only kg_engine and the test framework are allowed)"
            status=1
            ;;
    esac
done
# The game's top-level namespaces; the engine's code lives in engine::.
game='(Gameplay|LevelEnvironment|Services|Core|Characters)::'
found=$(nm -C --defined-only "$binary" | grep -E " $game" || true)
if [ -n "$found" ]; then
    echo "the engine's tests hold code of the game:"
    head -5 <<<"$found"
    status=1
fi
# Nothing of the engine or the game registers from a static initialiser (a static library drops an object
# file nothing refers to, and its registration with it): components go into Gameplay::RegisterGameComponents
# (src/frame/GameComponents.cpp) or the engine's own lists (EngineComponents.cpp, EngineSystems.cpp).
root="$(dirname "$0")/.."
if found=$(grep -rn --include='*.cpp' --include='*.h' -E '^\s*ENGINE_REGISTER_(COMPONENT|SYSTEM)\(' "$root/src"); then
    echo "static registrations in src/ (list them in GameComponents.cpp or the engine's lists instead):"
    echo "$found"
    status=1
fi
[ $status -eq 0 ] && echo "the engine's tests link the engine alone, and nothing registers statically"
exit $status
