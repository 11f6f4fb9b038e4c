#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz, and runs each in turn for SECONDS (60 unless told),
# from its seeds (fuzz/corpus/NAME) and what earlier runs kept (build-fuzz/corpus/NAME).
# A target stops at its first fault: the input that caused it is kept in build-fuzz/crashes/NAME,
# the report in build-fuzz/logs/NAME.log. One line per target at the end; exit code 1 when any
# found a fault.
#   scripts/fuzz.sh [SECONDS]
source "$(dirname "$0")/lib.sh"

[[ $# -le 1 && ${1:-60} =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [SECONDS]" >&2; exit 2; }
RUN_SECONDS=${1:-60}
FUZZ_BUILD_DIR=${STARLUME_FUZZ_BUILD_DIR:-$STARLUME_ROOT/build-fuzz}

install_missing "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
configure "$FUZZ_BUILD_DIR" -DCMAKE_CXX_COMPILER=clang++ -DSTARLUME_SANITIZE=address,undefined -DSTARLUME_FUZZ=ON
cmake --build "$FUZZ_BUILD_DIR" --target fuzzers

# The files the targets write go to a folder of this run's own, in memory where /dev/shm is.
scratch_parent=${TMPDIR:-/tmp}
[[ -d /dev/shm && -w /dev/shm ]] && scratch_parent=/dev/shm
SCRATCH=$(mktemp -d "$scratch_parent/starlume-fuzz.XXXXXX")
trap 'rm -rf "$SCRATCH"' EXIT

RESULTS=()
FOUND=0
for source in "$STARLUME_ROOT"/fuzz/*_fuzzer.cpp; do
  name=$(basename "$source" _fuzzer.cpp)
  corpus=$FUZZ_BUILD_DIR/corpus/$name
  crashes=$FUZZ_BUILD_DIR/crashes/$name
  log=$FUZZ_BUILD_DIR/logs/$name.log
  mkdir -p "$corpus" "$crashes" "$FUZZ_BUILD_DIR/logs"
  options=(-max_total_time="$RUN_SECONDS" -timeout=10 -artifact_prefix="$crashes/")
  if [[ -f $STARLUME_ROOT/fuzz/$name.dict ]]; then options+=(-dict="$STARLUME_ROOT/fuzz/$name.dict"); fi
  echo "fuzzing $name for $RUN_SECONDS s"
  before=$(date +%s)
  rc=0
  TMPDIR=$SCRATCH UBSAN_OPTIONS=print_stacktrace=1 "$FUZZ_BUILD_DIR/fuzz/${name}_fuzzer" "${options[@]}" \
    "$corpus" "$STARLUME_ROOT/fuzz/corpus/$name" >"$log" 2>&1 || rc=$?
  took=$(($(date +%s) - before))
  runs=$(grep -oE '^#[0-9]+' "$log" | tail -n1 | tr -d '#')
  kept=$(find "$corpus" -type f | wc -l)
  if ((rc == 0)); then
    RESULTS+=("$name: no fault in ${runs:-0} runs over $took s ($kept inputs kept)")
  else
    FOUND=1
    fault=$(grep -m1 -E 'ERROR: |runtime error: |fuzzer: |terminate called' "$log" || echo "exit code $rc")
    input=$(grep -oE "Test unit written to .*" "$log" | sed 's/Test unit written to //' || true)
    RESULTS+=("$name: FAULT after ${runs:-0} runs over $took s: $fault (input: ${input:-none}; report: $log)")
  fi
done

printf '%s\n' "${RESULTS[@]}"
exit "$FOUND"
