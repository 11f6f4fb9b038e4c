# shellcheck shell=bash
# The configuration mode's flows, driven by keys as a person would (sourced by wine_config_test.sh
# for starlume.scr under Wine, whose dialogs are Windows' own, and by x11_config_test.sh for the
# native starlume on our runtime: both must give the same files, boxes and exit codes).
# The driver defines before sourcing:
#   start_program NAME ARGS...   the program in the background, its exit code to $DIR/NAME.rc
#   DIR, SETTINGS, CONTROL       the test's folder, STLM-SCR.INI and control.ini

# Help pages reach the desktop's opener (on Windows through the web browser, which Wine hands to
# it): a recording one stands first on PATH.
mkdir -p "$DIR/opener"
printf '#!/bin/sh\necho "$@" >> "%s"\n' "$DIR/opener-calls.txt" >"$DIR/opener/xdg-open"
chmod +x "$DIR/opener/xdg-open"
export PATH="$DIR/opener:$PATH"

# wait_exit NAME: the run's exit code once it ended (within 10 s), or "running".
wait_exit() {
  for ((i = 0; i < 100; i++)); do
    [[ -s $DIR/$1.rc ]] && { cat "$DIR/$1.rc"; return; }
    sleep 0.1
  done
  echo running
}

# window TITLE: the shown window of that title once it has the focus (within 10 s): keys typed
# before that are lost.
window() {
  local id
  for ((i = 0; i < 100; i++)); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n1 || true)
    [[ -n $id && $(xdotool getwindowfocus 2>/dev/null) == "$id" ]] && { echo "$id"; return; }
    sleep 0.1
  done
  fatal "no window \"$1\" with the focus within 10 s"
}

gone() {
  for ((i = 0; i < 50; i++)); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fatal "the window \"$1\" is still shown after 5 s"
}

keys() {
  for key in "$@"; do
    xdotool key --clearmodifiers "$key"
    sleep 0.15
  done
}

type_text() { xdotool type --delay 60 "$1"; sleep 0.2; }

# value FILE SECTION KEY: the key's value, with Windows' line ends taken off.
value() { tr -d '\r' <"$1" 2>/dev/null | awk -v s="[$2]" -v k="$3" '$0 == s { in_s = 1; next } /^\[/ { in_s = 0 } in_s && index($0, k "=") == 1 { print substr($0, length(k) + 2) }'; }
keys_of() { tr -d '\r' <"$1" | grep -c '=' || true; }
password() { value "$CONTROL" ScreenSaver Password | tr -d '\n' | od -An -tx1 | tr -d ' \n'; }

# The stored forms of the passwords typed below (the encoding's table in tests/password).
SECRET=b244f1f453b4

# --- Opening: the defaults, and a refused number of sparks leaves seven keys written ---
start_program refused /c
window "Starlume: Fireworks" >/dev/null
import -window root "$DIR/opened.png"
keys Tab Tab Tab  # Fountains -> Rockets -> Strobe sparkles -> the sparks field, its text selected
type_text 49
keys Return
window Error >/dev/null
pass "49 sparks and Enter bring the \"Error\" box"
[[ $(keys_of "$SETTINGS") == 7 ]] || fatal "the refused entry left $(keys_of "$SETTINGS") keys written, not 7: $(tr -d '\r' <"$SETTINGS")"
[[ $(value "$SETTINGS" "Screen saver.Fireworks" Sparkles) == 1 && -z $(value "$SETTINGS" "Screen saver.Fireworks" NumSparks) ]] ||
  fatal "the keys written before the refusal are not the seven of the order"
pass "the refused entry leaves Rockets, Candles, the four smoke keys and Sparkles written, no more"
keys Return
gone Error
keys Escape
[[ $(wait_exit refused) == 1 ]] || fatal "Escape did not end the dialog with exit code 1"
pass "Escape closes the dialog; configuration mode ends with exit code 1"

# --- Changes stored by OK, and help by F1 ---
start_program changes /c
window "Starlume: Fireworks" >/dev/null
keys F1
for ((i = 0; i < 50; i++)); do [[ -s $DIR/opener-calls.txt ]] && break; sleep 0.1; done
grep -qi 'starlume/help/starlume.html' "$DIR/opener-calls.txt" 2>/dev/null || fatal "F1 did not open the help page (calls: $(cat "$DIR/opener-calls.txt" 2>/dev/null))"
pass "F1 opens the configuration help page; the dialog stays"
window "Starlume: Fireworks" >/dev/null
keys Tab Tab Tab
type_text 120
keys Tab
type_text 3
keys Tab space Return  # Sound effects on, then OK
[[ $(wait_exit changes) == 1 ]] || fatal "OK did not end the dialog with exit code 1"
for k in NumSparks=120 NumRockets=3 Sound=1 PWProtected=0; do
  [[ $(value "$SETTINGS" "Screen saver.Fireworks" "${k%%=*}") == "${k#*=}" ]] || fatal "after OK $k is not stored: $(tr -d '\r' <"$SETTINGS")"
