#!/usr/bin/env bash
# Checks how the source folders stand on each other:
#   - engine/ includes nothing from game/ or demos/, and game/ nothing from demos/;
#   - every game/<folder>/ has a README.md whose "Uses:" line names exactly the other game
#     folders its files include ("Uses: none" for a folder that stands on the engine alone);
#   - the game folders include each other without a cycle;
#   - docs/architecture.md lists every game folder in its folder table ("| `game/x/` | what
#     it holds | what it uses |") with the same uses as the folder's README.md.
# Usage: tools/check_layers.sh [ROOT]   (ROOT defaults to the repository holding this script)
# Exits 0 when all holds, 1 with one line per fault otherwise.
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
faults=0
fault() {
    echo "check_layers: $*" >&2
    faults=$((faults + 1))
}

sources() { # folder: its C++ files
    find "$1" -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort
}
includes() { # file: the project paths it includes, one per line
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$1"
}

for layer in engine game; do
    for f in $(sources "$root/$layer"); do
        while read -r inc; do
            case "$inc" in
            game/*) [ "$layer" = engine ] && fault "${f#$root/} includes $inc: the engine never includes game/" ;;
            demos/*) fault "${f#$root/} includes $inc: $layer/ never includes the demos" ;;
            esac
        done < <(includes "$f")
    done
done

edges="$(mktemp)"
trap 'rm -f "$edges"' EXIT
for dir in "$root"/game/*/; do
    folder="$(basename "$dir")"
    used=""
    for f in $(sources "$dir"); do
        for inc in $(includes "$f" | sed -n 's#^game/\([^/]*\)/.*#\1#p'); do
            [ "$inc" = "$folder" ] && continue
            [ -d "$root/game/$inc" ] || { fault "${f#$root/} includes game/$inc/, which does not exist"; continue; }
            used="$used $inc"
            echo "$folder $inc" >>"$edges"
        done
    done
    used="$(echo $used | tr ' ' '\n' | sed '/^$/d' | sort -u | tr '\n' ' ' | sed 's/ $//')"
    readme="$dir/README.md"
    if [ ! -f "$readme" ]; then
        fault "game/$folder/README.md is missing: it says what the folder holds and which folders it uses"
        continue
    fi
    line="$(grep -m1 '^Uses:' "$readme" || true)"
    if [ -z "$line" ]; then
        fault "game/$folder/README.md has no \"Uses:\" line"
        continue
    fi
    named="$(echo "${line#Uses:}" | tr ',' ' ' | tr ' ' '\n' | sed '/^$/d; /^none$/d' | sort -u | tr '\n' ' ' | sed 's/ $//')"
    for u in $used; do
        case " $named " in *" $u "*) ;; *) fault "game/$folder includes game/$u/ but its README.md does not name it (Uses: ${named:-none})" ;; esac
    done
    for n in $named; do
        case " $used " in *" $n "*) ;; *) fault "game/$folder/README.md names $n, but nothing in game/$folder includes it" ;; esac
    done
done

# The architecture page's folder table agrees with the folders and their READMEs.
page="$root/docs/architecture.md"
if [ ! -f "$page" ]; then
    fault "docs/architecture.md is missing: it lists the game folders and what each uses"
else
    for dir in "$root"/game/*/; do
        folder="$(basename "$dir")"
        row="$(grep -m1 "^| \`game/$folder/\` |" "$page" || true)"
        if [ -z "$row" ]; then
            fault "docs/architecture.md does not list game/$folder/ in its folder table"
            continue
        fi
        listed="$(echo "$row" | awk -F'|' '{print $(NF-1)}' | tr ',' ' ' | tr ' ' '\n' | sed '/^$/d; /^none$/d' | sort -u | tr '\n' ' ' | sed 's/ $//')"
        line="$(grep -m1 '^Uses:' "$dir/README.md" 2>/dev/null || true)"
        named="$(echo "${line#Uses:}" | tr ',' ' ' | tr ' ' '\n' | sed '/^$/d; /^none$/d' | sort -u | tr '\n' ' ' | sed 's/ $//')"
        [ "$listed" = "$named" ] ||
            fault "docs/architecture.md says game/$folder/ uses \"${listed:-none}\", its README.md says \"${named:-none}\""
    done
    while read -r folder; do
        [ -d "$root/game/$folder" ] || fault "docs/architecture.md lists game/$folder/, which does not exist"
    done < <(sed -n 's#^| `game/\([^/]*\)/` |.*#\1#p' "$page")
fi

# tsort prints the members of any cycle it finds on stderr.
if ! cycle="$(sort -u "$edges" | tsort 2>&1 >/dev/null)"; then
    fault "the game folders include each other in a circle: $(echo "$cycle" | sed -n 's/^tsort: //p' | grep -v 'input contains a loop' | tr '\n' ' ')"
fi

if [ "$faults" -gt 0 ]; then
    echo "check_layers: $faults fault(s)" >&2
    exit 1
fi
echo "check_layers: engine/, game/ and demos/ stand on each other as they should"
