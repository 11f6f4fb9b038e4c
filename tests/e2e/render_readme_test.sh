#!/usr/bin/env bash
# The README's rendering example, copied and pasted as a person would: run as written in a fresh
# folder beside a build/ link, it writes what the README says.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BUILD_DIR=$(cd "$1" && pwd)
E2E=$(dirname "${BASH_SOURCE[0]}")
source "$E2E/checks.sh"
source "$E2E/readme_blocks.sh"
command -v identify >/dev/null || fatal "identify is missing: apt-get install imagemagick"
example=$(readme_block Rendering 1) || fatal "README.md has no sh example under \"## Rendering\""
work=$(mktemp -d)
at_exit rm -rf "$work"
ln -s "$BUILD_DIR" "$work/build"

(cd "$work" && bash -euo pipefail -c "$example") >"$work/out.txt" 2>&1 ||
  fatal "the README's example failed: $(tail -n 3 "$work/out.txt")"
check "the GIF holds the 600 frames, a picture every second frame" \
  test "$(identify "$work/fireworks.gif" | wc -l)" -eq 300
check "the last frame is a 1280x720 PNG" test "$(identify -format %wx%h "$work/last.png")" = 1280x720
check "the trace has its 100 frames" grep -qx "frame 100" "$work/calls.txt"
# The README states the sizes; they stay true within a fifth.
within() { awk -v got="$1" -v said="$2" 'BEGIN { exit !(got > said * 0.8 && got < said * 1.2) }'; }
check "the GIF is about the 1.7 MB the README says ($(stat -c %s "$work/fireworks.gif") bytes)" \
  within "$(stat -c %s "$work/fireworks.gif")" 1700000
check "the trace is about the 5 MB the README says ($(stat -c %s "$work/calls.txt") bytes)" \
  within "$(stat -c %s "$work/calls.txt")" 5000000
finish
