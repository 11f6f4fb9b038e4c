#!/usr/bin/env bash
# `starlume /s` and `starlume /c` through SDL's Wayland driver on a private headless sway with two
# outputs (wayland_env.sh), as on a Wayland desktop without layer-shell: the saver window full
# screen from the start, drawing fireworks, holding no idle inhibitor, up while the pointer rests,
# kept by a 1-pixel move, ended with exit code 0 by a 4-pixel move, a key or a click; the settings
# dialog a floating toplevel whose OK stores what it shows, its app id starlume under any program name; Change Password and its message boxes
# floating toplevels over it, modal for the program: a password set (typed twice after a mismatch
# box), then changed to one stored in quotes, with a failed save told by the Error box.
#   tests/e2e/wayland_sdl_test.sh BUILD_DIR
# Screenshots and logs stay in BUILD_DIR/wayland-sdl-test.
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BUILD=$(cd "$1" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/wayland_env.sh"
STARLUME=$BUILD/starlume
WAYLAND_INPUT=$BUILD/tests/wayland-input
wayland_require "$STARLUME" "$WAYLAND_INPUT" sway swaymsg grim jq convert compare timeout setpriv

wayland_init "$BUILD/wayland-sdl-test"
SECONDS=0
wayland_start_sway
wl_show_outputs "headless sway"
# In a sanitizer build, leaks are not looked for in these runs: SDL's Wayland driver and the EGL
# driver it loads keep allocations at exit, the latter in modules already unloaded, which no
# suppression can name. The program's own code is checked for leaks in every other run.
WL_ENV=(SDL_VIDEODRIVER=wayland LSAN_OPTIONS=detect_leaks=0)
APP=starlume  # the app_id SDL gives the program's windows

# saver_field FIELD: that field of the saver window's node in sway's tree.
saver_field() { wl_app_node "$APP" | jq -r ".$1"; }

# start_saver NAME: the pointer resting in HEADLESS-1, then the saver, waited for until its window
# shows full screen.
start_saver() {
  wl_pointer_to 500 400
  wl_start "$1" "$STARLUME" /s
  wait_app "$APP"
  local i
  for ((i = 0; i < 50; i++)); do
    [[ $(saver_field fullscreen_mode) == 1 ]] && return
    sleep 0.1
  done
  fatal "$1: the saver window is not full screen within 5 s: $(wl_app_node "$APP")"
}

# --- The saver: full screen, fireworks, no idle inhibitor, the pointer's rule ---
start_saver main
pass "the saver window shows full screen on HEADLESS-1 ($(saver_field 'rect | "\(.width)x\(.height)+\(.x)+\(.y)"'))"
check "the saver holds no idle inhibitor (inhibit_idle: $(saver_field inhibit_idle))" test "$(saver_field inhibit_idle)" = false
sleep 1
wl_shot HEADLESS-1 fireworks-1
sleep 1
wl_shot HEADLESS-1 fireworks-2
differing=$(differing_pixels "$DIR/fireworks-1.png" "$DIR/fireworks-2.png")
check "two shots of HEADLESS-1 1 s apart differ ($differing pixels): the fireworks move" test "$differing" -gt 0
problem=$(display_colours_problem "$DIR/fireworks-1.png") || true
check "HEADLESS-1 shows the display's colours on black, and nothing else${problem:+ ($problem)}" test -z "$problem"
wait_exit main 0
check "with the pointer resting, the saver is still up 2 s after it showed" test "$RUN_RC" = running
wl_pointer_by 1 0
still_up main "a pointer move of 1 pixel"
wl_pointer_by 3 0
ends_with_0 main "a pointer move to 4 pixels from where it rested"

# --- A key and a click end it too ---
wl_check_endings start_saver

# --- Configuration mode: a floating settings dialog whose OK stores a change ---
wl_start settings "$STARLUME" /c
wait_app "$APP"
dialog=$(wl_app_node "$APP")
check "the settings dialog is a floating toplevel ($(jq -c '{type, name}' <<<"$dialog"))" \
  test "$(jq -r .type <<<"$dialog")" = floating_con
check "the settings dialog is titled \"Starlume: Fireworks\"" test "$(jq -r .name <<<"$dialog")" = "Starlume: Fireworks"
check "the settings dialog has the keyboard focus" test "$(jq -r .focused <<<"$dialog")" = true
sleep 0.5
wl_key Tab Tab Tab  # Fountains -> Rockets -> Strobe sparkles -> the sparks field, its text selected
wl_type 120
wl_key Return
wait_exit settings 10
check "OK ends configuration mode with exit code 1 (exit: $RUN_RC)" test "$RUN_RC" = 1
sparks=$(tr -d '\r' <"$WL_SETTINGS" 2>/dev/null | sed -n 's/^NumSparks=//p')
check "OK stored the 120 sparks typed (NumSparks=${sparks:-none})" test "$sparks" = 120

# Desktops match the windows with the desktop entry by their app id, whatever the program is called.
cp "$STARLUME" "$WL_TEMP/fireworks"
chmod 755 "$WL_TEMP/fireworks"
wl_start renamed "$WL_TEMP/fireworks" /c
wait_app "$APP"
check "the app id is starlume under another program name" test -n "$(wl_app_node "$APP")"
wl_key Escape
wait_exit renamed 10
check "Escape ends the renamed program's settings with exit code 1 (exit: $RUN_RC)" test "$RUN_RC" = 1

# --- Change Password and its boxes: floating, focused, modal for the program ---
CONTROL=$XDG_CONFIG_HOME/starlume/control.ini
# password: the stored password's bytes in hex, empty when none is stored.
password() { tr -d '\r' 2>/dev/null <"$CONTROL" | sed -n 's/^Password=//p' | tr -d '\n' | od -An -tx1 | tr -d ' \n'; }
# The stored forms of "secret" and "my5zm"; the second begins and ends with a quote, and is kept
# inside one more pair of double quotes.
SECRET=b244f1f453b4
QUOTED_LINE=Password=\"$(printf '\047\317zO\047')\"
control_holds() { tr -d '\r' <"$CONTROL" | LC_ALL=C grep -qxF "$1"; }
# floating_focused TITLE WHAT: a check that the newest window of that title floats and has the focus.
floating_focused() {
  local node
  node=$(wl_titled "$1" | jq -c 'last')
  check "$2 is a floating toplevel with the focus ($(jq -c '{type, focused, rect}' <<<"$node"))" \
    test "$(jq -r '"\(.type) \(.focused)"' <<<"$node")" = "floating_con true"
}

wl_start password "$STARLUME" /c
wait_titled "Starlume: Fireworks" 1
sleep 0.5
wl_key alt+p alt+s  # Password Protected, then Set Password
wait_titled "Change Password" 1
floating_focused "Change Password" "Change Password"
# The compositor may give the focus to the settings dialog beneath; the program's keys still go to
# Change Password, whose Escape closes it, and the settings dialog stays.
wl_swaymsg '[title="^Starlume: Fireworks$"] focus' >/dev/null
wl_key Escape
wait_titled "Change Password" 0
wait_exit password 0
check "with Change Password open, Escape while the compositor focuses the settings dialog closes Change Password, not the settings" \
  test "$RUN_RC,$(wl_titled "Starlume: Fireworks" | jq length)" = running,1
wl_key alt+s
wait_titled "Change Password" 1
wl_type secret
wl_key Tab
wl_type secreT0
wl_key Return
wait_titled "Change Password" 2  # the message box has the dialog's caption
wl_shot HEADLESS-1 mismatch
floating_focused "Change Password" "the box telling that the two new passwords differ"
check "the differing passwords stored nothing (stored: $(password))" test -z "$(password)"
wl_key Return
wait_titled "Change Password" 1
floating_focused "Change Password" "Change Password, once the box is dismissed,"
wl_type secret  # the fields were emptied and the focus is on the first
wl_key Tab
wl_type secret
wl_key Return
wait_titled "Change Password" 0
check "the password typed twice is stored, encoded, in control.ini (stored: $(password))" test "$(password)" = "$SECRET"
wl_key Return  # the focus is on OK
wait_exit password 10
check "OK after Set Password ends configuration mode with exit code 1 (exit: $RUN_RC)" test "$RUN_RC" = 1
protected=$(tr -d '\r' <"$WL_SETTINGS" | sed -n 's/^PWProtected=//p')
check "OK stored the protection (PWProtected=${protected:-none})" test "$protected" = 1

# A control.ini that may not be written: the Error box, the dialog stays with what was typed,
# and its OK stores the password once the file may be written.
wl_start change "$STARLUME" /c
wait_titled "Starlume: Fireworks" 1
sleep 0.5
chmod a-w "$CONTROL" "$(dirname "$CONTROL")"
wl_key alt+s
wait_titled "Change Password" 1
wl_type secret
wl_key Tab
wl_type my5zm
wl_key Tab
wl_type my5zm
wl_key Return
wait_titled "Change Password" 2  # this box too has the dialog's caption
wl_shot HEADLESS-1 unsaved
floating_focused "Change Password" "the box telling that the password was not saved"
wl_key Return
wait_titled "Change Password" 1
floating_focused "Change Password" "Change Password, after that box,"
chmod u+w "$CONTROL" "$(dirname "$CONTROL")"
check "the failed save left the stored password as it was (stored: $(password))" test "$(password)" = "$SECRET"
wl_key Return
wait_titled "Change Password" 0
check "OK again, once the file may be written, stores the new password in quotes as $QUOTED_LINE (stored: $(password))" \
  control_holds "$QUOTED_LINE"
wl_key Escape
wait_exit change 10
check "Escape ends configuration mode with exit code 1 (exit: $RUN_RC)" test "$RUN_RC" = 1

# The settings dialog's own Error box, for a number of sparks it refuses.
wl_start refused "$STARLUME" /c
wait_titled "Starlume: Fireworks" 1
sleep 0.5
wl_key Tab Tab Tab
wl_type 49
wl_key Return
wait_titled Error 1
floating_focused Error "the Error box of 49 sparks refused"
wl_key Return
wait_titled Error 0
wl_key Escape
wait_exit refused 10
check "the Error box dismissed, Escape ends configuration mode with exit code 1 (exit: $RUN_RC)" test "$RUN_RC" = 1

finish
