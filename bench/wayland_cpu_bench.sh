#!/usr/bin/env bash
# What the saver costs on Wayland next to X11: `starlume /s` with its default settings on its own
# Wayland backend, on a fresh private headless sway with one 1920x1080 output (tests/e2e/
# wayland_env.sh: sway as an unprivileged user, its pixman renderer), and on a fresh private
# 1920x1080 Xvfb without a window manager, for SECONDS each (60 unless told), ROUNDS times over
# (1 unless told), the two runs of a round in turns (X11 first in odd rounds). Measured: the CPU
# time of the saver and of its display server (sway, Xvfb), the saver's presents a second, and the
# time from its exec to its first present, from bench/present_counter.c loaded with LD_PRELOAD: on
# X11 the first SDL window-surface update, on Wayland the first wl_surface commit that carries a
# buffer (the saver's first frame, or the black of its cover when the compositor sized the cover
# before that frame was drawn: either way the first pixels the compositor has of the saver).
#   bench/wayland_cpu_bench.sh BUILD_DIR [SECONDS [ROUNDS [OTHER_BUILD_DIR]]]
# With OTHER_BUILD_DIR, each round also runs that build's starlume on Wayland (a build of another
# version, to compare), in the same turns.
# A benchmark, not a test: it prints the figures and the ratios Wayland / X11 (and this build /
# the other on Wayland). It runs as root (the Wayland harness makes its user).
set -euo pipefail

[[ $# -ge 1 && $# -le 4 ]] || { echo "usage: $0 BUILD_DIR [SECONDS [ROUNDS [OTHER_BUILD_DIR]]]" >&2; exit 2; }
source "$(dirname "${BASH_SOURCE[0]}")/x11_bench_env.sh"
# shellcheck source=../tests/e2e/wayland_env.sh
source "$E2E/wayland_env.sh"
bench_arguments "${@:1:3}"
OTHER_STARLUME=
if [[ $# -eq 4 ]]; then
  OTHER_STARLUME=$(cd "$4" && pwd)/starlume
  [[ -x $OTHER_STARLUME ]] || { echo "$OTHER_STARLUME is missing: build the starlume target there first" >&2; exit 2; }
fi
SIZE=1920x1080
START_UP_SECONDS=1
WAYLAND_INPUT=$BUILD/tests/wayland-input
X11="X11 (Xvfb)"
WAYLAND="Wayland (sway)"
OTHER="Wayland, other"
bench_init "$STARLUME" xdotool
wayland_require "$STARLUME" "$WAYLAND_INPUT" sway swaymsg jq setpriv
# Each run's settings and runtime folders are its own: X11's from x11_init, Wayland's the test
# user's (the saver there runs as that user, with only the session's variables).
X11_RUN=(env XDG_CONFIG_HOME="$XDG_CONFIG_HOME" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" LD_PRELOAD="$COUNTER" "$STARLUME" /s)
wayland_init "$LOGS/wayland"
install -m 755 "$COUNTER" "$WL_TEMP/present_counter.so"
# The user's clean environment leaves PRESENT_LOG out: these runs give the counter's summary only.
WAYLAND_RUN=(LD_PRELOAD="$WL_TEMP/present_counter.so" PRESENT_WAYLAND=1)

bench_sway_start() {
  wayland_start_sway "$SIZE+0+0"
  BENCH_SERVER_PID=$WL_COMPOSITOR_PID
}

measure_x11() {
  BENCH_SERVER=(bench_xvfb_start x11_stop_screen "xdotool key")
  bench_measure "$X11" : "bench_end_saver_with space" "${X11_RUN[@]}"
}

# wayland_saver STARLUME: that saver as the test user on the sway just started (whose socket
# wl_as_user names), in the background job's own place, so that the job is the saver.
wayland_saver() {
  # wl_as_user is the command line's start: its words are meant to split.
  # shellcheck disable=SC2046
  exec $(wl_as_user) "${WAYLAND_RUN[@]}" "$1" /s
}

# measure_wayland NAME STARLUME
measure_wayland() {
  BENCH_SERVER=(bench_sway_start wayland_stop_compositor wl_key)
  bench_measure "$1" : "bench_end_saver_with space" wayland_saver "$2"
}
measure_waylands() {
  measure_wayland "$WAYLAND" "$STARLUME"
  if [[ -n $OTHER_STARLUME ]]; then measure_wayland "$OTHER" "$OTHER_STARLUME"; fi
}

for ((round = 1; round <= ROUNDS; round++)); do
  if ((round % 2)); then
    measure_x11
    measure_waylands
  else
    measure_waylands
    measure_x11
  fi
done

# --- The figures ---

# counter_field NAME FIELD: one field of the present counter's line (presents, first_present_ms,
# rate) from each of that program's runs, one a line ("?" where the run gave none).
counter_field() {
  rows_of "$1" | awk -F'|' -v f="$2" '{
    if (match($4, f "=[0-9.-]+")) print substr($4, RSTART + length(f) + 1, RLENGTH - length(f) - 1); else print "?" }'
}
# figures_of NAME: per run, "PROGRAM|SERVER|SUM|PRESENTS_PER_S|FIRST_PRESENT_MS|START_UP_MS".
figures_of() {
  paste -d'|' <(rows_of "$1" | awk -F'|' '{ printf "%s|%s|%.3f\n", $1, $2, $1 + $2 }') <(counter_field "$1" rate) \
    <(counter_field "$1" first_present_ms) <(rows_of "$1" | cut -d'|' -f3)
}
X11_FIGURES=$(figures_of "$X11")
WAYLAND_FIGURES=$(figures_of "$WAYLAND")
OTHER_FIGURES=
NAMES=("$X11" "$WAYLAND")
if [[ -n $OTHER_STARLUME ]]; then
  OTHER_FIGURES=$(figures_of "$OTHER")
  NAMES+=("$OTHER")
fi
figures_named() {
  case $1 in
    "$X11") echo "$X11_FIGURES" ;;
    "$WAYLAND") echo "$WAYLAND_FIGURES" ;;
    *) echo "$OTHER_FIGURES" ;;
  esac
}
mean() { awk -F'|' -v f="$1" '$f == "?" { missing = 1 } { t += $f; n++ } END { if (missing || !n) print "?"; else printf "%.2f", t / n }' <<<"$2"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a != "?" && b != "?" && b > 0) printf "%.3f", a / b; else printf "-" }'; }

