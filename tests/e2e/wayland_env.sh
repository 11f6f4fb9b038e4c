# shellcheck shell=bash
# The Wayland end-to-end tests' setting (sourced): a private headless sway with two outputs of
# different sizes (or a headless mutter with one monitor), run as an unprivileged user (sway
# refuses root), its clients started as that
# user with a clean environment, the seat's keyboard and pointer driven, screenshots of an output,
# and, when the script ends, cleanup of exactly what it started. Reports go through checks.sh; the
# runs' bookkeeping (run_in_background, wait_exit, ended_with, stop_run) and checks (ends_with_0,
# still_up) are desktop.sh's, the display's colours display_colours.sh's.
# The script runs as root. Its interface:
#   wayland_require NEED...     as x11_require: built programs by path, tools on PATH
#   wayland_init FOLDER         DIR=FOLDER made anew (screenshots, logs); the test user WL_USER
#                               (made with useradd -M when missing); a 0700 XDG_RUNTIME_DIR and an
#                               XDG_CONFIG_HOME of its own; sets WL_SETTINGS, the saver's settings
#   saver_settings LINE...      (desktop.sh's) the saver's settings section holds these lines
#   wayland_start_sway [OUTPUT...]  sway on the headless backend, Xwayland off, each OUTPUT
#                               WxH+X+Y (HEADLESS-1, -2, ... in turn; default WL_OUTPUTS); waits
#                               for its sockets and outputs, then starts the keyboard and sends it
#                               one key (SDL 2.26 crashes on a seat whose keyboard never sent one).
#                               With WL_XWAYLAND=1, Xwayland on from the start instead, waited for
#                               until it answers; WL_X_DISPLAY is its display (":N")
#   wayland_start_mutter WxH    mutter instead, headless with one virtual monitor of that size,
#                               Xwayland off, in a D-Bus session of its own; its keyboard the
#                               remote desktop session of tests/e2e/mutter_keyboard.py (keys only)
#   wayland_start_nested_sway OUTPUT...  a second sway inside the first, on its Wayland backend: each
#                               OUTPUT (WxH) a floating window of the first (WL-1, WL-2, ...), which
#                               the inner sway loses as an output when the window closes; from then
#                               on the clients, the keyboard and wl_swaymsg are the inner sway's,
#                               and wl_unplug WL-N closes that output's window
#   wayland_stop_compositor     the keyboard and the compositor ended, their sockets gone: one may
#                               start anew
#   wl_start NAME COMMAND...    COMMAND as WL_USER on the compositor (run_in_background: its output
#                               in DIR/NAME.log, ended after RUN_TIMEOUT s, 60 unless set);
#                               variables named in WL_ENV (NAME=VALUE words) go to its environment
#   wl_run COMMAND...           the same in the foreground, its output on ours
#   wl_start_x NAME COMMAND...  as wl_start, but as an X client of Xwayland: DISPLAY set, and no
#                               WAYLAND_DISPLAY, as a program started by an X desktop's tools
#   wl_run_x COMMAND...         the same in the foreground
#   wl_swaymsg ARGS...          swaymsg to this sway
#   wl_outputs_are N            sway has exactly N outputs, each active
#   wl_wait_outputs N [SECONDS] wl_outputs_are N holds within SECONDS (10 unless told); status 1 if not
#   wl_show_outputs WHAT        a line: "WHAT, with" sway's outputs (NAME WxH+X+Y) and the seconds
#                               the script has taken
#   wl_tree                     swaymsg -t get_tree's JSON
#   wl_app_node APP_ID          the tree's node of that app_id's window as JSON, empty when none
#   wait_app APP_ID [SECONDS]   that window is mapped and visible (10 s unless told), else fatal
#   wl_titled TITLE             the tree's nodes of the visible windows of that title, as a JSON
#                               array, oldest first
#   wait_titled TITLE COUNT     exactly COUNT such windows within 10 s, else fatal
#   wl_shot OUTPUT NAME         the output's composited pixels as DIR/NAME.png (grim -o)
#   wait_shot OUTPUT NAME TEST  shots NAME of the output until `TEST NAME` holds (5 s); status 1 if not
#   all_black NAME              every pixel of the shot NAME is black (a TEST for wait_shot)
#   wl_pointer_to X Y           the seat's pointer to a desktop position (layout coordinates)
#   wl_pointer_by DX DY         the pointer moved by so many pixels, as a mouse moves it
#   wl_key NAME...              each key (xkb keysym names: Escape, Return, a; modifiers held round
#                               it before a +: alt+p, shift+Tab) pressed and released
#   wl_type TEXT                each character of TEXT typed
# Keys, moves and clicks come from wayland-input (built with the tests where the Wayland
# development files are), whose virtual keyboard and pointer last the test: without a pointer
# device the headless seat offers its clients no pointer. Absolute places go through sway's IPC.
# On mutter, which offers neither virtual device, the keys come through its remote desktop D-Bus
# interface; wl_key and wl_type work as on sway for single keys (no MOD+KEY), the pointer and sway's IPC not at all.
E2E=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$E2E/checks.sh"
source "$E2E/desktop.sh"
source "$E2E/display_colours.sh"

