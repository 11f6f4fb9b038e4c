#!/usr/bin/env bash
# `starlume /s` on two monitors: the fireworks on the primary one, the other black, and input on
# either counting as input to the saver. Xvfb makes no monitors SDL can see (one CRTC; with
# Xinerama no RandR at all, and SDL reads RandR alone), so the screen is one root window of
# 2304x1024, as on a desktop of two monitors, and x11-randr-heads.so, preloaded into the saver
# only, gives RandR's answers for two of them on it: the primary 1024x768 at (1280, 0) and the
# other 1280x1024 at (0, 0), left of it. The windows, the pointer and the pixels are Xvfb's own.
#   tests/e2e/x11_monitors_test.sh BUILD_DIR
# Screenshots and logs stay in BUILD_DIR/x11-monitors-test.
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BUILD=$(cd "$1" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/x11_env.sh"
source "$E2E/display_colours.sh"
STARLUME=$BUILD/starlume
HEADS=$BUILD/tests/x11-randr-heads.so
PROBE=$BUILD/tests/x11-cursor-probe
GRAB_PROBE=$BUILD/tests/x11-grab-probe
PRIMARY=1024x768+1280+0
OTHER=1280x1024+0+0
x11_require "$STARLUME" "$HEADS" "$PROBE" "$GRAB_PROBE" Xvfb xdotool xwininfo xmessage import convert compare timeout

x11_init "$BUILD/x11-monitors-test"
saver_settings
x11_start_screen 2304x1024 "$DIR/xvfb.log"
echo "a private 2304x1024 screen on $DISPLAY: the primary monitor $PRIMARY, the other $OTHER"

# --- Helpers ---

cover_windows() { xdotool search --onlyvisible --name '^Starlume monitor cover$' 2>/dev/null || true; }
# saver_and_cover: the saver's windows that show, its cover too (for ends_with_cover_after).
saver_and_cover() { saver_windows; cover_windows; }

# start_run NAME X Y: the pointer at (X, Y) of the root window, then the saver on the two
# monitors; waits for its window and its focus (SAVER_WINDOW), and sets COVER to its cover.
start_run() {
  xdotool mousemove "$2" "$3"
  # An AddressSanitizer build wants its runtime first among the libraries, before any preloaded one.
  X11_RANDR_HEADS="$PRIMARY $OTHER" LD_PRELOAD="$HEADS" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" start_program "$1" /s
  wait_saver_window
  wait_focus "$SAVER_WINDOW"
  COVER=$(cover_windows | head -n1)
  [[ -n $COVER ]] || fatal "the saver shows no cover on the other monitor"
}

# crop SHOT GEOMETRY PART: PART.png is the GEOMETRY part of SHOT.png.
crop() { convert "$DIR/$1.png" -crop "$2" +repage "$DIR/$3.png"; }

# --- One run: windows, grabs, pointer, screenshots, moves of 1, 3 and 4 pixels on the cover ---

# The pointer starts on the other monitor, at (640, 512) of it and of the root window.
start_run main 640 512
check "the saver window fills the primary monitor: $PRIMARY, shown ($(window_geometry "$SAVER_WINDOW"))" \
  test "$(window_geometry "$SAVER_WINDOW")" = "$PRIMARY IsViewable"
check "one cover fills the other monitor: $OTHER, shown ($(window_geometry "$COVER"))" \
  test "$(cover_windows | grep -c .) $(window_geometry "$COVER")" = "1 $OTHER IsViewable"
check "the saver window keeps the focus with the cover shown" test "$(xdotool getwindowfocus)" = "$SAVER_WINDOW"
# After the windows' switch to full screen (300 ms in), which makes SDL let go of its grabs.
sleep 1
check_holds_input "the saver holds the keyboard and the pointer: another client cannot grab them"
probe=$("$PROBE")
check "the pointer is hidden over the cover (the pointer image: $probe)" test "$probe" = hidden

sleep 1
shot screen-1
sleep 1
shot screen-2
for i in 1 2; do
  crop "screen-$i" "$PRIMARY" "primary-$i"
  crop "screen-$i" "$OTHER" "other-$i"
  problem=$(display_colours_problem "$DIR/primary-$i.png") || true
  check "primary-$i.png: the fireworks on the primary monitor, in the display's colours on black${problem:+ ($problem)}" \
    test -z "$problem"
  colours=$(screenshot_colours "$DIR/other-$i.png" | paste -sd ' ')
  check "other-$i.png: the other monitor is black all over (its colours: $colours)" test "$colours" = 000000
done
differing=$(differing_pixels "$DIR/primary-1.png" "$DIR/primary-2.png")
check "the primary monitor's screenshots 1 s apart differ ($differing pixels): the fireworks move" test "$differing" -gt 0

# Without a window manager a new window goes above the cover; once it has gone, the cover paints
# the place black again.
xmessage -geometry +100+100 "a window over the cover" >"$DIR/xmessage.log" 2>&1 &
xmessage_pid=$!
timeout 10 xdotool search --sync --onlyvisible --name '^xmessage$' >/dev/null || fatal "the window for the test did not appear"
end_job "$xmessage_pid"
sleep 0.5
shot screen-exposed
crop screen-exposed "$OTHER" other-exposed
colours=$(screenshot_colours "$DIR/other-exposed.png" | paste -sd ' ')
check "other-exposed.png: where a window was over the cover, it is black again (the other monitor's colours: $colours)" \
  test "$colours" = 000000

# A window manager may give the focus to the cover (X lets any client do so): the cover passes it
# back, and the saver holds the keyboard and the pointer again.
xdotool windowfocus "$COVER"
check_focus_back "$SAVER_WINDOW" "the cover gives the focus back to the saver window within 2 s"
check_holds_input "with the focus back, the saver holds the keyboard and the pointer again"

# The anchor is where the saver first saw the pointer, (640, 512), as the cover appeared under it.
xdotool mousemove 641 512
check "a pointer move of 1 pixel on the cover does not end the saver" still_runs main "$SAVER_WINDOW"
xdotool mousemove 643 512
check "a pointer move on the cover to 3 pixels from where the saver first saw it does not end the saver" \
  still_runs main "$SAVER_WINDOW"
xdotool mousemove 640 516
ends_with_cover_after main "a pointer move on the cover to 4 pixels from where the saver first saw it"

# --- From one monitor onto the other: distances are the desktop's ---

# The pointer starts on the primary monitor's left column, (1280, 400); one pixel left of it is
# the other monitor's right column.
start_run across 1280 400
sleep 0.5
xdotool mousemove 1279 400
check "a pointer move of 1 pixel from the primary monitor onto the other does not end the saver" still_runs across "$SAVER_WINDOW"
xdotool mousemove 1277 400
check "a pointer move onto the other monitor to 3 pixels from where the saver first saw it does not end the saver" \
  still_runs across "$SAVER_WINDOW"
xdotool mousemove 1276 400
ends_with_cover_after across "a pointer move onto the other monitor to 4 pixels from where the saver first saw it"

# --- A click on the cover, and a key with the pointer over it, each in a run of its own ---

start_run click 640 512
sleep 0.5
xdotool click 1
ends_with_cover_after click "a click on the cover"

start_run key 640 512
sleep 0.5
xdotool key a
ends_with_cover_after key "a key with the pointer on the other monitor"

# --- Protected: a click on the cover asks for the password, and the pointer stays where it was
# clicked (the saver nudges it by a pixel, on the other monitor as on the primary one) ---

saver_settings PWProtected=1
start_run protected 640 512
for ((i = 0; i < 50; i++)); do fonts_looked_up protected && break; sleep 0.1; done
check "a protected saver looks its prompt's fonts up as it starts, before any input" fonts_looked_up protected
sleep 0.5
xdotool click 1
sleep 1
check "a click on the cover of a protected saver brings the password prompt, not the end" still_runs protected "$SAVER_WINDOW"
eval "$(xdotool getmouselocation --shell)"
check "the pointer stays on the other monitor where it was clicked, nudged by a pixel (it is at $X,$Y)" \
  test $((X - 640)) -ge -1 -a $((X - 640)) -le 1 -a $((Y - 512)) -ge -1 -a $((Y - 512)) -le 1
xdotool key Escape
check "Escape at the prompt leaves the saver running" still_runs protected "$SAVER_WINDOW"
stop_run protected

finish
