#!/usr/bin/env bash
# `starlume` (configuration mode) and a protected `starlume /s` on a private Xvfb screen, through
# the flows of config_flows.sh that wine_config_test.sh runs against Windows' own dialogs: the same
# keys must leave the same files, boxes and exit codes. Once without a window manager and once
# under openbox, as a desktop has one. Also: control.ini is made with mode 0600, help opens at its
# topic, and no run says anything on stderr.
#   tests/e2e/x11_config_test.sh BUILD_DIR
# Screenshots and logs stay in BUILD_DIR/x11-config-test.
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BUILD=$(cd "$1" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/x11_env.sh"
STARLUME=$BUILD/starlume
RUN_TIMEOUT=120
CURSOR_PROBE=$BUILD/tests/x11-cursor-probe
x11_require "$STARLUME" "$CURSOR_PROBE" Xvfb xdotool xprop import openbox timeout

# pointer_shows SHAPE: within 5 s the pointer's image is the cursor font's SHAPE (x11_cursor_probe.cpp).
pointer_shows() {
  local i
  for ((i = 0; i < 50; i++)); do
    [[ $("$CURSOR_PROBE" "$1") == "$1" ]] && return
    sleep 0.1
  done
  return 1
}

for desktop in bare openbox; do
  x11_init "$BUILD/x11-config-test/$desktop"
  x11_start_screen 1024x768 "$DIR/xvfb.log"
  if [[ $desktop == openbox ]]; then
    openbox >"$DIR/openbox.log" 2>&1 &
    sleep 1
  fi
  echo "--- $desktop: a private screen on $DISPLAY"
  export XDG_CACHE_HOME=$X11_TEMP/cache
  SETTINGS=$XDG_CONFIG_HOME/starlume/STLM-SCR.INI
  CONTROL=$XDG_CONFIG_HOME/starlume/control.ini
  source "$E2E/config_flows.sh"
  check "$desktop: control.ini is the user's alone (mode 0600)" test "$(stat -c %a "$CONTROL")" = 600
  check "$desktop: F1's help opens at the settings topic's anchor" grep -q 'starlume\.html#context-1304$' "$DIR/opener-calls.txt"
  # The window manager knows the dialogs as dialogs, Change Password as its owner's.
  start_program kinds /c
  wait_window "Starlume: Fireworks"
  settings_window=$WINDOW
  # The number of sparks, an edit field, and OK, a button, in the dialog's client area.
  xdotool mousemove --window "$settings_window" 177 172
  check "$desktop: the pointer is the I-beam over an edit field" pointer_shows xterm
  xdotool mousemove --window "$settings_window" 248 18
  check "$desktop: the pointer is the arrow over a button" pointer_shows left_ptr
  keys alt+s
  wait_window "Change Password"
  check "$desktop: the settings dialog is a dialog window" \
    sh -c "xprop -id $settings_window _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG"
  check "$desktop: Change Password is a dialog window transient for the settings" \
    sh -c "xprop -id $WINDOW _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG &&
           [ \$((\$(xprop -id $WINDOW WM_TRANSIENT_FOR | grep -oE '0x[0-9a-f]+'))) = \$(($settings_window)) ]"
  if [[ $desktop == openbox ]]; then
    check "$desktop: the window manager offers no maximising of a dialog" \
      sh -c "xprop -id $settings_window _NET_WM_ALLOWED_ACTIONS | grep -q CLOSE &&
             ! xprop -id $settings_window _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE"
  fi
  keys Escape Escape
  ended_with kinds 1 || fatal "Escape twice did not end the settings with exit code 1"
  # Sound is on from the second flow, and this machine may have no sound card: still not a line.
  said=$(find "$DIR" -name '*.log' ! -name xvfb.log ! -name openbox.log -size +0 -printf '%f ')
  check "$desktop: no run wrote anything on stderr (${said:-none did})" test -z "$said"
  x11_cleanup
done
finish