WL_USER=${WL_USER:-starlume-e2e}
WL_OUTPUTS=(1024x768+0+0 800x600+1024+0)
WL_TEMP=
WL_COMPOSITOR_PID=
WL_INPUT_PID=
WL_INPUT_PIPE=
WL_INPUT_ANSWERS=
WL_COMPOSITOR=       # sway or mutter, the name of its log in DIR
WL_XWAYLAND=${WL_XWAYLAND:-}  # 1: sway starts Xwayland
WL_X_DISPLAY=        # Xwayland's display, once it answers
WL_BUS=              # mutter's D-Bus session address
WL_MUTTER_PID=       # mutter itself, inside dbus-run-session (which leaves it running when killed)
WL_OUTER_SWAYSOCK=   # with a nested sway, the outer one's IPC and keyboard, which lasts the
WL_OUTER_INPUT_PID=  # test (sway 1.7 crashes when a virtual keyboard goes while a nested one has the focus)
WL_ENV=()
WAYLAND_INPUT=${WAYLAND_INPUT:-}

wayland_require() {
  local need target
  for need in "$@"; do
    if [[ $need == */* ]]; then
      target=${need##*/}
      [[ -x $need ]] || fatal "$need is missing: build the $target target first (it needs libwayland-dev, libxkbcommon-dev and libwayland-bin)"
    else
      command -v "$need" >/dev/null || fatal "$need is missing: apt-get install sway grim swayidle jq imagemagick"
    fi
  done
  ((EUID == 0)) || fatal "the Wayland tests run as root: they make the unprivileged user that runs sway"
}

# Ends the clients, then the keyboard, then sway, and removes the temporary folder.
wayland_cleanup() {
  end_jobs "$WL_COMPOSITOR_PID" "$WL_INPUT_PID" "$WL_OUTER_INPUT_PID"
  wayland_stop_compositor
  if [[ -n $WL_TEMP ]]; then rm -rf "$WL_TEMP"; fi
  WL_TEMP=
}

wayland_stop_compositor() {
  local pid
  # mutter first: its session ends with it, the bus and dbus-run-session too.
  if [[ -n $WL_MUTTER_PID ]]; then
    kill "$WL_MUTTER_PID" 2>/dev/null || true
    end_within "$WL_COMPOSITOR_PID" 5
    WL_MUTTER_PID=
  fi
  for pid in "$WL_INPUT_PID" "$WL_OUTER_INPUT_PID" "$WL_COMPOSITOR_PID"; do
    if [[ -n $pid ]]; then end_job "$pid"; fi
  done
  WL_INPUT_PID='' WL_OUTER_INPUT_PID='' WL_COMPOSITOR_PID=''
  # What a compositor that was killed harder might leave behind would stop the next one's start.
  if [[ -n $WL_TEMP ]]; then rm -f "$WL_TEMP"/keyboard*.pipe "$XDG_RUNTIME_DIR"/wayland-1* "$XDG_RUNTIME_DIR"/sway-ipc.*.sock; fi
  unset WAYLAND_DISPLAY SWAYSOCK
}

wayland_init() {
  DIR=$1
  rm -rf "$DIR"
  mkdir -p "$DIR"
  id -u "$WL_USER" >/dev/null 2>&1 || useradd -M -d /nonexistent -s /usr/sbin/nologin "$WL_USER" ||
    id -u "$WL_USER" >/dev/null 2>&1 || fatal "the test user $WL_USER could not be made"
  WL_TEMP=$(mktemp -d "${TMPDIR:-/tmp}/starlume-wayland.XXXXXX")
  at_exit wayland_cleanup
  chmod 755 "$WL_TEMP"
  XDG_RUNTIME_DIR=$WL_TEMP/runtime
  XDG_CONFIG_HOME=$WL_TEMP/config
  mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/starlume"
  chown -R "$WL_USER:" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
  chmod 700 "$XDG_RUNTIME_DIR"
  # shellcheck disable=SC2034  # WL_SETTINGS is the tests'
  WL_SETTINGS=$XDG_CONFIG_HOME/starlume/STLM-SCR.INI
}

# The command line that runs COMMAND as the test user with only the session's variables:
# setpriv execs the command itself, so a signal to the job reaches the program and its exit code
# is the job's.
wl_as_user() {
  local runtime=$XDG_RUNTIME_DIR
  echo setpriv --reuid="$WL_USER" --regid="$(id -g "$WL_USER")" --clear-groups -- \
    env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$WL_TEMP" XDG_RUNTIME_DIR="$runtime" \
    XDG_CONFIG_HOME="$XDG_CONFIG_HOME" LANG=C.UTF-8 ${WAYLAND_DISPLAY:+WAYLAND_DISPLAY=$WAYLAND_DISPLAY} \
    ${SWAYSOCK:+SWAYSOCK=$SWAYSOCK}
}

wl_start() {
  local name=$1
  shift
  # shellcheck disable=SC2046 # the words of the user's command line
  run_in_background "$name" "${RUN_TIMEOUT:-60}" $(wl_as_user) "${WL_ENV[@]}" "$@"
}

# wl_check_endings START: a key, a left and a right click each end a saver that `START NAME`
# started (a check each).
wl_check_endings() {
  local ending name
  for ending in "key a" "button left" "button right"; do
    name=${ending// /-}
    "$1" "$name"
    wl_input "$ending"
    ends_with_0 "$name" "$ending"
  done
}

# shellcheck disable=SC2046
wl_run() { $(wl_as_user) "${WL_ENV[@]}" "$@"; }

wl_start_x() {
  local WAYLAND_DISPLAY= WL_ENV=("${WL_ENV[@]}" DISPLAY="$WL_X_DISPLAY")
  wl_start "$@"
}

wl_run_x() {
  local WAYLAND_DISPLAY= WL_ENV=("${WL_ENV[@]}" DISPLAY="$WL_X_DISPLAY")
  wl_run "$@"
}

wl_swaymsg() { wl_run swaymsg "$@"; }
wl_outputs_are() { wl_swaymsg -t get_outputs 2>/dev/null | jq -e --argjson n "$1" 'length == $n and all(.[]; .active)' >/dev/null; }

wl_wait_outputs() {
  local i tenths=$((${2:-10} * 10))
  for ((i = 0; i < tenths; i++)); do
    wl_outputs_are "$1" && return
    sleep 0.1
  done
  return 1
}

wl_show_outputs() {
  echo "$1, with $(wl_swaymsg -t get_outputs | jq -r '[.[] | "\(.name) \(.rect.width)x\(.rect.height)+\(.rect.x)+\(.rect.y)"] | join(" and ")') (${SECONDS} s)"
}

wl_tree() { wl_swaymsg -t get_tree; }
wl_app_node() { wl_tree | jq -c --arg app "$1" '[recurse(.nodes[]?, .floating_nodes[]?) | select(.app_id == $app)] | first // empty'; }

wait_app() {
  local i tenths=$((${2:-10} * 10))
  for ((i = 0; i < tenths; i++)); do
    [[ $(wl_app_node "$1" | jq -r '.visible // false') == true ]] && return
    sleep 0.1
  done
  fatal "no visible window of app_id $1 within ${2:-10} s (see $DIR/*.log)"
}

wl_titled() { wl_tree | jq -c --arg title "$1" '[recurse(.nodes[]?, .floating_nodes[]?) | select(.name == $title and .visible)] | sort_by(.id)'; }

wait_titled() {
  local i
  for ((i = 0; i < 100; i++)); do
    [[ $(wl_titled "$1" | jq length) == "$2" ]] && return
    sleep 0.1
  done
  fatal "not $2 visible windows titled \"$1\" within 10 s: $(wl_titled "$1")"
}

wl_shot() { wl_run grim -o "$1" - >"$DIR/$2.png"; }

wait_shot() {
  local i
  for ((i = 0; i < 25; i++)); do
    wl_shot "$1" "$2"
    eval "$3 $2" && return
    sleep 0.2
  done
  return 1
}

all_black() { [[ $(screenshot_colours "$DIR/$1.png") == 000000 ]]; }

wl_pointer_to() { wl_swaymsg seat - cursor set "$1" "$2" >/dev/null; }
wl_pointer_by() { wl_input "move $1 $2"; }

# wl_input COMMAND: one command to wayland-input, waited for until it answers (5 s at most).
wl_input() {
  local before i answer
  before=$(wc -l <"$WL_INPUT_ANSWERS")
  echo "$1" >"$WL_INPUT_PIPE"
  for ((i = 0; i < 50; i++)); do
    if (($(wc -l <"$WL_INPUT_ANSWERS") > before)); then
      answer=$(sed -n "$((before + 1))p" "$WL_INPUT_ANSWERS")
      [[ $answer == ok ]] || fatal "the keyboard refused \"$1\": $answer"
      return
    fi
    job_running "$WL_INPUT_PID" || fatal "the keyboard program ended (see $DIR/wayland-input-$WAYLAND_DISPLAY.log)"
    sleep 0.1
  done
  fatal "the keyboard did not answer \"$1\" within 5 s"
}

wl_key() {
  local key
  for key in "$@"; do
    wl_input "key $key"
    sleep 0.15
  done
}

wl_type() { wl_input "type $1"; sleep 0.2; }

# wl_wait_file PATH WHAT: PATH exists (and is not empty) within 10 s while the compositor runs,
# else fatal.
wl_wait_file() {
  local i
  for ((i = 0; i < 100; i++)); do
    [[ -e $1 && ( -S $1 || -s $1 ) ]] && return
    job_running "$WL_COMPOSITOR_PID" || fatal "$WL_COMPOSITOR ended before $2 (see $DIR/$WL_COMPOSITOR.log)"
    sleep 0.1
  done
  fatal "no $2 within 10 s (see $DIR/$WL_COMPOSITOR.log)"
}

wayland_start_sway() {
  local outputs=("${@:-${WL_OUTPUTS[@]}}") config=$WL_TEMP/sway.conf n output size x y i
  {
    # force: started with sway rather than at its first client, so that a failure shows at once.
    if [[ $WL_XWAYLAND == 1 ]]; then echo 'xwayland force'; else echo 'xwayland disable'; fi
    # No background client: it would outlive sway for a moment, and the outputs stay plain black.
    echo 'swaybg_command -'
    for n in "${!outputs[@]}"; do
      output=${outputs[n]}
      size=${output%%+*} x=${output#*+} && y=${x#*+} && x=${x%%+*}
      echo "output HEADLESS-$((n + 1)) resolution $size position $x $y"
    done
  } >"$config"
  export XDG_RUNTIME_DIR XDG_CONFIG_HOME
  WL_COMPOSITOR=sway
  # shellcheck disable=SC2046
  $(wl_as_user) WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    WLR_HEADLESS_OUTPUTS=${#outputs[@]} sway -c "$config" >"$DIR/sway.log" 2>&1 &
  WL_COMPOSITOR_PID=$!
  wl_wait_file "$XDG_RUNTIME_DIR/wayland-1" "Wayland socket"
  WAYLAND_DISPLAY=wayland-1
  for ((i = 0; i < 100; i++)); do
    SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" | head -n1 || true)
    [[ -n $SWAYSOCK ]] && wl_swaymsg -t get_version >/dev/null 2>&1 && break
    SWAYSOCK=
    sleep 0.1
  done
  [[ -n $SWAYSOCK ]] || fatal "sway's IPC socket did not answer within 10 s (see $DIR/sway.log)"
  wl_wait_outputs "${#outputs[@]}" || fatal "sway did not show ${#outputs[@]} outputs within 10 s: $(wl_swaymsg -t get_outputs | jq -c '[.[] | {name, rect}]')"
  [[ -x $WAYLAND_INPUT ]] || fatal "WAYLAND_INPUT must name the built wayland-input program"
  wl_start_keyboard "$WAYLAND_INPUT"
  if [[ $WL_XWAYLAND == 1 ]]; then wl_wait_xwayland; fi
}

# wl_wait_xwayland: WL_X_DISPLAY is the display sway gives its clients (the first free one, which
# other X servers on the machine decide), once Xwayland answers on it (10 s), else fatal.
wl_wait_xwayland() {
  local file=$XDG_RUNTIME_DIR/x-display i
  rm -f "$file"
  # shellcheck disable=SC2016 # expanded by sway's shell, in sway's environment
  wl_swaymsg exec 'echo "$DISPLAY" >"$XDG_RUNTIME_DIR/x-display"' >/dev/null
  wl_wait_file "$file" "DISPLAY from sway"
  WL_X_DISPLAY=$(<"$file")
  [[ $WL_X_DISPLAY == :* ]] || fatal "sway gives its clients no X display (DISPLAY=\"$WL_X_DISPLAY\"; see $DIR/sway.log)"
  for ((i = 0; i < 100; i++)); do
    wl_run_x xdpyinfo >/dev/null 2>&1 && return
    job_running "$WL_COMPOSITOR_PID" || fatal "sway ended before Xwayland answered (see $DIR/sway.log)"
    sleep 0.1
  done
  fatal "Xwayland did not answer on $WL_X_DISPLAY within 10 s (see $DIR/sway.log)"
}

wayland_start_mutter() {
  local bus_file=$XDG_RUNTIME_DIR/bus-address pid_file=$XDG_RUNTIME_DIR/mutter.pid
  export XDG_RUNTIME_DIR XDG_CONFIG_HOME
  WL_COMPOSITOR=mutter
  # The session's bus address, for the keyboard, from inside the session, and the process id that
  # mutter takes, for its end; mutter in its place.
  # shellcheck disable=SC2046
  $(wl_as_user) dbus-run-session -- sh -c 'echo "$DBUS_SESSION_BUS_ADDRESS" >"$1" && echo $$ >"$2" && shift 2 && exec "$@"' sh \
    "$bus_file" "$pid_file" mutter --headless --wayland --no-x11 --wayland-display wayland-1 --virtual-monitor "$1" \
    >"$DIR/mutter.log" 2>&1 &
  WL_COMPOSITOR_PID=$!
  wl_wait_file "$pid_file" "mutter's process"
  WL_MUTTER_PID=$(<"$pid_file")
  WL_BUS=$(<"$bus_file")
  wl_wait_file "$XDG_RUNTIME_DIR/wayland-1" "Wayland socket"
  WAYLAND_DISPLAY=wayland-1
  # Debian's python3, whose D-Bus module python3-dbus is, whatever python3 comes first on PATH.
  wl_start_keyboard env DBUS_SESSION_BUS_ADDRESS="$WL_BUS" /usr/bin/python3 "$E2E/mutter_keyboard.py"
}

wayland_start_nested_sway() {
  local config=$WL_TEMP/nested-sway.conf n i
  WL_OUTER_SWAYSOCK=$SWAYSOCK
  # The outputs' windows float at the sizes the inner sway asks for.
  wl_swaymsg 'for_window [app_id="wlroots"] floating enable' >/dev/null
  {
    echo 'xwayland disable'
    echo 'swaybg_command -'
    for n in $(seq "$#"); do echo "output WL-$n resolution ${!n}"; done
  } >"$config"
  chmod 644 "$config"
  RUN_TIMEOUT=600 wl_start nested-sway env WLR_BACKENDS=wayland WLR_RENDERER=pixman WLR_WL_OUTPUTS=$# \
    WLR_LIBINPUT_NO_DEVICES=1 sway -c "$config"
  wl_wait_file "$XDG_RUNTIME_DIR/wayland-2" "the nested sway's Wayland socket"
  WL_OUTER_INPUT_PID=$WL_INPUT_PID
  WAYLAND_DISPLAY=wayland-2
  for ((i = 0; i < 100; i++)); do
    SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" | grep -vxF "$WL_OUTER_SWAYSOCK" | head -n1 || true)
    [[ -n $SWAYSOCK ]] && wl_outputs_are "$#" && break
    SWAYSOCK=
    sleep 0.1
  done
  [[ -n $SWAYSOCK ]] || fatal "the nested sway did not show $# outputs within 10 s (see $DIR/nested-sway.log)"
  wl_start_keyboard "$WAYLAND_INPUT"
}

wl_unplug() {
  SWAYSOCK=$WL_OUTER_SWAYSOCK WAYLAND_DISPLAY=wayland-1 wl_swaymsg "[app_id=\"wlroots\" title=\" $1\$\"] kill" >/dev/null
}

# wl_start_keyboard COMMAND...: the keyboard program, which takes its commands from the pipe
# named as its last argument and answers each on its output; its first key makes the seat's
# keyboard (mutter adds it only then: a key that comes with a client's focus is no press to SDL).
wl_start_keyboard() {
  WL_INPUT_PIPE=$WL_TEMP/keyboard-$WAYLAND_DISPLAY.pipe
  WL_INPUT_ANSWERS=$DIR/wayland-input-$WAYLAND_DISPLAY.answers
  mkfifo -m 0600 "$WL_INPUT_PIPE"
  chown "$WL_USER:" "$WL_INPUT_PIPE"
  : >"$WL_INPUT_ANSWERS"
  # shellcheck disable=SC2046
  $(wl_as_user) "$@" "$WL_INPUT_PIPE" >"$WL_INPUT_ANSWERS" 2>"$DIR/wayland-input-$WAYLAND_DISPLAY.log" &
  WL_INPUT_PID=$!
  # Shift alone: a key that reaches whichever window has the focus without typing anything.
  wl_key Shift_L
}
