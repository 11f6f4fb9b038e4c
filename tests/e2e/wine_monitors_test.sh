#!/usr/bin/env bash
# starlume.scr /s on two monitors under Wine: Xvfb with Xinerama (and without RandR, so that Wine
# takes its monitors from Xinerama) makes a primary monitor of 800x600 and a second one of
# 640x480. Xvfb puts every screen at the origin, so the second monitor lies over the primary's
# top-left corner; Win32 sees two monitors all the same, as wine-monitor-probe.exe shows. The
# saver fills the primary, the second gets a black top-most cover owned by the saver window,
# and a click or a move of more than 3 pixels on the cover ends the saver as on its own window.
#   tests/e2e/wine_monitors_test.sh BUILD_DIR   (the MinGW build: starlume.scr and the test programs)
# Screenshots and logs stay in BUILD_DIR/wine-monitors-test.
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BUILD=$(cd "$1" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/wine_env.sh"
SCR=$BUILD/starlume.scr
wine_require_built starlume.scr wine-monitor-probe.exe

wine_env_start "$BUILD/wine-monitors-test" 800 600 +xinerama -extension RANDR -screen 1 640x480x24
pass "a fresh Wine prefix and a screen of two Xinerama heads (800x600 and 640x480) are ready"

probe() { timeout 30 wine "$BUILD/wine-monitor-probe.exe" | tr -d '\r'; }

monitors=$(probe)
expected_monitors="monitor primary=1 rect=0,0,800,600
monitor primary=0 rect=0,0,640,480
other rect=0,0,640,480"
[[ $monitors == "$expected_monitors" ]] ||
  fatal "Win32 sees the primary monitor and a second one, and the shim gives the second as the other (the probe says: $monitors)"
pass "Win32 sees the primary monitor 800x600 and a second one 640x480, which the shim gives as the one other"

# --- Helpers ---

# wait_covered: the saver window and its cover are there (10 s at most); WINDOWS is the probe's word.
wait_covered() {
  local i
  for ((i = 0; i < 50; i++)); do
    WINDOWS=$(probe | grep '^window' || true)
    [[ $(grep -c . <<<"$WINDOWS") -eq 2 ]] && return
    sleep 0.2
  done
  fatal "the saver and its cover did not appear within 10 s (the probe says: $WINDOWS)"
}

# saver_and_cover: the saver window and its cover as Win32 has them (for ends_with_cover_after).
saver_and_cover() { probe | grep '^window' || true; }

# --- The saver window, the cover, the covered monitor black ---

xdotool mousemove 300 200
start_program main /s
wait_covered
expected_windows="window class=WindowsScreenSaverClass topmost=1 owner=none rect=0,0,800,600
window class=StarlumeMonitorCover topmost=1 owner=WindowsScreenSaverClass rect=0,0,640,480"
check "the saver window fills the primary monitor and a top-most cover owned by it the second (the probe says: $WINDOWS)" \
  test "$(sort <<<"$WINDOWS")" = "$(sort <<<"$expected_windows")"

sleep 2
shot covered-1
sleep 1
shot covered-2
for i in 1 2; do
  convert "$DIR/covered-$i.png" -crop 640x480+0+0 +repage "$DIR/covered-$i-second.png"
  colours=$(convert "$DIR/covered-$i-second.png" -format %c histogram:info:- | grep -o '#[0-9A-F]\{6\}' | tr -d '#' | tr '\n' ' ')
  check "covered-$i.png: the second monitor is black all over (its colours: $colours)" test "$colours" = "000000 "
done

# --- Input on the cover is the saver window's ---

wait_saver_focus 800
xdotool mousemove 301 201
sleep 0.5
xdotool mousemove_relative -- 1 -2
sleep 1.5
wait_exit main 0
check "a move of 3 pixels (+1, -2) on the cover does not end the saver (state: $RUN_RC)" test "$RUN_RC" = running
xdotool mousemove_relative -- 2 -2
ends_with_cover_after main "a move of 4 pixels (+2, -2) on the cover"

xdotool mousemove 300 200
start_program click /s
wait_covered
wait_saver_focus 800
xdotool click 1
ends_with_cover_after click "a click on the cover"

finish
