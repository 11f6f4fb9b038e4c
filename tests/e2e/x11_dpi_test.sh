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
source "$(dirname "${BASH_SOURCE[0]}")/x11_env.sh"
source "$E2E/display_colours.sh"
STARLUME=$BUILD/starlume
x11_require "$STARLUME" Xvfb xdotool xrdb import timeout

x11_init "$BUILD/x11-dpi-test"
x11_start_screen 1600x1200 "$DIR/xvfb.log"
saver_settings PWProtected=1
printf '[ScreenSaver]\nPassword=\xb2\x44\xf1\xf4\x53\xb4\n' >"$XDG_CONFIG_HOME/starlume/control.ini"  # "secret"
chmod 600 "$XDG_CONFIG_HOME/starlume/control.ini"
echo "--- a private screen on $DISPLAY"

# prompt_shot NAME: the password prompt over the running saver NAME, which a key brings, as
# $DIR/NAME.png.
prompt_shot() {
  start_program "$1" /s
  sleep 3
  xdotool key a
  sleep 1.5
  shot "$1"
}
# navy_pixels NAME: the pixels of $DIR/NAME.png in the active caption's navy (a prompt's caption
# bar and the band of its frame).
navy_pixels() { colour_pixels "$DIR/$1.png" 000080; }
# end_saver NAME: the password typed into the prompt, which ends the saver with 0.
end_saver() {
  type_text secret
  xdotool key Return
  ended_with "$1" 0 || fatal "the password did not end the saver $1 with exit code 0"
}

start_program plain
focused_window "Starlume: Fireworks" || fatal "no settings dialog at 96 dpi within 10 s (see $DIR/plain.log)"
plain=$(window_size "$WINDOW")
xdotool key Escape
ended_with plain 1 || fatal "Escape did not close the dialog at 96 dpi"
pass "at 96 dpi the settings dialog is $plain"
prompt_shot plain-prompt
plain_navy=$(navy_pixels plain-prompt)
[[ $plain_navy -gt 0 ]] || fatal "no password prompt over the saver at 96 dpi (see $DIR/plain-prompt.png)"
end_saver plain-prompt

echo 'Xft.dpi: 192' | xrdb -merge
[[ $(xrdb -query | grep -c '^Xft.dpi:[[:space:]]*192$') == 1 ]] || fatal "xrdb did not take Xft.dpi: 192"
start_program dense
focused_window "Starlume: Fireworks" || fatal "no settings dialog at 192 dpi within 10 s (see $DIR/dense.log)"
dense=$(window_size "$WINDOW")
check "at Xft.dpi 192 the settings dialog is $dense, twice $plain" \
  test "$dense" = "$((2 * ${plain%x*}))x$((2 * ${plain#*x}))"
sleep 0.5
shot dense
# Cancel's centre: dialog units (166, 27) of the template, (249, 44) pixels at 96 dpi.
xdotool mousemove --window "$WINDOW" 498 88 click 1
check "a click at Cancel's doubled place closes the dialog with exit code 1" ended_with dense 1

GDK_SCALE=1 start_program gdk-scale-1
focused_window "Starlume: Fireworks" || fatal "no settings dialog with GDK_SCALE=1 within 10 s (see $DIR/gdk-scale-1.log)"
check "GDK_SCALE=1 comes before Xft.dpi: the dialog is $(window_size "$WINDOW")" test "$(window_size "$WINDOW")" = "$plain"
xdotool key Escape
ended_with gdk-scale-1 1 || fatal "Escape did not close the dialog with GDK_SCALE=1"
prompt_shot dense-prompt
dense_navy=$(navy_pixels dense-prompt)
check "at Xft.dpi 192 the prompt's caption and frame over the saver are $dense_navy navy pixels, four times $plain_navy" \
  test "$dense_navy" -eq $((4 * plain_navy))
end_saver dense-prompt
finish
