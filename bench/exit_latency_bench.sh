#!/usr/bin/env bash
# How soon `starlume /s` ends: on a private 1920x1080 Xvfb screen without a window manager, the
# saver is started, left running, then ended ROUNDS times over (10 unless told) in each of three
# ways: a key with sound off, a key with sound on (its device open: SDL's audio thread runs), and
# SIGTERM. Measured by bench/exit_probe.c, which watches the screen and the process: for a key,
# the time from just before xdotool sends it to the last window's unmap, and from there to the end
# of the process; for SIGTERM, from the signal to the end. And a second copy started while the
# saver runs, from its start to its end, with fontconfig's caches stale (a cache folder of its
# own, emptied before each run), which makes fontconfig scan the fonts as it starts. Medians, with
# the fastest and slowest. Given a second build folder (the same program before a change), the
# same runs of it in turns.
#   bench/exit_latency_bench.sh BUILD_DIR [ROUNDS [OTHER_BUILD_DIR]]
# A benchmark, not a test: it prints figures and whether each build's median ending by a key is
# within its bar (the process gone 100 ms after its last window at most).
set -euo pipefail

[[ $# -ge 1 && $# -le 3 ]] || { echo "usage: $0 BUILD_DIR [ROUNDS [OTHER_BUILD_DIR]]" >&2; exit 2; }
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/x11_env.sh"
BUILDS=("$(cd "$1" && pwd)")
ROUNDS=${2:-10}
if (($# == 3)); then BUILDS+=("$(cd "$3" && pwd)"); fi
GONE_TO_EXIT_BAR_MS=100
RUNNING_SECONDS=2
x11_require Xvfb xdotool cc pgrep "${BUILDS[@]/%//starlume}"
x11_init
DIR=$X11_TEMP/logs
mkdir -p "$DIR"
PROBE=$X11_TEMP/exit_probe
cc -O2 "$(dirname "${BASH_SOURCE[0]}")/exit_probe.c" -o "$PROBE" -lX11 || fatal "cannot build the exit probe"
x11_start_screen 1920x1080 "$DIR/xvfb.log"
RESULTS=$X11_TEMP/results  # "BUILD CASE FIELD MS" lines

# audio_running PID: SDL's audio thread runs in the process.
audio_running() { grep -qs '^SDLAudio' /proc/"$1"/task/*/comm; }

# A fontconfig of the system's fonts whose caches are the run's own.
STALE_FONTS_CONF=$X11_TEMP/stale-fonts.conf
cat >"$STALE_FONTS_CONF" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>/usr/share/fonts</dir><cachedir>$X11_TEMP/font-cache</cachedir></fontconfig>
EOF

# one_run BUILD CASE: the saver of BUILD started, running for RUNNING_SECONDS (and its sound
# device open, for "sound"), ended by CASE (off, sound: a key; term: SIGTERM), or a second copy
# timed beside it (second); its figures added.
one_run() {
  local build=$1 case=$2 pid probe began i gone ended
  saver_settings "Sound=$([[ $2 == sound ]] && echo 1 || echo 0)"
  STARLUME=$build/starlume start_program run /s
  wait_saver_window
  pid=$(pgrep -P "${RUN_PID[run]}")
  sleep "$RUNNING_SECONDS"
  if [[ $case == second ]]; then
    rm -rf "$X11_TEMP/font-cache"
    began=$(date +%s%N)
    FONTCONFIG_FILE=$STALE_FONTS_CONF "$build/starlume" /s || fatal "the second copy ended with $?"
    ended=$(date +%s%N)
    echo "$build $case start-to-exit $(((ended - began) / 1000))" >>"$RESULTS"
    stop_run run
    return
  fi
  if [[ $case == sound ]]; then
    for ((i = 0; i < 100; i++)); do
      audio_running "$pid" && break
      sleep 0.1
    done
    audio_running "$pid" || fatal "the saver with Sound=1 opened no sound device within 10 s"
  fi
  "$PROBE" "$pid" >"$DIR/probe.txt" &
  probe=$!
  wait_line "$DIR/probe.txt" '^ready' 1 || fatal "the exit probe was not ready within 1 s (it said: $(cat "$DIR/probe.txt"))"
  began=$(date +%s%N)
  if [[ $case == term ]]; then kill -TERM "$pid"; else xdotool key space; fi
  wait "$probe" || fatal "the exit probe failed"
  wait_exit run 5
  gone=$(awk '$1 == "gone" { print $2 }' "$DIR/probe.txt")
  ended=$(awk '$1 == "exit" { print $2 }' "$DIR/probe.txt")
  if [[ $case == term ]]; then
    echo "$build $case signal-to-exit $(((ended - began) / 1000))" >>"$RESULTS"
  else
    [[ -n $gone ]] || fatal "the saver ended with its window still mapped (case $case)"
    echo "$build $case key-to-gone $(((gone - began) / 1000))" >>"$RESULTS"
    echo "$build $case gone-to-exit $(((ended - gone) / 1000))" >>"$RESULTS"
  fi
}

for ((round = 1; round <= ROUNDS; round++)); do
  for case in off sound term second; do
    for build in "${BUILDS[@]}"; do one_run "$build" "$case"; done
  done
  echo "round $round of $ROUNDS done" >&2
done

# stats BUILD CASE FIELD: "MEDIAN (MIN-MAX)" in ms, from the microseconds noted.
stats() {
  awk -v b="$1" -v c="$2" -v f="$3" '$1 == b && $2 == c && $3 == f { print $4 }' "$RESULTS" | sort -n |
    awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "%.1f (%.1f-%.1f)", m / 1000, v[1] / 1000, v[NR] / 1000 }'
}

echo
echo "starlume /s on a 1920x1080 Xvfb, $ROUNDS runs each: median ms (fastest-slowest)"
for build in "${BUILDS[@]}"; do
  echo "$build:"
  printf '  %-30s key -> window gone %-22s window gone -> process gone %s\n' "key, sound off" \
    "$(stats "$build" off key-to-gone)" "$(stats "$build" off gone-to-exit)"
  printf '  %-30s key -> window gone %-22s window gone -> process gone %s\n' "key, sound on" \
    "$(stats "$build" sound key-to-gone)" "$(stats "$build" sound gone-to-exit)"
  printf '  %-30s SIGTERM -> process gone %s\n' "SIGTERM" "$(stats "$build" term signal-to-exit)"
  printf '  %-30s start -> process gone %s\n' "second copy, stale font caches" "$(stats "$build" second start-to-exit)"
  for case in off sound; do
    median=$(stats "$build" "$case" gone-to-exit)
    median=${median%% *}
    if awk -v m="$median" -v bar="$GONE_TO_EXIT_BAR_MS" 'BEGIN { exit !(m <= bar) }'; then verdict=within; else verdict=over; fi
    echo "  $case: the process gone $median ms after its last window: $verdict the bar of $GONE_TO_EXIT_BAR_MS ms"
  done
done
