#!/usr/bin/env bash
# `starlume /s` on a private headless mutter with one 1024x768 virtual monitor (wayland_env.sh),
# as on a GNOME desktop, which offers no layer surfaces: the program takes SDL's Wayland driver
# by itself. Mutter alone has no screenshots to give, so what the saver shows is read from its
# Wayland requests and events (WAYLAND_DEBUG's log): its window asks for full screen and is
# configured at the monitor's size, it commits buffers of that size and goes on committing, it
# has the keyboard focus; it stays up while nothing happens and a key ends it with exit code 0.
#   tests/e2e/wayland_mutter_test.sh BUILD_DIR
# Logs stay in BUILD_DIR/wayland-mutter-test.
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BUILD=$(cd "$1" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/wayland_env.sh"
STARLUME=$BUILD/starlume
MONITOR=1024x768
wayland_require "$STARLUME" mutter dbus-run-session timeout setpriv
/usr/bin/python3 -c 'import dbus' 2>/dev/null || fatal "Debian's python3 has no D-Bus module: apt-get install python3-dbus"

wayland_init "$BUILD/wayland-mutter-test"
SECONDS=0
wayland_start_mutter "$MONITOR"
echo "headless mutter with one ${MONITOR} monitor (${SECONDS} s)"
LOG=$DIR/saver.log

# requests PATTERN: how many lines of the saver's protocol log match PATTERN (grep -E).
requests() { grep -cE "$1" "$LOG" || true; }

# No leak search in a sanitizer build: SDL's Wayland driver keeps allocations at exit (see
# wayland_sdl_test.sh).
WL_ENV=(WAYLAND_DEBUG=1 LSAN_OPTIONS=detect_leaks=0)
wl_start saver "$STARLUME" /s
WL_ENV=()
wait_line "$LOG" get_xdg_surface 5 || true  # the toplevel's requests are looked for below
sleep 2
wait_exit saver 0
[[ $RUN_RC == running ]] || fatal "the saver ended by itself on mutter (exit: $RUN_RC; see $LOG)"
# The window's surface and toplevel, by their ids in the log.
surface=$(grep -m1 -oE 'get_xdg_surface\(new id xdg_surface@[0-9]+, wl_surface@[0-9]+' "$LOG" | grep -oE 'wl_surface@[0-9]+')
toplevel=$(grep -m1 -oE 'get_toplevel\(new id xdg_toplevel@[0-9]+' "$LOG" | grep -oE 'xdg_toplevel@[0-9]+')
[[ -n $surface && -n $toplevel ]] || fatal "the saver made no xdg toplevel (see $LOG)"
check "the saver's window ($toplevel) asks for full screen" grep -q "$toplevel\.set_fullscreen(" "$LOG"
check "mutter configures it at the monitor's ${MONITOR}" grep -q "$toplevel\.configure(${MONITOR%x*}, ${MONITOR#*x}," "$LOG"
check "the saver's buffers are ${MONITOR}" grep -qE "create_buffer\(new id wl_buffer@[0-9]+, 0, ${MONITOR%x*}, ${MONITOR#*x}," "$LOG"
check "its surface ($surface) has the keyboard focus" grep -qE "wl_keyboard@[0-9]+\.enter\([0-9]+, $surface," "$LOG"
commits=$(requests "$surface\.commit\(\)")
sleep 1
later=$(requests "$surface\.commit\(\)")
check "the saver goes on presenting: $commits commits of its surface, $later a second later" test "$later" -gt "$commits"
wait_exit saver 0
check "with nothing happening, the saver is still up 3 s after it showed" test "$RUN_RC" = running
wl_key a
wait_exit saver 5
check "a key ends the saver with exit code 0 (exit: $RUN_RC)" test "$RUN_RC" = 0
check "the saver took the key as a press" grep -qE "wl_keyboard@[0-9]+\.key\([0-9]+, [0-9]+, [0-9]+, 1\)" "$LOG"

finish
