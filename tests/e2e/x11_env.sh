# Shared by the X11 end-to-end tests and the X11 CPU benchmark (sourced): private settings and
# runtime folders, a private Xvfb screen, `starlume /s` runs in the background, one PASS or FAIL
# line per check, and, when the script ends, cleanup of exactly the processes it started.

X11_PASSED=0
X11_FAILED=0
X11_PIDS=()        # every background process this script started, ended at exit if still running
X11_XVFB_PID=
X11_TEMP=
declare -A X11_SAVER_PID

pass() {
  X11_PASSED=$((X11_PASSED + 1))
  echo "PASS: $*"
}

fail() {
  X11_FAILED=$((X11_FAILED + 1))
  echo "FAIL: $*"
}

# check WHAT COMMAND...: a PASS or FAIL line for WHAT, by COMMAND's exit code.
check() {
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

finish() {
  echo "$X11_PASSED passed, $X11_FAILED failed"
  exit $((X11_FAILED > 0 ? 1 : 0))
}

# abort WHY: a failure after which nothing further can be checked.
abort() {
  fail "$*"
  finish
}

x11_require() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null ||
      abort "$tool is missing: apt-get install xvfb xdotool x11-utils imagemagick sox g++ libx11-dev libxfixes-dev"
  done
}

x11_cleanup() {
  local pid
  for pid in "${X11_PIDS[@]}"; do
    kill -0 "$pid" 2>/dev/null && kill "$pid" 2>/dev/null
  done
  for pid in "${X11_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  X11_PIDS=()
  x11_stop_screen
  if [[ -n $X11_TEMP ]]; then rm -rf "$X11_TEMP"; fi
}

# x11_init: a temporary folder that goes at exit, holding XDG_CONFIG_HOME and XDG_RUNTIME_DIR.
x11_init() {
  X11_TEMP=$(mktemp -d "${TMPDIR:-/tmp}/starlume-x11.XXXXXX")
  trap x11_cleanup EXIT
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

# x11_start_screen WIDTHxHEIGHT LOG: a fresh Xvfb on a display number it picks itself (no other
# test's screen is touched), without a window manager; DISPLAY names it.
x11_start_screen() {
  local size=$1 log=$2 number_file=$X11_TEMP/display-number
  rm -f "$number_file"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$number_file" 2>"$log" &
  X11_XVFB_PID=$!
  local i
  for ((i = 0; i < 100; i++)); do
    [[ $(wc -l <"$number_file") -ge 1 ]] && break
    sleep 0.1
  done
  [[ $(wc -l <"$number_file") -ge 1 ]] || abort "Xvfb did not start within 10 s (see $log)"
  export DISPLAY=":$(head -n1 "$number_file")"
}

x11_stop_screen() {
  [[ -n $X11_XVFB_PID ]] || return 0
  kill "$X11_XVFB_PID" 2>/dev/null || true
  wait "$X11_XVFB_PID" 2>/dev/null || true
  X11_XVFB_PID=
}

# x11_spawn COMMAND...: COMMAND in the background, ended at exit if still running; its id in $!.
x11_spawn() {
  "$@" &
  X11_PIDS+=($!)
}

# saver_start NAME LOG_DIR [VAR=VALUE...]: `$STARLUME /s` in the background for at most 60 s, its
# output in LOG_DIR/NAME.log.
saver_start() {
  local name=$1 log_dir=$2
  shift 2
  x11_spawn env "$@" timeout 60 "$STARLUME" /s >"$log_dir/$name.log" 2>&1
  X11_SAVER_PID[$name]=$!
}

# saver_exit NAME SECONDS: prints the run's exit code once it has ended, or "running" when it
# still runs after SECONDS.
saver_exit() {
  local pid=${X11_SAVER_PID[$1]} tenths=$(($2 * 10)) i rc=0
  for ((i = 0; i < tenths && $(kill -0 "$pid" 2>/dev/null && echo 1 || echo 0); i++)); do sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    echo running
    return
  fi
  wait "$pid" || rc=$?
  echo "$rc"
}

saver_windows() { xdotool search --onlyvisible --name '^Starlume: Fireworks$' 2>/dev/null || true; }

# wait_saver_window: prints the first shown saver window, waiting at most 10 s for one.
wait_saver_window() {
  local id
  id=$(timeout 10 xdotool search --sync --onlyvisible --name '^Starlume: Fireworks$' 2>/dev/null | head -n1) || true
  [[ -n $id ]] || abort "no saver window appeared within 10 s"
  echo "$id"
}

# wait_focus ID: keys go to the focused window; a new one may take a moment to get the focus.
wait_focus() {
  local i
  for ((i = 0; i < 100; i++)); do
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]] && return
    sleep 0.1
  done
  abort "the saver window $1 did not get the focus within 10 s"
}
