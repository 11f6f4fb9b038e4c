# shellcheck shell=bash
# What the X11 benchmarks share (sourced): the X11 tests' setting
# (tests/e2e/x11_env.sh), the present counter (bench/present_counter.c) built for LD_PRELOAD,
# and runs of one program each on a fresh private display server (Xvfb unless told) whose CPU
# time, and the program's, is measured.
#   bench_arguments ARGS...     the script's arguments, BUILD_DIR [SECONDS [ROUNDS]]: BUILD,
#                               STARLUME (its starlume), DURATION (60 unless told) and ROUNDS (1
#                               unless told) are set
#   bench_init NEED...          what is needed besides Xvfb and cc (x11_require); LOGS and COUNTER
#                               are set
#   bench_measure NAME PREPARE FINISH COMMAND...
#                               one run (see below), its row added to ROWS
#   BENCH_SERVER=(START STOP KEY) the display server of the runs: START (a command) starts a fresh
#                               one and sets BENCH_SERVER_PID, STOP ends it, KEY NAME sends it a
#                               key; a private Xvfb of SIZE unless set
#   rows_of NAME, mean_of NAME FIELD
#                               the rows of a program's runs, and a field's mean over them
#   peak_mib_of NAME            the program's peak resident memory (VmHWM) at the end of its
#                               runs, in MiB, the mean over them
# DURATION (the seconds measured), SIZE (the screen, WIDTHxHEIGHT) and START_UP_SECONDS are the
# caller's.
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/x11_env.sh"

LOGS=
COUNTER=
TICKS=$(getconf CLK_TCK)
ROWS=()      # "NAME|PROGRAM_PERCENT|SERVER_PERCENT|START_UP_MS|PRESENT_COUNTER_LINE|RUN|BEGAN_NS|ENDED_NS"
BENCH_RUNS=0
BENCH_PID=   # the program of the run being measured, for PREPARE and FINISH
BENCH_RUN=   # its files' common start: RUN.log (its output), RUN.presents (PRESENT_LOG)
BENCH_SERVER_PID=

bench_xvfb_start() {
  x11_start_screen "$SIZE" "$LOGS/xvfb.log"
  BENCH_SERVER_PID=$X11_XVFB_PID
}
BENCH_SERVER=(bench_xvfb_start x11_stop_screen "xdotool key")

# shellcheck disable=SC2034  # ROUNDS is the script's
bench_arguments() {
  BUILD=$(cd "$1" && pwd)
  STARLUME=$BUILD/starlume
  DURATION=${2:-60}
  ROUNDS=${3:-1}
}

bench_init() {
  x11_require Xvfb cc timeout "$@"
  # shellcheck disable=SC2119  # the logs go with the temporary folder: no test folder
  x11_init
  LOGS=$X11_TEMP/logs
  mkdir -p "$LOGS"
  COUNTER=$X11_TEMP/present_counter.so
  cc -O2 -shared -fPIC "$(dirname "${BASH_SOURCE[0]}")/present_counter.c" -o "$COUNTER" -ldl ||
    fatal "cannot build the present counter"
}

# cpu_ticks PID: the process's user and system time so far, its ended threads' too, in clock
# ticks (after its name, which may hold spaces, they are the 12th and 13th fields of /proc/PID/stat).
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }

# cpu_ns PID: the CPU time of the process's threads so far, in ns (the first field of each
# thread's schedstat): a tick is 10 ms, a few percent of what the saver takes in a minute.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ t += $1 } END { printf "%.0f\n", t }'; }

# percent_of NS SECONDS: the share of one core that NS of CPU time over SECONDS are.
percent_of() { awk -v t="$1" -v s="$2" 'BEGIN { printf "%.3f", t / 1e9 / s * 100 }'; }

# bench_end_saver_with KEY...: the keys (with a pause between them) end the saver normally, so
# that the present counter reports; one that is still there after 5 s is killed.
bench_end_saver_with() {
  local key
  for key in "$@"; do
    ${BENCH_SERVER[2]} "$key"
    sleep 0.5
  done
  end_within "$BENCH_PID" 5
}

bench_kill() { kill "$BENCH_PID"; }

# bench_measure NAME PREPARE FINISH COMMAND...: COMMAND alone on a fresh server, with PRESENT_LOG
# naming BENCH_RUN.presents. Its first START_UP_SECONDS, the start-up, are counted apart; then
# PREPARE runs, then DURATION seconds are measured, then the program's peak resident memory is
# read into BENCH_RUN.peak (in KiB), then FINISH ends the program (PREPARE and FINISH are
# commands, BENCH_PID the program's process). The start-up counts in clock ticks, so
# that threads that ended in it count too; the measured time in ns.
bench_measure() {
  local name=$1 prepare=$2 finish=$3
  shift 3
  BENCH_RUNS=$((BENCH_RUNS + 1))
  BENCH_RUN=$LOGS/$BENCH_RUNS-${name//[^A-Za-z0-9]/_}
  ${BENCH_SERVER[0]}
  PRESENT_LOG=$BENCH_RUN.presents "$@" >"$BENCH_RUN.log" 2>&1 &
  BENCH_PID=$!
  local began_ns ended_ns program_start server_start program_end server_end start_up
  sleep "$START_UP_SECONDS"
  start_up=$(cpu_ticks "$BENCH_PID")
  $prepare
  began_ns=$(date +%s%N)
  program_start=$(cpu_ns "$BENCH_PID")
  server_start=$(cpu_ns "$BENCH_SERVER_PID")
  sleep "$DURATION"
  job_running "$BENCH_PID" || fatal "$name ended before its time was up (see $BENCH_RUN.log)"
  program_end=$(cpu_ns "$BENCH_PID")
  server_end=$(cpu_ns "$BENCH_SERVER_PID")
  ended_ns=$(date +%s%N)
  awk '/^VmHWM:/ { print $2 }' "/proc/$BENCH_PID/status" >"$BENCH_RUN.peak"
  $finish
  wait "$BENCH_PID" 2>/dev/null || true
  ${BENCH_SERVER[1]}
  local seconds
  seconds=$(awk -v a="$began_ns" -v b="$ended_ns" 'BEGIN { print (b - a) / 1e9 }')
  ROWS+=("$name|$(percent_of $((program_end - program_start)) "$seconds")|$(percent_of $((server_end - server_start)) "$seconds")|$((start_up * 1000 / TICKS))|$(grep -m1 '^present_counter:' "$BENCH_RUN.log" || true)|$BENCH_RUN|$began_ns|$ended_ns")
  echo "measured $name over $seconds s" >&2
}

# rows_of NAME: that program's runs, one "PROGRAM|SERVER|START_UP|PRESENTS|RUN|BEGAN|ENDED" line each.
rows_of() {
  local row name rest
  for row in "${ROWS[@]}"; do
    name=${row%%|*}
    rest=${row#*|}
    if [[ $name == "$1" ]]; then echo "$rest"; fi
  done
}

# mean_of NAME FIELD: the mean of a field of rows_of over the runs.
mean_of() { rows_of "$1" | awk -F'|' -v f="$2" '{ t += $f; n++ } END { printf "%.2f", n ? t / n : 0 }'; }

# peak_mib_of NAME: the mean of the program's peaks over its runs, in MiB.
peak_mib_of() {
  local run
  rows_of "$1" | while IFS='|' read -r _ _ _ _ run _; do cat "$run.peak"; done |
    awk '{ t += $1; n++ } END { printf "%.1f", n ? t / n / 1024 : 0 }'
}
