#!/usr/bin/env bash
# A drag across the log viewer under a real X server: the program with a log read in
# (log_viewer_driver, all sixteen channels shown) on Xvfb, the left button pressed on
# the plots and the pointer moved 100 times a second for five seconds by xdotool.
# Prints the moves sent per second and the moves and repaints the viewer had in each
# second of the drag.
#   [PAUSE=seconds] drag_under_xvfb.sh DRIVER LOGFILE
# Needs: xvfb, xdotool (Debian packages).
set -eu
driver=$1
log=$2
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "drag_under_xvfb: $tool is missing" >&2; exit 2; }
done
display=""
for d in $(seq 90 109); do [ -e /tmp/.X11-unix/X$d ] || { display=$d; break; }; done
[ -n "$display" ] || { echo "drag_under_xvfb: no free display" >&2; exit 2; }
out=$(mktemp)
Xvfb :$display -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $program $xvfb 2>/dev/null; rm -f "$out"' EXIT
export DISPLAY=:$display
sleep 1
"$driver" "$log" --all-channels --report >"$out" 2>/dev/null &
program=$!
for _ in $(seq 100); do grep -q '^viewer' "$out" && break; sleep 0.1; done
read -r _ vx vy _ _ < <(grep '^viewer' "$out")
sleep 1
# 500 moves 10 ms apart, from x 100 to x 700 of the viewer and back. xdotool's own
# time per move comes on top of its pause: PAUSE (seconds, default 0.0095) sets the
# pause so that the moves sent per second, printed below, come out at 100 (0.0095
# on an idle machine).
pause=${PAUSE:-0.0095}
moves=()
for i in $(seq 0 499); do
  step=$((i % 200))
  [ $step -lt 100 ] && x=$((100 + 6 * step)) || x=$((700 - 6 * (step - 100)))
  moves+=(mousemove $((vx + x)) $((vy + 300)) sleep "$pause")
done
xdotool mousemove $((vx + 100)) $((vy + 300)) mousedown 1
start=$(date +%s.%N)
xdotool "${moves[@]}"
end=$(date +%s.%N)
xdotool mouseup 1
sleep 2
echo "moves sent: 500 in $(echo "$end - $start" | bc) s, $(echo "500 / ($end - $start)" | bc) per second"
echo "each second of the run, as the viewer saw it:"
grep '^moves' "$out"
