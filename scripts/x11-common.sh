# Shell helpers shared by the checks that drive the program on a virtual X display. Sourced.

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
