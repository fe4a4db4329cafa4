#!/usr/bin/env bash
# Runs the program under valgrind on a virtual X display without a window manager, as a user
# would use it: started in samples/, its window shrunk below the startup pattern, the truncation
# warning answered with Return, a generation stepped, then File > Exit. Fails when the program
# dies, hangs, or valgrind sees a read or write of freed or unowned memory.
# Usage: scripts/shrink-check.sh path/to/mossbank
set -euo pipefail
program=$(realpath "$1")
cd "$(dirname "$0")/.."
samples=$PWD/samples
# shellcheck source=scripts/x11-common.sh
source scripts/x11-common.sh
begin_check
log=$work/valgrind.log

fail() {
  echo "shrink check: $*" >&2
  [ -f "$work/xvfb.log" ] && xvfb_report "$work/xvfb.log"
  [ -f "$log" ] && tail -40 "$log" >&2
  exit 1
}

start_xvfb "$work/xvfb.log" || fail "Xvfb did not start"
export QT_QPA_PLATFORM=xcb

(cd "$samples" && exec valgrind --log-file="$log" --num-callers=30 "$program") &
app=$!

main=$(window_named "^Conway's Game of Life$" 120) || fail "no main window"
kill -0 "$app" 2>/dev/null || fail "the program ended at start"
sleep 1
xdotool windowsize "$main" 280 210
box=$(window_named "^Conway's Life$" 20) || fail "no truncation warning"
sleep 1
xdotool key --window "$box" Return
for _ in $(seq 1 50); do
  xdotool search --name "^Conway's Life$" >/dev/null 2>&1 || break
  sleep 0.2
done
xdotool search --name "^Conway's Life$" >/dev/null 2>&1 && fail "the warning did not close"
sleep 2
kill -0 "$app" 2>/dev/null || fail "the program died after the warning"
xdotool windowfocus "$main"
xdotool key --window "$main" space
sleep 1
xdotool key --window "$main" alt+f
sleep 1
xdotool key x
for _ in $(seq 1 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$app" 2>/dev/null; then fail "the program did not end on File > Exit"; fi
status=0
wait "$app" || status=$?
app=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
if grep -E "Invalid (read|write|free)|Jump to the invalid|free'd" "$log" >/dev/null; then
  fail "valgrind found invalid memory use"
fi
echo "shrink check: passed"
