# Shell helpers shared by the checks that drive the program on a virtual X display. Sourced.
# shellcheck shell=bash

# Every check's frame: a temporary folder ($work), and the server and program it starts ($xvfb,
# $app), ended with the folder removed however the check ends.
begin_check() {
  work=$(mktemp -d)
  xvfb=""
  app=""
  trap end_check EXIT
}
end_check() {
  if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}

# The size of the virtual screen, unusual enough that a server answering with it is one of these
# checks' own.
xvfb_geometry="1040 780"

# Whether display $1's abstract socket, if there is one, is the server $xvfb's own. Clients try
# that socket first, and its name is shared by every container in the same network namespace,
# while lock files are not: another server there would get our clients.
abstract_socket_ours() {
  local inodes inode fd
  [ -r /proc/net/unix ] || return 0
  inodes=$(awk -v name="@/tmp/.X11-unix/X$1" '$8 == name { print $7 }' /proc/net/unix)
  [ -n "$inodes" ] || return 0
  for inode in $inodes; do
    for fd in "/proc/$xvfb/fd/"*; do
      [ "$(readlink "$fd" 2>/dev/null)" = "socket:[$inode]" ] && return 0
    done
  done
  return 1
}

# Starts Xvfb on a display nobody uses and waits until it answers; sets DISPLAY and xvfb (its
# pid). A display counts as used while it has a lock file, a socket file or an abstract socket;
# the search starts at a random number, so checks running side by side rarely meet, and a server
# that does not get the abstract socket to itself is given up for the next number. No reset when
# the last client leaves, so a client that connects just then finds a server. The server's
# messages go to the file $1.
start_xvfb() {
  local log=$1 number=$((100 + RANDOM % 800))
  for _ in 1 2 3 4 5 6 7 8; do
    while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] ||
          grep -q "@/tmp/.X11-unix/X$number\$" /proc/net/unix 2>/dev/null; do
      number=$((number + 1))
    done
    Xvfb ":$number" -screen 0 "${xvfb_geometry/ /x}x24" -nolisten tcp -noreset >>"$log" 2>&1 &
    xvfb=$!
    export DISPLAY=:$number
    for _ in $(seq 1 100); do
      if [ "$(xdotool getdisplaygeometry 2>/dev/null)" = "$xvfb_geometry" ]; then
        abstract_socket_ours "$number" && return 0
        break
      fi
      kill -0 "$xvfb" 2>/dev/null || break
      sleep 0.1
    done
    # Taken in the meantime, too slow, or sharing its name with another server: try the next.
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
