# shellcheck shell=bash
# The configuration mode's flows, driven by keys as a person would (sourced by wine_config_test.sh
# for starlume.scr under Wine, whose dialogs are Windows' own, and by x11_config_test.sh for the
# native starlume on our runtime: both must give the same files, boxes and exit codes).
# The driver sets before sourcing, after its environment (x11_env.sh or wine_env.sh), whose
# start_program starts the program:
#   DIR, SETTINGS, CONTROL       the test's folder, STLM-SCR.INI and control.ini

source "$E2E/display_colours.sh"

# Help pages reach the desktop's opener (on Windows through the web browser, which Wine hands to
# it).
record_opener

# value FILE SECTION KEY: the key's value, with Windows' line ends taken off.
value() { tr -d '\r' <"$1" 2>/dev/null | awk -v s="[$2]" -v k="$3" '$0 == s { in_s = 1; next } /^\[/ { in_s = 0 } in_s && index($0, k "=") == 1 { print substr($0, length(k) + 2) }'; }
keys_of() { tr -d '\r' <"$1" | grep -c '=' || true; }
password() { value "$CONTROL" ScreenSaver Password | tr -d '\n' | od -An -tx1 | tr -d ' \n'; }

# The saver's screen is black but for the sparks; the password prompt stands lit in its centre.
# lit_share SHOT [WxH+X+Y]: the share (0-1) of the shot's pixels (within the box) that are not black.
lit_share() { convert "$1${2:+[$2]}" -fill white +opaque black -format '%[fx:mean]' info:; }
prompt_shown() {
  local w h
  shot centre || return 1
  read -r w h < <(identify -format '%w %h\n' "$DIR/centre.png")
  lit_share "$DIR/centre.png" "200x100+$((w / 2 - 100))+$((h / 2 - 50))" | awk '{ exit !($1 > 0.5) }'
}

# wait_prompt SHOWN: the prompt is shown (true) or gone (false) within some 10 s (a look takes 0.3 s).
wait_prompt() {
  for ((i = 0; i < 30; i++)); do
    if prompt_shown; then [[ $1 == true ]] && return 0; else [[ $1 == false ]] && return 0; fi
    sleep 0.1
  done
  return 1
}

# prompt_box SHOT1 SHOT2: the bounding box (WxH+X+Y) of the pixels lit alike in both shots that
# hang together round the screen's centre, the largest such area, or nothing. Gaps of a pixel
# (frame lines) are closed first, then whatever is thinner than 5 pixels is opened away: sparks
# that touch the prompt's edge.
prompt_box() {
  local w h
  read -r w h < <(identify -format '%w %h\n' "$1")
  { compare "$1" "$2" -compose src -highlight-color black -lowlight-color white png:- 2>/dev/null || true; } |
    convert "$1" -fill white +opaque black png:- -compose multiply -composite -morphology Close Square:1 -morphology Open Square:2 \
      -define connected-components:verbose=true -define connected-components:area-threshold=1000 \
      -connected-components 8 null: |
    awk -v cx=$((w / 2)) -v cy=$((h / 2)) '$NF == "srgb(255,255,255)" && $4 > area { split($2, g, /[x+]/)
      if (g[3] <= cx && cx < g[3] + g[1] && g[4] <= cy && cy < g[4] + g[2]) { area = $4; box = $2 } }
      END { if (box) print box }'
}

# diff_box SHOT1 SHOT2 BOX: where within BOX the shots differ, as WxH+X+Y.
# The black border makes black the background the bounding box is taken against.
diff_box() {
  { compare "$1[$3]" "$2[$3]" -compose src -highlight-color white -lowlight-color black png:- 2>/dev/null || true; } |
    convert - -bordercolor black -border 1 -format '%@' info:
}

# The stored forms of the passwords typed below (the encoding's table in tests/password). The
# second begins and ends with a quote, which profile reads strip: it is stored inside one more pair
# of double quotes.
SECRET=b244f1f453b4
QUOTED=27cf7a4f27
QUOTED_LINE=Password=\"$(printf '\047\317zO\047')\"

