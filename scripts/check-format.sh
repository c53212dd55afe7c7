#!/usr/bin/env bash
# The formatting check: clang-format 14 on every C++ file of the repository in dry-run mode, against the
# checked-in .clang-format. Lists each file that differs and fails on any difference; changes nothing.
#   scripts/check-format.sh            every tracked .h/.cpp file
#   scripts/check-format.sh FILE...    only these
set -euo pipefail
cd "$(dirname "$0")/.."
tool=$(command -v clang-format-14 || true)
if [ -z "$tool" ]; then
    echo "check-format: clang-format-14 is missing (scripts/install-deps.sh installs it)" >&2
    exit 2
fi
if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files -- '*.h' '*.cpp')
fi
differ=()
for file in "${files[@]}"; do
    if ! "$tool" --style=file --dry-run --Werror "$file" >/dev/null 2>&1; then differ+=("$file"); fi
done
if [ ${#differ[@]} -gt 0 ]; then
    printf '%s\n' "${differ[@]}"
    echo "check-format: ${#differ[@]} of ${#files[@]} files differ from .clang-format" \
        "(clang-format-14 -i FILE formats one)" >&2
    exit 1
fi
echo "check-format: all ${#files[@]} files follow .clang-format"
