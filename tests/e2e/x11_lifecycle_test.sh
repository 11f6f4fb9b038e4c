#!/usr/bin/env bash
# How the program's windows come and go, on a private Xvfb screen without a window manager whose
# desktop is a colour the program never draws: a window shows its first paint from the moment it
# is viewable, the settings dialog and the saver alike (its pixels read at its map by
# x11-first-frame-probe); the saver ended by a key leaves the screen at once, without asking for
# its way out of full screen first (x11-root-events-probe), a wait during which it stayed up; a
# second copy ends while fontconfig is still starting; SIGTERM ends the saver and the settings
# dialog by that signal, their windows gone, the lock given back and the settings as they were.
#   tests/e2e/x11_lifecycle_test.sh BUILD_DIR
# Probe outputs, screenshots and logs stay in BUILD_DIR/x11-lifecycle-test.
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BUILD=$(cd "$1" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/x11_env.sh"
source "$E2E/display_colours.sh"
STARLUME=$BUILD/starlume
FIRST_FRAME_PROBE=$BUILD/tests/x11-first-frame-probe
EVENTS_PROBE=$BUILD/tests/x11-root-events-probe
x11_require "$STARLUME" "$FIRST_FRAME_PROBE" "$EVENTS_PROBE" Xvfb xsetroot xdotool xwininfo import convert compare \
  timeout flock mkfifo pgrep

x11_init "$BUILD/x11-lifecycle-test"
x11_start_screen 1024x768 "$DIR/xvfb.log"
echo "a private 1024x768 screen on $DISPLAY"
DESKTOP=336699
xsetroot -solid "#$DESKTOP"
saver_settings 'NumRockets=3'
SETTINGS=$XDG_CONFIG_HOME/starlume/STLM-SCR.INI
cp "$SETTINGS" "$X11_TEMP/settings-before"

# --- Helpers ---

# desktop_pixels IMAGE: how many of its pixels are the desktop's colour.
desktop_pixels() { colour_pixels "$1" "$DESKTOP"; }

# signal_run NAME SIGNAL: the signal to the run's program itself (not to its timeout).
signal_run() { kill -s "$2" "$(pgrep -P "${RUN_PID[$1]}")"; }

# first_frame NAME ARGS...: the program started with ARGS while x11-first-frame-probe watches the
# screen; FIRST_WINDOW is the first window mapped and DIR/NAME-first.ppm its pixels at the map.
first_frame() {
  local name=$1 probe
  shift
  "$FIRST_FRAME_PROBE" "$DIR/$name-first.ppm" >"$DIR/$name-probe.txt" 2>&1 &
  probe=$!
  wait_line "$DIR/$name-probe.txt" '^ready$' || fatal "$name: the first-frame probe did not start (see $DIR/$name-probe.txt)"
  start_program "$name" "$@"
  if ! job_ends_within "$probe" 10; then
    kill "$probe"
    fatal "$name: no window was mapped within 10 s (see $DIR/$name.log)"
  fi
  wait "$probe" || fatal "$name: the first-frame probe failed (see $DIR/$name-probe.txt)"
  FIRST_WINDOW=$(awk 'NR == 2 { print $1 }' "$DIR/$name-probe.txt")
}

# --- The settings dialog: its first frame at the map is the dialog, as it stays ---
first_frame settings /c
wait_window "Starlume: Fireworks"
import -window "$WINDOW" "$DIR/settings-later.png"
size=$(awk 'NR == 2 { print $2 }' "$DIR/settings-probe.txt")
pixels=$((${size%x*} * ${size#*x}))
differing=$(compare -metric AE "$DIR/settings-first.ppm" "$DIR/settings-later.png" null: 2>&1 || true)
check "the settings dialog's first window is the one that stays ($FIRST_WINDOW, then $(printf '0x%x' "$WINDOW"))" \
  test "$((FIRST_WINDOW))" = "$((WINDOW))"
# A caret's blink may come in between; a frame not yet painted differs all over.
check "the settings dialog shows its paint the moment it is viewable: $differing of its $pixels pixels differ from once it has the focus" \
  test "$((differing * 100))" -le "$pixels"
check "no pixel of the desktop beneath shows in the settings dialog at its map" \
  test "$(desktop_pixels "$DIR/settings-first.ppm")" = 0
keys Escape
ended_with settings 1 || fatal "Escape did not end the settings with exit code 1 (exit: $RUN_RC)"

# --- The saver: its first frame at the map is its own black; a key takes it off the screen at once ---
"$EVENTS_PROBE" >"$DIR/events.txt" 2>&1 &
wait_line "$DIR/events.txt" '^ready$' || fatal "the root events probe did not start (see $DIR/events.txt)"
first_frame saver /s
check "no pixel of the desktop beneath shows in the saver window at its map ($(desktop_pixels "$DIR/saver-first.ppm") do)" \
  test "$(desktop_pixels "$DIR/saver-first.ppm")" = 0
wait_line "$DIR/events.txt" "^state $FIRST_WINDOW add _NET_WM_STATE_FULLSCREEN" ||
  fatal "the saver window $FIRST_WINDOW asked for no full screen within 10 s (see $DIR/events.txt)"
wait_focus "$((FIRST_WINDOW))"
xdotool key space
wait_exit saver 5
check "a key ends the saver with exit code 0 (exit: $RUN_RC)" test "$RUN_RC" = 0
[[ $RUN_RC != running ]] || stop_run saver
# What came for the saver window after it asked for full screen, up to its unmap.
after=$(awk -v w="$FIRST_WINDOW" '$2 != w { next } found { print } /^unmap/ { exit } /add _NET_WM_STATE_FULLSCREEN/ { found = 1 }' \
  "$DIR/events.txt" | paste -sd ';')
check "the saver window is unmapped once the key ends it (after its full screen: ${after:-nothing})" \
  test "${after##*;}" = "unmap $FIRST_WINDOW"
check "the saver window leaves the screen without asking out of full screen first, which keeps it up until a window manager answers" \
  sh -c "! printf '%s\n' '$after' | grep -q 'remove _NET_WM_STATE_FULLSCREEN'"

# --- A second copy ends while fontconfig is still starting ---
# The one font of this fontconfig is a pipe that no one writes to: reading it never ends.
mkdir -p "$X11_TEMP/fonts" "$X11_TEMP/font-cache"
mkfifo "$X11_TEMP/fonts/never.ttf"
cat >"$X11_TEMP/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$X11_TEMP/fonts</dir><cachedir>$X11_TEMP/font-cache</cachedir></fontconfig>
EOF
start_program first /s
wait_saver_window
FONTCONFIG_FILE=$X11_TEMP/fonts.conf start_program second /s
wait_exit second 10
check "a second copy ends by itself with exit code 0 while fontconfig has not started (exit: $RUN_RC)" test "$RUN_RC" = 0
[[ $RUN_RC != running ]] || stop_run second
stop_run first

# --- SIGTERM ends the saver and the dialog by that signal, leaving the lock and settings right ---
start_program term /s
wait_saver_window
wait_focus "$SAVER_WINDOW"
signal_run term TERM
wait_exit term
check "SIGTERM ends the saver by that signal (exit status $RUN_RC)" test "$RUN_RC" = 143
[[ $RUN_RC != running ]] || stop_run term
check "the saver's window is gone after SIGTERM" sh -c "! xwininfo -id $SAVER_WINDOW >/dev/null 2>&1"
check "the lock is given back after SIGTERM" lock_free
start_program after /s
wait_saver_window
pass "a saver started after it runs as the first copy: its window shows"
xdotool key space
check "a key ends the saver started after SIGTERM with exit code 0" ended_with after 0

ls -A "$XDG_CONFIG_HOME/starlume" >"$X11_TEMP/folder-before"
start_program termdialog /c
wait_window "Starlume: Fireworks"
signal_run termdialog TERM
wait_exit termdialog
check "SIGTERM ends the settings dialog by that signal (exit status $RUN_RC)" test "$RUN_RC" = 143
[[ $RUN_RC != running ]] || stop_run termdialog
check "the settings are as they were" cmp -s "$SETTINGS" "$X11_TEMP/settings-before"
check "the settings folder holds what it held ($(ls -A "$XDG_CONFIG_HOME/starlume" | paste -sd ' '))" \
  sh -c "ls -A '$XDG_CONFIG_HOME/starlume' | cmp -s - '$X11_TEMP/folder-before'"
check "the lock is given back after the dialog's SIGTERM" lock_free
finish