# Writes refused as on a person's machine, for root too, which file modes do not hold:
# refuse_writes PATH makes a file or folder read-only (as root, by a read-only bind mount of it over
# itself), allow_writes PATH undoes it; fill_disk FOLDER hides FOLDER's files under an empty, full
# file system (a small tmpfs: root only, else status 1), free_disk FOLDER brings them back.
AS_ROOT=false
[[ $(id -u) == 0 ]] && AS_ROOT=true
refuse_writes() {
  if ! $AS_ROOT; then chmod a-w "$1"; return; fi
  mount --bind "$1" "$1" || fatal "cannot bind-mount $1 over itself"
  at_exit release_mount "$1"
  mount -o remount,bind,ro "$1" || fatal "cannot make the mount of $1 read-only"
}
# release_mount PATH: what the script mounted on PATH goes, when it is still there (at the end).
release_mount() { if mountpoint -q "$1" 2>/dev/null; then umount "$1"; fi; }
allow_writes() { if $AS_ROOT; then umount "$1"; else chmod u+w "$1"; fi; }
fill_disk() {
  $AS_ROOT && mount -t tmpfs -o size=16k,mode=0700 tmpfs "$1" 2>/dev/null || return 1
  at_exit release_mount "$1"
  head -c 1M /dev/zero >"$1/filler" 2>/dev/null || true
}
free_disk() { umount "$1"; }

# focused_over WINDOW TITLE: another window of that title, a message box over WINDOW, has the focus
# within 10 s.
focused_over() {
  local i focus
  for ((i = 0; i < 100; i++)); do
    focus=$(xdotool getwindowfocus 2>/dev/null || true)
    [[ -n $focus && $focus != "$1" && $(xdotool getwindowname "$focus" 2>/dev/null) == "$2" ]] && return
    sleep 0.1
  done
  return 1
}

# unsaved_settings WHAT REFUSE ALLOW PATH SPARKS: with REFUSE PATH in force from the dialog's
# opening, OK after typing SPARKS
# brings the "Error" box and the dialog stays; the settings file is as it was once ALLOW PATH has
# undone it, and OK again then stores SPARKS.
unsaved_settings() {
  local what=$1 refuse=$2 allow=$3 path=$4 sparks=$5 dialog
  cp "$SETTINGS" "$DIR/settings-before"
  start_program "unsaved-${what// /-}" /c
  wait_window "Starlume: Fireworks"
  dialog=$WINDOW
  "$refuse" "$path"  # once the dialog has read the settings: a full disk hides them
  keys Tab Tab Tab
  type_text "$sparks"
  keys Return
  focused_over "$dialog" Error || { "$allow" "$path"; fatal "$what: OK brought no \"Error\" box"; }
  shot "unsaved-${what// /-}"
  keys Return
  gone Error
  { focused_window "Starlume: Fireworks" && [[ $WINDOW == "$dialog" ]]; } || { "$allow" "$path"; fatal "$what: the settings dialog did not stay open after the box"; }
  "$allow" "$path"
  cmp -s "$SETTINGS" "$DIR/settings-before" || fatal "$what: the failed save changed the settings file: $(tr -d '\r' <"$SETTINGS")"
  pass "$what: OK tells with the \"Error\" box that the settings were not saved, and the dialog stays open"
  keys Return
  { ended_with "unsaved-${what// /-}" 1 && [[ $(value "$SETTINGS" "Screen saver.Fireworks" NumSparks) == "$sparks" ]]; } ||
    fatal "$what: OK once the file may be written did not store the settings: $(tr -d '\r' <"$SETTINGS")"
  pass "$what: OK again, once the file may be written, stores the settings and ends the dialog"
}

# --- Opening: the defaults, and a refused number of sparks leaves seven keys written ---
start_program refused /c
wait_window "Starlume: Fireworks"
shot opened
keys Tab Tab Tab  # Fountains -> Rockets -> Strobe sparkles -> the sparks field, its text selected
type_text 49
keys Return
wait_window Error
pass "49 sparks and Enter bring the \"Error\" box"
[[ $(keys_of "$SETTINGS") == 7 ]] || fatal "the refused entry left $(keys_of "$SETTINGS") keys written, not 7: $(tr -d '\r' <"$SETTINGS")"
[[ $(value "$SETTINGS" "Screen saver.Fireworks" Sparkles) == 1 && -z $(value "$SETTINGS" "Screen saver.Fireworks" NumSparks) ]] ||
  fatal "the keys written before the refusal are not the seven of the order"
