#!/usr/bin/env bash
# `starlume /s` on its own Wayland backend when the output with the fireworks goes away while it
# runs: on a sway nested in a private headless sway (wayland_env.sh), whose two outputs are
# windows of the outer one, so that closing a window removes an output as unplugging a monitor
# does (headless sway cannot). The output left goes from black to fireworks, shows no other
# pixel, and a key still ends the saver with exit code 0.
#   tests/e2e/wayland_outputs_test.sh BUILD_DIR
# Screenshots and logs stay in BUILD_DIR/wayland-outputs-test.
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BUILD=$(cd "$1" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/wayland_env.sh"
STARLUME=$BUILD/starlume
WAYLAND_INPUT=$BUILD/tests/wayland-input
wayland_require "$STARLUME" "$WAYLAND_INPUT" sway swaymsg grim jq convert compare timeout setpriv

wayland_init "$BUILD/wayland-outputs-test"
SECONDS=0
wayland_start_sway 1600x1000+0+0
wayland_start_nested_sway 640x480 480x360
wl_show_outputs "sway nested in headless sway"

# fireworks SHOT: the display's colours alone, not all black.
fireworks() { [[ -z $(display_colours_problem "$DIR/$1.png") ]]; }

first=$(wl_swaymsg -t get_outputs | jq -r 'first | .name')
last=$(wl_swaymsg -t get_outputs | jq -r 'last | .name')
# The pointer rests on the output that stays: where it is does not change when the other goes.
wl_pointer_to "$(wl_swaymsg -t get_outputs | jq 'last | .rect.x + 100')" 100
wl_start saver "$STARLUME" /s
check "$first, the first output, shows the fireworks" wait_shot "$first" fireworks-before fireworks
check "$last, the other output, is all black" wait_shot "$last" black-before all_black
wl_unplug "$first"
wl_wait_outputs 1 5 || fatal "the nested sway did not lose $first: $(wl_swaymsg -t get_outputs | jq -c '[.[] | .name]')"
wait_exit saver 0
check "the saver goes on after $first went away" test "$RUN_RC" = running
check "$last, the output left, shows the fireworks now" wait_shot "$last" fireworks-after fireworks
sleep 1
wl_shot "$last" fireworks-later
check "the fireworks move there: two shots 1 s apart differ" \
  test "$(differing_pixels "$DIR/fireworks-after.png" "$DIR/fireworks-later.png")" -gt 0
wl_input "key a"
ends_with_0 saver "a key, after the fireworks moved,"

finish
