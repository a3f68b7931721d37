#!/bin/sh
# The layer check on a small tree of its own that holds the project's README: it
# passes while every include goes with the table, and fails, naming the file, the
# line and the rule, on an include that goes up, on a platform header outside
# platform/ and on a folder the table does not name.
set -eu
root=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cp "$root/README.md" "$tree/"
mkdir -p "$tree/model" "$tree/link" "$tree/platform/ui"
printf '#include <vector>\n#include "model/conversions.h"\n' >"$tree/model/calibration.h"
printf '#include "model/calibration.h"\n#include "platform/serial/serial.h"\n' >"$tree/link/packets.cpp"
printf '#include <QWidget>\n#include "platform/gdi/gdi.h"\n' >"$tree/platform/ui/window.cpp"

# Expects the check to fail on the tree with this line among what it says.
expect_failure() {
    if "$root/tools/check-layers.sh" "$tree" >"$tree/said"; then
        echo "passed, though: $1"
        exit 1
    fi
    grep -qF "$1" "$tree/said" || { echo "expected: $1"; echo "said:"; cat "$tree/said"; exit 1; }
}

"$root/tools/check-layers.sh" "$tree" >"$tree/said" || { echo "a tree that goes with the table failed:"; cat "$tree/said"; exit 1; }

printf '#include "link/packets.h"\n' >>"$tree/model/calibration.h"
expect_failure 'model/calibration.h:3: "link/packets.h" is from link, which model may not include'
printf '#include <vector>\n' >"$tree/model/calibration.h"

printf '#include <termios.h>\n' >>"$tree/link/packets.cpp"
expect_failure 'link/packets.cpp:3: <termios.h> is a platform header, included outside platform/'
printf '#include "model/calibration.h"\n' >"$tree/link/packets.cpp"

mkdir -p "$tree/views" && printf '\n' >"$tree/views/dashboard.cpp"
sed 's/^| `views\/` |/| `viewers\/` |/' "$root/README.md" >"$tree/README.md"
expect_failure "views/dashboard.cpp: its folder views is not in the README's table of folders"
echo "check-layers: every rule holds"
