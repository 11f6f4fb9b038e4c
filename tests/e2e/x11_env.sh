# shellcheck shell=bash
# The X11 end-to-end tests' and the X11 benchmarks' setting (sourced): private settings and
# runtime folders, a private Xvfb screen (x11_screen.sh), runs of `starlume` in the background,
# and, when the script ends, cleanup of exactly the processes it started. Reports go through
# checks.sh, the desktop is driven through desktop.sh. STARLUME must name the program before
# start_program is used; E2E is this folder (tests/e2e).
E2E=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$E2E/checks.sh"
source "$E2E/desktop.sh"
source "$E2E/x11_screen.sh"

X11_TEMP=

# x11_require NEED...: each NEED is there: one with a slash is the path of a built program, any
# other a tool on PATH.
x11_require() {
  local need target
  for need in "$@"; do
    if [[ $need == */* ]]; then
      target=${need##*/}
      [[ -x $need ]] || fatal "$need is missing: build the ${target%.so} target first"
    else
      command -v "$need" >/dev/null ||
        fatal "$need is missing: apt-get install xvfb xdotool x11-utils x11-xserver-utils imagemagick sox gcc"
    fi
  done
}

# Ends this shell's own background jobs, the screen last, and removes the temporary folder.
x11_cleanup() {
  end_jobs "$X11_XVFB_PID"
  x11_stop_screen
  if [[ -n $X11_TEMP ]]; then rm -rf "$X11_TEMP"; fi
}

# x11_init [FOLDER]: a temporary folder that goes at exit, holding XDG_CONFIG_HOME and
# XDG_RUNTIME_DIR; the desktop's GDK_SCALE left out, so that the private screen's resources alone
# set the scale. DIR, the test's FOLDER, is made anew; its screenshots and logs stay there.
x11_init() {
  if (($#)); then
    DIR=$1
    rm -rf "$DIR"
    mkdir -p "$DIR"
  fi
  X11_TEMP=$(mktemp -d "${TMPDIR:-/tmp}/starlume-x11.XXXXXX")
  at_exit x11_cleanup
  unset GDK_SCALE
  export XDG_CONFIG_HOME=$X11_TEMP/config XDG_RUNTIME_DIR=$X11_TEMP/runtime
  mkdir -p "$XDG_CONFIG_HOME/starlume" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}

# x11_unused_display: UNUSED_DISPLAY names an X display that no server on this machine has taken,
# for the programs' message when the display cannot be opened.
x11_unused_display() {
  local n
  for ((n = 900; n < 1000; n++)); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || { UNUSED_DISPLAY=:$n; return; }
  done
  fatal "no display number from :900 to :999 is free"
}

# start_program NAME ARGS...: `$STARLUME ARGS` in the background (run_in_background), ended after
# RUN_TIMEOUT seconds (60 unless the script sets it) at the latest.
start_program() { run_in_background "$1" "${RUN_TIMEOUT:-60}" "$STARLUME" "${@:2}"; }

saver_windows() { xdotool search --onlyvisible --name '^Starlume: Fireworks$' 2>/dev/null || true; }

# fonts_looked_up NAME: the run's program (timeout's child) has looked its fonts up: fontconfig's
# caches are mapped into it.
fonts_looked_up() {
  local pid
  pid=$(pgrep -P "${RUN_PID[$1]}" | head -n1)
  [[ -n $pid ]] && grep -q '/fontconfig/.*\.cache-' "/proc/$pid/maps"
}

# lock_free: no process holds the saver's lock, so that an exclusive lock can be had at once.
lock_free() { flock --exclusive --nonblock "$XDG_RUNTIME_DIR/starlume.lock" true; }

# icon_sizes ID: the sizes of the window's icons (_NET_WM_ICON) in their order, as "48x48 32x32 ...".
icon_sizes() { xprop -id "$1" _NET_WM_ICON | grep -aoE 'Icon \([0-9]+ x [0-9]+\)' | tr -d 'Icon() ' | paste -sd' '; }

# check_holds_input WHAT: within 2 s another client can grab neither the keyboard nor the pointer
# (GRAB_PROBE names the x11-grab-probe program).
check_holds_input() {
  local i grabs
  for ((i = 0; i < 20; i++)); do
    grabs=$("$GRAB_PROBE")
    [[ $grabs == "keyboard held pointer held" ]] && break
    sleep 0.1
  done
  if [[ $grabs == "keyboard held pointer held" ]]; then pass "$1"; else fail "$1 (another client's grabs: $grabs)"; fi
}

# lit NAME [GEOMETRY]: how many pixels of the screenshot NAME (or of its part WxH+X+Y) are not black.
lit() {
  local crop=()
  [[ -n ${2:-} ]] && crop=(-crop "$2" +repage)
  convert "$DIR/$1.png" "${crop[@]}" -colorspace Gray -threshold 0 -format '%[fx:round(mean*w*h)]' info:
}

# wait_lit NAME WINDOW [GEOMETRY]: screenshots NAME of WINDOW (root: the screen), 0.5 s apart for
# at most 10 s, until one shows fireworks (in GEOMETRY, when given); LIT is then their pixel
# count, else 0, which the caller's check tells.
wait_lit() {
  local i
  LIT=0
  for ((i = 0; i < 20; i++)); do
    sleep 0.5
    shot "$1" "$2"
    LIT=$(lit "$1" "${3:-}")
    ((LIT > 0)) && break
  done
  return 0
}
