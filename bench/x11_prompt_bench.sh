#!/usr/bin/env bash
# What the password prompt costs the saver: `starlume /s` with PWProtected=1 (and no password, so
# that the prompt takes an empty entry) on a fresh private 1920x1080 Xvfb screen without a window
# manager, once left alone and once with its prompt up, for SECONDS each (60 unless told), ROUNDS
# times over (1 unless told), the two runs of a round in turns (alone first in odd rounds).
#   bench/x11_prompt_bench.sh BUILD_DIR [SECONDS [ROUNDS]]
# Both runs of a round have the same timeline and the same fireworks (their clocks start at the
# same second, see PRESENT_WALL_START): START_UP_SECONDS of start-up, then SETTLE_SECONDS (in which
# the prompt run has its key and its prompt comes up), then the measured time; the alone run asks
# for the prompt after it, and Return in the prompt ends either run.
# Measured: the CPU time of the saver and of its X server, and from the present counter
# (bench/present_counter.c, LD_PRELOAD) the presents a second, the pixels they carry, and those
# inside the prompt's inner part (the prompt less 32 pixels all round: the framebuffer records
# changes by 32-pixel tiles, so what is drawn around the prompt never reaches in there; what does
# is the caret's blink and any repaint of the dialog). And for each key that asks for the prompt,
# the time from just before xdotool sends it to the return of the first SDL present whose window
# surface shows the prompt at five probe points (its centre and four points near its corners,
# with the colours the headless renderer gives the prompt at this screen size), split at the
# moment the saver took the key from SDL.
# A benchmark, not a test: it prints figures and says whether the prompt is within its bars (the
# saver's CPU, and its sum with the X server's, at most 10% above the saver alone; the prompt's
# first present within one frame, 55 ms, of the key).
set -euo pipefail

