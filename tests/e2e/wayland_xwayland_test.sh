#!/usr/bin/env bash
# `starlume /s` as an X client of Xwayland on a private headless sway with two outputs
# (wayland_env.sh), as on a Wayland desktop where only DISPLAY is set: X's idea of the pointer is
# stale, for the pointer moved over the desktop since an X window last had it, and the saver still
# stays up; a move of 1 pixel keeps it, one to 4 pixels from where the pointer rested ends it
# with exit code 0, and so does a key, which the saver window gets; the same on the other output,
# where the compositor puts the window when that output has the focus. Skipped where Xwayland is
# not installed.
#   tests/e2e/wayland_xwayland_test.sh BUILD_DIR
# Logs stay in BUILD_DIR/wayland-xwayland-test.
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BUILD=$(cd "$1" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/wayland_env.sh"
STARLUME=$BUILD/starlume
WAYLAND_INPUT=$BUILD/tests/wayland-input
command -v Xwayland >/dev/null || skip "Xwayland is not installed (apt-get install xwayland)"
wayland_require "$STARLUME" "$WAYLAND_INPUT" sway swaymsg jq xdpyinfo xdotool timeout setpriv

wayland_init "$BUILD/wayland-xwayland-test"
SECONDS=0
WL_XWAYLAND=1
wayland_start_sway
wl_show_outputs "headless sway, Xwayland on $WL_X_DISPLAY"

# saver_node: the saver window's node in sway's tree (the X window sway shows full screen).
saver_node() {
  wl_tree | jq -c '[recurse(.nodes[]?, .floating_nodes[]?) | select(.shell == "xwayland" and .fullscreen_mode == 1)] | first // empty'
}

# x_pointer: where X says the pointer is, "X,Y".
x_pointer() { wl_run_x xdotool getmouselocation --shell | sed -n 's/^[XY]=//p' | paste -sd,; }

# start_saver NAME X Y: the pointer moved over the desktop to X,Y, where no X window sees it (X is
# checked to tell another place), then the saver, waited for until its window shows full screen.
start_saver() {
  local name=$1 i
  wl_pointer_to "$2" "$3"
  local stale
  stale=$(x_pointer)
  check "$name: before the saver starts, X tells the pointer at $stale, not where it is ($2,$3)" test "$stale" != "$2,$3"
  wl_start_x "$name" "$STARLUME" /s
  for ((i = 0; i < 100; i++)); do
    [[ $(saver_node | jq -r '.visible // false') == true ]] && return
    wait_exit "$name" 0
    [[ $RUN_RC == running ]] || fatal "$name: the saver ended (exit: $RUN_RC) before its window showed full screen (see $DIR/$name.log)"
    sleep 0.1
  done
  fatal "$name: the saver window is not full screen within 10 s"
}

# --- The pointer's rule, anchored where the pointer rests ---
start_saver main 300 300
node=$(saver_node)
pass "the saver window shows full screen ($(jq -r '.rect | "\(.width)x\(.height)+\(.x)+\(.y)"' <<<"$node"))"
check "the saver window has the keyboard focus" test "$(jq -r .focused <<<"$node")" = true
wait_exit main 2
check "with the pointer resting, the saver is still up 2 s after it showed" test "$RUN_RC" = running
check "once the saver shows, X tells the pointer where it is (300,300: $(x_pointer))" test "$(x_pointer)" = 300,300
wl_pointer_by 1 0
still_up main "a pointer move of 1 pixel"
wl_pointer_by 3 0
ends_with_0 main "a pointer move to 4 pixels from where it rested"

# --- A key ends it; X last saw the pointer where the first run ended ---
start_saver key 700 500
wait_exit key 2
check "started after the pointer moved again, the saver is still up 2 s after it showed" test "$RUN_RC" = running
wl_key a
ends_with_0 key "the key a"

# --- On the other output, where the compositor puts it when that one has the focus ---
wl_swaymsg focus output HEADLESS-2 >/dev/null
start_saver other 1300 300
node=$(saver_node)
check "with HEADLESS-2 focused, the saver window shows full screen there ($(jq -r '.rect | "\(.width)x\(.height)+\(.x)+\(.y)"' <<<"$node"))" \
  test "$(jq -r '.rect | "\(.x),\(.y)"' <<<"$node")" = 1024,0
wait_exit other 2
check "there, with the pointer resting, the saver is still up 2 s after it showed" test "$RUN_RC" = running
wl_pointer_by 0 1
still_up other "there, a pointer move of 1 pixel"
wl_pointer_by 0 3
ends_with_0 other "there, a pointer move to 4 pixels from where it rested"

finish
