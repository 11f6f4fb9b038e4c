#!/usr/bin/env bash
# The shipped program carries no test code: no symbol of the headless machine or of its scripted
# input is linked into starlume. starlume-render, which runs on that machine, must show them, so
# that a pattern that finds nothing cannot pass for a clean program.
# Usage: shipped_program_test.sh NM STARLUME STARLUME_RENDER
set -euo pipefail
nm=$1 program=$2 render=$3
pattern='starlume::(HeadlessBackend|HeadlessSoundDevice|WaitForever|InputNeverCame|input::)\b'

render_symbols=$("$nm" -C "$render")
if ! grep -Eq "$pattern" <<<"$render_symbols"; then
    echo "FAIL: no headless symbol found even in $render: the pattern '$pattern' is out of date"
    exit 1
fi
program_symbols=$("$nm" -C "$program")
if found=$(grep -E "$pattern" <<<"$program_symbols"); then
    echo "FAIL: $program links the headless backend:"
    head -n 10 <<<"$found"
    exit 1
fi
echo "ok: $program holds no headless symbol ($(grep -Ec "$pattern" <<<"$render_symbols") in $render)"
