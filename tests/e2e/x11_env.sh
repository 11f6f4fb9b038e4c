# shellcheck shell=bash
# The X11 end-to-end tests' and the X11 CPU benchmark's setting (sourced): private settings and
# runtime folders, a private Xvfb screen, `starlume /s` runs in the background, and, when the
# script ends, cleanup of exactly the processes it started. Reports go through checks.sh.
# STARLUME must name the program before saver_start is used.
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

X11_XVFB_PID=
X11_TEMP=
declare -A X11_SAVER_PID
declare -A X11_SAVER_ENDED  # a run's exit code, once saver_wait has seen it end
SAVER_RC=       # set by saver_wait
SAVER_WINDOW=   # set by wait_saver_window

x11_require() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null ||
      fatal "$tool is missing: apt-get install xvfb xdotool x11-utils x11-xserver-utils imagemagick sox gcc"
  done
}

# x11_running PID: PID is a background job of this shell that has not ended (so not a reused id).
x11_running() { jobs -pr | grep -qx "$1"; }

# Ends this shell's own background jobs, the screen last, and removes the temporary folder.
x11_cleanup() {
  local pid
  for pid in $(jobs -pr); do
    [[ $pid == "$X11_XVFB_PID" ]] || kill "$pid" 2>/dev/null || true
  done
  for pid in $(jobs -pr); do
    [[ $pid == "$X11_XVFB_PID" ]] || wait "$pid" 2>/dev/null || true
  done
  x11_stop_screen
  if [[ -n $X11_TEMP ]]; then rm -rf "$X11_TEMP"; fi
}

# x11_init: a temporary folder that goes at exit, holding XDG_CONFIG_HOME and XDG_RUNTIME_DIR;
# the desktop's GDK_SCALE left out, so that the private screen's resources alone set the scale.
x11_init() {
  X11_TEMP=$(mktemp -d "${TMPDIR:-/tmp}/starlume-x11.XXXXXX")
  at_exit x11_cleanup
  unset GDK_SCALE
  export XDG_CONFIG_HOME=$X11_TEMP/config XDG_RUNTIME_DIR=$X11_TEMP/runtime
  mkdir -p "$XDG_CONFIG_HOME/starlume" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}

# x11_settings LINE...: the saver's settings file holds these lines of its section and no others.
x11_settings() {
  {
    echo '[Screen saver.Fireworks]'
    printf '%s\n' "$@"
  } >"$XDG_CONFIG_HOME/starlume/STLM-SCR.INI"
}

# x11_start_screen WIDTHxHEIGHT LOG: a fresh Xvfb without a window manager, on a display number
# it picks itself, so that no other screen on the machine is touched; DISPLAY names it.
x11_start_screen() {
  local size=$1 log=$2 number_file=$X11_TEMP/display-number i
  # The file exists before the background job opens it, so that it can be read from the start.
  : >"$number_file"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$number_file" 2>"$log" &
  X11_XVFB_PID=$!
  for ((i = 0; i < 100; i++)); do
    [[ $(wc -l <"$number_file") -ge 1 ]] && break
    x11_running "$X11_XVFB_PID" || fatal "Xvfb ended before it wrote its display number (see $log)"
    sleep 0.1
  done
  [[ $(wc -l <"$number_file") -ge 1 ]] || fatal "Xvfb did not start within 10 s (see $log)"
  DISPLAY=":$(head -n1 "$number_file")"
  export DISPLAY
}

x11_stop_screen() {
  [[ -n $X11_XVFB_PID ]] || return 0
  if x11_running "$X11_XVFB_PID"; then kill "$X11_XVFB_PID" 2>/dev/null || true; fi
  wait "$X11_XVFB_PID" 2>/dev/null || true
  X11_XVFB_PID=
}

# saver_start NAME LOG_DIR [VAR=VALUE...]: `$STARLUME /s` in the background, ended after 60 s at
# the latest, with its output in LOG_DIR/NAME.log.
saver_start() {
  local name=$1 log_dir=$2
  shift 2
  env "$@" timeout 60 "$STARLUME" /s >"$log_dir/$name.log" 2>&1 &
  X11_SAVER_PID[$name]=$!
}

# saver_wait NAME SECONDS: SAVER_RC is the run's exit code once it has ended, "running" when it
# still runs after SECONDS, or "ended before (exit N)" when an earlier saver_wait saw it end: a
# run that ended too early is not taken for one that ended on what came after.
saver_wait() {
  local pid=${X11_SAVER_PID[$1]} i
  if [[ -n ${X11_SAVER_ENDED[$1]:-} ]]; then
    SAVER_RC="ended before (exit ${X11_SAVER_ENDED[$1]})"
    return
  fi
  for ((i = 0; i < $2 * 10; i++)); do
    x11_running "$pid" || break
    sleep 0.1
  done
  if x11_running "$pid"; then
    SAVER_RC=running
    return
  fi
  SAVER_RC=0
  wait "$pid" || SAVER_RC=$?
  X11_SAVER_ENDED[$1]=$SAVER_RC
}

saver_windows() { xdotool search --onlyvisible --name '^Starlume: Fireworks$' 2>/dev/null || true; }

# wait_saver_window: SAVER_WINDOW is the first shown saver window, waited for at most 10 s.
wait_saver_window() {
  SAVER_WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name '^Starlume: Fireworks$' 2>/dev/null |
    head -n1) || true
  [[ -n $SAVER_WINDOW ]] || fatal "no saver window appeared within 10 s"
}

# wait_focus ID: keys go to the focused window, which a new window may take a moment to become.
wait_focus() {
  local i
  for ((i = 0; i < 100; i++)); do
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]] && return
    sleep 0.1
  done
  fatal "the saver window $1 did not get the focus within 10 s"
}
