# shellcheck shell=bash
# A private Xvfb screen without a window manager, for the X11 and the Wine tests and benchmarks
# (sourced by x11_env.sh and wine_env.sh, after desktop.sh, whose job_running and end_job it uses).
# It takes a display number no other screen on the machine has, so none of those is touched.

X11_XVFB_PID=

# x11_start_screen WIDTHxHEIGHT LOG [XVFB_ARGS...]: the screen started, its output in LOG and its
# display number in display-number beside LOG; DISPLAY names it. XVFB_ARGS go to Xvfb after its
# first screen (more screens, extensions).
x11_start_screen() {
  local size=$1 log=$2 number_file i
  number_file=$(dirname "$log")/display-number
  shift 2
  # The file exists before the background job opens it, so that it can be read from the start.
  : >"$number_file"
  Xvfb -displayfd 3 -screen 0 "${size}x24" "$@" -nolisten tcp -noreset 3>"$number_file" 2>"$log" &
  X11_XVFB_PID=$!
  for ((i = 0; i < 100; i++)); do
    [[ $(wc -l <"$number_file") -ge 1 ]] && break
    job_running "$X11_XVFB_PID" || fatal "Xvfb ended before it wrote its display number (see $log)"
    sleep 0.1
  done
  [[ $(wc -l <"$number_file") -ge 1 ]] || fatal "Xvfb did not start within 10 s (see $log)"
  DISPLAY=":$(head -n1 "$number_file")"
  export DISPLAY
}

x11_stop_screen() {
  [[ -n $X11_XVFB_PID ]] || return 0
  end_job "$X11_XVFB_PID"
  X11_XVFB_PID=
}