pass "the refused entry leaves Rockets, Candles, the four smoke keys and Sparkles written, no more"
keys Return
gone Error
keys Escape
ended_with refused 1 || fatal "Escape did not end the dialog with exit code 1"
pass "Escape closes the dialog; configuration mode ends with exit code 1"

# --- Changes stored by OK, and help by F1 ---
start_program changes /c
wait_window "Starlume: Fireworks"
keys F1
opened 1 || true
grep -qi 'starlume/help/starlume.html' "$DIR/opener-calls.txt" 2>/dev/null || fatal "F1 did not open the help page (calls: $(cat "$DIR/opener-calls.txt" 2>/dev/null))"
pass "F1 opens the configuration help page; the dialog stays"
wait_window "Starlume: Fireworks"
keys Tab Tab Tab
type_text 120
keys Tab
type_text 3
keys Tab space Return  # Sound effects on, then OK
ended_with changes 1 || fatal "OK did not end the dialog with exit code 1"
for k in NumSparks=120 NumRockets=3 Sound=1 PWProtected=0; do
  [[ $(value "$SETTINGS" "Screen saver.Fireworks" "${k%%=*}") == "${k#*=}" ]] || fatal "after OK $k is not stored: $(tr -d '\r' <"$SETTINGS")"
done
pass "OK stores 120 sparks, 3 fireworks, sound on, no protection"

# --- Editing keys in a field, and Shift+Tab back through the tab order ---
start_program editing /c
wait_window "Starlume: Fireworks"
keys Tab Tab Tab  # the sparks field, "120" selected
type_text 1234
keys Home Delete End BackSpace  # "1234" -> "234" -> "23"
type_text 5
keys shift+End shift+Home  # select the whole "235" from its end, then keep it
keys End shift+Left        # "5" selected
type_text 9                # "239"
keys shift+Tab shift+Tab shift+Tab space Return  # back to Fountains, off, then OK
ended_with editing 1 || fatal "OK after the editing keys did not end the dialog with exit code 1"
for k in NumSparks=239 Candles=0 Rockets=1; do
  [[ $(value "$SETTINGS" "Screen saver.Fireworks" "${k%%=*}") == "${k#*=}" ]] || fatal "after the editing keys $k is not stored: $(tr -d '\r' <"$SETTINGS")"
done
pass "Home, End, Delete, BackSpace, Shift+arrows and Shift+Tab edit and move as on Windows (239 sparks, no fountains)"

# --- Arrows within a group: every shown member is a stop, statics too, and the first group, which
# has no WS_GROUP of its own, goes on from the last (OK, Cancel, Help) round the end of the list ---
fountains=$(value "$SETTINGS" "Screen saver.Fireworks" Candles)
rockets=$(value "$SETTINGS" "Screen saver.Fireworks" Rockets)
sparkles=$(value "$SETTINGS" "Screen saver.Fireworks" Sparkles)
start_program arrows /c
wait_window "Starlume: Fireworks"
keys Up space         # from Fountains to the "Options" group box: space does nothing there
keys Left Left Left   # Help, Cancel, OK
keys Up space         # the black frame below Rockets
keys Left Up space    # Rockets, then Fountains again: it flips
keys Tab Tab          # Strobe sparkles
keys Down space       # past the hidden smoke buttons, round to the frame above it
keys Right space      # Strobe sparkles again: it flips
keys Tab Return       # Enter in the sparks field: the default button, OK
ended_with arrows 1 || fatal "Enter in the sparks field after the arrows did not end the dialog with OK"
[[ $(value "$SETTINGS" "Screen saver.Fireworks" Candles) == $((1 - fountains)) &&
  $(value "$SETTINGS" "Screen saver.Fireworks" Rockets) == "$rockets" &&
  $(value "$SETTINGS" "Screen saver.Fireworks" Sparkles) == $((1 - sparkles)) ]] ||
  fatal "the arrows did not stop where Windows' dialogs do (Fountains $fountains, Rockets $rockets, Sparkles $sparkles before): $(tr -d '\r' <"$SETTINGS")"
