# shellcheck shell=bash
# The Wine tests' setting (sourced): an Xvfb screen (x11_screen.sh), a fresh Wine prefix inside
# the test's folder with quick and quiet settings, one persistent wineserver for the test, and
# cleanup when the test ends, and runs of starlume.scr in the background. Reports go through
# checks.sh, the desktop is driven through desktop.sh. SCR must name the program before
# start_program is used; E2E is this folder (tests/e2e).
E2E=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$E2E/checks.sh"
source "$E2E/desktop.sh"
source "$E2E/x11_screen.sh"

wine_env_stop() {
  # Only this test's server and screen: -k acts on $WINEPREFIX's server alone. The prefix (some
  # 700 MB) goes too; the test's images and logs stay.
  if [[ -n ${WINEPREFIX:-} && -d $WINEPREFIX ]]; then
    timeout 20 wineserver -k 2>/dev/null || true
    timeout 20 wineserver -w 2>/dev/null || true
    rm -rf "$WINEPREFIX"
  fi
  x11_stop_screen
}

# wine_require_built FILE...: each FILE of the build folder BUILD is there.
wine_require_built() {
  local file
  for file in "$@"; do
    [[ -f $BUILD/$file ]] || fatal "$BUILD/$file is missing: build the MinGW folder first"
  done
}

# wine_env_start FOLDER WIDTH HEIGHT [XVFB_ARGS...]: DIR, the test's FOLDER, is made anew and holds
# the prefix, the screen's log and the test's screenshots and logs; XVFB_ARGS go to Xvfb after its
# first screen.
wine_env_start() {
  local dir=$1 width=$2 height=$3 tool
  DIR=$dir
  shift 3
  for tool in wine wineserver wineboot Xvfb xdotool xwininfo convert compare import timeout; do
    command -v "$tool" >/dev/null || fatal "$tool is missing: apt-get install wine wine64 fonts-wine xvfb xdotool x11-utils imagemagick"
  done
  rm -rf "$dir"
  mkdir -p "$dir"
  at_exit wine_env_stop

  x11_start_screen "${width}x${height}" "$dir/xvfb.log" "$@"

  export WINEPREFIX=$dir/prefix
  export WINEDEBUG=-all
  export FOCUS_NUDGE=1  # see wait_window (desktop.sh)
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winealsa.drv,winepulse.drv=d;winedbg.exe=d"
  timeout 120 wineboot -i >"$dir/wineboot.log" 2>&1 || fatal "wineboot could not make the prefix (see $dir/wineboot.log)"
  # Wine's own fonts, which Debian's Wine does not look for where fonts-wine puts them: without them
  # its dialogs fall back to another sans serif (the settings dialog 22 px shorter) and the close
  # box shows the letter its symbol font would draw as a cross. Wine takes every font in the
  # prefix's Fonts folder; the prefix already names the bitmap ones (MS Sans Serif: sserife.fon).
  local fonts=/usr/share/wine/fonts
  [[ -f $fonts/sserife.fon && -f $fonts/marlett.ttf ]] || fatal "$fonts lacks Wine's fonts: apt-get install fonts-wine"
  cp "$fonts"/* "$WINEPREFIX/drive_c/windows/Fonts/" || fatal "cannot copy Wine's fonts into the prefix"
  # Message boxes in MS Sans Serif 8, as on Windows 95 and as ours: with Wine's fonts present its
  # default message font is another face, which wraps their text at other widths. The value is a
  # LOGFONTW: height -11, weight 400, the face's name.
  timeout 60 wine reg add 'HKCU\Control Panel\Desktop\WindowMetrics' /v MessageFont /t REG_BINARY /f /d \
    f5ffffff0000000000000000000000009001000000000000000000004d0053002000530061006e0073002000530065007200690066000000000000000000000000000000000000000000000000000000000000000000000000000000 \
    >>"$dir/wineboot.log" 2>&1 || fatal "cannot set the message boxes' font"
  # Unmanaged windows: destroying a window is immediate and dialogs get the focus.
  timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$dir/wineboot.log" 2>&1 ||
    fatal "cannot set the X11 driver's Managed setting"
  # One server for the whole test, so that each program starts at once.
  timeout 20 wineserver -w || true
  wineserver -p || fatal "cannot start a persistent wineserver"
}

# start_program NAME ARGS...: `wine $SCR ARGS` in the background (run_in_background), ended after
# RUN_TIMEOUT seconds (60 unless the script sets it) at the latest.
start_program() { run_in_background "$1" "${RUN_TIMEOUT:-60}" wine "$SCR" "${@:2}"; }

# saver_windows: the program's X windows (its dialogs' too), by the class Wine gives them.
saver_windows() { xdotool search --onlyvisible --classname '^starlume\.scr$' 2>/dev/null || true; }

# wait_saver_focus WIDTH: SAVER_WINDOW is the shown saver window WIDTH pixels wide (the one that
# fills the primary monitor, not a cover of another) once it has the focus, waited for 10 s: keys
# typed before that are lost.
wait_saver_focus() {
  local i
  for ((i = 0; i < 100; i++)); do
    SAVER_WINDOW=$(saver_windows | while read -r id; do
      xwininfo -id "$id" | grep -q "Width: $1\$" && echo "$id"
    done | head -n1 || true)
    [[ -n $SAVER_WINDOW && $(xdotool getwindowfocus 2>/dev/null) == "$SAVER_WINDOW" ]] && return
    sleep 0.1
  done
  fatal "the saver window did not get the focus within 10 s"
}
