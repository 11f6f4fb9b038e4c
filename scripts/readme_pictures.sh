#!/usr/bin/env bash
# Pictures the README's dialogs anew from the program's own dialogs (starlume-render --crop):
#   scripts/readme_pictures.sh [BUILD_DIR [WINDOWS_BUILD_DIR]]    (default build/ and build-win/)
set -euo pipefail
cd "$(dirname "$0")/.."
render=${1:-build}/starlume-render
[[ -x $render ]] || { echo "$render is missing: build the starlume-render target first" >&2; exit 1; }
"$render" --dialog 2003 --crop --png docs/settings-dialog.png
"$render" --dialog 2003 --keys "Tab Tab Tab 4 9 Return" --crop --png docs/settings-error.png
"$render" --dialog 2001 --crop --png docs/password-prompt.png
# Ours next to Windows' own drawing of the same dialog under Wine, once the Wine tests have run.
windows=${2:-build-win}/wine-config-test/look.png
if [[ -f $windows ]]; then
  convert docs/settings-dialog.png -bordercolor white -border 6 \( "$windows" -bordercolor white -border 6 \) \
    -background white -gravity north +append docs/ours-and-windows.png
else
  echo "no $windows: run the Wine tests (ctest --test-dir build-win) for docs/ours-and-windows.png" >&2
fi
