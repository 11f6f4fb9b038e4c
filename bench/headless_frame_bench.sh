#!/usr/bin/env bash
# The frame's own cost on the headless machine: instructions a frame of starlume-render on a
# 1920x1080 screen, counted by valgrind's callgrind, for this tree's build and for a reference
# commit's (main unless told), side by side, with their ratio. A frame's count is that of a run of
# FRAMES + 1 frames less that of a run of 1 frame, over FRAMES (300 unless told): the start-up and
# the first frame's erasing of the screen cancel out. With a fixed seed a run's count is the same
# each time, so one run of each is the figure, free of the machine's load.
#
# Before counting, both builds render the same frames at several settings and seeds, and the
# fireworks' traces, last frames and animations and the dialogs' pictures are compared byte for
# byte: the ratio is of two programs that draw the same.
#   bench/headless_frame_bench.sh BUILD_DIR [REF [FRAMES]]
# The reference is built from `git archive REF` in BUILD_DIR/bench-reference/COMMIT, once.
set -euo pipefail

[[ $# -ge 1 && $# -le 3 ]] || { echo "usage: $0 BUILD_DIR [REF [FRAMES]]" >&2; exit 2; }
BUILD=$(cd "$1" && pwd)
REF=${2:-main}
FRAMES=${3:-300}
SOURCE=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
JOBS=${JOBS:-4}
fatal() { echo "$0: $*" >&2; exit 1; }
command -v valgrind >/dev/null || fatal "valgrind is missing: apt-get install -y valgrind"
[[ -x $BUILD/starlume-render ]] || fatal "$BUILD/starlume-render is missing: build the starlume-render target first"
COMMIT=$(git -C "$SOURCE" rev-parse --verify "$REF^{commit}") || fatal "no commit $REF"

REFERENCE=$BUILD/bench-reference/$COMMIT
if [[ ! -x $REFERENCE/build/starlume-render ]]; then
  echo "Building starlume-render of $REF ($COMMIT) in $REFERENCE ..."
  rm -rf "$REFERENCE"
  mkdir -p "$REFERENCE/src"
  git -C "$SOURCE" archive "$COMMIT" | tar -x -C "$REFERENCE/src"
  cmake -S "$REFERENCE/src" -B "$REFERENCE/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$REFERENCE/configure.log" 2>&1 ||
    fatal "configuring $REF failed (see $REFERENCE/configure.log)"
  cmake --build "$REFERENCE/build" --target starlume-render -j "$JOBS" >"$REFERENCE/build.log" 2>&1 ||
    fatal "building $REF failed (see $REFERENCE/build.log)"
fi
OURS=$BUILD/starlume-render
THEIRS=$REFERENCE/build/starlume-render

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
printf '[Screen saver.Fireworks]\n' >"$WORK/defaults.ini"
printf '[Screen saver.Fireworks]\nNumRockets=3\nNumSparks=500\n' >"$WORK/heavy.ini"
printf '[Screen saver.Fireworks]\nNumRockets=1\nSmokeGrey=1\nSparkles=1\n' >"$WORK/smoke.ini"
SETTINGS=(defaults heavy smoke)

# --- The same drawing ---

same=0 differ=0
# compare NAME ARGS...: both programs with ARGS, each writing its outputs where ARGS say
# @OUT@ (NAME in a folder of its own), the outputs cmp'd.
compare() {
  local name=$1 file
  shift
  mkdir -p "$WORK/ours" "$WORK/theirs"
  "$OURS" "${@//@OUT@/$WORK/ours/$name}" >/dev/null || fatal "starlume-render $* failed"
  "$THEIRS" "${@//@OUT@/$WORK/theirs/$name}" >/dev/null || fatal "the reference's starlume-render $* failed"
  for file in "$WORK/theirs/$name".*; do
    if cmp -s "$file" "$WORK/ours/${file##*/}"; then
      same=$((same + 1))
    else
      differ=$((differ + 1))
      echo "DIFFERS: ${file##*/} (starlume-render $*)"
    fi
  done
}
for settings in "${SETTINGS[@]}"; do
  for seed in 1 2 77 4242; do
    compare "$settings-$seed" --frames 300 --seed "$seed" --settings "$WORK/$settings.ini" \
      --trace @OUT@.trace --png @OUT@.png --gif @OUT@.gif --gif-every 15
  done
done
compare "small-screen" --width 320 --height 200 --frames 400 --seed 9 --trace @OUT@.trace --png @OUT@.png
for dialog in 2000 2001 2002 2003; do
  compare "dialog-$dialog" --dialog "$dialog" --png @OUT@.png
  compare "dialog-$dialog-scale-2" --dialog "$dialog" --scale 2 --png @OUT@.png
done
compare "dialog-typed" --dialog 2003 --keys "Tab Tab Tab 4 9 Return" --png @OUT@.png
echo "Outputs of this tree and of $REF: $same identical, $differ different"

# --- The count ---

# instructions PROGRAM FRAMES SETTINGS: the instructions of one run, as callgrind counts them.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" --frames "$2" --seed 1 --settings "$WORK/$3.ini" 2>&1 |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
per_frame() {
  local whole first
  whole=$(instructions "$1" $((FRAMES + 1)) "$2")
  first=$(instructions "$1" 1 "$2")
  [[ -n $whole && -n $first ]] || fatal "callgrind gave no count for $1"
  echo $(((whole - first) / FRAMES))
}
echo
echo "Instructions a frame (callgrind; $FRAMES frames at 1920x1080, seed 1; this tree / $REF):"
printf '%-36s %14s %14s %8s\n' settings "$REF" "this tree" ratio
declare -A LABEL=([defaults]="defaults" [heavy]="NumRockets=3 NumSparks=500" [smoke]="NumRockets=1 SmokeGrey=1 Sparkles=1")
for settings in "${SETTINGS[@]}"; do
  theirs=$(per_frame "$THEIRS" "$settings")
  ours=$(per_frame "$OURS" "$settings")
  awk -v n="${LABEL[$settings]}" -v t="$theirs" -v o="$ours" \
    'BEGIN { printf "%-36s %14d %14d %8.3f\n", n, t, o, o / t }'
done
((differ == 0)) || fatal "the two builds draw differently: the ratios compare different drawings"
