#!/usr/bin/env bash
# `starlume` on a private Xvfb screen whose resource database says Xft.dpi 192: the settings
# dialog (configuration mode) opens at twice its size at 96 dpi (at its own size where GDK_SCALE
# says 1), and a click at a doubled point of it (Cancel's) works; the password prompt over the
# running saver, its frame and caption drawn by the runtime, covers four times the pixels.
# Without a window manager, so a window is its client area.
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
x11_settings PWProtected=1
printf '[ScreenSaver]\nPassword=\xb2\x44\xf1\xf4\x53\xb4\n' >"$XDG_CONFIG_HOME/starlume/control.ini"  # "secret"
chmod 600 "$XDG_CONFIG_HOME/starlume/control.ini"
echo "--- a private screen on $DISPLAY"

# start_program NAME: `starlume` in the background; its exit code lands in $DIR/NAME.rc.
start_program() {
  local name=$1
  shift
  rm -f "$DIR/$name.rc"
  ( rc=0; timeout 60 "$STARLUME" "$@" >"$DIR/$name.log" 2>&1 || rc=$?; echo "$rc" >"$DIR/$name.rc" ) &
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
# prompt_shot NAME: the password prompt over the running saver NAME, which a key brings, as
# $DIR/NAME.png.
prompt_shot() {
  start_program "$1" /s
  sleep 3
  xdotool key a
  sleep 1.5
  import -window root "$DIR/$1.png"
}
# navy_pixels NAME: the pixels of $DIR/NAME.png in the active caption's navy (a prompt's caption
# bar and the band of its frame).
navy_pixels() {
  convert "$DIR/$1.png" -fill black +opaque '#000080' -fill white -opaque '#000080' -format '%[fx:round(mean*w*h)]' info:
}
# end_saver NAME: the password typed into the prompt, which ends the saver with 0.
end_saver() {
  xdotool type --delay 60 secret
  xdotool key Return
  [[ $(wait_exit "$1") == 0 ]] || fatal "the password did not end the saver $1 with exit code 0"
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
prompt_shot plain-prompt
plain_navy=$(navy_pixels plain-prompt)
[[ $plain_navy -gt 0 ]] || fatal "no password prompt over the saver at 96 dpi (see $DIR/plain-prompt.png)"
end_saver plain-prompt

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

GDK_SCALE=1 start_program gdk-scale-1
window=$(settings_window)
[[ -n $window ]] || fatal "no settings dialog with GDK_SCALE=1 within 10 s (see $DIR/gdk-scale-1.log)"
check "GDK_SCALE=1 comes before Xft.dpi: the dialog is $(size "$window")" test "$(size "$window")" = "$plain"
xdotool key Escape
[[ $(wait_exit gdk-scale-1) == 1 ]] || fatal "Escape did not close the dialog with GDK_SCALE=1"
prompt_shot dense-prompt
dense_navy=$(navy_pixels dense-prompt)
check "at Xft.dpi 192 the prompt's caption and frame over the saver are $dense_navy navy pixels, four times $plain_navy" \
  test "$dense_navy" -eq $((4 * plain_navy))
end_saver dense-prompt
finish
