#!/usr/bin/env bash
# starlume-hack as the host screen locker runs it, on a private Xvfb screen without a window
# manager: in a window another program made (x11-host-window-probe stands in for the host),
# named by XSCREENSAVER_WINDOW with -root, or by -window-id; the fireworks inside it at its size,
# following it when it grows and shrinks; no input taken and the pointer left alone; sound off
# unless asked for; the end on SIGTERM within a second, by that signal, leaving the host's window
# and nothing of its own; the quiet end when the host's window goes away first; a bad option's
# one line and exit code 2; without a display, the one line naming it and exit code 1; a window of
# its own without -root. Screenshots and logs stay in BUILD_DIR/x11-hack-test.
#   tests/e2e/x11_hack_test.sh BUILD_DIR
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BUILD=$(cd "$1" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/x11_env.sh"
source "$E2E/display_colours.sh"
HACK=$BUILD/starlume-hack
HOST_PROBE=$BUILD/tests/x11-host-window-probe
CURSOR_PROBE=$BUILD/tests/x11-cursor-probe
x11_require "$HACK" "$HOST_PROBE" "$CURSOR_PROBE" Xvfb xdotool xwininfo import convert compare timeout

x11_init "$BUILD/x11-hack-test"
x11_start_screen 1024x768 "$DIR/xvfb.log"
# The file asks for sound and three fireworks: the module plays no sound unless its command line
# asks too.
saver_settings NumRockets=3 Sound=1

# --- Helpers ---

HOST_WINDOW=
HOST_PID=
# host_window WIDTH HEIGHT: HOST_WINDOW is a new window of another process, at the top-left.
host_window() {
  "$HOST_PROBE" "$1" "$2" >"$DIR/host-window" &
  HOST_PID=$!
  local i
  for ((i = 0; i < 50; i++)); do
    HOST_WINDOW=$(head -n1 "$DIR/host-window")
    [[ -n $HOST_WINDOW ]] && return
    sleep 0.1
  done
  fatal "x11-host-window-probe showed no window within 5 s"
}

HACK_PID=
# hack_start NAME [VAR=VALUE...] -- [OPTION...]: starlume-hack in the background, its output in
# NAME.log, its sound (if it opens the device) in NAME.raw by SDL's disk driver.
hack_start() {
  local name=$1
  shift
  local vars=()
  while [[ $1 != -- ]]; do vars+=("$1"); shift; done
  shift
  env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$DIR/$name.raw" "${vars[@]}" timeout 120 "$HACK" "$@" \
    >"$DIR/$name.log" 2>&1 &
  HACK_PID=$!
}

size_of() { identify -format %wx%h "$DIR/$1.png"; }

# has_sound RAW: the audio file holds more than silence (the disk driver writes zeros for it).
has_sound() {
  local bytes
  bytes=$(stat -c %s "$1" 2>/dev/null) || return 1
  ((bytes > 0)) && ! cmp -s -n "$bytes" "$1" /dev/zero
}

# hack_ends_on_sigterm WHAT: SIGTERM ends the running module within a second, by that signal.
hack_ends_on_sigterm() {
  job_running "$HACK_PID" || { fail "$1: the module still runs until SIGTERM (it had ended: $(cat "$DIR/$1.log"))"; return; }
  local start end rc=0
  start=$(date +%s%N)
  kill -TERM "$HACK_PID"
  if ! job_ends_within "$HACK_PID" 3; then
    fail "$1: SIGTERM ends the module within a second (it still runs after 3 s)"
    return
  fi
  end=$(date +%s%N)
  wait "$HACK_PID" || rc=$?
  local ms=$(((end - start) / 1000000))
  check "$1: SIGTERM ends the module within a second (took $ms ms)" test "$ms" -lt 1000
  check "$1: the module ends by SIGTERM (exit status $rc)" test "$rc" -eq 143
}

# --- A bad command line ---

for bad in "-sparks 20" "-fireworks 4" "-bogus" "-window-id nowindow"; do
  rc=0
  # shellcheck disable=SC2086  # the words of the case
  "$HACK" $bad >"$DIR/bad.out" 2>"$DIR/bad.err" || rc=$?
  check "\"$bad\" ends with exit code 2 (got $rc)" test "$rc" -eq 2
  check "\"$bad\" says why on one line of stderr ($(head -n1 "$DIR/bad.err"))" \
    test "$(wc -l <"$DIR/bad.err")" -eq 1 -a ! -s "$DIR/bad.out"
done

# --- No display: one line naming what could not be opened, and exit code 1 ---

x11_unused_display
while IFS='|' read -r what options environment expected; do
  rc=0
  # shellcheck disable=SC2086  # the options and the environment are words
  timeout 10 env -u DISPLAY $environment "$HACK" $options >"$DIR/no-display.out" 2>"$DIR/no-display.err" || rc=$?
  check "$what, \"$options\": ends with exit code 1 (got $rc)" test "$rc" -eq 1
  check "$what, \"$options\": says \"$expected\" and nothing else (said: $(head -c 300 "$DIR/no-display.err"))" \
    test "$(cat "$DIR/no-display.err")" = "$expected" -a ! -s "$DIR/no-display.out"
done <<EOF
no display named|||starlume-hack: no display: DISPLAY is not set
no display named|-root||starlume-hack: no display: DISPLAY is not set
an X display that is not there||DISPLAY=$UNUSED_DISPLAY|starlume-hack: cannot open the display $UNUSED_DISPLAY
an X display that is not there|-root|DISPLAY=$UNUSED_DISPLAY|starlume-hack: cannot open the display $UNUSED_DISPLAY
an X display that is not there|-window-id 0x200001|DISPLAY=$UNUSED_DISPLAY|starlume-hack: cannot open the display $UNUSED_DISPLAY
EOF

# --- In the host's window, named by XSCREENSAVER_WINDOW ---

host_window 320 240
hack_start host XSCREENSAVER_WINDOW="$HOST_WINDOW" -- -root
wait_lit host-320x240 "$HOST_WINDOW"
check "fireworks show in the host's 320x240 window ($LIT pixels lit)" test "$LIT" -gt 0
check "the screenshot is the window's 320x240" test "$(size_of host-320x240)" = 320x240
problem=$(display_colours_problem "$DIR/host-320x240.png") || true
check "the window holds only the display's colours${problem:+ ($problem)}" test -z "$problem"
copies=$(find "$XDG_RUNTIME_DIR" -mindepth 1 -name 'starlume-hack-*')
check "the settings' copy is gone once the display has read it${copies:+ ($copies)}" test -z "$copies"
sleep 0.5
shot host-later "$HOST_WINDOW"
moved=$(differing_pixels "$DIR/host-320x240.png" "$DIR/host-later.png")
check "the fireworks move ($moved pixels changed in 0.5 s)" test "$moved" -gt 0

# The host selected nothing on its window: what is selected now is the module's, and holds no input.
events=$(xwininfo -events -id "$HOST_WINDOW" | sed -n '/Someone wants these events:/,/Do not propagate/p')
echo "$events" >"$DIR/host-events.txt"
check "the module selects no keys, buttons or pointer motion on the host's window" \
  bash -c '! grep -Eq "Key|Button|Motion|Enter|Leave|Focus" <<<"$1"' _ "$events"
check "the module follows the window's size changes" grep -q StructureNotify <<<"$events"
xdotool mousemove 100 100
sleep 0.3
cursor=$("$CURSOR_PROBE" || true)
check "the pointer over the window stays visible ($cursor)" grep -q '^visible' <<<"$cursor"

# It grows: fireworks where the old window was not.
xdotool windowsize "$HOST_WINDOW" 640 480
wait_lit host-640x480 "$HOST_WINDOW" 320x480+320+0
right=$LIT
check "after growing to 640x480, fireworks show right of the old 320 columns ($right pixels lit)" test "$right" -gt 0
check "the screenshot is the window's 640x480" test "$(size_of host-640x480)" = 640x480
# It shrinks: the display starts again in the small window.
xdotool windowsize "$HOST_WINDOW" 160 120
wait_lit host-160x120 "$HOST_WINDOW"
check "after shrinking to 160x120, fireworks show in it ($LIT pixels lit)" test "$LIT" -gt 0

check "with Sound=1 in the file but no -sound, the sound device is never opened" test ! -e "$DIR/host.raw"
hack_ends_on_sigterm host
check "the module's log is empty" test ! -s "$DIR/host.log"
check "the host's window is still there and shown after the module ended" \
  bash -c 'xwininfo -id "$1" | grep -q "Map State: IsViewable"' _ "$HOST_WINDOW"
leftovers=$(find "$XDG_RUNTIME_DIR" -mindepth 1 -name 'starlume-hack-*')
check "the module leaves nothing in XDG_RUNTIME_DIR${leftovers:+ ($leftovers)}" test -z "$leftovers"
end_job "$HOST_PID"

# --- By -window-id, with sound asked for ---

host_window 400 300
hack_start sound -- -window-id "$HOST_WINDOW" -sound
wait_lit window-id "$HOST_WINDOW"
check "-window-id: fireworks show in the window it names ($LIT pixels lit)" test "$LIT" -gt 0
for ((i = 0; i < 150; i++)); do
  has_sound "$DIR/sound.raw" && break
  sleep 0.1
done
check "-sound: the module plays the display's sounds" has_sound "$DIR/sound.raw"
hack_ends_on_sigterm sound
end_job "$HOST_PID"

# --- The host's window goes away first, as when the host ends before its SIGTERM arrives ---

host_window 300 200
hack_start gone XSCREENSAVER_WINDOW="$HOST_WINDOW" -- -root
wait_lit gone "$HOST_WINDOW"
end_job "$HOST_PID"
if ! job_ends_within "$HACK_PID" 1; then
  fail "the module ends within a second once the host's window is gone"
else
  rc=0
  wait "$HACK_PID" || rc=$?
  check "the module ends with exit code 0 once the host's window is gone (got $rc)" test "$rc" -eq 0
  check "and says nothing (no X error)" test ! -s "$DIR/gone.log"
fi

# --- A window of its own, without -root ---

hack_start own --
own=$(timeout 10 xdotool search --sync --onlyvisible --name '^Starlume: Fireworks$' 2>/dev/null | head -n1) || true
if [[ -n $own ]]; then
  pass "without -root, the module opens a window of its own"
  wait_lit own "$own"
  check "fireworks show in its own window ($LIT pixels lit)" test "$LIT" -gt 0
else
  fail "without -root, the module opens a window of its own"
fi
hack_ends_on_sigterm own
finish
