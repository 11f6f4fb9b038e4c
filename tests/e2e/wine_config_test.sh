#!/usr/bin/env bash
# starlume.scr /c and a protected /s under Wine: Windows' own dialog manager runs the program's
# dialog procedures through the flows of config_flows.sh, with the files in %APPDATA%\Starlume.
#   tests/e2e/wine_config_test.sh BUILD_DIR     (the MinGW build)
# Screenshots and logs stay in BUILD_DIR/wine-config-test.
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BUILD=$(cd "$1" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/wine_env.sh"
DIR=$BUILD/wine-config-test
SCR=$BUILD/starlume.scr
[[ -f $SCR ]] || fatal "$SCR is missing: build the MinGW folder first"

wine_env_start "$DIR" 1024 768
FOLDER=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Starlume
SETTINGS=$FOLDER/STLM-SCR.INI
CONTROL=$FOLDER/control.ini

# start_program NAME ARGS...: starlume.scr in the background; its exit code lands in $DIR/NAME.rc.
start_program() {
  local name=$1
  shift
  rm -f "$DIR/$name.rc"
  ( rc=0; timeout 120 wine "$SCR" "$@" >"$DIR/$name.log" 2>&1 || rc=$?; echo "$rc" >"$DIR/$name.rc" ) &
}

source "$(dirname "${BASH_SOURCE[0]}")/config_flows.sh"
finish
