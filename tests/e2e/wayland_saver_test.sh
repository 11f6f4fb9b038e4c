#!/usr/bin/env bash
# `starlume /s` on its own Wayland backend, on a private headless sway with two outputs of
# different sizes (wayland_env.sh): every output covered above the desktop, the fireworks on the
# first output and black on the other, a second copy that stays away; up
# while the pointer rests, kept by a 1-pixel move and ended with exit code 0 by a 4-pixel one
# (across the outputs' border too), a key or a click; another window mapped and focused
# leaves the saver on top and the keys with it; a workspace switch does not uncover it; the
# password prompt over the fireworks, the pointer hidden over the saver and an arrow over the
# prompt, a wrong password refused and the right one ending it with 0;
# outputs at scale 2: the fireworks in device pixels, the prompt twice as large; no idle inhibitor;
# an output added while it runs gets covered.
#   tests/e2e/wayland_saver_test.sh BUILD_DIR
# Screenshots and logs stay in BUILD_DIR/wayland-saver-test.
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BUILD=$(cd "$1" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/wayland_env.sh"
STARLUME=$BUILD/starlume
WAYLAND_INPUT=$BUILD/tests/wayland-input
wayland_require "$STARLUME" "$WAYLAND_INPUT" sway swaymsg swaybg grim jq convert compare timeout setpriv \
  weston-simple-shm

wayland_init "$BUILD/wayland-saver-test"
SECONDS=0
wayland_start_sway
wl_show_outputs "headless sway"
# The desktop in a colour the display never draws, so that any of its pixels shows: the test's own
# background client, on every output (sway starts none of its own here), ended with the test.
DESKTOP=336699
RUN_TIMEOUT=600 wl_start desktop swaybg -c "#$DESKTOP"

# desktop_pixels SHOT: how many pixels of $DIR/SHOT.png are the desktop's colour.
desktop_pixels() { colour_pixels "$DIR/$1.png" "$DESKTOP"; }
covered() { [[ $(desktop_pixels "$1") == 0 ]]; }
fireworks() { [[ -z $(display_colours_problem "$DIR/$1.png") ]] && covered "$1"; }

# start_saver NAME [X Y]: the pointer resting at X,Y (500,400, on HEADLESS-1, unless told), then
# the saver, with the variables of SAVER_ENV too, waited for until both outputs show no desktop.
SAVER_ENV=()
start_saver() {
  local saved_env=("${WL_ENV[@]}")
  wl_pointer_to "${2:-500}" "${3:-400}"
  WL_ENV+=("${SAVER_ENV[@]}")
  wl_start "$1" "$STARLUME" /s
  WL_ENV=("${saved_env[@]}")
  wait_shot HEADLESS-1 "$1-start-1" covered && wait_shot HEADLESS-2 "$1-start-2" covered ||
    fatal "$1: the saver did not cover both outputs within 5 s (see $DIR/$1.log)"
}

# swaybg draws the desktop a little after it starts.
wait_shot HEADLESS-1 desktop-1 '! covered' && wait_shot HEADLESS-2 desktop-2 '! covered' ||
  fatal "the desktop's colour does not show before the saver starts: the shots cannot tell"

# --- Both outputs covered, fireworks on one and black on the other; the pointer's rule ---
# Its protocol log tells what it sends the compositor.
SAVER_ENV=(WAYLAND_DEBUG=client)
start_saver main
SAVER_ENV=()
check "HEADLESS-1 shows fireworks: the display's colours, not all black, no desktop pixel" \
  wait_shot HEADLESS-1 main-fireworks fireworks
check "HEADLESS-2 is all black" wait_shot HEADLESS-2 main-black all_black
sleep 1
wl_shot HEADLESS-1 main-later
check "the fireworks move: two shots 1 s apart differ" \
  test "$(differing_pixels "$DIR/main-fireworks.png" "$DIR/main-later.png")" -gt 0
# A second copy ends at once, and puts up no surface of its own, not even for a moment (its
# requests, as libwayland logs them, hold no layer surface).
WL_ENV=(WAYLAND_DEBUG=1)
wl_start second "$STARLUME" /s
WL_ENV=()
wait_exit second 5
check "a second copy in saver mode ends by itself with exit code 0 (exit: $RUN_RC)" test "$RUN_RC" = 0
check "the second copy asked for no layer surface" eval "grep -q 'wl_registry@' '$DIR/second.log' && ! grep -q get_layer_surface '$DIR/second.log'"
still_up main "the pointer resting for 2 s"
wl_pointer_by 1 0
still_up main "a pointer move of 1 pixel"
wl_pointer_by 3 0
ends_with_0 main "a pointer move to 4 pixels from where it rested"
# The covers' surfaces, in the order made: the fireworks' output first. requests SURFACE REQUEST:
# how many of them went to it.
mapfile -t covers < <(grep -o 'get_layer_surface(new id [^,]*, wl_surface@[0-9]*' "$DIR/main.log" | sed 's/.*wl_surface@//')
((${#covers[@]} == 2)) || fatal "the saver's protocol log holds ${#covers[@]} covers, not 2 (see $DIR/main.log)"
screen_surface=${covers[0]} black_surface=${covers[1]}
requests() { grep -c -- "-> wl_surface@$1\.$2(" "$DIR/main.log" || true; }
whole_damage() { grep -c -- "-> wl_surface@$1\.damage_buffer(0, 0, \(2147483647, 2147483647\|1024, 768\))" "$DIR/main.log" || true; }
configures=$(grep -c "zwlr_layer_surface_v1@[0-9]*\.configure(" "$DIR/main.log" || true)
check "HEADLESS-2's black cover got one buffer, drawn once, through the $configures sizes sway gave the covers" \
  test "$(requests "$black_surface" attach),$(whole_damage "$black_surface")" = 1,1
commits=$(requests "$screen_surface" commit)
whole=$(whole_damage "$screen_surface")
check "of the fireworks' $commits commits, only each buffer's first told the compositor of the whole output ($whole did)" \
  test "$commits" -gt 20 -a "$whole" -le 2
check "the desktop shows again once the saver ended" wait_shot HEADLESS-1 main-after '! covered'

# --- Across the outputs' border, the pointer counts in the desktop's space ---
start_saver border 1023 300
wl_pointer_by 1 0  # onto HEADLESS-2, whose surface has not had the pointer yet
still_up border "a 1-pixel move from HEADLESS-1 onto HEADLESS-2"
wl_pointer_by 3 0
ends_with_0 border "a move to 4 pixels from where it rested, across the border,"

# --- No idle inhibitor: the compositor's idle timeout fires while the saver runs ---
start_saver idle
wl_start swayidle swayidle -w timeout 1 "touch $XDG_RUNTIME_DIR/idle-fired"
for ((i = 0; i < 50; i++)); do
  [[ -e $XDG_RUNTIME_DIR/idle-fired ]] && break
  sleep 0.1
done
check "swayidle's 1-second timeout fires while the saver runs: it holds no idle inhibitor" test -e "$XDG_RUNTIME_DIR/idle-fired"
stop_run swayidle
wl_input "key a"
ends_with_0 idle "a key"

# --- A key and a click end it too ---
wl_check_endings start_saver

# --- Another window mapped and focused, a workspace switch: the saver stays on top with the keys ---
# window_node: the tree's node of the one application window, empty when none is mapped.
window_node() { wl_tree | jq -c '[recurse(.nodes[]?, .floating_nodes[]?) | select(.pid != null and .type != "workspace")] | first // empty'; }
start_saver others
wl_start window weston-simple-shm
for ((i = 0; i < 50; i++)); do
  [[ -n $(window_node) ]] && break
  sleep 0.1
done
((i < 50)) || fatal "the other window did not map within 5 s (see $DIR/window.log)"
wl_swaymsg "[pid=$(window_node | jq -r .pid)] focus" >/dev/null
# The saver holds the keyboard, so sway's seat focus stays with it; the window's workspace puts it
# first in its focus order, the window sway would give the keys.
window_first() {
  wl_tree | jq -e --argjson id "$(window_node | jq .id)" \
    '[recurse(.nodes[]?) | select(.type == "workspace" and (.focus | length) > 0)] | any(.focus[0] == $id)' >/dev/null
}
check "sway took the focus command: the window is first in its workspace's focus order, and shown" \
  eval 'window_first && test "$(window_node | jq -r .visible)" = true'
check "with another window mapped and focused, HEADLESS-1 still shows the fireworks" \
  wait_shot HEADLESS-1 others-window fireworks
wl_swaymsg workspace 3 >/dev/null
sleep 0.5
check "after a switch to workspace 3, HEADLESS-1 still shows the fireworks" wait_shot HEADLESS-1 others-workspace fireworks
check "after it, HEADLESS-2 is still all black" wait_shot HEADLESS-2 others-workspace-2 all_black
wl_input "key a"
ends_with_0 others "a key, with another window focused,"
stop_run window

# --- An output added while it runs gets a cover ---
start_saver added
wl_swaymsg create_output >/dev/null
wl_wait_outputs 3 5 || fatal "sway did not add a third output"
check "the output added while the saver runs, HEADLESS-3, turns all black" wait_shot HEADLESS-3 added-3 all_black
wl_input "key a"
ends_with_0 added "a key"

# --- The password prompt over the fireworks ---
saver_settings PWProtected=1
printf '[ScreenSaver]\nPassword=\xb2\x44\xf1\xf4\x53\xb4\n' >"$XDG_CONFIG_HOME/starlume/control.ini"  # "secret"
chmod 600 "$XDG_CONFIG_HOME/starlume/control.ini"
chown "$WL_USER:" "$XDG_CONFIG_HOME/starlume/control.ini"
# navy_pixels SHOT: the pixels in the active caption's navy, the prompt's caption bar and frame.
navy_pixels() { colour_pixels "$DIR/$1.png" 000080; }
navy() { [[ $(navy_pixels "$1") != 0 ]]; }
# The pointer's image as the saver sets it, from its protocol log: the last set_cursor request's
# surface, "nil" when it hides the pointer, empty before any.
SAVER_ENV=(WAYLAND_DEBUG=client)
start_saver protected
SAVER_ENV=()
last_cursor() { grep -o 'wl_pointer@[0-9]*\.set_cursor([0-9]*, [^,]*' "$DIR/protected.log" | tail -n1 | sed 's/.*, //'; }
# cursor_becomes PATTERN: the last set_cursor's surface matches PATTERN within 5 s; in $cursor.
cursor_becomes() {
  local i
  for ((i = 0; i < 50; i++)); do
    cursor=$(last_cursor)
    # shellcheck disable=SC2053 # PATTERN is a pattern
    [[ $cursor == $1 ]] && return
    sleep 0.1
  done
  return 1
}
check "the saver hides the pointer over its covers (last set_cursor: ${cursor:=$(last_cursor)})" test "$cursor" = nil
wl_input "key a"
check "a key brings the password prompt over the fireworks on HEADLESS-1" wait_shot HEADLESS-1 protected-prompt navy
check "with the prompt up, no desktop pixel shows on HEADLESS-1" covered protected-prompt
wl_pointer_by 1 0  # over the prompt, whose pointer is the arrow
check "with the prompt up, the pointer moved over it has an image: set_cursor with a surface" cursor_becomes 'wl_surface@*'
wl_shot HEADLESS-1 protected-arrow
# The arrow hangs down and right of its tip, at 501,400, over the prompt that stands still there
# (the caret blinks a few pixels to the left).
arrow=$(differing_pixels "$DIR/protected-prompt.png[16x16+502+401]" "$DIR/protected-arrow.png[16x16+502+401]")
check "the arrow shows below and right of the pointer's place ($arrow pixels changed there)" test "$arrow" -gt 20
wl_type wrong
wl_key Return
check "a wrong password brings the invalid-password box" wait_shot HEADLESS-1 protected-invalid navy
wl_key Return  # the box's OK
check "the box's OK takes the box and the prompt away" wait_shot HEADLESS-1 protected-refused '! navy'
wl_pointer_by -1 0  # back where it rested: over the saver, which hides it
check "with the prompt gone, the pointer moved over the saver is hidden again" cursor_becomes nil
still_up protected "a wrong password"
wl_input "key b"
check "a key brings a new prompt" wait_shot HEADLESS-1 protected-again navy
wl_type secret
wl_key Return
ends_with_0 protected "the right password"

# --- Outputs at scale 2: the buffers at device pixels, the covers whole ---
wl_swaymsg output HEADLESS-1 scale 2 >/dev/null
wl_swaymsg output HEADLESS-2 scale 2 >/dev/null
start_saver scaled
check "at scale 2, HEADLESS-1 shows fireworks over all of it" wait_shot HEADLESS-1 scaled-fireworks fireworks
check "at scale 2, HEADLESS-2 is all black" wait_shot HEADLESS-2 scaled-black all_black
# A spark is one device pixel: a screen drawn at the logical size and doubled has every lit run of
# a row two pixels long or more.
check "the fireworks keep device pixels: the shot has a lit pixel with black on both sides" \
  eval "convert '$DIR/scaled-fireworks.png' -threshold 1% -morphology HMT '3x1: 0,1,0' -format '%[fx:maxima]' info: | grep -q '^1$'"
wl_input "key a"
check "at scale 2 a key brings the prompt" wait_shot HEADLESS-1 scaled-prompt navy
sleep 0.3
wl_shot HEADLESS-1 scaled-prompt
plain=$(navy_pixels protected-prompt) doubled=$(navy_pixels scaled-prompt)
check "the prompt at scale 2 is drawn twice as large: $doubled navy pixels, about 4 times the $plain at scale 1" \
  test $((doubled * 10)) -ge $((plain * 35)) -a $((doubled * 10)) -le $((plain * 45))
wl_type secret
wl_key Return
ends_with_0 scaled "the right password at scale 2"
wl_swaymsg output HEADLESS-1 scale 1 >/dev/null
wl_swaymsg output HEADLESS-2 scale 1 >/dev/null

finish