echo
echo "starlume /s, default settings, one ${SIZE} screen: $DURATION s measured each run after $START_UP_SECONDS s of start-up,"
echo "the mean of $ROUNDS round(s); CPU as % of one core; start-up: the saver's CPU time in its first second;"
echo "first present: from exec to the first SDL surface update (X11) or buffer commit (Wayland):"
[[ -z $OTHER_STARLUME ]] || echo "$OTHER: $OTHER_STARLUME"
printf '%-16s %9s %9s %9s %11s %14s %10s\n' run saver server sum presents/s "first present" start-up
for name in "${NAMES[@]}"; do
  figures=$(figures_named "$name")
  printf '%-16s %8s%% %8s%% %8s%% %11s %11s ms %7s ms\n' "$name" "$(mean 1 "$figures")" "$(mean 2 "$figures")" \
    "$(mean 3 "$figures")" "$(mean 4 "$figures")" "$(mean 5 "$figures")" "$(mean 6 "$figures")"
done
# ratios LABEL FIGURES BASE_FIGURES: the means' ratios, and each round's.
ratios() {
  local field
  printf '%-26s' "$1:"
  for field in 1 2 3 4 5 6; do
    printf ' %s' "$(ratio "$(mean "$field" "$2")" "$(mean "$field" "$3")")"
  done
  echo "   (saver, server, sum, presents/s, first present, start-up)"
  if ((ROUNDS > 1)); then
    echo "  each round's (saver, server, sum, first present):"
    paste -d'|' <(echo "$2") <(echo "$3") | awk -F'|' '
      function r(a, b) { return (a == "?" || b == "?" || b <= 0) ? "-" : sprintf("%.3f", a / b) }
      { printf "  round %d: %s %s %s %s\n", NR, r($1, $7), r($2, $8), r($3, $9), r($5, $11) }'
  fi
}
ratios "Wayland / X11" "$WAYLAND_FIGURES" "$X11_FIGURES"
if [[ -n $OTHER_STARLUME ]]; then
  ratios "Wayland, other / X11" "$OTHER_FIGURES" "$X11_FIGURES"
  ratios "Wayland / Wayland, other" "$WAYLAND_FIGURES" "$OTHER_FIGURES"
fi
