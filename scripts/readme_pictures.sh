#!/usr/bin/env bash
# Pictures the README's dialogs anew from the program's own dialogs (starlume-render --crop):
#   scripts/readme_pictures.sh [BUILD_DIR]    (default build/)
set -euo pipefail
cd "$(dirname "$0")/.."
render=${1:-build}/starlume-render
[[ -x $render ]] || { echo "$render is missing: build the starlume-render target first" >&2; exit 1; }
"$render" --dialog 2003 --crop --png docs/settings-dialog.png
"$render" --dialog 2003 --keys "Tab Tab Tab 4 9 Return" --crop --png docs/settings-error.png
"$render" --dialog 2001 --crop --png docs/password-prompt.png
