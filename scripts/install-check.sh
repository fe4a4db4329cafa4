#!/usr/bin/env bash
# Checks the desktop install of a built MOSSBANK: validates the desktop entry and the pattern file
# types, installs into a temporary prefix, and starts the installed program once on a virtual X
# display with a sample pattern, from a folder that holds no help file: the pattern must load
# without a message, Help > Index must find the installed help file, and File > Exit must end
# the program with status 0.
# Usage: scripts/install-check.sh path/to/build
set -euo pipefail
build=$(realpath "$1")
cd "$(dirname "$0")/.."
# shellcheck source=scripts/x11-common.sh
source scripts/x11-common.sh
begin_check
prefix=$work/prefix

fail() {
  echo "install check: $*" >&2
  [ -f "$work/xvfb.log" ] && xvfb_report "$work/xvfb.log"
  exit 1
}

echo "install check: desktop entry and file types"
desktop-file-validate app/desktop/mossbank.desktop || fail "the desktop entry is not valid"
xmllint --noout --relaxng app/desktop/shared-mime-info.rng app/desktop/mossbank.xml 2>"$work/xmllint.log" ||
  { cat "$work/xmllint.log" >&2; fail "the file types do not follow the shared-mime-info format"; }
mkdir -p "$work/mime/packages"
cp app/desktop/mossbank.xml "$work/mime/packages/"
update-mime-database "$work/mime" >/dev/null 2>"$work/mime.log" || true
if grep -E "Error|Failed|error" "$work/mime.log" >/dev/null; then
  cat "$work/mime.log" >&2
  fail "update-mime-database refused the file types"
fi
for glob in rle cells lif life; do
  grep -q ":\*\.$glob$" "$work/mime/globs2" || fail "no file type for *.$glob"
done

echo "install check: cmake --install into a temporary prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/mossbank share/mossbank/MOSSBANK.HLP share/mossbank/samples/glider-gun.rle \
            share/applications/mossbank.desktop share/mime/packages/mossbank.xml; do
  [ -f "$prefix/$file" ] || fail "$file was not installed"
done
[ -e "$prefix/share/mossbank/samples/MOSSBANK.HLP" ] && fail "the help file went into the samples"
desktop-file-validate "$prefix/share/applications/mossbank.desktop" || fail "the installed desktop entry is not valid"
for size in 16 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/mossbank.png
  file "$icon" | grep -q "PNG image data, $size x $size" || fail "no $size pixel icon"
done
"$prefix/bin/mossbank" --version | grep -q '^mossbank ' || fail "the installed program does not answer --version"

echo "install check: the installed program on a virtual display"
start_xvfb "$work/xvfb.log" || fail "Xvfb did not start"
export QT_QPA_PLATFORM=xcb
export XDG_CONFIG_HOME=$work/config
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

mkdir -p "$work/elsewhere"
(cd "$work/elsewhere" && exec "$prefix/bin/mossbank" "$prefix/share/mossbank/samples/glider-gun.rle") &
app=$!
main=$(window_named "^Conway's Game of Life$" 60) || fail "no main window"
sleep 1
kill -0 "$app" 2>/dev/null || fail "the program ended at start"
xdotool search --name "^Conway's L" 2>/dev/null | grep -v "^$main$" >/dev/null &&
  fail "the program showed a message at start"
xdotool windowfocus "$main"
xdotool key --window "$main" alt+h
sleep 0.5
xdotool key i
window_named "^Help - MOSSBANK.HLP$" 20 >/dev/null || fail "Help did not find the installed help file"
xdotool windowfocus "$main"
xdotool key --window "$main" alt+f
sleep 0.5
xdotool key x
for _ in $(seq 1 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.2; done
kill -0 "$app" 2>/dev/null && fail "the program did not end on File > Exit"
status=0
wait "$app" || status=$?
app=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "install check: passed"
