#!/usr/bin/env bash
# starlume-hack under the real host locker, Debian's xscreensaver, on a private Xvfb screen: with
# the README's step for a fresh account making its settings file, it blanks after its 5 s timeout and runs
# the module in its window, which shows the fireworks; `xscreensaver-command -deactivate` ends the
# module, quietly, and unblanks. xscreensaver runs no modules as root: run as root, the test runs
# it as the user nobody. Screenshots and logs stay in BUILD_DIR/x11-host-locker-test.
#   tests/e2e/x11_host_locker_test.sh BUILD_DIR
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BUILD=$(cd "$1" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/x11_env.sh"
source "$E2E/display_colours.sh"
source "$E2E/readme_blocks.sh"
HACK=$BUILD/starlume-hack
x11_require "$HACK" Xvfb import convert setpriv
command -v xscreensaver >/dev/null && command -v xscreensaver-command >/dev/null ||
  fatal "xscreensaver is missing: apt-get install xscreensaver"

x11_init "$BUILD/x11-host-locker-test"
x11_start_screen 800x600 "$DIR/xvfb.log"

# The locker's user: this one, or nobody for root. Its home, settings and runtime folders are
# fresh, and the module is copied where that user can run it.
as_locker=()
if (($(id -u) == 0)); then as_locker=(setpriv --reuid=nobody --regid=nogroup --clear-groups); fi
export HOME=$X11_TEMP/home
mkdir -p "$HOME" "$X11_TEMP/bin"
cp "$HACK" "$X11_TEMP/bin/starlume-hack"
saver_settings NumRockets=3
# The settings file as the README's step for an account without one makes it, then the test's own
# timings.
add_module=$(readme_block "With XScreenSaver, and the Debian package" 1) || fatal "README.md has no step for ~/.xscreensaver"
bash -euo pipefail -c "$add_module"
check "the README's step makes ~/.xscreensaver with the module" grep -q 'starlume-hack -root' "$HOME/.xscreensaver"
cat >>"$HOME/.xscreensaver" <<'SETTINGS'
timeout:	0:00:05
cycle:		0:10:00
lock:		False
splash:		False
fade:		False
unfade:		False
SETTINGS
before=$(md5sum <"$HOME/.xscreensaver")
bash -euo pipefail -c "$add_module"
check "the step leaves a ~/.xscreensaver that exists as it is" test "$(md5sum <"$HOME/.xscreensaver")" = "$before"
if ((${#as_locker[@]})); then chown -R nobody:nogroup "$X11_TEMP"; fi
chmod 755 "$X11_TEMP"

LOG=$DIR/xscreensaver.log
: >"$LOG"  # there to read from the start, before the background job opens it
PATH=$X11_TEMP/bin:$PATH "${as_locker[@]}" xscreensaver --no-splash --verbose >"$LOG" 2>&1 &
LOCKER_PID=$!
command_locker() { "${as_locker[@]}" xscreensaver-command "$@" 2>/dev/null; }

# The module's process and window, from the locker's log once it has started it.
hack_pid=
for ((i = 0; i < 200; i++)); do
  launch=$(grep -o 'forked "starlume-hack[^"]*" in pid [0-9]* on window 0x[0-9a-f]*' "$LOG" | tail -n1 || true)
  [[ -n $launch ]] && break
  job_running "$LOCKER_PID" || fatal "xscreensaver ended (see $LOG)"
  sleep 0.1
done
[[ -n $launch ]] || fatal "xscreensaver did not start starlume-hack within 20 s (see $LOG)"
read -r hack_pid hack_window < <(sed -E 's/.* in pid ([0-9]+) on window (0x[0-9a-f]+)/\1 \2/' <<<"$launch")
check "xscreensaver blanked after its timeout ($(command_locker -time))" bash -c 'grep -q "screen blanked" <<<"$1"' _ "$(command_locker -time)"
pass "xscreensaver runs the module as its program: $launch"

wait_lit blanked root
check "the blanked screen shows fireworks ($LIT pixels lit)" test "$LIT" -gt 0
problem=$(display_colours_problem "$DIR/blanked.png") || true
check "the blanked screen holds only the display's colours${problem:+ ($problem)}" test -z "$problem"
check "the module draws in the locker's window $hack_window" \
  bash -c 'tr "\0" "\n" </proc/$1/environ | grep -qx "XSCREENSAVER_WINDOW=$2"' _ "$hack_pid" "$hack_window"

# xscreensaver-gfx signals the module and exits at once, so the module ends an orphan: until
# whoever adopts it reaps it, an ended module is a zombie, which counts as ended.
hack_state() { sed 's/.*) //' "/proc/$hack_pid/stat" 2>/dev/null | cut -d' ' -f1 || true; }
hack_ended() { [[ $(hack_state) =~ ^[ZX]?$ ]]; }
command_locker -deactivate >/dev/null
for ((i = 0; i < 50; i++)); do
  hack_ended && break
  sleep 0.1
done
hack_ended || still=" (still running, state $(hack_state), waiting in $(cat "/proc/$hack_pid/wchan" 2>/dev/null))"
check "xscreensaver-command -deactivate ends the module within 5 s${still:-}" hack_ended
check "and unblanks the screen ($(command_locker -time))" bash -c 'grep -q "non-blanked" <<<"$1"' _ "$(command_locker -time)"
check "the module ended quietly: no X error, no complaint of the locker" \
  bash -c '! grep -Eiq "X Error|starlume-hack.*(exited|crashed)|starlume-hack:" "$1"' _ "$LOG"
finish
