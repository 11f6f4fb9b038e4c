#!/usr/bin/env bash
# `starlume` (configuration mode) on a private Xvfb screen whose resource database says Xft.dpi
# 192: the settings dialog opens at twice its size at 96 dpi, and a click at a doubled point of
# it (Cancel's) works. Without a window manager, so the window is its client area.
#   tests/e2e/x11_dpi_test.sh BUILD_DIR
# Screenshots and logs stay in BUILD_DIR/x11-dpi-test.
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BUILD=$(cd "$1" && pwd)
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$HERE/x11_env.sh"
STARLUME=$BUILD/starlume
[[ -x $STARLUME ]] || fatal "$STARLUME is missing: build the starlume target first"
x11_require Xvfb xdotool xrdb import timeout

DIR=$BUILD/x11-dpi-test
rm -rf "$DIR"
mkdir -p "$DIR"
x11_init
x11_start_screen 1600x1200 "$DIR/xvfb.log"
unset GDK_SCALE  # the resource database alone decides here
echo "--- a private screen on $DISPLAY"

# start_program NAME: `starlume` in the background; its exit code lands in $DIR/NAME.rc.
start_program() {
  rm -f "$DIR/$1.rc"
  ( rc=0; timeout 60 "$STARLUME" >"$DIR/$1.log" 2>&1 || rc=$?; echo "$rc" >"$DIR/$1.rc" ) &
}
wait_exit() {
  for ((i = 0; i < 100; i++)); do
    [[ -s $DIR/$1.rc ]] && { cat "$DIR/$1.rc"; return; }
    sleep 0.1
  done
  echo running
}
# settings_window: the settings dialog's window once it shows with the focus (within 10 s).
settings_window() {
  local id
  for ((i = 0; i < 100; i++)); do
    id=$(xdotool search --onlyvisible --name '^Starlume: Fireworks$' 2>/dev/null | tail -n1 || true)
    [[ -n $id && $(xdotool getwindowfocus 2>/dev/null) == "$id" ]] && { echo "$id"; return; }
    sleep 0.1
  done
}
# size WINDOW: its width and height as "WxH".
size() {
  local WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
  echo "${WIDTH}x${HEIGHT}"
}

start_program plain
window=$(settings_window)
[[ -n $window ]] || fatal "no settings dialog at 96 dpi within 10 s (see $DIR/plain.log)"
plain=$(size "$window")
xdotool key Escape
[[ $(wait_exit plain) == 1 ]] || fatal "Escape did not close the dialog at 96 dpi"
pass "at 96 dpi the settings dialog is $plain"

echo 'Xft.dpi: 192' | xrdb -merge
[[ $(xrdb -query | grep -c '^Xft.dpi:[[:space:]]*192$') == 1 ]] || fatal "xrdb did not take Xft.dpi: 192"
start_program dense
window=$(settings_window)
[[ -n $window ]] || fatal "no settings dialog at 192 dpi within 10 s (see $DIR/dense.log)"
dense=$(size "$window")
check "at Xft.dpi 192 the settings dialog is $dense, twice $plain" \
  test "$dense" = "$((2 * ${plain%x*}))x$((2 * ${plain#*x}))"
sleep 0.5
import -window root "$DIR/dense.png"
# Cancel's centre: dialog units (166, 27) of the template, (249, 44) pixels at 96 dpi.
xdotool mousemove --window "$window" 498 88 click 1
check "a click at Cancel's doubled place closes the dialog with exit code 1" test "$(wait_exit dense)" = 1
finish