[[ $# -ge 1 && $# -le 3 ]] || { echo "usage: $0 BUILD_DIR [SECONDS [ROUNDS]]" >&2; exit 2; }
source "$(dirname "${BASH_SOURCE[0]}")/x11_bench_env.sh"
bench_arguments "$@"
RENDER=$BUILD/starlume-render
SIZE=1920x1080
START_UP_SECONDS=1
SETTLE_SECONDS=1
TILE=32
CPU_BAR=1.10
FIRST_PRESENT_BAR_MS=55
PROMPT_DIALOG=2001
ALONE="saver alone"
WITH_PROMPT="saver with the prompt"
bench_init "$STARLUME" "$RENDER" xdotool convert

# --- Where the prompt shows and how it looks there, rendered headless at the same screen size ---

"$RENDER" --dialog "$PROMPT_DIALOG" --width "${SIZE%x*}" --height "${SIZE#*x}" --png "$X11_TEMP/prompt.png" ||
  fatal "the renderer cannot draw the prompt"
read -r PROMPT_W PROMPT_H PROMPT_X PROMPT_Y < <(convert "$X11_TEMP/prompt.png" -trim -format '%w %h %X %Y\n' info:)
PROMPT_X=${PROMPT_X#+}
PROMPT_Y=${PROMPT_Y#+}
PROBES="$((PROMPT_X + PROMPT_W / 2)) $((PROMPT_Y + PROMPT_H / 2))"
for corner in "3 3" "$((PROMPT_W - 4)) 3" "3 $((PROMPT_H - 4))" "$((PROMPT_W - 4)) $((PROMPT_H - 4))"; do
  PROBES+=" $((PROMPT_X + ${corner% *})) $((PROMPT_Y + ${corner#* }))"
done
EXPECTED=$(read -ra p <<<"$PROBES"
  for ((i = 0; i < ${#p[@]}; i += 2)); do convert "$X11_TEMP/prompt.png" -format "%[hex:p{${p[i]},${p[i + 1]}}] " info:; done)
WATCH="$((PROMPT_X + TILE)) $((PROMPT_Y + TILE)) $((PROMPT_X + PROMPT_W - TILE)) $((PROMPT_Y + PROMPT_H - TILE))"
echo "the prompt: ${PROMPT_W}x${PROMPT_H} at $PROMPT_X,$PROMPT_Y; probes $PROBES with colours $EXPECTED" >&2

# --- The runs ---

# ask_for_prompt WHEN: a key for the prompt, its sending time (ns) and WHEN noted for the run.
ask_for_prompt() {
  echo "$(date +%s%N) $1" >>"$BENCH_RUN.asked"
  xdotool key space
}
bring_prompt() { ask_for_prompt "at the start"; sleep "$SETTLE_SECONDS"; }
settle() { sleep "$SETTLE_SECONDS"; }
end_alone() { ask_for_prompt "after the run"; sleep 0.5; bench_end_saver_with Return; }
end_prompt() { bench_end_saver_with Return; }

# env runs the saver in its own place (exec), so the measured process is the saver itself. The
# two runs of a round start their clocks at the same second, so that they show the same fireworks
# (the saver seeds them with the time); each round has fireworks of its own.
saver_settings PWProtected=1
for ((round = 1; round <= ROUNDS; round++)); do
  saver=(env LD_PRELOAD="$COUNTER" PRESENT_PROBES="$PROBES" PRESENT_WATCH="$WATCH" PRESENT_WALL_START="$(date +%s)"
    "$STARLUME" /s)
  if ((round % 2)); then
    bench_measure "$ALONE" settle end_alone "${saver[@]}"
    bench_measure "$WITH_PROMPT" bring_prompt end_prompt "${saver[@]}"
  else
    bench_measure "$WITH_PROMPT" bring_prompt end_prompt "${saver[@]}"
    bench_measure "$ALONE" settle end_alone "${saver[@]}"
  fi
done

# --- The figures ---

# present_figures RUN BEGAN ENDED: over the measured time, "PRESENTS_PER_S MPX_PER_S
# INSIDE_KPX_PER_S SHOWN_PERCENT", the last the share of presents after which the prompt showed.
present_figures() {
  awk -v b="$2" -v e="$3" -v want="$EXPECTED" '
    BEGIN { n = split(want, colour, " ") }
    $1 == "present" && $2 >= b && $2 <= e {
      presents++; area += $3; inside += $4
      shown = 1
      for (i = 1; i <= n; i++) if ($(5 + i) != colour[i]) shown = 0
      showing += shown
    }
    END {
      s = (e - b) / 1e9
      printf "%.2f %.3f %.2f %.0f\n", presents / s, area / s / 1e6, inside / s / 1e3, presents ? showing * 100 / presents : 0
    }' "$1.presents"
}

# prompt_times RUN: for each key that asked for the prompt, "WHEN|SENT_TO_TAKEN|SENT_TO_PRESENT|
# TAKEN_TO_PRESENT|COVERED" in ms ("?" for what never came), COVERED the probes that first present's
# rectangles held (all five when it brought the whole prompt).
prompt_times() {
  awk -v want="$EXPECTED" '
    BEGIN { n = split(want, colour, " ") }
    FILENAME ~ /asked$/ { sent[++asked] = $1; when[asked] = substr($0, index($0, " ") + 1); next }
    { line[++lines] = $0 }
    END {
      for (a = 1; a <= asked; a++) {
        taken = ""; shown = ""; covered = "?"
        for (l = 1; l <= lines; l++) {
          split(line[l], f, " ")
          if (f[2] < sent[a]) continue
          if (f[1] == "key" && taken == "") taken = f[2]
          if (f[1] != "present") continue
          ok = 1
          for (i = 1; i <= n; i++) if (f[5 + i] != colour[i]) ok = 0
          if (ok) { shown = f[2]; covered = f[5]; break }
        }
        ms = "%.1f"
        printf "%s|%s|%s|%s|%s\n", when[a], (taken == "" ? "?" : sprintf(ms, (taken - sent[a]) / 1e6)),
          (shown == "" ? "?" : sprintf(ms, (shown - sent[a]) / 1e6)),
          (shown == "" || taken == "" ? "?" : sprintf(ms, (shown - taken) / 1e6)), covered
      }
    }' "$1.asked" "$1.presents"
}

# figures_of NAME: per run, "PROGRAM|SERVER|PRESENTS_PER_S|MPX_PER_S|INSIDE_KPX_PER_S|SHOWN_PERCENT".
figures_of() {
  local program server run began ended
  while IFS='|' read -r program server _ _ run began ended; do
    [[ -s $run.presents ]] || fatal "the run $run wrote no present log (did the saver end normally? see $run.log)"
    echo "$program|$server|$(present_figures "$run" "$began" "$ended" | tr ' ' '|')"
  done < <(rows_of "$1")
}
ALONE_FIGURES=$(figures_of "$ALONE")
PROMPT_FIGURES=$(figures_of "$WITH_PROMPT")
mean() { awk -F'|' -v f="$1" '{ t += $f; n++ } END { printf "%.3f", n ? t / n : 0 }' <<<"$2"; }
sum_mean() { awk -F'|' '{ t += $1 + $2; n++ } END { printf "%.3f", n ? t / n : 0 }' <<<"$1"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else printf "-" }'; }

echo
echo "starlume /s, PWProtected=1, default settings, on a ${SIZE} Xvfb screen: $DURATION s measured each run,"
echo "the mean of $ROUNDS round(s); CPU as % of one core; presented pixels from SDL_UpdateWindowSurfaceRects"
echo "(inside: in the prompt's inner ${WATCH// /,}, left,top,right,bottom):"
printf '%-24s %8s %9s %8s %11s %10s %13s %13s\n' run saver "X server" sum presents/s "Mpx/s" "inside kpx/s" "prompt shown"
for name in "$ALONE" "$WITH_PROMPT"; do
  figures=$([[ $name == "$ALONE" ]] && echo "$ALONE_FIGURES" || echo "$PROMPT_FIGURES")
  printf '%-24s %7.3f%% %8.3f%% %7.3f%% %11.2f %10.3f %13.2f %12.0f%%\n' "$name" "$(mean 1 "$figures")" \
    "$(mean 2 "$figures")" "$(sum_mean "$figures")" "$(mean 3 "$figures")" "$(mean 4 "$figures")" \
    "$(mean 5 "$figures")" "$(mean 6 "$figures")"
done
SAVER_RATIO=$(ratio "$(mean 1 "$PROMPT_FIGURES")" "$(mean 1 "$ALONE_FIGURES")")
SUM_RATIO=$(ratio "$(sum_mean "$PROMPT_FIGURES")" "$(sum_mean "$ALONE_FIGURES")")
echo "with the prompt / alone: saver $SAVER_RATIO, sum $SUM_RATIO"
if ((ROUNDS > 1)); then
  echo -n "each round's with the prompt / alone (saver, sum):"
  paste -d'|' <(echo "$PROMPT_FIGURES") <(echo "$ALONE_FIGURES") |
    awk -F'|' '{ printf " %.3f, %.3f;", $1 / $7, ($1 + $2) / ($7 + $8) } END { print "" }'
fi

echo
echo "From the key that asks for the prompt (just before xdotool sends it) to the return of the first present"
echo "that shows the prompt, in ms, split where the saver took the key from SDL; the probes that present carried:"
printf '%-6s %-24s %-14s %10s %12s %14s %8s\n' round run key "key taken" "first present" "taken->present" probes
TIMES=()
for name in "$ALONE" "$WITH_PROMPT"; do
  round=0
  while IFS='|' read -r _ _ _ _ run _ _; do
    round=$((round + 1))
    while IFS='|' read -r when taken shown taken_to_shown covered; do
      printf '%-6s %-24s %-14s %10s %12s %14s %6s/5\n' "$round" "$name" "$when" "$taken" "$shown" "$taken_to_shown" "$covered"
      TIMES+=("$shown|$covered")
    done < <(prompt_times "$run")
  done < <(rows_of "$name")
done

echo
within() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a != "-" && a <= b) }' && echo within || echo ABOVE; }
echo "The bars: with the prompt / alone <= $CPU_BAR: saver $SAVER_RATIO ($(within "$SAVER_RATIO" "$CPU_BAR")), sum $SUM_RATIO ($(within "$SUM_RATIO" "$CPU_BAR"))"
printf '%s\n' "${TIMES[@]}" | awk -F'|' -v bar="$FIRST_PRESENT_BAR_MS" '
  $1 == "?" { missing++; next }
  { if ($1 + 0 > slowest) slowest = $1 + 0; if ($2 != 5) partial++ }
  END {
    verdict = missing ? "NOT SEEN in " missing " case(s)" : (slowest <= bar ? "within" : "ABOVE")
    printf "the prompt'"'"'s first present <= %d ms after the key: the slowest %.1f ms (%s)%s\n", bar, slowest, verdict,
      partial ? "; " partial " first present(s) without all the probes in their rectangles" : ""
  }'
