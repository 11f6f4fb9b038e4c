#!/usr/bin/env bash
# The Win32 screen saver, starlume.scr, under Wine on a 1280x1024 Xvfb screen: its window, its
# fireworks and their colours, the ending on a key or on a move of more than 3 pixels, a second
# copy that stays away, the settings file in %APPDATA%\Starlume, and the Win32 build's own checks,
# which compare the program's resources with a resource file (by default the build's own).
#   tests/e2e/wine_saver_test.sh BUILD_DIR [RESOURCE_FILE]
#                                 (the MinGW build: starlume.scr and the test programs)
# Screenshots and logs stay in BUILD_DIR/wine-saver-test.
set -euo pipefail

[[ $# -eq 1 || $# -eq 2 ]] || { echo "usage: $0 BUILD_DIR [RESOURCE_FILE]" >&2; exit 2; }
BUILD=$(cd "$1" && pwd)
RESOURCE_FILE=${2:-$BUILD/scrncore.res}
source "$(dirname "${BASH_SOURCE[0]}")/wine_env.sh"
source "$E2E/display_colours.sh"
SCR=$BUILD/starlume.scr
WIDTH=1280
HEIGHT=1024
wine_require_built starlume.scr wine-shim-checks.exe wine-window-probe.exe
[[ -f $RESOURCE_FILE ]] || fail "the resource file $RESOURCE_FILE is missing"

SECONDS=0
wine_env_start "$BUILD/wine-saver-test" "$WIDTH" "$HEIGHT"
pass "a fresh Wine prefix and a ${WIDTH}x${HEIGHT} screen are ready after ${SECONDS} s"

# --- Helpers ---

window_count() { saver_windows | grep -c . || true; }

colours() { screenshot_colours "$DIR/$1.png"; }

# only_display_colours SHOT: every pixel is black, smoke grey or a spark colour, and some are not black.
only_display_colours() {
  local problem found
  if problem=$(display_colours_problem "$DIR/$1.png"); then
    found=$(colours "$1")
    pass "$1.png shows $(grep -vc '^000000$' <<<"$found") display colour(s) on black and nothing else"
  else
    fail "$problem"
  fi
}

# lit_box SHOT: the box round every pixel that is not black, as "WxH+X+Y".
lit_box() { convert "$DIR/$1.png" -format '%@' info:; }

# pointer_at X Y: the pointer put there before a saver starts, so a first move event reads it.
pointer_at() { xdotool mousemove "$1" "$2"; }

# set_anchor: one move from (640, 512) to (641, 513). The saver's anchor is where its first mouse
# message found the pointer: either spot, as showing the window may or may not make a message
# first. The saver measures |dx| + |dy| from its anchor, and the moves below are exactly as far
# from both spots: (+1, -2) is 3 pixels from each, (+2, -2) is 4 from each.
set_anchor() {
  xdotool mousemove 641 513
  sleep 0.5
}

# --- The Win32 build's own checks ---
# Wine hands a page for the web browser to the desktop's opener.
record_opener
if timeout 60 wine "$BUILD/wine-shim-checks.exe" "$(winepath -w "$RESOURCE_FILE")" >"$DIR/shim-checks.txt" 2>&1; then
  pass "the Win32 build's own checks under Wine (shim and resources): $(tail -n1 "$DIR/shim-checks.txt")"
else
  sed 's/^/  /' "$DIR/shim-checks.txt"
  fail "the Win32 build's own checks under Wine (shim and resources), above"
fi
opened 1 || true
if grep -q 'Starlume/Help/starlume.html' "$DIR/opener-calls.txt" 2>/dev/null; then
  pass "help opens the configuration page through the desktop's opener"
else
  fail "help opens the configuration page through the desktop's opener (calls: $(cat "$DIR/opener-calls.txt" 2>/dev/null))"
fi

# --- Saver mode: the window, the fireworks, a second copy, small moves and a key ---
pointer_at 640 512
start_program main /s
wait_saver_window
main_window=$SAVER_WINDOW
geometry=$(xwininfo -id "$main_window")
if grep -q "Absolute upper-left X:  0$" <<<"$geometry" && grep -q "Absolute upper-left Y:  0$" <<<"$geometry" &&
  grep -q "Width: $WIDTH$" <<<"$geometry" && grep -q "Height: $HEIGHT$" <<<"$geometry"; then
  pass "wine starlume.scr /s shows a window of the screen's size, ${WIDTH}x${HEIGHT} at (0, 0)"
else
  fail "wine starlume.scr /s shows a window of the screen's size, ${WIDTH}x${HEIGHT} at (0, 0) (it has $(grep -E 'Absolute|Width|Height' <<<"$geometry" | tr -s ' \n' ' '))"
fi
top_child=$(xwininfo -root -children | grep -m1 -E '^ +0x[0-9a-f]+ ' | awk '{print $1}')
probe=$(timeout 30 wine "$BUILD/wine-window-probe.exe" | tr -d '\r') || true
if ((top_child != main_window)); then
  fail "the saver window is on top of all (the top is $top_child)"
elif [[ $probe != "topmost=1 rect=0,0,$WIDTH,$HEIGHT"$'\n'"windows=1" ]]; then
  fail "Win32 sees one top-most saver window of the screen's size (the probe says: $probe)"
else
  pass "the window is on top of all and Win32 has it as WS_EX_TOPMOST, one saver window"
fi

sleep 1
shot fireworks-1
sleep 1
shot fireworks-2
differing=$(differing_pixels "$DIR/fireworks-1.png" "$DIR/fireworks-2.png")
check "two screenshots 1 s apart differ in $differing pixels: the fireworks move" test "$differing" -gt 0
only_display_colours fireworks-1
only_display_colours fireworks-2

started=$(date +%s%N)
start_program second /s
wait_exit second 10
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
windows=$(window_count)
if [[ $RUN_RC != 0 ]]; then
  fail "a second copy in saver mode ends by itself with 0 (exit: $RUN_RC)"
elif ((windows != 1)); then
  fail "a second copy in saver mode shows no window (it left $windows saver windows)"
else
  pass "a second copy in saver mode shows no window and ends with 0 after $elapsed_ms ms"
fi
wait_exit main 0
check "the first copy goes on while a second one starts and ends (state: $RUN_RC)" test "$RUN_RC" = running

wait_focus "$main_window"
set_anchor
xdotool mousemove_relative -- 1 -2
check "a pointer move of 3 pixels (+1, -2) does not end the saver" still_runs main "$main_window"

xdotool key space
ends_after main "$main_window" "a key press"

# --- A move of 4 pixels ---
pointer_at 640 512
start_program move /s
wait_saver_window
move_window=$SAVER_WINDOW
wait_focus "$move_window"
set_anchor
xdotool mousemove_relative -- 2 -2
ends_after move "$move_window" "a pointer move of 4 pixels (+2, -2)"

# --- Configure mode (tests/e2e/wine_config_test.sh drives it through): the settings dialog and no
# saver window; Escape closes it with exit code 1. ---
start_program configure /c
focused_window "Starlume: Fireworks" || fatal "starlume.scr /c shows the settings dialog \"Starlume: Fireworks\" within 10 s"
dialog=$WINDOW
# The dialog's X window is of the program's class too: any other one would be a saver window.
others=$(saver_windows | grep -vxc "$dialog" || true)
sleep 0.5
shot settings-dialog
check "starlume.scr /c shows the settings dialog (settings-dialog.png) and no saver window" test "$others" -eq 0
xdotool key Escape
wait_exit configure 10
check "Escape closes the settings dialog and configuration mode ends with exit code 1" test "$RUN_RC" = 1

# --- Settings: only fountains, three of them, with grey smoke and sound (no sound device here) ---
ini=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Roaming/Starlume/SHIMCHK.INI' | head -n1)
[[ -n $ini ]] || fatal "the Win32 build's own checks left no file in %APPDATA%\\Starlume of the prefix"
settings=$(dirname "$ini")/STLM-SCR.INI
printf '[Screen saver.Fireworks]\r\nNumRockets=3\r\nRockets=0\r\nSmokeGrey=1\r\nSmokeNone=0\r\nSound=1\r\n' >"$settings"
pointer_at 640 512
start_program settings /s
wait_saver_window
settings_window=$SAVER_WINDOW
sleep 3
shot fountains
only_display_colours fountains
check "with SmokeGrey=1 in $settings, fountains.png has grey smoke" grep -qx 202020 <(colours fountains)
box=$(lit_box fountains)
top=${box##*+}
check "with NumRockets=3, Rockets=0 and sound in $settings: only fountains, all below row $((HEIGHT * 2 / 3)) (lit box $box)" \
  test "$top" -ge $((HEIGHT * 2 / 3))
wait_focus "$settings_window"
xdotool key space
ends_after settings "$settings_window" "a key press in the settings' run"

echo "the Wine saver test took ${SECONDS} s"
finish
