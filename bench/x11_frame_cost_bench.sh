#!/usr/bin/env bash
# What a frame of the saver and of the module costs, against a build of another version (BEFORE,
# such as main's, built in a folder of its own), each run on a fresh private Xvfb without a window
# manager, with the same fireworks in every run of the saver and the module:
# - the peak resident memory (VmHWM) of `starlume /s` and of `starlume-hack -root` on screens of
#   1920x1080 and of 3840x2160, each build's, after PEAK_SECONDS (5) of running;
# - the CPU time, program + X server, at 1920x1080 over SECONDS (60 unless told) each of both
#   builds' saver and module and of XScreenSaver's pyro at the saver's frame rate (-delay 55000,
#   Debian package xscreensaver-data-extra), the runs made ROUNDS (1 unless told) times over, one
#   after another, so that each ratio compares runs of the same minutes.
#   bench/x11_frame_cost_bench.sh BUILD_DIR BEFORE_BUILD_DIR [SECONDS [ROUNDS]]
# A benchmark, not a test: it prints figures, the ratios between them, and whether they are within
# the bars: peak <= 22 MiB at 1920x1080 and <= 48 MiB at 3840x2160, the module's sum within 1.05 of
# the saver's, the saver's sum <= 0.6 of pyro's.
set -euo pipefail

[[ $# -ge 2 && $# -le 4 ]] || { echo "usage: $0 BUILD_DIR BEFORE_BUILD_DIR [SECONDS [ROUNDS]]" >&2; exit 2; }
source "$(dirname "${BASH_SOURCE[0]}")/x11_bench_env.sh"
BEFORE=$(cd "$2" && pwd)
bench_arguments "$1" "${3:-60}" "${4:-1}"
PYRO=/usr/libexec/xscreensaver/pyro
PEAK_SECONDS=5
# shellcheck disable=SC2034  # the benchmark setting's (x11_bench_env.sh)
START_UP_SECONDS=1
[[ -x $PYRO ]] || fatal "$PYRO is missing: apt-get install -y --no-install-recommends xscreensaver-data-extra"
bench_init "$STARLUME" "$BUILD/starlume-hack" "$BEFORE/starlume" "$BEFORE/starlume-hack" xdotool
saver_settings

# run_saver NAME BUILD, run_module NAME BUILD: one measured run of that build's program. The
# present counter's wall clock gives every run the same fireworks, so that the runs differ only
# by their builds and the machine.
WALL_START=1800000000
run_saver() {
  bench_measure "$1" : "bench_end_saver_with space" \
    env LD_PRELOAD="$COUNTER" PRESENT_WALL_START=$WALL_START "$2/starlume" /s
}
run_module() {
  bench_measure "$1" : bench_kill env LD_PRELOAD="$COUNTER" PRESENT_WALL_START=$WALL_START "$2/starlume-hack" -root
}

CPU_SECONDS=$DURATION
DURATION=$PEAK_SECONDS
for SIZE in 1920x1080 3840x2160; do
  for build in before after; do
    dir=$BUILD
    [[ $build == before ]] && dir=$BEFORE
    run_saver "peak starlume /s $SIZE $build" "$dir"
    run_module "peak starlume-hack -root $SIZE $build" "$dir"
  done
done

DURATION=$CPU_SECONDS
SIZE=1920x1080
for ((round = 1; round <= ROUNDS; round++)); do
  run_saver "starlume /s after" "$BUILD"
  run_module "starlume-hack -root after" "$BUILD"
  bench_measure "pyro -root -delay 55000" : bench_kill "$PYRO" -root -delay 55000
  run_saver "starlume /s before" "$BEFORE"
  run_module "starlume-hack -root before" "$BEFORE"
done

# --- The tables ---

echo
echo "Peak resident memory (VmHWM) after $PEAK_SECONDS s, MiB:"
printf '%-22s %-10s %8s %8s %13s %6s\n' program screen before after after/before bar
for SIZE in 1920x1080 3840x2160; do
  bar=22
  [[ $SIZE == 3840x2160 ]] && bar=48
  for program in "starlume /s" "starlume-hack -root"; do
    awk -v p="$program" -v s="$SIZE" -v b="$(peak_mib_of "peak $program $SIZE before")" \
      -v a="$(peak_mib_of "peak $program $SIZE after")" -v bar="$bar" 'BEGIN {
      printf "%-22s %-10s %8.1f %8.1f %13.3f %6s %s\n", p, s, b, a, a / b, bar, (a <= bar ? "within" : "ABOVE") }'
  done
done

sum_of() { awk -v a="$(mean_of "$1" 1)" -v b="$(mean_of "$1" 2)" 'BEGIN { printf "%.3f", a + b }'; }
NAMES=("starlume /s after" "starlume-hack -root after" "pyro -root -delay 55000" "starlume /s before"
  "starlume-hack -root before")
echo
echo "CPU on a 1920x1080 Xvfb screen over $CPU_SECONDS s each, after a first second of start-up, as % of one core"
echo "(the mean of $ROUNDS round(s)):"
printf '%-30s %9s %9s %9s\n' program program "X server" sum
for name in "${NAMES[@]}"; do
  awk -v n="$name" -v a="$(mean_of "$name" 1)" -v b="$(mean_of "$name" 2)" 'BEGIN {
    printf "%-30s %8.2f%% %8.2f%% %8.2f%%\n", n, a, b, a + b }'
done

# ratio_line LABEL A B BAR: A's sum / B's sum over the means, then round by round; BAR the most it may be.
ratio_line() {
  local label=$1 a=$2 b=$3 bar=$4
  paste -d'|' <(rows_of "$a") <(rows_of "$b") | awk -F'|' -v l="$label" -v m="$(sum_of "$a")" -v d="$(sum_of "$b")" -v bar="$bar" '
    { r = r sprintf(" %.3f", ($1 + $2) / ($8 + $9)) }
    END { printf "%-44s %6.3f %-7s (bar %s; rounds:%s)\n", l, m / d, (m / d <= bar ? "within" : "ABOVE"), bar, r }'
}
echo
echo "Ratios of the sums (program + X server):"
ratio_line "module / saver (after)" "starlume-hack -root after" "starlume /s after" 1.05
ratio_line "module / saver (before)" "starlume-hack -root before" "starlume /s before" 1.05
ratio_line "saver / pyro -delay 55000 (after)" "starlume /s after" "pyro -root -delay 55000" 0.6
ratio_line "saver / pyro -delay 55000 (before)" "starlume /s before" "pyro -root -delay 55000" 0.6
ratio_line "saver after / before" "starlume /s after" "starlume /s before" 1
ratio_line "module after / before" "starlume-hack -root after" "starlume-hack -root before" 1
echo
echo "The saver's presents a second (a frame each 55 ms is 18.18):"
for name in "starlume /s after" "starlume /s before"; do
  rows_of "$name" | awk -F'|' -v n="$name" '
    { if (match($4, /rate=[0-9.]+/)) rates = rates " " substr($4, RSTART + 5, RLENGTH - 5) }
    END { printf "%-30s%s\n", n, rates }'
done
