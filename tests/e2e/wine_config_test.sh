#!/usr/bin/env bash
# starlume.scr /c and a protected /s under Wine: Windows' own dialog manager runs the program's
# dialog procedures through the flows of config_flows.sh, with the files in %APPDATA%\Starlume.
#   tests/e2e/wine_config_test.sh BUILD_DIR     (the MinGW build)
# Screenshots and logs stay in BUILD_DIR/wine-config-test.
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BUILD=$(cd "$1" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/wine_env.sh"
SCR=$BUILD/starlume.scr
RUN_TIMEOUT=120
wine_require_built starlume.scr

wine_env_start "$BUILD/wine-config-test" 1024 768
FOLDER=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Starlume
SETTINGS=$FOLDER/STLM-SCR.INI
CONTROL=$FOLDER/control.ini
source "$E2E/config_flows.sh"
finish
