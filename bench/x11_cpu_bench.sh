#!/usr/bin/env bash
# What the saver costs on a 1920x1080 screen: the CPU time of `starlume /s` and of its X server,
# next to two fireworks hacks of XScreenSaver (Debian package xscreensaver-data-extra), each on a
# fresh private Xvfb without a window manager, for SECONDS each (60 unless told). For the saver
# also its frame clock (presents a second) and the time from its start to its first present,
# counted by bench/present_counter.c loaded with LD_PRELOAD. With ROUNDS (1 unless told) the five
# runs are made ROUNDS times over, one after another, and the table gives their means: a program's
# cost moves by 10-20% from one minute to the next on a shared machine.
#   bench/x11_cpu_bench.sh BUILD_DIR [SECONDS [ROUNDS]]
# A benchmark, not a test: it prints figures and says whether the saver is within its bars (its
# sum at most pyro -delay 55000's, and at most 1/20 of fireworkx's; a first present within 100 ms).
set -euo pipefail

[[ $# -ge 1 && $# -le 3 ]] || { echo "usage: $0 BUILD_DIR [SECONDS [ROUNDS]]" >&2; exit 2; }
BUILD=$(cd "$1" && pwd)
DURATION=${2:-60}
ROUNDS=${3:-1}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$HERE/../tests/e2e/x11_env.sh"

STARLUME=$BUILD/starlume
HACKS=/usr/libexec/xscreensaver
SIZE=1920x1080
FIRST_PRESENT_BAR_MS=100
START_UP_SECONDS=1
[[ -x $STARLUME ]] || fatal "$STARLUME is missing: build the starlume target first"
for hack in fireworkx pyro; do
  [[ -x $HACKS/$hack ]] || fatal "$HACKS/$hack is missing: apt-get install -y --no-install-recommends xscreensaver-data-extra"
done
x11_require Xvfb xdotool cc timeout
x11_init
LOGS=$X11_TEMP/logs
mkdir -p "$LOGS"
COUNTER=$X11_TEMP/present_counter.so
cc -O2 -shared -fPIC "$HERE/present_counter.c" -o "$COUNTER" -ldl || fatal "cannot build the present counter"
TICKS=$(getconf CLK_TCK)

# cpu_ticks PID: the process's user and system time so far, in clock ticks (after its name,
# which may hold spaces, they are the 12th and 13th fields of /proc/PID/stat).
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }

# percent_of TICKS SECONDS: the share of one core that TICKS of CPU time over SECONDS are.
percent_of() { awk -v t="$1" -v hz="$TICKS" -v s="$2" 'BEGIN { printf "%.2f", t / hz / s * 100 }'; }

ROWS=()   # "NAME|PROGRAM_PERCENT|SERVER_PERCENT|START_UP_MS|PRESENT_COUNTER_LINE", one per run

# measure NAME KIND COMMAND...: COMMAND alone on a fresh screen. Its first second, the start-up,
# is counted apart; then DURATION seconds are measured. KIND saver ends it with a key (so that it
# exits normally and the present counter reports), KIND hack with a signal.
measure() {
  local name=$1 kind=$2 log=$LOGS/${1//[^A-Za-z0-9]/_}.log
  shift 2
  x11_start_screen "$SIZE" "$LOGS/xvfb.log"
  "$@" >"$log" 2>&1 &
  local pid=$! began_ns ended_ns program_start server_start program_end server_end
  sleep "$START_UP_SECONDS"
  began_ns=$(date +%s%N)
  program_start=$(cpu_ticks "$pid")
  server_start=$(cpu_ticks "$X11_XVFB_PID")
  sleep "$DURATION"
  x11_running "$pid" || fatal "$name ended before its time was up (see $log)"
  program_end=$(cpu_ticks "$pid")
  server_end=$(cpu_ticks "$X11_XVFB_PID")
  ended_ns=$(date +%s%N)
  if [[ $kind == saver ]]; then
    xdotool key space
    timeout 5 tail --pid="$pid" -f /dev/null || kill "$pid"
  else
    kill "$pid"
  fi
  wait "$pid" 2>/dev/null || true
  x11_stop_screen
  local seconds
  seconds=$(awk -v a="$began_ns" -v b="$ended_ns" 'BEGIN { print (b - a) / 1e9 }')
  ROWS+=("$name|$(percent_of $((program_end - program_start)) "$seconds")|$(percent_of $((server_end - server_start)) "$seconds")|$((program_start * 1000 / TICKS))|$(grep -m1 '^present_counter:' "$log" || true)")
  echo "measured $name over $seconds s" >&2
}

# env runs the saver in its own place (exec), so the measured process is the saver itself.
for ((round = 1; round <= ROUNDS; round++)); do
  x11_settings
  measure "starlume /s (defaults)" saver env LD_PRELOAD="$COUNTER" "$STARLUME" /s
  x11_settings NumRockets=3 NumSparks=500
  measure "starlume /s NumRockets=3 NumSparks=500" saver env LD_PRELOAD="$COUNTER" "$STARLUME" /s
  measure "fireworkx -root" hack "$HACKS/fireworkx" -root
  measure "pyro -root" hack "$HACKS/pyro" -root
  measure "pyro -root -delay 55000" hack "$HACKS/pyro" -root -delay 55000
done
NAMES=("starlume /s (defaults)" "starlume /s NumRockets=3 NumSparks=500" "fireworkx -root" "pyro -root"
  "pyro -root -delay 55000")

# --- The table ---

# rows_of NAME: that program's runs, one "PROGRAM|SERVER|START_UP|PRESENTS" line each.
rows_of() {
  local row name rest
  for row in "${ROWS[@]}"; do
    name=${row%%|*}
    rest=${row#*|}
    if [[ $name == "$1" ]]; then echo "$rest"; fi
  done
}
# mean_of NAME FIELD: the mean of a field (1 program, 2 X server, 3 start-up) over the runs.
mean_of() { rows_of "$1" | awk -F'|' -v f="$2" '{ t += $f; n++ } END { printf "%.2f", n ? t / n : 0 }'; }
sum_of() { awk -v a="$(mean_of "$1" 1)" -v b="$(mean_of "$1" 2)" 'BEGIN { printf "%.2f", a + b }'; }
PYRO_SUM=$(sum_of "pyro -root -delay 55000")
FIREWORKX_SUM=$(sum_of "fireworkx -root")

echo
echo "CPU on a ${SIZE} Xvfb screen over $DURATION s each, after a first second of start-up, as % of one core"
echo "(the mean of $ROUNDS round(s)); start-up: the program's CPU time in its first second ($TICKS clock ticks a second):"
printf '%-40s %9s %9s %9s %14s %14s %9s\n' program program "X server" sum "sum/pyro55000" "sum/fireworkx" start-up
for name in "${NAMES[@]}"; do
  awk -v n="$name" -v a="$(mean_of "$name" 1)" -v b="$(mean_of "$name" 2)" -v p="$PYRO_SUM" -v f="$FIREWORKX_SUM" \
    -v u="$(mean_of "$name" 3)" 'BEGIN {
    s = a + b
    printf "%-40s %8.2f%% %8.2f%% %8.2f%% %14s %14s %6d ms\n", n, a, b, s, (p > 0 ? sprintf("%.3f", s / p) : "-"),
      (f > 0 ? sprintf("%.4f", s / f) : "-"), u }'
done
if ((ROUNDS > 1)); then
  echo
  echo "Each round's sum / pyro -delay 55000's sum in the same round:"
  for name in "${NAMES[@]}"; do
    [[ $name == starlume* ]] || continue
    paste -d'|' <(rows_of "$name") <(rows_of "pyro -root -delay 55000") |
      awk -F'|' -v n="$name" '{ r = r sprintf(" %.3f", ($1 + $2) / ($5 + $6)) } END { printf "%-40s%s\n", n, r }'
  done
fi

echo
echo "The saver's bars: sum <= pyro -delay 55000's sum ($PYRO_SUM%), sum <= fireworkx's sum / 20 ($(awk -v f="$FIREWORKX_SUM" 'BEGIN { printf "%.2f", f / 20 }')%), first present <= $FIRST_PRESENT_BAR_MS ms"
echo "(presents/s and the first present from each round, the slowest first present shown):"
for name in "${NAMES[@]}"; do
  [[ $name == starlume* ]] || continue
  rows_of "$name" | awk -F'|' -v n="$name" -v s="$(sum_of "$name")" -v p="$PYRO_SUM" -v f="$FIREWORKX_SUM" -v bar="$FIRST_PRESENT_BAR_MS" '
    {
      line = $4
      if (match(line, /first_present_ms=[0-9.-]+/)) { v = substr(line, RSTART + 17, RLENGTH - 17) + 0; if (first == "" || v > first) first = v }
      else missing = 1
      if (match(line, /rate=[0-9.]+/)) rates = rates " " substr(line, RSTART + 5, RLENGTH - 5)
    }
    END {
      if (missing) first = ""
      printf "%-40s sum %.2f%%: %s pyro -delay 55000, %s fireworkx / 20; presents/s:%s (a frame each 55 ms is 18.18); first present %s ms (%s)\n",
        n, s, (s <= p ? "within" : "ABOVE"), (s <= f / 20 ? "within" : "ABOVE"), rates, (first == "" ? "?" : first),
        (first == "" ? "not counted" : (first <= bar ? "within the bar" : "ABOVE the bar")) }'
done
