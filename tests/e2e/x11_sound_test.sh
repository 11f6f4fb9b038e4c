#!/usr/bin/env bash
# `starlume /s` with Sound=1 on a private 1280x1024 Xvfb screen, its sound written to a file by
# SDL's disk audio driver (48000 Hz, signed 16-bit stereo, in real time from the first sound
# request, which opens the device). starlume-render, given the seed the saver takes from the clock,
# says which sound each frame asks for; the audio must hold each bang where its frame says, no
# bang elsewhere, the fountain's loop where it plays, and silence where nothing plays.
#   tests/e2e/x11_sound_test.sh BUILD_DIR
# The audio, its envelope and the predicted sounds stay in BUILD_DIR/x11-sound-test.
#
# Tolerances: the frames are 55 ms apart and the audio device takes requests 1024 samples (21 ms)
# at a time, so a sound may be heard up to 100 ms from its frame's time (checked by the bangs).
# A fountain loop that a bang interrupted starts again at the first frame after the bang, which
# real-time jitter may make the frame before or after the predicted one: the loop and the silence
# are checked only from 155 ms (100 ms and a frame) after the predicted start to 155 ms before the
# predicted end.
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BUILD=$(cd "$1" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/x11_env.sh"
STARLUME=$BUILD/starlume
RENDER=$BUILD/starlume-render
SOUNDS=$E2E/../../resources/sounds
WIDTH=1280
HEIGHT=1024
RUN_SECONDS=12
FRAMES=260               # more than the run lasts
TOLERANCE_MS=100
MARGIN_MS=155            # the tolerance and one frame
# Levels, as RMS of 10 ms blocks (1.0 is full scale): the bangs open at 0.27 to 0.46 and stay
# above 0.15 for their first 20 to 150 ms; the fountain never passes 0.08, the sparkle 0.11.
LOUD=0.15
LOUD_SPAN_MS=250         # how long after its start a bang may still be loud
FOUNTAIN_RMS=0.02        # the fountain's loop, as RMS of 50 ms windows, is 0.04 to 0.07
SILENT_PEAK=0.001        # nothing plays: the device writes zeros

x11_require "$STARLUME" "$RENDER" Xvfb xdotool sox soxi timeout
x11_init "$BUILD/x11-sound-test"
SECONDS=0
saver_settings NumRockets=3 Sound=1
SETTINGS=$XDG_CONFIG_HOME/starlume/STLM-SCR.INI
x11_start_screen "${WIDTH}x${HEIGHT}" "$DIR/xvfb.log"

# Each sound's length in ms, from the sound files the program is built with.
sound_ms() { soxi -D "$SOUNDS/$1" | awk '{ printf "%d", $1 * 1000 + 0.5 }'; }
LENGTHS="ID_BANG1=$(sound_ms bang1.wav) ID_BANG2=$(sound_ms bang2.wav) ID_POP=$(sound_ms pop.wav)"
LENGTHS+=" ID_SPARKLE=$(sound_ms sparkle.wav) ID_FOUNTAIN=$(sound_ms fountain.wav)"

# The sound device as the requests of a trace drive it: "NAME FROM TO" per sound played and
# "silence FROM TO" per gap, in ms of audio (0 is the first request that plays, which opens the
# device; 1e9 is "to the end"), after a line "first_frame F" with that request's frame.
# A stop before anything played opens nothing; SND_NOSTOP (16) refuses a request while anything
# plays; SND_LOOP (8) plays until stopped or replaced; other sounds end after their length.
TIMELINE_AWK='
function emit(name, from, to) {
    if (from > last) print "silence", last, from
    if (to > from) print name, from, to
    last = to
}
BEGIN { count = split(lengths, pairs, " "); for (i = 1; i <= count; i++) { split(pairs[i], kv, "="); length_of[kv[1]] = kv[2] } }
$1 == "frame" { frame = $2; next }
$1 != "sndPlaySound" { next }
{
    name = $2; flags = $3
    if (!opened && name == "null") next
    if (!opened) { opened = 1; first = frame; print "first_frame", frame }
    t = (frame - first) * frame_ms
    if (playing != "" && !looping && t >= ends) { emit(playing, began, ends); playing = "" }
    if (name == "null") { if (playing != "") emit(playing, began, t); playing = ""; next }
    if (int(flags / 16) % 2 == 1 && playing != "") next
    if (playing != "") emit(playing, began, t)
    playing = name; began = t; looping = int(flags / 8) % 2; ends = t + length_of[name]
}
END {
    if (playing != "") emit(playing, began, looping ? 1e9 : ends)
    if (opened && (playing == "" || !looping)) print "silence", last, 1e9
}'

# predict SEED OUT: the timeline of the saver's sounds with that seed.
predict() {
  "$RENDER" --width "$WIDTH" --height "$HEIGHT" --frames "$FRAMES" --seed "$1" --settings "$SETTINGS" \
    --trace "$X11_TEMP/trace" || fatal "starlume-render failed"
  grep -E '^(frame|sndPlaySound) ' "$X11_TEMP/trace" | awk -v lengths="$LENGTHS" -v frame_ms=55 "$TIMELINE_AWK" >"$2"
}

# covers TIMELINE: in what a run will hear, a bang, 1 s of the fountain's loop and 0.5 s of
# silence can be checked, so that every kind of check has something to check.
covers() {
  awk -v run_ms=$((RUN_SECONDS * 1000)) -v margin=$MARGIN_MS '
    $1 == "first_frame" { horizon = run_ms - 1000 - ($2 - 1) * 55; next }
    { span = ($3 < horizon ? $3 : horizon) - $2 - 2 * margin }
    $1 ~ /^ID_(BANG|POP)/ && $2 >= 200 && $2 + 300 <= horizon { bangs++ }
    $1 == "ID_FOUNTAIN" && span > fountain { fountain = span }
    $1 == "silence" && span > silence { silence = span }
    END { exit !(bangs >= 1 && fountain >= 1000 && silence >= 500) }' "$1"
}

# choose_second: CHOSEN is a coming second whose seed (its low 16 bits) gives a run that covers
# every check, and $DIR/timeline.txt its prediction. The display picks fountains and rockets by chance;
# about one second in six gives all three kinds of sound.
choose_second() {
  local second=$(($(date +%s) + 2)) i
  for ((i = 0; i < 120; i++, second++)); do
    predict $((second & 65535)) "$DIR/timeline.txt"
    if covers "$DIR/timeline.txt" && ((second > $(date +%s))); then
      CHOSEN=$second
      return
    fi
  done
  fatal "none of 120 seeds gives bangs, a fountain and silence in ${RUN_SECONDS} s: the display's choices changed"
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# --- The run: started at the beginning of the chosen second, so that its seed is known ---

run_started=
for attempt in 1 2 3; do
  choose_second
  sleep "$(awk -v second="$CHOSEN" -v now="$(date +%s.%N)" 'BEGIN { wait = second + 0.02 - now; print (wait > 0 ? wait : 0) }')"
  rm -f "$DIR/out.raw"
  launched_ms=$(now_ms)
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$DIR/out.raw" start_program "run$attempt" /s
  wait_saver_window
  # The window is made before it shows: in the chosen second when the clock still reads it now.
  if (($(date +%s) == CHOSEN)); then
    run_started=run$attempt
    break
  fi
  echo "the saver's window came after the second $CHOSEN ended: its seed is not known; again"
  wait_focus "$SAVER_WINDOW"
  xdotool key space
  wait_exit "run$attempt" 5
done
[[ -n $run_started ]] || fatal "three runs in a row did not show their window within the second they started in"
echo "the saver started at $CHOSEN.02 s, so with seed $((CHOSEN & 65535)); its sounds as starlume-render predicts them:"
sed 's/^/  /' "$DIR/timeline.txt"

for ((i = 0; i < 750; i++)); do
  [[ -e $DIR/out.raw ]] && break
  sleep 0.02
done
opened_ms=$(now_ms)
[[ -e $DIR/out.raw ]] || fatal "the saver made no sound request within 15 s: no audio file"
wait_focus "$SAVER_WINDOW"
sleep "$(awk -v until_ms=$((launched_ms + RUN_SECONDS * 1000)) -v now="$(now_ms)" 'BEGIN { print (until_ms > now ? (until_ms - now) / 1000 : 0) }')"
key_ms=$(now_ms)
xdotool key space
wait_exit "$run_started" 5
check "a key ends the saver with exit code 0 (exit: $RUN_RC)" test "$RUN_RC" = 0

# --- The audio against the prediction ---

audio_ms=$(($(stat -c %s "$DIR/out.raw") / 192)) # 48000 frames of 4 bytes a second
# Blocks of 10 ms: "START_MS RMS PEAK", one channel (the two are the same).
sox -t raw -r 48000 -e signed -b 16 -c 2 "$DIR/out.raw" -c 1 -t dat - |
  awk '!/^;/ { sum += $2 * $2; if ($2 > peak) peak = $2; if (-$2 > peak) peak = -$2
        if (++n == 480) { printf "%d %.4f %.4f\n", block++ * 10, sqrt(sum / n), peak; sum = n = peak = 0 } }' \
    >"$DIR/envelope.txt"
# Checked up to the key, less the tolerance: the saver ends after it. The file starts with the
# first request.
horizon_ms=$((key_ms - opened_ms - TOLERANCE_MS))
check "the audio lasts until the key (it holds $audio_ms ms; the key came $((key_ms - opened_ms)) ms after the file appeared)" \
  test "$audio_ms" -ge "$horizon_ms"

# Prints "PASS<TAB>what" or "FAIL<TAB>what" per check, from the timeline and the envelope.
CHECKS_AWK='
function block_of(ms) { return int(ms / 10) }
function frame_at(ms) { return first + ms / 55 }
function window_rms(k,   j, sum) { for (j = 0; j < 5; j++) sum += rms[k + j] ^ 2; return sqrt(sum / 5) }
FNR == NR {
    if ($1 == "first_frame") { first = $2; next }
    count++; name[count] = $1; from[count] = $2; to[count] = ($3 < horizon ? $3 : horizon)
    next
}
{ rms[block_of($1)] = $2; peak[block_of($1)] = $3 }
END {
    for (i = 1; i <= count; i++) {
        if (name[i] !~ /^ID_(BANG|POP)/ || from[i] + 150 > horizon) continue
        heard = -1
        for (k = block_of(from[i] - tolerance); k <= block_of(from[i] + tolerance); k++)
            if (k in rms && rms[k] >= loud) { heard = k * 10; break }
        what = sprintf("%s asked for at frame %d, %d ms into the audio", name[i], frame_at(from[i]), from[i])
        if (heard < 0) printf "FAIL\t%s: nothing loud (RMS >= %s) within %d ms of it\n", what, loud, tolerance
        else printf "PASS\t%s: loud from %d ms (%+d ms)\n", what, heard, heard - from[i]
    }
    unexplained = 0
    for (k = 0; k <= block_of(horizon); k++) {
        if (!(k in rms) || rms[k] < loud) continue
        explained = 0
        for (i = 1; i <= count; i++)
            if (name[i] ~ /^ID_(BANG|POP)/ && k * 10 >= from[i] - tolerance && k * 10 <= from[i] + loud_span + tolerance) explained = 1
        if (!explained) { if (!unexplained) at = k * 10; unexplained++ }
    }
    if (unexplained) printf "FAIL\tloud audio where no bang was asked for: %d blocks of 10 ms, the first at %d ms\n", unexplained, at
    else printf "PASS\tno loud audio other than the bangs up to %d ms\n", horizon
    for (i = 1; i <= count; i++) {
        if (name[i] != "ID_FOUNTAIN" && name[i] != "silence") continue
        start = from[i] + margin; end = to[i] - margin
        if (end - start < 100) continue
        what = sprintf("%s from %d to %d ms (checked from %d to %d ms)", name[i] == "silence" ? "nothing plays" : "the fountain loop plays", from[i], to[i], start, end)
        if (name[i] == "silence") {
            loudest = 0
            for (k = block_of(start); k < block_of(end); k++) if (peak[k] > loudest) { loudest = peak[k]; at = k * 10 }
            if (loudest > silent_peak) printf "FAIL\t%s: not silent, a peak of %.4f at %d ms\n", what, loudest, at
            else printf "PASS\t%s: silent (peak %.4f)\n", what, loudest
        } else {
            quietest = 1
            for (k = block_of(start); k + 5 <= block_of(end); k += 5) if (window_rms(k) < quietest) { quietest = window_rms(k); at = k * 10 }
            if (quietest < fountain_rms) printf "FAIL\t%s: quiet (RMS %.4f) at %d ms\n", what, quietest, at
            else printf "PASS\t%s: never below RMS %.4f over 50 ms\n", what, quietest
        }
    }
}'

results=$(awk -v horizon=$horizon_ms -v tolerance=$TOLERANCE_MS -v margin=$MARGIN_MS -v loud=$LOUD \
  -v loud_span=$LOUD_SPAN_MS -v fountain_rms=$FOUNTAIN_RMS -v silent_peak=$SILENT_PEAK \
  "$CHECKS_AWK" "$DIR/timeline.txt" "$DIR/envelope.txt")
while IFS=$'\t' read -r verdict what; do
  if [[ $verdict == PASS ]]; then pass "$what"; else fail "$what"; fi
done <<<"$results"
check "the audio was checked against bangs, the fountain's loop and silence" \
  test "$(grep -c 'asked for at frame' <<<"$results")" -ge 1 -a \
  "$(grep -c 'fountain loop plays' <<<"$results")" -ge 1 -a "$(grep -c 'nothing plays' <<<"$results")" -ge 1

echo "the X11 sound test took ${SECONDS} s"
finish
