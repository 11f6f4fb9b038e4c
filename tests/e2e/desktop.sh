# shellcheck shell=bash
# Driving the desktop as a person would, for any X client, the runs of the programs under test,
# the native saver's settings file and the ends of the script's other background jobs (sourced by
# x11_env.sh, wine_env.sh and wayland_env.sh, after checks.sh). DIR is the test's folder: a run
# NAME writes DIR/NAME.log, a screenshot NAME is DIR/NAME.png. saver_windows, the shown saver
# windows' ids, is the environment's (the native and the Win32 windows are found by different
# names).

declare -A RUN_PID    # a run's timeout process, which passes a kill on to the program
declare -A RUN_ENDED  # a run's exit code, once wait_exit has seen it end
RUN_RC=               # set by wait_exit
WINDOW=               # set by focused_window
SAVER_WINDOW=         # set by wait_saver_window

# job_running PID: PID is a background job of this shell that has not ended (so not a reused id).
job_running() { jobs -pr | grep -qx "$1"; }

# end_job PID: the background job is killed, unless it has ended (its id may be another's by now),
# and waited for.
end_job() {
  if job_running "$1"; then kill "$1" 2>/dev/null || true; fi
  wait "$1" 2>/dev/null || true
}

# end_jobs [PID...]: every background job of this shell but those PIDs is ended, all of them
# killed before any is waited for.
end_jobs() {
  local pid
  for pid in $(jobs -pr); do
    [[ " $* " == *" $pid "* ]] || kill "$pid" 2>/dev/null || true
  done
  for pid in $(jobs -pr); do
    [[ " $* " == *" $pid "* ]] || wait "$pid" 2>/dev/null || true
  done
}

# job_ends_within PID SECONDS: the job ends by itself within SECONDS (looked at every 10 ms);
# status 1 when it still runs then.
job_ends_within() {
  local hundredths=$(($2 * 100)) i
  for ((i = 0; i < hundredths; i++)); do
    job_running "$1" || return 0
    sleep 0.01
  done
  ! job_running "$1"
}

# end_within PID SECONDS: the process, a job of this shell or not, is given SECONDS to end by
# itself, then killed.
end_within() { timeout "$2" tail --pid="$1" -f /dev/null || kill "$1" 2>/dev/null || true; }

# wait_line FILE PATTERN [SECONDS]: a line of FILE matches PATTERN (grep -E) within SECONDS (10
# unless told); status 1 when none does.
wait_line() {
  local tenths=$((${3:-10} * 10)) i
  for ((i = 0; i < tenths; i++)); do
    grep -qE "$2" "$1" 2>/dev/null && return
    sleep 0.1
  done
  return 1
}

# run_in_background NAME SECONDS COMMAND...: COMMAND in the background, ended after SECONDS at the
# latest, its output in DIR/NAME.log. Variables set before the call go to its environment.
run_in_background() {
  local name=$1 seconds=$2
  shift 2
  unset "RUN_ENDED[$name]"
  timeout "$seconds" "$@" >"$DIR/$name.log" 2>&1 &
  RUN_PID[$name]=$!
}

still_running() { job_running "${RUN_PID[$1]}"; }

# stop_run NAME: the run is killed and waited for, so that it cannot stand in for a later one.
stop_run() {
  kill "${RUN_PID[$1]}" 2>/dev/null || true
  wait_exit "$1" 5
  [[ $RUN_RC != running ]] || fatal "the run $1 did not end within 5 s of its kill"
}

# wait_exit NAME [SECONDS]: RUN_RC is the run's exit code once it has ended (waited for 10 s
# unless told), "running" when it still runs after SECONDS, or "ended before (exit N)" when an
# earlier wait_exit saw it end: a run that ended too early is not taken for one that ended on what
# came after.
wait_exit() {
  local name=$1 tenths=$((${2:-10} * 10)) i
  if [[ -n ${RUN_ENDED[$name]:-} ]]; then
    RUN_RC="ended before (exit ${RUN_ENDED[$name]})"
    return
  fi
  for ((i = 0; ; i++)); do
    still_running "$name" || break
    if ((i == tenths)); then
      RUN_RC=running
      return
    fi
    sleep 0.1
  done
  RUN_RC=0
  wait "${RUN_PID[$name]}" || RUN_RC=$?
  RUN_ENDED[$name]=$RUN_RC
}

# ended_with NAME CODE: the run ends within 10 s with exit code CODE.
ended_with() {
  wait_exit "$1"
  [[ $RUN_RC == "$2" ]]
}

# focused_window TITLE: WINDOW is the shown window of that title once it has the focus (waited
# for 10 s): keys typed before that are lost. Status 1, WINDOW empty, when none has.
focused_window() {
  local i
  for ((i = 0; i < 100; i++)); do
    WINDOW=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n1 || true)
    [[ -n $WINDOW && $(xdotool getwindowfocus 2>/dev/null) == "$WINDOW" ]] && return
    sleep 0.1
  done
  WINDOW=
  return 1
}

# A failed wait leaves a picture of the screen, DIR/no-window-TITLE.png, to tell why.
# FOCUS_NUDGE set (the Wine tests): a window that shows without X's input focus is given it once,
# as unmanaged Wine windows at times show active without it; the focus rules under test there are
# Windows' own, not ours.
wait_window() {
  focused_window "$1" && return
  if [[ -n ${FOCUS_NUDGE:-} && -n ${WINDOW:=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n1)} ]]; then
    xdotool windowfocus "$WINDOW" 2>/dev/null || true
    focused_window "$1" && return
  fi
  shot "no-window-${1//[^A-Za-z0-9]/-}" 2>/dev/null || true
  fatal "no window \"$1\" with the focus within 10 s (the screen: $DIR/no-window-${1//[^A-Za-z0-9]/-}.png)"
}

