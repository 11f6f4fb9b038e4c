#!/usr/bin/env bash
# What the X server's share of the saver's presents is made of, on a private 1920x1080 Xvfb
# screen without a window manager, each run on a fresh server for SECONDS (30 unless told):
# - `starlume /s` (BUILD_DIR's), its fireworks fixed by the present counter's wall clock, which
#   also gives the rectangles and pixels a present sends (their means);
# - bench/present_shape_probe.c presenting every 55 ms as SDL does (XShmPutImage per rectangle,
#   then XSync) in four shapes: the saver's (its mean count of rectangles, each its mean pixels,
#   32 rows high as the framebuffer's tiles), as many rectangles of one pixel, one rectangle of
#   one pixel, and one rectangle of all the saver's pixels;
# - XScreenSaver's pyro at the saver's frame rate (-delay 55000), whose server share is the
#   frame cost benchmark's yardstick (bench/x11_frame_cost_bench.sh).
# The runs go ROUNDS (1 unless told) times over, one after another. From the probes' server
# shares it splits a frame's server time into what any present costs, what each request adds and
# what each pixel adds, and prints what those make of the saver's share.
#   bench/x11_present_shape_bench.sh BUILD_DIR [SECONDS [ROUNDS]]
# A benchmark, not a test: it prints figures.
set -euo pipefail

[[ $# -ge 1 && $# -le 3 ]] || { echo "usage: $0 BUILD_DIR [SECONDS [ROUNDS]]" >&2; exit 2; }
source "$(dirname "${BASH_SOURCE[0]}")/x11_bench_env.sh"
bench_arguments "$1" "${2:-30}" "${3:-1}"
PYRO=/usr/libexec/xscreensaver/pyro
SIZE=1920x1080
FRAME_US=55000
TILE_ROWS=32
# shellcheck disable=SC2034  # the benchmark setting's (x11_bench_env.sh)
START_UP_SECONDS=1
[[ -x $PYRO ]] || fatal "$PYRO is missing: apt-get install -y --no-install-recommends xscreensaver-data-extra"
bench_init "$STARLUME" xdotool
saver_settings
PROBE=$X11_TEMP/present_shape_probe
cc -O2 "$(dirname "${BASH_SOURCE[0]}")/present_shape_probe.c" -o "$PROBE" -lX11 -lXext ||
  fatal "cannot build the present shape probe"

SAVER="starlume /s"
run_saver() {
  bench_measure "$SAVER" : "bench_end_saver_with space" \
    env LD_PRELOAD="$COUNTER" PRESENT_WALL_START=1800000000 "$STARLUME" /s
}
# The saver's mean rectangles and pixels a present, from its first run's present counter line.
saver_shape() {
  rows_of "$SAVER" | head -n1 | awk -F'|' '{
    if (match($4, /rects=[0-9.]+/)) r = substr($4, RSTART + 6, RLENGTH - 6)
    if (match($4, /area=[0-9.]+/)) a = substr($4, RSTART + 5, RLENGTH - 5)
    print r, a }'
}

run_saver
read -r RECTS AREA < <(saver_shape)
[[ -n $RECTS && -n $AREA ]] || fatal "the saver's run gave no present counts (see $LOGS)"
REQUESTS=$(awk -v r="$RECTS" 'BEGIN { n = int(r + 0.5); print n < 2 ? 2 : n }')
RECT_WIDTH=$(awk -v a="$AREA" -v n="$REQUESTS" -v h="$TILE_ROWS" 'BEGIN { w = int(a / n / h + 0.5); print w < 1 ? 1 : (w > 1920 ? 1920 : w) }')
WHOLE_ROWS=$(awk -v a="$AREA" 'BEGIN { h = int(a / 1920 + 0.5); print h < 1 ? 1 : (h > 1080 ? 1080 : h) }')
SHAPES=("$REQUESTS $RECT_WIDTH $TILE_ROWS" "$REQUESTS 1 1" "1 1 1" "1 1920 $WHOLE_ROWS")
SHAPE_NAMES=("as the saver: $REQUESTS of ${RECT_WIDTH}x$TILE_ROWS" "$REQUESTS of 1x1" "1 of 1x1"
  "1 of 1920x$WHOLE_ROWS")

for ((round = 1; round <= ROUNDS; round++)); do
  ((round == 1)) || run_saver
  for i in "${!SHAPES[@]}"; do
    # shellcheck disable=SC2086  # the shape is three numbers
    bench_measure "${SHAPE_NAMES[$i]}" : bench_kill "$PROBE" ${SHAPES[$i]}
  done
  bench_measure "pyro -root -delay 55000" : bench_kill "$PYRO" -root -delay 55000
done

# --- The tables ---

echo
echo "The saver's presents: $RECTS rectangles and $AREA pixels a present (means)."
echo
echo "CPU on a $SIZE Xvfb screen over $DURATION s each, as % of one core, and the server's time a"
echo "55 ms frame (the mean of $ROUNDS round(s)):"
printf '%-36s %9s %9s %10s\n' program program "X server" "server/frame"
server_us() { awk -v p="$(mean_of "$1" 2)" -v f="$FRAME_US" 'BEGIN { printf "%.1f", p / 100 * f }'; }
for name in "$SAVER" "${SHAPE_NAMES[@]}" "pyro -root -delay 55000"; do
  printf '%-36s %8.2f%% %8.2f%% %8s us\n' "$name" "$(mean_of "$name" 1)" "$(mean_of "$name" 2)" "$(server_us "$name")"
done

FLOOR=$(server_us "1 of 1x1")
PER_REQUEST=$(awk -v a="$(server_us "$REQUESTS of 1x1")" -v f="$FLOOR" -v n="$REQUESTS" 'BEGIN { printf "%.3f", (a - f) / (n - 1) }')
PER_KPIXEL=$(awk -v a="$(server_us "${SHAPE_NAMES[0]}")" -v b="$(server_us "$REQUESTS of 1x1")" \
  -v p="$((REQUESTS * RECT_WIDTH * TILE_ROWS - REQUESTS))" 'BEGIN { printf "%.3f", (a - b) / p * 1000 }')
echo
echo "The server's time a frame, from the probes: $FLOOR us for any present, $PER_REQUEST us more for"
echo "each further request, $PER_KPIXEL us for each 1000 pixels. Of the saver's share these make:"
awk -v f="$FLOOR" -v q="$PER_REQUEST" -v k="$PER_KPIXEL" -v n="$RECTS" -v a="$AREA" \
  -v s="$(server_us "$SAVER")" -v pyro="$(server_us "pyro -root -delay 55000")" 'BEGIN {
  req = q * (n - 1); pix = k * a / 1000; sum = f + req + pix
  printf "  %-30s %8.1f us %6.1f%%\n", "any present", f, f / sum * 100
  printf "  %-30s %8.1f us %6.1f%%\n", "its requests", req, req / sum * 100
  printf "  %-30s %8.1f us %6.1f%%\n", "its pixels", pix, pix / sum * 100
  printf "  %-30s %8.1f us (measured: %.1f us, %.3f of it)\n", "in all", sum, s, sum / s
  printf "The saver'"'"'s measured server time / pyro'"'"'s: %.3f; any present alone / pyro'"'"'s: %.3f\n", s / pyro, f / pyro }'
