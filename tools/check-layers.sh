#!/bin/sh
# Fails when a source file includes a header against the direction of the layers:
# each folder may include from the folders the README's table ("Where things are")
# names for it, and only platform/ (with the tests and benchmarks, which drive it)
# includes Qt or POSIX headers.
# Usage: tools/check-layers.sh [SOURCE_ROOT]
set -eu
cd "${1:-$(dirname "$0")/..}"

[ -f README.md ] || { echo "check-layers: no README.md in $(pwd)" >&2; exit 2; }
files=$(find app link logging model platform resources tools views window_state \( -name '*.cpp' -o -name '*.h' \) \
    2>/dev/null | sort)

# The input: the README, then a line "FILE path" for every source file, then every
# include line as grep gives it ("path:line:#include ...").
{
    for file in $files; do echo "FILE $file"; done
    [ -z "$files" ] || grep -H -n '^[[:space:]]*#[[:space:]]*include' $files || true
} | awk '
# The layer folder of a path: platform/ and tools/ have folders of their own inside.
function folder_of(path,    parts) {
    split(path, parts, "/")
    if (parts[1] == "platform" || parts[1] == "tools") return parts[1] "/" parts[2]
    return parts[1]
}
# The folder names written in backticks in a column of the table, without their "/".
function names(column,    n, parts, i, name, list) {
    n = split(column, parts, "`")
    list = " "
    for (i = 2; i <= n; i += 2) { name = parts[i]; sub(/\/$/, "", name); list = list name " " }
    return list
}
# Headers of the C and C++ standard libraries; anything else in angle brackets is a
# platform header.
function is_standard(header) {
    return header ~ /^c[a-z]*$/ || index(STANDARD, " " header " ") > 0
}
function fail(text) {
    print text
    failed = 1
}
BEGIN {
    STANDARD = " algorithm any array atomic bit bitset charconv chrono compare concepts condition_variable deque " \
               "exception filesystem format forward_list fstream functional future initializer_list iomanip ios " \
               "iosfwd iostream istream iterator limits list locale map memory mutex new numbers numeric optional " \
               "ostream queue random ranges ratio regex set shared_mutex source_location span sstream stack " \
               "stdexcept string string_view system_error thread tuple type_traits typeinfo unordered_map " \
               "unordered_set utility variant vector version "
}
# The table: each row names its folders in the first column and the folders they
# may include in the third.
FILENAME == "README.md" {
    if ($0 ~ /^## Where things are/) { on = 1; next }
    if ($0 ~ /^## /) on = 0
    if (!on || $0 !~ /^\| *`/) next
    split($0, column, "|")
    row = names(column[2])
    n = split(row, folders, " ")
    for (i = 1; i <= n; i++) allowed[folders[i]] = names(column[4])
    rows++
    next
}
/^FILE / {
    if (!(folder_of($2) in allowed)) fail($2 ": its folder " folder_of($2) " is not in the README'"'"'s table of folders")
    next
}
{
    colon = index($0, ":")
    file = substr($0, 1, colon - 1)
    rest = substr($0, colon + 1)
    line = substr(rest, 1, index(rest, ":") - 1)
    from = folder_of(file)
    if (!(from in allowed)) next
    if (match(rest, /<[^>]*>/)) {
        header = substr(rest, RSTART + 1, RLENGTH - 2)
        if (from !~ /^platform\// && !is_standard(header))
            fail(file ":" line ": <" header "> is a platform header, included outside platform/")
    } else if (match(rest, /"[^"]*"/)) {
        header = substr(rest, RSTART + 1, RLENGTH - 2)
        target = folder_of(header)
        if (target != from && index(allowed[from], " " target " ") == 0)
            fail(file ":" line ": \"" header "\" is from " target ", which " from " may not include")
    }
}
END {
    if (rows == 0) fail("check-layers: README.md has no table of folders under \"Where things are\"")
    if (failed) exit 1
    print "layers: every include goes with the direction of the calls"
}' README.md -
