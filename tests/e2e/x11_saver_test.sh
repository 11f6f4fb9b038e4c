#!/usr/bin/env bash
# `starlume /s` on a private 1280x1024 Xvfb screen without a window manager, driven as a person
# would: a full-screen window above the desktop's windows, moving fireworks in the display's
# colours, a hidden pointer, the ending on a move of more than 3 pixels, a key or a click, the
# keyboard and the pointer held against other programs, the focus taken back from another window,
# a second copy that stays away, the settings file in $XDG_CONFIG_HOME, and the one line and exit
# code 1 when no display can be opened.
#   tests/e2e/x11_saver_test.sh BUILD_DIR
# Screenshots and logs stay in BUILD_DIR/x11-saver-test.
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BUILD=$(cd "$1" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/x11_env.sh"
source "$E2E/display_colours.sh"
STARLUME=$BUILD/starlume
PROBE=$BUILD/tests/x11-cursor-probe
GRAB_PROBE=$BUILD/tests/x11-grab-probe
WIDTH=1280
HEIGHT=1024
x11_require "$STARLUME" "$PROBE" "$GRAB_PROBE" Xvfb xdotool xwininfo xprop xmessage import convert compare timeout flock

x11_init "$BUILD/x11-saver-test"
SECONDS=0
x11_start_screen "${WIDTH}x${HEIGHT}" "$DIR/xvfb.log"
echo "a private ${WIDTH}x${HEIGHT} screen on $DISPLAY"

# --- Helpers ---

colours() { screenshot_colours "$DIR/$1.png"; }

# display_colours_only SHOT: every pixel is black, smoke grey or a spark colour, and some are not black.
display_colours_only() {
  local problem
  problem=$(display_colours_problem "$DIR/$1.png") || { echo "  $problem"; return 1; }
}

# lit_top SHOT: the top row of the box round every pixel that is not black.
lit_top() {
  local box
  box=$(convert "$DIR/$1.png" -format '%@' info:)
  echo "${box##*+}"
}

# stacking_order: the root's children, top-most first, as xwininfo lists them.
stacking_order() { xwininfo -root -children | grep -oE '^ +0x[0-9a-f]+' | tr -d ' ' | paste -sd ' '; }

# lock_held: a process holds the saver's lock (the opposite of x11_env.sh's lock_free).
lock_held() { ! lock_free; }

# start_run NAME: the pointer at the middle of the screen, then the saver; waits for its window
# and its focus, and sets SAVER_WINDOW.
start_run() {
  xdotool mousemove 640 512
  start_program "$1" /s
  wait_saver_window
  wait_focus "$SAVER_WINDOW"
}

# --- One run: window, pointer, fireworks, a second copy, moves of 1, 3 and 4 pixels ---

# A window of the desktop that the saver must cover.
xmessage -geometry +40+40 "a desktop window" >"$DIR/xmessage.log" 2>&1 &
desktop_window=$(timeout 10 xdotool search --sync --onlyvisible --name '^xmessage$' | head -n1) ||
  fatal "the desktop window for the test did not appear"
xdotool mousemove 640 512
probe=$("$PROBE")
[[ $probe == visible* ]] || fatal "the pointer is not visible before the saver starts ($probe): the probe cannot tell"

saver_settings
start_run main
main_window=$SAVER_WINDOW
geometry=$(window_geometry "$main_window")
check "the saver window covers the whole screen: ${WIDTH}x${HEIGHT} at (0, 0), shown ($geometry)" \
  test "$geometry" = "${WIDTH}x${HEIGHT}+0+0 IsViewable"
check "the saver window is the top-most of the screen's windows, above the desktop's window" \
  test "$(stacking_order)" = "$(printf '0x%x 0x%x' "$main_window" "$desktop_window")"
check "the saver window asks to stay above others (_NET_WM_STATE_ABOVE)" \
  grep -q _NET_WM_STATE_ABOVE <(xprop -id "$main_window" _NET_WM_STATE)
check "the saver window shows the program's icon in 48, 32 and 16 pixels ($(icon_sizes "$main_window"))" \
  test "$(icon_sizes "$main_window")" = "48x48 32x32 16x16"
check "the saver holds its lock on \$XDG_RUNTIME_DIR/starlume.lock" lock_held
check_holds_input "the saver holds the keyboard and the pointer: another client cannot grab them"

probe=$("$PROBE")
check "the pointer is hidden over the saver window (the pointer image: $probe)" test "$probe" = hidden

# Rockets climb for a couple of seconds before they burst.
sleep 2
shot fireworks-1
sleep 1
shot fireworks-2
differing=$(differing_pixels "$DIR/fireworks-1.png" "$DIR/fireworks-2.png")
check "two screenshots 1 s apart differ ($differing pixels): the fireworks move" test "$differing" -gt 0
check "fireworks-1.png shows the display's colours on black, and nothing else" display_colours_only fireworks-1
check "fireworks-2.png shows the display's colours on black, and nothing else" display_colours_only fireworks-2
check "a saver without a password shows no text and loads no fonts (no fontconfig cache mapped)" \
  eval '! fonts_looked_up main'

start_program second /s
most_windows=0
for ((i = 0; i < 50; i++)); do  # while it runs, at most 5 s
  count=$(saver_windows | grep -c . || true)
  if ((count > most_windows)); then most_windows=$count; fi
  still_running second || break
  sleep 0.1
done
wait_exit second 0
check "a second copy in saver mode ends by itself with exit code 0 within 5 s (exit: $RUN_RC)" test "$RUN_RC" = 0
check "a second copy shows no window of its own (at most $most_windows saver window(s) while it ran)" \
  test "$most_windows" -eq 1
wait_exit main 0
check "the first copy goes on while a second one starts and ends" test "$RUN_RC" = running

# The anchor is where the saver first saw the pointer: (640, 512), as the window appeared under
# it. (641, 512) is 1 pixel from it and (643, 512) 3 pixels; (640, 516) is 4 pixels from it (and
# 5 from (641, 512), so the move ends the saver even where the 1-pixel move set the anchor).
xdotool mousemove 641 512
check "a pointer move of 1 pixel does not end the saver" still_runs main "$main_window"
xdotool mousemove 643 512
check "a pointer move to 3 pixels from where the saver first saw it does not end the saver" \
  still_runs main "$main_window"
xdotool mousemove 640 516
ends_after main "$main_window" "a pointer move to 4 pixels from where the saver first saw it"
check "the lock is given back when the saver ends" lock_free

# --- A key, in a run that reads only fountains with grey smoke from the settings file ---

saver_settings NumRockets=3 Rockets=0 SmokeGrey=1 SmokeNone=0
start_run key
key_window=$SAVER_WINDOW
sleep 3
shot fountains
top=$(lit_top fountains)
check "fountains.png shows the display's colours on black, and nothing else" display_colours_only fountains
check "with Rockets=0 and SmokeGrey=1 in \$XDG_CONFIG_HOME/starlume/STLM-SCR.INI: grey smoke, and nothing drawn above row $((HEIGHT * 2 / 3)) (the top lit row is $top)" \
  test "$(colours fountains | grep -cx 202020)" -eq 1 -a "$top" -ge $((HEIGHT * 2 / 3))
# A window manager may make the saver's window smaller: what is left of it goes on showing the
# fireworks (the window's pixels are made anew, and drawing must follow them there).
RESIZED_HEIGHT=$((HEIGHT - 124))
xdotool windowsize "$key_window" "$WIDTH" "$RESIZED_HEIGHT"
sleep 1
shot resized-1
sleep 0.5
shot resized-2
geometry=$(window_geometry "$key_window")
differing=$(differing_pixels "$DIR/resized-1.png" "$DIR/resized-2.png")
check "made ${WIDTH}x$RESIZED_HEIGHT ($geometry), the window's fountains go on moving ($differing pixels differ in 0.5 s)" \
  test "$differing" -gt 0 -a "${geometry%% *}" = "${WIDTH}x$RESIZED_HEIGHT+0+0"
xdotool key space
ends_after key "$key_window" "a key press"

# --- A click ---

saver_settings
start_run click
click_window=$SAVER_WINDOW
sleep 0.5
xdotool click 1
ends_after click "$click_window" "a mouse click"
pointer=$(xdotool getmouselocation | grep -oE 'x:[0-9]+ y:[0-9]+')
check "the click nudged the pointer one pixel right and up, from (640, 512) to (641, 511) (now $pointer)" \
  test "$pointer" = "x:641 y:511"

# --- Another window takes the focus ---

# X lets any client give the focus to any window, here the desktop's window under the saver. The
# saver takes the focus back and holds the keyboard and the pointer again; the pointer reaches it
# even before then. Each ending in a run of its own, the mouse ones at once after the focus went.
for ending in move click key; do
  start_run "focus-$ending"
  focus_window=$SAVER_WINDOW
  sleep 0.5
  xdotool windowfocus "$desktop_window"
  case $ending in
    move)
      xdotool mousemove 640 516
      ends_after "focus-$ending" "$focus_window" "after the focus went to another window, a pointer move of 4 pixels"
      ;;
    click)
      xdotool click 1
      ends_after "focus-$ending" "$focus_window" "after the focus went to another window, a mouse click"
      ;;
    key)
      check_focus_back "$focus_window" "the saver takes the focus back from another window within 2 s"
      check_holds_input "with the focus back, the saver holds the keyboard and the pointer again"
      xdotool key space
      ends_after "focus-$ending" "$focus_window" "after the focus went to another window and came back, a key press"
      ;;
  esac