pass "the arrows go round each group through its statics, past hidden buttons and over the end of the list; Enter in a field is OK"

# --- Enter on a push button, and a plain letter as a mnemonic where the focus takes no characters ---
cp "$SETTINGS" "$DIR/settings-before"
start_program buttons /c
wait_window "Starlume: Fireworks"
calls=$(opener_calls)
keys h  # on Fountains, a check box: Help is clicked, and takes the focus as a click does
opened $((calls + 1)) || fatal "the letter h on a check box did not click Help"
wait_window "Starlume: Fireworks"
keys Tab space shift+Tab Return  # round to Fountains, which flips; back to Help and Enter on it
opened $((calls + 2)) || fatal "Enter on the focused Help button did not open the help page"
wait_window "Starlume: Fireworks"
pass "the letter h and Enter on Help each open the help page; the dialog stays"
keys shift+Tab Return  # Enter on Cancel
ended_with buttons 1 || fatal "Enter on Cancel did not end the dialog with the exit code Escape gives (1)"
cmp -s "$SETTINGS" "$DIR/settings-before" || fatal "Enter on Cancel stored the flipped Fountains"
[[ $(opener_calls) == $((calls + 2)) ]] || fatal "the help page was opened $(($(opener_calls) - calls)) times, not twice"
pass "Enter on the focused Cancel ends the dialog as Escape does, storing nothing"

# --- Both kinds of firework off: refused, nothing written ---
start_program both-off /c
wait_window "Starlume: Fireworks"
keys space Down space Return  # Fountains and Rockets off, then OK
wait_window Error
cmp -s "$SETTINGS" "$DIR/settings-before" || fatal "the refused OK wrote to the settings: $(tr -d '\r' <"$SETTINGS")"
keys Return
gone Error
keys Escape
ended_with both-off 1 || fatal "Escape did not end the dialog with exit code 1"
pass "OK with both Fountains and Rockets off brings the \"Error\" box and writes nothing"

# --- The saver shows what the dialog stored: with fountains alone, nothing rises into the upper
# half of the screen (their sparks stay in the lowest third; rockets burst anywhere above) ---
start_program fountains-only /c
wait_window "Starlume: Fireworks"
keys Down space Return  # Rockets off, then OK
{ ended_with fountains-only 1 && [[ $(value "$SETTINGS" "Screen saver.Fireworks" Rockets) == 0 ]]; } ||
  fatal "OK did not store Rockets=0"
start_program fountains-saver /s
sleep 1
lower=false
for n in 1 2 3 4; do
  sleep 1
  shot "fountains-$n"
  read -r w h < <(identify -format '%w %h\n' "$DIR/fountains-$n.png")
  awk '{ exit !($1 == 0) }' <<<"$(lit_share "$DIR/fountains-$n.png" "${w}x$((h / 2))+0+0")" ||
    fatal "with Rockets off the saver lit the upper half of the screen (fountains-$n.png)"
  awk '{ exit !($1 > 0) }' <<<"$(lit_share "$DIR/fountains-$n.png" "${w}x$((h / 2))+0+$((h / 2))")" && lower=true
done
$lower || fatal "with Fountains on the saver lit nothing in 4 s"
xdotool key a
ended_with fountains-saver 0 || fatal "a key did not end the saver with 0"
pass "the saver shows the stored settings: fountains alone light only the lower half"
start_program rockets-again /c
wait_window "Starlume: Fireworks"
keys Down space Return  # Rockets on again
{ ended_with rockets-again 1 && [[ $(value "$SETTINGS" "Screen saver.Fireworks" Rockets) == 1 ]]; } ||
  fatal "OK did not store Rockets=1 again"

