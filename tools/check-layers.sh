#!/bin/sh
# Fails when a source file includes a header against the direction of the layers:
# each folder names the folders it may include from, and only platform/ (with the
# tests and benchmarks, which drive it) includes Qt or POSIX headers.
# Usage: tools/check-layers.sh [SOURCE_ROOT]
set -eu
cd "${1:-$(dirname "$0")/..}"

# folder: the project folders its files may include from (itself always).
allowed() {
    case "$1" in
    platform/system) echo "platform/system" ;;
    platform/serial) echo "platform/serial platform/system" ;;
    platform/ui | platform/gdi) echo "platform/ui platform/gdi platform/system" ;;
    model) echo "model" ;;
    app/services) echo "app/services model" ;;
    logging) echo "logging app/services model" ;;
    link) echo "link logging app/services model platform/serial platform/system" ;;
    resources) echo "resources platform/ui platform/gdi" ;;
    views) echo "views link logging app/services model resources platform/ui platform/gdi platform/system" ;;
    app) echo "app app/services views link logging model resources platform/ui platform/gdi platform/system platform/serial" ;;
    tools/*) echo "tools link logging model platform/serial platform/system" ;;
    *) echo "*" ;;
    esac
}

# The layer folder a file belongs to.
folder_of() {
    case "$1" in
    platform/*/*) echo "$1" | cut -d/ -f1-2 ;;
    app/services/*) echo "app/services" ;;
    tools/*/*) echo "$1" | cut -d/ -f1-2 ;;
    *) echo "$1" | cut -d/ -f1 ;;
    esac
}

# Headers of the C and C++ standard libraries and of the test and benchmark
# frameworks; anything else in angle brackets is a platform header.
is_standard() {
    case "$1" in
    c[a-z]* | algorithm | any | array | atomic | bit | bitset | charconv | chrono | compare | concepts | \
        condition_variable | deque | exception | filesystem | format | forward_list | fstream | functional | \
        future | initializer_list | iomanip | ios | iosfwd | iostream | istream | iterator | limits | list | \
        locale | map | memory | mutex | new | numbers | numeric | optional | ostream | queue | random | ranges | \
        ratio | regex | set | shared_mutex | source_location | span | sstream | stack | stdexcept | \
        string | string_view | system_error | thread | tuple | type_traits | typeinfo | unordered_map | \
        unordered_set | utility | variant | vector | version) return 0 ;;
    *) return 1 ;;
    esac
}

status=0
files=$(find app link logging model platform resources tools views -name '*.cpp' -o -name '*.h' | sort)
for file in $files; do
    from=$(folder_of "$file")
    may=$(allowed "$from")
    grep -n '^[[:space:]]*#[[:space:]]*include' "$file" | while IFS= read -r line; do
        header=$(echo "$line" | sed -n 's/.*#[[:space:]]*include[[:space:]]*[<"]\([^>"]*\)[>"].*/\1/p')
        case "$line" in
        *'<'*)
            case "$from" in platform/*) continue ;; esac
            is_standard "$header" && continue
            echo "$file:${line%%:*}: <$header> is a platform header, included outside platform/"
            echo x >&3
            ;;
        *)
            target=$(folder_of "$header")
            ok=0
            for folder in $may; do
                if [ "$folder" = "*" ] || [ "$folder" = "$target" ] || [ "$from" = "$target" ]; then ok=1; fi
            done
            if [ $ok -eq 0 ]; then
                echo "$file:${line%%:*}: \"$header\" is from $target, which $from may not include"
                echo x >&3
            fi
            ;;
        esac
    done 3>>"${TMPDIR:-/tmp}/check-layers.$$"
done
if [ -s "${TMPDIR:-/tmp}/check-layers.$$" ]; then status=1; fi
rm -f "${TMPDIR:-/tmp}/check-layers.$$"
[ $status -eq 0 ] && echo "layers: every include goes with the direction of the calls"
exit $status
