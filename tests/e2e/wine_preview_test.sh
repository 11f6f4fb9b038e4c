#!/usr/bin/env bash
# starlume.scr started for a window of another program, under Wine on a 640x480 Xvfb screen:
# wine-preview-host.exe plays the settings page, making 152x112 windows and starting
# starlume.scr for them as Windows does.
# - "/p HWND", the preview: each is a child filling its window and draws there only, two run at
#   once, neither is another copy to the saver, input over them ends nothing, destroying a window
#   ends its preview with 0 within a second, and a handle that is not a window ends the program
#   at once with 0.
# - "/a HWND": the Change Password dialog owned by that window stores a new password.
#   tests/e2e/wine_preview_test.sh BUILD_DIR   (the MinGW build: starlume.scr and the test programs)
# Screenshots and logs stay in BUILD_DIR/wine-preview-test.
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BUILD=$(cd "$1" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/wine_env.sh"
source "$E2E/display_colours.sh"
SCR=$BUILD/starlume.scr
wine_require_built starlume.scr wine-preview-host.exe

wine_env_start "$BUILD/wine-preview-test" 640 480
pass "a fresh Wine prefix and a 640x480 screen are ready"

# --- The host and its answers ---

# Help pages reach the desktop's opener through Wine: a recording one, for the host and the
# programs it starts.
record_opener

mkfifo "$DIR/host-commands"
timeout 300 wine "$BUILD/wine-preview-host.exe" "$(winepath -w "$SCR")" <"$DIR/host-commands" >"$DIR/host-answers.txt" 2>"$DIR/host.log" &
HOST_PID=$!
exec 3>"$DIR/host-commands"
HOST_STOPPED=false
stop_host() {
  $HOST_STOPPED && return
  HOST_STOPPED=true
  echo quit >&3 || true
  exec 3>&-
  wait "$HOST_PID" 2>/dev/null || true
}
at_exit stop_host

# ask COMMAND: sends COMMAND and waits (10 s at most) for its answer, the next line that begins
# with the command's first word and its name (or "failed"). ANSWER is that line; ANSWER_LINES
# holds it with the lines the host wrote before it since the last question.
ANSWERED=0
ask() {
  local command=$1 words i total
  read -ra words <<<"$command"
  echo "$command" >&3
  for ((i = 0; i < 100; i++)); do
    total=$(wc -l <"$DIR/host-answers.txt")
    ANSWER_LINES=$(tail -n +"$((ANSWERED + 1))" "$DIR/host-answers.txt" | tr -d '\r')
    ANSWER=$(grep -E "^(${words[0]}(ed)? ${words[1]}( |$)|failed|unknown)" <<<"$ANSWER_LINES" | tail -n1 || true)
    if [[ -n $ANSWER ]]; then
      ANSWERED=$total
      return
    fi
    sleep 0.1
  done
  fatal "the host gave no answer to \"$command\" within 10 s (see $DIR/host-answers.txt)"
}

# report_has NAME FIELDS...: the host's report on NAME holds every FIELD ("running=1", ...).
report_has() {
  local name=$1 field
  shift
  ask "report $name"
  for field in "$@"; do [[ " $ANSWER " == *" $field "* ]] || return 1; done
}

# The hosts' client areas on the screen, as X Y.
declare -A AT=([a]="40 60" [b]="360 200")
crop_of() { # crop_of SHOT NAME: the shot's part inside NAME's window, as SHOT-NAME.png
  local x y
  read -r x y <<<"${AT[$2]}"
  convert "$DIR/$1.png" -crop "152x112+$x+$y" +repage "$DIR/$1-$2.png"
}
masked() { # masked SHOT: the shot with both windows blacked out, as SHOT-outside.png
  local args=() name x y
  for name in "${!AT[@]}"; do
    read -r x y <<<"${AT[$name]}"
    args+=(-draw "rectangle $x,$y,$((x + 151)),$((y + 111))")
  done
  convert "$DIR/$1.png" -fill black "${args[@]}" "$DIR/$1-outside.png"
}

# --- Two windows, a preview in each ---

for name in a b; do
  ask "window $name ${AT[$name]}"
  [[ $ANSWER == "window $name hwnd="* ]] || fatal "the host makes window $name ($ANSWER)"
done
sleep 1
shot before
crop_of before a
check "before the previews, window a shows the host's own colour only" \
  test "$(screenshot_colours "$DIR/before-a.png")" = 336699

ask "start a /p {}"
check "starlume.scr /p HWND is started for window a" test "$ANSWER" = "started a"
ask "start b /P:{}"
check "starlume.scr /P:HWND is started for window b" test "$ANSWER" = "started b"
sleep 2

for name in a b; do
  if report_has "$name" running=1 children=1 toplevel=0 &&
    grep -qx "child $name class=WindowsScreenSaverClass rect=0,0,152,112" <<<"$ANSWER_LINES"; then
    pass "preview $name runs as one child window of the saver's class filling its 152x112 client area, with no window of its own (no settings dialog)"
  else
    fail "preview $name runs as one child filling its window, with no window of its own (the host says: $(tr '\n' ' ' <<<"$ANSWER_LINES"))"
  fi
done

# The fireworks: each window holds display colours only, lit somewhere, and changes; nothing
# outside the windows changes.
lit=()
for i in 1 2 3 4 5 6; do
  shot "preview-$i"
  for name in a b; do
    crop_of "preview-$i" "$name"
    if problem=$(display_colours_problem "$DIR/preview-$i-$name.png"); then
      [[ " ${lit[*]} " == *" $name "* ]] || lit+=("$name")
    elif [[ $problem != *"all black"* ]]; then
      fail "$problem"
    fi
  done
  masked "preview-$i"
  sleep 0.5
done
masked before
for name in a b; do
  check "window $name shows fireworks in the display's colours on black (preview-*-$name.png)" \
    test "$(printf '%s\n' "${lit[@]}" | grep -cx "$name")" -eq 1
  differing=$(differing_pixels "$DIR/preview-1-$name.png" "$DIR/preview-6-$name.png")
  check "window $name's fireworks move: 2.5 s apart, $differing pixels differ" test "$differing" -gt 0
done
outside=0
for i in 1 2 3 4 5 6; do
  outside=$((outside + $(differing_pixels "$DIR/before-outside.png" "$DIR/preview-$i-outside.png")))
done
check "nothing outside the two windows changes while they preview ($outside pixels differ)" test "$outside" -eq 0

# --- Input over a preview ends nothing ---

read -r ax ay <<<"${AT[a]}"
xdotool mousemove $((ax + 20)) $((ay + 20))
sleep 0.3
xdotool mousemove $((ax + 120)) $((ay + 90))
sleep 0.3
xdotool mousemove_relative -- 5 5 click 1
xdotool key space
sleep 1
check "moving the pointer over preview a, a click and a key there end neither preview" \
  eval 'report_has a running=1 children=1 && report_has b running=1 children=1'

# --- The saver itself starts while previews run: they are no other copy ---

start_program saver /s
saver_window=
for ((i = 0; i < 100 && ${#saver_window} == 0; i++)); do
  saver_window=$(saver_windows | head -n1)
  [[ -n $saver_window ]] || sleep 0.1
done
check "starlume.scr /s shows its full-screen window while two previews run" \
  eval '[[ -n $saver_window ]] && xwininfo -id "$saver_window" | grep -q "Width: 640$"'
if [[ -n $saver_window ]]; then
  wait_saver_focus 640
  xdotool key space
fi
wait_exit saver 60
check "a key ends that saver with exit code 0 (exit: $RUN_RC)" test "$RUN_RC" = 0
check "the previews run on after the saver" eval 'report_has a running=1 && report_has b running=1'

# --- Destroying a window ends its preview ---

hwnd_a=$(grep -m1 -o '^window a hwnd=[0-9]*' "$DIR/host-answers.txt" | cut -d= -f2)
ask "destroy a"
check "destroying window a ends its preview with exit code 0 within 1 s ($ANSWER)" \
  test "$ANSWER" = "destroyed a ended=1 exit=0"
check "preview b runs on without window a" report_has b running=1 children=1
ask "destroy b"
check "destroying window b ends its preview with exit code 0 within 1 s ($ANSWER)" \
  test "$ANSWER" = "destroyed b ended=1 exit=0"

# --- Handles that are not a window: the program ends at once with 0, showing nothing ---

bad_handles=("/p $hwnd_a" "/p 0" "/p" "/P:" "/p 12x" "-p 99999999999999999999999")
for args in "${bad_handles[@]}"; do
  rc=0
  # shellcheck disable=SC2086 # the arguments are split as Windows splits them
  timeout 20 wine "$SCR" $args >"$DIR/bad.log" 2>&1 || rc=$?
  check "starlume.scr $args (no window by that handle) ends with exit code 0, with no dialog waiting (exit: $rc)" \
    test "$rc" -eq 0
done

# --- "/a HWND": the Change Password dialog, owned by that window ---

# wait_report NAME FIELDS...: report_has NAME FIELDS... comes true within 5 s.
wait_report() {
  local i
  for ((i = 0; i < 25; i++)); do
    report_has "$@" && return
    sleep 0.2
  done
  return 1
}

ask "window c 200 300"
ask "start c /a {}"
wait_window "Change Password"
check "starlume.scr /a HWND shows Change Password as its one window, owned by that window" \
  report_has c running=1 toplevel=1 owned=1
type_text secret
keys Tab
type_text secret
keys Return
check "OK with the new password typed twice ends it with exit code 1" wait_report c running=0 exit=1
control=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Starlume/control.ini
stored=$(tr -d '\r' <"$control" 2>/dev/null | sed -n 's/^Password=//p' | tr -d '\n' | od -An -tx1 | tr -d ' \n')
check "the password is stored encoded in %APPDATA%\\Starlume\\control.ini (stored: $stored)" test "$stored" = b244f1f453b4

ask "start c /A:0"
wait_window "Change Password"
check "starlume.scr /A:0 (no window by that handle) shows Change Password owned by no window" \
  report_has c running=1 toplevel=1 owned=0
keys F1
opened 1 || true
check "F1 in it opens the password help page (calls: $(cat "$DIR/opener-calls.txt" 2>/dev/null))" \
  grep -qi 'starlume/help/control.html' "$DIR/opener-calls.txt"
wait_window "Change Password"
keys Escape
check "Escape ends it with exit code 1" wait_report c running=0 exit=1

# --- A host that ends without destroying its window: the preview ends too ---

ask "window e 40 300"
hwnd_e=${ANSWER##*hwnd=}
ask "start e /p {}"
sleep 1
check "preview e runs" report_has e running=1 children=1
previews_of_e() { ps -eo args | grep -c "starlume\.scr /p $hwnd_e\$" || true; }
check "its program is seen by its command line" test "$(previews_of_e)" -eq 1
stop_host
for ((i = 0; i < 30 && $(previews_of_e) > 0; i++)); do sleep 0.1; done
check "when the host's program ends with window e still there, preview e ends within 3 s" test "$(previews_of_e)" -eq 0

finish