# gone TITLE: no window of that title is shown (waited for 5 s).
gone() {
  local i
  for ((i = 0; i < 50; i++)); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fatal "the window \"$1\" is still shown after 5 s"
}

# wait_saver_window: SAVER_WINDOW is the first shown saver window, waited for 10 s.
wait_saver_window() {
  local i
  for ((i = 0; i < 100; i++)); do
    SAVER_WINDOW=$(saver_windows | head -n1)
    [[ -n $SAVER_WINDOW ]] && return
    sleep 0.1
  done
  fatal "no saver window appeared within 10 s (see $DIR/*.log)"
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

# check_focus_back ID WHAT: within 2 s the window ID has the focus.
check_focus_back() {
  local i focus
  for ((i = 0; i < 20; i++)); do
    focus=$(xdotool getwindowfocus 2>/dev/null)
    [[ $focus == "$1" ]] && break
    sleep 0.1
  done
  if [[ $focus == "$1" ]]; then pass "$2"; else fail "$2 (the focus is on $focus)"; fi
}

# window_geometry ID: "WIDTHxHEIGHT+X+Y MAPSTATE", as xwininfo tells it.
window_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /Width:/ {w = $NF} /Height:/ {h = $NF} /Map State/ {m = $NF} END {printf "%sx%s+%s+%s %s", w, h, x, y, m}'
}

# window_size ID: "WIDTHxHEIGHT".
window_size() {
  local geometry
  geometry=$(window_geometry "$1")
  echo "${geometry%%+*}"
}

shown() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }

# ended_after NAME WHAT: the run ends by itself within 5 s of WHAT with exit code 0; else a
# failure says so, status 1, and a run that goes on is stopped, so that it is no first copy to the
# runs after it. The ends_* checks below begin with it.
ended_after() {
  wait_exit "$1" 5
  [[ $RUN_RC == 0 ]] && return
  fail "$2 ends the saver with exit code 0 (exit: $RUN_RC)"
  if [[ $RUN_RC == running ]]; then stop_run "$1"; fi
  return 1
}

# ends_with_0 NAME WHAT: the run ends by itself within 5 s of WHAT with exit code 0 (a check).
ends_with_0() {
  if ended_after "$1" "$2"; then pass "$2 ends the saver with exit code 0"; fi
}

# ends_after NAME ID WHAT: as ends_with_0, and its window ID is gone.
ends_after() {
  ended_after "$1" "$3" || return 0
  if shown "$2"; then
    fail "$3 ends the saver and takes its window $2 away (the window is still shown)"
  else
    pass "$3 ends the saver with exit code 0, its window gone"
  fi
}

# ends_with_cover_after NAME WHAT: as ends_with_0, and neither the saver window nor its cover of
# the other monitor is left: saver_and_cover, the two-monitor test's, lists those that show.
ends_with_cover_after() {
  ended_after "$1" "$2" || return 0
  check "$2 ends the saver with exit code 0, its window and cover gone" test -z "$(saver_and_cover)"
}

# still_up NAME WHAT: the run goes on 1 s after WHAT (a check).
still_up() {
  sleep 1
  wait_exit "$1" 0
  check "$2 leaves the saver up" test "$RUN_RC" = running
}

# still_runs NAME ID: 1.5 s on, the run goes on and its window is still shown.
still_runs() {
  sleep 1.5
  wait_exit "$1" 0
  [[ $RUN_RC == running ]] && shown "$2"
}

# keys KEY...: each key pressed in turn, with a pause for the program to take it.
keys() {
  local key
  for key in "$@"; do
    xdotool key --clearmodifiers "$key"
    sleep 0.15
  done
}

type_text() { xdotool type --delay 60 "$1"; sleep 0.2; }

# saver_settings LINE...: the saver's settings file in XDG_CONFIG_HOME holds these lines of its
# section and no others, and has its folder's owner: under Wayland the test user, who runs the
# saver.
saver_settings() {
  local file=$XDG_CONFIG_HOME/starlume/STLM-SCR.INI
  {
    echo '[Screen saver.Fireworks]'
    printf '%s\n' "$@"
  } >"$file"
  chown --reference="${file%/*}" "$file"
}

# shot NAME [WINDOW]: the screen's pixels (or the window's) as DIR/NAME.png.
shot() { import -window "${2:-root}" "$DIR/$1.png"; }

# record_opener: a recording opener stands first on PATH as the desktop's xdg-open: each call's
# arguments are a line of DIR/opener-calls.txt.
record_opener() {
  mkdir -p "$DIR/opener"
  printf '#!/bin/sh\necho "$@" >> "%s"\n' "$DIR/opener-calls.txt" >"$DIR/opener/xdg-open"
  chmod +x "$DIR/opener/xdg-open"
  export PATH="$DIR/opener:$PATH"
}

opener_calls() { if [[ -f $DIR/opener-calls.txt ]]; then wc -l <"$DIR/opener-calls.txt"; else echo 0; fi; }

# opened N: the opener has been called N times in all (waited for 5 s).
opened() {
  local i
  for ((i = 0; i < 50; i++)); do (($(opener_calls) >= $1)) && return 0; sleep 0.1; done
  return 1
}
