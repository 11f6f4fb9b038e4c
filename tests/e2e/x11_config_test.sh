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

# dialog_functions ID: the window asks for moving and closing alone, with a border, a title and the
# window menu (_MOTIF_WM_HINTS: functions and decorations given, then move|close, border|title|menu).
dialog_functions() { [[ $(xprop -id "$1" _MOTIF_WM_HINTS) == *" = 0x3, 0x24, 0x1a, 0x0, 0x0" ]]; }
# fixed_size ID: its least and greatest sizes (WM_NORMAL_HINTS) are its size.
fixed_size() {
  local hints size
  hints=$(xprop -id "$1" WM_NORMAL_HINTS)
  size=$(window_size "$1")
  size=${size/x/ by }
  [[ $hints == *"minimum size: $size"* && $hints == *"maximum size: $size"* ]]
}
# offers_no_sizing ID: the window manager lets the window be closed and moved, not maximised or resized.
offers_no_sizing() {
  local actions
  actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS)
  [[ $actions == *_CLOSE* && $actions == *_MOVE* && $actions != *MAXIMIZE* && $actions != *RESIZE* ]]
}
# dialog_hints WHAT ID: the checks of a dialog window's hints, on this desktop.
dialog_hints() {
  check "$desktop: $1 shows the program's icon in 48, 32 and 16 pixels ($(icon_sizes "$2"))" \
    test "$(icon_sizes "$2")" = "48x48 32x32 16x16"
  check "$desktop: $1 asks for moving and closing alone" dialog_functions "$2"
  check "$desktop: $1 has one size" fixed_size "$2"
  if [[ $desktop == openbox ]]; then
    check "$desktop: the window manager offers no maximising or resizing of $1" offers_no_sizing "$2"
  fi
}
# stays_unminimised ID: a request to minimise the window (which openbox grants despite the Motif
# hints) leaves it shown: once the window manager has made it iconic, within 5 s it is back.
stays_unminimised() {
  local spy=$DIR/wm-state-$1.txt i
  xprop -spy -id "$1" WM_STATE >"$spy" 2>&1 &
  local spying=$!
  # Each wait gives up quietly after 5 s: the last test tells.
  wait_line "$spy" . 5 || true  # the state before, so that the minimising comes after it
  xdotool windowminimize "$1"
  wait_line "$spy" Iconic 5 || true
  for ((i = 0; i < 50; i++)); do
    grep -q Iconic "$spy" && xprop -id "$1" WM_STATE | grep -q Normal && shown "$1" && break
    sleep 0.1
  done
  end_job "$spying"
  grep -q Iconic "$spy" && xprop -id "$1" WM_STATE | grep -q Normal && shown "$1"
}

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
  # The pointer over a field and a button; the window manager knows the dialogs and the box as
  # dialogs (Change Password as its owner's) of one size, with the program's icon.
  start_program kinds /c
  wait_window "Starlume: Fireworks"
  settings_window=$WINDOW
  # The number of sparks, an edit field, and OK, a button, in the dialog's client area.
  xdotool mousemove --window "$settings_window" 177 172
  check "$desktop: the pointer is the I-beam over an edit field" pointer_shows xterm
  xdotool mousemove --window "$settings_window" 248 18
  check "$desktop: the pointer is the arrow over a button" pointer_shows left_ptr
  keys Tab Tab Tab  # Fountains -> Rockets -> Strobe sparkles -> the sparks field, its text selected
  type_text 49
  keys Return
  wait_window Error
  dialog_hints "the Error box" "$WINDOW"
  if [[ $desktop == openbox ]]; then
    check "$desktop: the Error box cannot be minimised" stays_unminimised "$WINDOW"
  fi
  keys Return
  gone Error
  keys alt+s
  wait_window "Change Password"
  check "$desktop: the settings dialog is a dialog window" \
    sh -c "xprop -id $settings_window _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG"
  check "$desktop: Change Password is a dialog window transient for the settings" \
    sh -c "xprop -id $WINDOW _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG &&
           [ \$((\$(xprop -id $WINDOW WM_TRANSIENT_FOR | grep -oE '0x[0-9a-f]+'))) = \$(($settings_window)) ]"
  dialog_hints "the settings dialog" "$settings_window"
  dialog_hints "Change Password" "$WINDOW"
  keys Escape Escape
  ended_with kinds 1 || fatal "Escape twice did not end the settings with exit code 1"
  # Desktops match the windows with the desktop entry by their class, whatever the program is called.
  cp "$BUILD/starlume" "$X11_TEMP/fireworks"
  STARLUME=$X11_TEMP/fireworks start_program renamed /c
  wait_window "Starlume: Fireworks"
  check "$desktop: the window's class is starlume under another program name ($(xprop -id "$WINDOW" WM_CLASS))" \
    grep -q '= "starlume", "starlume"$' <(xprop -id "$WINDOW" WM_CLASS)
  keys Escape
  ended_with renamed 1 || fatal "Escape did not end the renamed program's settings with exit code 1"
  # Sound is on from the second flow, and this machine may have no sound card: still not a line.
  said=$(find "$DIR" -name '*.log' ! -name xvfb.log ! -name openbox.log -size +0 -printf '%f ')
  check "$desktop: no run wrote anything on stderr (${said:-none did})" test -z "$said"
  x11_cleanup
done
finish