# --- A first password ---
start_program first /c
wait_window "Starlume: Fireworks"
keys alt+p alt+s  # Password Protected, then Set Password
wait_window "Change Password"
type_text secret
keys Tab
type_text secret
keys Return
gone "Change Password"
[[ $(password) == "$SECRET" ]] || fatal "the first password is stored as $(password), not $SECRET"
pass "Set Password stores the first password, encoded, in control.ini"
keys Return  # the focus is on OK
{ ended_with first 1 && [[ $(value "$SETTINGS" "Screen saver.Fireworks" PWProtected) == 1 ]]; } ||
  fatal "OK after Set Password did not store PWProtected=1"
pass "after Set Password the focus is on OK, which stores the protection"

# --- The protected saver: the prompt over the fireworks, a wrong password, then the right one ---
start_program protected /s
sleep 3
xdotool key a
wait_window "Starlume: Fireworks"
wait_prompt true || fatal "a key brought no password prompt to the screen's centre"
shot prompt
sleep 0.8
shot prompt-later
pass "a key brings the password prompt over the running saver"
box=$(prompt_box "$DIR/prompt.png" "$DIR/prompt-later.png")
read -r bw bh bx by <<<"${box//[x+]/ }"
read -r sw sh < <(identify -format '%w %h\n' "$DIR/prompt.png")
# Centred within 4 pixels: twice the offset of the box's centre from the screen's, squared.
if [[ -z $box ]] || ((bw < 200 || bh < 100 || (bx * 2 + bw - sw) ** 2 > 64 || (by * 2 + bh - sh) ** 2 > 64)); then
  fatal "no prompt-sized area in the screen's centre stays the same 0.8 s later (found \"$box\")"
fi
inside=$(differing_pixels "$DIR/prompt.png" "$DIR/prompt-later.png" "$box")
# The caret may have blinked: a column of a few pixels.
{ ((inside == 0)) || { [[ $(diff_box "$DIR/prompt.png" "$DIR/prompt-later.png" "$box") =~ ^1x([0-9]+) ]] && ((BASH_REMATCH[1] <= 20)); }; } ||
  fatal "$inside pixels of the prompt ($box) changed in 0.8 s, more than the caret's"
(($(differing_pixels "$DIR/prompt.png" "$DIR/prompt-later.png") > inside)) || fatal "nothing changed round the prompt in 0.8 s"
pass "the prompt ($box) stays as it was, but for the caret, while the fireworks go on round it"
keys Escape
wait_prompt false || fatal "Escape did not close the prompt"
sleep 1
still_running protected || fatal "Escape at the prompt ended the saver"
xdotool key a
wait_window "Starlume: Fireworks"
wait_prompt true || fatal "a key after Escape brought no new prompt"
pass "Escape closes the prompt and the saver runs on; a key brings a new prompt"
calls=$(opener_calls)
keys F1
sleep 1
[[ $(opener_calls) == "$calls" ]] || fatal "F1 at the prompt opened help: $(tail -n1 "$DIR/opener-calls.txt")"
prompt_shown || fatal "F1 closed the prompt"
pass "F1 at the prompt opens no help and the prompt stays"
type_text wrong
keys Return
sleep 1
shot invalid
keys Return  # the invalid-password box's OK
sleep 1.5
still_running protected || fatal "a wrong password ended the saver"
pass "a wrong password shows the invalid-password box and the saver goes on"
xdotool key b
wait_window "Starlume: Fireworks"
type_text SeCrEt
keys Return
ended_with protected 0 || fatal "the right password (in other letter case) did not end the saver with 0"
pass "the right password, whatever its letter case, ends the saver with exit code 0"

# --- Changing it: a wrong old password first, then the right one, to one whose stored form
# begins and ends with a quote ---
start_program change /c
wait_window "Starlume: Fireworks"
keys alt+s
wait_window "Change Password"
type_text wrong
keys Tab
type_text my5zm
keys Tab
type_text my5zm
keys Return
wait_window "Change Password"  # the message box has the dialog's caption
shot wrong-old
keys Return
[[ $(password) == "$SECRET" ]] || fatal "a wrong old password changed the stored one"
pass "a wrong old password is refused with a message and changes nothing"
type_text secret  # the fields were emptied and the focus is on the old one
keys alt+r        # a label's letter moves the focus to the field after it
type_text my5zm
keys alt+n
type_text my5zm
keys alt+o        # and selects its text, so that "secret" is typed over
type_text secret
keys Return
gone "Change Password"
tr -d '\r' <"$CONTROL" | LC_ALL=C grep -qxF "$QUOTED_LINE" ||
  fatal "the new password is not stored in quotes as $QUOTED_LINE: $(tr -d '\r' <"$CONTROL" | grep -a Password= | od -An -c)"
