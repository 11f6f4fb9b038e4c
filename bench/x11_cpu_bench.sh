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
source "$(dirname "${BASH_SOURCE[0]}")/x11_bench_env.sh"
bench_arguments "$@"
HACKS=/usr/libexec/xscreensaver
SIZE=1920x1080
FIRST_PRESENT_BAR_MS=100
START_UP_SECONDS=1
for hack in fireworkx pyro; do
  [[ -x $HACKS/$hack ]] || fatal "$HACKS/$hack is missing: apt-get install -y --no-install-recommends xscreensaver-data-extra"
done
bench_init "$STARLUME" xdotool

# env runs the saver in its own place (exec), so the measured process is the saver itself. The
# saver is ended with a key, so that it exits normally and the present counter reports.
for ((round = 1; round <= ROUNDS; round++)); do
  saver_settings
  bench_measure "starlume /s (defaults)" : "bench_end_saver_with space" env LD_PRELOAD="$COUNTER" "$STARLUME" /s
  saver_settings NumRockets=3 NumSparks=500
  bench_measure "starlume /s NumRockets=3 NumSparks=500" : "bench_end_saver_with space" \
    env LD_PRELOAD="$COUNTER" "$STARLUME" /s
  bench_measure "fireworkx -root" : bench_kill "$HACKS/fireworkx" -root
  bench_measure "pyro -root" : bench_kill "$HACKS/pyro" -root
  bench_measure "pyro -root -delay 55000" : bench_kill "$HACKS/pyro" -root -delay 55000
done
NAMES=("starlume /s (defaults)" "starlume /s NumRockets=3 NumSparks=500" "fireworkx -root" "pyro -root"
  "pyro -root -delay 55000")

# --- The table ---

sum_of() { awk -v a="$(mean_of "$1" 1)" -v b="$(mean_of "$1" 2)" 'BEGIN { printf "%.2f", a + b }'; }
PYRO_SUM=$(sum_of "pyro -root -delay 55000")
FIREWORKX_SUM=$(sum_of "fireworkx -root")

echo
echo "CPU on a ${SIZE} Xvfb screen over $DURATION s each, after a first second of start-up, as % of one core"
echo "(the mean of $ROUNDS round(s)); start-up: the program's CPU time in its first second (in clock ticks of $((1000 / TICKS)) ms):"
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
      awk -F'|' -v n="$name" '{ r = r sprintf(" %.3f", ($1 + $2) / ($8 + $9)) } END { printf "%-40s%s\n", n, r }'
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