done
pass "OK stores 120 sparks, 3 fireworks, sound on, no protection"

# --- Editing keys in a field, and Shift+Tab back through the tab order ---
start_program editing /c
window "Starlume: Fireworks" >/dev/null
keys Tab Tab Tab  # the sparks field, "120" selected
type_text 1234
keys Home Delete End BackSpace  # "1234" -> "234" -> "23"
type_text 5
keys shift+End shift+Home  # select the whole "235" from its end, then keep it
keys End shift+Left        # "5" selected
type_text 9                # "239"
keys shift+Tab shift+Tab shift+Tab space Return  # back to Fountains, off, then OK
[[ $(wait_exit editing) == 1 ]] || fatal "OK after the editing keys did not end the dialog with exit code 1"
for k in NumSparks=239 Candles=0 Rockets=1; do
  [[ $(value "$SETTINGS" "Screen saver.Fireworks" "${k%%=*}") == "${k#*=}" ]] || fatal "after the editing keys $k is not stored: $(tr -d '\r' <"$SETTINGS")"
done
pass "Home, End, Delete, BackSpace, Shift+arrows and Shift+Tab edit and move as on Windows (239 sparks, no fountains)"

# --- A first password ---
start_program first /c
window "Starlume: Fireworks" >/dev/null
keys alt+p alt+s  # Password Protected, then Set Password
window "Change Password" >/dev/null
type_text secret
keys Tab
type_text secret
keys Return
gone "Change Password"
[[ $(password) == "$SECRET" ]] || fatal "the first password is stored as $(password), not $SECRET"
pass "Set Password stores the first password, encoded, in control.ini"
keys Return  # the focus is on OK
[[ $(wait_exit first) == 1 && $(value "$SETTINGS" "Screen saver.Fireworks" PWProtected) == 1 ]] ||
  fatal "OK after Set Password did not store PWProtected=1"
pass "after Set Password the focus is on OK, which stores the protection"

# --- The protected saver: the prompt over the fireworks, a wrong password, then the right one ---
start_program protected /s
sleep 3
xdotool key a
window "Starlume: Fireworks" >/dev/null
import -window root "$DIR/prompt.png"
pass "a key brings the password prompt over the running saver"
type_text wrong
keys Return
sleep 1
import -window root "$DIR/invalid.png"
keys Return  # the invalid-password box's OK
sleep 1.5
[[ $(wait_exit protected) == running ]] || fatal "a wrong password ended the saver"
pass "a wrong password shows the invalid-password box and the saver goes on"
xdotool key b
window "Starlume: Fireworks" >/dev/null
type_text SeCrEt
keys Return
[[ $(wait_exit protected) == 0 ]] || fatal "the right password (in other letter case) did not end the saver with 0"
pass "the right password, whatever its letter case, ends the saver with exit code 0"

# --- Changing it: a wrong old password first, then the right one ---
start_program change /c
window "Starlume: Fireworks" >/dev/null
keys alt+s
window "Change Password" >/dev/null
type_text wrong
keys Tab
type_text new1
keys Tab
type_text new1
keys Return
window "Change Password" >/dev/null  # the message box has the dialog's caption
import -window root "$DIR/wrong-old.png"
keys Return
[[ $(password) == "$SECRET" ]] || fatal "a wrong old password changed the stored one"
pass "a wrong old password is refused with a message and changes nothing"
type_text secret  # the fields were emptied and the focus is on the old one
keys Tab
type_text new1
keys Tab
type_text new1
keys Return
gone "Change Password"
changed=$(password)
[[ -n $changed && $changed != "$SECRET" ]] || fatal "the right old password did not change the stored one"
pass "the right old password and a new one twice change the stored password"
keys Escape
[[ $(wait_exit change) == 1 ]] || fatal "Escape did not end the dialog"

# --- Removing it: the old password, both new fields empty ---
start_program remove /c
window "Starlume: Fireworks" >/dev/null
keys alt+s
window "Change Password" >/dev/null
type_text new1
keys Return
gone "Change Password"
[[ -z $(password) ]] || fatal "the password was not removed: $(password)"
pass "the old password with both new fields empty removes the password"
keys Escape
[[ $(wait_exit remove) == 1 ]] || fatal "Escape did not end the dialog"
