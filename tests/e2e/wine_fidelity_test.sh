#!/usr/bin/env bash
# Our runtime's drawing against Windows' GDI: display traces of several sizes, seeds and smoke
# settings, and a trace made here that draws every short direction, lines clipped at every edge
# and rectangles round the screen's edges, are each replayed by trace-replay on our runtime
# (Linux) and on GDI under Wine, and the two BMPs must be the same byte for byte.
#   tests/e2e/wine_fidelity_test.sh LINUX_BUILD WIN_BUILD
# LINUX_BUILD holds starlume-render and tools/trace_replay/trace-replay, WIN_BUILD trace-replay.exe.
# Then the program's dialogs and message boxes are made by our runtime and by Windows' dialog
# manager under Wine (dialog-geometry-probe on each) on a screen of the same size: each dialog's
# client area must be where Windows puts it, and each message box's text must wrap into as many
# lines. Traces and images stay in WIN_BUILD/wine-fidelity-test.
set -euo pipefail

[[ $# -eq 2 ]] || { echo "usage: $0 LINUX_BUILD WIN_BUILD" >&2; exit 2; }
LINUX=$(cd "$1" && pwd)
WIN=$(cd "$2" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/wine_env.sh"

RENDER=$LINUX/starlume-render
LINUX_REPLAY=$LINUX/tools/trace_replay/trace-replay
WIN_REPLAY=$WIN/trace-replay.exe
DIR=$WIN/wine-fidelity-test
LINUX_PROBE=$LINUX/tests/dialog-geometry-probe
WIN_PROBE=$WIN/dialog-geometry-probe.exe
for program in "$RENDER" "$LINUX_REPLAY" "$WIN_REPLAY" "$LINUX_PROBE" "$WIN_PROBE"; do
  [[ -x $program ]] || fatal "$program is missing: build it first"
done

SECONDS=0
wine_env_start "$DIR" 640 480
pass "a fresh Wine prefix is ready after ${SECONDS} s"
printf '[Screen saver.Fireworks]\nSmokeGrey=1\nSmokeNone=0\n' >"$DIR/grey-smoke.ini"

# The display's traces: name, width, height, seed, frames, settings ("" for the defaults). Grey
# smoke keeps every trail on the screen, so its last frame holds all that was drawn.
DISPLAY_CASES=(
  "small 320 240 1 400 "
  "small-grey 320 240 2 400 grey-smoke.ini"
  "preview 152 112 7 400 "
  "hd 1280 720 4242 300 "
  "hd-grey 1280 720 65535 300 grey-smoke.ini"
  "svga-grey 800 600 31337 300 grey-smoke.ini"
)

# differences A B WIDTH: how many pixels of two 24-bit BMPs of that width differ, and the first
# ten from the top left as "x,y: our runtime #RRGGBB, GDI #RRGGBB" (BMP rows are stored bottom first).
differences() {
  local a=$1 b=$2 width=$3 height list=$DIR/differences.txt
  height=$(od -An -t d4 -j 22 -N 4 "$a" | tr -d ' ')
  { cmp -l "$a" "$b" 2>/dev/null || true; } | awk -v row_bytes=$(((width * 3 + 3) / 4 * 4)) -v height="$height" '
    $1 > 54 {
      offset = $1 - 55; pixel = offset - (offset % row_bytes) % 3
      if (pixel != last) print height - 1 - int(pixel / row_bytes), int(pixel % row_bytes / 3), pixel + 54
      last = pixel
    }' | sort -n -k1,1 -k2,2 >"$list"
  echo "  $(wc -l <"$list") pixel(s) differ; the first:"
  head -n 10 "$list" | while read -r y x at; do
    echo "  $x,$y: our runtime #$(od -An -tx1 -j "$at" -N 3 "$a" | awk '{print toupper($3 $2 $1)}')," \
      "GDI #$(od -An -tx1 -j "$at" -N 3 "$b" | awk '{print toupper($3 $2 $1)}')"
  done
}

# replay SIDE ARGS...: trace-replay on our runtime (SIDE "runtime") or on GDI under Wine ("gdi").
replay() {
  local side=$1
  shift
  if [[ $side == runtime ]]; then "$LINUX_REPLAY" "$@"; else timeout 300 wine "$WIN_REPLAY" "$@"; fi
}

# replay_on_runtime NAME WIDTH HEIGHT: $DIR/NAME.txt drawn by our runtime into $DIR/NAME-runtime.bmp;
# a failure is reported, and the case has nothing further to compare.
replay_on_runtime() {
  replay runtime --width "$2" --height "$3" "$DIR/$1.txt" "$DIR/$1-runtime.bmp" && return
  fail "trace-replay on our runtime draws $1.txt"
  return 1
}

# same_on_gdi NAME WIDTH HEIGHT: $DIR/NAME.txt drawn by GDI must give NAME-runtime.bmp's bytes.
same_on_gdi() {
  local name=$1 width=$2 height=$3 started elapsed_ms
  started=$(date +%s%N)
  if ! replay gdi --width "$width" --height "$height" "$DIR/$name.txt" "$DIR/$name-gdi.bmp"; then
    fail "trace-replay.exe under Wine draws $name.txt"
    return
  fi
  elapsed_ms=$((($(date +%s%N) - started) / 1000000))
  if cmp -s "$DIR/$name-runtime.bmp" "$DIR/$name-gdi.bmp"; then
    pass "$name (${width}x${height}, $(wc -l <"$DIR/$name.txt") trace lines): the same bytes on our runtime and on GDI (GDI replay $elapsed_ms ms)"
  else
    fail "$name (${width}x${height}): our runtime and GDI draw differently (see $DIR/$name-runtime.bmp and $DIR/$name-gdi.bmp)"
    differences "$DIR/$name-runtime.bmp" "$DIR/$name-gdi.bmp" "$width"
  fi
}

for case in "${DISPLAY_CASES[@]}"; do
  read -r name width height seed frames settings <<<"$case"
  if ! "$RENDER" --width "$width" --height "$height" --seed "$seed" --frames "$frames" --trace "$DIR/$name.txt" \
    --png "$DIR/$name-render.png" ${settings:+--settings "$DIR/$settings"}; then
    fail "starlume-render makes the trace of $name"
    continue
  fi
  # The replay itself must be right: on our runtime it draws what the display drew there.
  replay_on_runtime "$name" "$width" "$height" || continue
  mismatch=$(compare -metric AE "$DIR/$name-render.png" "$DIR/$name-runtime.bmp" null: 2>&1 || true)
  lit=$(convert "$DIR/$name-runtime.bmp" -format '%[fx:mean>0]' info:)
  if [[ $mismatch != 0 ]]; then
    fail "$name: the replay on our runtime differs from starlume-render's last frame in $mismatch pixels"
  elif [[ $lit != 1 ]]; then
    fail "$name: the last frame is all black, a trace that tests nothing"
    continue
  else
    pass "$name: the replay on our runtime is starlume-render's last frame (seed $seed, $frames frames${settings:+, grey smoke})"
  fi
  same_on_gdi "$name" "$width" "$height"
done

# A trace of our own: lines from the middle to far beyond every edge, lines between points round
# and beyond the screen, lines at the ends of the 16-bit range, rectangles over the screen's edges
# (empty ones among them), then, on black, every line of up to 6 pixels each way in a cell of its
# own, so that a difference there points at one line. Rectangles keep right >= left and bottom >=
# top: the display never makes others, and for those Wine's GDI is no faithful copy of Windows'.
synthetic_trace() {
  awk -v w="$1" -v h="$2" '
    function line(x0, y0, x1, y1) { printf "SelectObject %d\nMoveTo %d %d\nLineTo %d %d\n", 1 + lines++ % pens, x0, y0, x1, y1 }
    function between(lo, hi) { return lo + int(rand() * (hi - lo + 1)) }
    function rect(l, t, r, b, brush) { printf "FillRect %d %d %d %d %s\n", l, t, r, b, brush }
    BEGIN {
      srand(1)
      pens = split("00FF0000 0000FF00 00FFFF00 00FF8080 0080FF80 00FFFF80 000000FF 00FF00FF 008080FF 00FF80FF 0000FFFF 0080FFFF 00FFFFFF 00202020", colour)
      print "create"
      for (i = 1; i <= pens; i++) print "CreatePen " colour[i]
      print "frame 1"
      far = 3 * (w > h ? w : h)
      for (a = 0; a < 720; a++) line(int(w / 2), int(h / 2), int(w / 2 + far * cos(a * 3.14159265 / 360)), int(h / 2 + far * sin(a * 3.14159265 / 360)))
      for (i = 0; i < 2000; i++) line(between(-w / 2, 3 * w / 2), between(-h / 2, 3 * h / 2), between(-w / 2, 3 * w / 2), between(-h / 2, 3 * h / 2))
      for (i = 0; i < 200; i++) line(between(-32768, 32767), between(-32768, 32767), between(-32768, 32767), between(-32768, 32767))
      print "frame 2"
      for (i = 0; i < 400; i++) {
        x = between(-20, w + 20); y = between(-20, h + 20)
        rect(x, y, x + between(0, 30), y + between(0, 30), i % 2 ? "white" : "black")
      }
      print "frame 3"
      rect(0, 0, 320, 120, "black")
      for (dx = -6; dx <= 6; dx++) for (dy = -6; dy <= 6; dy++) {
        cell = (dx + 6) * 13 + dy + 6
        x = 7 + (cell % 24) * 13; y = 7 + int(cell / 24) * 13
        line(x, y, x + dx, y + dy)
      }
      print "SelectObject dc"
      print "MoveTo 0 " h - 1
      print "LineTo " w " " h - 1
    }'
}

for size in "320 240" "1280 720"; do
  read -r width height <<<"$size"
  name=synthetic-${width}x${height}
  synthetic_trace "$width" "$height" >"$DIR/$name.txt"
  replay_on_runtime "$name" "$width" "$height" && same_on_gdi "$name" "$width" "$height"
done

# Bad traces: both programs stop with the same message naming the line, and write no image.
BAD_TRACES=(
  "create|frame 1|Ellipse 1 2 3 4|unknown call 'Ellipse'"
  "CreatePen 00FF0000|SelectObject 2|pen 2 was never made"
  "CreatePen FF|bad colour 'FF'"
  "frame 1|MoveTo 5|MoveTo takes 2 value(s), not 1"
  "FillRect 0 0 10 10 grey|FillRect brush must be black or white"
  "LineTo 1 4294967296|bad number '4294967296'"
)
for case in "${BAD_TRACES[@]}"; do
  IFS='|' read -r -a parts <<<"$case"
  expected=${parts[-1]}
  unset 'parts[-1]'
  printf '%s\n' "${parts[@]}" >"$DIR/bad.txt"
  where="bad.txt:${#parts[@]}: $expected"
  wrong=
  for side in runtime gdi; do
    rm -f "$DIR/bad.bmp"
    rc=0
    message=$(cd "$DIR" && replay "$side" --width 8 --height 8 bad.txt bad.bmp 2>&1 | tr -d '\r') || rc=$?
    image=no
    [[ -e $DIR/bad.bmp ]] && image=yes
    [[ $rc == 1 && $message == "trace-replay: $where" && $image == no ]] ||
      wrong+="; the $side replay: exit $rc, \"$message\", image: $image"
  done
  if [[ -z $wrong ]]; then
    pass "a bad trace stops both replays at its line: $where"
  else
    fail "a bad trace stops both replays at its line with exit 1 and no image: $where$wrong"
  fi
done
wrong=
for side in runtime gdi; do
  rc=0
  message=$(replay "$side" --width 0 --height 8 "$DIR/bad.txt" "$DIR/bad.bmp" 2>&1 | tr -d '\r') || rc=$?
  [[ $rc == 1 && $message == "trace-replay: --width takes a whole number from 1 to 32767" ]] ||
    wrong+="; the $side replay: exit $rc, \"$message\""
done
if [[ -z $wrong ]]; then
  pass "a screen of width 0 stops both replays with the reason"
else
  fail "a screen of width 0 stops both replays with exit 1 and the reason$wrong"
fi

# Dialog geometry. A dialog's client area is compared in the dialog units of each side's font (its
# offset in pixels from the owner's client area, or the screen's, over its size in pixels, times the
# template's size, rounded), so that the placement rule is what is compared even where Wine's fonts
# are not ours; where the fonts agree that is the same pixels. A message box's lines are compared
# as they are.
"$LINUX_PROBE" --width 640 --height 480 >"$DIR/geometry-runtime.txt" || fail "dialog-geometry-probe runs on our runtime"
timeout 120 wine "$WIN_PROBE" | tr -d '\r' >"$DIR/geometry-windows.txt" || fail "dialog-geometry-probe.exe runs under Wine"
# geometry_of FILE: "dialog NAME OWNER X Y" (the client's offset in dialog units) or
# "msgbox NAME OWNER lines=N" for each line of a probe's output.
geometry_of() {
  awk 'BEGIN { split("configure 192 174 password-prompt 170 96 invalid-password 174 79 change-password 174 79", t)
               for (i = 1; i < 12; i += 3) { cx[t[i]] = t[i + 1]; cy[t[i]] = t[i + 2] } }
       $1 == "dialog" { split($3, o, "[=,]"); split($5, c, "[=,]"); ox = o[2] == "none" ? 0 : o[2]; oy = o[2] == "none" ? 0 : o[3]
         printf "dialog %s %s %d %d\n", $2, o[2] == "none" ? "alone" : "owned",
           int((c[2] - ox) * cx[$2] / (c[4] - c[2]) + 0.5), int((c[3] - oy) * cy[$2] / (c[5] - c[3]) + 0.5) }
       $1 == "msgbox" { print $1, $2, $3 == "owner=none" ? "alone" : "owned", $NF }' "$1"
}
if [[ -s $DIR/geometry-runtime.txt && -s $DIR/geometry-windows.txt ]]; then
  if diff <(geometry_of "$DIR/geometry-runtime.txt") <(geometry_of "$DIR/geometry-windows.txt") >"$DIR/geometry.diff"; then
    pass "the dialogs' client areas and the message boxes' lines are Windows' ($(geometry_of "$DIR/geometry-runtime.txt" | wc -l) cases)"
  else
    fail "the dialogs or message boxes differ from Windows' (our runtime <, Windows >; see $DIR/geometry-*.txt)"
    cat "$DIR/geometry.diff"
  fi
fi

echo "the Wine fidelity test took ${SECONDS} s"
finish