done

# --- No display: one line naming what could not be opened, and exit code 1, in either mode ---

x11_unused_display
while IFS='|' read -r what mode environment expected; do
  rc=0
  # shellcheck disable=SC2086  # the environment is words of VAR=VALUE
  timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER $environment "$STARLUME" $mode \
    >"$DIR/no-display.out" 2>"$DIR/no-display.err" || rc=$?
  check "$what: $mode ends with exit code 1 (exit: $rc)" test "$rc" = 1
  check "$what: $mode says \"$expected\" and nothing else (said: $(head -c 300 "$DIR/no-display.err"))" \
    test "$(cat "$DIR/no-display.err")" = "$expected" -a ! -s "$DIR/no-display.out"
done <<EOF
no display named|/s||starlume: no display: neither WAYLAND_DISPLAY nor DISPLAY is set
an X display that is not there|/s|DISPLAY=$UNUSED_DISPLAY|starlume: cannot open the display $UNUSED_DISPLAY
a Wayland display that is not there|/s|WAYLAND_DISPLAY=starlume-no-such-display|starlume: cannot open the display starlume-no-such-display
an X display that is not there|/c|DISPLAY=$UNUSED_DISPLAY|starlume: cannot open the display $UNUSED_DISPLAY
EOF

echo "the X11 saver test took ${SECONDS} s"
finish
