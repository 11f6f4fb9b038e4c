#!/usr/bin/env bash
# starlume-render as a person uses it: outputs, repeatability, and one clear message per error.
set -euo pipefail
BUILD_DIR=$(cd "$1" && pwd)
render="$BUILD_DIR/starlume-render"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0
check() {  # check NAME CONDITION...
    local name=$1
    shift
    if "$@"; then echo "PASS $name"; passes=$((passes + 1)); else echo "FAIL $name"; failures=$((failures + 1)); fi
}

printf '[Screen saver.Fireworks]\nNumRockets=3\nSmokeGrey=1\n' > "$work/settings.ini"
args=(--width 320 --height 240 --frames 300 --seed 99 --settings "$work/settings.ini")
"$render" "${args[@]}" --png "$work/a.png" --gif "$work/a.gif" --trace "$work/a.trace"
"$render" "${args[@]}" --png "$work/b.png" --trace "$work/b.trace"
check "writes a PNG" test "$(head -c 8 "$work/a.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a
check "writes a GIF" test "$(head -c 6 "$work/a.gif")" = GIF89a
check "same arguments give the same trace" cmp -s "$work/a.trace" "$work/b.trace"
check "same arguments give the same pixels" cmp -s "$work/a.png" "$work/b.png"
check "the trace starts with the creation" test "$(head -n 1 "$work/a.trace")" = create
check "the trace has every frame" grep -qx "frame 300" "$work/a.trace"

# A settings file of junk still renders, with the defaults for what it does not say.
head -c 2000 /dev/urandom > "$work/junk.ini"
check "junk settings still render" "$render" --width 64 --height 64 --frames 20 --settings "$work/junk.ini"

expect_error() {  # expect_error NAME EXPECTED-TEXT ARGS...
    local name=$1 text=$2
    shift 2
    local out status=0
    out=$("$render" "$@" 2>&1 >/dev/null) || status=$?
    if [ "$status" -ne 0 ] && [ "$(printf '%s\n' "$out" | wc -l)" -le 12 ] && grep -q -- "$text" <<<"$out"; then
        echo "PASS $name"
        passes=$((passes + 1))
    else
        echo "FAIL $name (exit $status: $out)"
        failures=$((failures + 1))
    fi
}
expect_error "bad size" "--width takes a whole number" --width 0
expect_error "size not a number" "--height takes a whole number" --height 12x
expect_error "unknown option" "unknown option --colour" --colour red
expect_error "unreadable settings" "cannot read settings file" --settings "$work/missing.ini"
expect_error "unwritable PNG" "$work/none/x.png" --frames 2 --png "$work/none/x.png"
expect_error "unwritable trace" "cannot write trace file" --frames 2 --trace "$work/none/x.trace"
expect_error "unwritable GIF" "$work/none/x.gif" --frames 2 --gif "$work/none/x.gif"
check "failed renders leave no files" test ! -e "$work/none"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
