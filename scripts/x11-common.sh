# Shell helpers shared by the checks that drive the program on a virtual X display. Sourced.

# The size of the virtual screen; odd enough that a display of that size is ours and no other.
xvfb_geometry="1040 780"

# Starts Xvfb on a display nobody uses and waits until it answers; sets DISPLAY and xvfb (its
# pid). A display counts as used while it has a lock file, a socket file or an abstract socket:
# clients try the abstract socket first, so another server's would take our clients away. No
# reset when the last client leaves, so a client that connects just then finds a server. The
# server's messages go to the file $1.
start_xvfb() {
  local log=$1 number=90 tries
  for tries in 1 2 3 4 5; do
    while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] ||
          grep -q "@/tmp/.X11-unix/X$number\$" /proc/net/unix 2>/dev/null; do
      number=$((number + 1))
    done
    Xvfb ":$number" -screen 0 "${xvfb_geometry/ /x}x24" -nolisten tcp -noreset >>"$log" 2>&1 &
    xvfb=$!
    export DISPLAY=:$number
    for _ in $(seq 1 100); do
      [ "$(xdotool getdisplaygeometry 2>/dev/null)" = "$xvfb_geometry" ] && return 0
      kill -0 "$xvfb" 2>/dev/null || break
      sleep 0.1
    done
    # Taken in the meantime, or too slow: try the next one.
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    xvfb=""
    number=$((number + 1))
  done
  return 1
}

# What a failed check prints about the display: whether the server still runs, and what it said.
xvfb_report() {
  if [ -n "${xvfb:-}" ] && kill -0 "$xvfb" 2>/dev/null; then
    echo "Xvfb on ${DISPLAY:-?} is running" >&2
  else
    echo "Xvfb on ${DISPLAY:-?} is not running" >&2
  fi
  [ -s "$1" ] && tail -20 "$1" >&2
  return 0
}

# Waits up to $2 seconds for a window whose title matches $1 and prints its id.
window_named() {
  local deadline=$((SECONDS + $2))
  while [ "$SECONDS" -lt "$deadline" ]; do
    id=$(xdotool search --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}