pass "the right old password and a new one twice, the fields reached by the labels' letters, change the stored password"
keys Escape
ended_with change 1 || fatal "Escape did not end the dialog"

# --- The protected saver takes that password: it reads back whole, quotes and all ---
start_program quoted /s
sleep 2
xdotool key a
wait_window "Starlume: Fireworks"
wait_prompt true || fatal "a key brought no password prompt"
type_text my5zm
keys Return
ended_with quoted 0 || fatal "the password stored as $QUOTED (hex) did not end the saver"
pass "a password whose stored form begins and ends with a quote ends the protected saver"

# --- Removing it: the old password, both new fields empty ---
start_program remove /c
wait_window "Starlume: Fireworks"
keys alt+s
wait_window "Change Password"
type_text my5zm
keys Return
gone "Change Password"
[[ -z $(password) ]] || fatal "the password was not removed: $(password)"
pass "the old password with both new fields empty removes the password"
keys Escape
ended_with remove 1 || fatal "Escape did not end the dialog"

# --- Protected with no password stored: the saver shows the stored fireworks, and an empty entry
# at the prompt ends it ---
[[ $(value "$SETTINGS" "Screen saver.Fireworks" PWProtected) == 1 ]] || fatal "the protection is no longer stored"
start_program no-password /s
lit=false
for n in 1 2 3; do
  sleep 1
  shot "no-password-$n"
  awk '{ exit !($1 > 0) }' <<<"$(lit_share "$DIR/no-password-$n.png")" && lit=true
done
$lit || fatal "the saver showed nothing lit in 3 s with Fountains and Rockets on"
pass "with the fireworks the dialog left on, the saver lights the screen"
xdotool key a
wait_window "Starlume: Fireworks"
wait_prompt true || fatal "a key brought no password prompt"
keys Return
ended_with no-password 0 || fatal "an empty entry without a stored password did not end the saver with 0"
pass "protected without a stored password, an empty entry at the prompt ends the saver with exit code 0"

# --- Saves that fail are told and the dialog stays, so that OK saves once the file may be written ---
unsaved_settings "a read-only STLM-SCR.INI" refuse_writes allow_writes "$SETTINGS" 150
unsaved_settings "a read-only settings folder" refuse_writes allow_writes "$(dirname "$SETTINGS")" 160
mkdir -p "$DIR/probe-disk"
if fill_disk "$DIR/probe-disk"; then
  free_disk "$DIR/probe-disk"
  unsaved_settings "a full disk" fill_disk free_disk "$(dirname "$SETTINGS")" 170
else
  echo "(a full disk is not tried: it needs root and mounts, for a small tmpfs)"
fi

refuse_writes "$CONTROL"
start_program unsaved-password /c
wait_window "Starlume: Fireworks"
keys alt+s
wait_window "Change Password"
change=$WINDOW
type_text secret
keys Tab
type_text secret
keys Return
focused_over "$change" "Change Password" || { allow_writes "$CONTROL"; fatal "OK in Change Password with a read-only control.ini brought no box"; }
shot unsaved-password
keys Return
{ focused_window "Change Password" && [[ $WINDOW == "$change" ]]; } || { allow_writes "$CONTROL"; fatal "the Change Password dialog did not stay open after the box"; }
allow_writes "$CONTROL"
[[ -z $(password) ]] || fatal "the password that could not be saved is stored as $(password)"
pass "a read-only control.ini: OK in Change Password tells with a box that the password was not saved, and the dialog stays open"
keys Return  # the fields still hold what was typed
gone "Change Password"
[[ $(password) == "$SECRET" ]] || fatal "OK again, once control.ini may be written, stored $(password), not $SECRET"
pass "OK again in Change Password, once control.ini may be written, stores the password"
keys Escape
ended_with unsaved-password 1 || fatal "Escape did not end the dialog"
