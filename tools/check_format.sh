#!/usr/bin/env bash
# Checks that every C++ file of the tree is laid out as .clang-format says, with clang-format 14
# (another version lays some lines out differently). In a git checkout the tracked files count;
# elsewhere (an unpacked archive, the test's small tree) every .h and .cpp below ROOT.
# Usage: tools/check_format.sh [ROOT]   (ROOT defaults to the repository holding this script)
# Exits 0 when every file matches, 1 naming each file that does not (and how to mend it).
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
format="${CLANG_FORMAT:-clang-format-14}"
if ! command -v "$format" >/dev/null 2>&1; then
    echo "check_format: $format is missing (apt-get install clang-format-14)" >&2
    exit 1
fi
[ -f "$root/.clang-format" ] || { echo "check_format: $root has no .clang-format" >&2; exit 1; }

cd "$root"
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
    list() { git ls-files -z -- '*.h' '*.hpp' '*.cpp' '*.cc'; }
else
    list() { find . -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) -print0; }
fi
# Each file that the formatter would change is printed; several formatters run at once.
bad="$(list | xargs -0 -r -n 20 -P 4 sh -c '
    for f in "$@"; do
        [ -f "$f" ] || continue
        "$0" --style=file "$f" | cmp -s - "$f" || echo "${f#./}"
    done' "$format" | sort)"
if [ -n "$bad" ]; then
    echo "check_format: these files are not laid out as .clang-format says:" >&2
    echo "$bad" | sed 's/^/  /' >&2
    echo "check_format: mend them with: $format -i $(echo "$bad" | paste -sd ' ')" >&2
    exit 1
fi
