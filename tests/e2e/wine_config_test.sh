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

# Windows' look in Wine's own fonts, the reference the native dialogs are measured against: the
# settings dialog's 192 x 174 units in MS Sans Serif's 6 x 13 are a 288 x 283 client area, in a
# window 6 px wider and 25 px taller for its frame and caption (in the sans serif Wine falls back
# to without its fonts, 294 x 286); the close box is Marlett's cross, not the letter "r" that
# stands for it: the cross is the same mirrored left to right and top to bottom, an "r" is not.
start_program look /c
wait_window "Starlume: Fireworks"
shot look "$WINDOW"
size=$(window_size "$WINDOW")
check "the settings dialog in MS Sans Serif: a 294x308 window round a 288x283 client area (it is $size)" [ "$size" = 294x308 ]
glyph=$DIR/close-glyph.png
convert "$DIR/look.png" -gravity NorthEast -crop 24x24+0+0 +repage -colorspace gray -threshold 20% -negate -trim +repage "$glyph"
inked=$(convert "$glyph" -format '%[fx:round(mean*w*h)]' info:)
asymmetric=0
for mirror in -flop -flip; do
  asymmetric=$((asymmetric + $(convert "$glyph" $mirror png:- | compare -metric AE "$glyph" - null: 2>&1 || true)))
done
check "the caption's close box shows Marlett's cross, its ink the same mirrored either way ($inked pixels inked, $asymmetric differ mirrored)" \
  [ "$inked" -gt 4 -a "$asymmetric" = 0 ]
keys Escape
wait_exit look
[[ $RUN_RC != running ]] || fatal "Escape did not close the settings dialog"

source "$E2E/config_flows.sh"
finish
